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
  // EnabledState hands out a reference, so the answer is stored as well as returned: 0 when
  // JUB_NO_PLAN is defined, 1 otherwise. A value set earlier by SetEnabled is overwritten.
  int& state = EnabledState();
  state = ZOTCachedSwitch::IsDefined("JUB_NO_PLAN") ? 0 : 1;
  return state != 0;
}

void SetEnabled(bool on) { EnabledState() = on ? 1 : 0; }
// -1 is neither of the values that ReadEnabled and SetEnabled store, so the state no longer counts
// as decided on or off.
void ResetEnabled() { EnabledState() = -1; }

// True as soon as one of the three observers is active. Execute reports nothing to any of them
// while it runs its own instructions, so they could not follow an evaluation made there step by
// step.
bool Observed() {
  return ZOTWibDebugTreeServices::DebugSessionActive() || ZOTJubExecutionManager::NeedToRegister(1) ||
         ZOTJubExprFactory::Current().EvaluationTrace() != 0;
}

void ResetStats() { Counters() = Stats(); }

// ---- the operations that can fail ---------------------------------------------------------------

namespace {

// The Real comparisons of the operator evaluator: equal within 1e-8 decides first.
enum Order { Less, LessEqual, Greater, GreaterEqual };

// Closeness is decided before order: when RelativeCompare finds a and b equal, Less and Greater
// are false and the other two true, even if a is below b in its last digits. Testing a < b first
// would make Less and GreaterEqual both true for such a pair.
inline bool OrderedReal(Order order, double a, double b) {
  if (ZOTJubValueServices::RelativeCompare(a, b, 1e-8) == 1) return order == GreaterEqual || order == LessEqual;
  switch (order) {
    case Less: return a < b;
    case LessEqual: return a <= b;
    case Greater: return a > b;
    case GreaterEqual: return a >= b;
  }
  return false;
}

// No tolerance is passed here, so RelativeCompare's default applies, whereas OrderedReal gives
// 1e-8 itself.
inline bool EqualReal(double a, double b) { return ZOTJubValueServices::RelativeCompare(a, b) == 1; }

// The mathematics evaluator's function id on x; false where the library raises an error.
bool Math(int id, double x, double& r) {
  using namespace ZOTJubMathOp;
  // A case that fails returns before it writes r. Execute passes the target register itself as r,
  // so a refused function leaves that register as it was.
  switch (id) {
    case Cos: r = ZOTJubSnapToZero(std::cos(x)); return true;
    case Sin: r = ZOTJubSnapToZero(std::sin(x)); return true;
    case Tan:
      // Near a pole the cosine is tiny but not exactly 0: at the double nearest pi/2 it is about
      // 6e-17. Hence a tolerance and not a test for 0.
      if (std::fabs(std::cos(x)) <= ZOTJubMathTolerance::ZeroSnap) return false;
      r = std::tan(ZOTJubSnapToZero(x));
      return true;
    case Sqrt:
      if (x < 0) return false;
      r = std::sqrt(x);
      return true;
    case Asin:
    case Acos: {
      // The snap comes before the range test, so that a value rounded just past the end, such as
      // 1.0000000000000002, can be brought back to 1 and not refused.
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
      // Only a negative x is refused. 0 passes, here and in Ln, and gives minus infinity in IEEE
      // arithmetic.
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
    // The three inverse hyperbolic functions are written out as logarithms; for x = 1 this one
    // gives log(1 + 0) = 0. The std:: functions may differ in the last digits, so exchanging them
    // can change results.
    case Acosh: r = std::log(x + std::sqrt(x * x - 1)); return true;
    case Asinh: r = std::log(x + std::sqrt(x * x + 1)); return true;
    case Atanh: r = 0.5 * std::log((1 + x) / (1 - x)); return true;
    default: return false;
  }
}

}  // namespace

// ---- the interpreter ----------------------------------------------------------------------------

Status Execute(const Plan& plan, Slot* n, ZOTUnicodeString* s) {
  // The loop has no bounds test: it leaves only through Return, End, Bail or a failing operation,
  // so each path through the code must reach one of these. Results stay in the registers n and s,
  // and after a bail so does whatever was written before it.
  const Instr* code = plan.code.data();
  const Instr* in = code;
  for (;;) {
    // The pointer moves on before the operation runs, so a jump simply overwrites it and
    // everything else falls through to the next instruction.
    const Instr& x = *in++;
    switch (x.op) {
      case Op::Move: n[x.a] = n[x.b]; break;
      case Op::MoveS: s[x.a] = s[x.b]; break;
      case Op::IntToReal: n[x.a].r = static_cast<double>(n[x.b].i); break;

      // Integer arithmetic goes through the shared helpers because signed overflow of the built-in
      // operators is undefined in C++.
      case Op::AddI: n[x.a].i = ZOTJubValueServices::IntegerAdd(n[x.b].i, n[x.c].i); break;
      case Op::SubI: n[x.a].i = ZOTJubValueServices::IntegerSub(n[x.b].i, n[x.c].i); break;
      case Op::MulI: n[x.a].i = ZOTJubValueServices::IntegerMul(n[x.b].i, n[x.c].i); break;
      case Op::NegI: n[x.a].i = ZOTJubValueServices::IntegerNeg(n[x.b].i); break;

      case Op::AddR: n[x.a].r = ZOTJubRealSum(n[x.b].r, n[x.c].r); break;
      // The mixed forms convert the integer operand on the way, which spares an IntToReal and its
      // register: 2.5 and 3 are added as 2.5 and 3.0.
      case Op::AddRI: n[x.a].r = ZOTJubRealSum(n[x.b].r, static_cast<double>(n[x.c].i)); break;
      case Op::AddIR: n[x.a].r = ZOTJubRealSum(static_cast<double>(n[x.b].i), n[x.c].r); break;
      case Op::SubR: n[x.a].r = ZOTJubRealDifference(n[x.b].r, n[x.c].r); break;
      case Op::MulR: n[x.a].r = n[x.b].r * n[x.c].r; break;
      case Op::NegR: n[x.a].r = -n[x.b].r; break;
      case Op::Div: {
        // The result goes through a local, so a bail leaves the target register untouched. Pow and
        // Mod do the same.
        double r = 0;
        if (!ZOTJubDivide(n[x.b].r, n[x.c].r, r)) return Status::Bailed;
        n[x.a].r = r;
        break;
      }
      case Op::Pow: {
        double r = 0;
        if (ZOTJubPower(n[x.b].r, n[x.c].r, r) != ZOTJubPowerStatus::Ok) return Status::Bailed;
        n[x.a].r = r;
        break;
      }

      case Op::EqI: n[x.a].i = n[x.b].i == n[x.c].i; break;
      case Op::NeI: n[x.a].i = n[x.b].i != n[x.c].i; break;
      case Op::LtI: n[x.a].i = n[x.b].i < n[x.c].i; break;
      case Op::LeI: n[x.a].i = n[x.b].i <= n[x.c].i; break;
      case Op::GtI: n[x.a].i = n[x.b].i > n[x.c].i; break;
      case Op::GeI: n[x.a].i = n[x.b].i >= n[x.c].i; break;
      case Op::EqR: n[x.a].i = EqualReal(n[x.b].r, n[x.c].r); break;
      case Op::NeR: n[x.a].i = !EqualReal(n[x.b].r, n[x.c].r); break;
      case Op::LtR: n[x.a].i = OrderedReal(Less, n[x.b].r, n[x.c].r); break;
      case Op::LeR: n[x.a].i = OrderedReal(LessEqual, n[x.b].r, n[x.c].r); break;
      case Op::GtR: n[x.a].i = OrderedReal(Greater, n[x.b].r, n[x.c].r); break;
      case Op::GeR: n[x.a].i = OrderedReal(GreaterEqual, n[x.b].r, n[x.c].r); break;
      // Any nonzero value counts as true: 2 and 1 are equal here, while EqI would find them
      // different.
      case Op::EqB: n[x.a].i = (n[x.b].i != 0) == (n[x.c].i != 0); break;
      case Op::NeB: n[x.a].i = (n[x.b].i != 0) != (n[x.c].i != 0); break;
      case Op::Not: n[x.a].i = n[x.b].i == 0; break;

      case Op::Math:
        // c is the function's id, not a register. The operand is passed by value, so a and b may
        // name the same register.
        if (!Math(x.c, n[x.b].r, n[x.a].r)) return Status::Bailed;
        break;
      case Op::Mod: {
        int r = 0;
        if (ZOTJubModulo(n[x.b].r, n[x.c].i, r) != ZOTJubModuloStatus::Ok) return Status::Bailed;
        n[x.a].i = r;
        break;
      }

      // Targets are indexes from the start of the code, not distances from the current
      // instruction. The target is a here, b in the two conditional jumps below, and c in the
      // fused ones.
      case Op::Jump: in = code + x.a; break;
      case Op::JumpIfFalse: if (n[x.a].i == 0) in = code + x.b; break;
      case Op::JumpIfTrue: if (n[x.a].i != 0) in = code + x.b; break;

      // Comparison and branch in one: execution falls through when the comparison holds and goes
      // to c when it does not. With 3 in both registers, this one jumps and JumpUnlessLeI falls
      // through.
      case Op::JumpUnlessLtI: if (!(n[x.a].i < n[x.b].i)) in = code + x.c; break;
      case Op::JumpUnlessLeI: if (!(n[x.a].i <= n[x.b].i)) in = code + x.c; break;
      case Op::JumpUnlessGtI: if (!(n[x.a].i > n[x.b].i)) in = code + x.c; break;
      case Op::JumpUnlessGeI: if (!(n[x.a].i >= n[x.b].i)) in = code + x.c; break;
      case Op::JumpUnlessEqI: if (!(n[x.a].i == n[x.b].i)) in = code + x.c; break;
      case Op::JumpUnlessNeI: if (!(n[x.a].i != n[x.b].i)) in = code + x.c; break;
      // In the K forms b is the constant itself: b = 10 compares with the number 10, not with
      // register 10.
      case Op::JumpUnlessLtIK: if (!(n[x.a].i < x.b)) in = code + x.c; break;
      case Op::JumpUnlessLeIK: if (!(n[x.a].i <= x.b)) in = code + x.c; break;
      case Op::JumpUnlessGtIK: if (!(n[x.a].i > x.b)) in = code + x.c; break;
      case Op::JumpUnlessGeIK: if (!(n[x.a].i >= x.b)) in = code + x.c; break;
      case Op::JumpUnlessEqIK: if (!(n[x.a].i == x.b)) in = code + x.c; break;
      case Op::JumpUnlessNeIK: if (!(n[x.a].i != x.b)) in = code + x.c; break;
      // The real forms use OrderedReal, so that they branch exactly as LtR and its like followed
      // by JumpIfFalse would.
      case Op::JumpUnlessLtR: if (!OrderedReal(Less, n[x.a].r, n[x.b].r)) in = code + x.c; break;
      case Op::JumpUnlessLeR: if (!OrderedReal(LessEqual, n[x.a].r, n[x.b].r)) in = code + x.c; break;
      case Op::JumpUnlessGtR: if (!OrderedReal(Greater, n[x.a].r, n[x.b].r)) in = code + x.c; break;
      case Op::JumpUnlessGeR: if (!OrderedReal(GreaterEqual, n[x.a].r, n[x.b].r)) in = code + x.c; break;

      // A counting loop's step and test in one: the counter's IntegerAdd, then the comparison.
      case Op::StepLtI: if ((n[x.a].i = ZOTJubValueServices::IntegerAdd(n[x.a].i, 1)) < n[x.b].i) in = code + x.c; break;
      // Unlike JumpUnless, a step jumps when the comparison holds, so c is where the loop goes
      // round again. With bound 5, a counter of 4 becomes 5 and jumps; the next step stores 6 and
      // falls through, and the counter keeps that 6.
      case Op::StepLeI: if ((n[x.a].i = ZOTJubValueServices::IntegerAdd(n[x.a].i, 1)) <= n[x.b].i) in = code + x.c; break;
      case Op::StepGtI: if ((n[x.a].i = ZOTJubValueServices::IntegerAdd(n[x.a].i, 1)) > n[x.b].i) in = code + x.c; break;
      case Op::StepGeI: if ((n[x.a].i = ZOTJubValueServices::IntegerAdd(n[x.a].i, 1)) >= n[x.b].i) in = code + x.c; break;
      case Op::StepEqI: if ((n[x.a].i = ZOTJubValueServices::IntegerAdd(n[x.a].i, 1)) == n[x.b].i) in = code + x.c; break;
      case Op::StepNeI: if ((n[x.a].i = ZOTJubValueServices::IntegerAdd(n[x.a].i, 1)) != n[x.b].i) in = code + x.c; break;

      case Op::ConcatS: {
        // Made at its final size, as the operator evaluator makes a sum of texts.
        std::string out;
        // Both operands are read by reference and the sum is built apart from them, so the target
        // may be the same register as either operand.
        const std::string& l = s[x.b].ConvertToUTF8();
        const std::string& r = s[x.c].ConvertToUTF8();
        out.reserve(l.size() + r.size());
        out.append(l).append(r);
        s[x.a] = ZOTUnicodeString(std::move(out));
        break;
      }
      case Op::AppendS: s[x.a].Append(s[x.b]); break;   // std::string appends itself safely
      case Op::ShowI: s[x.a] = ZOTUnicodeString::BuildFromNum(static_cast<int>(n[x.b].i)); break;
      case Op::ShowR: s[x.a] = ZOTUnicodeString::BuildFromNum(n[x.b].r); break;
      case Op::ShowB: s[x.a] = ZOTUnicodeString(n[x.b].i ? "true" : "false"); break;

      case Op::Call:
        // a is an index into the plan's call sites, not a register. A call that answers false
        // bails the whole plan, not just the call.
        if (!Invoke(plan.calls[static_cast<std::size_t>(x.a)], n, s)) return Status::Bailed;
        break;
      case Op::Return:
      case Op::End: return Status::Completed;
      case Op::Bail: return Status::Bailed;
    }
  }
}

}  // namespace ZOTJubPlan
