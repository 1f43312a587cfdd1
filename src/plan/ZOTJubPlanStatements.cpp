// The plan's statements and texts: blocks with their local variables, the assignments "=", "set"
// and "let", the if / else-if / else chains, the counting while-loops with and without an
// initialisation and the break and continue of their passes, the single-line if-else, and the
// operator evaluator's concatenations.
//
// A statement is recognised by what the walk runs for it: the class of its term and the
// statement function of its sub-term evaluator (ZOTJubStatements.h), or the operation number of
// the operator evaluator. Anything else (the loop over a list, exit, attribute paths, ...) makes
// the whole expression not compilable.
//
// As the statements compile in program order, the compiler follows which variables are surely
// assigned at each point (a block's numbers are reset on entry; both branches of an if must
// assign; a loop body may not run). A variable read where it might not be assigned yet needs the
// value the walk would find in its parameter: for an argument, the binding reads it at entry
// (and the run bails when it is unset); an output argument that might stay unassigned is read at
// entry too, so that the walk's "left untouched" is what the plan writes back. A String or
// Boolean local keeps its value from one run to the next in the walk; one that is read before it
// is surely assigned makes the program not compilable.
#include "ZOTJubPlan.h"

#include "ZOTEnv.h"
#include "ZOTJubClause.h"
#include "ZOTJubControlTerm.h"
#include "ZOTJubEvaluatorBase.h"
#include "ZOTJubEvaluatorBaseOps.h"
#include "ZOTJubEvaluatorFct.h"
#include "ZOTJubExpr.h"
#include "ZOTJubFvar.h"
#include "ZOTJubStatements.h"

#include <optional>
#include <unordered_set>
#include <vector>

namespace ZOTJubPlan {
namespace {

using Vars = std::unordered_set<const ZOTJubFvar*>;

// What one compilation knows of its variables at the statement being compiled.
// The jumps of break and continue out of the pass of one loop, patched once the loop's step
// is placed; breaks are taken only where the loop's condition reads no more than variables and
// operators (see Loop).
struct LoopExits {
  bool breaks = false;
  std::vector<int> toBreak, toContinue;
};

struct Flow {
  explicit Flow(Compiler& compiler) : c(compiler) {}
  Compiler& c;
  Vars assigned;    // surely assigned here
  Vars readEarly;   // read somewhere they might not be assigned yet
  Vars written;     // assigned somewhere
  Vars locals;      // declared by the blocks
  std::vector<LoopExits*> loops;   // the loops around the statement being compiled, innermost last
  bool failed = false;
};

// The flow of the compilation in progress; a callee compiled meanwhile has its own.
Flow*& CurrentFlow() {
  thread_local Flow* flow = nullptr;
  return flow;
}

// The flow of compiler: the current one, or a new one for the time of the outermost statement,
// which then settles the bindings (Finish).
class FlowScope {
public:
  explicit FlowScope(Compiler& compiler) : saved_(CurrentFlow()) {
    if (saved_ && &saved_->c == &compiler) {
      flow_ = saved_;
    } else {
      own_.emplace(compiler);
      flow_ = &*own_;
      CurrentFlow() = flow_;
    }
  }
  ~FlowScope() { CurrentFlow() = saved_; }
  FlowScope(const FlowScope&) = delete;
  FlowScope& operator=(const FlowScope&) = delete;
  Flow& flow() { return *flow_; }
  bool Outermost() const { return own_.has_value(); }

private:
  Flow* saved_;
  Flow* flow_ = nullptr;
  std::optional<Flow> own_;
};

// ---- terms --------------------------------------------------------------------------------------

ZOTIJubTerm* Sub(ZOTIJubTerm* term, int index) {
  ZOTListValZOTIJubTerm_var* subs = term->SubExpressions();
  if (!subs || index < 0 || index >= subs->Size()) return nullptr;
  return (*subs)[index + 1].get();
}

int SubCount(ZOTIJubTerm* term) {
  ZOTListValZOTIJubTerm_var* subs = term->SubExpressions();
  return subs ? subs->Size() : 0;
}

ZOTJubFvar* Variable(ZOTIJubTerm* term) {
  ZOTJubFvar* variable = term ? ZOTJubFvarImpl(term) : nullptr;
  return variable && !variable->IsConst() ? variable : nullptr;
}

// The statement function the walk runs for term; null for any other term.
StatementEvaluationFunction StatementOf(ZOTIJubTerm* term) {
  ZOTBaseUnknown* impl = term->GetImpl(1);
  if (!impl->IsAKindOf("ZOTJubInstr")) return nullptr;
  ZOTJubFctExpr* call = ZOTDynamicCast<ZOTJubFctExpr>(impl);
  ZOTIJubEvalTerm* evaluator = call ? call->Evaluator() : nullptr;
  auto* sub = evaluator ? ZOTDynamicCast<ZOTJubEvaluatorSubTerm>(evaluator->GetImpl(1)) : nullptr;
  return sub ? sub->Statement() : nullptr;
}

// The operation number of a call of the operator evaluator; -1 for any other term.
int OperationOf(ZOTIJubTerm* term) {
  ZOTBaseUnknown* impl = term->GetImpl(1);
  if (impl->IsAKindOf("ZOTJubInstr") || impl->IsAKindOf("ZOTJubClause")) return -1;
  ZOTJubFctExpr* call = ZOTDynamicCast<ZOTJubFctExpr>(impl);
  ZOTIJubEvalTerm* evaluator = call ? call->Evaluator() : nullptr;
  auto* base = evaluator ? ZOTDynamicCast<ZOTJubEvaluatorBase>(evaluator->GetImpl(1)) : nullptr;
  return base ? base->GetId() : -1;
}

// The register kind of the value a term leaves in its result parameter.
bool ResultKind(ZOTIJubTerm* term, Kind& kind) {
  ZOTIJubParm_var result = term->Result();
  ZOTIJubType_var type = result ? result->Type() : nullptr;
  return Compiler::KindOf(type.get(), kind);
}

bool Mentions(ZOTIJubTerm* term, const ZOTJubFvar* variable) {
  if (!term) return false;
  if (ZOTJubFvarImpl(term) == variable) return true;
  const int n = SubCount(term);
  for (int i = 0; i < n; ++i)
    if (Mentions(Sub(term, i), variable)) return true;
  return false;
}

// Whether running term may assign variable: an assignment to it, a loop counting with it, or a
// call (not an operation) that is handed it.
bool MayWrite(ZOTIJubTerm* term, const ZOTJubFvar* variable) {
  if (!term || ZOTJubFvarImpl(term)) return false;
  const int id = OperationOf(term);
  if (id == ZOTJubOperator::Affect || id == ZOTJubOperator::AffectSet || id == ZOTJubOperator::AffectLet)
    if (ZOTJubFvarImpl(Sub(term, 0)) == variable) return true;
  const StatementEvaluationFunction statement = StatementOf(term);
  if ((statement == _forwhile_ || statement == _forwhilewithinit_) && ZOTJubFvarImpl(Sub(term, 0)) == variable)
    return true;
  ZOTBaseUnknown* impl = term->GetImpl(1);
  const bool structural = id >= 0 || statement || impl->IsAKindOf("ZOTJubClause") || impl->IsAKindOf("ZOTJubFctExprBool");
  if (!structural) return Mentions(term, variable);
  const int n = SubCount(term);
  for (int i = 0; i < n; ++i)
    if (MayWrite(Sub(term, i), variable)) return true;
  return false;
}

// The variables term reads, noted against what is surely assigned here.
void NoteReads(Flow& f, ZOTIJubTerm* term) {
  if (!term) return;
  if (ZOTJubFvar* variable = ZOTJubFvarImpl(term)) {
    if (!variable->IsConst() && !f.assigned.count(variable)) f.readEarly.insert(variable);
    return;
  }
  const int n = SubCount(term);
  for (int i = 0; i < n; ++i) NoteReads(f, Sub(term, i));
}

void NoteWrite(Flow& f, const ZOTJubFvar* variable) {
  f.assigned.insert(variable);
  f.written.insert(variable);
}

Vars Intersection(const Vars& a, const Vars& b) {
  Vars both;
  for (const ZOTJubFvar* v : a)
    if (b.count(v)) both.insert(v);
  return both;
}

// ---- emission -----------------------------------------------------------------------------------

// The operations that only write their register a (a string register for texts) from their
// operands, read before a is written: their target can be another register of the same kind.
bool WritesOnlyA(Op op, Kind kind) {
  switch (op) {
    case Op::IntToReal: case Op::AddI: case Op::SubI: case Op::MulI: case Op::NegI: case Op::AddR: case Op::SubR:
    case Op::MulR: case Op::NegR: case Op::Div: case Op::Pow: case Op::EqI: case Op::NeI: case Op::LtI: case Op::LeI:
    case Op::GtI: case Op::GeI: case Op::EqR: case Op::NeR: case Op::LtR: case Op::LeR: case Op::GtR: case Op::GeR:
    case Op::EqB: case Op::NeB: case Op::Not: case Op::Math: case Op::Mod: case Op::AddRI: case Op::AddIR:
    case Op::EqS: case Op::NeS: case Op::LtS: case Op::LeS: case Op::GtS: case Op::GeS:
      return kind != Kind::String;
    case Op::ConcatS: case Op::ShowI: case Op::ShowR: case Op::ShowB:
      return kind == Kind::String;
    default:
      return false;
  }
}

// The pc an instruction may jump to; -1 for one that does not jump.
int JumpTarget(const Instr& x) {
  switch (x.op) {
    case Op::Jump: return x.a;
    case Op::JumpIfFalse: case Op::JumpIfTrue: return x.b;
    case Op::End: case Op::Bail: case Op::Return: case Op::Call: return -1;
    default: return x.op >= Op::JumpUnlessLtI && x.op <= Op::StepNeI ? x.c : -1;
  }
}

// Whether code from start on jumps to the end of the code (the pc the next instruction gets).
bool JumpsToEnd(Compiler& c, int start) {
  for (int pc = start; pc < c.Here(); ++pc)
    if (JumpTarget(c.At(pc)) == c.Here()) return true;
  return false;
}

// A Real sum whose Integer operand was just converted into a temporary (made at or after register
// firstTemp, by code from start on): the sum reads the Integer itself.
void FuseMixedSum(Compiler& c, int start, int firstTemp) {
  const int sum = c.Here() - 1;
  if (sum - 1 < start || c.At(sum).op != Op::AddR || c.At(sum - 1).op != Op::IntToReal) return;
  const Instr converted = c.At(sum - 1), add = c.At(sum);
  const int temp = converted.a;
  if (temp < firstTemp || add.a == temp || (add.b == temp) == (add.c == temp)) return;
  for (int pc = start; pc <= sum; ++pc)
    if (JumpTarget(c.At(pc)) == sum) return;
  c.At(sum - 1) = add.c == temp ? Instr{Op::AddRI, add.a, add.b, converted.b} : Instr{Op::AddIR, add.a, converted.b, add.c};
  c.plan().code.pop_back();
}

// The operation that shows a number register of kind as a text.
Op ShowOf(Kind kind) { return kind == Kind::Integer ? Op::ShowI : kind == Kind::Real ? Op::ShowR : Op::ShowB; }

// The display text of a number register in a string register, as a value shows itself.
Reg Show(Compiler& c, Reg value) {
  if (value.kind == Kind::String) return value;
  Reg text = c.NewReg(Kind::String);
  c.Emit(ShowOf(value.kind), text.index, value.index);
  return text;
}

// The operand kinds of the concatenations: the text side and the other side.
bool ConcatenationFits(int id, Kind left, Kind right) {
  using namespace ZOTJubOperator;
  switch (id) {
    case PlusString: return left == Kind::String && right == Kind::String;
    case PlusStringReal: return left == Kind::String && (right == Kind::Integer || right == Kind::Real);
    case PlusStringBoolean: return left == Kind::String && right == Kind::Boolean;
    case PlusRealString: return (left == Kind::Integer || left == Kind::Real) && right == Kind::String;
    case PlusBooleanString: return left == Kind::Boolean && right == Kind::String;
    default: return false;
  }
}

// "==", "<>" and the orderings of two texts: the operator evaluator compares their UTF-8 bytes.
bool TextComparisonOf(int id, Op& op) {
  using namespace ZOTJubOperator;
  switch (id) {
    case Equal: op = Op::EqS; return true;
    case NotEqual: op = Op::NeS; return true;
    case LessString: op = Op::LtS; return true;
    case LessEqualString: op = Op::LeS; return true;
    case GreaterString: op = Op::GtS; return true;
    case GreaterEqualString: op = Op::GeS; return true;
    default: return false;
  }
}

bool AppendsRight(int id) {
  return id == ZOTJubOperator::PlusString || id == ZOTJubOperator::PlusStringReal ||
         id == ZOTJubOperator::PlusStringBoolean;
}

// value is target + x + y ...: sums whose leftmost operand is target itself and whose other
// operands do not read it, so that they can be appended to target in place.
bool IsAppendChain(ZOTIJubTerm* value, const ZOTJubFvar* target) {
  if (!value || !AppendsRight(OperationOf(value)) || SubCount(value) != 2) return false;
  Kind kind;
  if (!ResultKind(value, kind) || kind != Kind::String) return false;
  if (Mentions(Sub(value, 1), target)) return false;
  ZOTIJubTerm* left = Sub(value, 0);
  return ZOTJubFvarImpl(left) == target || IsAppendChain(left, target);
}

bool EmitAppendChain(Compiler& c, ZOTIJubTerm* value, const ZOTJubFvar* target, Reg text) {
  ZOTIJubTerm* left = Sub(value, 0);
  if (ZOTJubFvarImpl(left) != target && !EmitAppendChain(c, left, target, text)) return false;
  Reg right;
  if (!c.Expression(Sub(value, 1), right) || !ConcatenationFits(OperationOf(value), Kind::String, right.kind))
    return false;
  c.Emit(Op::AppendS, text.index, Show(c, right).index);
  return true;
}

// The value of term into target, as the assignment operation id writes it.
bool AssignValue(Compiler& c, int id, ZOTIJubTerm* term, Reg target) {
  const int start = c.Here();
  const int firstTemp = static_cast<int>(c.plan().numbers.size());
  Reg value;
  if (!c.Expression(term, value)) return false;
  if (value.kind == Kind::Real) FuseMixedSum(c, start, firstTemp);
  const bool plain = id == ZOTJubOperator::Affect;
  if (value.kind == target.kind) {
    if (value.index == target.index) return true;
    // The value's own operation writes the target instead of a temporary, unless another path
    // (the first branch of a single-line if-else) wrote the temporary and jumps past it.
    if (c.Here() > start && c.At(c.Here() - 1).a == value.index && WritesOnlyA(c.At(c.Here() - 1).op, value.kind) &&
        !JumpsToEnd(c, start)) {
      c.At(c.Here() - 1).a = target.index;
      return true;
    }
    c.Emit(target.kind == Kind::String ? Op::MoveS : Op::Move, target.index, value.index);
    return true;
  }
  if (value.kind == Kind::Integer && target.kind == Kind::Real) {
    c.Emit(Op::IntToReal, target.index, value.index);
    return true;
  }
  // "=" shows a number or a Boolean into a String; "set" and "let" refuse it (the target is unset).
  if (plain && target.kind == Kind::String) {
    c.Emit(ShowOf(value.kind), target.index, value.index);
    return true;
  }
  return false;
}

// A Boolean term as jumps taken when it is false. A variable is tested as it is: the last
// instruction may be a comparison that wrote that variable, which must stay.
bool Test(Compiler& c, ZOTIJubTerm* term, std::vector<int>& whenFalse) {
  if (ZOTJubFvar* variable = Variable(term)) {
    const Reg reg = c.VariableReg(variable);
    if (!reg.Valid() || reg.kind != Kind::Boolean) return false;
    whenFalse.push_back(c.Emit(Op::JumpIfFalse, reg.index, 0));
    return true;
  }
  return c.Condition(term, whenFalse);
}

// Whether term holds a break, a continue or an exit anywhere.
bool HoldsControl(ZOTIJubTerm* term) {
  if (!term || ZOTJubFvarImpl(term)) return false;
  if (term->GetImpl(1)->IsAKindOf("ZOTJubControlTerm")) return true;
  const int n = SubCount(term);
  for (int i = 0; i < n; ++i)
    if (HoldsControl(Sub(term, i))) return true;
  return false;
}

// Whether a condition is variables and constants under operators alone. After a break the walk
// evaluates the condition once more with its arguments skipped before it leaves the loop: such a
// condition then has no effect a caller could see.
bool OperatorsOnly(ZOTIJubTerm* term) {
  if (!term) return false;
  if (ZOTJubFvarImpl(term)) return true;
  if (OperationOf(term) < 0) return false;
  const int n = SubCount(term);
  for (int i = 0; i < n; ++i)
    if (!OperatorsOnly(Sub(term, i))) return false;
  return true;
}

// ---- statements ---------------------------------------------------------------------------------

bool Statement(Flow& f, ZOTIJubTerm* term);

// break and continue of the innermost loop of this body: the rest of the pass is skipped, and
// the loop steps its counter as after any pass; after a break it then ends. Outside a loop of
// the body (the walk would act on its caller's loop) and for exit, false.
bool Control(Flow& f, ZOTJubControlTerm& control) {
  if (f.loops.empty()) return false;
  LoopExits& loop = *f.loops.back();
  const int pc = f.c.Emit(Op::Jump);
  switch (control.GetKind()) {
    case ZOTJubControlTerm::Break:
      if (!loop.breaks) return false;
      loop.toBreak.push_back(pc);
      return true;
    case ZOTJubControlTerm::Continue: loop.toContinue.push_back(pc); return true;
    default: return false;
  }
}

bool Block(Flow& f, ZOTJubClause& block) {
  // Without the reset on entry, numbers keep their values from run to run as texts do.
  if (ZOTCachedSwitch::IsDefined("WibNoResetVarInBloc")) return false;
  Compiler& c = f.c;
  if (ZOTListValZOTBaseUnknown_var* locals = block.LocalVars()) {
    for (const ZOTBaseUnknown_var& element : *locals) {
      ZOTJubFvar* variable = ZOTJubFvarImpl(element.get());
      if (!variable || variable->IsConst() || c.VariableReg(variable).Valid()) return false;
      ZOTIJubParm_var parm = variable->Result();
      ZOTIJubType_var type = parm ? parm->Type() : nullptr;
      Kind kind;
      if (!Compiler::KindOf(type.get(), kind)) return false;
      const Reg reg = c.NewReg(kind);
      c.SetVariableReg(variable, reg);
      f.locals.insert(variable);
      // Entering the block resets its numbers to 0; texts and Booleans keep their values.
      if (kind == Kind::Integer) c.Emit(Op::Move, reg.index, c.Constant(std::int32_t{0}).index);
      else if (kind == Kind::Real) c.Emit(Op::Move, reg.index, c.Constant(0.0).index);
      if (kind == Kind::Integer || kind == Kind::Real) f.assigned.insert(variable);
    }
  }
  const int n = SubCount(&block);
  for (int i = 0; i < n; ++i)
    if (!Statement(f, Sub(&block, i))) return false;
  return true;
}

bool Assignment(Flow& f, int id, ZOTIJubTerm* term) {
  if (SubCount(term) != 2) return false;
  ZOTJubFvar* target = Variable(Sub(term, 0));
  ZOTIJubTerm* value = Sub(term, 1);
  if (!target || !value) return false;
  const Reg reg = f.c.VariableReg(target);
  if (!reg.Valid()) return false;
  NoteReads(f, value);
  if (reg.kind == Kind::String && IsAppendChain(value, target)) {
    if (!EmitAppendChain(f.c, value, target, reg)) return false;
  } else if (!AssignValue(f.c, id, value, reg)) {
    return false;
  }
  NoteWrite(f, target);
  return true;
}

// if / else if / else: sub-terms condition, then part and, for the forms with one, else part.
bool If(Flow& f, ZOTIJubTerm* term) {
  const int n = SubCount(term);
  if (n != 2 && n != 3) return false;
  Compiler& c = f.c;
  ZOTIJubTerm* condition = Sub(term, 0);
  NoteReads(f, condition);
  std::vector<int> toElse;
  if (!Test(c, condition, toElse)) return false;
  const Vars before = f.assigned;
  if (!Statement(f, Sub(term, 1))) return false;
  if (n == 2) {
    for (int pc : toElse) c.PatchJump(pc, c.Here());
    f.assigned = before;
    return true;
  }
  const Vars afterThen = f.assigned;
  const int skip = c.Emit(Op::Jump);
  for (int pc : toElse) c.PatchJump(pc, c.Here());
  f.assigned = before;
  if (!Statement(f, Sub(term, 2))) return false;
  c.PatchJump(skip, c.Here());
  f.assigned = Intersection(afterThen, f.assigned);
  return true;
}

// The fused Integer comparisons of a counter: each with the one that jumps exactly when it would
// not, and the Step form that makes the same comparison after the counter's step (none for the
// forms with an immediate).
struct IntegerJump {
  Op unless, inverted, step;
};
constexpr IntegerJump kIntegerJumps[] = {
    {Op::JumpUnlessLtI, Op::JumpUnlessGeI, Op::StepLtI},   {Op::JumpUnlessGeI, Op::JumpUnlessLtI, Op::StepGeI},
    {Op::JumpUnlessLeI, Op::JumpUnlessGtI, Op::StepLeI},   {Op::JumpUnlessGtI, Op::JumpUnlessLeI, Op::StepGtI},
    {Op::JumpUnlessEqI, Op::JumpUnlessNeI, Op::StepEqI},   {Op::JumpUnlessNeI, Op::JumpUnlessEqI, Op::StepNeI},
    {Op::JumpUnlessLtIK, Op::JumpUnlessGeIK, Op::Bail},    {Op::JumpUnlessGeIK, Op::JumpUnlessLtIK, Op::Bail},
    {Op::JumpUnlessLeIK, Op::JumpUnlessGtIK, Op::Bail},    {Op::JumpUnlessGtIK, Op::JumpUnlessLeIK, Op::Bail},
    {Op::JumpUnlessEqIK, Op::JumpUnlessNeIK, Op::Bail},    {Op::JumpUnlessNeIK, Op::JumpUnlessEqIK, Op::Bail},
};

const IntegerJump* IntegerJumpOf(Op op) {
  for (const IntegerJump& jump : kIntegerJumps)
    if (jump.unless == op) return &jump;
  return nullptr;
}

enum class Form { Other, Failed, Compiled };

// The loop whose body leaves the counter alone and whose condition compares the counter with a
// variable or a constant: the test before the first pass, then a pass ends with one instruction
// that steps the counter and tests again. Other, with nothing emitted, for any other loop.
Form CountingLoop(Flow& f, Reg counter, ZOTIJubTerm* condition, ZOTIJubTerm* body) {
  using namespace ZOTJubOperator;
  const int id = OperationOf(condition);
  if (id != LessInteger && id != LessEqualInteger && id != GreaterInteger && id != GreaterEqualInteger)
    return Form::Other;
  if (SubCount(condition) != 2 || f.c.VariableReg(Variable(Sub(condition, 0))).index != counter.index ||
      !ZOTJubFvarImpl(Sub(condition, 1)))
    return Form::Other;
  Compiler& c = f.c;
  const int start = c.Here();
  std::vector<int> toEnd;
  const bool tested = Test(c, condition, toEnd);
  const IntegerJump* jump = tested && c.Here() == start + 1 ? IntegerJumpOf(c.At(start).op) : nullptr;
  if (!jump || jump->step == Op::Bail || toEnd.size() != 1 || c.At(start).a != counter.index) {
    c.plan().code.resize(static_cast<std::size_t>(start));
    return Form::Other;
  }
  const int bound = c.At(start).b;
  const int top = c.Here();
  if (!Statement(f, body)) return Form::Failed;
  c.Emit(jump->step, counter.index, bound, top);
  c.PatchJump(start, c.Here());
  return Form::Compiled;
}

// for i while condition { body } and for i = start while condition { body }: the condition is
// checked before each pass; after a pass the counter steps by one unless the body set the
// variable to another value, which the counter then takes. The code tests the condition at the
// bottom, so that a pass costs no jump back to the top.
bool Loop(Flow& f, ZOTIJubTerm* term, bool withInit) {
  const int w = withInit ? 1 : 0;
  if (SubCount(term) != 3 + w) return false;
  Compiler& c = f.c;
  ZOTJubFvar* variable = Variable(Sub(term, 0));
  ZOTIJubTerm* condition = Sub(term, 1 + w);
  ZOTIJubTerm* body = Sub(term, 2 + w);
  if (!variable || !condition || !body) return false;
  const Reg counterVar = c.VariableReg(variable);
  if (!counterVar.Valid() || counterVar.kind != Kind::Integer) return false;
  if (withInit && !Statement(f, Sub(term, 1))) return false;
  c.plan().loops = true;

  // The loop reads the variable before the first test.
  NoteReads(f, Sub(term, 0));
  const Vars atTest = f.assigned;
  NoteReads(f, condition);

  const bool bodySets = MayWrite(body, variable);
  const bool controlled = HoldsControl(body);
  if (!bodySets && !controlled) {
    const Form form = CountingLoop(f, counterVar, condition, body);
    if (form == Form::Failed) return false;
    if (form == Form::Compiled) {
      f.assigned = atTest;
      f.written.insert(variable);
      return true;
    }
  }
  const Reg one = c.Constant(std::int32_t{1});
  Reg counter;
  if (bodySets) {
    counter = c.NewReg(Kind::Integer);
    c.Emit(Op::Move, counter.index, counterVar.index);
  }
  const int toTest = c.Emit(Op::Jump);
  const int top = c.Here();
  LoopExits exits;
  exits.breaks = OperatorsOnly(condition);
  f.loops.push_back(&exits);
  const bool compiled = Statement(f, body);
  f.loops.pop_back();
  if (!compiled) return false;
  f.assigned = atTest;
  f.written.insert(variable);
  // The counter steps by one, unless the pass set the variable to another value.
  auto step = [&] {
    if (!bodySets) {
      c.Emit(Op::AddI, counterVar.index, counterVar.index, one.index);
      return;
    }
    const int moved = c.Emit(Op::JumpUnlessEqI, counterVar.index, counter.index, 0);
    c.Emit(Op::AddI, counter.index, counter.index, one.index);
    c.Emit(Op::Move, counterVar.index, counter.index);
    const int stepped = c.Emit(Op::Jump);
    c.PatchJump(moved, c.Here());
    c.Emit(Op::Move, counter.index, counterVar.index);
    c.PatchJump(stepped, c.Here());
  };
  for (int pc : exits.toContinue) c.PatchJump(pc, c.Here());
  step();
  c.PatchJump(toTest, c.Here());
  const int test = c.Here();
  std::vector<int> toEnd;
  if (!Test(c, condition, toEnd)) return false;
  const IntegerJump* jump = toEnd.size() == 1 && toEnd[0] == c.Here() - 1 && c.Here() - 1 >= test
                                ? IntegerJumpOf(c.At(toEnd[0]).op)
                                : nullptr;
  if (jump) {
    c.At(toEnd[0]).op = jump->inverted;
    c.PatchJump(toEnd[0], top);
    toEnd.clear();
  } else {
    c.Emit(Op::Jump, top);
  }
  // A pass left by break steps the counter, then the loop ends.
  if (!exits.toBreak.empty()) {
    const int past = c.Emit(Op::Jump);
    for (int pc : exits.toBreak) c.PatchJump(pc, c.Here());
    step();
    c.PatchJump(past, c.Here());
  }
  for (int pc : toEnd) c.PatchJump(pc, c.Here());
  return true;
}

bool Statement(Flow& f, ZOTIJubTerm* term) {
  if (!term || ZOTJubFvarImpl(term)) return false;
  ZOTBaseUnknown* impl = term->GetImpl(1);
  if (auto* block = impl->IsAKindOf("ZOTJubClause") ? ZOTDynamicCast<ZOTJubClause>(impl) : nullptr)
    return Block(f, *block);
  if (const StatementEvaluationFunction statement = StatementOf(term)) {
    if (statement == _if_then_else_) return If(f, term);
    if (statement == _do_) return SubCount(term) == 1 && Statement(f, Sub(term, 0));
    if (statement == _forwhile_) return Loop(f, term, false);
    if (statement == _forwhilewithinit_) return Loop(f, term, true);
    if (statement != _single_line_if_else_) return false;
  }
  if (impl->IsAKindOf("ZOTJubControlTerm"))
    if (auto* control = ZOTDynamicCast<ZOTJubControlTerm>(impl)) return Control(f, *control);
  const int id = OperationOf(term);
  if (id == ZOTJubOperator::Affect || id == ZOTJubOperator::AffectSet || id == ZOTJubOperator::AffectLet)
    return Assignment(f, id, term);
  if (!ZOTDynamicCast<ZOTJubFctExpr>(impl)) return false;
  // Any other term is evaluated for its effects, its value dropped.
  NoteReads(f, term);
  Reg ignored;
  return f.c.Expression(term, ignored);
}

// What the walk would find in the parameters, settled once the body is compiled.
bool Finish(Flow& f) {
  for (Binding& binding : f.c.plan().arguments) {
    const ZOTJubFvar* variable = binding.variable;
    if (f.readEarly.count(variable)) binding.in = true;
    // An output left unassigned on some path keeps the caller's value there.
    if (binding.out && !f.assigned.count(variable)) binding.in = true;
    if (f.written.count(variable)) binding.out = true;
  }
  for (const ZOTJubFvar* local : f.locals) {
    const Reg reg = f.c.VariableReg(local);
    if (f.readEarly.count(local) && reg.kind != Kind::Integer && reg.kind != Kind::Real) return false;
  }
  return true;
}

// cond ? a ; b: the value of the chosen branch, in the term's type.
bool SingleLineIf(Flow& f, ZOTIJubTerm* term, Reg& out) {
  if (SubCount(term) != 3) return false;
  Kind kind;
  if (!ResultKind(term, kind)) return false;
  Compiler& c = f.c;
  for (int i = 0; i < 3; ++i) NoteReads(f, Sub(term, i));
  std::vector<int> toElse;
  if (!Test(c, Sub(term, 0), toElse)) return false;
  out = c.NewReg(kind);
  if (!c.ExpressionInto(Sub(term, 1), out)) return false;
  const int skip = c.Emit(Op::Jump);
  for (int pc : toElse) c.PatchJump(pc, c.Here());
  if (!c.ExpressionInto(Sub(term, 2), out)) return false;
  c.PatchJump(skip, c.Here());
  return true;
}

}  // namespace

bool CompileStatement(Compiler& compiler, ZOTIJubTerm* statement) {
  FlowScope scope(compiler);
  if (!Statement(scope.flow(), statement)) return false;
  return !scope.Outermost() || Finish(scope.flow());
}

bool IsValueStatement(ZOTIJubTerm* statement) {
  return statement && StatementOf(statement) == _single_line_if_else_;
}

bool CompileValueStatement(Compiler& compiler, ZOTIJubTerm* statement, Reg& out) {
  if (!IsValueStatement(statement)) return false;
  FlowScope scope(compiler);
  if (!SingleLineIf(scope.flow(), statement, out)) return false;
  return !scope.Outermost() || Finish(scope.flow());
}

bool CompileTextOperation(Compiler& compiler, int id, ZOTIJubTerm* call, Reg& out) {
  if (!call || SubCount(call) != 2) return false;
  Kind kind;
  if (!ResultKind(call, kind)) return false;
  Reg left, right;
  if (!compiler.Expression(Sub(call, 0), left) || !compiler.Expression(Sub(call, 1), right)) return false;
  Op comparison;
  if (TextComparisonOf(id, comparison)) {
    if (kind != Kind::Boolean || left.kind != Kind::String || right.kind != Kind::String) return false;
    out = compiler.NewReg(Kind::Boolean);
    compiler.Emit(comparison, out.index, left.index, right.index);
    return true;
  }
  if (kind != Kind::String || !ConcatenationFits(id, left.kind, right.kind)) return false;
  const Reg l = Show(compiler, left), r = Show(compiler, right);
  out = compiler.NewReg(Kind::String);
  compiler.Emit(Op::ConcatS, out.index, l.index, r.index);
  return true;
}

}  // namespace ZOTJubPlan
