// ZOTJubPlan: the compiled register code, the second engine beside the tree walk. The term tree
// of an expression object (a formula, a program, the body of a reusable function) is compiled
// once into flat register code that a tight loop runs: typed registers, typed instructions, jumps
// and calls. The tree walk stays the reference: a plan either completes with exactly what the
// walk would give, or it gives up before any effect outside its registers and the caller runs
// the walk from the start.
//
// What it takes: Integers, Reals, Booleans and Strings (no magnitude, Date, list or object);
// constants and formal variables; the operator evaluator's arithmetic, comparisons and
// concatenations; the mathematics evaluator's functions; "and", "or", "not"; blocks with their
// locals, the assignments "=", "set" and "let", if / else-if / else, the single-line if-else (as
// a value anywhere, and as a formula's whole body), the counting while-loops with their break and
// continue; calls of reusable functions of a folder library whose bodies compile
// (ZOTJubPlanConstructs.h lists them, with where each may stand). Anything else anywhere in the
// tree refuses the whole expression, which then always walks.
//
// When it runs: at an outermost evaluation of an expression object (ZOTJubExpressionFeatEval.cpp)
// whose tree compiled, unless the switch "JUB_NO_PLAN" is defined, or anything observes the walk
// (a trace, execution steps, relations, a debug-tree session), or the plan has loops and the host
// has a display that the walk's loops refresh. Nested evaluations (recursion layers of the walk)
// always walk; the plan's own calls run the callees' plans.
//
// How it gives up ("bails"): before the run, when an input is unset, of another type or class, or
// one parameter is given for two arguments one of which is written; during the run, where the
// library would raise or keep an error (a division by zero, a refused power or mathematical
// domain, the nesting limit of calls, a callee that no longer compiles). A run writes parameters
// only once it completed, so that after a bail the walk starts from what the caller gave.
//
// Registers: a number register (Slot) holds an Integer (i, 32 bits), a Real (r) or a Boolean
// (i, 0 or 1); a string register holds a ZOTUnicodeString. A frame is the plan's register image
// copied (constants sit in their registers from the start), so no instruction loads a constant.
//
// Instructions (Instr: op, a, b, c; registers are indexes in the frame, "pc" an index in code):
//   moves          Move a=b (numbers), MoveS a=b (strings), IntToReal ra = rb read as Integer
//   Integer        AddI SubI MulI a = b op c, NegI a = -b          (the value services' wrapping)
//   Real           AddR SubR a = b op c (the snapping sum and difference), MulR, NegR,
//                  Div (bails on a divisor the library refuses), Pow (bails on a refused power),
//                  DivR (a divisor the compiler found the library takes: the plain quotient);
//                  AddRI ra = rb + ic, AddIR ra = ib + rc: the sum with the Integer read as a Real
//   comparisons    EqI NeI LtI LeI GtI GeI, EqR NeR LtR LeR GtR GeR (the library's tolerance),
//                  EqB NeB: Boolean a = b op c; Not a = !b
//   math           Math ra = f(rb), c = the math evaluator's function number (bails where the
//                  library raises); Mod ia = rb mod ic
//   control        Jump pc=a; JumpIfFalse / JumpIfTrue on Boolean a to pc=b
//   loop heads     JumpUnless<cmp>I a, b, pc=c: to c unless (ia cmp ib); the K forms compare with
//                  the immediate Integer b; JumpUnless<cmp>R on Reals
//   loop steps     Step<cmp>I a, b, pc=c: ia = ia + 1 (wrapping), then to c when (ia cmp ib)
//   strings        ConcatS a = b + c, AppendS a += b (the target grows in place);
//                  ShowI ShowR ShowB: string a = the display text of number b, as a value shows
//                  itself (BuildFromNum of the Integer, ZOTJubValueServices::RealText of
//                  the Real, "true" or "false");
//                  EqS NeS LtS LeS GtS GeS: Boolean a = texts b cmp c, by their UTF-8 bytes
//   calls          Call a = index of the call site (Plan::calls); Return ends a function body
//   ends           End: the plan completed; Bail: give up
//
// Contents and sources
//   1. switch, statistics, the interpreter ................... ZOTJubPlan.cpp
//   2. the compiler: dispatcher over term kinds, expressions ... ZOTJubPlanCompile.cpp
//   3. statements, texts ....................................... ZOTJubPlanStatements.cpp
//   4. calls of user functions: call sites, frames, the nesting limit
//                                                                ZOTJubPlanCalls.cpp
#pragma once

#include "ZOTJubExecutionManager.h"
#include "ZOTJubExprFactory.h"
#include "ZOTUnicodeString.h"
#include "ZOTWibDebugTreeServices.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

class ZOTIJubTerm;
class ZOTIJubType;
class ZOTJubFvar;
class ZOTJubEvalContext;
class ZOTJubExpressionFeat;

namespace ZOTJubPlan {

// ==== 1. switch and statistics (ZOTJubPlan.cpp) ==============================================

// Process-wide, on unless the environment switch "JUB_NO_PLAN" is defined (read through the
// cached switch reader) or SetEnabled(false) was called. Inline: every Run asks.
// -1 while the switch is not read yet, else 0 or 1.
inline int& EnabledState() {
  static int state = -1;
  return state;
}
bool ReadEnabled();
inline bool Enabled() {
  const int state = EnabledState();
  return state < 0 ? ReadEnabled() : state != 0;
}
void SetEnabled(bool on);
// Forgets SetEnabled, so that the switch is read again (tests).
void ResetEnabled();

// Whether anything watches the tree walk: an evaluation trace, execution steps or relations
// being recorded, a debug-tree session. The plan runs only when nothing does. Inline: every
// run asks, in three loads.
inline bool Observed() {
  return ZOTWibDebugTreeServices::DebugSessionActive() || ZOTJubExecutionManager::LevelSlot() >= 1 ||
         ZOTJubExprFactory::Current().EvaluationTrace() != 0;
}

// Counters for tests: expressions compiled and refused, plan runs completed and bailed.
struct Stats {
  long compiled = 0;
  long refused = 0;
  long runs = 0;
  long bails = 0;
};
inline Stats& Counters() {
  static Stats stats;
  return stats;
}
void ResetStats();

// ==== the data model ========================================================================

enum class Kind : std::uint8_t { Integer, Real, Boolean, String };

union Slot {
  std::int32_t i;
  double r;
};

// The operations, in the order of their numbers (the interpreter's table of handlers follows it).
#define ZOT_PLAN_OPS(X) \
  X(Move) X(MoveS) X(IntToReal) \
  X(AddI) X(SubI) X(MulI) X(NegI) \
  X(AddR) X(SubR) X(MulR) X(NegR) X(Div) X(Pow) X(DivR) \
  X(EqI) X(NeI) X(LtI) X(LeI) X(GtI) X(GeI) \
  X(EqR) X(NeR) X(LtR) X(LeR) X(GtR) X(GeR) \
  X(EqB) X(NeB) X(Not) \
  X(Math) X(Mod) \
  X(Jump) X(JumpIfFalse) X(JumpIfTrue) \
  X(JumpUnlessLtI) X(JumpUnlessLeI) X(JumpUnlessGtI) X(JumpUnlessGeI) X(JumpUnlessEqI) X(JumpUnlessNeI) \
  X(JumpUnlessLtIK) X(JumpUnlessLeIK) X(JumpUnlessGtIK) X(JumpUnlessGeIK) X(JumpUnlessEqIK) X(JumpUnlessNeIK) \
  X(JumpUnlessLtR) X(JumpUnlessLeR) X(JumpUnlessGtR) X(JumpUnlessGeR) \
  X(StepLtI) X(StepLeI) X(StepGtI) X(StepGeI) X(StepEqI) X(StepNeI) \
  X(AddRI) X(AddIR) \
  X(ConcatS) X(AppendS) X(ShowI) X(ShowR) X(ShowB) \
  X(EqS) X(NeS) X(LtS) X(LeS) X(GtS) X(GeS) \
  X(Call) X(Return) \
  X(End) X(Bail)

enum class Op : std::uint8_t {
#define ZOT_PLAN_ENUM(name) name,
  ZOT_PLAN_OPS(ZOT_PLAN_ENUM)
#undef ZOT_PLAN_ENUM
};

struct Instr {
  Op op = Op::Bail;
  std::int32_t a = 0, b = 0, c = 0;
};

// A register of a kind (index in the number or the string registers).
struct Reg {
  int index = -1;
  Kind kind = Kind::Integer;
  bool Valid() const { return index >= 0; }
};

// An argument of the plan: position (0-based) in the caller's argument list, the register it
// goes to or comes from, the exact type its parameter must have (input) or has (output).
struct Binding {
  int position = 0;
  Reg reg;
  const ZOTIJubType* type = nullptr;
  ZOTJubFvar* variable = nullptr;   // the formal variable the walk binds the parameter to
  bool in = true;    // read at entry
  bool out = false;  // written back on completion
};

struct Plan;
// What keeps a call site's callee valid (ZOTJubPlanCalls.cpp defines it).
struct CallBinding;

// One call of a user function (ZOTJubPlanCalls.cpp owns its meaning): the callee's plan (not
// owned: recursion would make a cycle; the binding keeps it valid) and the registers of the
// arguments and results, in the callee's argument order.
struct CallSite {
  const Plan* callee = nullptr;
  std::shared_ptr<CallBinding> binding;
  std::vector<Reg> arguments;
  std::vector<Reg> results;
};

struct Plan {
  std::vector<Instr> code;
  std::vector<Slot> numbers;               // the initial number registers
  std::vector<ZOTUnicodeString> strings;   // the initial string registers
  std::vector<Binding> arguments;          // the argument list's parameters, in order
  Reg result;                              // the value handed to the result parameter, if any
  std::vector<CallSite> calls;
  int argumentCount = 0;                   // the size the caller's list must have
  bool ready = false;                      // compiled completely (a refused plan stays false)
  bool compiling = false;                  // being compiled now (a recursive call meets it so)
  bool loops = false;                      // has loops: the walk's loops refresh the host's display
  // Straight code of number operations that writes every register before it reads it, unless
  // it holds a constant or an input: a run needs no fresh copy of the image, and the outermost
  // runs of the expression object share runFrame (see SelfContained).
  bool selfContained = false;
  std::vector<Slot> runFrame;
  // Self-contained, and no operation writes the register of an input: between two runs on
  // runFrame, an input's register holds the value last read into it.
  bool inputsKept = false;
};

// Outcome of a run.
enum class Status { Completed, Bailed };

// Runs plan over a frame (numbers and strings of the plan's sizes, copied from its image).
Status Execute(const Plan& plan, Slot* numbers, ZOTUnicodeString* strings);

// A frame of a plan: the registers, from the plan's image; small ones stay on the stack.
class Frame {
public:
  explicit Frame(const Plan& plan);
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;
  Slot* Numbers() { return numbers_; }
  ZOTUnicodeString* Strings() { return strings_.data(); }

private:
  static constexpr std::size_t InPlace = 32;
  Slot local_[InPlace];
  std::unique_ptr<Slot[]> heap_;
  Slot* numbers_;
  std::vector<ZOTUnicodeString> strings_;
};

inline Frame::Frame(const Plan& plan) {
  const std::size_t n = plan.numbers.size();
  if (n <= InPlace) {
    numbers_ = local_;
  } else {
    heap_.reset(new Slot[n]);
    numbers_ = heap_.get();
  }
  if (n) std::memcpy(numbers_, plan.numbers.data(), n * sizeof(Slot));
  if (!plan.strings.empty()) strings_ = plan.strings;
}

// ==== 2. the compiler (ZOTJubPlanCompile.cpp) ===============================================

// The state of one compilation: the plan being filled, the registers of formal variables, and
// the emit helpers. Any compile function answers false for "not compilable"; the whole
// expression is then refused.
class Compiler {
public:
  explicit Compiler(Plan& plan) : plan_(plan) {}

  Plan& plan() { return plan_; }
  Reg NewReg(Kind kind);
  Reg Constant(std::int32_t value);
  Reg Constant(double value);
  Reg ConstantBoolean(bool value);
  Reg Constant(const ZOTUnicodeString& value);
  // Appends an instruction; answers its pc.
  int Emit(Op op, std::int32_t a = 0, std::int32_t b = 0, std::int32_t c = 0);
  int Here() const { return static_cast<int>(plan_.code.size()); }
  Instr& At(int pc) { return plan_.code[static_cast<std::size_t>(pc)]; }

  // Whether reg holds a constant (no instruction writes it).
  bool IsConstant(Reg reg) const;

  // The register of a formal variable; invalid when it has none yet.
  Reg VariableReg(const ZOTJubFvar* variable) const;
  void SetVariableReg(const ZOTJubFvar* variable, Reg reg);

  // The value of term in a register (possibly the register of a variable: do not write it).
  bool Expression(ZOTIJubTerm* term, Reg& out);
  // The value of term in target (converted Integer to Real when target is Real).
  bool ExpressionInto(ZOTIJubTerm* term, Reg target);
  // A Boolean term as a jump: to the pc patched into the returned jumps when the term is false.
  bool Condition(ZOTIJubTerm* term, std::vector<int>& jumpsWhenFalse);
  // Points the jump at pc to target.
  void PatchJump(int pc, int target);

  // The kind of registers that holds values of type; false for any other type.
  static bool KindOf(const ZOTIJubType* type, Kind& kind);

private:
  Plan& plan_;
  std::unordered_map<const ZOTJubFvar*, Reg> variables_;
  std::vector<bool> constantNumbers_;   // by number register
};

// Compiles a procedure term (a formula, a program or a function body, with one formal variable
// per argument) into plan, which the caller made empty; false when anything in it is not
// compilable. Does not set plan.ready.
bool CompileProcedure(ZOTIJubTerm* procedure, Plan& plan);
// Whether the compiled plan is self-contained (above); isConstant tells the constant registers.
bool SelfContained(const Plan& plan, const std::vector<bool>& isConstant);
// Whether the straight code of a self-contained plan writes no register of an input.
bool InputsKept(const Plan& plan);

// The plan of an expression object's current tree, compiled on first demand and kept until the
// tree changes (ZOTJubExpressionFeatEval.cpp). While that plan is being compiled it answers the
// plan under construction (ready still false), so that a recursive call can point at it. Null
// when the object has no linked tree.
std::shared_ptr<Plan> PlanOf(ZOTJubExpressionFeat* feat);

// The nesting limit of the evaluation in progress (30, or 60 in a context of source kind 17),
// set by the expression object before it runs a plan.
inline int& CurrentNestingLimit() {
  static int limit = 30;
  return limit;
}

// ==== 3. statements and texts (ZOTJubPlanStatements.cpp) ====================================

// A statement (a block, an assignment, a loop, a condition, ...): false when not compilable.
bool CompileStatement(Compiler& compiler, ZOTIJubTerm* statement);
// Whether statement is a statement term that gives a value (a single-line if-else).
bool IsValueStatement(ZOTIJubTerm* statement);
// A statement term that gives a value (a single-line if-else, ...): the value in out.
bool CompileValueStatement(Compiler& compiler, ZOTIJubTerm* statement, Reg& out);
// A call of the operator evaluator on texts (operation id): the value in out.
bool CompileTextOperation(Compiler& compiler, int id, ZOTIJubTerm* call, Reg& out);

// ==== 4. calls (ZOTJubPlanCalls.cpp) ========================================================

// A call of a user function: the value in out (invalid for a procedure without value).
bool CompileCall(Compiler& compiler, ZOTIJubTerm* call, Reg& out);
// The Call instruction of site: runs the callee on a frame of its own; false to bail.
bool Invoke(const CallSite& site, Slot* numbers, ZOTUnicodeString* strings);

}  // namespace ZOTJubPlan
