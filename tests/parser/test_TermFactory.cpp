// The term factory's text entry points: the header text of each kind, the error handed out as
// a copy the caller owns (a generic one when a failed parse stored none), the declared-argument
// Majordome, and the two text utilities.
#include "ParseContextTestSupport.h"

#include "ZOTJubExprFactory.h"
#include "ZOTJubMajordomeArg.h"
#include "ZOTJubSignature.h"
#include "ZOTJubStream.h"

#include <memory>

namespace {

// Captures the engine's output stream for the scope.
struct Captured {
  // Redirect hands back the stream it replaces, and keeping it lets nested or successive captures
  // each restore what they found.
  Captured() { previous = ZOTJubOStream::out.Redirect(&text); }
  // The old stream goes back before the member text is destroyed, so the engine's output does not
  // stay pointed at a dead buffer, even when a failed assertion leaves the scope early.
  ~Captured() { ZOTJubOStream::out.Redirect(previous); }
  std::string str() const { return text.bytes(); }
  ZOTJubOstrStream text;
  ZOTJubStream* previous;
};

using Text = ZOTUnicodeString;

class TermFactoryTest : public ParseContextTest {
protected:
  // The text the factory handed to the parse context, as the parse trace shows it.
  std::string HandedText(const std::function<ZOTJubParseError*()>& parse) {
    // The composed text is read from the engine's parse trace: the parse runs with tracing on and
    // its output captured, and the text is then cut out. Whether the parse succeeds does not
    // matter here; its error is just owned and freed.
    Captured out;
    ZOTJubExprFactory::Current().ParseTrace(ZOTJub::True);
    std::unique_ptr<ZOTJubParseError> error(parse());
    // The trace flag sits on the shared current factory, so it has to go off again or later parses
    // would be traced too.
    ZOTJubExprFactory::Current().ParseTrace(ZOTJub::False);
    const std::string trace = out.str();
    const std::string marker = "> parsing: original text  \n-------------------------\n";
    const auto start = trace.find(marker);
    // This answer equals none of the expected texts, so a changed trace format shows up as a
    // readable failure in the comparison.
    if (start == std::string::npos) return "no trace";
    const auto from = start + marker.size();
    // The text ends at the first newline followed by dashes after the marker. That newline belongs
    // to the trace, not to the text, which is why the matrix text keeps its own final newline. If
    // a parse traces several texts, the first is returned.
    return trace.substr(from, trace.find("\n-------------------------", from) - from);
  }
};

// The comparison is exact to the space. The formula header has one space before the brace, the
// check, constraint and rule headers have two, and this rule form puts the body straight after the
// brace. The rule form that takes a whole text adds nothing but "#Prog " in front.
TEST_F(TermFactoryTest, EachKindWritesItsHeader) {
  ZOTIJubTerm_var term;
  ZOTIJubSignature_var sig;
  struct Case {
    std::function<ZOTJubParseError*()> parse;
    std::string text;
  } cases[] = {
      {[&] { return terms_.ParseFormula("N", "comment", "()", "B", term); }, "#Exp N () {\nB\n}"},
      {[&] { return terms_.ParseCheck("N", "comment", "()", "B", term, nullptr); }, "#Chk N ()  {\nB\n}"},
      {[&] { return terms_.ParseOptConstraint("N", "comment", "()", "B", term); }, "#Con N ()  {\nB\n}"},
      {[&] { return terms_.ParseRule("N", "comment", "()", "B", term, nullptr, ZOTJub::False); }, "#Prog N ()  {B\n}"},
      {[&] { return terms_.ParseRule("N () {B}", term); }, "#Prog N () {B}"},
      {[&] { return terms_.ParseMatrix("1, 2", term); }, "#Mat { \n1, 2 } \n"},
      {[&] { return terms_.ParseSignature("N", "(x : #In Real) : Real", sig); }, "#Sig\nN (x : #In Real) : Real"},
  };
  for (const Case& c : cases) EXPECT_EQ(HandedText(c.parse), c.text);
}

// The error is a copy of the one the context stored for the same text: message and line.
TEST_F(TermFactoryTest, AFailureHandsOutACopyWithItsLine) {
  const Text params = "(x : #In Real) : Real", body = "x +\n\n* )";
  ZOTJubMajordomeArg majordome;
  ZOTJUBExpressionParseContext context(terms_, majordome);
  ZOTIJubTerm_var direct;
  // This text must match what ParseFormula composes, newlines included, or the two error lines
  // could not be compared.
  ASSERT_FALSE(context.ParseExpression(Text("#Exp N ") + params + " {\n" + body + "\n}", direct));
  ASSERT_TRUE(context.GetParseError());
  const int line = context.GetParseError()->GetLine();
  const Text message = context.GetParseError()->GetMessage();

  // The term starts out set, so finding it empty afterwards proves that the failing parse cleared
  // it.
  ZOTIJubTerm_var term = ZOTJubExprFactory::Current().CreateFormalVar(ZOTParmDictionary::RealType, "stale", ZOTJub::False);
  std::unique_ptr<ZOTJubParseError> first(terms_.ParseFormula("N", "", params, body, term));
  ASSERT_TRUE(first);
  EXPECT_FALSE(term);
  EXPECT_EQ(first->GetLine(), line);
  EXPECT_EQ(first->GetMessage(), message);
  EXPECT_FALSE(message.IsEmpty());
  // The first error is still alive during this parse. Two live objects cannot share an address, so
  // the pointer comparison below really shows two separate copies.
  std::unique_ptr<ZOTJubParseError> second(terms_.ParseFormula("N", "", params, body, term));
  ASSERT_TRUE(second);
  EXPECT_NE(first.get(), second.get());
  first.reset();   // the caller's copy: the other stays whole
  EXPECT_EQ(second->GetLine(), line);
  EXPECT_EQ(second->GetMessage(), message);
}

// A context whose parse fails without storing an error.
class SilentContext : public ZOTJUBExpressionParseContext {
public:
  using ZOTJUBExpressionParseContext::ZOTJUBExpressionParseContext;
  ZOTJub::Boolean ParseExpression(const Text&, Term& term) override {
    term = nullptr;
    return ZOTJub::False;
  }
};

TEST_F(TermFactoryTest, AFailureWithoutAStoredErrorIsAGenericParseError) {
  ZOTJubMajordomeArg majordome;
  SilentContext context(terms_, majordome);
  ZOTIJubTerm_var term;
  // The context is passed in, so the failure comes from SilentContext and the factory has no
  // stored error to copy.
  std::unique_ptr<ZOTJubParseError> error(terms_.ParseSetOfEquations("N", "", "()", "x == 1", &context, term));
  ASSERT_TRUE(error);
  EXPECT_FALSE(error->GetMessage().IsEmpty());
  EXPECT_FALSE(term);
  // The concept-language entry keeps its own rule: no stored error, no error.
  EXPECT_EQ(terms_.ParseKbeLanguage("N", "", "", "x", &context, term), nullptr);
}

TEST_F(TermFactoryTest, RuleTextsAndTheirBodies) {
  Text text;
  // The generator adds a newline of its own before the closing brace, so a body already ending in
  // one leaves a blank line there.
  EXPECT_EQ(ZOTJubTermFactory::GenerateRuleTextFromParamBody("R", "(x : #In Real)", "\nx = 1\n", text), S_OK);
  EXPECT_EQ(text, "#Prog R (x : #In Real)  {\nx = 1\n\n}");
  // The parameters keep the space before the brace, and the body loses one newline at each end:
  // "{\n\nx = 1\n\n}" gives "\nx = 1\n". Inner braces stay in the body. Absent or misplaced
  // delimiters answer E_FAIL with both outputs empty.
  struct Case {
    const char* rule;
    HRESULT result;
    const char* params;
    const char* body;
  } cases[] = {
      {"#Prog R (x : #In Real) {\nx = 1\n}", S_OK, "(x : #In Real) ", "x = 1"},
      {"#Prog R (x) {\n\nx = 1\n\n}", S_OK, "(x) ", "\nx = 1\n"},
      {"#Prog R () {}", S_OK, "() ", ""},
      {"#Prog R () { a { b } c }", S_OK, "() ", " a { b } c "},
      {"#Prog R {x}", E_FAIL, "", ""},
      {"#Prog R ) { ( }", E_FAIL, "", ""},
      {"#Prog R (x) } {", E_FAIL, "", ""},
  };
  for (const Case& c : cases) {
    // Both outputs start with old text, so the failing cases prove that they are emptied and not
    // merely left alone.
    Text params = "old", body = "old";
    EXPECT_EQ(ZOTJubTermFactory::ExtractBody(c.rule, params, body), c.result) << c.rule;
    EXPECT_EQ(params, c.params) << c.rule;
    EXPECT_EQ(body, c.body) << c.rule;
  }
}

TEST_F(TermFactoryTest, DeclaredArgumentsComeBeforeLocalsAndConstants) {
  ZOTJubMajordomeArg majordome;
  ZOTJubExprFactory& factory = ZOTJubExprFactory::Current();
  ZOTIJubFvar_var x = factory.CreateFormalVar(ZOTParmDictionary::RealType, "x", ZOTJub::False);
  // This local shares the name of the argument x but is another object of another type, so the
  // lookup shows which of the two wins.
  ZOTIJubFvar_var local = factory.CreateFormalVar(ZOTParmDictionary::IntegerType, "x", ZOTJub::False);
  ZOTIJubFvar_var y = factory.CreateFormalVar(ZOTParmDictionary::IntegerType, "y", ZOTJub::False);
  majordome.AddLocalParam(local, nullptr);
  majordome.AddLocalParam(y, nullptr);
  ZOTListValZOTBaseUnknown_var arguments;
  arguments.Append(ZOTBaseUnknown_var(x));
  auto sig = ZOTMakeNew<ZOTJubSignature>(ZOTIJubType_var(ZOTJubContext::FunctionType), Text("f"));
  // An empty signature and the invalid mark come first; SetSignature must still leave the
  // Majordome holding the information of the signature it is given.
  majordome.DeduceSignatureInfo(ZOTIJubSignature_var());
  majordome.SetInvalid();
  majordome.SetSignature(ZOTIJubSignature_var(sig.get()), &arguments);
  EXPECT_EQ(sig->GetInformation(), majordome.GetSignatureInfo());
  EXPECT_EQ(majordome.FindLocalParameter("x", 0, 1).get(), x.get());
  EXPECT_EQ(majordome.FindParameter("y", 0, 1).get(), y.get());
  EXPECT_FALSE(majordome.FindLocalParameter("nothing", 0, 1));
  // A new pass forgets the arguments of the previous one.
  majordome.Raz();
  EXPECT_EQ(majordome.Arguments().Size(), 0);
  // Both the argument and the local named x are gone: had the local survived, this lookup would
  // now find it.
  EXPECT_FALSE(majordome.FindLocalParameter("x", 0, 1));
}

}  // namespace

#include "ZOTJubMethodFactory.h"
#include "ZOTJubProc.h"

namespace {

// A Majordome that deduces a fixed signature and renamed text, as a light formula's would.
class DeducingMajordome : public ZOTJubMajordome {
public:
  // The term is ignored and the requested type becomes the type of the returned argument. The
  // counter lets the tests tell whether, and how often, a parse got as far as deducing.
  ZOTIJubSignature_var DeduceSignature(const ZOTIJubTerm_var&, const ZOTIJubType_var& type) override {
    ++deductions;
    ZOTIJubSignature_var sig = ZOTJubMethodFactory::Instance().CreateExpressionSignature("");
    sig->SetReturnedArg(ZOTJubExprFactory::Current().CreateArg(type, "rc", ZOTIJubArg::Out));
    return sig;
  }
  // This differs from every body parsed here, so finding it in a procedure shows where that
  // procedure's text came from.
  ZOTUnicodeString TextRenamed() override { return "renamed body"; }
  int deductions = 0;
};

TEST_F(TermFactoryTest, EditFormsDeduceTheSignatureAndKeepTheRenamedText) {
  DeducingMajordome majordome;
  ZOTIJubTerm_var term;
  std::unique_ptr<ZOTJubParseError> error(terms_.ParseRule(majordome, "let i = 0\ni = i + 1", term));
  ASSERT_FALSE(error) << error->GetMessage().ConvertToUTF8();
  ASSERT_TRUE(term);
  EXPECT_EQ(majordome.deductions, 1);
  EXPECT_TRUE(term->Type()->IsaKindOf(ZOTIJubType_var(ZOTJubContext::ProgramType)));
  auto* procedure = dynamic_cast<ZOTJubProc*>(term->GetImpl(1));
  ASSERT_TRUE(procedure);
  EXPECT_EQ(procedure->GetText(), "renamed body");
}

// The check form hands every error it returns to the error manager as well.
TEST_F(TermFactoryTest, TheCheckFormReportsItsErrorsToTheManager) {
  DeducingMajordome majordome;
  ZOTIJubTerm_var term;
  std::unique_ptr<ZOTJubParseError> error(terms_.ParseCheck(majordome, "x + * 1", term));
  ASSERT_TRUE(error);
  EXPECT_FALSE(term);
  // This is a reference to the manager's own list. It must be known to hold something before
  // back() is called on it.
  const auto& last = ZOTGoxErrorManager::Instance()->LastErrors();
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last.back()->GetMessage(), ZOTJubParseException::errmsg(error->GetMessage(), error.get()));
  // The text fails in the grammar, before there is a term whose signature could be deduced.
  EXPECT_EQ(majordome.deductions, 0);
}

}  // namespace
