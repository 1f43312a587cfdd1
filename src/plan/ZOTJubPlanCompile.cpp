// The plan's compiler: registers and emit helpers, the dispatcher over term kinds, and the
// expressions: constants, formal variables, the operator evaluator's numeric and Boolean
// operations, the mathematics evaluator's functions, "and", "or" and "not". Anything else is
// handed to the statements (ZOTJubPlanStatements.cpp) or the calls (ZOTJubPlanCalls.cpp), or
// refused.
//
// Each operation is compiled only when its operands and its result parameter have exactly the
// types the plan's registers hold (Integer, Real, Boolean, String): a magnitude, a Date or an
// object anywhere makes the expression not compilable.
#include "ZOTJubPlan.h"

#include "ZOTJubEvaluatorBase.h"
#include "ZOTJubEvaluatorBaseOps.h"
#include "ZOTJubEvaluatorMath.h"
#include "ZOTJubEvaluatorMathOps.h"
#include "ZOTJubExpr.h"
#include "ZOTJubFvar.h"
#include "ZOTJubMathRules.h"
#include "ZOTJubProc.h"
#include "ZOTJubUsrAny.h"
#include "ZOTParmDictionary.h"

namespace ZOTJubPlan {

// ---- registers and emission ---------------------------------------------------------------------

Reg Compiler::NewReg(Kind kind) {
  Reg reg;
  reg.kind = kind;
  if (kind == Kind::String) {
    reg.index = static_cast<int>(plan_.strings.size());
    plan_.strings.emplace_back();
  } else {
    reg.index = static_cast<int>(plan_.numbers.size());
    plan_.numbers.push_back(Slot{0});
  }
  return reg;
}

namespace {
void Mark(std::vector<bool>& constants, Reg reg) {
  const auto at = static_cast<std::size_t>(reg.index);
  if (constants.size() <= at) constants.resize(at + 1, false);
  constants[at] = true;
}
}  // namespace

Reg Compiler::Constant(std::int32_t value) {
  Reg reg = NewReg(Kind::Integer);
  plan_.numbers[static_cast<std::size_t>(reg.index)].i = value;
  Mark(constantNumbers_, reg);
  return reg;
}

Reg Compiler::Constant(double value) {
  Reg reg = NewReg(Kind::Real);
  plan_.numbers[static_cast<std::size_t>(reg.index)].r = value;
  Mark(constantNumbers_, reg);
  return reg;
}

Reg Compiler::ConstantBoolean(bool value) {
  Reg reg = NewReg(Kind::Boolean);
  plan_.numbers[static_cast<std::size_t>(reg.index)].i = value ? 1 : 0;
  Mark(constantNumbers_, reg);
  return reg;
}

bool Compiler::IsConstant(Reg reg) const {
  if (reg.kind == Kind::String || reg.index < 0) return false;
  const auto at = static_cast<std::size_t>(reg.index);
  return at < constantNumbers_.size() && constantNumbers_[at];
}

Reg Compiler::Constant(const ZOTUnicodeString& value) {
  Reg reg = NewReg(Kind::String);
  plan_.strings[static_cast<std::size_t>(reg.index)] = value;
  return reg;
}

int Compiler::Emit(Op op, std::int32_t a, std::int32_t b, std::int32_t c) {
  plan_.code.push_back(Instr{op, a, b, c});
  return Here() - 1;
}

void Compiler::PatchJump(int pc, int target) {
  Instr& jump = At(pc);
  switch (jump.op) {
    case Op::Jump: jump.a = target; break;
    case Op::JumpIfFalse:
    case Op::JumpIfTrue: jump.b = target; break;
    default: jump.c = target; break;   // the fused compare-and-jump forms
  }
}

Reg Compiler::VariableReg(const ZOTJubFvar* variable) const {
  auto found = variables_.find(variable);
  return found == variables_.end() ? Reg() : found->second;
}

void Compiler::SetVariableReg(const ZOTJubFvar* variable, Reg reg) { variables_[variable] = reg; }

bool Compiler::KindOf(const ZOTIJubType* type, Kind& kind) {
  if (!type) return false;
  if (type == ZOTParmDictionary::IntegerType.get()) kind = Kind::Integer;
  else if (type == ZOTParmDictionary::RealType.get()) kind = Kind::Real;
  else if (type == ZOTParmDictionary::BooleanType.get()) kind = Kind::Boolean;
  else if (type == ZOTParmDictionary::StringType.get()) kind = Kind::String;
  else return false;
  return true;
}

// ---- leaves -------------------------------------------------------------------------------------

namespace {

// A literal constant's value in a new register.
bool ConstantOf(Compiler& c, ZOTJubFvar& variable, Reg& out) {
  ZOTIJubInst_var value = variable.Value();
  const auto* held = value ? ZOTDynamicCast<ZOTJubUsrAny>(value.get()) : nullptr;
  Kind kind;
  if (!held || !Compiler::KindOf(held->TypePtr(), kind)) return false;
  const ZOTJubUsrAny::Data& data = held->GetData();
  switch (kind) {
    case Kind::Integer:
      if (data.kind != ZOTJubValueKind::Integer) return false;
      out = c.Constant(static_cast<std::int32_t>(data.integer));
      return true;
    case Kind::Real:
      if (data.kind != ZOTJubValueKind::Real) return false;
      out = c.Constant(data.real);
      return true;
    case Kind::Boolean:
      if (data.kind != ZOTJubValueKind::Boolean) return false;
      out = c.ConstantBoolean(data.integer != 0);
      return true;
    case Kind::String:
      if (data.kind != ZOTJubValueKind::String) return false;
      out = c.Constant(data.text);
      return true;
  }
  return false;
}

// The kind of the value a term leaves in its result parameter.
bool ResultKind(ZOTIJubTerm* term, Kind& kind) {
  ZOTIJubParm_var result = term->Result();
  if (!result) return false;
  ZOTIJubType_var type = result->Type();
  return Compiler::KindOf(type.get(), kind);
}

// The argument terms of a call (1-based list), at least n of them, none null.
ZOTListValZOTIJubTerm_var* Arguments(ZOTJubFctExpr& call, int n) {
  ZOTListValZOTIJubTerm_var* arguments = call.SubExpressions();
  if (!arguments || arguments->Size() != n) return nullptr;
  for (int i = 1; i <= n; ++i)
    if (!(*arguments)[i]) return nullptr;
  return arguments;
}

// The operand as a Real: a Real register, or an Integer one converted (as AsReal reads it).
bool AsReal(Compiler& c, Reg in, Reg& out) {
  if (in.kind == Kind::Real) {
    out = in;
    return true;
  }
  if (in.kind != Kind::Integer) return false;
  if (c.IsConstant(in)) {
    // Converted once, as the conversion would at every run.
    out = c.Constant(static_cast<double>(c.plan().numbers[static_cast<std::size_t>(in.index)].i));
    return true;
  }
  out = c.NewReg(Kind::Real);
  c.Emit(Op::IntToReal, out.index, in.index);
  return true;
}

// ---- the operator evaluator ---------------------------------------------------------------------

using namespace ZOTJubOperator;

bool IsTextOperation(int id) {
  switch (id) {
    case PlusString: case PlusStringReal: case PlusRealString: case PlusStringBoolean: case PlusBooleanString:
    case TimesIntegerString: case TimesStringInteger: case MinusString: case GreaterString:
    case GreaterEqualString: case LessString: case LessEqualString: case Search: case Extract: case Length:
    case NormalizedLength: case ToString: case DimToString:
      return true;
    default:
      return false;
  }
}

// Binary Integer, Real, comparison ops: the operation on two registers.
struct Binary {
  Op op;
  Kind operands;   // Integer: both must be Integer; Real: converted; Boolean: both Boolean
  Kind result;
};

bool BinaryOf(int id, Binary& b) {
  switch (id) {
    case PlusInteger: b = {Op::AddI, Kind::Integer, Kind::Integer}; return true;
    case MinusInteger: b = {Op::SubI, Kind::Integer, Kind::Integer}; return true;
    case TimesInteger: b = {Op::MulI, Kind::Integer, Kind::Integer}; return true;
    case PlusReal: b = {Op::AddR, Kind::Real, Kind::Real}; return true;
    case MinusReal: b = {Op::SubR, Kind::Real, Kind::Real}; return true;
    case TimesReal: b = {Op::MulR, Kind::Real, Kind::Real}; return true;
    case Divide: b = {Op::Div, Kind::Real, Kind::Real}; return true;
    case Power: b = {Op::Pow, Kind::Real, Kind::Real}; return true;
    case GreaterInteger: b = {Op::GtI, Kind::Integer, Kind::Boolean}; return true;
    case GreaterEqualInteger: b = {Op::GeI, Kind::Integer, Kind::Boolean}; return true;
    case LessInteger: b = {Op::LtI, Kind::Integer, Kind::Boolean}; return true;
    case LessEqualInteger: b = {Op::LeI, Kind::Integer, Kind::Boolean}; return true;
    case GreaterReal: b = {Op::GtR, Kind::Real, Kind::Boolean}; return true;
    case GreaterEqualReal: b = {Op::GeR, Kind::Real, Kind::Boolean}; return true;
    case LessReal: b = {Op::LtR, Kind::Real, Kind::Boolean}; return true;
    case LessEqualReal: b = {Op::LeR, Kind::Real, Kind::Boolean}; return true;
    default: return false;
  }
}

// "==" and "<>" compare by the kinds of the values: two Integers exactly, numbers within the
// relative tolerance, two Booleans by truth. Texts are the statements' business.
bool Equality(Compiler& c, int id, Reg x, Reg y, Reg& out) {
  const bool equal = id == Equal;
  Op op;
  if (x.kind == Kind::Integer && y.kind == Kind::Integer) {
    op = equal ? Op::EqI : Op::NeI;
  } else if (x.kind == Kind::Boolean && y.kind == Kind::Boolean) {
    op = equal ? Op::EqB : Op::NeB;
  } else {
    if (!AsReal(c, x, x) || !AsReal(c, y, y)) return false;
    op = equal ? Op::EqR : Op::NeR;
  }
  out = c.NewReg(Kind::Boolean);
  c.Emit(op, out.index, x.index, y.index);
  return true;
}

bool Operator(Compiler& c, int id, ZOTJubFctExpr& call, Reg& out) {
  if (IsTextOperation(id)) return CompileTextOperation(c, id, &call, out);
  Kind resultKind;
  if (!ResultKind(&call, resultKind)) return false;

  if (id == NegateInteger || id == NegateReal) {
    ZOTListValZOTIJubTerm_var* arguments = Arguments(call, 1);
    Reg x;
    if (!arguments || !c.Expression((*arguments)[1].get(), x)) return false;
    const Kind kind = id == NegateInteger ? Kind::Integer : Kind::Real;
    if (resultKind != kind) return false;
    if (kind == Kind::Integer ? x.kind != Kind::Integer : !AsReal(c, x, x)) return false;
    out = c.NewReg(kind);
    c.Emit(kind == Kind::Integer ? Op::NegI : Op::NegR, out.index, x.index);
    return true;
  }

  ZOTListValZOTIJubTerm_var* arguments = Arguments(call, 2);
  if (!arguments) return false;
  Reg x, y;
  if (id == Equal || id == NotEqual) {
    if (resultKind != Kind::Boolean) return false;
    if (!c.Expression((*arguments)[1].get(), x) || !c.Expression((*arguments)[2].get(), y)) return false;
    if (x.kind == Kind::String || y.kind == Kind::String) return CompileTextOperation(c, id, &call, out);
    return Equality(c, id, x, y, out);
  }

  Binary b;
  if (!BinaryOf(id, b) || resultKind != b.result) return false;
  if (!c.Expression((*arguments)[1].get(), x) || !c.Expression((*arguments)[2].get(), y)) return false;
  if (b.operands == Kind::Integer) {
    if (x.kind != Kind::Integer || y.kind != Kind::Integer) return false;
  } else if (b.op == Op::AddR && x.kind != y.kind && !c.IsConstant(x) && !c.IsConstant(y) &&
             (x.kind == Kind::Integer || y.kind == Kind::Integer) && (x.kind == Kind::Real || y.kind == Kind::Real)) {
    // A Real and an Integer variable: the sum reads the Integer as a Real itself.
    out = c.NewReg(Kind::Real);
    c.Emit(x.kind == Kind::Real ? Op::AddRI : Op::AddIR, out.index, x.index, y.index);
    return true;
  } else if (!AsReal(c, x, x) || !AsReal(c, y, y)) {
    return false;
  }
  out = c.NewReg(b.result);
  // A divisor or an exponent known here is checked once, as the library checks it at every run;
  // what remains is the one operation the library then computes: the quotient, the square x * x.
  if ((b.op == Op::Div || b.op == Op::Pow) && c.IsConstant(y)) {
    const double known = c.plan().numbers[static_cast<std::size_t>(y.index)].r;
    double r = 0;
    if (b.op == Op::Div && ZOTJubDivide(1.0, known, r)) {
      c.Emit(Op::DivR, out.index, x.index, y.index);
      return true;
    }
    if (b.op == Op::Pow && known == 2) {
      c.Emit(Op::MulR, out.index, x.index, x.index);
      return true;
    }
  }
  c.Emit(b.op, out.index, x.index, y.index);
  return true;
}

// ---- the mathematics evaluator ------------------------------------------------------------------

bool MathFunction(Compiler& c, int id, ZOTJubFctExpr& call, Reg& out) {
  using namespace ZOTJubMathOp;
  Kind resultKind;
  if (!ResultKind(&call, resultKind)) return false;
  if (id == RoundInUnit || id < 0 || id >= ZOTJubMathOp::Count || id == Unassigned17 || id == Unassigned18 ||
      id == Unassigned23)
    return false;
  if (id == Mod) {
    ZOTListValZOTIJubTerm_var* arguments = Arguments(call, 2);
    Reg x, n;
    if (!arguments || (resultKind != Kind::Integer && resultKind != Kind::Real)) return false;
    if (!c.Expression((*arguments)[1].get(), x) || !c.Expression((*arguments)[2].get(), n)) return false;
    if (!AsReal(c, x, x) || n.kind != Kind::Integer) return false;
    out = c.NewReg(Kind::Integer);
    c.Emit(Op::Mod, out.index, x.index, n.index);
    // The remainder is an Integer; a Real result parameter takes it as a Real.
    return resultKind == Kind::Integer || AsReal(c, out, out);
  }
  ZOTListValZOTIJubTerm_var* arguments = Arguments(call, 1);
  Reg x;
  if (!arguments || !c.Expression((*arguments)[1].get(), x)) return false;
  if (id == Not) {
    if (resultKind != Kind::Boolean || x.kind != Kind::Boolean) return false;
    out = c.NewReg(Kind::Boolean);
    c.Emit(Op::Not, out.index, x.index);
    return true;
  }
  if (resultKind != Kind::Real || !AsReal(c, x, x)) return false;
  out = c.NewReg(Kind::Real);
  c.Emit(Op::Math, out.index, x.index, id);
  return true;
}

// ---- "and", "or" --------------------------------------------------------------------------------

// The second operand only when the first does not decide, as the predicate term evaluates.
bool AndOr(Compiler& c, bool isAnd, ZOTJubFctExpr& call, Reg& out) {
  Kind resultKind;
  ZOTListValZOTIJubTerm_var* arguments = Arguments(call, 2);
  if (!arguments || !ResultKind(&call, resultKind) || resultKind != Kind::Boolean) return false;
  Reg first;
  if (!c.Expression((*arguments)[1].get(), first) || first.kind != Kind::Boolean) return false;
  out = c.NewReg(Kind::Boolean);
  c.Emit(Op::Move, out.index, first.index);
  const int decided = c.Emit(isAnd ? Op::JumpIfFalse : Op::JumpIfTrue, out.index, 0);
  Reg second;
  if (!c.Expression((*arguments)[2].get(), second) || second.kind != Kind::Boolean) return false;
  c.Emit(Op::Move, out.index, second.index);
  c.PatchJump(decided, c.Here());
  return true;
}

bool IsNamed(ZOTJubFctExpr& call, const char* name) {
  ZOTIJubSignature_var signature = call.Signature();
  return signature && signature->Name() == name;
}

}  // namespace

// ---- the dispatcher -----------------------------------------------------------------------------

bool Compiler::Expression(ZOTIJubTerm* term, Reg& out) {
  if (!term) return false;
  if (ZOTJubFvar* variable = ZOTJubFvarImpl(term)) {
    if (variable->IsConst()) return ConstantOf(*this, *variable, out);
    out = VariableReg(variable);
    return out.Valid();
  }
  ZOTBaseUnknown* impl = term->GetImpl(1);
  if (impl->IsAKindOf("ZOTJubCallToReusable")) return CompileCall(*this, term, out);
  auto* call = ZOTDynamicCast<ZOTJubFctExpr>(impl);
  if (!call) return false;
  if (impl->IsAKindOf("ZOTJubInstr") || impl->IsAKindOf("ZOTJubClause")) return CompileValueStatement(*this, term, out);
  if (impl->IsAKindOf("ZOTJubFctExprBool")) {
    if (IsNamed(*call, "and")) return AndOr(*this, true, *call, out);
    if (IsNamed(*call, "or")) return AndOr(*this, false, *call, out);
    return false;
  }
  ZOTIJubEvalTerm* evaluator = call->Evaluator();
  if (!evaluator) return false;
  ZOTBaseUnknown* evaluatorImpl = evaluator->GetImpl(1);
  if (auto* base = ZOTDynamicCast<ZOTJubEvaluatorBase>(evaluatorImpl)) return Operator(*this, base->GetId(), *call, out);
  if (auto* math = ZOTDynamicCast<ZOTJubEvaluatorMath>(evaluatorImpl)) return MathFunction(*this, math->GetId(), *call, out);
  return CompileCall(*this, term, out);
}

bool Compiler::ExpressionInto(ZOTIJubTerm* term, Reg target) {
  Reg value;
  if (!Expression(term, value)) return false;
  if (value.kind == target.kind) {
    if (value.index != target.index) Emit(target.kind == Kind::String ? Op::MoveS : Op::Move, target.index, value.index);
    return true;
  }
  if (value.kind == Kind::Integer && target.kind == Kind::Real) {
    Emit(Op::IntToReal, target.index, value.index);
    return true;
  }
  return false;
}

bool Compiler::Condition(ZOTIJubTerm* term, std::vector<int>& jumpsWhenFalse) {
  Reg value;
  const int start = Here();
  if (!Expression(term, value) || value.kind != Kind::Boolean) return false;
  // A comparison the term just emitted becomes one compare-and-jump (a variable emits nothing:
  // the last instruction is then another's).
  if (Here() > start) {
    Instr& last = At(Here() - 1);
    if (last.a == value.index) {
      Op fused = Op::Bail;
      switch (last.op) {
        case Op::LtI: fused = Op::JumpUnlessLtI; break;
        case Op::LeI: fused = Op::JumpUnlessLeI; break;
        case Op::GtI: fused = Op::JumpUnlessGtI; break;
        case Op::GeI: fused = Op::JumpUnlessGeI; break;
        case Op::EqI: fused = Op::JumpUnlessEqI; break;
        case Op::NeI: fused = Op::JumpUnlessNeI; break;
        case Op::LtR: fused = Op::JumpUnlessLtR; break;
        case Op::LeR: fused = Op::JumpUnlessLeR; break;
        case Op::GtR: fused = Op::JumpUnlessGtR; break;
        case Op::GeR: fused = Op::JumpUnlessGeR; break;
        default: break;
      }
      if (fused != Op::Bail) {
        last = Instr{fused, last.b, last.c, 0};
        jumpsWhenFalse.push_back(Here() - 1);
        return true;
      }
    }
  }
  jumpsWhenFalse.push_back(Emit(Op::JumpIfFalse, value.index, 0));
  return true;
}

// ---- procedures ---------------------------------------------------------------------------------

bool CompileProcedure(ZOTIJubTerm* procedure, Plan& target) {
  auto* proc = procedure ? ZOTDynamicCast<ZOTJubProc>(procedure->GetImpl(1)) : nullptr;
  if (!proc) return false;
  ZOTIJubTerm_var body = proc->Body();
  if (!body) return false;
  Plan* plan = &target;
  Compiler c(target);
  ZOTListValZOTBaseUnknown_var* formals = proc->FormalVars();
  plan->argumentCount = formals->Size();
  for (int i = 1; i <= formals->Size(); ++i) {
    ZOTJubFvar* variable = ZOTJubFvarImpl((*formals)[i].get());
    if (!variable || variable->IsConst()) return false;
    ZOTIJubArg_var argument = variable->Argument();
    // "ToReturn" has no declared argument: the function's evaluator binds it to the result, as
    // an output of the returned type.
    const bool toReturn = !argument;
    if (toReturn) argument = variable->ReturnedArg();
    if (!argument) return false;
    ZOTIJubType_var type = argument->Type();
    Binding binding;
    binding.position = i - 1;
    binding.type = type.get();
    binding.variable = variable;
    if (!Compiler::KindOf(binding.type, binding.reg.kind)) return false;
    binding.reg = c.NewReg(binding.reg.kind);
    const int mode = argument->GetMode();
    binding.in = !toReturn && (mode & ZOTIJubArg::In) != 0;
    binding.out = toReturn || (mode & ZOTIJubArg::Out) != 0;
    c.SetVariableReg(variable, binding.reg);
    plan->arguments.push_back(binding);
  }
  ZOTBaseUnknown* bodyImpl = body->GetImpl(1);
  // A body that is a statement gives no value, unless it is one that does (a single-line
  // if-else): the formula's result is then that statement's value.
  if ((bodyImpl->IsAKindOf("ZOTJubInstr") || bodyImpl->IsAKindOf("ZOTJubClause")) && !IsValueStatement(body.get())) {
    if (!CompileStatement(c, body.get())) return false;
  } else {
    Reg value;
    if (!c.Expression(body.get(), value)) return false;
    plan->result = value;
  }
  c.Emit(Op::End);
  std::vector<bool> constants(plan->numbers.size());
  for (std::size_t at = 0; at < constants.size(); ++at) constants[at] = c.IsConstant(Reg{static_cast<int>(at), Kind::Real});
  plan->selfContained = SelfContained(*plan, constants);
  if (plan->selfContained) plan->runFrame = plan->numbers;
  plan->inputsKept = plan->selfContained && InputsKept(*plan);
  return true;
}

namespace {

// The registers an operation of straight number code reads (b, and c unless it is an
// immediate); false for any other operation.
bool StraightReads(const Instr& x, int reads[2], int& count) {
  switch (x.op) {
    case Op::Move: case Op::IntToReal: case Op::NegI: case Op::NegR: case Op::Not: case Op::Math:
      reads[0] = x.b;
      count = 1;
      return true;
    case Op::AddI: case Op::SubI: case Op::MulI:
    case Op::AddR: case Op::SubR: case Op::MulR: case Op::Div: case Op::Pow: case Op::DivR:
    case Op::AddRI: case Op::AddIR: case Op::Mod:
    case Op::EqI: case Op::NeI: case Op::LtI: case Op::LeI: case Op::GtI: case Op::GeI:
    case Op::EqR: case Op::NeR: case Op::LtR: case Op::LeR: case Op::GtR: case Op::GeR:
    case Op::EqB: case Op::NeB:
      reads[0] = x.b;
      reads[1] = x.c;
      count = 2;
      return true;
    default:
      return false;
  }
}

}  // namespace

bool SelfContained(const Plan& plan, const std::vector<bool>& isConstant) {
  if (!plan.strings.empty() || !plan.calls.empty() || plan.code.empty() || plan.code.back().op != Op::End) return false;
  const std::size_t size = plan.numbers.size();
  if (isConstant.size() != size) return false;
  std::vector<bool> known(isConstant);
  auto has = [&](int reg) { return reg >= 0 && static_cast<std::size_t>(reg) < size && known[static_cast<std::size_t>(reg)]; };
  for (const Binding& binding : plan.arguments) {
    if (binding.reg.kind == Kind::String) return false;
    if (binding.in) known[static_cast<std::size_t>(binding.reg.index)] = true;
  }
  for (std::size_t pc = 0; pc + 1 < plan.code.size(); ++pc) {
    const Instr& x = plan.code[pc];
    int reads[2] = {-1, -1};
    int count = 0;
    if (!StraightReads(x, reads, count)) return false;
    for (int at = 0; at < count; ++at)
      if (!has(reads[at])) return false;
    // A written constant would carry its new value into the next run.
    if (x.a < 0 || static_cast<std::size_t>(x.a) >= size || isConstant[static_cast<std::size_t>(x.a)]) return false;
    known[static_cast<std::size_t>(x.a)] = true;
  }
  for (const Binding& binding : plan.arguments)
    if (binding.out && !has(binding.reg.index)) return false;
  return !plan.result.Valid() || (plan.result.kind != Kind::String && has(plan.result.index));
}

// Each operation of straight code writes its first operand.
bool InputsKept(const Plan& plan) {
  for (const Binding& binding : plan.arguments)
    if (binding.in)
      for (std::size_t pc = 0; pc + 1 < plan.code.size(); ++pc)
        if (plan.code[pc].a == binding.reg.index) return false;
  return true;
}

}  // namespace ZOTJubPlan
