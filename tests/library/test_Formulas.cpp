// Formulas built as term trees over the registered signatures (the parser's work done by
// hand): evaluation through the call terms and the unit check of a whole formula.
#include "LibraryTestSupport.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubUsrFactory.h"
#include "ZOTMsgCatalog.h"

#include <cmath>
#include <numbers>

using namespace zotlib;

namespace {
// The tests compose terms bottom up through the static helpers, while Eval is a member because it
// needs the evaluation context. GoogleTest builds a new fixture for each test, so the context is
// not carried from one test to the next; the registered signatures are shared by the whole suite.
class Formulas : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ZOTJubRegisterTypeLibraries();
    // The returned value is dropped: the call is made for its effect, before Op and Math look up
    // their signatures.
    ZOTJubMethodDictionary::GetMethodDictionary()->Methods();
  }
  void SetUp() override { ZOTGoxErrorManager::ResetForTests(); }
  void TearDown() override { ZOTGoxErrorManager::ResetForTests(); }

  static ZOTJubExprFactory& Factory() { return ZOTJubExprFactory::Current(); }
  // Rows count from 1 in registration order, so Op(18) reads index 17. A row inserted ahead of
  // those used here shifts the numbers, and the tests would then build other operators.
  static ZOTIJubSignature_var Op(int row) { return Signatures("ZOTPackageMethodOperators").at(static_cast<std::size_t>(row - 1)); }
  static ZOTIJubSignature_var Math(const char* name) { return FindSignature("ZOTPackageMethodMath", name); }
  static ZOTIJubTerm_var Num(double v) {
    return ZOTIJubTerm_var(Factory().CreateConstant(ZOTJubUsrFactory::Current()->Bind(v), "", ZOTJub::False));
  }
  // Bind is overloaded on the C++ type: an int gives an integer constant for the integer rows such
  // as 18 and 21, where Num binds a double for the real ones.
  static ZOTIJubTerm_var Whole(int v) {
    return ZOTIJubTerm_var(Factory().CreateConstant(ZOTJubUsrFactory::Current()->Bind(v), "", ZOTJub::False));
  }
  static ZOTIJubTerm_var Var(const char* name, const ZOTJubTypeConstant& type) {
    return ZOTIJubTerm_var(Factory().CreateFormalVar(type, name, ZOTJub::False));
  }
  // Arguments are added in the order given, so the first is the left operand. A nested Call is an
  // argument like the others, and the nesting carries the precedence.
  static ZOTIJubTerm_var Call(const ZOTIJubSignature_var& sig, std::initializer_list<ZOTIJubTerm_var> args) {
    ZOTIJubTerm_var term = Factory().CreateFctExpr(sig, ZOTJubContext::FunctionnalExprType, 0);
    for (const ZOTIJubTerm_var& a : args) term->AddSubExpr(a);
    return term;
  }
  ZOTIJubInst_var Eval(const ZOTIJubTerm_var& term) {
    term->Eval(&context_);
    ZOTIJubParm_var r = term->Result();
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
    EXPECT_FALSE(r.IsNull());
    return r.IsNull() ? nullptr : r->Value();
  }
  ZOTJubEvalContextSimple context_;
};

TEST_F(Formulas, ArithmeticAndStrings) {
  EXPECT_EQ(Eval(Call(Op(18), {Whole(2), Call(Op(21), {Whole(3), Whole(4)})}))->AsInteger(), 14);   // 2 + 3 * 4
  // Plain doubles leave about 5.6e-17 here; the exact comparison holds because the operators bring
  // such a residue to zero.
  EXPECT_EQ(Eval(Call(Op(13), {Call(Op(9), {Num(0.1), Num(0.2)}), Num(0.3)}))->AsReal(), 0.0);       // (0.1 + 0.2) - 0.3
  EXPECT_EQ(Eval(Call(Op(16), {Num(0), Num(0)}))->AsReal(), 1.0);                                     // 0 ** 0
  EXPECT_EQ(Eval(Call(Op(16), {Call(Op(14), {Num(2)}), Num(3)}))->AsReal(), -8.0);                    // (-2) ** 3
  ZOTIJubTerm_var text = ZOTIJubTerm_var(Factory().CreateConstant(ZOTJubUsrFactory::Current()->Bind(ZOTUnicodeString("a")), "", ZOTJub::False));
  EXPECT_EQ(Eval(Call(Op(2), {text, Num(1.5)}))->AsString(), ZOTUnicodeString("a1.5"));              // "a" + 1.5
}

TEST_F(Formulas, MathematicsOverConstants) {
  ZOTIJubParm_var pi = ZOTJubMethodDictionary::GetMethodDictionary()->FindConstant("PI");
  ASSERT_FALSE(pi.IsNull());
  auto halfPi = [&] { return Call(Op(17), {Num(pi->Value()->AsReal()), Num(2)}); };
  EXPECT_EQ(Eval(Call(Math("cos"), {halfPi()}))->AsReal(), 0.0);
  // std::sin gives about 1.2e-16 for this argument, so an exact 0.0 shows that results close to
  // zero are snapped.
  EXPECT_EQ(Eval(Call(Math("sin"), {Num(std::numbers::pi)}))->AsReal(), 0.0);
  // The argument is 5e-12 above 1, where std::asin answers NaN. A small overshoot counts as 1 and
  // gives half of pi.
  EXPECT_EQ(Eval(Call(Math("asin"), {Num(1.000000000005)}))->AsReal(), 1.5707963267948966);
  EXPECT_EQ(Eval(Call(Math("round"), {Num(2.5)}))->AsReal(), 3.0);
  // 5e-9 below 3, a plain floor would answer 2; the built-in takes a value this close to an
  // integer as that integer.
  EXPECT_EQ(Eval(Call(Math("floor"), {Num(2.999999995)}))->AsReal(), 3.0);
  EXPECT_EQ(Eval(Call(Math("sqrt"), {Num(2)}))->AsReal(), std::sqrt(2.0));
}

// Inside a silencing scope the error is kept and the call leaves what the operation wrote.
TEST_F(Formulas, ErrorsKeptInsideASilencingScope) {
  // Must be alive before the evaluation, and still be alive when KeptErrors is read.
  ZOTGoxErrorScope scope;
  ZOTIJubTerm_var division = Call(Op(17), {Num(1), Num(0)});
  EXPECT_EQ(Eval(division)->AsReal(), 1e9);
  ASSERT_FALSE(scope.Manager()->KeptErrors().empty());
  EXPECT_EQ(scope.Manager()->KeptErrors().front()->GetKey().str(), "DividedBy0");
}

TEST_F(Formulas, UnitCheckOfLengthPlusTime) {
  // Neither variable has a value: the check works on the types' units alone, without evaluating
  // the formula.
  ZOTIJubTerm_var formula = Call(Op(9), {Var("L", ZOTParmDictionary::LengthType), Var("T", ZOTParmDictionary::TimeType)});
  formula->SetLineno(3, 3);   // the check reports the line the formula starts on
  EXPECT_EQ(formula->CheckMagnitude(&context_), ZOTJub::False);
  const auto& reported = ZOTGoxErrorManager::Instance()->LastErrors();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_STREQ(reported[0]->IsA(), "ZOTJubCompareMKS");
  // The right operand's unit comes first, then the operator, then the left operand's unit.
  EXPECT_EQ(reported[0]->GetParameters(), (std::vector<ZOTUnicodeString>{"s", "+", "m"}));
  EXPECT_EQ(reported[0]->GetSummary(), ZOTGetNlsString("ZOTGoxEvaluationErrors", "LineNumber", {"3"}) +
                                           reported[0]->GetMessage());

  // Drops the error of the first check, so that the empty list below speaks for the second one.
  ZOTGoxErrorManager::Instance()->ClearLastErrors();
  ZOTIJubTerm_var lengths =
      Call(Op(9), {Var("L1", ZOTParmDictionary::LengthType), Var("L2", ZOTParmDictionary::LengthType)});
  EXPECT_EQ(lengths->CheckMagnitude(&context_), ZOTJub::True);
  EXPECT_TRUE(ZOTGoxErrorManager::Instance()->LastErrors().empty());
}
// The exponent of "**" is read while the formula is checked: a constant gives the unit, a
// variable without a value only the comparison of the two units.
TEST_F(Formulas, UnitCheckOfPowers) {
  ZOTIJubTerm_var square = Call(Op(16), {Var("L", ZOTParmDictionary::LengthType), Num(2)});
  EXPECT_EQ(square->CheckMagnitude(&context_), ZOTJub::True);
  ZOTIJubMKS_var mks;
  mks = square->Result();
  ASSERT_FALSE(mks.IsNull());
  // A length has exponent 1, and the constant 2 multiplies it: 1 * 2 = 2.
  EXPECT_EQ(mks->GetMKS()->GetExponent(ZOTJubMKSLength), 2);

  ZOTIJubTerm_var unknown = Call(Op(16), {Var("L", ZOTParmDictionary::LengthType), Var("x", ZOTParmDictionary::RealType)});
  // Starts at the opposite of the expected answer, so False can come only from the call.
  ZOTJub::Boolean answer = ZOTJub::True;
  EXPECT_NO_THROW(answer = unknown->CheckMagnitude(&context_));
  EXPECT_EQ(answer, ZOTJub::False);
  // Both operands are without a unit, so the comparison succeeds although the exponent is as
  // unknown as above.
  ZOTIJubTerm_var plain = Call(Op(16), {Var("y", ZOTParmDictionary::RealType), Var("x", ZOTParmDictionary::RealType)});
  EXPECT_EQ(plain->CheckMagnitude(&context_), ZOTJub::True);
}
}  // namespace
