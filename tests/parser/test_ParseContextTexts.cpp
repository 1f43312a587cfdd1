// What each kind of text produces: signature and dictionary texts their signatures, headed
// formulas and programs their procedure with the body linked, check edits a predicate, matrix
// texts and literals the matrix initialisation with its rows and columns.
#include "ParseContextTextsSupport.h"

#include "ZOTJubEvaluatorBase.h"

namespace {

// Fixture for the entry points that yield something other than a statement: signatures,
// dictionaries, headed procedures, check edits and matrices. Its helpers turn signatures and
// evaluators into short strings, so that a failed expectation shows the whole difference at once.
class TextKindsTest : public TextsTest {
protected:
  void SetUp() override {
    TextsTest::SetUp();
    body_ = NewType("Body", ZOTParmDictionary::FeatureType);
  }
  // Gives "name:mode:type" for argument i, counted from 1. The mode is printed as its number: #In
  // gives 1, #Out 2 and #InOut 3, so "b : #Out #String" reads "b:2:String".
  static std::string ArgText(const ZOTIJubSignature_var& s, int i) {
    ZOTIJubArg_var arg((*s->Prototype())[i]);
    return arg->Name().ConvertToUTF8() + ":" + std::to_string(arg->GetMode()) + ":" +
           arg->Type()->Name().ConvertToUTF8();
  }
  // A missing signature, returned argument or type gives an empty string, which shows up as a
  // mismatch instead of a crash.
  static std::string Returned(const ZOTIJubSignature_var& s) {
    ZOTIJubArg_var arg = s ? s->ReturnedArg() : nullptr;
    return arg && arg->Type() ? arg->Type()->Name().ConvertToUTF8() : std::string();
  }
  // Rows and columns of a matrix initialisation's evaluator, as "RxC".
  static std::string MatrixSize(const ZOTIJubTerm_var& term) {
    // The term lists its elements flat, so the shape is read from the evaluator behind the
    // signature. "?" means that there is no evaluation function or that its implementation is of
    // another kind.
    ZOTIJubEvalFunction_var function = term->Signature()->EvalFunction();
    ZOTBaseUnknown* impl = function ? function->GetImpl(1) : nullptr;
    // This test has to precede the cast, whose result is used directly.
    if (!impl || !impl->IsAKindOf(ZOTJubEvaluatorBase::MetaObject())) return "?";
    auto* evaluator = dynamic_cast<ZOTJubEvaluatorBase*>(impl);
    return std::to_string(evaluator->GetMatrixRows()) + "x" + std::to_string(evaluator->GetMatrixColumns());
  }
  ZOTIJubType_var body_;
};

TEST_F(TextKindsTest, ASignatureTextGivesItsNamedSignature) {
  ZOTIJubSignature_var signature;
  ASSERT_TRUE(context_->ParseSignature(
      ZOTUnicodeString("g(a : #In #Real, b : #Out #String, c : #InOut Length) : #Boolean"), signature));
  ASSERT_TRUE(signature);
  EXPECT_EQ(signature->Name(), ZOTUnicodeString("g"));
  ASSERT_EQ(signature->Prototype()->Size(), 3);
  EXPECT_EQ(ArgText(signature, 1), "a:1:Real");
  EXPECT_EQ(ArgText(signature, 2), "b:2:String");
  EXPECT_EQ(ArgText(signature, 3), "c:3:Length");
  EXPECT_EQ(Returned(signature), "Boolean");
  // The Majordome was told the finished signature.
  EXPECT_EQ(texts_.told.get(), signature.get());

  ASSERT_TRUE(context_->ParseSignature(ZOTUnicodeString("h() : Body"), signature));
  EXPECT_EQ(signature->Name(), ZOTUnicodeString("h"));
  // An empty argument list still gives a prototype, of size 0, not a null one.
  EXPECT_EQ(signature->Prototype()->Size(), 0);
  EXPECT_EQ(Returned(signature), "Body");
}

TEST_F(TextKindsTest, ADictionaryListsItsFunctionsMethodsAndEventsInOrder) {
  // The list is only borrowed: the context fills it and goes on using it, so the test never
  // releases it and reads its entries before calling the context again.
  ZOTListValZOTBaseUnknown_var* list = nullptr;
  ASSERT_TRUE(context_->ParseDictionary(ZOTUnicodeString("area(w : #In #Real, h : #In #Real) : #Real;\n"
                                                         "->grow(b : #In Body, by : #In #Real) : Body;\n"
                                                         "*changed(b : #In Body) : #Void;"),
                                        list));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Size(), 3);
  // The prefix of an entry decides its notation: none gives a function, "->" a method and "*" an
  // event. The prefix is not part of the name.
  struct Expected {
    const char* name;
    ZOTIJubSignature::Mode notation;
    int arguments;
    const char* returned;
  } expected[] = {{"area", ZOTIJubSignature::FunctionMode, 2, "Real"},
                  {"grow", ZOTIJubSignature::MethodMode, 2, "Body"},
                  {"changed", ZOTIJubSignature::EventMode, 1, "Void"}};
  // The list counts from 1 and the expected array from 0, hence the i - 1.
  for (int i = 1; i <= 3; ++i) {
    const Expected& e = expected[i - 1];
    SCOPED_TRACE(e.name);
    ZOTIJubSignature_var s((*list)[i]);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Name(), ZOTUnicodeString(e.name));
    EXPECT_EQ(s->Notation(), e.notation);
    EXPECT_EQ(s->Prototype()->Size(), e.arguments);
    EXPECT_EQ(Returned(s), e.returned);
  }
  EXPECT_EQ(ArgText(ZOTIJubSignature_var((*list)[1]), 2), "h:1:Real");
  EXPECT_EQ(ArgText(ZOTIJubSignature_var((*list)[2]), 1), "b:1:Body");

  // The next entry point empties the list it handed out.
  ZOTIJubSignature_var signature;
  ASSERT_TRUE(context_->ParseSignature(ZOTUnicodeString("k() : #Real"), signature));
  EXPECT_EQ(list->Size(), 0);
}

TEST_F(TextKindsTest, AFormulaIsAProcedureOverItsDeclaredArguments) {
  Operator("*", ZOTParmDictionary::RealType, ZOTParmDictionary::RealType, ZOTParmDictionary::RealType);
  ASSERT_TRUE(Expression("#Exp twice(x : #In #Real) : #Real {\nx * 2\n}")) << errorClass_;
  ASSERT_TRUE(term_);
  ZOTIJubSignature_var signature = term_->Signature();
  EXPECT_EQ(signature->Name(), ZOTUnicodeString("twice"));
  EXPECT_EQ(Returned(signature), "Real");
  // The body refers to the procedure's own formal variable of the argument.
  const ZOTIJubTerm_var body = term_->GetSubExpr(0);
  // GetSubExpr counts from 0 and Sub from 1: the body is expression 0 of the procedure, and x is
  // operand 1 of its product.
  EXPECT_EQ(SignatureName(body), "*");
  ZOTListValZOTBaseUnknown_var* formals = term_->FormalVars();
  ASSERT_NE(formals, nullptr);
  ASSERT_GE(formals->Size(), 1);
  EXPECT_TRUE(Same(Sub(body, 1), ZOTIJubFvar_var((*formals)[1])));
  // The link gave the signature the procedure's evaluator.
  EXPECT_TRUE(signature->EvalFunction());
  EXPECT_GE(texts_.signatures, 2);   // header and link
}

TEST_F(TextKindsTest, EachHeadedTextIsAProcedureOfItsKind) {
  Operator(">", ZOTParmDictionary::BooleanType, ZOTParmDictionary::RealType, ZOTParmDictionary::RealType);
  // The returned type is the one the finished signature carries, not always the one written. The
  // check declares #Boolean and the #Con text #Real, yet both end as Void; only the #Exp text
  // keeps its Real.
  struct Case {
    const char* text;
    const char* kind;
    const char* returned;
  } cases[] = {
      {"#Exp e(x : #In #Real) : #Real {\nx\n}", "ValuationType", "Real"},
      {"#Chk c(x : #In #Real) : #Boolean {\nx > 1\n}", "ConstraintType", "Void"},
      {"#Con k(x : #In #Real) : #Real {\nx > 1\n}", "OptConstraintExpType", "Void"},
      {"#Equ q(x : #In #Real) : #Void {\nx > 1\n}", "SetOfEquationType", "Void"},
      {"#Prog p(x : #In #Real) : #Void {\n}", "ProgramType", "Void"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(Expression(c.text)) << errorClass_;
    ASSERT_TRUE(term_);
    EXPECT_EQ(term_->Type()->Name().ConvertToUTF8(), c.kind);
    EXPECT_EQ(Returned(term_->Signature()), c.returned);
    EXPECT_EQ(term_->Signature()->Prototype()->Size(), 1);
    // This holds for the program with empty braces too: it still gets a body term.
    EXPECT_TRUE(term_->GetSubExpr(0));
    EXPECT_TRUE(term_->Signature()->EvalFunction());
  }
}

TEST_F(TextKindsTest, AFormulaBodyMustFitTheDeclaredType) {
  EXPECT_FALSE(Expression("#Exp f(s : #In #String) : Length {\ns\n}"));
  EXPECT_EQ(errorClass_, "ZOTJubTypeConflict");
  // The type found comes first, then the declared one.
  EXPECT_EQ(LastErrorParams(), (std::vector<std::string>{"String", "Length"}));
  EXPECT_EQ(storedLine_, 3);   // the closing brace

  // A body whose type is not known is accepted.
  Declare("u", ZOTJubContext::UndefinedType);
  EXPECT_TRUE(Expression("#Exp f() : Length {\nu\n}")) << errorClass_;
  // A Length body fits a Real result.
  EXPECT_TRUE(Expression("#Exp f(d : #In Length) : #Real {\nd\n}")) << errorClass_;
}

TEST_F(TextKindsTest, ARuleReturnsAValueOnlyAsAReusableFunction) {
  ASSERT_TRUE(Expression("#Prog p() : #Integer {\n}")) << errorClass_;
  // Outside the reusable context the declared #Integer is no error; it is replaced by Void.
  EXPECT_EQ(Returned(term_->Signature()), "Void");
  // The setting stays on the context for later parses, so the plain case has to run before it.
  context_->SetReusableFunctionContext(1);
  ASSERT_TRUE(Expression("#Prog p() : #Integer {\n}")) << errorClass_;
  EXPECT_EQ(Returned(term_->Signature()), "Integer");
  EXPECT_TRUE(term_->Signature()->EvalFunction());
}

TEST_F(TextKindsTest, ACheckEditOfAPlainValueComparesItWithTrue) {
  Operator("<", ZOTParmDictionary::BooleanType, ZOTParmDictionary::RealType, ZOTParmDictionary::RealType);
  ZOTIJubFvar_var flag = Declare("flag", ZOTParmDictionary::BooleanType);
  Declare("r", ZOTParmDictionary::RealType);
  ASSERT_TRUE(Edit("#ChkEd", "flag")) << errorClass_;
  // A lone Boolean variable is no predicate, so it is wrapped as "flag == true", with the constant
  // as second operand. The comparison "r < 3" further down already is one and stays as it is.
  EXPECT_EQ(SignatureName(term_), "==");
  ASSERT_EQ(SubCount(term_), 2);
  EXPECT_TRUE(Same(Sub(term_, 1), flag));
  EXPECT_TRUE(ZOTJubFvarImpl(Sub(term_, 2).get())->Value()->AsBoolean());

  ASSERT_TRUE(Edit("#ChkEd", "r < 3")) << errorClass_;
  EXPECT_EQ(SignatureName(term_), "<");
}

TEST_F(TextKindsTest, AMatrixTextGivesTheInitialisationOfItsRowsAndColumns) {
  ASSERT_TRUE(Expression("#Mat {[1, 2, 3; 4, 5, 6]}")) << errorClass_;
  ASSERT_TRUE(term_);
  EXPECT_EQ(SignatureName(term_), "matrixInit");
  EXPECT_EQ(TypeName(term_), "Matrix");
  // The signature has one argument for each element, so its size follows the literal: 2 rows of 3
  // give 6.
  EXPECT_EQ(term_->Signature()->Prototype()->Size(), 6);
  ASSERT_EQ(SubCount(term_), 6);
  // Elements are stored row by row. Place 4 is the first element of the second row, (2 - 1) * 3 +
  // 1, whose value here is also 4.
  EXPECT_EQ(ZOTJubFvarImpl(Sub(term_, 4).get())->Value()->AsInteger(), 4);
  EXPECT_EQ(MatrixSize(term_), "2x3");

  ASSERT_TRUE(Expression("#Mat {[1, 2, 3]}")) << errorClass_;
  // A single line changes the type to Vector, but the evaluator still sees a matrix of one row.
  EXPECT_EQ(TypeName(term_), "Vector");
  EXPECT_EQ(MatrixSize(term_), "1x3");
}

TEST_F(TextKindsTest, MatrixElementsMustBeNumbersAndLinesOfOneLength) {
  Declare("s", ZOTParmDictionary::StringType);
  EXPECT_FALSE(Edit("#ExpEd", "[1, 2, 3;\n 4, 5]"));
  EXPECT_EQ(errorClass_, "ZOTJubBadElementNumberInMatrixLine");
  // The first line sets the length at 3 elements and the second brings only 2, so the error
  // belongs to the second.
  EXPECT_EQ(storedLine_, 3);   // the second line of the text, after the header's

  EXPECT_FALSE(Edit("#ExpEd", "[1, s]"));
  EXPECT_EQ(errorClass_, "ZOTJubBadKindOfArgInMatrix");
  EXPECT_EQ(context_->GetParseError()->GetMessage(),
            ZOTGetNlsString("ZOTWibMathsLibrary", "BadArgInMatrix", {ZOTUnicodeString("s")}));
}

// A pass that stops inside a matrix literal for another reason (here an unknown name) must not
// hand its elements and counts to the next literal parsed by the same context.
TEST_F(TextKindsTest, AMatrixLeftUnfinishedByAFailedPassDoesNotReachTheNextOne) {
  // The pass stops with one full row and the 3 of the second row already read. If these stayed,
  // the next literal would begin with three elements too many and could not come out as 4 elements
  // in 2x2.
  EXPECT_FALSE(Edit("#ExpEd", "[1, 2; 3, nowhere]"));
  EXPECT_EQ(errorClass_, "ZOTJubNonExistingVariable");
  ASSERT_TRUE(Edit("#ExpEd", "[1, 2; 3, 4]")) << errorClass_;
  EXPECT_EQ(SubCount(term_), 4);
  EXPECT_EQ(MatrixSize(term_), "2x2");
}

}  // namespace
