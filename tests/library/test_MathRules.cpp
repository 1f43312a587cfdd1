// The numeric rules of the operators and mathematical functions.
#include "ZOTJubMathRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <cmath>
#include <limits>

namespace {
// NaN differs from itself, so an expected NaN cannot stand in a table compared with EXPECT_EQ;
// such results are tested with isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct UnaryCase {
  double x;
  double expected;
};

// A value within a small tolerance of the half counts as the half: 2.4999999995 is 5e-10 short and
// still gives 3, while 2.49 gives 2. Negative values mirror this. EXPECT_EQ takes 0.0 and -0.0 as
// equal, so the sign of the zero expected for -0.4 is not checked.
TEST(MathRules, RoundHalfAwayFromZero) {
  const UnaryCase cases[] = {
      {2.5, 3},   {-2.5, -3},          {2.4999999995, 3}, {-2.4999999995, -3}, {2.49, 2},
      {-2.49, -2}, {0.0, 0},           {0.4, 0},          {-0.4, -0.0},        {2.51, 3},
      {-2.51, -3}, {1e15 + 0.5, 1e15 + 1}, {7.0, 7},      {-7.0, -7}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfAwayFromZero(c.x), c.expected) << c.x;
  EXPECT_TRUE(std::isnan(RoundHalfAwayFromZero(kNaN)));
  EXPECT_EQ(RoundHalfAwayFromZero(kInf), kInf);
}

// The pair around the limit is 1 + 5e-12, which becomes exactly 1, and 1 + 2e-11, which comes back
// unchanged. Values further off, such as 0.5, must not be touched.
TEST(MathRules, SnapToPlusMinusOneOnlyWithin1e11) {
  const UnaryCase cases[] = {{1.000000000005, 1.0},   {-1.000000000005, -1.0}, {0.999999999995, 1.0},
                             {1.0001, 1.0001},        {-1.0001, -1.0001},      {0.5, 0.5},
                             {1.00000000002, 1.00000000002}};
  for (const auto& c : cases) EXPECT_EQ(SnapToPlusMinusOne(c.x), c.expected) << c.x;
  EXPECT_TRUE(std::isnan(SnapToPlusMinusOne(kNaN)));
}

// The limit itself belongs to zero: 1e-7 gives 0 and 2e-7 is kept.
TEST(MathRules, ZeroSnapAt1e7) {
  EXPECT_EQ(ZOTJubSnapToZero(1e-7), 0.0);
  EXPECT_EQ(ZOTJubSnapToZero(-5e-8), 0.0);
  EXPECT_EQ(ZOTJubSnapToZero(2e-7), 2e-7);
}

// Without the tolerance a small residue would cost a whole unit: 3.000000005 would have the
// ceiling 4 and 2.999999995 the floor 2. Here both give 3, whereas 3.1 and 2.9 follow the usual
// rule.
TEST(MathRules, TolerantCeilAndFloor) {
  const UnaryCase ceils[] = {{3.000000005, 3}, {3.1, 4}, {-2.9, -2}, {3.0, 3}, {-3.0, -3}, {-2.999999995, -3}};
  for (const auto& c : ceils) EXPECT_EQ(ZOTJubTolerantCeil(c.x), c.expected) << c.x;
  const UnaryCase floors[] = {{2.999999995, 3}, {-2.1, -3}, {2.9, 2}, {3.0, 3}, {-3.000000005, -3}};
  for (const auto& c : floors) EXPECT_EQ(ZOTJubTolerantFloor(c.x), c.expected) << c.x;
}

TEST(MathRules, SumAndDifferenceSnapToExactZero) {
  EXPECT_EQ(ZOTJubRealDifference(0.1 + 0.2, 0.3), 0.0);
  EXPECT_NE((0.1 + 0.2) - 0.3, 0.0);   // the residue the rule removes
  EXPECT_EQ(ZOTJubRealSum(0.1 + 0.2, -0.3), 0.0);
  EXPECT_EQ(ZOTJubRealSum(2.0, 3.0), 5.0);
  EXPECT_EQ(ZOTJubRealDifference(1.0, 1.1), 1.0 - 1.1);
  // The tolerance is relative: tiny numbers that differ are not equal.
  EXPECT_EQ(ZOTJubRealDifference(2e-20, 1e-20), 1e-20);
}

// The fraction is dropped toward zero before the range is judged, so 2147483647.9 still fits as
// INT_MAX and -2147483648.5 as INT_MIN.
TEST(MathRules, DoubleToIntRefusesWhatDoesNotFit) {
  int v = 7;
  EXPECT_TRUE(ZOTJubDoubleToInt(-2.9, v));
  EXPECT_EQ(v, -2);
  EXPECT_TRUE(ZOTJubDoubleToInt(2147483647.9, v));
  EXPECT_EQ(v, INT_MAX);
  EXPECT_TRUE(ZOTJubDoubleToInt(-2147483648.5, v));
  EXPECT_EQ(v, INT_MIN);
  // Reset so that the loop can show that a refused conversion leaves the output as it was.
  v = 7;
  for (double x : {2147483648.0, -2147483649.0, kNaN, kInf, -kInf, 1e300}) {
    EXPECT_FALSE(ZOTJubDoubleToInt(x, v)) << x;
    EXPECT_EQ(v, 7);
  }
}

TEST(MathRules, PowerRules) {
  struct Case {
    double x, y;
    ZOTJubPowerStatus status;
    double expected;
  };
  // A negative base is accepted with whole exponents only: -2 to the power 3 is -8, but -8 to 1.0
  // / 3 is refused and does not give the cube root -2. Zero takes positive exponents and 0 itself,
  // with 0 to the power 0 giving 1. The expected number of a refused case is not read.
  const Case cases[] = {
      {0, 0, ZOTJubPowerStatus::Ok, 1},
      {-2, 3, ZOTJubPowerStatus::Ok, -8},
      {-2, 2, ZOTJubPowerStatus::Ok, 4},
      {0, 0.5, ZOTJubPowerStatus::Ok, 0},
      {4, -0.5, ZOTJubPowerStatus::Ok, 0.5},
      {2, -1, ZOTJubPowerStatus::Ok, 0.5},
      {0, -1, ZOTJubPowerStatus::ZeroToNegativeWhole, 0},
      {-8, 0.5, ZOTJubPowerStatus::NegativeToPositiveFraction, 0},
      {-8, 1.0 / 3, ZOTJubPowerStatus::NegativeToPositiveFraction, 0},
      {0, -0.5, ZOTJubPowerStatus::NonPositiveToNegativeFraction, 0},
      {-1, -0.5, ZOTJubPowerStatus::NonPositiveToNegativeFraction, 0},
  };
  for (const auto& c : cases) {
    // The -99 must survive each refusal: unlike the division below, the power writes its output
    // only when the status is Ok.
    double r = -99;
    EXPECT_EQ(ZOTJubPower(c.x, c.y, r), c.status) << c.x << " ** " << c.y;
    EXPECT_EQ(r, c.status == ZOTJubPowerStatus::Ok ? c.expected : -99) << c.x << " ** " << c.y;
  }
}

// A square is the correctly rounded product, the same bits as x * x, at the ends of the range too.
TEST(MathRules, SquaresAreTheRoundedProduct) {
  const double inf = std::numeric_limits<double>::infinity();
  // The ends of the range do not change the status: 1e-160 squares to a subnormal number, 1e155
  // and 1e200 to infinity.
  for (double x : {0.1, 1.1, -3.7, 1e-160, 1e155, 1e200, -0.0, inf, -inf}) {
    double r = -99;
    const double square = x * x;
    EXPECT_EQ(ZOTJubPower(x, 2, r), ZOTJubPowerStatus::Ok) << x;
    // Compares bits, since == cannot tell -0.0 from 0.0; the square of -0.0 has to be positive
    // zero.
    EXPECT_EQ(std::memcmp(&r, &square, sizeof r), 0) << x << " ** 2 gave " << r;
  }
  double r = 0;
  EXPECT_EQ(ZOTJubPower(std::nan(""), 2, r), ZOTJubPowerStatus::Ok);
  EXPECT_TRUE(std::isnan(r));
}

TEST(MathRules, DivisionByNearZeroLeavesItsMarker) {
  struct Case {
    double x, y;
    bool ok;
    double expected;
  };
  // A divisor of 1e-100 counts as zero and 1e-98 does not. On refusal the output still receives a
  // marker, 1e9 with the sign of the dividend, or 0 when the dividend is itself near zero, so
  // callers must go by the returned flag.
  const Case cases[] = {{1, 0, false, 1e9},     {-1, 1e-100, false, -1e9}, {0, 0, false, 0},
                        {1e-100, 0, false, 0},  {6, 3, true, 2},           {1, 1e-98, true, 1e98},
                        {-3, 2, true, -1.5}};
  for (const auto& c : cases) {
    double r = -99;
    EXPECT_EQ(ZOTJubDivide(c.x, c.y, r), c.ok) << c.x << " / " << c.y;
    EXPECT_EQ(r, c.expected) << c.x << " / " << c.y;
  }
}

TEST(MathRules, ModuloTable) {
  struct Case {
    double x;
    int n;
    ZOTJubModuloStatus status;
    int expected;
  };
  using S = ZOTJubModuloStatus;
  // The dividend is cut to an int first, with a tolerance near whole numbers: 7.999999995 counts
  // as 8 and gives 2 modulo 3, while 7.9 counts as 7 and gives 1. The sign of the result follows
  // the dividend. INT_MIN with the divisor -1 is an overflow, because the quotient would not fit
  // an int.
  const Case cases[] = {
      {7, 3, S::Ok, 1},
      {-7, 3, S::Ok, -1},
      {7, -3, S::Ok, 1},
      {7.999999995, 3, S::Ok, 2},
      {-0.999999995, 5, S::Ok, -1},
      {7.9, 3, S::Ok, 1},
      {4, 0, S::DividedBy0, 0},
      {2147483648.0, 3, S::Overflow, 0},
      {-1e20, 3, S::Overflow, 0},
      {kNaN, 3, S::Overflow, 0},
      {2147483646.5, 5, S::Ok, 1},
      {-2147483648.0, -1, S::Overflow, 0},
      {-2147483648.0, 7, S::Ok, -2147483648 % 7},
      {2147483647.0, 2, S::Ok, 1},
  };
  for (const auto& c : cases) {
    int r = -99;
    EXPECT_EQ(ZOTJubModulo(c.x, c.n, r), c.status) << c.x << " mod " << c.n;
    if (c.status == S::Ok) EXPECT_EQ(r, c.expected) << c.x << " mod " << c.n;
    else EXPECT_EQ(r, -99);
  }
}
}  // namespace
