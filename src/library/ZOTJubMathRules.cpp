// Numeric rules of the built-in operators and mathematical functions.
#include "ZOTJubMathRules.h"

#include "ZOTJubValueServices.h"

#include <climits>
#include <cmath>

namespace {
bool Near(double a, double b, double tolerance) {
  return ZOTJubValueServices::AbsoluteCompare(a, b, tolerance) == 1;
}
}  // namespace

// Each sign has its own branch so that halves move away from zero: 2.5 gives 3 and -2.5 gives -3.
// The tolerant test comes before the plain one, so 2.499999995 also gives 3.
double RoundHalfAwayFromZero(double x) {
  using ZOTJubMathTolerance::Rounding;
  if (x >= 0) {
    double f = std::floor(x), d = x - f;
    if (Near(d, 0.5, Rounding)) return f + 1;
    return d < 0.5 ? f : f + 1;
  }
  double c = std::ceil(x), d = x - c;
  if (Near(d, -0.5, Rounding)) return c - 1;
  return d < -0.5 ? c - 1 : c;
}

double SnapToPlusMinusOne(double x) {
  // The negated test also returns NaN unchanged; otherwise it would fall through and become -1.
  if (!(std::fabs(std::fabs(x) - 1.0) <= ZOTJubMathTolerance::PlusMinusOne)) return x;
  return x > 0 ? 1.0 : -1.0;
}

double ZOTJubTolerantCeil(double x) {
  double c = std::ceil(x);
  // For 3.000000001, c is 4 and x + 1 is 4.000000001, so the residue is dropped and 3 returned. A
  // whole x is its own ceiling, far from x + 1.
  return Near(c, x + 1, ZOTJubMathTolerance::Rounding) ? std::floor(x) : c;
}

double ZOTJubTolerantFloor(double x) {
  double f = std::floor(x);
  return Near(f, x - 1, ZOTJubMathTolerance::Rounding) ? std::ceil(x) : f;
}

double ZOTJubSnappedToZero() { return 0.0; }

bool ZOTJubDoubleToInt(double x, int& result) {
  // The comparisons are false for NaN, which is refused with the out-of-range values.
  double t = std::trunc(x);
  // Truncating first lets 2147483647.9 pass as 2147483647. On refusal result is not written.
  if (!(t >= static_cast<double>(INT_MIN) && t <= static_cast<double>(INT_MAX))) return false;
  result = static_cast<int>(t);
  return true;
}

ZOTJubPowerStatus ZOTJubPower(double x, double y, double& result) {
  // A square is one product rounded once, which is the correctly rounded x * x: the exact result
  // pow is after, without its general algorithm (infinities, NaN and signed zeros alike).
  if (y == 2) {
    result = x * x;
    return ZOTJubPowerStatus::Ok;
  }
  // Whole exponents allow a negative base, as in (-2) ** 3 = -8; fractional ones do not.
  if (std::floor(y) == y) {
    if (y < 0 && x == 0) return ZOTJubPowerStatus::ZeroToNegativeWhole;
  } else {
    if (y > 0 && x < 0) return ZOTJubPowerStatus::NegativeToPositiveFraction;
    if (y < 0 && x <= 0) return ZOTJubPowerStatus::NonPositiveToNegativeFraction;
  }
  result = std::pow(x, y);
  return ZOTJubPowerStatus::Ok;
}

bool ZOTJubDivide(double x, double y, double& result) {
  using ZOTJubMathTolerance::ZeroDivisor;
  if (!Near(y, 0.0, ZeroDivisor)) {
    result = x / y;
    return true;
  }
  // Zero is tested first because it has no sign to choose a pole: 0 / 0 leaves 0, 5 / 0 leaves
  // 1e9.
  if (Near(x, 0.0, ZeroDivisor)) result = 0.0;
  else result = x > 0 ? ZOTJubMathTolerance::PoleValue : -ZOTJubMathTolerance::PoleValue;
  return false;
}

ZOTJubModuloStatus ZOTJubModulo(double x, int n, int& result) {
  if (n == 0) return ZOTJubModuloStatus::DividedBy0;
  int i = 0;
  if (!ZOTJubDoubleToInt(x, i)) return ZOTJubModuloStatus::Overflow;
  // For x = 6.999999999, i is 6 and |x| - 1 is 5.999999999, so i becomes 7 and 7 mod 4 gives 3,
  // not 2.
  if (Near(std::fabs(static_cast<double>(i)), std::fabs(x) - 1, ZOTJubMathTolerance::Rounding)) {
    if (x > 0) {
      if (i == INT_MAX) return ZOTJubModuloStatus::Overflow;
      ++i;
    } else {
      if (i == INT_MIN) return ZOTJubModuloStatus::Overflow;
      --i;
    }
  }
  // The quotient would not fit in an int, which makes even the remainder undefined in C++.
  if (i == INT_MIN && n == -1) return ZOTJubModuloStatus::Overflow;
  result = i % n;
  return ZOTJubModuloStatus::Ok;
}
