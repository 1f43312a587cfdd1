// The parse context's actions called one by one: common types, types by name, parameter
// frames, keywords, local declarations, assignments and their fallbacks, comparisons without a
// registered operator, constants written into, casts, precise resolution errors, and the term
// factory's builders.
#include "ParseContextTestSupport.h"

#include "ZOTEnv.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTJubFvar.h"
#include "ZOTJubParseErrors.h"
#include "ZOTJubSignature.h"
#include "ZOTJubSignatureFromExprTree.h"

namespace {

// A context whose protected parts the tests reach.
class OpenContext : public BodyContext {
public:
  using BodyContext::BodyContext;
  using ZOTJUBExpressionParseContext::GetParameters;
  using ZOTJUBExpressionParseContext::RaiseAccurateError;
};

// Fixture that gives each test a new context, built on the term factory and the majordome that the
// base fixture supplies. Variables and types made through its helpers are therefore visible to the
// context under test.
class ActionsTest : public ParseContextTest {
protected:
  void SetUp() override {
    // The base has to be set up first, because the context is constructed from its terms_ and
    // majordome_.
    ParseContextTest::SetUp();
    context_ = std::make_unique<OpenContext>(terms_, majordome_);
  }
  void TearDown() override {
    // The context goes before the base is torn down, the reverse of SetUp, so that it does not
    // outlive the set-up it was built on.
    context_.reset();
    ParseContextTest::TearDown();
  }
  // Declares the variable with the majordome and wraps that same object as a term. Tests can then
  // pass it as an operand and later check by pointer that the built term holds this very variable.
  ZOTIJubTerm_var Var(const char* name, const ZOTIJubType_var& type) {
    return ZOTIJubTerm_var(majordome_.Declare(name, type));
  }
  // Registers a type in the global type dictionary, below the given parent. A null parent is
  // accepted and gives a type with a root of its own, which the equality test relies on.
  static ZOTIJubType_var NewType(const char* name, const ZOTIJubType_var& parent) {
    ZOTIType_var p;
    p = parent;
    ZOTIType_var made;
    ZOTGlobalFunctions::GetTypeDictionary()->CreateType(name, name, p, made, nullptr, nullptr);
    return ZOTIJubType_var(made);
  }
  std::unique_ptr<OpenContext> context_;
};

// ---- typing ------------------------------------------------------------------------------------

TEST_F(ActionsTest, CommonTypeIsTheNearestSharedAncestor) {
  const ZOTIJubType_var real = ZOTParmDictionary::RealType, integer = ZOTParmDictionary::IntegerType,
                        length = ZOTParmDictionary::LengthType, angle = ZOTParmDictionary::AngleType,
                        text = ZOTParmDictionary::StringType, undefined = ZOTJubContext::UndefinedType,
                        dimension = ZOTParmDictionary::DimensionType, voidType = ZOTParmDictionary::VoidType,
                        object = ZOTJubContext::ObjectType;
  // Each row gives two operand types and the type they should share. Swapped pairs such as
  // Integer/Real and Real/Integer show that the order does not matter. Length and Angle meet at
  // the dimension type, while Length and Integer meet only at Real. The undefined type yields to
  // the other side.
  struct Case {
    ZOTIJubType_var a, b, common;
  } cases[] = {{integer, real, real},   {real, integer, real},     {length, angle, dimension},
               {undefined, text, text}, {text, undefined, text},   {length, integer, real},
               {voidType, object, object},   {voidType, integer, object}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a->Name().ConvertToUTF8() + " / " + c.b->Name().ConvertToUTF8());
    ZOTIJubType_var common;
    // The return value is a status and not a truth value: 0 means that a common type was found and
    // written to the last argument, 1 that there is none.
    EXPECT_EQ(context_->GetCommonType(c.a, c.b, common), c.common ? 0 : 1);
    // Types are compared by pointer, so the call must hand back the registered type itself and not
    // an equal one.
    EXPECT_EQ(common.get(), c.common.get());
  }
}

TEST_F(ActionsTest, TypeWordsAndNamesGiveTheirTypesAndUnknownNamesOneUnknownType) {
  EXPECT_TRUE(context_->MakeExprType(ZOTJubCppParseType::Integer)->Isa(ZOTParmDictionary::IntegerType.get()));
  EXPECT_TRUE(context_->MakeExprType(ZOTJubCppParseType::Void)->Isa(ZOTParmDictionary::VoidType.get()));
  EXPECT_TRUE(context_->MakeExprType(ZOTUnicodeString("Length"))->Isa(ZOTParmDictionary::LengthType.get()));
  // This check has to stand before the unknown names below. Known types leave the signature
  // information valid, and a single unknown name marks it invalid.
  EXPECT_FALSE(ZOTJubSigInfoHas(majordome_.GetSignatureInfo(), ZOTJubSigInfoInvalid));
  // The value 2 is not accepted as a type word and throws, unlike an unknown type name, which gets
  // a placeholder type.
  EXPECT_THROW(context_->MakeExprType(static_cast<ZOTJubCppParseType::Types>(2)), ZOTErrorException);

  ZOTIJubType_var first = context_->MakeExprType(ZOTUnicodeString("NoSuchType"));
  ZOTIJubType_var second = context_->MakeExprType(ZOTUnicodeString("NoOtherType"));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Name(), ZOTUnicodeString("Unknown"));
  // Both unknown names share one placeholder object called "Unknown". The original names are not
  // kept in it, so the type alone cannot tell which name failed.
  EXPECT_EQ(first.get(), second.get());
  // An unknown name does not throw here. The invalid flag in the majordome's signature information
  // is what records the failure.
  EXPECT_TRUE(ZOTJubSigInfoHas(majordome_.GetSignatureInfo(), ZOTJubSigInfoInvalid));
}

// ---- frames ------------------------------------------------------------------------------------

TEST_F(ActionsTest, InnerArgumentListsTakeOnlyTheirOwnTerms) {
  ZOTIJubTerm_var a = context_->MakeExprReal(1), b = context_->MakeExprReal(2), c = context_->MakeExprReal(3);
  // Opening a list marks where its own terms begin, and GetParameters takes the terms back to the
  // latest mark and closes that list. Each open in this test is therefore matched by one
  // GetParameters.
  context_->OpenParameterList();
  context_->AddParameter(a, 0);
  context_->OpenParameterList();
  context_->AddParameter(b, 0);
  context_->AddParameter(c, 1);   // a declaration: kept apart
  // Only b comes back, since c was added with 1. The list counts from 1, so its single entry is
  // inner[1].
  ZOTListValZOTIJubTerm_var inner = context_->GetParameters();
  ASSERT_EQ(inner.Size(), 1);
  EXPECT_EQ(inner[1].get(), b.get());
  // The outer list holds a alone: neither the b already taken nor the c kept apart has slipped
  // into it.
  ZOTListValZOTIJubTerm_var outer = context_->GetParameters();
  ASSERT_EQ(outer.Size(), 1);
  EXPECT_EQ(outer[1].get(), a.get());
  // A list opened and taken at once is empty, even though earlier lists in the same context held
  // terms.
  context_->OpenParameterList();
  EXPECT_EQ(context_->GetParameters().Size(), 0);
  // An outer list goes on after an inner one closed; without an open list everything is taken.
  ZOTIJubTerm_var d = context_->MakeExprReal(4);
  context_->OpenParameterList();
  context_->AddParameter(a, 0);
  context_->OpenParameterList();
  context_->AddParameter(b, 0);
  context_->AddParameter(c, 0);
  ZOTListValZOTIJubTerm_var two = context_->GetParameters();
  ASSERT_EQ(two.Size(), 2);
  EXPECT_EQ(two[1].get(), b.get());
  EXPECT_EQ(two[2].get(), c.get());
  // The inner list has been taken, so d falls to the outer one again. The outer result is a, d,
  // without the b and c that were added in between.
  context_->AddParameter(d, 0);
  ZOTListValZOTIJubTerm_var around = context_->GetParameters();
  ASSERT_EQ(around.Size(), 2);
  EXPECT_EQ(around[1].get(), a.get());
  EXPECT_EQ(around[2].get(), d.get());
  // No list is open at this point. Both terms are still collected and handed over by one call, and
  // the next call finds nothing left.
  context_->AddParameter(b, 0);
  context_->AddParameter(d, 0);
  ZOTListValZOTIJubTerm_var unmarked = context_->GetParameters();
  ASSERT_EQ(unmarked.Size(), 2);
  EXPECT_EQ(unmarked[2].get(), d.get());
  EXPECT_EQ(context_->GetParameters().Size(), 0);

  // Index lists nest in the same way but are kept by separate calls. The inner list gives b first,
  // then the outer one gives a.
  context_->OpenIndexList();
  context_->AddIndexTerm(a);
  context_->OpenIndexList();
  context_->AddIndexTerm(b);
  EXPECT_EQ(context_->GetIndexTerms(), std::vector<ZOTIJubTerm_var>{b});
  EXPECT_EQ(context_->GetIndexTerms(), std::vector<ZOTIJubTerm_var>{a});
}

// ---- keywords and switches ---------------------------------------------------------------------

TEST_F(ActionsTest, ControlWordsAreNamesWhenDeclaredSwitchedOffOrInsideADeclaration) {
  // The words are passed in mixed case throughout this test, since the look-up of control words
  // ignores case.
  EXPECT_EQ(context_->IsKeywordAvailable("Break"), 1);
  // Between the start and the end of a declaration a control word may serve as a variable name, so
  // it is not available as a keyword. Ending the declaration gives it back.
  context_->StartVariableDeclaration();
  EXPECT_EQ(context_->IsKeywordAvailable("exit"), 0);
  context_->EndVariableDeclaration();
  EXPECT_EQ(context_->IsKeywordAvailable("exit"), 1);

  ZOTJubParseTool real(ZOTUnicodeString("Real"), 0);
  // Once a local called Continue exists, the word means that variable. The query in capitals shows
  // that the declared name is matched without regard to case too.
  context_->AddParamLocal(ZOTUnicodeString("Continue"), &real);
  EXPECT_EQ(context_->IsKeywordAvailable("CONTINUE"), 0);

  // Switch values are cached, so each change of the environment provider is followed by a reset.
  // Without the reset, the queries made earlier in this test could still decide the answer.
  ZOTSetEnvProvider(ZOTMapEnvProvider({{"WibNoControlStatement", ""}, {"WibIncludeDisabled", "0"}}));
  ZOTCachedSwitch::ResetForTests();
  EXPECT_EQ(context_->IsKeywordAvailable("BREAK"), 0);
  EXPECT_EQ(context_->IsIncludeEnabled(), 0);
  // The provider and the cache are global to the process, so both are put back here. The last
  // check also proves that includes are enabled when nothing is set.
  ZOTSetEnvProvider(nullptr);
  ZOTCachedSwitch::ResetForTests();
  EXPECT_EQ(context_->IsIncludeEnabled(), 1);
}

TEST_F(ActionsTest, TheLastTokenLineIsStoredOneReportLate) {
  // The first report only arms the delay and leaves the line at its starting value 1. The next
  // report beyond the stored line is stored and disarms the delay. So 3 arms, 1 is ignored, 4 is
  // stored, and 5 arms again while the line stays at 4.
  context_->StoreLastTokenLine(3);
  EXPECT_EQ(context_->lastTokenLine_, 1);
  context_->StoreLastTokenLine(1);   // not beyond the stored line: ignored, the delay stays armed
  EXPECT_EQ(context_->lastTokenLine_, 1);
  context_->StoreLastTokenLine(4);
  EXPECT_EQ(context_->lastTokenLine_, 4);
  EXPECT_EQ(context_->lastTokenLineDelay_, 0);
  context_->StoreLastTokenLine(5);
  EXPECT_EQ(context_->lastTokenLine_, 4);
}

// ---- local declarations ------------------------------------------------------------------------

TEST_F(ActionsTest, TypedLocalsStartAsTheirTypeRequires) {
  // Locals belong to a block, so one is opened before anything is declared.
  majordome_.StartBlock();
  ZOTJubParseTool text(ZOTUnicodeString("String"), 0), length(ZOTUnicodeString("Length"), 0),
      feature(ZOTUnicodeString("Feature"), 0);

  // A String local comes back as a bare variable that holds no value yet, so reading it must allow
  // for the unset state.
  ZOTIJubTerm_var s = context_->AddParamLocal(ZOTUnicodeString("S"), &text);
  ASSERT_TRUE(ZOTIJubFvar_var(s));
  EXPECT_FALSE(ZOTJubFvarImpl(s.get())->IsSet());

  // A Length local also comes back as a bare variable, but it already carries the value 0.
  ZOTIJubTerm_var l = context_->AddParamLocal(ZOTUnicodeString("L"), &length);
  ASSERT_TRUE(ZOTIJubFvar_var(l));
  ASSERT_TRUE(ZOTJubFvarImpl(l.get())->Value());
  EXPECT_DOUBLE_EQ(ZOTJubFvarImpl(l.get())->Value()->AsReal(), 0.0);

  // An object local starts as the constant NULL, through a set-assignment.
  ZOTIJubTerm_var o = context_->AddParamLocal(ZOTUnicodeString("O"), &feature);
  ASSERT_TRUE(o);
  EXPECT_FALSE(ZOTIJubFvar_var(o));
  // The declaration term is the assignment itself: its first sub-expression is the new variable
  // and its second the constant. Callers that need the variable must take it from there, because
  // the returned term is not a variable as it is for S and L.
  ZOTListValZOTIJubTerm_var* subs = o->SubExpressions();
  ASSERT_TRUE(subs && subs->Size() == 2);
  EXPECT_EQ(ZOTIJubFvar_var((*subs)[1])->Name(), ZOTUnicodeString("O"));
  EXPECT_EQ(ZOTIJubFvar_var((*subs)[2])->Name(), ZOTUnicodeString("NULL"));
  // The NULL used by the assignment can be found as a constant in the method dictionary after the
  // declaration.
  EXPECT_TRUE(ZOTJubMethodDictionary::GetMethodDictionary()->FindConstant(ZOTUnicodeString("NULL")));

  // Names are reported in lower case and in order of declaration, although they were declared in
  // capitals.
  EXPECT_EQ(context_->DeclaredNames(),
            (std::vector<ZOTUnicodeString>{ZOTUnicodeString("s"), ZOTUnicodeString("l"), ZOTUnicodeString("o")}));
}

TEST_F(ActionsTest, LocalsOfUnknownOrForbiddenTypesAndDuplicatesFail) {
  majordome_.StartBlock();
  ZOTJubParseTool real(ZOTUnicodeString("Real"), 0);
  // This first r succeeds and makes the last row of the table a duplicate.
  context_->AddParamLocal(ZOTUnicodeString("r"), &real);
  // The class and the key are checked apart because they differ in detail. A type name that is not
  // found and a type not allowed for locals raise the same class, and only the key tells them
  // apart.
  struct Case {
    const char* name;
    const char* type;
    const char* errorClass;
    const char* key;
  } cases[] = {{"a", "Nowhere", "ZOTJubNonExistingType", "ZOTJubNonExistingType"},
               {"b", "Magnitude", "ZOTJubNonExistingType", "ZOTJubBadType"},
               {"c", "Void", "ZOTJubNonExistingType", "ZOTJubBadType"},
               {"d", "UndefinedType", "ZOTJubNonExistingType", "ZOTJubBadType"},
               {"r", "Real", "ZOTJubDoublyDefinedVariable", "ZOTJubDoublyDefinedVariable"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ZOTJubParseTool type{ZOTUnicodeString(c.type), 0};
    EXPECT_THROW(context_->AddParamLocal(ZOTUnicodeString(c.name), &type), ZOTErrorException);
    EXPECT_EQ(LastErrorClass(), c.errorClass);
    EXPECT_EQ(LastErrorKey(), c.key);
    // The failure is not only thrown: the context also keeps it as its parse error.
    EXPECT_NE(context_->GetParseError(), nullptr);
  }
}

TEST_F(ActionsTest, ALocalWithAnInitialValueIsAnAssignmentOfItsType) {
  majordome_.StartBlock();
  // An assignment needs an operator to resolve to, so one for two Reals is registered first. Its
  // first argument is then set to Out because the left side is written.
  ZOTIJubSignature_var assign = Operator("=", ZOTParmDictionary::VoidType, ZOTParmDictionary::RealType,
                                         ZOTParmDictionary::RealType);
  ZOTListValZOTBaseUnknown_var* prototype = assign->Prototype();
  ZOTIJubArg_var((*prototype)[1])->SetMode(ZOTIJubArg::Out);
  ZOTIJubTerm_var value = context_->MakeExprReal(2.5);
  // This overload takes a term in place of a type name. The variable gets its type from the value,
  // so 2.5 makes k a Real, and the result is the assignment of the value to k.
  ZOTIJubTerm_var declaration = context_->AddParamLocal(ZOTUnicodeString("k"), value);
  ASSERT_TRUE(declaration);
  EXPECT_EQ(declaration->Signature()->Name(), ZOTUnicodeString("="));
  ZOTIJubFvar_var k((*declaration->SubExpressions())[1]);
  EXPECT_TRUE(k->ReturnedArg()->Type()->Isa(ZOTParmDictionary::RealType.get()));
}

// ---- assignments and comparisons -----------------------------------------------------------------

TEST_F(ActionsTest, AssignmentsWithoutARegisteredOperatorFollowTheLanguageVersion) {
  ZOTIJubType_var colour = NewType("Colour", ZOTParmDictionary::EnumType);
  ZOTIJubTerm_var text = Var("text", ZOTParmDictionary::StringType);
  ZOTIJubTerm_var real = Var("real", ZOTParmDictionary::RealType);
  ZOTIJubTerm_var flag = Var("flag", ZOTParmDictionary::BooleanType);
  ZOTIJubTerm_var shade = Var("shade", colour);
  // No assignment operator is registered by this test for these pairs, so the outcome depends on
  // the fallback that the language version allows.
  struct Case {
    ZOTIJubTerm_var left, right;
    bool refusedInVersion1;   // the built-in assignments may take the enumeration form already
  } cases[] = {{text, real, true}, {text, flag, true}, {shade, text, false}};
  // Version 1 refuses the two String targets, and version 2 builds an assignment for all three
  // rows. The enumeration row is run under version 1 without any expectation, since either outcome
  // is accepted there.
  for (int version : {1, 2}) {
    ZOTJubExprServices::LanguageVersion = version;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.left->Name().ConvertToUTF8() + " = " + c.right->Name().ConvertToUTF8() + " v" +
                   std::to_string(version));
      if (version == 1 && c.refusedInVersion1) {
        EXPECT_THROW(context_->MakeExprAffectation(c.left, c.right, 0), ZOTErrorException);
        EXPECT_EQ(LastErrorClass(), "ZOTJubBadKindOfArg");
        EXPECT_EQ(LastErrorKey(), "ZOTJubBadKindOfArg4");
        // The parameters are the type of the left side, then that of the right. For text = real
        // they are "String" and "Real".
        EXPECT_EQ(LastErrorParams(), (std::vector<std::string>{"String", c.right->ReturnedArg()->Type()->Name().ConvertToUTF8()}));
      } else if (version == 2) {
        ZOTIJubTerm_var assignment = context_->MakeExprAffectation(c.left, c.right, 0);
        ASSERT_TRUE(assignment);
        EXPECT_EQ(assignment->Signature()->Name(), ZOTUnicodeString("="));
        // The left operand must be the declared variable itself and not a copy, as an assignment
        // to a copy would not reach it.
        EXPECT_EQ(ZOTIJubFvar_var((*assignment->SubExpressions())[1]).get(), ZOTIJubFvar_var(c.left).get());
      }
    }
  }
}

TEST_F(ActionsTest, AssigningToAConstantIsReportedWithTheArgumentRank) {
  ZOTIJubSignature_var assign = Operator("=", ZOTParmDictionary::VoidType, ZOTParmDictionary::RealType,
                                         ZOTParmDictionary::RealType);
  // The Out mode is what makes a constant on the left an error: the call matches by type, and then
  // the written argument turns out to be a constant.
  ZOTIJubArg_var((*assign->Prototype())[1])->SetMode(ZOTIJubArg::Out);
  ZOTIJubTerm_var constant = context_->MakeExprReal(1.5);
  EXPECT_THROW(context_->MakeExprAffectation(constant, Var("x", ZOTParmDictionary::RealType), 0), ZOTErrorException);
  EXPECT_EQ(LastErrorClass(), "ZOTJubConstantModified");
  const std::vector<std::string> params = LastErrorParams();
  // Three parameters are expected. The first is the position of the constant in the argument list,
  // counted from 1, and the last is the operator's name. The middle one is not checked.
  ASSERT_EQ(params.size(), 3u);
  EXPECT_EQ(params[0], "1");   // the rank
  EXPECT_EQ(params[2], "=");
}

TEST_F(ActionsTest, EqualityOfAUserTypeWithoutOperatorIsGeneratedLocally) {
  // A type of a root of its own: no registered equality takes it.
  ZOTIJubType_var part = NewType("Gizmo", nullptr);
  ZOTIJubTerm_var a = Var("a", part), b = Var("b", part);
  // The last argument picks the operator: true gives "==" and false gives "<>". Two operands of
  // the same user type are enough for the context to make a signature itself.
  ZOTIJubTerm_var equal = context_->MakeExprComparison(a, b, true);
  ASSERT_TRUE(equal);
  EXPECT_EQ(equal->Signature()->Name(), ZOTUnicodeString("=="));
  ZOTIJubArg_var first((*equal->Signature()->Prototype())[1]);
  // The generated signature must be typed for Gizmo itself, not for some wider type.
  EXPECT_TRUE(first->Type()->Isa(part));
  EXPECT_EQ(context_->MakeExprComparison(a, b, false)->Signature()->Name(), ZOTUnicodeString("<>"));

  // Unrelated types have no common type: the comparison error.
  EXPECT_THROW(context_->MakeExprComparison(a, Var("s", ZOTParmDictionary::StringType), true), ZOTErrorException);
  EXPECT_EQ(LastErrorKey(), "ZOTJubBadKindOfArg3");
}

TEST_F(ActionsTest, CompatibleTypesAskTheMajordomeForUndeterminedVariables) {
  ZOTIJubFvar_var free = majordome_.Declare("free", ZOTJubContext::UndeterminedType);
  ZOTIJubTerm_var length = Var("l", ZOTParmDictionary::LengthType), real = Var("r", ZOTParmDictionary::RealType),
                  text = Var("t", ZOTParmDictionary::StringType);
  // This is the answer the majordome will give when it is asked for the type of the undetermined
  // variable.
  majordome_.variableTypes[free.get()] = ZOTParmDictionary::LengthType;
  struct Case {
    ZOTIJubTerm_var a, b;
    // Mode 1 is the comparison and mode 0 the assignment. With Length and Real, mode 1 gives
    // Length in either order. Mode 0 gives Length only when Length comes first, as a Real fits a
    // Length target but a Length does not fit a Real one.
    int mode;
    ZOTIJubType_var expected;   // null: none
  } cases[] = {{ZOTIJubTerm_var(free), length, 1, ZOTParmDictionary::LengthType},
               // a comparison takes either side's fit; an assignment only the second operand's
               {length, real, 1, ZOTParmDictionary::LengthType},
               {real, length, 1, ZOTParmDictionary::LengthType},
               {length, real, 0, ZOTParmDictionary::LengthType},
               {real, length, 0, nullptr},
               {text, real, 1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a->Name().ConvertToUTF8() + " ~ " + c.b->Name().ConvertToUTF8() + " mode " + std::to_string(c.mode));
    ZOTListValZOTIJubTerm_var arguments;
    arguments.Append(c.a);
    arguments.Append(c.b);
    // Actual arguments are wrapped together with the majordome, which lets the type of an
    // undetermined variable be asked for during the comparison.
    ZOTJubSignatureFromExprTree actuals(nullptr, nullptr, &arguments, &majordome_);
    ZOTIJubType_var type;
    // The status and the output must agree: on failure the type stays empty.
    EXPECT_EQ(actuals.CompatibleType(c.mode, type) != ZOTJub::False, c.expected != nullptr);
    EXPECT_EQ(type.get(), c.expected.get());
  }
  // Only the first row holds an undetermined variable, so exactly one question is expected.
  // Operands with a known type must not cause any.
  EXPECT_EQ(majordome_.typeQuestions, 1);
}

TEST_F(ActionsTest, ACastToAMagnitudeCarriesItsUnit) {
  ZOTJubParseTool length(ZOTUnicodeString("Length"), 0), nowhere(ZOTUnicodeString("Nowhere"), 0);
  ZOTIJubTerm_var cast = context_->MakeExprCast(Var("x", ZOTParmDictionary::RealType), &length);
  ASSERT_TRUE(cast);
  EXPECT_EQ(cast->Signature()->Name(), ZOTUnicodeString("cast"));
  EXPECT_TRUE(cast->ReturnedArg()->Type()->Isa(ZOTParmDictionary::LengthType.get()));
  // The cast has two sub-expressions, the operand and a string constant that names the magnitude,
  // here "Length".
  ZOTListValZOTIJubTerm_var* subs = cast->SubExpressions();
  ASSERT_EQ(subs->Size(), 2);
  EXPECT_EQ(ZOTJubFvarImpl((*subs)[2].get())->Value()->AsString(), ZOTUnicodeString("Length"));

  EXPECT_THROW(context_->MakeExprCast(Var("y", ZOTParmDictionary::RealType), &nowhere), ZOTErrorException);
  EXPECT_EQ(LastErrorClass(), "ZOTJubNonExistingType");
}

// ---- precise resolution errors -------------------------------------------------------------------

ZOTIJubSignature_var Sig(const char* name, std::initializer_list<ZOTIJubType_var> types, int optionalRank = 0) {
  // Builds a loose signature that is not registered anywhere by this helper. The arguments are all
  // of mode In and are named a1, a2 and so on.
  ZOTIJubSignature_var s = ZOTJubExprFactory::Current().CreateSignature(ZOTJubContext::FunctionType, ZOTUnicodeString(name));
  int k = 0;
  for (const ZOTIJubType_var& t : types)
    s->AddArgument(ZOTJubExprFactory::Current().CreateArg(t, ZOTUnicodeString("a") + ZOTUnicodeString::BuildFromNum(++k),
                                                          ZOTIJubArg::In));
  // A rank of 0 stands for no optional arguments and leaves the signature untouched.
  if (optionalRank) s->SetRankOfOptionalArguments(optionalRank);
  return s;
}

TEST_F(ActionsTest, FailedCallsReportTheMostPreciseError) {
  const ZOTIJubType_var real = ZOTParmDictionary::RealType, text = ZOTParmDictionary::StringType,
                        part = NewType("Body", ZOTParmDictionary::FeatureType);
  // The reports contain a text for the kind of signature. It is fetched by the same kind numbers
  // the rows use, 5 for functions and 4 for methods, so the test does not depend on its wording.
  const std::string F = ZOTGoxEvaluationError::TypeSignature(5).ConvertToUTF8();
  const std::string M = ZOTGoxEvaluationError::TypeSignature(4).ConvertToUTF8();
  // The candidate is the call as written and nearest is the closest known signature, or null when
  // there is none. Counts are reported as given, then expected: f(Real, Real) against f(Real)
  // yields "2", "1". Types are reported as expected, then given.
  struct Case {
    const char* label;
    ZOTIJubSignature_var candidate, nearest;
    int kind;
    const char* key;
    // For methods the object is the first prototype entry but is not counted. A wrong second entry
    // is thus reported as argument "1", and a method called on the object alone has "0" arguments.
    // With optional arguments a shorter call is no count error, and rank "0" with empty types
    // means that no single argument was at fault.
    std::vector<std::string> params;
  } cases[] = {
      {"no such function", Sig("f", {real}), nullptr, 5, "ZOTJubNonExistingMethod", {F, "f"}},
      {"one argument too many", Sig("f", {real, real}), Sig("f", {real}), 5, "ZOTJubBadNbArg1", {F, "f", "2", "1"}},
      {"wrong second argument", Sig("f", {real, text}), Sig("f", {real, real}), 5, "ZOTJubBadKindOfArg1",
       {"2", F, "f", "Real", "String"}},
      {"method on the wrong object", Sig("m", {text, real}), Sig("m", {part, real}), 4, "ZOTJubNonExistingMethod2",
       {M, "m", "Body", "String"}},
      {"method with a wrong argument", Sig("m", {part, text}), Sig("m", {part, real}), 4, "ZOTJubBadKindOfArg1",
       {"1", M, "m", "Real", "String"}},
      {"method counts leave the object out", Sig("m", {part}), Sig("m", {part, real}), 4, "ZOTJubBadNbArg1",
       {M, "m", "0", "1"}},
      {"optional arguments, wrong first", Sig("g", {real}), Sig("g", {text, real}, 1), 5, "ZOTJubBadKindOfArg1",
       {"1", F, "g", "String", "Real"}},
      {"optional arguments, all fitting", Sig("g", {real}), Sig("g", {real, real}, 1), 5, "ZOTJubBadKindOfArg1",
       {"0", F, "g", "", ""}},
  };
  // The rows are taken by non-const reference because the call empties the candidate it is given,
  // even though it leaves by an exception.
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_THROW(context_->RaiseAccurateError(c.candidate, c.nearest, c.kind), ZOTErrorException);
    EXPECT_FALSE(c.candidate);
    EXPECT_EQ(LastErrorKey(), c.key);
    EXPECT_EQ(LastErrorParams(), c.params);
  }
}

// ---- term builders -------------------------------------------------------------------------------

TEST_F(ActionsTest, TheInternalSignatureListsArgumentsModesAndResult) {
  ZOTIJubSignature_var s = ZOTJubExprFactory::Current().CreateSignature(ZOTJubContext::FunctionType, ZOTUnicodeString("f"));
  s->AddArgument(ZOTJubExprFactory::Current().CreateArg(ZOTParmDictionary::RealType, ZOTUnicodeString("x"), ZOTIJubArg::In));
  s->AddArgument(ZOTJubExprFactory::Current().CreateArg(ZOTParmDictionary::LengthType, ZOTUnicodeString("y"), ZOTIJubArg::Out));
  s->SetReturnedArg(ZOTJubExprFactory::Current().CreateArg(ZOTParmDictionary::BooleanType, ZOTUnicodeString("rc"), ZOTIJubArg::Out));
  // Each argument is written as name, mode and type, and the result by its type alone, without the
  // name rc or its mode. The text ends with a line break, which belongs to the expected value.
  EXPECT_EQ(terms_.ComputeInternalSignature(s).ConvertToUTF8(), "(x :  #In Real,y :  #Out Length) : Boolean\n");

  // An argument added after the result was set still appears in the list, before the result.
  s->AddArgument(ZOTJubExprFactory::Current().CreateArg(ZOTParmDictionary::StringType, ZOTUnicodeString("z"), ZOTIJubArg::InOut));
  EXPECT_EQ(terms_.ComputeInternalSignature(s).ConvertToUTF8(),
            "(x :  #In Real,y :  #Out Length,z :  #InOut String) : Boolean\n");
  // A null signature is treated as a fatal condition and not as an ordinary parse error, hence the
  // other exception type.
  EXPECT_THROW(terms_.ComputeInternalSignature(nullptr), FatalRaised);
}

TEST_F(ActionsTest, ConjunctionsAreShortCircuitTermsUnlessPredicateOperatorsAreAsked) {
  ZOTIJubTerm_var plain = terms_.And();
  ASSERT_TRUE(plain);
  EXPECT_TRUE(plain->GetImpl(1)->IsAKindOf("ZOTJubFctExprBool"));
  // With this switch set the same family of builders yields a predicate term. It is tried on Or,
  // while And above covers the default.
  ZOTSetEnvProvider(ZOTMapEnvProvider({{"WIB_PREDICATE_OP", ""}}));
  ZOTCachedSwitch::ResetForTests();
  ZOTIJubTerm_var predicate = terms_.Or();
  // The environment is restored before the first ASSERT, since a failing ASSERT leaves the test at
  // once and would otherwise leave the switch on for later tests.
  ZOTSetEnvProvider(nullptr);
  ZOTCachedSwitch::ResetForTests();
  ASSERT_TRUE(predicate);
  EXPECT_FALSE(predicate->GetImpl(1)->IsAKindOf("ZOTJubFctExprBool"));
  EXPECT_TRUE(predicate->Type()->IsaKindOf(ZOTJubContext::PredicateType.get()));
  EXPECT_EQ(predicate->Signature()->Name(), ZOTUnicodeString("or"));
}

TEST_F(ActionsTest, ForLoopsTakeTheirThreeTermsInOrder) {
  ZOTIJubTerm_var a = Var("i", ZOTParmDictionary::IntegerType), b = context_->MakeExprReal(3),
                  c = context_->MakeExprBoolean(1);
  struct Case {
    int kind;
    const char* name;
  } cases[] = {{0, "for"}, {1, "forwhile"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The kind only selects the operator's name, and the terms keep their places. They are
    // compared by pointer, so the loop must hold the given terms themselves.
    ZOTIJubTerm_var loop = terms_.For(a, b, c, k.kind);
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->Signature()->Name(), ZOTUnicodeString(k.name));
    ZOTListValZOTIJubTerm_var* subs = loop->SubExpressions();
    ASSERT_EQ(subs->Size(), 3);
    EXPECT_EQ((*subs)[1].get(), a.get());
    EXPECT_EQ((*subs)[3].get(), c.get());
  }
}

TEST_F(ActionsTest, AFunctionalExpressionBecomesWhatItsSignatureEvaluates) {
  ZOTIJubSignature_var s = Sig("f", {});
  ZOTIJubTerm_var block = terms_.Bloc(0);
  ASSERT_TRUE(block);
  EXPECT_FALSE(s->EvalFunction());
  // Besides returning the term, the call stores an evaluation function in the signature. The
  // checks before and after show that the signature had none until then.
  ZOTIJubTerm_var procedure = terms_.FunctionalExpression(s, block);
  ASSERT_TRUE(procedure);
  EXPECT_TRUE(procedure->Type()->IsaKindOf(ZOTJubContext::ValuationType.get()));
  EXPECT_TRUE(s->EvalFunction());
  // A null signature gives an empty term here, not an exception.
  EXPECT_FALSE(terms_.FunctionalExpression(nullptr, block));
  // A program needs a block as its body, so a plain constant is fatal. The block made with 1 is
  // accepted just below.
  EXPECT_THROW(terms_.Program(s, context_->MakeExprReal(1)), FatalRaised);
  ZOTIJubTerm_var program = terms_.Program(Sig("p", {}), terms_.Bloc(1));
  ASSERT_TRUE(program);
  EXPECT_TRUE(program->Type()->IsaKindOf(ZOTJubContext::ProgramType.get()));
}

TEST_F(ActionsTest, ConstraintsRefuseBodiesThatAreNotPredicates) {
  ZOTIJubSignature_var s = Sig("c", {});
  ZOTIJubSignature_var v = Sig("v", {});
  // The Real result makes this expression a valuation, which cannot be the body of a constraint.
  v->SetReturnedArg(ZOTJubExprFactory::Current().CreateArg(ZOTParmDictionary::RealType, ZOTUnicodeString("rc"), ZOTIJubArg::Out));
  ZOTIJubTerm_var valuation = ZOTJubExprFactory::Current().CreateFctExpr(v, ZOTJubContext::FunctionnalExprType, 0);
  ASSERT_TRUE(valuation);
  EXPECT_FALSE(terms_.Constraint(nullptr, valuation));
  // By default the wrong body is reported as an ordinary error that can be caught as such. With
  // JUB_ASSERT_CHECKTYPE set to "0" below, the same call ends in a fatal one, so the body is
  // refused either way.
  EXPECT_THROW(terms_.Constraint(s, valuation), ZOTErrorException);
  ZOTSetEnvProvider(ZOTMapEnvProvider({{"JUB_ASSERT_CHECKTYPE", "0"}}));
  ZOTCachedSwitch::ResetForTests();
  EXPECT_THROW(terms_.Constraint(s, valuation), FatalRaised);
  ZOTSetEnvProvider(nullptr);
  ZOTCachedSwitch::ResetForTests();
  // The text "abc" is the value of the constant and does not become its name.
  EXPECT_EQ(terms_.CstString(ZOTUnicodeString("abc"))->Name(), ZOTUnicodeString());
}

}  // namespace
