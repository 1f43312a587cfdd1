// Parse and evaluate: a value text becomes a value in one call. The decimal comma of a comma
// locale, plain numbers read in the unit of the expected magnitude, dimensioned values of another
// dimension refused, and failures answered with a null value and their errors in the manager.
#include "ZOTJubParseAndEval.h"

#include "EngineParseTestSupport.h"

#include "ZOTGoxErrorManager.h"
#include "ZOTIJubFunctionFactory.h"
#include "ZOTJubMajordomeArg.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubTermFactory.h"
#include "ZOTParmDictionary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Text = ZOTUnicodeString;

class ParseAndEval : public EngineParseTest {
protected:
  void TearDown() override {
    ZOTJubDecimalComma::SetLocaleForTests(-1);
    EngineParseTest::TearDown();
  }
  static ZOTIJubInst_var Eval(const char* text, const ZOTIJubMagnitude_var& magnitude = nullptr) {
    return ZOTJubTermFactory::myFactory().ParseAndEval(Text(text), magnitude, 1);
  }
  static std::string Rewritten(const char* text) {
    ZOTJubMajordomeArg majordome;
    Text masked;
    ZOTJubParseException* refused = majordome.PreprocessString(Text(text), masked);
    if (refused) refused->Release();
    return ZOTJubDecimalComma::Rewrite(Text(text), masked).ConvertToUTF8();
  }
  static std::string LastErrorClass() {
    const auto& last = ZOTGoxErrorManager::Instance()->LastErrors();
    return last.empty() ? std::string() : std::string(last.back()->IsA());
  }
};

TEST_F(ParseAndEval, OnlyTheCommaOfANumberOutsideArgumentListsBecomesAPoint) {
  struct Case {
    const char* text;
    const char* rewritten;
  } cases[] = {
      {"2,5", "2.5"},
      {"-2,5 * 4", "-2.5 * 4"},
      {"3,25mm", "3.25mm"},
      {"(2,5 + 1) * 2", "(2.5 + 1) * 2"},
      {"max(1,2)", "max(1,2)"},
      {"max (2,5, 1)", "max (2,5, 1)"},
      {"min(max(1,2), (2,5))", "min(max(1,2), (2.5))"},
      {"\"1,5\" + 1,5", "\"1,5\" + 1.5"},
      {"/* 1,2 */ 3,5 // 4,5", "/* 1,2 */ 3.5 // 4,5"},
      {"x1,2", "x1,2"},
      {"1.5,2", "1.5,2"},
      {"2,5,5", "2.5,5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Rewritten(c.text), c.rewritten);
  }
}

TEST_F(ParseAndEval, ACommaLocaleReadsDecimalCommasAndKeepsArgumentLists) {
  ZOTJubDecimalComma::SetLocaleForTests(1);
  ZOTIJubInst_var value = Eval("2,5");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->AsReal(), 2.5);
  ZOTIJubInst_var larger = Eval("max(1,2)");
  ASSERT_TRUE(larger);
  EXPECT_EQ(larger->AsReal(), 2.0);
  ZOTIJubInst_var grouped = Eval("(2,5 + 1) * 2");
  ASSERT_TRUE(grouped);
  EXPECT_EQ(grouped->AsReal(), 7.0);
}

TEST_F(ParseAndEval, APointLocaleLeavesCommasToTheGrammar) {
  ZOTJubDecimalComma::SetLocaleForTests(0);
  EXPECT_FALSE(Eval("2,5"));
  EXPECT_FALSE(ZOTGoxErrorManager::Instance()->LastErrors().empty());
  ZOTIJubInst_var larger = Eval("max(1,2)");
  ASSERT_TRUE(larger);
  EXPECT_EQ(larger->AsReal(), 2.0);
  ZOTIJubInst_var value = Eval("2.5 * 2");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->AsReal(), 5.0);
}

TEST_F(ParseAndEval, APlainNumberIsReadInTheUnitOfTheMagnitude) {
  ZOTJubDecimalComma::SetLocaleForTests(0);
  ZOTIJubMagnitude_var length = ZOTParmDictionary::LengthType;
  ASSERT_TRUE(length);
  ZOTIJubUnit_var unit = length->GetUnitForScale(1);
  ASSERT_TRUE(unit);
  ZOTIJubInst_var value = Eval("25", length);
  ASSERT_TRUE(value);
  EXPECT_DOUBLE_EQ(value->AsReal(), unit->ToBase(25.0));
  // Without a magnitude the value stays as evaluated.
  ZOTIJubInst_var plain = Eval("25");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->AsReal(), 25.0);
}

TEST_F(ParseAndEval, ADimensionedValueMustHaveTheMagnitudesDimension) {
  ZOTJubDecimalComma::SetLocaleForTests(0);
  ZOTIJubMagnitude_var length = ZOTParmDictionary::LengthType;
  ZOTIJubInst_var same = Eval("3 mm", length);
  ASSERT_TRUE(same);
  EXPECT_DOUBLE_EQ(same->AsReal(), 0.003);

  ZOTGoxErrorManager::Instance()->ClearLastErrors();
  EXPECT_FALSE(Eval("3 kg", length));
  ASSERT_EQ(ZOTGoxErrorManager::Instance()->LastErrors().size(), 1u);
  EXPECT_EQ(LastErrorClass(), "ZOTJubAssignMKS");
}

// Failures give a null value with their errors in the manager, never an assertion or an
// unwinding through the caller.
TEST_F(ParseAndEval, FailuresAnswerNullWithTheirErrorsInTheManager) {
  ZOTJubDecimalComma::SetLocaleForTests(0);
  for (const char* text : {"1 / 0", "2 +", "unknown * 2", "\"open", ""}) {
    SCOPED_TRACE(text);
    ZOTGoxErrorManager::Instance()->ClearLastErrors();
    ZOTIJubInst_var value;
    EXPECT_NO_THROW(value = Eval(text));
    EXPECT_FALSE(value);
    EXPECT_FALSE(ZOTGoxErrorManager::Instance()->LastErrors().empty());
  }
  // Inside a caller's scope the errors are the caller's.
  {
    ZOTGoxErrorScope scope;
    EXPECT_FALSE(Eval("1 / 0"));
    EXPECT_FALSE(scope.Manager()->KeptErrors().empty());
  }
}

// The host reaches it through the function factory.
TEST_F(ParseAndEval, TheFunctionFactoryAnswersTheSameValue) {
  ZOTJubDecimalComma::SetLocaleForTests(1);
  ZOTJubMethodDictionary::GetMethodDictionary();   // registers the function factory
  ZOTIJubFunctionFactory_var functions;
  functions = ZOTJubGlobalFunctions::GetFunctionFactory();
  ASSERT_TRUE(functions);
  ZOTIJubInst_var value = functions->ParseAndEval(Text("2,5 * 2"), nullptr, 1);
  ASSERT_TRUE(value);
  EXPECT_EQ(value->AsReal(), 5.0);
  EXPECT_FALSE(functions->ParseAndEval(Text("2 +"), nullptr, 1));
}

}  // namespace
