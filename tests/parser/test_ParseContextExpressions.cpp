// The parse context over whole texts: term trees of operators and literals, resolution by the
// operands' types, names that do not exist, numbers with units, "and" with a non-Boolean, the
// integer rule of declarations, and the re-parse passes.
#include "ParseContextTestSupport.h"

#include "ZOTJubFvar.h"
#include "ZOTJubParseErrors.h"
#include "ZOTJubStream.h"
#include "ZOTMsgCatalog.h"

namespace {

class ParseTextTest : public ParseContextTest {
protected:
  // Parses the body of a formula edit text; the result term is in term_.
  bool ParseFormula(const std::string& text) {
    BodyContext context(terms_, majordome_);
    const bool ok = context.ParseEdit(ZOTUnicodeString("#ExpEd"), ZOTUnicodeString(text), term_) != ZOTJub::False;
    storedLine_ = context.GetParseError() ? context.GetParseError()->GetLine() : 0;
    hasStoredError_ = context.GetParseError() != nullptr;
    return ok;
  }
  ZOTIJubTerm_var term_;
  int storedLine_ = 0;
  bool hasStoredError_ = false;
};

ZOTIJubType_var ReturnedType(const ZOTIJubTerm_var& term) {
  ZOTIJubArg_var arg = term ? term->ReturnedArg() : nullptr;
  return arg ? arg->Type() : nullptr;
}

// The signature's argument types and result type, as "a1,a2->rc".
std::string Shape(const ZOTIJubSignature_var& s) {
  std::string text;
  for (const ZOTBaseUnknown_var& item : *s->Prototype()) {
    if (!text.empty()) text += ",";
    text += ZOTIJubArg_var(item)->Type()->Name().ConvertToUTF8();
  }
  return text + "->" + s->ReturnedArg()->Type()->Name().ConvertToUTF8();
}

TEST_F(ParseTextTest, ProductBuildsACallOfTheOperatorOverTheTypedVariableAndAnIntegerConstant) {
  Operator("*", ZOTParmDictionary::RealType, ZOTParmDictionary::RealType, ZOTParmDictionary::RealType);
  ZOTIJubFvar_var x = majordome_.Declare("x", ZOTParmDictionary::RealType);

  ASSERT_TRUE(ParseFormula("x*2"));
  EXPECT_FALSE(hasStoredError_);
  ASSERT_TRUE(term_);
  EXPECT_EQ(term_->Signature()->Name(), ZOTUnicodeString("*"));
  EXPECT_EQ(Shape(term_->Signature()), "Real,Real->Real");
  ZOTListValZOTIJubTerm_var* subs = term_->SubExpressions();
  ASSERT_NE(subs, nullptr);
  ASSERT_EQ(subs->Size(), 2);
  EXPECT_EQ(ZOTIJubFvar_var((*subs)[1]).get(), x.get());
  ZOTIJubTerm_var two = (*subs)[2];
  EXPECT_TRUE(ReturnedType(two)->Isa(ZOTParmDictionary::IntegerType.get()));
  ZOTJubFvar* constant = ZOTJubFvarImpl(two.get());
  ASSERT_NE(constant, nullptr);
  EXPECT_EQ(constant->Value()->AsInteger(), 2);
  EXPECT_TRUE(ReturnedType(term_)->Isa(ZOTParmDictionary::RealType.get()));
}

TEST_F(ParseTextTest, OperatorsAreChosenByTheTypesOfTheirOperands) {
  Operator("+", ZOTParmDictionary::RealType, ZOTParmDictionary::RealType, ZOTParmDictionary::RealType);
  Operator("+", ZOTParmDictionary::StringType, ZOTParmDictionary::StringType, ZOTParmDictionary::StringType);
  ZOTIJubType_var part = ZOTIJubType_var(ZOTParmDictionary::FeatureType);
  majordome_.Declare("x", ZOTParmDictionary::RealType);
  majordome_.Declare("n", ZOTParmDictionary::IntegerType);
  majordome_.Declare("s", ZOTParmDictionary::StringType);
  majordome_.Declare("p", part);
  struct Case {
    const char* text;
    const char* shape;
  } cases[] = {{"x + 1", "Real,Real->Real"}, {"n + x", "Real,Real->Real"}, {"s + s", "String,String->String"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(ParseFormula(c.text));
    EXPECT_EQ(Shape(term_->Signature()), c.shape);
  }

  // No "+" takes an object: the operator error names the operator and both types.
  EXPECT_FALSE(ParseFormula("p + x"));
  EXPECT_EQ(LastErrorClass(), "ZOTJubBadKindOfArg");
  EXPECT_EQ(LastErrorKey(), "ZOTJubBadKindOfArg5");
  EXPECT_EQ(LastErrorParams(), (std::vector<std::string>{"+", "Feature", "Real"}));
}

TEST_F(ParseTextTest, AnUnknownNameFailsWithItsNameAndLine) {
  Operator("*", ZOTParmDictionary::RealType, ZOTParmDictionary::RealType, ZOTParmDictionary::RealType);
  majordome_.Declare("x", ZOTParmDictionary::RealType);

  // The header "#ExpEd" is line 1 of the parsed text.
  EXPECT_FALSE(ParseFormula("x *\n\n  width"));
  EXPECT_EQ(LastErrorClass(), "ZOTJubNonExistingVariable");
  EXPECT_EQ(LastErrorParams(), std::vector<std::string>{"width"});
  EXPECT_TRUE(hasStoredError_);
  EXPECT_EQ(storedLine_, 4);
  EXPECT_FALSE(term_);
}

TEST_F(ParseTextTest, AConjunctionWithAnIntegerOperandIsNotParsable) {
  majordome_.Declare("a", ZOTParmDictionary::BooleanType);
  majordome_.Declare("b", ZOTParmDictionary::BooleanType);

  ASSERT_TRUE(ParseFormula("a and b"));
  EXPECT_EQ(term_->Signature()->Name(), ZOTUnicodeString("and"));
  ASSERT_TRUE(ParseFormula("a or b"));
  EXPECT_EQ(term_->Signature()->Name(), ZOTUnicodeString("or"));

  EXPECT_FALSE(ParseFormula("a and 1"));
  EXPECT_EQ(LastErrorClass(), "ZOTJubNotParsable");
  EXPECT_TRUE(hasStoredError_);
  EXPECT_FALSE(ParseFormula("1 or a"));
  EXPECT_EQ(LastErrorClass(), "ZOTJubNotParsable");
}

TEST_F(ParseTextTest, ANumberWithAUnitIsAConstantOfItsMagnitudeInBaseUnits) {
  ASSERT_TRUE(ParseFormula("3 mm"));
  ZOTJubFvar* constant = ZOTJubFvarImpl(term_.get());
  ASSERT_NE(constant, nullptr);
  EXPECT_TRUE(ReturnedType(term_)->Isa(ZOTParmDictionary::LengthType.get()));
  EXPECT_DOUBLE_EQ(constant->Value()->AsReal(), 0.003);
  ASSERT_TRUE(constant->Unit());
  EXPECT_EQ(constant->Unit()->Name(), ZOTUnicodeString("mm"));

  EXPECT_FALSE(ParseFormula("3 furlongs"));
  EXPECT_EQ(LastErrorClass(), "ZOTJubNonExistingUnit");
}

TEST_F(ParseTextTest, RealLiteralsThatAreWholeBecomeIntegerConstants) {
  struct Case {
    const char* text;
    bool integer;
  } cases[] = {{"3.0", true}, {"3.5", false}, {"2147483647.0", true}, {"2147483648.0", false}, {"1e3", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(ParseFormula(c.text));
    EXPECT_EQ(ReturnedType(term_)->Isa(ZOTParmDictionary::IntegerType.get()) != ZOTJub::False, c.integer);
  }
}

TEST_F(ParseTextTest, AnIntegerInADeclarationWithoutInitialValueIsUnprotected) {
  BodyContext context(terms_, majordome_);
  ZOTIJubTerm_var term;
  EXPECT_FALSE(context.ParseEdit(ZOTUnicodeString("#ProgEd"), ZOTUnicodeString("let a, 3 (Real)"), term));
  EXPECT_EQ(LastErrorClass(), "ZOTJubUnprotectedInteger");
  ASSERT_NE(context.GetParseError(), nullptr);
  EXPECT_EQ(context.GetParseError()->GetLine(), 1);

  // A name followed by "=" after the "let" protects the integers that follow.
  EXPECT_TRUE(context.ParseEdit(ZOTUnicodeString("#ProgEd"), ZOTUnicodeString("let n = 3\n"), term));
  EXPECT_EQ(context.GetParseError(), nullptr);
}

// A pass stopped inside a declaration must not leave the declaration open for the next text
// parsed by the same context: its integers would all be refused.
TEST_F(ParseTextTest, ADeclarationLeftOpenByAFailedPassDoesNotReachTheNextParse) {
  Operator("*", ZOTParmDictionary::RealType, ZOTParmDictionary::RealType, ZOTParmDictionary::RealType);
  majordome_.Declare("x", ZOTParmDictionary::RealType);
  BodyContext context(terms_, majordome_);
  ZOTIJubTerm_var term;
  ASSERT_FALSE(context.ParseEdit(ZOTUnicodeString("#ProgEd"), ZOTUnicodeString("let Total, 3 (Real)"), term));
  EXPECT_EQ(context.InVariableDeclaration(), 1);   // the pass stopped inside the declaration

  EXPECT_TRUE(context.ParseEdit(ZOTUnicodeString("#ExpEd"), ZOTUnicodeString("x*2"), term));
  EXPECT_EQ(context.GetParseError(), nullptr);
  EXPECT_TRUE(context.DeclaredNames().empty());
  EXPECT_EQ(context.InVariableDeclaration(), 0);
}

// With parse tracing on, a pass writes the original and the masked text, and a failed lookup the
// error and the operator that was looked for.
TEST_F(ParseTextTest, TracesShowTheTextsTheErrorAndTheOperatorLookedFor) {
  majordome_.Declare("p", ZOTParmDictionary::FeatureType);
  majordome_.Declare("x", ZOTParmDictionary::RealType);
  ZOTJubOstrStream trace;
  ZOTJubOStream::out.Redirect(&trace);
  ZOTJubExprFactory::Current().ParseTrace(ZOTJub::True);
  const bool ok = ParseFormula("p + x");
  ZOTJubExprFactory::Current().ParseTrace(ZOTJub::False);
  ZOTJubOStream::out.Redirect(nullptr);
  EXPECT_FALSE(ok);
  const std::string& text = trace.bytes();
  const std::vector<std::string> markers = {"> parsing: original text  ", "> parser level 2", "> Prepro OK : ",
                                            "> Parse ERROR  ", "> Parser tried to find following operator:  "};
  std::size_t at = 0;
  for (const std::string& marker : markers) {
    SCOPED_TRACE(marker);
    const std::size_t found = text.find(marker, at);
    ASSERT_NE(found, std::string::npos) << text;
    at = found + marker.size();
  }
  // The operator looked for is the candidate's own text, on the marker's line.
  EXPECT_NE(text.substr(at, text.find('\n', at) - at).find("+"), std::string::npos);
}

// Formula and check edits put a line feed after their header, the other edit forms a blank.
TEST_F(ParseTextTest, EditHeadersAreSeparatedFromTheirTextByTheirOwnSeparator) {
  majordome_.Declare("x", ZOTParmDictionary::RealType);
  struct Case {
    const char* header;
    const char* parsed;
  } cases[] = {{"#ExpEd", "#ExpEd\nx\n"}, {"#ChkEd", "#ChkEd\nx\n"}, {"#ConEd", "#ConEd x\n"},
               {"#ProgEd", "#ProgEd x\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    ZOTJubOstrStream trace;
    ZOTJubOStream::out.Redirect(&trace);
    ZOTJubExprFactory::Current().ParseTrace(ZOTJub::True);
    BodyContext context(terms_, majordome_);
    ZOTIJubTerm_var term;
    context.ParseEdit(ZOTUnicodeString(c.header), ZOTUnicodeString("x"), term);
    ZOTJubExprFactory::Current().ParseTrace(ZOTJub::False);
    ZOTJubOStream::out.Redirect(nullptr);
    EXPECT_NE(trace.bytes().find(std::string("-------------------------\n") + c.parsed), std::string::npos)
        << trace.bytes();
  }
}

TEST_F(ParseTextTest, SyntaxErrorsNameTheTokenNearWhichTheyHappen) {
  majordome_.Declare("x", ZOTParmDictionary::RealType);
  EXPECT_FALSE(ParseFormula("x )"));
  EXPECT_EQ(LastErrorClass(), "ZOTJubNotParsable");
  // Known by the syntax error's key, with the token as its parameter; the text says "near" it.
  EXPECT_EQ(LastErrorKey(), "ZOTJubSyntaxError");
  EXPECT_EQ(LastErrorParams(), std::vector<std::string>{")"});
  const auto& last = ZOTGoxErrorManager::Instance()->LastErrors();
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last.back()->GetMessage(),
            ZOTGetNlsString("ZOTJubErrors", "NearToken",
                            {ZOTMsgCatalog::BuildMessage("ZOTWibParseErrors", "ZOTJubSyntaxError", {}), ZOTUnicodeString(")")}));
  EXPECT_TRUE(hasStoredError_);
}

// A block gets its locals; the initial values come first, in declaration order, then the
// statements.
TEST_F(ParseTextTest, ABlockHoldsItsLocalsTheirInitialValuesAndItsStatements) {
  majordome_.Declare("x", ZOTParmDictionary::RealType);
  BodyContext context(terms_, majordome_);
  ZOTIJubTerm_var block;
  const bool ok = context.ParseEdit(ZOTUnicodeString("#ProgEd"), ZOTUnicodeString("let a (Real)\nlet b = 2.5\nx = b\n"), block);
  ASSERT_TRUE(ok) << LastErrorClass() << " " << (context.GetParseError() ? context.GetParseError()->GetMessage().ConvertToUTF8() : "");
  ASSERT_TRUE(block);
  EXPECT_TRUE(block->Type()->IsaKindOf(ZOTJubContext::ClauseType.get()));
  ZOTListValZOTBaseUnknown_var* locals = block->LocalVars();
  ASSERT_TRUE(locals && locals->Size() == 2);
  EXPECT_EQ(ZOTIJubFvar_var((*locals)[1])->Name(), ZOTUnicodeString("a"));
  EXPECT_EQ(ZOTIJubFvar_var((*locals)[2])->Name(), ZOTUnicodeString("b"));
  ZOTListValZOTIJubTerm_var* subs = block->SubExpressions();
  ASSERT_TRUE(subs && subs->Size() == 2);
  ZOTIJubTerm_var init = (*subs)[1], statement = (*subs)[2];
  EXPECT_EQ(ZOTIJubFvar_var((*init->SubExpressions())[1]).get(), ZOTIJubFvar_var((*locals)[2]).get());
  EXPECT_EQ(ZOTIJubFvar_var((*statement->SubExpressions())[1])->Name(), ZOTUnicodeString("x"));
  EXPECT_EQ(context.DeclaredNames(), (std::vector<ZOTUnicodeString>{ZOTUnicodeString("a"), ZOTUnicodeString("b")}));

  // An object local starts as NULL, whose set-assignment is its initial value.
  ASSERT_TRUE(context.ParseEdit(ZOTUnicodeString("#ProgEd"), ZOTUnicodeString("let o (Feature)\n"), block));
  ASSERT_EQ(block->SubExpressions()->Size(), 1);
  ZOTIJubTerm_var set = (*block->SubExpressions())[1];
  EXPECT_EQ(ZOTIJubFvar_var((*set->SubExpressions())[2])->Name(), ZOTUnicodeString("NULL"));
}

// A formula text (ParseExpression) of language version 2 under the loose parser builds its
// assignments in the set form, on the supertype of the target, without looking them up.
TEST_F(ParseTextTest, TheLooseParserBuildsFormulaAssignmentsInTheSetForm) {
  majordome_.Declare("x", ZOTParmDictionary::RealType);
  auto firstArgumentType = [](const ZOTIJubTerm_var& block) {
    ZOTIJubTerm_var assignment = (*block->SubExpressions())[1];
    return ZOTIJubArg_var((*assignment->Signature()->Prototype())[1])->Type()->Name().ConvertToUTF8();
  };
  const ZOTUnicodeString text("x = 2.5\n");
  ZOTIJubTerm_var block;
  {
    BodyContext context(terms_, majordome_);
    ASSERT_TRUE(context.ParseEdit(ZOTUnicodeString("#ProgEd"), text, block));
    EXPECT_EQ(firstArgumentType(block), "Real");
  }
  {
    BodyContext context(terms_, majordome_);
    ASSERT_TRUE(context.ParseExpression(ZOTUnicodeString("#ProgEd ") + text, block));
    EXPECT_EQ(firstArgumentType(block), "Literal");
  }
}

TEST_F(ParseTextTest, ATextThatFailsMaskingIsNotGivenToTheGrammar) {
  majordome_.Declare("x", ZOTParmDictionary::RealType);
  EXPECT_FALSE(ParseFormula("x + \"open"));
  EXPECT_EQ(LastErrorClass(), "ZOTJubStringNotFinished");
  EXPECT_TRUE(hasStoredError_);
  EXPECT_EQ(majordome_.lookups, 0);
}

// ---- re-parse passes ---------------------------------------------------------------------------

class ReparseTest : public ParseContextTest {
protected:
  // A parse started while the outer one runs, as a library load during a lookup would.
  static void NestedParse() {
    ZOTJubTermFactory terms;
    ZOTJubMajordome majordome;
    BodyContext inner(terms, majordome);
    ZOTIJubTerm_var term;
    inner.ParseEdit(ZOTUnicodeString("#ExpEd"), ZOTUnicodeString("1"), term);
  }
};

TEST_F(ReparseTest, ANestedParseMakesTheExpressionParseAgainUpToTheCap) {
  majordome_.Declare("x", ZOTParmDictionary::RealType);
  struct Case {
    int nestedPasses;   // passes whose lookup starts a nested parse
    int expectedPasses;
  } cases[] = {{0, 1}, {1, 2}, {3, 4}, {1000, ZOTJUBExpressionParseContext::MaxPasses}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nestedPasses);
    int nested = 0;
    majordome_.onLookup = [&] {
      if (nested++ < c.nestedPasses) NestedParse();
    };
    majordome_.resets = 0;
    BodyContext context(terms_, majordome_);
    ZOTIJubTerm_var term;
    EXPECT_TRUE(context.ParseExpression(ZOTUnicodeString("#ExpEd\nx"), term));
    EXPECT_EQ(context.PassCount(), c.expectedPasses);
    EXPECT_EQ(majordome_.resets, c.expectedPasses);
    EXPECT_TRUE(term);
    EXPECT_EQ(ZOTJubParseActions::ParseNesting().parseLevel, 0);
    EXPECT_EQ(ZOTJubParseActions::ParseNesting().subParsingDetected, 0);
  }
}

// A pass starts its line bookkeeping afresh: the terms of a second pass get the lines the
// first pass gave them.
TEST_F(ReparseTest, TermsOfAnotherPassKeepTheirLines) {
  Operator("*", ZOTParmDictionary::RealType, ZOTParmDictionary::RealType, ZOTParmDictionary::RealType);
  majordome_.Declare("x", ZOTParmDictionary::RealType);
  majordome_.Declare("y", ZOTParmDictionary::RealType);
  std::pair<int, int> lines[2];
  for (int nestedPasses : {0, 1}) {
    int nested = 0;
    majordome_.onLookup = [&] {
      if (nested++ < nestedPasses) NestedParse();
    };
    BodyContext context(terms_, majordome_);
    ZOTIJubTerm_var term;
    ASSERT_TRUE(context.ParseExpression(ZOTUnicodeString("#ExpEd\n(x * 2)\n\n\n* y * y"), term));
    EXPECT_EQ(context.PassCount(), nestedPasses + 1);
    ZOTIJubTerm_var outer = (*term->SubExpressions())[1];   // ((x * 2) * y) * y
    ZOTIJubTerm_var product = (*outer->SubExpressions())[1];
    lines[nestedPasses] = {product->GetStartLineno(), product->GetLineno()};
  }
  EXPECT_EQ(lines[1], lines[0]);
}

TEST_F(ReparseTest, OtherEntryPointsParseOnce) {
  majordome_.Declare("x", ZOTParmDictionary::RealType);
  int lookups = 0;
  majordome_.onLookup = [&] {
    ++lookups;
    NestedParse();
  };
  BodyContext context(terms_, majordome_);
  ZOTIJubTerm_var term;
  EXPECT_TRUE(context.ParseEdit(ZOTUnicodeString("#ExpEd"), ZOTUnicodeString("x"), term));
  EXPECT_EQ(lookups, 1);
}

}  // namespace
