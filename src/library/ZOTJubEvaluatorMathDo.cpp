// Evaluation of the mathematical functions bound to an operation number: trigonometry with
// zero snapping and the tangent pole, inverse functions with the snapping to plus or minus
// one, logarithms, the tolerant roundings, the remainder and rounding to decimals in a unit.
#include "ZOTJubEvaluatorMathOps.h"

#include "ZOTGoxEvaluationError.h"
#include "ZOTJubMathRules.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTMsgCatalog.h"
#include "ZOTParmDictionary.h"

#include <cmath>

namespace ZOTJubMathOp {
namespace {
using Raise = ZOTGoxEvaluationError;

struct Inputs {
  ZOTIJubInst_var value[3];
  bool unset = false;
};

Inputs Read(const ZOTListValZOTBaseUnknown_var* arguments, int n) {
  Inputs in;
  for (int i = 0; i < n; ++i) {
    ZOTIJubParm_var parm;
    if (arguments && i < arguments->Size()) parm = (*arguments)[i + 1];
    if (parm.IsNull() || parm->IsSet() != ZOTJub::True) {
      in.unset = true;
      continue;
    }
    in.value[i] = parm->Value();
    if (in.value[i].IsNull()) {
      ZOTJubRaiseExc::Locate(__FILE__, __LINE__);
      ZOTJubRaiseExc::RaiseNullPtrAccess();
    }
  }
  return in;
}

// "OutOfBounds" followed by the function's name; false when a silencing scope kept it.
void DomainError(const char* function, const ZOTJubEvalContext* context) {
  ZOTUnicodeString message = ZOTGetNlsString(Raise::ZOTGoxEvaluationErrors_CatalogName, "OutOfBounds") + function;
  ZOTGoxEvaluationError_var error =
      ZOTMakeNew<ZOTGoxEvaluationError>(context, message, ZOTWIBErrorSeverity::Error, 0, -1);
  error->SetCatalogAndKey(Raise::ZOTGoxEvaluationErrors_CatalogName, "OutOfBounds");
  error->Throw();
}

void RaiseKey(const char* catalog, const char* key, const ZOTJubEvalContext* context) {
  Raise::RaiseEvaluationError(catalog, key, nullptr, context);
}

void DoTan(double x, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  double c = std::cos(x);
  if (std::fabs(c) <= ZOTJubMathTolerance::ZeroSnap) {
    result->Valuate(std::sin(x) > 0 ? ZOTJubMathTolerance::PoleValue : -ZOTJubMathTolerance::PoleValue);
    RaiseKey(Raise::ZOTGoxEvaluationErrors_CatalogName, "DividedBy0", context);
    return;
  }
  result->Valuate(std::tan(ZOTJubSnapToZero(x)));
}

void DoInverse(int id, double x, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  double y = SnapToPlusMinusOne(x);
  if (y > 1 || y < -1) {
    DomainError(id == Asin ? "asin" : "acos", context);
    return;
  }
  y = ZOTJubSnapToZero(y);
  result->Valuate(id == Asin ? std::asin(y) : std::acos(y));
}

void DoMod(const Inputs& in, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  int r = 0;
  switch (ZOTJubModulo(in.value[0]->AsReal(), in.value[1]->AsInteger(), r)) {
    case ZOTJubModuloStatus::Ok: result->Valuate(r); break;
    case ZOTJubModuloStatus::DividedBy0:
      RaiseKey(Raise::ZOTGoxEvaluationErrors_CatalogName, "DividedBy0", context);
      break;
    case ZOTJubModuloStatus::Overflow:
      result->Unset();
      RaiseKey(Raise::ZOTWibEvaluationErrors_CatalogName, "IntegerOverflowError", context);
      break;
  }
}

// Rounds x * 10^n; a scale beyond what a double holds leaves the value as it is.
double RoundToDecimals(double x, double p) {
  double scaled = x * p;
  if (!std::isfinite(scaled)) return x;
  return RoundHalfAwayFromZero(scaled) / p;
}

void DoRoundInUnit(const Inputs& in, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  int n = in.value[2]->AsInteger();
  if (n < 0) {
    RaiseKey(Raise::ZOTGoxEvaluationErrors_CatalogName, "nbDecError", context);
    return;
  }
  double p = std::pow(10.0, n);
  double x = in.value[0]->AsReal();
  ZOTUnicodeString unitName = in.value[1]->AsString();
  if (unitName.IsEmpty()) {
    result->Valuate(RoundToDecimals(x, p));
    return;
  }
  ZOTIJubUnit_var unit = ZOTJubGlobalFunctions::GetParmDictionary()->FindUnit(unitName);
  if (unit.IsNull()) {
    RaiseKey(Raise::ZOTGoxEvaluationErrors_CatalogName, "NotMagnitude", context);
    return;
  }
  result->Valuate(unit->ToBase(RoundToDecimals(unit->FromBase(x), p)));
}

void Compute(int id, const Inputs& in, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  double x = in.value[0]->AsReal();
  switch (id) {
    case Cos: result->Valuate(ZOTJubSnapToZero(std::cos(x))); break;
    case Sin: result->Valuate(ZOTJubSnapToZero(std::sin(x))); break;
    case Tan: DoTan(x, result, context); break;
    case Sqrt:
      if (x < 0) DomainError("sqrt", context);
      else result->Valuate(std::sqrt(x));
      break;
    case Asin: case Acos: DoInverse(id, x, result, context); break;
    case Atan: result->Valuate(std::atan(ZOTJubSnapToZero(x))); break;
    case Sinh: result->Valuate(std::sinh(ZOTJubSnapToZero(x))); break;
    case Cosh: result->Valuate(std::cosh(ZOTJubSnapToZero(x))); break;
    case Tanh: result->Valuate(std::tanh(ZOTJubSnapToZero(x))); break;
    case Log:
      if (x < 0) DomainError("log", context);
      else result->Valuate(std::log10(x));
      break;
    case Ln:
      if (x < 0) DomainError("ln", context);
      else result->Valuate(std::log(x));
      break;
    case Exp: result->Valuate(std::exp(ZOTJubSnapToZero(x))); break;
    case Abs: result->Valuate(std::fabs(x)); break;
    case Ceil: result->Valuate(ZOTJubTolerantCeil(x)); break;
    case Round: result->Valuate(RoundHalfAwayFromZero(x)); break;
    case Floor: result->Valuate(ZOTJubTolerantFloor(x)); break;
    case Mod: DoMod(in, result, context); break;
    case Acosh: result->Valuate(std::log(x + std::sqrt(x * x - 1))); break;
    case Asinh: result->Valuate(std::log(x + std::sqrt(x * x + 1))); break;
    case Atanh: result->Valuate(0.5 * std::log((1 + x) / (1 - x))); break;
    case Not: result->Valuate(in.value[0]->AsBoolean() == ZOTJub::False ? ZOTJub::True : ZOTJub::False); break;
    case RoundInUnit: DoRoundInUnit(in, result, context); break;
    default: break;
  }
}

bool IsAssigned(int id) {
  return id >= 0 && id < Count && id != Unassigned17 && id != Unassigned18 && id != Unassigned23;
}
}  // namespace

int NbInputs(int id) {
  if (id == RoundInUnit) return 3;
  if (id == Unassigned17 || id == Unassigned18 || id == Mod) return 2;
  return 1;
}

void Do(int id, const ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
        const ZOTJubEvalContext* context) {
  if (!context) return;
  Inputs in = Read(arguments, NbInputs(id));
  if (!IsAssigned(id)) {
    ZOTJubRaiseExc::Locate(__FILE__, __LINE__);
    ZOTJubRaiseExc::RaiseAssertFailed();
  }
  // A call that fails (an unset input, a value out of the function's domain, a zero divisor)
  // leaves no value: the evaluation goes on after a kept error, and the result must not hand on
  // the value of its previous evaluation (of an earlier run, with other arguments). The tangent's
  // pole writes its value before it raises.
  if (!result.IsNull()) result->Unset();
  if (!in.unset) {
    // Without a result parameter there is nowhere to write.
    if (!result.IsNull()) Compute(id, in, result, context);
    return;
  }
  ZOTIJubNaming_var source = const_cast<ZOTJubEvalContext*>(context)->Source();
  ZOTVar<ZOTGoxEvalUnsetError> error = ZOTMakeNew<ZOTGoxEvalUnsetError>(source);
  error->Throw();
}
}  // namespace ZOTJubMathOp
