// atan2, the interpolations, min, max and int, with their unit checks.
#include "ZOTJubMathFunctions.h"

#include "ZOTGoxErrorManager.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubValueServices.h"
#include "ZOTMsgCatalog.h"
#include "ZOTParmDictionary.h"

#include <cmath>
#include <limits>

namespace {
// Positions count from 1, as the list does; a null list or a position outside 1 to Size() gives a
// null handle, so callers test the handle instead of the bounds.
ZOTIJubParm_var Parm(const ZOTListValZOTBaseUnknown_var* arguments, int position) {
  ZOTIJubParm_var parm;
  if (arguments && position >= 1 && position <= arguments->Size()) parm = (*arguments)[position];
  return parm;
}

// The real value of an argument; a missing or unset one (possible only without a context,
// which tests nothing) is the null-handle error.
double Real(const ZOTListValZOTBaseUnknown_var* arguments, int position) {
  ZOTIJubParm_var parm = Parm(arguments, position);
  // A missing argument and an argument without a value both end as a null value here, so one test
  // below covers the two cases.
  ZOTIJubInst_var value = parm.IsNull() ? nullptr : parm->Value();
  if (value.IsNull()) {
    ZOTJubRaiseExc::Locate(__FILE__, __LINE__);
    ZOTJubRaiseExc::RaiseNullPtrAccess();
  }
  return value->AsReal();
}

// True when the call may go on: every argument set, or no context to test them.
bool ArgumentsSet(ZOTListValZOTBaseUnknown_var* arguments, const ZOTJubEvalContext* context, const char* label) {
  return ZOTGoxEvalUnsetError::Generate(arguments, context, ZOTUnicodeString(label)) != ZOTJub::True;
}

// Shared body of min and max: a single pass keeps the best value so far, and max only flips the
// comparison, the starting bound and the label. The result is written once, after the loop, so it
// keeps its former value when nothing usable was found.
void Extremum(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
              const ZOTJubEvalContext* context, bool max) {
  const char* label = max ? "Max" : "Min";
  if (!ArgumentsSet(arguments, context, label)) return;
  // The start is the far end of the finite range, so the first ordinary value replaces it. For max
  // it has to be -max(), since numeric_limits<double>::min() is a tiny positive number: max of -3
  // and -7 goes from -max() to -3 and stays there.
  double best = max ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
  int count = 0;
  for (int i = 1; arguments && i <= arguments->Size(); ++i) {
    ZOTIJubParm_var parm = Parm(arguments, i);
    // Matters when there is no context: unset arguments then get past ArgumentsSet, and are
    // skipped here instead of failing the call.
    if (parm.IsNull() || parm->IsSet() != ZOTJub::True || parm->Value().IsNull()) continue;
    double v = parm->Value()->AsReal();
    if (max ? v > best : v < best) best = v;
    ++count;
  }
  // The count, not the value of best, tells whether a value was seen, because best holds its
  // starting bound until then.
  if (count > 0) {
    if (!result.IsNull()) result->Valuate(best);
    return;
  }
  // Reached when no argument had a value, an empty list included; the label goes into the message
  // as its parameter.
  std::vector<ZOTUnicodeString> params{ZOTUnicodeString(label)};
  ZOTGoxEvaluationError::RaiseEvaluationError(ZOTGoxEvaluationError::ZOTWibEvaluationErrors_CatalogName,
                                              "ResultOfOperationIsUnset", &params, context);
}

// An argument that is missing, has no unit interface or carries no unit gets a newly created unit
// from the volatile factory, so plain numbers can go through the same comparisons as quantities.
ZOTIJubMKSUnit_var UnitOf(const ZOTListValZOTBaseUnknown_var* arguments, int position) {
  ZOTIJubMKS_var mks;
  if (arguments && position >= 1 && position <= arguments->Size()) mks = (*arguments)[position];
  ZOTIJubMKSUnit_var unit = mks.IsNull() ? nullptr : mks->GetMKS();
  return unit.IsNull() ? ZOTParmDictionary::GetVolatileFactory()->CreateMKSUnit() : unit;
}

// A result that does not offer the unit interface is left alone, which lets the checks call this
// without testing the result's kind.
void SetUnit(const ZOTIJubParm_var& result, const ZOTIJubMKSUnit_var& unit) {
  ZOTIJubMKS_var mks;
  mks = result;
  if (!mks.IsNull()) mks->SetMKS(unit);
}

// The order of the parameters is that of the message: first unit, operation, second unit. Without
// an error manager nothing is reported, yet the checks still answer False.
void ReportCompare(const ZOTIJubMKSUnit_var& a, const char* label, const ZOTIJubMKSUnit_var& b) {
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  if (!manager) return;
  ZOTWIBError* error = new ZOTJubCompareMKS(a->Name(), ZOTUnicodeString(label), b->Name());
  manager->ErrorThrow(error);
  // Gives up the reference held since new; it must come after ErrorThrow, which still uses the
  // error.
  error->Release();
}

bool Same(const ZOTIJubMKSUnit_var& a, const ZOTIJubMKSUnit_var& b) { return a->IsSameUnit(b.get()) == ZOTJub::True; }
}  // namespace

void Atan2Method(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                 const ZOTJubEvalContext* context) {
  if (!ArgumentsSet(arguments, context, "atan2")) return;
  // The ordinate comes first, as in std::atan2, so the signs of both choose the quadrant: (1, -1)
  // gives about 2.356 radians, not -0.785.
  double y = Real(arguments, 1), x = Real(arguments, 2);
  if (!result.IsNull()) result->Valuate(std::atan2(y, x));
}

void LinearInterpolationMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                               const ZOTJubEvalContext* context) {
  if (!ArgumentsSet(arguments, context, "LinearInterpolation")) return;
  double a = Real(arguments, 1), b = Real(arguments, 2), t = Real(arguments, 3);
  // t is not clamped, so values outside 0 to 1 extrapolate: from 10 to 20, t = 0.25 gives 12.5 and
  // t = 1.5 gives 25.
  if (!result.IsNull()) result->Valuate((b - a) * t + a);
}

void CubicInterpolationMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                              const ZOTJubEvalContext* context) {
  if (!ArgumentsSet(arguments, context, "CubicInterpolation")) return;
  double a = Real(arguments, 1), b = Real(arguments, 2), t = Real(arguments, 3);
  double d = b - a, s = t * t;
  // This is a + d * (3t² - 2t³), which leaves a and reaches b with zero slope. From 10 to 20 with
  // t = 0.25: 1.875 - 0.3125 + 10 = 11.5625. Outside 0 to 1 the curve turns back: t = 1.5 gives 10
  // again.
  if (!result.IsNull()) result->Valuate((d * 3) * s - (s * t) * (d + d) + a);
}

void MinMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
               const ZOTJubEvalContext* context) {
  Extremum(arguments, result, context, false);
}

void MaxMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
               const ZOTJubEvalContext* context) {
  Extremum(arguments, result, context, true);
}

// Truncates toward zero, except that a value within about 1e-12 of the next integer away from zero
// becomes that integer, so a rounding residue does not cost a whole unit.
void IntMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
               const ZOTJubEvalContext* context) {
  if (!ArgumentsSet(arguments, context, "int")) return;
  double x = Real(arguments, 1);
  // The bound is symmetric, so -2147483648 is refused too although an int could hold it.
  if (!(std::fabs(x) <= 2147483647.0)) {   // NaN included
    // The result is cleared before the error is thrown, so no earlier value remains in it.
    if (!result.IsNull()) result->Unset();
    ZOTUnicodeString message =
        ZOTGetNlsString(ZOTGoxEvaluationError::ZOTWibEvaluationErrors_CatalogName, "IntegerOverflowError");
    ZOTGoxEvaluationError_var error =
        ZOTMakeNew<ZOTGoxEvaluationError>(context, message, ZOTWIBErrorSeverity::Error, 0, -1);
    error->SetCatalogAndKey(ZOTGoxEvaluationError::ZOTWibEvaluationErrors_CatalogName, "IntegerOverflowError");
    error->Throw();
    return;
  }
  // Within the range: the truncation and the steps of one stay representable as doubles.
  double i = std::trunc(x);
  double r = i;
  // 2.9999999999999 truncates to 2, but 3 lies within the tolerance and is taken; the second test
  // does the same below zero, giving -3 for -2.9999999999999.
  if (ZOTJubValueServices::AbsoluteCompare(i + 1, x, 1e-12) == 1) r = i + 1;
  else if (ZOTJubValueServices::AbsoluteCompare(i - 1, x, 1e-12) == 1) r = i - 1;
  // Keeps the cast below defined: converting a double outside the int range is undefined behaviour
  // in C++.
  if (r > 2147483647.0 || r < -2147483648.0) r = i;
  if (!result.IsNull()) result->Valuate(static_cast<int>(r));
}

// Both arguments must have the same unit, because only their ratio counts. The result's unit is
// not touched.
ZOTJub::Boolean CheckMagnitudeAtan2(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&,
                                    const ZOTJubEvalContext*) {
  ZOTIJubMKSUnit_var u1 = UnitOf(arguments, 1), u2 = UnitOf(arguments, 2);
  if (Same(u2, u1)) return ZOTJub::True;
  ReportCompare(u1, "atan2", u2);
  return ZOTJub::False;
}

ZOTJub::Boolean CheckMagnitudeInterpolation(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                            const ZOTJubEvalContext*) {
  ZOTIJubMKSUnit_var u1 = UnitOf(arguments, 1), u2 = UnitOf(arguments, 2), u3 = UnitOf(arguments, 3);
  bool answer = Same(u2, u1);
  ZOTIJubMKSUnit_var product;
  // The result takes the unit of the (b - a) * t term, the first unit times the third, and
  // receives it even when the check fails.
  u1->Product(u3.get(), product);
  SetUnit(result, product);
  if (!answer) ReportCompare(u1, "Interpolation", u2);
  return ZOTJub::FromBool(answer);
}

ZOTJub::Boolean CheckMagnitudeMinMax(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                     const ZOTJubEvalContext*) {
  ZOTIJubMKSUnit_var reference = UnitOf(arguments, 1);
  ZOTIJubMKSUnit_var differing;
  // The first argument is the reference, so the loop starts at the second and stops at the first
  // mismatch, the only one reported. With one argument or none it does not run and the check
  // succeeds.
  for (int i = 2; arguments && i <= arguments->Size(); ++i) {
    ZOTIJubMKSUnit_var u = UnitOf(arguments, i);
    if (!Same(u, reference)) {
      differing = u;
      break;
    }
  }
  SetUnit(result, reference);
  if (differing.IsNull()) return ZOTJub::True;
  ReportCompare(reference, "min/max", differing);
  return ZOTJub::False;
}
