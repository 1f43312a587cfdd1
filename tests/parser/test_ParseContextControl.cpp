// Control statements parsed through the real parse context: the shapes of if/else chains, the
// declarative and the one-line condition with their type checks, the three loops with their
// type errors (also a loop started by something that is not an assignment), and break.
#include "ParseContextTextsSupport.h"

#include "ZOTEnv.h"
#include "ZOTGoxEvaluationError.h"

namespace {

// Fixture of the control statement tests. SetUp declares a fixed vocabulary of operators and typed
// variables, and each test parses texts that use those names. The variable types carry the cases:
// c1 and c2 are valid conditions, i a valid loop counter and l a valid collection, while r and x
// are Real and serve where a Boolean, an Integer or a List is required.
class ControlTest : public TextsTest {
protected:
  void SetUp() override {
    TextsTest::SetUp();
    const ZOTIJubType_var integer = ZOTParmDictionary::IntegerType, real = ZOTParmDictionary::RealType;
    Assignment(real, real);
    Assignment(integer, integer);
    // "<" exists for Integer and for Real pairs, so both "i < 3" and "r < 3" resolve. A loop text
    // refused over r therefore fails on the loop's own type check, not on the operator lookup.
    Operator("<", ZOTParmDictionary::BooleanType, integer, integer);
    Operator("<", ZOTParmDictionary::BooleanType, real, real);
    Operator("+", integer, integer, integer);
    c1_ = Declare("c1", ZOTParmDictionary::BooleanType);
    c2_ = Declare("c2", ZOTParmDictionary::BooleanType);
    i_ = Declare("i", integer);
    r_ = Declare("r", real);
    l_ = Declare("l", ZOTParmDictionary::ListType);
    Declare("x", real);
    Declare("e", real);
    Declare("s", ZOTParmDictionary::StringType);
    Declare("u", ZOTJubContext::UndefinedType);
    Declare("g", NewType("Gizmo", nullptr));   // a root of its own: no type in common with any other
    // The kind texts are taken from TypeSignature instead of being spelled out, so the expected
    // error parameters follow its wording.
    K = ZOTGoxEvaluationError::TypeSignature(6).ConvertToUTF8();
    Op = ZOTGoxEvaluationError::TypeSignature(3).ConvertToUTF8();
  }
  // The first statement of a program edit text.
  bool Statement(const std::string& text) {
    // The result is kept first because statement_ is refreshed after a failed parse too. A refused
    // text can leave term_ empty, so statement_ means something only when this returns true.
    const bool ok = Edit("#ProgEd", text);
    statement_ = Sub(term_, 1);
    return ok;
  }
  // Nodes are recognised by identity: the term must carry the very signature object the method
  // dictionary holds for that node. An empty term gives false, so a missing branch fails the
  // expectation instead of crashing.
  static bool Is(const ZOTIJubTerm_var& term, ZOTJubMethodDictionary::IfThenElseNode node) {
    return term && term->Signature().get() == ZOTJubMethodDictionary::GetMethodDictionary()->GetMethodIfThenElse(node).get();
  }
  std::string Message() const {
    return context_->GetParseError() ? context_->GetParseError()->GetMessage().ConvertToUTF8() : std::string();
  }

  ZOTIJubFvar_var c1_, c2_, i_, r_, l_;
  ZOTIJubTerm_var statement_;
  std::string K, Op;
};

TEST_F(ControlTest, AnIfElseIfElseChainNestsItsNodes) {
  using D = ZOTJubMethodDictionary;
  ASSERT_TRUE(Statement("if c1 { x = 1 } else if c2 { x = 2 } else { x = 3 }")) << errorClass_;
  ASSERT_TRUE(Is(statement_, D::IfThenElse));
  ASSERT_EQ(SubCount(statement_), 3);
  EXPECT_TRUE(Same(Sub(statement_, 1), c1_));
  // The then part is a block, so the assignment is one level further down, as the block's first
  // term.
  EXPECT_EQ(SignatureName(Sub(Sub(statement_, 2), 1)), "=");

  // The rest of the chain hangs in the third place of the node before it: if holds else-if, which
  // in turn holds else.
  const ZOTIJubTerm_var elseIf = Sub(statement_, 3);
  ASSERT_TRUE(Is(elseIf, D::ElseIfElse));
  ASSERT_EQ(SubCount(elseIf), 3);
  EXPECT_TRUE(Same(Sub(elseIf, 1), c2_));

  const ZOTIJubTerm_var last = Sub(elseIf, 3);
  // The else node has no condition, so its block is term 1, not term 2 as in the other nodes.
  ASSERT_TRUE(Is(last, D::Else));
  ASSERT_EQ(SubCount(last), 1);
  EXPECT_EQ(SignatureName(Sub(Sub(last, 1), 1)), "=");

  // Without a final else the chain ends in the two-part nodes.
  ASSERT_TRUE(Statement("if c1 { x = 1 } else if c2 { x = 2 }"));
  // The first node is still the three-part kind, because the else-if fills its third place; only
  // the last node of the chain changes kind.
  EXPECT_TRUE(Is(statement_, D::IfThenElse));
  EXPECT_TRUE(Is(Sub(statement_, 3), D::ElseIf));
  ASSERT_TRUE(Statement("if c1 { x = 1 }"));
  EXPECT_TRUE(Is(statement_, D::IfThen));
  EXPECT_EQ(SubCount(statement_), 2);
}

TEST_F(ControlTest, ANonBooleanConditionFailsOnTheLineBeforeItsThenPart) {
  EXPECT_FALSE(Statement("x = 0\n\nif c1 { x = 1 }\nelse if r\n{ x = 2 }"));
  EXPECT_EQ(errorClass_, "ZOTJubNotParsable");
  EXPECT_EQ(storedLine_, 4);
  EXPECT_FALSE(Statement("if x { x = 1 }"));
  EXPECT_EQ(errorClass_, "ZOTJubNotParsable");
}

TEST_F(ControlTest, TheThreeLoopsTakeTheirTermsInOrder) {
  using D = ZOTJubMethodDictionary;
  ASSERT_TRUE(Statement("for e inside l { x = 1 }")) << errorClass_;
  ASSERT_TRUE(Is(statement_, D::For));
  ASSERT_EQ(SubCount(statement_), 3);
  EXPECT_TRUE(Same(Sub(statement_, 2), l_));

  ASSERT_TRUE(Statement("for i while i < 3 { i = i + 1 }")) << errorClass_;
  ASSERT_TRUE(Is(statement_, D::ForWhile));
  ASSERT_EQ(SubCount(statement_), 3);
  EXPECT_TRUE(Same(Sub(statement_, 1), i_));
  EXPECT_EQ(SignatureName(Sub(statement_, 2)), "<");

  ASSERT_TRUE(Statement("for i = 0 while i < 3 { i = i + 1 }")) << errorClass_;
  ASSERT_TRUE(Is(statement_, D::ForWhileWithInit));
  // The initial assignment takes place 2 and pushes the condition to place 3, so the block becomes
  // the fourth term. The variable appears twice: alone as term 1 and as the target inside the
  // assignment.
  ASSERT_EQ(SubCount(statement_), 4);
  EXPECT_TRUE(Same(Sub(statement_, 1), i_));
  EXPECT_EQ(SignatureName(Sub(statement_, 2)), "=");
  EXPECT_TRUE(Same(Sub(Sub(statement_, 2), 1), i_));
  EXPECT_EQ(SignatureName(Sub(statement_, 3)), "<");

  ASSERT_TRUE(Statement("for i while i < 3 { break }")) << errorClass_;
  // The break must survive as a term of the loop's block; an empty block would fail here.
  EXPECT_TRUE(Sub(Sub(statement_, 3), 1));
}

// A collection whose type is not settled yet (a light formula's free name) is told to be a list.
TEST_F(ControlTest, ALoopOverAnUndeterminedVariableMakesItAList) {
  ZOTIJubFvar_var w = Declare("w", ZOTJubContext::UndeterminedType);
  ASSERT_TRUE(Statement("for e inside w { x = 1 }")) << errorClass_;
  // The count is asserted first because the index operator on the next line would insert an empty
  // entry for an unknown key and then dereference it.
  ASSERT_EQ(texts_.variableTypes.count(w.get()), 1u);
  EXPECT_TRUE(texts_.variableTypes[w.get()]->Isa(ZOTParmDictionary::ListType.get()));
}

TEST_F(ControlTest, WithoutControlStatementsExitIsAName) {
  ZOTIJubFvar_var exitVariable = Declare("exit", ZOTParmDictionary::RealType);
  ZOTSetEnvProvider(ZOTMapEnvProvider({{"WibNoControlStatement", ""}}));
  // The switch is cached, so it has to be reset after the provider is installed, and again after
  // it is removed, or the next tests would keep the value read here.
  ZOTCachedSwitch::ResetForTests();
  const bool ok = Edit("#ExpEd", "exit");
  // The environment is restored before any assertion, since a failing ASSERT_TRUE leaves the test
  // at once and would skip the cleanup.
  ZOTSetEnvProvider(nullptr);
  ZOTCachedSwitch::ResetForTests();
  ASSERT_TRUE(ok) << errorClass_;
  EXPECT_TRUE(Same(term_, exitVariable));
}

TEST_F(ControlTest, LoopsCheckTheirCollectionConditionAndVariableTypes) {
  struct Case {
    const char* text;
    std::vector<std::string> params;   // rank, kind text, name, expected type, actual type
  } cases[] = {
      {"for e inside r { x = 1 }", {"2", K, "for", "List", "Real"}},
      {"for r while r < 3 { x = 1 }", {"2", K, "for", "Integer", "Real"}},
      {"for i while i { x = 1 }", {"2", K, "for", "Boolean", "Integer"}},
      {"for r = 0 while i < 3 { x = 1 }", {"1", Op, "=", "Integer", "Real"}},
      {"for i = 0 while i { x = 1 }", {"2", K, "for", "Boolean", "Integer"}},
  };
  // Collection, loop variable and condition errors all carry rank 2, so the expected type tells
  // them apart: List, Integer or Boolean. Only the Real start "r = 0" is reported by the "="
  // itself, at rank 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(Statement(c.text));
    EXPECT_EQ(errorClass_, "ZOTJubBadKindOfArg");
    EXPECT_EQ(LastErrorKey(), "ZOTJubBadKindOfArg1");
    EXPECT_EQ(LastErrorParams(), c.params);
    EXPECT_EQ(storedLine_, 1);   // "#ProgEd" and the text share line 1
  }
}

// A loop can only start with an assignment. A start without a signature of its own (a control
// statement) must be refused as well: dropping it left the loop without a term.
TEST_F(ControlTest, ALoopStartedByAnythingButAnAssignmentIsRefused) {
  // f is declared so that its call is valid on its own; the refusal then comes from the loop rule
  // and not from an unknown name.
  Function("f", ZOTParmDictionary::IntegerType, {});
  const std::string refused = ZOTGetNlsString("ZOTWibParseErrors", "ExprIsNotAffectationForWithInit").ConvertToUTF8();
  for (const char* text : {"for f() while i < 3 { x = 1 }", "for break while i < 3 { x = 1 }",
                           "for exit while i < 3 { x = 1 }", "for set i = 0 while i < 3 { x = 1 }"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Statement(text));
    EXPECT_FALSE(term_);
    EXPECT_EQ(errorClass_, "ZOTJubNotParsable");
    EXPECT_EQ(Message(), refused);
    EXPECT_EQ(storedLine_, 1);
  }
}

TEST_F(ControlTest, AOneLineConditionTakesTheCommonTypeOfItsValues) {
  ASSERT_TRUE(Edit("#ExpEd", "c1 ? 1 ; 2.5")) << errorClass_;
  // The values are Integer and Real, whose common type is Real, and the signature's name carries
  // that type.
  EXPECT_EQ(SignatureName(term_), "_single_line_if_else_Real_");
  ASSERT_EQ(SubCount(term_), 3);
  EXPECT_TRUE(Same(Sub(term_, 1), c1_));

  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"r ? 1 ; 2", "Boolean expression expected."},
      {"c1 ? s ; g", "No commmon type between s and g."},
      {"c1 ? u ; u", "Undefined type: u. Use a cast."},
  };
  // Messages are compared letter for letter, so a changed wording must be changed here as well.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(Edit("#ExpEd", c.text));
    EXPECT_EQ(errorClass_, "ZOTJubNotParsable");
    EXPECT_EQ(Message(), c.message);
  }
}

TEST_F(ControlTest, ADeclarativeConditionNeedsABooleanPremise) {
  ASSERT_TRUE(Edit("#ChkEd", "if c1 then c2")) << errorClass_;
  EXPECT_EQ(term_->Signature().get(), ZOTJubMethodDictionary::GetMethodDictionary()->GetMethodIfThenDeclarative().get());
  ASSERT_EQ(SubCount(term_), 2);
  // Both parts are the variables themselves, with no block around the conclusion as there is in a
  // then part between braces.
  EXPECT_TRUE(Same(Sub(term_, 1), c1_));
  EXPECT_TRUE(Same(Sub(term_, 2), c2_));

  EXPECT_FALSE(Edit("#ChkEd", "if r then c2"));
  EXPECT_EQ(errorClass_, "ZOTJubNotParsable");
}

}  // namespace
