// The mathematical built-ins that are evaluation functions, their unit checks, and the random
// functions.
#include "LibraryTestSupport.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubMathFunctions.h"
#include "ZOTJubRandom.h"

#include <climits>
#include <cmath>
#include <numbers>

using namespace zotlib;

namespace {
// Same shape as the evaluator's fixture, but the functions are called directly through their
// pointers instead of by operation number.
class MathFunctions : public ::testing::Test {
protected:
  void SetUp() override { ZOTGoxErrorManager::ResetForTests(); }
  void TearDown() override { ZOTGoxErrorManager::ResetForTests(); }

  // A null context is replaced by the fixture's own, so this helper cannot be used to test a call
  // without context; such tests build the argument list and call the function themselves.
  ZOTIJubParm_var Call(BuiltinEvaluationFunction f, std::initializer_list<ZOTIJubParm_var> parms,
                       ZOTIJubParm_var result = nullptr, const ZOTJubEvalContext* context = nullptr) {
    if (result.IsNull()) result = Unset(ZOTParmDictionary::RealType);
    ZOTListValZOTBaseUnknown_var args = Args(parms);
    f(&args, result, context ? context : &context_);
    return result;
  }
  double Value(BuiltinEvaluationFunction f, std::initializer_list<ZOTIJubParm_var> parms) {
    ZOTIJubParm_var r = Call(f, parms);
    EXPECT_EQ(r->IsSet(), ZOTJub::True);
    return r->IsSet() == ZOTJub::True ? r->Value()->AsReal() : -999;
  }
  ZOTJubEvalContextSimple context_;
};

TEST_F(MathFunctions, Values) {
  using std::numbers::pi;
  struct Case {
    BuiltinEvaluationFunction f;
    std::initializer_list<double> args;
    double expected;
  };
  // The linear form does not clamp its ratio: 10, 20 at 1.5 gives 25. The cubic one weighs it by
  // 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625, so 10 + 10 * 0.15625 = 11.5625. Its
  // ends and middle agree with the linear form.
  const Case cases[] = {
      {Atan2Method, {1, -1}, 2.356194490192345}, {Atan2Method, {0, 0}, 0},         {Atan2Method, {0, -1}, pi},
      {Atan2Method, {-1, 0}, -pi / 2},          {LinearInterpolationMethod, {10, 20, 1.5}, 25},
      {LinearInterpolationMethod, {10, 20, 0.25}, 12.5}, {CubicInterpolationMethod, {10, 20, 0.25}, 11.5625},
      {CubicInterpolationMethod, {10, 20, 0.5}, 15}, {CubicInterpolationMethod, {10, 20, 0}, 10},
      {CubicInterpolationMethod, {10, 20, 1}, 20}, {MaxMethod, {3, 7}, 7},          {MinMethod, {3, 7}, 3},
      {MaxMethod, {-5, -2}, -2},                 {MaxMethod, {1, 9, 4, 2}, 9},     {MinMethod, {5, -1, 8, 0}, -1},
  };
  for (const auto& c : cases) {
    ZOTListValZOTBaseUnknown_var args;
    for (double a : c.args) args.Append(ZOTBaseUnknown_var(Real(a)));
    ZOTIJubParm_var r = Unset(ZOTParmDictionary::RealType);
    c.f(&args, r, &context_);
    ASSERT_EQ(r->IsSet(), ZOTJub::True);
    EXPECT_EQ(r->Value()->AsReal(), c.expected);
  }
}

TEST_F(MathFunctions, IntRoundsOnlyWithin1e12AndRefusesOverflow) {
  struct Case {
    double x;
    int expected;
  };
  // The fraction is cut towards zero, so 2.9 gives 2 and -2.9 gives -2, unless the value is within
  // the tolerance of the next integer: 2.9999999999995 is 5e-13 short of 3 and becomes 3.
  const Case cases[] = {{2.9, 2}, {-2.9, -2}, {2.9999999999995, 3}, {-2.9999999999995, -3}, {2147483647, INT_MAX},
                        {-2147483647, -INT_MAX}};
  for (const auto& c : cases) {
    ZOTIJubParm_var r = Call(IntMethod, {Real(c.x)}, Unset(ZOTParmDictionary::IntegerType));
    EXPECT_EQ(r->Value()->AsInteger(), c.expected) << c.x;
  }
  // The accepted range is symmetric: -2147483647 passes above, while -2147483648 is refused like
  // its positive counterpart. NaN is refused with the same key.
  for (double x : {2147483648.0, -2147483648.0, std::nan("")}) {
    ZOTIJubParm_var r = Int(5);
    EXPECT_EQ(RaisedKey([&] { Call(IntMethod, {Real(x)}, r); }), "IntegerOverflowError") << x;
    EXPECT_EQ(r->IsSet(), ZOTJub::False);
  }
}

TEST_F(MathFunctions, UnsetArguments) {
  ZOTIJubParm_var r = Real(4);
  EXPECT_EQ(RaisedKey([&] { Call(Atan2Method, {Real(1), Unset(ZOTParmDictionary::RealType)}, r); }),
            "UnsetValueInOperation");
  // Here the earlier value survives the error, unlike the result of IntMethod, which is cleared on
  // overflow.
  EXPECT_EQ(r->Value()->AsReal(), 4);
  // Without a context min and max skip unset arguments, and refuse when none is set.
  ZOTListValZOTBaseUnknown_var args = Args({Unset(ZOTParmDictionary::RealType), Real(2)});
  // Called directly, since Call would put in the fixture's context.
  MaxMethod(&args, r, nullptr);
  EXPECT_EQ(r->Value()->AsReal(), 2);
  ZOTListValZOTBaseUnknown_var none = Args({Unset(ZOTParmDictionary::RealType)});
  EXPECT_EQ(RaisedKey([&] { MinMethod(&none, r, nullptr); }), "ResultOfOperationIsUnset");
  // Other functions without a context: a clean error, not a crash.
  EXPECT_EQ(RaisedKey([&] { LinearInterpolationMethod(&none, r, nullptr); }), "NullPtrAccess");
}

TEST_F(MathFunctions, UnitChecks) {
  // Empties the error list before each check, so the counts below concern that one check.
  auto check = [](BuiltinMagnitudeCheck c, std::initializer_list<ZOTIJubParm_var> parms, const ZOTIJubParm_var& r) {
    ZOTGoxErrorManager::Instance()->ClearLastErrors();
    ZOTListValZOTBaseUnknown_var args = Args(parms);
    return c(&args, r, nullptr) == ZOTJub::True;
  };
  auto unit = [](const ZOTIJubParm_var& p) {
    ZOTIJubMKS_var mks;
    mks = p;
    return mks->GetMKS();
  };
  const auto& reported = ZOTGoxErrorManager::Instance()->LastErrors();
  // Makes a new length on each use, so no check sees a parameter that an earlier one may have
  // touched.
  auto L = [] { return Dim(ZOTParmDictionary::LengthType, 1); };
  auto A = [] { return Dim(ZOTParmDictionary::AngleType, 1); };
  ZOTIJubParm_var r = Unset(ZOTParmDictionary::RealType);

  EXPECT_TRUE(check(CheckMagnitudeAtan2, {L(), L()}, r));
  EXPECT_FALSE(check(CheckMagnitudeAtan2, {L(), A()}, r));
  ASSERT_EQ(reported.size(), 1u);
  // Found unit, function name and other unit, in that order; the name is what tells these reports
  // apart.
  EXPECT_EQ(reported[0]->GetParameters(), (std::vector<ZOTUnicodeString>{"m", "atan2", "rad"}));

  EXPECT_TRUE(check(CheckMagnitudeInterpolation, {L(), L(), Real(0.5)}, r));
  EXPECT_EQ(unit(r)->GetExponent(ZOTJubMKSLength), 1);
  EXPECT_FALSE(check(CheckMagnitudeInterpolation, {L(), A(), Real(0.5)}, r));
  EXPECT_EQ(unit(r)->GetExponent(ZOTJubMKSLength), 1);   // the product unit, whatever the answer

  ZOTIJubParm_var m = Unset(ZOTParmDictionary::RealType);
  // Two arguments disagree with the first, the angle and the time, but the check reports once, for
  // the angle. The result still gets the unit of the first argument.
  EXPECT_FALSE(check(CheckMagnitudeMinMax, {L(), L(), A(), Dim(ZOTParmDictionary::TimeType, 1)}, m));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0]->GetParameters(), (std::vector<ZOTUnicodeString>{"m", "min/max", "rad"}));
  EXPECT_EQ(unit(m)->GetExponent(ZOTJubMKSLength), 1);
  EXPECT_TRUE(check(CheckMagnitudeMinMax, {L(), L(), L()}, m));
}

TEST_F(MathFunctions, LRandSequenceOfAProcess) {
  // The expected numbers are the first three after a reset; without it they would depend on which
  // tests drew before.
  ZOTJubResetRandomForTests();
  ZOTListValZOTBaseUnknown_var seed = Args({Int(99)});
  SRandMethod(&seed, nullptr, nullptr);   // no influence on LRand
  const double expected[] = {0.42125308653339744, 0.192444936838001, 0.942279911134392};
  // Compared exactly: a changed generator or a changed order of draws must fail here.
  for (double e : expected) EXPECT_EQ(Call(LRandMethod, {}, nullptr, nullptr)->Value()->AsReal(), e);
}

TEST_F(MathFunctions, SRandRepeatsTheRandSequence) {
  // Seeds through the built-in, then takes five numbers, so two calls must give the same list.
  auto draws = [this] {
    ZOTListValZOTBaseUnknown_var seed = Args({Int(42)});
    SRandMethod(&seed, nullptr, nullptr);
    std::vector<double> out;
    for (int i = 0; i < 5; ++i) out.push_back(Value(RandMethod, {}));
    return out;
  };
  std::vector<double> first = draws(), second = draws();
  EXPECT_EQ(first, second);
  for (double v : first) {
    EXPECT_GE(v, 0.0);
    // The bound is included because Rand divides a draw by 32767: a draw of 32767 gives exactly 1.
    EXPECT_LE(v, 1.0);
  }
  // SRand consumes one draw: the first Rand is the seed's second number.
  ZOTJubSeedRandom(42);
  // Skips the draw that SRand used up, so that the next one lines up with first[0].
  ZOTJubDrawRandom();
  EXPECT_EQ(first[0], ZOTJubDrawRandom() / 32767.0);
  // Without a context Rand writes nothing; SRand of an unset seed changes nothing.
  ZOTIJubParm_var r = Real(-1);
  ZOTListValZOTBaseUnknown_var none;
  RandMethod(&none, r, nullptr);
  EXPECT_EQ(r->Value()->AsReal(), -1);
  ZOTJubSeedRandom(7);
  // Notes the first number after seed 7, then seeds with 7 again. If SRand with an unset seed
  // reseeded the generator or consumed a draw, the last comparison would see another number.
  int next = ZOTJubDrawRandom();
  ZOTJubSeedRandom(7);
  ZOTListValZOTBaseUnknown_var unsetSeed = Args({Unset(ZOTParmDictionary::IntegerType)});
  SRandMethod(&unsetSeed, nullptr, nullptr);
  EXPECT_EQ(ZOTJubDrawRandom(), next);
}
}  // namespace
