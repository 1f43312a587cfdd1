// The numeric rules shared by the operator and mathematics evaluators, as plain functions:
//
//   RoundHalfAwayFromZero   nearest integer; a fraction within 1e-8 of one half is a half
//   SnapToPlusMinusOne      1 or -1 when |x| lies within 1e-11 of 1
//   ZOTJubSnapToZero        0 when |x| <= 1e-7
//   ZOTJubTolerantCeil/Floor  ceil and floor that forgive a residue of about 1e-8
//   ZOTJubRealSum/Difference  "+" and "-" giving exactly 0 for operands equal within 1e-8
//   ZOTJubPower, ZOTJubDivide, ZOTJubModulo   the rules of "**", "/" and "mod" with their
//                           failures as a status (the evaluators raise the errors)
//   ZOTJubDoubleToInt       a double truncated toward zero into 32 bits, refusing what
//                           does not fit instead of converting out of range
#pragma once

#include <cmath>

#include "ZOTJubValueServices.h"

namespace ZOTJubMathTolerance {
inline constexpr double ZeroSnap = 1e-7;
inline constexpr double Rounding = 1e-8;
inline constexpr double RealEquality = 1e-8;
inline constexpr double PlusMinusOne = 1e-11;
inline constexpr double ZeroDivisor = 1e-99;
inline constexpr double PoleValue = 1e9;
}  // namespace ZOTJubMathTolerance

double RoundHalfAwayFromZero(double x);
double SnapToPlusMinusOne(double x);
// Inline: the argument or the result of most mathematical functions goes through it.
inline double ZOTJubSnapToZero(double x) { return std::fabs(x) <= ZOTJubMathTolerance::ZeroSnap ? 0.0 : x; }
double ZOTJubTolerantCeil(double x);
double ZOTJubTolerantFloor(double x);
// The sum and the difference are inline: one runs for every "+" or "-" of two Reals. The 0 of one
// that snaps is a call of its own (out of line, cold), so that the compiler keeps the rare snap a
// branch beside the sum instead of a select on the way from one sum to the next: a loop of sums
// runs about twice as fast.
[[gnu::cold]] double ZOTJubSnappedToZero();

inline double ZOTJubRealSum(double a, double b) {
  if (ZOTJubValueServices::RelativeCompare(a, -b, ZOTJubMathTolerance::RealEquality) == 1) return ZOTJubSnappedToZero();
  return a + b;
}
inline double ZOTJubRealDifference(double a, double b) {
  if (ZOTJubValueServices::RelativeCompare(a, b, ZOTJubMathTolerance::RealEquality) == 1) return ZOTJubSnappedToZero();
  return a - b;
}

// false for NaN and for values whose truncation leaves the 32-bit range.
bool ZOTJubDoubleToInt(double x, int& result);

enum class ZOTJubPowerStatus {
  Ok,
  ZeroToNegativeWhole,       // "OperatorPowErrorCase1"
  NegativeToPositiveFraction,  // "OperatorPowErrorCase2"
  NonPositiveToNegativeFraction  // "OperatorPowErrorCase3"
};
// result is written only with Ok.
ZOTJubPowerStatus ZOTJubPower(double x, double y, double& result);

// false when the divisor is within 1e-99 of zero; result then holds what the division leaves
// in its result before it raises: 0 for 0 / 0, else +1e9 or -1e9 by the sign of x.
bool ZOTJubDivide(double x, double y, double& result);

enum class ZOTJubModuloStatus { Ok, DividedBy0, Overflow };
// The remainder of x (truncated toward zero, an integer short of the next by at most about
// 1e-8 counting as that integer) by n; its sign is that of the dividend. Overflow when the
// dividend leaves the 32-bit range, and for the smallest integer by -1.
ZOTJubModuloStatus ZOTJubModulo(double x, int n, int& result);
