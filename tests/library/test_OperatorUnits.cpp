// Unit checks of the operators: misfits reported to the error manager, units of the results.
#include "LibraryTestSupport.h"
#include "ZOTJubContext.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubEvaluatorBaseOps.h"
#include "ZOTMsgCatalog.h"

using namespace zotlib;
namespace op = ZOTJubOperator;

namespace {
// Runs the unit check of an operator over hand-made operands and looks at three outcomes: the
// answer returned, the errors left in the error manager, and the unit found on the result
// parameter afterwards. Check makes the call, Reported and ExpectReported read the errors, and
// Exponents and Dims turn units into vectors of equal length that compare with ==. The error
// manager is reached through static calls and keeps its state between them, so it is reset before
// and after each test.
class OperatorUnits : public ::testing::Test {
protected:
  void SetUp() override { ZOTGoxErrorManager::ResetForTests(); }
  void TearDown() override { ZOTGoxErrorManager::ResetForTests(); }

  // The check of id over the operands; the errors it handed over land in lastErrors.
  bool Check(int id, std::initializer_list<ZOTIJubParm_var> parms, const ZOTIJubParm_var& result,
             const ZOTJubEvalContext* context = nullptr) {
    // Several tests call Check in a loop; without this, errors of earlier cases would pile up and
    // the expected count of one would fail.
    ZOTGoxErrorManager::Instance()->ClearLastErrors();
    ZOTListValZOTBaseUnknown_var args = Args(parms);
    // True means that no misfit was reported, not that the units fit: with the error manager
    // unavailable, a length plus a time also gives True.
    return op::CheckMagnitude(id, &args, result, context) == ZOTJub::True;
  }
  const std::vector<ZOTWIBError_var>& Reported() { return ZOTGoxErrorManager::Instance()->LastErrors(); }

  static ZOTIJubParm_var L(double v = 1) { return Dim(ZOTParmDictionary::LengthType, v); }
  static ZOTIJubParm_var T(double v = 1) { return Dim(ZOTParmDictionary::TimeType, v); }
  static ZOTIJubParm_var Out(const ZOTJubTypeConstant& type = ZOTParmDictionary::RealType) {
    return Factory()->CreateParm(type, "out");
  }
  static ZOTIJubMKSUnit_var UnitOf(const ZOTIJubParm_var& parm) {
    ZOTIJubMKS_var mks;
    mks = parm;
    return mks->GetMKS();
  }
  static std::vector<int> Exponents(const ZOTIJubMKSUnit_var& unit) {
    std::vector<int> e;
    // Dimensions count from 1 and vector places from 0, so dimension d lands at place d - 1, as in
    // Dims.
    for (int d = 1; d <= ZOTJubMKSDimensionCount; ++d) e.push_back(unit->GetExponent(d));
    return e;
  }
  // Takes pairs of dimension and exponent; dimensions not named stay 0. Dims({{1, 1}, {3, -1}})
  // puts 1 at place 0 and -1 at place 2, a length per time.
  static std::vector<int> Dims(std::initializer_list<std::pair<int, int>> exps) {
    std::vector<int> e(ZOTJubMKSDimensionCount, 0);
    for (auto [d, x] : exps) e[d - 1] = x;
    return e;
  }
  void ExpectReported(const char* errorClass, std::vector<const char*> params) {
    // The assert guards the index 0 used below; it leaves only this helper, not the test that
    // called it.
    ASSERT_EQ(Reported().size(), 1u);
    EXPECT_STREQ(Reported()[0]->IsA(), errorClass);
    // Converted so that the vectors compare by text; comparing const char* would compare
    // addresses.
    std::vector<ZOTUnicodeString> expected(params.begin(), params.end());
    EXPECT_EQ(Reported()[0]->GetParameters(), expected);
  }
};

TEST_F(OperatorUnits, SumOfLengthAndTimeIsReportedWithTheLine) {
  ZOTJubEvalContextSimple context;
  context.SetLineno(7);
  ZOTIJubParm_var out = Out();
  EXPECT_FALSE(Check(op::PlusReal, {L(), T()}, out, &context));
  // The second operand's unit comes first, then the operator, then the first operand's unit:
  // length + time gives "s", "+", "m".
  ExpectReported("ZOTJubCompareMKS", {"s", "+", "m"});
  ZOTUnicodeString line = ZOTGetNlsString("ZOTGoxEvaluationErrors", "LineNumber", {"7"});
  EXPECT_EQ(Reported()[0]->GetSummary(), line + Reported()[0]->GetMessage());
  // An empty line text would let the comparison above pass with no line number in the summary.
  EXPECT_FALSE(line.IsEmpty());
}

TEST_F(OperatorUnits, ResultUnitsOfArithmetic) {
  struct Case {
    int id;
    // The list does not own its elements. Their storage lasts as long as the array initialised in
    // place below, so a Case must not be copied to somewhere that outlives it.
    std::initializer_list<ZOTIJubParm_var> args;
    std::vector<int> unit;
  };
  ZOTIJubParm_var area = Dim(ZOTParmDictionary::AreaType, 4);
  // Powers multiply the exponents: an area has length exponent 2, and 2 * 0.5 = 1 gives a length;
  // a volume has 3, and 3 * -1/3 = -1. Cast takes its unit from the second operand, so the plain
  // number 1 becomes a length.
  const Case cases[] = {
      {op::PlusReal, {L(), L()}, Dims({{1, 1}})},
      {op::MinusReal, {L(), L()}, Dims({{1, 1}})},
      {op::NegateReal, {T()}, Dims({{3, 1}})},
      {op::TimesReal, {L(), T()}, Dims({{1, 1}, {3, 1}})},
      {op::Divide, {L(), T()}, Dims({{1, 1}, {3, -1}})},
      {op::Power, {area, Real(0.5)}, Dims({{1, 1}})},
      {op::Power, {L(), Real(2)}, Dims({{1, 2}})},
      {op::Power, {L(), Real(-1)}, Dims({{1, -1}})},
      {op::Power, {Dim(ZOTParmDictionary::VolumeType, 8), Real(-1.0 / 3)}, Dims({{1, -1}})},
      {op::Length, {Text("abc")}, Dims({{10, 1}})},
      {op::Cast, {Real(1), L()}, Dims({{1, 1}})},
  };
  for (const auto& c : cases) {
    // A new result for each case, since the check leaves a unit on it and one from an earlier case
    // could hide a missing write.
    ZOTIJubParm_var out = Out();
    EXPECT_TRUE(Check(c.id, c.args, out)) << c.id;
    EXPECT_TRUE(Reported().empty()) << c.id;
    EXPECT_EQ(Exponents(UnitOf(out)), c.unit) << c.id;
  }
}

TEST_F(OperatorUnits, MisfitsAndTheirReports) {
  struct Case {
    int id;
    std::initializer_list<ZOTIJubParm_var> args;
    const char* errorClass;
    std::vector<const char*> params;
  };
  // Parameters are compared to the letter, including the blanks around "<". A length to the power
  // 1.5 would need the exponent 1.5, which is not whole, so only the operand's unit "m" is named.
  // For Affect the unit of the value comes before that of the target.
  const Case cases[] = {
      {op::MinusReal, {L(), T()}, "ZOTJubCompareMKS", {"s", "-", "m"}},
      {op::LessReal, {L(), T()}, "ZOTJubCompareMKS", {"s", " < ", "m"}},
      {op::GreaterEqualInteger, {T(), L()}, "ZOTJubCompareMKS", {"m", ">=", "s"}},
      {op::NotEqual, {L(), T()}, "ZOTJubCompareMKS", {"s", "<>", "m"}},
      {op::Power, {L(), Real(1.5)}, "ZOTJubAssignMKS", {"", "m", ""}},
      {op::Affect, {L(), T()}, "ZOTJubAssignMKS", {"s", "m", ""}},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(Check(c.id, c.args, Out())) << c.id;
    ExpectReported(c.errorClass, c.params);
  }
}

TEST_F(OperatorUnits, ChecksThatAreNeverReported) {
  ZOTIJubParm_var nothing = Real(3);
  ZOTIJubMKS_var mks;
  mks = nothing;
  // Set through mks, the unit belongs to the same parameter that the cases below pass as an
  // operand.
  mks->SetMKS(Factory()->CreateMKSUnit(10, 1));
  struct Case {
    int id;
    std::initializer_list<ZOTIJubParm_var> args;
  };
  const Case cases[] = {
      {op::GreaterString, {L(), T()}},        // Strings and Features are not checked
      {op::LessFeature, {L(), T()}},
      {op::Affect, {L(), nothing}},           // a value of unit "Nothing"
      {op::Affect, {L(), Real(12)}},          // a number goes into a dimension through its text
      {op::Affect, {L(), Unset(ZOTJubContext::UndefinedType)}},
      {op::ToDimension, {Text("3mm"), Text("Length")}},
  };
  for (const auto& c : cases) {
    // The same length and time pair is refused for LessReal and Affect in the test above, so here
    // the operator or the kind of value decides.
    EXPECT_TRUE(Check(c.id, c.args, Out())) << c.id;
    EXPECT_TRUE(Reported().empty()) << c.id;
  }
}

// The exponent of a formula may be a variable without a value while the formula is checked.
TEST_F(OperatorUnits, ExponentWithoutValueIsNoNullHandle) {
  ZOTIJubParm_var out = Out();
  // Starts as true so that a throw, which skips the assignment, also fails the check for false
  // below.
  bool answer = true;
  EXPECT_NO_THROW(answer = Check(op::Power, {L(), Unset(ZOTParmDictionary::RealType)}, out));
  EXPECT_FALSE(answer);
  ExpectReported("ZOTJubAssignMKS", {"", "m", ""});
  // Without units on either side there is nothing to report.
  EXPECT_TRUE(Check(op::Power, {Real(2), Unset(ZOTParmDictionary::RealType)}, out));
  EXPECT_TRUE(Reported().empty());
}

TEST_F(OperatorUnits, OutsideResultWithoutUnitIsUndeterminable) {
  // The third argument makes this a result outside the expression. Both operands are lengths, so
  // the missing unit of the result is the only thing left to report.
  ZOTIJubParm_var outside = Factory()->CreateParm(ZOTParmDictionary::RealType, "Total", ZOTJub::True);
  EXPECT_FALSE(Check(op::GreaterReal, {L(), L()}, outside));
  ASSERT_EQ(Reported().size(), 1u);
  EXPECT_STREQ(Reported()[0]->IsA(), "ZOTJubUndeterminableUnit");
  // Inside the expression the result's unit is cleared instead.
  ZOTIJubParm_var inside = Out();
  ZOTIJubMKS_var mks;
  mks = inside;
  // The result gets a length first; otherwise it could be dimensionless from the start and the
  // clearing would go unseen.
  mks->SetMKS(Factory()->CreateMKSUnit(1, 1));
  EXPECT_TRUE(Check(op::GreaterReal, {L(), L()}, inside));
  EXPECT_EQ(UnitOf(inside)->IsDimensionless(), ZOTJub::True);
}

TEST_F(OperatorUnits, WithoutErrorManagerNothingIsReported) {
  ZOTGoxErrorManager::SetAvailable(false);
  ZOTListValZOTBaseUnknown_var args = Args({L(), T()});
  // An EXPECT, not an ASSERT: a failure here must still reach the next line, which makes the
  // manager available again.
  EXPECT_EQ(op::CheckMagnitude(op::PlusReal, &args, Out(), nullptr), ZOTJub::True);
  ZOTGoxErrorManager::SetAvailable(true);
}
}  // namespace
