// The mathematics evaluator: values, domain errors, the tangent pole, unset inputs and the
// unit checks.
#include "LibraryTestSupport.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubEvaluatorMathOps.h"
#include "ZOTMsgCatalog.h"

#include <cmath>
#include <limits>
#include <numbers>

using namespace zotlib;
namespace mop = ZOTJubMathOp;

namespace {
// The double nearest to pi, not pi itself: the library sine of it is about 1.2e-16. The exact
// zeros expected for Cos of kPi / 2 and Sin of kPi thus hold only if the evaluator flattens tiny
// results.
constexpr double kPi = std::numbers::pi;

// The error manager is shared by the whole process, so it is reset before and after each test;
// errors kept by one test would otherwise show up in the next.
class MathEvaluator : public ::testing::Test {
protected:
  void SetUp() override { ZOTGoxErrorManager::ResetForTests(); }
  void TearDown() override { ZOTGoxErrorManager::ResetForTests(); }

  // Runs one operation with the fixture's context. Without a result the call gets a fresh unset
  // real; a test that passes its own can inspect it afterwards, even when Do throws and nothing is
  // returned.
  ZOTIJubParm_var Call(int id, std::initializer_list<ZOTIJubParm_var> parms, ZOTIJubParm_var result = nullptr) {
    if (result.IsNull()) result = Unset(ZOTParmDictionary::RealType);
    ZOTListValZOTBaseUnknown_var args = Args(parms);
    mop::Do(id, &args, result, &context_);
    return result;
  }
  // An unset result gives NaN instead of being read. NaN equals nothing, so the caller's EXPECT_EQ
  // fails as well.
  double Value(int id, std::initializer_list<ZOTIJubParm_var> parms) {
    ZOTIJubParm_var r = Call(id, parms);
    EXPECT_EQ(r->IsSet(), ZOTJub::True) << id;
    return r->IsSet() == ZOTJub::True ? r->Value()->AsReal() : std::nan("");
  }
  // The raw message of the evaluation error the call raises (empty when none).
  std::string RawMessage(int id, std::initializer_list<ZOTIJubParm_var> parms, ZOTIJubParm_var result = nullptr) {
    try {
      Call(id, parms, result);
    } catch (const ZOTErrorException& e) {
      // "?" marks an exception whose error is of another class, which keeps it apart from the
      // empty string for no exception at all.
      auto* error = dynamic_cast<ZOTGoxEvaluationError*>(e.Error());
      return error ? error->GetRawMessage().c_str() : "?";
    }
    return {};
  }
  ZOTJubEvalContextSimple context_;
};

TEST_F(MathEvaluator, Values) {
  struct Case {
    int id;
    double x;
    double expected;
  };
  // Several inputs sit just beside a limit to fix the tolerances. Asin of 1.000000000005 is 5e-12
  // out of range and still gives pi/2; Round of 2.4999999995 is 5e-10 short of the half and goes
  // to 3, while 2.49 goes to 2; Ceil of 3.000000005 stays 3, while 3.1 goes to 4. Halves round
  // away from zero: -2.5 gives -3.
  const Case cases[] = {
      {mop::Cos, kPi / 2, 0.0},          {mop::Sin, kPi, 0.0},           {mop::Cos, 0, 1},
      {mop::Tan, 5e-8, 0.0},             {mop::Tan, kPi / 4, std::tan(kPi / 4)},
      {mop::Asin, 1.000000000005, kPi / 2}, {mop::Acos, -1.000000000005, kPi}, {mop::Asin, 5e-8, 0},
      {mop::Atan, 1e-8, 0.0},            {mop::Exp, 1e-8, 1.0},          {mop::Sqrt, 0, 0},
      {mop::Sqrt, 2, std::sqrt(2.0)},    {mop::Log, 100, 2},             {mop::Ln, 1, 0},
      {mop::Abs, -3.5, 3.5},             {mop::Round, 2.5, 3},           {mop::Round, -2.5, -3},
      {mop::Round, 2.4999999995, 3},     {mop::Round, -2.4999999995, -3}, {mop::Round, 2.49, 2},
      {mop::Ceil, 3.000000005, 3},       {mop::Ceil, -2.9, -2},          {mop::Ceil, 3.1, 4},
      {mop::Floor, 2.999999995, 3},      {mop::Floor, -2.1, -3},         {mop::Atanh, 0, 0},
      {mop::Sinh, 0, 0},                 {mop::Cosh, 0, 1},              {mop::Tanh, 0, 0},
      {mop::Asinh, 0, 0},                {mop::Acosh, 1, 0},
  };
  // Exact comparison on purpose: a near comparison would accept the tiny remainders that the
  // tolerances are meant to remove.
  for (const auto& c : cases) EXPECT_EQ(Value(c.id, {Real(c.x)}), c.expected) << c.id << "(" << c.x << ")";
  EXPECT_NEAR(Value(mop::Atanh, {Real(0.5)}), 0.5493, 1e-4);
  EXPECT_EQ(Value(mop::Asin, {Real(1.000000000005)}), 1.5707963267948966);
  // Zero is no domain error for Ln: the result is set, to minus infinity. A negative input, even
  // -1e-300, raises, as the domain test below shows.
  EXPECT_EQ(Value(mop::Ln, {Real(0)}), -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(Value(mop::Acosh, {Real(0.5)})));   // no domain test on the hyperbolic inverses
}

TEST_F(MathEvaluator, ModAndRoundToDecimals) {
  struct Case {
    double x;
    int n;
    int expected;
  };
  // The result takes the sign of the dividend: -7 mod 3 is -1 and 7 mod -3 is 1. A real within
  // tolerance of an integer is taken as that integer first: 7.999999995 becomes 8, and 8 mod 3 is
  // 2, where cutting it to 7 would give 1.
  const Case mods[] = {{7, 3, 1}, {-7, 3, -1}, {7, -3, 1}, {7.999999995, 3, 2}, {-0.999999995, 5, -1}};
  for (const auto& c : mods) {
    ZOTIJubParm_var r = Call(mop::Mod, {Real(c.x), Int(c.n)}, Unset(ZOTParmDictionary::IntegerType));
    EXPECT_EQ(r->Value()->AsInteger(), c.expected) << c.x << " mod " << c.n;
  }
  EXPECT_EQ(Value(mop::RoundInUnit, {Real(1.23456), Text(""), Int(2)}), 1.23);
  EXPECT_EQ(Value(mop::RoundInUnit, {Real(-1.235), Text(""), Int(2)}), -1.24);
  // The decimals count in the named unit: 0.0123456 m is 12.3456 mm, one decimal makes it 12.3 mm,
  // and the result is back in metres. The conversion may cost a last bit, hence the comparison
  // that allows a few units in the last place.
  EXPECT_DOUBLE_EQ(Value(mop::RoundInUnit, {Real(0.0123456), Text("mm"), Int(1)}), 0.0123);
  EXPECT_EQ(Value(mop::RoundInUnit, {Real(1.5), Text(""), Int(400)}), 1.5);   // more decimals than a double holds
}

TEST_F(MathEvaluator, NotOfBooleans) {
  for (bool b : {true, false}) {
    ZOTIJubParm_var r = Call(mop::Not, {Bool(b)}, Unset(ZOTParmDictionary::BooleanType));
    EXPECT_EQ(r->Value()->AsBoolean(), ZOTJub::FromBool(!b));
  }
}

TEST_F(MathEvaluator, DomainErrorsEndWithTheFunctionName) {
  struct Case {
    int id;
    double x;
    const char* name;
  };
  const Case cases[] = {{mop::Asin, 1.0001, "asin"}, {mop::Acos, -1.0001, "acos"}, {mop::Sqrt, -1, "sqrt"},
                        {mop::Log, -1, "log"},       {mop::Ln, -1e-300, "ln"}};
  // Taken from the message catalogue, so a reworded text does not break the test; only the
  // appended function name is fixed here.
  const std::string prefix = ZOTGetNlsString("ZOTGoxEvaluationErrors", "OutOfBounds").c_str();
  for (const auto& c : cases) {
    // Starts with a value so that the check for an unset result proves the call cleared it.
    ZOTIJubParm_var r = Real(42);
    std::string message = RawMessage(c.id, {Real(c.x)}, r);
    EXPECT_EQ(message, prefix + c.name);
    // With an empty catalogue text the comparison above would pass on the function name alone.
    EXPECT_FALSE(prefix.empty());
    EXPECT_EQ(r->IsSet(), ZOTJub::False);   // no value left from before
  }
}

TEST_F(MathEvaluator, ErrorsByKeyAndWhatTheyLeave) {
  struct Case {
    int id;
    // The list only refers to its elements, which live as long as the cases array. Iterate by
    // reference and do not store a Case elsewhere.
    std::initializer_list<ZOTIJubParm_var> args;
    const char* key;
    bool written;
    double left;
  };
  // At the pole the tangent raises but also writes 1e9 with the sign of the side. The Mod rows
  // cover a zero divisor, 4e9 beyond the int range, and -2147483648 with -1, whose quotient
  // 2147483648 does not fit an int.
  const Case cases[] = {
      {mop::Tan, {Real(kPi / 2)}, "DividedBy0", true, 1e9},
      {mop::Tan, {Real(-kPi / 2)}, "DividedBy0", true, -1e9},
      {mop::Mod, {Real(4), Int(0)}, "DividedBy0", false, 0},
      {mop::Mod, {Real(4e9), Int(3)}, "IntegerOverflowError", false, 0},
      {mop::Mod, {Real(-2147483648.0), Int(-1)}, "IntegerOverflowError", false, 0},
      {mop::RoundInUnit, {Real(1), Text(""), Int(-1)}, "nbDecError", false, 0},
      {mop::RoundInUnit, {Real(1), Text("furlong"), Int(1)}, "NotMagnitude", false, 0},
  };
  for (const auto& c : cases) {
    ZOTIJubParm_var r = Real(42);
    // Each case runs twice, through RaisedKey and then KeptKey, and both must give the same key.
    // The result is set back to 42 in between, so the checks below see what the second run left.
    EXPECT_EQ(RaisedKey([&] { Call(c.id, c.args, r); }), c.key) << c.id;
    r = Real(42);
    EXPECT_EQ(KeptKey([&] { Call(c.id, c.args, r); }), c.key) << c.id;
    // Written (the tangent's pole), or left without value: never the value from before.
    if (c.written) {
      EXPECT_EQ(r->Value()->AsReal(), c.left) << c.id;
    } else {
      EXPECT_EQ(r->IsSet(), ZOTJub::False) << c.id;
    }
  }
}

TEST_F(MathEvaluator, UnsetInputRaisesTheUnsetErrorAfterTheBranch) {
  ZOTIJubParm_var r = Real(42);
  std::string cls;
  try {
    Call(mop::Cos, {Unset(ZOTParmDictionary::RealType)}, r);
  } catch (const ZOTErrorException& e) {
    cls = e.Error()->ErrorClassName();
  }
  EXPECT_EQ(cls, "ZOTGoxEvalUnsetError");
  // No value of an earlier evaluation is left for an evaluation that goes on after the error.
  EXPECT_EQ(r->IsSet(), ZOTJub::False);
  // The failed cosine cleared the result, so it gets a value again. It must still be 42 at the end
  // of the test, which shows that neither the unassigned numbers nor the call without context
  // write to it.
  r = Real(42);
  // Unassigned numbers fail whether or not an input is unset.
  for (int id : {17, 18, 23, 26, -1})
    EXPECT_EQ(RaisedKey([&] { Call(id, {Unset(ZOTParmDictionary::RealType), Real(1)}, r); }), "AssertFailed") << id;
  // No context: nothing at all.
  ZOTListValZOTBaseUnknown_var args = Args({Unset(ZOTParmDictionary::RealType)});
  EXPECT_NO_THROW(mop::Do(mop::Cos, &args, r, nullptr));
  EXPECT_EQ(r->Value()->AsReal(), 42);
}

TEST_F(MathEvaluator, UnitChecks) {
  // Clears the reported errors first, so that after each check the list holds only what that check
  // reported.
  auto check = [](int id, const ZOTIJubParm_var& arg, const ZOTIJubParm_var& result) {
    ZOTGoxErrorManager::Instance()->ClearLastErrors();
    ZOTListValZOTBaseUnknown_var args = Args({arg});
    return mop::CheckMagnitude(id, &args, result, nullptr) == ZOTJub::True;
  };
  auto unit = [](const ZOTIJubParm_var& p) {
    ZOTIJubMKS_var mks;
    mks = p;
    return mks->GetMKS();
  };
  // A reference to the manager's own list, not a copy: it follows every later check and clearing.
  const auto& reported = ZOTGoxErrorManager::Instance()->LastErrors();
  ZOTIJubParm_var out = Unset(ZOTParmDictionary::RealType);

  EXPECT_FALSE(check(mop::Cos, Dim(ZOTParmDictionary::LengthType, 1), out));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_STREQ(reported[0]->IsA(), "ZOTJubAssignMKS");
  // The unit found comes first, then the one wanted: a cosine takes an angle, and here it got a
  // length.
  EXPECT_EQ(reported[0]->GetParameters(), (std::vector<ZOTUnicodeString>{"m", "rad", ""}));

  EXPECT_TRUE(check(mop::Cos, Dim(ZOTParmDictionary::AngleType, 1), out));
  EXPECT_EQ(unit(out)->IsDimensionless(), ZOTJub::True);
  EXPECT_TRUE(check(mop::Sin, Real(1), out));

  // The inverse functions take a plain number and give their result the unit of an angle, whatever
  // it had before.
  for (int id : {mop::Asin, mop::Atan, mop::Acos}) {
    ZOTIJubParm_var angle = Unset(ZOTParmDictionary::RealType);
    EXPECT_TRUE(check(id, Real(0.5), angle));
    EXPECT_EQ(unit(angle)->GetExponent(ZOTJubMKSAngle), 1) << id;
  }
  ZOTIJubParm_var root = Unset(ZOTParmDictionary::RealType);
  EXPECT_TRUE(check(mop::Sqrt, Dim(ZOTParmDictionary::AreaType, 4), root));
  // The root halves the exponent: an area has length exponent 2, so its root has 1. A plain length
  // would need one half.
  EXPECT_EQ(unit(root)->GetExponent(ZOTJubMKSLength), 1);
  // The root of a length does not exist: false, and nothing reported.
  EXPECT_FALSE(check(mop::Sqrt, Dim(ZOTParmDictionary::LengthType, 4), root));
  EXPECT_TRUE(reported.empty());

  EXPECT_FALSE(check(mop::Exp, Dim(ZOTParmDictionary::TimeType, 1), out));
  EXPECT_EQ(reported.size(), 1u);
  ZOTIJubParm_var kept = Unset(ZOTParmDictionary::RealType);
  // Rounding keeps the unit of its first argument, here the only one passed.
  EXPECT_TRUE(check(mop::RoundInUnit, Dim(ZOTParmDictionary::LengthType, 1), kept));
  EXPECT_EQ(unit(kept)->GetExponent(ZOTJubMKSLength), 1);
}
}  // namespace
