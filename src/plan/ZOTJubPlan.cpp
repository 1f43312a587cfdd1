// The plan's switch, its counters and the interpreter: one switch over a flat vector of
// instructions, registers in a frame, no allocation and no virtual call per instruction. Every
// operation computes what the library's evaluators compute, through the same helpers; where the
// library would raise or keep an error, the plan bails.
#include "ZOTJubPlan.h"

#include "ZOTEnv.h"
#include "ZOTJubExecutionManager.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubEvaluatorMathOps.h"
#include "ZOTJubMathRules.h"
#include "ZOTJubValueServices.h"
#include "ZOTWibDebugTreeServices.h"

#include <cmath>

namespace ZOTJubPlan {

// ---- switch and counters ------------------------------------------------------------------------

bool ReadEnabled() {
  // EnabledState hands out a reference to its static, so the assignment below replaces the -1 and
  // later calls of Enabled skip this function.
  int& state = EnabledState();
  // The sense is inverted: a defined switch stores 0, plans off; an undefined one stores 1.
  state = ZOTCachedSwitch::IsDefined("JUB_NO_PLAN") ? 0 : 1;
  return state != 0;
}

// Storing 0 or 1 also counts as "already read", so the environment switch is not consulted again
// until ResetEnabled.
void SetEnabled(bool on) { EnabledState() = on ? 1 : 0; }
void ResetEnabled() { EnabledState() = -1; }

void ResetStats() { Counters() = Stats(); }

// ---- the operations that can fail ---------------------------------------------------------------

namespace {

// The Real comparisons of the operator evaluator: equal within 1e-8 decides first.
enum Order { Less, LessEqual, Greater, GreaterEqual };

inline bool OrderedReal(Order order, double a, double b) {
  // Equality within the tolerance overrides the plain order: for such a pair Less and Greater
  // answer false and both "or equal" forms true, even when a and b differ in their last bits.
  if (ZOTJubValueServices::RelativeCompare(a, b, 1e-8) == 1) return order == GreaterEqual || order == LessEqual;
  switch (order) {
    case Less: return a < b;
    case LessEqual: return a <= b;
    case Greater: return a > b;
    case GreaterEqual: return a >= b;
  }
  return false;
}

// No tolerance is passed, so RelativeCompare's default applies; a change to the 1e-8 in
// OrderedReal does not reach this test.
inline bool EqualReal(double a, double b) { return ZOTJubValueServices::RelativeCompare(a, b) == 1; }

// The mathematics evaluator's function id on x; false where the library raises an error.
bool Math(int id, double x, double& r) {
  using namespace ZOTJubMathOp;
  // r is written only on the paths that answer true, so a refused argument leaves the target
  // register as it was.
  switch (id) {
    // In doubles the cosine of pi/2 comes out near 6e-17 instead of 0; the snap on the result is
    // meant for such residues.
    case Cos: r = ZOTJubSnapToZero(std::cos(x)); return true;
    case Sin: r = ZOTJubSnapToZero(std::sin(x)); return true;
    case Tan:
      // The cosine is tested first because std::tan does not fail near pi/2: it gives a huge
      // finite number, about 1.6e16, that would pass for a result.
      if (std::fabs(std::cos(x)) <= ZOTJubMathTolerance::ZeroSnap) return false;
      r = std::tan(ZOTJubSnapToZero(x));
      return true;
    case Sqrt:
      if (x < 0) return false;
      r = std::sqrt(x);
      return true;
    case Asin:
    case Acos: {
      // The snap has to come before the range test, so that an argument pushed just past 1 by
      // rounding is not refused.
      double y = SnapToPlusMinusOne(x);
      if (y > 1 || y < -1) return false;
      y = ZOTJubSnapToZero(y);
      r = id == Asin ? std::asin(y) : std::acos(y);
      return true;
    }
    case Atan: r = std::atan(ZOTJubSnapToZero(x)); return true;
    case Sinh: r = std::sinh(ZOTJubSnapToZero(x)); return true;
    case Cosh: r = std::cosh(ZOTJubSnapToZero(x)); return true;
    case Tanh: r = std::tanh(ZOTJubSnapToZero(x)); return true;
    case Log:
      // Only negative arguments bail. Zero goes on to std::log10, which gives minus infinity, and
      // the run continues with that value; Ln does the same.
      if (x < 0) return false;
      r = std::log10(x);
      return true;
    case Ln:
      if (x < 0) return false;
      r = std::log(x);
      return true;
    case Exp: r = std::exp(ZOTJubSnapToZero(x)); return true;
    case Abs: r = std::fabs(x); return true;
    case Ceil: r = ZOTJubTolerantCeil(x); return true;
    case Round: r = RoundHalfAwayFromZero(x); return true;
    case Floor: r = ZOTJubTolerantFloor(x); return true;
    // These three have no domain test and answer true for any x. Acosh of 2 is log(2 + sqrt(3)),
    // about 1.317; for 0.5 the root of -0.75 is NaN, and that is what the register receives.
    case Acosh: r = std::log(x + std::sqrt(x * x - 1)); return true;
    case Asinh: r = std::log(x + std::sqrt(x * x + 1)); return true;
    case Atanh: r = 0.5 * std::log((1 + x) / (1 - x)); return true;
    default: return false;
  }
}

// a = l + r, made at its final size, as the operator evaluator makes a sum of texts. Out of the
// interpreter's body: an indirect jump may not leave the scope of a local with a destructor.
void Concatenate(ZOTUnicodeString& a, const ZOTUnicodeString& l, const ZOTUnicodeString& r) {
  // The text is built apart and a is assigned last, so a may be the same register as l or r.
  std::string out;
  const std::string& left = l.ConvertToUTF8();
  const std::string& right = r.ConvertToUTF8();
  out.reserve(left.size() + right.size());
  out.append(left).append(right);
  a = ZOTUnicodeString(std::move(out));
}

}  // namespace

// ---- the interpreter ----------------------------------------------------------------------------

Status Execute(const Plan& plan, Slot* n, ZOTUnicodeString* s) {
  // Threaded dispatch: each handler ends with the jump to the handler of the next instruction.
#define ZOT_PLAN_LABEL(name) &&L_##name,
  // Built from the same list as Op, so an operation's number is the index of its handler. An
  // operation added to ZOT_PLAN_OPS needs an L_ label here, or this table does not compile.
  static const void* const handlers[] = {ZOT_PLAN_OPS(ZOT_PLAN_LABEL)};
#undef ZOT_PLAN_LABEL
  // Stays at the start of the code as the base for jump targets, while in moves on.
  const Instr* code = plan.code.data();
  const Instr* in = code;
  const Instr* x;
// When a handler runs, in already points at the following instruction: falling through needs no
// work, and a jump just overwrites in. Nothing checks the end of the code, so every path must
// reach Return, End or Bail.
#define DISPATCH()                                     \
  do {                                                 \
    x = in++;                                          \
    goto* handlers[static_cast<std::size_t>(x->op)];   \
  } while (0)
  DISPATCH();

  // Copies the whole Slot, whichever member is in use, so one instruction serves Integers, Reals
  // and Booleans.
  L_Move: n[x->a] = n[x->b]; DISPATCH();
  L_MoveS: s[x->a] = s[x->b]; DISPATCH();
  L_IntToReal: n[x->a].r = static_cast<double>(n[x->b].i); DISPATCH();

  // Integer arithmetic goes through the value services because plain signed overflow is undefined
  // behaviour in C++.
  L_AddI: n[x->a].i = ZOTJubValueServices::IntegerAdd(n[x->b].i, n[x->c].i); DISPATCH();
  L_SubI: n[x->a].i = ZOTJubValueServices::IntegerSub(n[x->b].i, n[x->c].i); DISPATCH();
  L_MulI: n[x->a].i = ZOTJubValueServices::IntegerMul(n[x->b].i, n[x->c].i); DISPATCH();
  L_NegI: n[x->a].i = ZOTJubValueServices::IntegerNeg(n[x->b].i); DISPATCH();

  L_AddR: n[x->a].r = ZOTJubRealSum(n[x->b].r, n[x->c].r); DISPATCH();
  L_AddRI: n[x->a].r = ZOTJubRealSum(n[x->b].r, static_cast<double>(n[x->c].i)); DISPATCH();
  L_AddIR: n[x->a].r = ZOTJubRealSum(static_cast<double>(n[x->b].i), n[x->c].r); DISPATCH();
  L_SubR: n[x->a].r = ZOTJubRealDifference(n[x->b].r, n[x->c].r); DISPATCH();
  L_MulR: n[x->a].r = n[x->b].r * n[x->c].r; DISPATCH();
  L_NegR: n[x->a].r = -n[x->b].r; DISPATCH();
  L_Div: {
    double r = 0;
    if (!ZOTJubDivide(n[x->b].r, n[x->c].r, r)) return Status::Bailed;
    n[x->a].r = r;
    DISPATCH();
  }
  // Has no check of its own: a zero divisor would give an infinity or NaN instead of a bail, so
  // the compiler may emit it only for a divisor it has already examined.
  L_DivR: n[x->a].r = n[x->b].r / n[x->c].r; DISPATCH();
  L_Pow: {
    double r = 0;
    if (ZOTJubPower(n[x->b].r, n[x->c].r, r) != ZOTJubPowerStatus::Ok) return Status::Bailed;
    n[x->a].r = r;
    DISPATCH();
  }

  L_EqI: n[x->a].i = n[x->b].i == n[x->c].i; DISPATCH();
  L_NeI: n[x->a].i = n[x->b].i != n[x->c].i; DISPATCH();
  L_LtI: n[x->a].i = n[x->b].i < n[x->c].i; DISPATCH();
  L_LeI: n[x->a].i = n[x->b].i <= n[x->c].i; DISPATCH();
  L_GtI: n[x->a].i = n[x->b].i > n[x->c].i; DISPATCH();
  L_GeI: n[x->a].i = n[x->b].i >= n[x->c].i; DISPATCH();
  L_EqR: n[x->a].i = EqualReal(n[x->b].r, n[x->c].r); DISPATCH();
  L_NeR: n[x->a].i = !EqualReal(n[x->b].r, n[x->c].r); DISPATCH();
  L_LtR: n[x->a].i = OrderedReal(Less, n[x->b].r, n[x->c].r); DISPATCH();
  L_LeR: n[x->a].i = OrderedReal(LessEqual, n[x->b].r, n[x->c].r); DISPATCH();
  L_GtR: n[x->a].i = OrderedReal(Greater, n[x->b].r, n[x->c].r); DISPATCH();
  L_GeR: n[x->a].i = OrderedReal(GreaterEqual, n[x->b].r, n[x->c].r); DISPATCH();
  // Both sides are reduced to zero or non-zero first, so 1 and 2 would count as the same Boolean.
  L_EqB: n[x->a].i = (n[x->b].i != 0) == (n[x->c].i != 0); DISPATCH();
  L_NeB: n[x->a].i = (n[x->b].i != 0) != (n[x->c].i != 0); DISPATCH();
  L_Not: n[x->a].i = n[x->b].i == 0; DISPATCH();

  L_Math:
    // The operand is passed by value and the target by reference, so a and b may name the same
    // register.
    if (!Math(x->c, n[x->b].r, n[x->a].r)) return Status::Bailed;
    DISPATCH();
  L_Mod: {
    int r = 0;
    if (ZOTJubModulo(n[x->b].r, n[x->c].i, r) != ZOTJubModuloStatus::Ok) return Status::Bailed;
    n[x->a].i = r;
    DISPATCH();
  }

  L_Jump: in = code + x->a; DISPATCH();
  // The dispatch stands outside the if and runs either way; only the value of in differs.
  L_JumpIfFalse: if (n[x->a].i == 0) in = code + x->b; DISPATCH();
  L_JumpIfTrue: if (n[x->a].i != 0) in = code + x->b; DISPATCH();

  L_JumpUnlessLtI: if (!(n[x->a].i < n[x->b].i)) in = code + x->c; DISPATCH();
  L_JumpUnlessLeI: if (!(n[x->a].i <= n[x->b].i)) in = code + x->c; DISPATCH();
  L_JumpUnlessGtI: if (!(n[x->a].i > n[x->b].i)) in = code + x->c; DISPATCH();
  L_JumpUnlessGeI: if (!(n[x->a].i >= n[x->b].i)) in = code + x->c; DISPATCH();
  L_JumpUnlessEqI: if (!(n[x->a].i == n[x->b].i)) in = code + x->c; DISPATCH();
  L_JumpUnlessNeI: if (!(n[x->a].i != n[x->b].i)) in = code + x->c; DISPATCH();
  // In the K forms b is the number itself, not a register: a=3, b=10, c=20 leaves for pc 20 once
  // register 3 is no longer below 10.
  L_JumpUnlessLtIK: if (!(n[x->a].i < x->b)) in = code + x->c; DISPATCH();
  L_JumpUnlessLeIK: if (!(n[x->a].i <= x->b)) in = code + x->c; DISPATCH();
  L_JumpUnlessGtIK: if (!(n[x->a].i > x->b)) in = code + x->c; DISPATCH();
  L_JumpUnlessGeIK: if (!(n[x->a].i >= x->b)) in = code + x->c; DISPATCH();
  L_JumpUnlessEqIK: if (!(n[x->a].i == x->b)) in = code + x->c; DISPATCH();
  L_JumpUnlessNeIK: if (!(n[x->a].i != x->b)) in = code + x->c; DISPATCH();
  // The tolerance matters for loop ends: ten plain additions of 0.1 give 0.9999999999999999, which
  // OrderedReal does not count as less than 1, so no extra turn runs.
  L_JumpUnlessLtR: if (!OrderedReal(Less, n[x->a].r, n[x->b].r)) in = code + x->c; DISPATCH();
  L_JumpUnlessLeR: if (!OrderedReal(LessEqual, n[x->a].r, n[x->b].r)) in = code + x->c; DISPATCH();
  L_JumpUnlessGtR: if (!OrderedReal(Greater, n[x->a].r, n[x->b].r)) in = code + x->c; DISPATCH();
  L_JumpUnlessGeR: if (!OrderedReal(GreaterEqual, n[x->a].r, n[x->b].r)) in = code + x->c; DISPATCH();

  // A counting loop's step and test in one: the counter's IntegerAdd, then the comparison.
  L_StepLtI: if ((n[x->a].i = ZOTJubValueServices::IntegerAdd(n[x->a].i, 1)) < n[x->b].i) in = code + x->c; DISPATCH();
  // Jumps when the test holds, the opposite of the JumpUnless forms, so c is the pc to repeat
  // from. With limit 10, a counter of 9 becomes 10 and jumps; the next step stores 11 and falls
  // through, leaving 11 in the register.
  L_StepLeI: if ((n[x->a].i = ZOTJubValueServices::IntegerAdd(n[x->a].i, 1)) <= n[x->b].i) in = code + x->c; DISPATCH();
  L_StepGtI: if ((n[x->a].i = ZOTJubValueServices::IntegerAdd(n[x->a].i, 1)) > n[x->b].i) in = code + x->c; DISPATCH();
  L_StepGeI: if ((n[x->a].i = ZOTJubValueServices::IntegerAdd(n[x->a].i, 1)) >= n[x->b].i) in = code + x->c; DISPATCH();
  L_StepEqI: if ((n[x->a].i = ZOTJubValueServices::IntegerAdd(n[x->a].i, 1)) == n[x->b].i) in = code + x->c; DISPATCH();
  L_StepNeI: if ((n[x->a].i = ZOTJubValueServices::IntegerAdd(n[x->a].i, 1)) != n[x->b].i) in = code + x->c; DISPATCH();

  L_ConcatS: Concatenate(s[x->a], s[x->b], s[x->c]); DISPATCH();
  L_AppendS: s[x->a].Append(s[x->b]); DISPATCH();   // std::string appends itself safely
  L_ShowI: s[x->a] = ZOTUnicodeString::BuildFromNum(static_cast<int>(n[x->b].i)); DISPATCH();
  L_ShowR: s[x->a] = ZOTJubValueServices::RealText(n[x->b].r); DISPATCH();
  L_ShowB: s[x->a] = ZOTUnicodeString(n[x->b].i ? "true" : "false"); DISPATCH();
  L_EqS: n[x->a].i = s[x->b] == s[x->c]; DISPATCH();
  L_NeS: n[x->a].i = !(s[x->b] == s[x->c]); DISPATCH();
  L_LtS: n[x->a].i = s[x->b] < s[x->c]; DISPATCH();
  L_LeS: n[x->a].i = s[x->b] <= s[x->c]; DISPATCH();
  L_GtS: n[x->a].i = s[x->b] > s[x->c]; DISPATCH();
  L_GeS: n[x->a].i = s[x->b] >= s[x->c]; DISPATCH();

  L_Call:
    // The callee reads and writes this frame's registers through the call site. A false answer
    // ends this run too, so a bail deep in nested calls passes up through each caller.
    if (!Invoke(plan.calls[static_cast<std::size_t>(x->a)], n, s)) return Status::Bailed;
    DISPATCH();
  // Return needs no return address: it ends this Execute, and the caller's own loop resumes after
  // its Invoke.
  L_Return:
  L_End: return Status::Completed;
  // Bail is also the default op of an Instr, so an instruction left unfilled gives up.
  L_Bail: return Status::Bailed;
#undef DISPATCH
}

}  // namespace ZOTJubPlan
