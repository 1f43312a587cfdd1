// Light formulas, checks and rules over host parameters: the deduced arguments, the parameters
// handed back in argument order, evaluation with them, and the refusals.
#include "ZOTJubLightFormulaFactory.h"

#include "ZOTFatalError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTIJubFunction.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubExpressionFeat.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubParseActions.h"
#include "ZOTParmDictionary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Text = ZOTUnicodeString;

// Carries the message of a fatal report out of the code under test: the handler installed in SetUp
// throws it, so the report unwinds the running test as a C++ exception that the test framework
// records as a failure.
struct Fatal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Gives each test two Real candidates, p1 = 10 and p2 = 3, and the list that the factory fills
// with the parameters an expression reads. A test creates an expression and then passes it to Run
// with that same list, so no other create call may come between the two.
class LightFormula : public ::testing::Test {
protected:
  void SetUp() override {
    ZOTJubRegisterTypeLibraries();
    // Kept errors, parse nesting and the fatal handler outlive a single test, so they are put in a
    // known state before anything is created, and the handler found here is saved for TearDown.
    ZOTGoxErrorManager::ResetForTests();
    ZOTJubParseActions::ResetParseNesting();
    previous_ = ZOTSetFatalHandler([](const ZOTFatalReport& r) { throw Fatal(r.message); });
    p1_ = Real("p1", 10.0);
    p1_->SetUserAccess(3);   // read-write: a rule may write it
    p2_ = Real("p2", 3.0);
    candidates_.Append(ZOTBaseUnknown_var(p1_));
    candidates_.Append(ZOTBaseUnknown_var(p2_));
  }
  void TearDown() override {
    // The handler is shared by the whole process; leaving the throwing one in place would change
    // how later tests outside this fixture see a fatal report.
    ZOTSetFatalHandler(previous_);
    ZOTGoxErrorManager::ResetForTests();
  }

  static ZOTIJubParm_var Real(const char* name, double value) {
    return ZOTJubGlobalFunctions::GetVolatileFactory()->CreateReal(Text(name), value);
  }
  static std::vector<std::string> Names(const ZOTListValZOTBaseUnknown_var& list) {
    std::vector<std::string> out;
    for (const ZOTBaseUnknown_var& item : list) out.push_back(ZOTIJubParm_var(item)->Name().ConvertToUTF8());
    return out;
  }
  // Runs expression over the used parameters, in their order.
  void Run(const ZOTIJubExpression_var& expression, const ZOTIJubParm_var& output) {
    // A failed ASSERT_TRUE leaves only Run, not the test that called it, so callers check the
    // output parameter afterwards instead of relying on Run having worked.
    ZOTIJubFunction_var function;
    function = ZOTBaseUnknown_var(expression);
    ASSERT_TRUE(function);
    function->Run(&used_, output, &context_);
  }
  static ZOTIType_var RealType() {
    ZOTIType_var type;
    type = ZOTIJubType_var(ZOTParmDictionary::RealType);
    return type;
  }

  ZOTIJubParm_var p1_, p2_;
  // Each successful create call replaces the content of used_ rather than adding to it: a check
  // and then a rule over p1 and p2 leave two entries, not four.
  ZOTListValZOTBaseUnknown_var candidates_, used_;
  ZOTListValZOTBaseUnknown_var* candidatesPtr_ = &candidates_;
  ZOTListValZOTBaseUnknown_var* usedPtr_ = &used_;
  ZOTJubEvalContextSimple context_;

private:
  ZOTFatalHandler previous_ = nullptr;
};

TEST_F(LightFormula, AFormulaOverHostParametersUsesOnlyTheNamesItReads) {
  ZOTIJubExpression_var formula;
  ASSERT_EQ(ZOTJubLightFormulaFactory::CreateFormula(candidatesPtr_, RealType(), Text("p2 * 2"), formula, usedPtr_),
            S_OK);
  ASSERT_TRUE(formula);
  // p1 is a candidate too, but the text doesn't read it, so it gets neither an entry here nor an
  // argument in the signature. p2, the first name looked up, becomes #1_.
  EXPECT_EQ(Names(used_), std::vector<std::string>{"p2"});
  EXPECT_EQ(formula->Body(), "#1_ * 2");
  EXPECT_EQ(formula->Name(), "");
  EXPECT_EQ(ZOTIAllowUserInfo_var(formula)->GetComment(), "");
  ASSERT_EQ(formula->Signature()->PrototypeSize(), 1);
  EXPECT_EQ(ZOTIJubArg_var((*formula->Signature()->Prototype())[1])->Name(), "#1_");
  EXPECT_EQ(formula->SignatureAsString(), "(#1_ :  #In Real) : Real\n");
  EXPECT_TRUE(formula->CanBeEvaluated());

  // Its copy is another in-memory formula with the same texts.
  ZOTIJubExpression_var copy = formula->Copy();
  ASSERT_TRUE(copy);
  EXPECT_NE(copy->GetImpl(0), formula->GetImpl(0));
  EXPECT_EQ(ZOTJubExpressionFeat::Of(copy.get())->GetParam(), ZOTJubExpressionFeat::Of(formula.get())->GetParam());
  EXPECT_EQ(copy->Body(), "#1_ * 2");

  // Run over the used parameters, it hands back the formula's value.
  ZOTIJubParm_var result = Real("result", -1.0);
  Run(formula, result);
  EXPECT_TRUE(result->IsSet());
  ASSERT_TRUE(result->Value());
  EXPECT_DOUBLE_EQ(result->Value()->AsReal(), 6.0);
}

TEST_F(LightFormula, ChecksAndRulesOverHostParameters) {
  ZOTIJubExpression_var check;
  ASSERT_EQ(ZOTJubLightFormulaFactory::CreateCheck(candidatesPtr_, Text("p1 > p2 + 1"), check, usedPtr_), S_OK);
  ASSERT_TRUE(check);
  EXPECT_TRUE(check->Type()->IsaKindOf(ZOTJubContext::ConstraintType.get()));
  EXPECT_EQ(Names(used_), (std::vector<std::string>{"p1", "p2"}));
  // Here the names are looked up in reading order, so p1 is #1_ and p2 is #2_; the run then
  // compares 10 > 3 + 1, which is true.
  EXPECT_EQ(check->Body(), "#1_ > #2_ + 1");
  ZOTIJubParm_var verdict = ZOTJubGlobalFunctions::GetVolatileFactory()->CreateParm(ZOTParmDictionary::BooleanType, "v");
  Run(check, verdict);
  ASSERT_TRUE(verdict->Value());
  EXPECT_EQ(verdict->Value()->AsBoolean(), ZOTJub::True);

  ZOTIJubExpression_var rule;
  ASSERT_EQ(ZOTJubLightFormulaFactory::CreateRule(candidatesPtr_, Text("p1 = p2 * 4"), rule, usedPtr_), S_OK);
  ASSERT_TRUE(rule);
  EXPECT_TRUE(rule->Type()->IsaKindOf(ZOTJubContext::ProgramType.get()));
  EXPECT_EQ(Names(used_), (std::vector<std::string>{"p1", "p2"}));
  // Names are ranks of first look-up (the value is resolved before the target), the signature
  // follows the body's order: its arguments stand for p1 and p2, in the order of the list.
  EXPECT_EQ(rule->Body(), "#2_ = #1_ * 4");
  ASSERT_EQ(rule->Signature()->PrototypeSize(), 2);
  EXPECT_EQ(ZOTIJubArg_var((*rule->Signature()->Prototype())[1])->Name(), "#2_");
  // A rule has no result to hand back, hence the null output. Its effect is the write to p1
  // through used_, which holds the host parameter itself: 3 * 4 = 12 replaces the initial 10.
  Run(rule, nullptr);
  EXPECT_EQ(p1_->Value()->AsReal(), 12.0);
}

TEST_F(LightFormula, ATextThatDoesNotParseGivesNoExpressionAndAnEmptyList) {
  // With the list already filled, the size of 0 checked below proves that a refused text empties
  // it, and not merely that nothing was added.
  used_.Append(ZOTBaseUnknown_var(p1_));   // left over from an earlier call
  ZOTIJubExpression_var formula;
  // S_FALSE is a success code by the HRESULT convention, so a test of the sign alone would not
  // notice the refusal; compare with S_OK or check the expression handle.
  EXPECT_EQ(ZOTJubLightFormulaFactory::CreateFormula(candidatesPtr_, RealType(), Text("p2 * * 2"), formula, usedPtr_),
            S_FALSE);
  EXPECT_FALSE(formula);
  EXPECT_EQ(used_.Size(), 0);
  // A name that is no candidate, and a result of the wrong kind, are refused the same way.
  EXPECT_EQ(ZOTJubLightFormulaFactory::CreateFormula(candidatesPtr_, RealType(), Text("p3 * 2"), formula, usedPtr_),
            S_FALSE);
  EXPECT_EQ(ZOTJubLightFormulaFactory::CreateFormula(candidatesPtr_, RealType(), Text("\"text\""), formula, usedPtr_),
            S_FALSE);
  EXPECT_FALSE(formula);
  ZOTIJubExpression_var check;
  EXPECT_EQ(ZOTJubLightFormulaFactory::CreateCheck(candidatesPtr_, Text("p1 >"), check, usedPtr_), S_FALSE);
  EXPECT_FALSE(check);
}

TEST_F(LightFormula, MissingArgumentsAreRefusedBeforeTheOutputsAreTouched) {
  ZOTListValZOTBaseUnknown_var* none = nullptr;
  // A valid expression and a filled list serve as markers: every text below is well formed, so
  // each refusal comes from the missing argument alone, and the markers must still be there after
  // all the calls.
  ZOTIJubExpression_var keep = ZOTJubExpressionVolatileFactory::Get()->CreateProgram("keep", "", "()", "");
  used_.Append(ZOTBaseUnknown_var(p1_));
  ZOTIJubExpression_var expression = keep;
  EXPECT_EQ(ZOTJubLightFormulaFactory::CreateFormula(none, RealType(), Text("1"), expression, usedPtr_), E_INVALIDARG);
  EXPECT_EQ(ZOTJubLightFormulaFactory::CreateFormula(candidatesPtr_, nullptr, Text("1"), expression, usedPtr_),
            E_INVALIDARG);
  EXPECT_EQ(ZOTJubLightFormulaFactory::CreateFormula(candidatesPtr_, RealType(), Text("1"), expression, none),
            E_INVALIDARG);
  EXPECT_EQ(ZOTJubLightFormulaFactory::CreateCheck(none, Text("1 > 0"), expression, usedPtr_), E_INVALIDARG);
  EXPECT_EQ(ZOTJubLightFormulaFactory::CreateRule(candidatesPtr_, Text("p1 = 1"), expression, none), E_INVALIDARG);
  EXPECT_EQ(expression.get(), keep.get());
  EXPECT_EQ(used_.Size(), 1);

  // An empty candidate list is a list: a text without names parses.
  ZOTListValZOTBaseUnknown_var empty;
  ZOTListValZOTBaseUnknown_var* emptyPtr = &empty;
  EXPECT_EQ(ZOTJubLightFormulaFactory::CreateFormula(emptyPtr, RealType(), Text("1.5 * 2"), expression, usedPtr_), S_OK);
  ASSERT_TRUE(expression);
  EXPECT_EQ(used_.Size(), 0);
  EXPECT_EQ(expression->Signature()->PrototypeSize(), 0);
}

}  // namespace
