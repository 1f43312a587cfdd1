// The grammar through the recording context: the calls of sections, statements and expressions,
// precedence, syntax errors and the driver's limits.
#include "ZOTJubRecordingContext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Small source texts go to a context that records the grammar's actions as text, and the tests
// compare the records with expected strings. FormulaBody and ProgramBody wrap a fragment in a
// section, parse it and return the term handed to its link call, while Calls returns the whole
// record of a full text. Operations in a term carry explicit parentheses, so precedence and
// grouping can be read from the string. A refused fragment comes back as "refused: " and the
// context's last error, so one table can hold accepted and rejected bodies.
std::string Calls(const std::string& text, bool* accepted = nullptr) {
  ZOTJubRecordingContext context;
  const bool ok = context.ParseText(text);
  if (accepted) *accepted = ok;
  return context.Joined("\n");
}

// The term linked as the body of a formula «#Exp f() : #Real { body }».
std::string FormulaBody(const std::string& body) {
  ZOTJubRecordingContext context;
  if (!context.ParseText("#Exp f() : #Real { " + body + " }")) return "refused: " + context.lastError;
  const auto links = context.CallsNamed("LinkFormulaBody");
  // Exactly one link call counts: none and two both give "no link", so a body linked twice fails
  // its row instead of passing on the first call.
  return links.size() == 1 ? links[0] : "no link";
}

TEST(Grammar, FormulaSectionCallsInTextOrder) {
  bool accepted = false;
  const std::string calls = Calls("#Exp f (x : #In #Real) : #Real { x*2 }", &accepted);
  EXPECT_TRUE(accepted);
  // The order is part of the check. IntegerDetected comes from the scanner as it reads 2, so it
  // stands before MakeExprReal(2), which waits for the parser to reduce that token. MakeExprType
  // appears twice, for the parameter's type and for the returned one.
  EXPECT_EQ(calls,
            "MakeExprType(4)\n"
            "AddParamEx(x, 1, #Real)\n"
            "MakeExprType(4)\n"
            "SetReturnedType(#Real)\n"
            "MakeFormula(f)\n"
            "MakeExprVariable(x)\n"
            "IntegerDetected()\n"
            "MakeExprReal(2)\n"
            "MakeExprOperation(x, *, 2)\n"
            "LinkFormulaBody((x * 2))\n"
            "ClearParamExs()");
}

// link is either the bare term, without the name of the call around it, or the full "refused: ..."
// text.
struct BodyCase {
  const char* body;
  const char* link;
};
class FormulaBodies : public ::testing::TestWithParam<BodyCase> {};
TEST_P(FormulaBodies, LinkTheExpectedTerm) {
  const std::string link = GetParam().link;
  // rfind from position 0 can match only at the start, so this is a prefix test. A refusal is
  // compared as it stands, while "(a - (b * c))" becomes "LinkFormulaBody((a - (b * c)))".
  const std::string expected = link.rfind("refused", 0) == 0 ? link : "LinkFormulaBody(" + link + ")";
  EXPECT_EQ(FormulaBody(GetParam().body), expected) << GetParam().body;
}
// Unary minus binds looser than * and ** but tighter than +: -a * b is -(a * b), yet -a + b is
// (-a) + b. Powers group to the left, so a ** b ** c is (a ** b) ** c. Comparisons and like do not
// chain, and a path takes two dots at most in these rows: a.b.c passes and a.b.c.d is refused.
INSTANTIATE_TEST_SUITE_P(
    PrecedenceAndForms, FormulaBodies,
    ::testing::Values(
        BodyCase{"a - b - c", "((a - b) - c)"},
        BodyCase{"a - b * c", "(a - (b * c))"},
        BodyCase{"a ** b ** c", "((a ** b) ** c)"},
        BodyCase{"-a ** b", "(-(a ** b))"},
        BodyCase{"-a * b", "(-(a * b))"},
        BodyCase{"-a + b", "((-a) + b)"},
        BodyCase{"x or y and z", "(x or (y and z))"},
        BodyCase{"a + b:Real", "(a + (b:Real))"},
        BodyCase{"(a + b) * c", "((a + b) * c)"},
        BodyCase{"-5mm", "(-5mm)"},
        BodyCase{"x ? 1 ; 2", "(x ? 1 ; 2)"},
        BodyCase{"a == b and c <> d or e", "(((a == b) and (c <> d)) or e)"},
        BodyCase{"f(a, g(b))", "f(a, g(b))"},
        BodyCase{"f()", "f()"},
        BodyCase{"Lib::f(1)", "Lib::f(1)"},
        BodyCase{"::f(1)", "this::f(1)"},
        BodyCase{"o.Lib::m(1)", "o.Lib::m(1)"},
        BodyCase{"o.x", "o.x"},
        BodyCase{"o->x", "o.x"},
        BodyCase{"o.'x y'", "o.x y"},
        BodyCase{"a.b.c", "a.b.c"},
        BodyCase{"f().x", "f().x"},
        BodyCase{"a[1][2]", "a.QuickGetItem(1, 2)"},
        BodyCase{"[1, 2; 3, 4]", "[1, 2; 3, 4]"},
        BodyCase{"'abc'.Length()", "'abc'.Length()"},
        BodyCase{"a like b", "(a like b)"},
        BodyCase{"1.5E + 2e3 + .5 + 3.", "(((1.5 + 2000) + 0.5) + 3)"},
        BodyCase{"a < b < c", "refused: syntax error"},
        BodyCase{"a == b == c", "refused: syntax error"},
        BodyCase{"a like b like c", "refused: syntax error"},
        BodyCase{"a.b.c.d", "refused: syntax error"}));

TEST(Grammar, DictionaryEntriesMakeSignaturesInOrder) {
  ZOTJubRecordingContext context;
  ASSERT_TRUE(context.ParseText("#Dic h(a:#In #Real):#Real; ->m():#Void; *e():#Void;"));
  std::string made;
  // Parameter and type calls are left out, so only the order of signatures and clean-ups counts. A
  // ClearParamExs is expected after each entry, even after m and e, which have no parameters. Each
  // kept call adds a blank, hence the one that ends the expected text.
  for (const std::string& c : context.calls)
    if (c.rfind("MakeList", 0) == 0 || c == "ClearParamExs()") made += c + " ";
  EXPECT_EQ(made, "MakeListSignature(h) ClearParamExs() MakeListSignatureMethode(m) ClearParamExs() "
                  "MakeListSignatureEvent(e) ClearParamExs() ");
}

TEST(Grammar, HeadersNamedByAPathStillStartTheirSignature) {
  // The name is separated from "(" by a tab, so it is not a call name.
  ZOTJubRecordingContext context;
  ASSERT_TRUE(context.ParseText("#Exp f\t() : #Real { 1 }"));
  EXPECT_EQ(context.CallsNamed("MakeFormula"), std::vector<std::string>{"MakeFormula(f)"});
  ZOTJubRecordingContext path;
  ASSERT_TRUE(path.ParseText("#Sig `a b`() : #Void"));
  EXPECT_EQ(path.CallsNamed("MakeSignature"), std::vector<std::string>{"MakeSignature(a b)"});
}

// The rows whose section name ends in Ed take a bare body, without name or braces, and end in an
// edit call. "if a > 1 then b" and "a => b" give the same implication form. An include leaves
// nothing in the linked block: the last two rows expect {x = 1} and {}.
TEST(Grammar, SectionKindsAndEdits) {
  struct Case {
    const char* text;
    const char* call;
  } cases[] = {
      {"#Sig g () : #Void", "MakeSignature(g)"},
      {"#Con c() : #Boolean { x > 2 }", "LinkCheckBody((x > 2))"},
      {"#ConEd x <= -1", "MakeCheckEdit((x <= (-1)))"},
      {"#Chk c() : #Boolean { if a > 1 then b }", "LinkCheckBody(((a > 1) => b))"},
      {"#ChkEd a => b", "MakeCheckEdit((a => b))"},
      {"#ExpEd a + 1", "MakeFormulaEdit((a + 1))"},
      {"#Mat { [1, 2; 3, 4] }", "MakeMatrix([1, 2; 3, 4])"},
      {"#Equ e() : #Void { x : #Real; x * 2 == 4 }", "LinkEquationBody({x, ((x * 2) == 4)})"},
      {"#ProgEd include 'lib'; x = 1", "MakeRuleEdit({x = 1})"},
      {"#Prog p() : #Void { include 'lib' }", "LinkRuleBody({})"},
  };
  for (const Case& c : cases) {
    ZOTJubRecordingContext context;
    EXPECT_TRUE(context.ParseText(c.text)) << c.text;
    const std::string call = c.call;
    // The name to look for is the text before the first parenthesis: "LinkCheckBody((x > 2))"
    // searches for LinkCheckBody.
    const auto named = context.CallsNamed(call.substr(0, call.find('(')));
    // This has to be an assertion, because named[0] below does not exist when the call was never
    // made.
    ASSERT_EQ(named.size(), 1u) << c.text;
    EXPECT_EQ(named[0], call) << c.text;
  }
}

// Statements: the term linked as the body of a program.
std::string ProgramBody(const std::string& body, ZOTJubRecordingContext* keep = nullptr) {
  ZOTJubRecordingContext local;
  // With keep, the caller's own context records the parse and its calls can be read after the
  // return; the local one is gone by then.
  ZOTJubRecordingContext& context = keep ? *keep : local;
  if (!context.ParseText("#Prog p() : #Void { " + body + " }")) return "refused: " + context.lastError;
  const auto links = context.CallsNamed("LinkRuleBody");
  // "LinkRuleBody(" has 13 characters, and one more is dropped for the closing parenthesis: the 16
  // characters of "LinkRuleBody({})" leave 2, "{}".
  return links.size() == 1 ? links[0].substr(13, links[0].size() - 14) : "no link";
}

// An if without braces takes an assignment, but another if, a let or a for is refused there. A let
// adds nothing to the block, so "let x = 3 y = x" gives {y = x}. An indexed assignment passes the
// value before the indices: a[1][2] = v becomes QuickSetItem(v, 1, 2).
TEST(Grammar, Statements) {
  struct Case {
    const char* body;
    const char* block;
  } cases[] = {
      {"if a { x = 1 } else if b { x = 2 } else { x = 3 }",
       "{if4(a, {x = 1}, if2(b, {x = 2}, if0(null, {x = 3}, null)))}"},
      {"if a x = 1", "{if3(a, {x = 1}, null)}"},
      {"if a { }", "{if3(a, {}, null)}"},
      {"for x inside L { }", "{for(x, L, {})}"},
      {"for x while x < 3 { }", "{for(x, (x < 3), {})}"},
      {"for i = 1 while i < 3 { i = i + 1 }", "{for(i = 1; (i < 3), {i = (i + 1)})}"},
      {"a[1][2] = v", "{a.QuickSetItem(v, 1, 2)}"},
      {"set x = 3", "{set x = 3}"},
      {"o.x = 3", "{o.x = 3}"},
      {"let x = 3 y = x", "{y = x}"},
      {"break continue exit", "{break, continue, exit}"},
      {"", "{}"},
      {"if a if b x = 1", "refused: syntax error"},
      {"if a let x = 1", "refused: syntax error"},
      {"if a for x inside L { }", "refused: syntax error"},
      {"let x = y", "refused: syntax error"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgramBody(c.body), c.block) << c.body;
}

TEST(Grammar, LocalDeclarations) {
  ZOTJubRecordingContext one;
  ProgramBody("let x = 3", &one);
  EXPECT_EQ(one.CallsNamed("AddParameter"), (std::vector<std::string>{"AddParameter(let x = 3, 1)"}));
  ZOTJubRecordingContext two;
  // The type in parentheses goes to both names, so a and b each get an AddParamLocal with Real.
  ProgramBody("let a, b (Real)", &two);
  EXPECT_EQ(two.CallsNamed("AddLocalVariableName"),
            (std::vector<std::string>{"AddLocalVariableName(a)", "AddLocalVariableName(b)"}));
  EXPECT_EQ(two.CallsNamed("AddParamLocal"),
            (std::vector<std::string>{"AddParamLocal(a, Real)", "AddParamLocal(b, Real)"}));
}

TEST(Grammar, SyntaxErrorsEndTheParseAtTheirToken) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "Error(1, syntax error, )"},
      {"x = 1", "Error(1, syntax error, x)"},
      {"#Exp", "Error(1, syntax error, )"},
      {"#Exp f() : #Real { #Exp }", "Error(1, syntax error, #Exp)"},
      {"#Exp f() : #Real {\n\n 1 + }", "Error(3, syntax error, })"},
  };
  for (const Case& c : cases) {
    ZOTJubRecordingContext context;
    EXPECT_FALSE(context.ParseText(c.text)) << c.text;
    const auto errors = context.CallsNamed("Error");
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_EQ(errors[0], c.error) << c.text;
  }
}

TEST(Grammar, TwoSectionsRunBothInOrder) {
  ZOTJubRecordingContext context;
  ASSERT_TRUE(context.ParseText("#Exp f() : #Real { 1 } #Chk c() : #Boolean { a }"));
  EXPECT_EQ(context.CallsNamed("LinkFormulaBody").size(), 1u);
  EXPECT_EQ(context.CallsNamed("LinkCheckBody").size(), 1u);
}

// The deepest stack of «#Exp f() : #Real { (((1))) }» with n parentheses holds n + 5 entries:
// the bottom state, the header, "{", the parentheses, the inner condition and a ")".
std::string Nested(int n) {
  // n must not be negative: the cast would turn it into an enormous length. Nested(1) has the body
  // (1).
  return "#Exp f() : #Real { " + std::string(static_cast<std::size_t>(n), '(') + "1" +
         std::string(static_cast<std::size_t>(n), ')') + " }";
}

TEST(Grammar, NestingBeyondTheStacksIsAStackOverflow) {
  ZOTJubRecordingContext shallow;
  // Parentheses record no call of their own, so this single level is the reference for the 495
  // levels below.
  ASSERT_TRUE(shallow.ParseText(Nested(1)));
  ZOTJubRecordingContext full;
  EXPECT_TRUE(full.ParseText(Nested(495)));            // 500 entries
  // The values pushed before the stacks grew (the header's name among them) are still there.
  EXPECT_EQ(full.calls, shallow.calls);
  ZOTJubRecordingContext ordinary;
  EXPECT_FALSE(ordinary.ParseText(Nested(496)));       // the push of a 501st
  // The bottom state, the header, "{", 496 parentheses and the inner condition make 500 entries.
  // The first ")" would be the 501st, which is why the message names that token.
  EXPECT_EQ(ordinary.CallsNamed("Error"), std::vector<std::string>{"Error(1, yacc stack overflow, ))"});
  ZOTJubRecordingContext kbe;
  // With kbeContext set, only the false result tells of the overflow; no Error call is made.
  kbe.kbeContext = 1;
  EXPECT_FALSE(kbe.ParseText(Nested(600)));
  EXPECT_TRUE(kbe.CallsNamed("Error").empty());        // abandoned silently
  // A later pass grows into the storage the finished ones kept, whatever they left in it.
  ZOTJubRecordingContext again;
  EXPECT_TRUE(again.ParseText(Nested(495)));
  EXPECT_EQ(again.calls, shallow.calls);
}

TEST(Grammar, DumpShowsTokensReductionsAndCalls) {
  ZOTJubRecordingContext context;
  const std::string dump = ZOTJubDumpParse(context, "#ExpEd 1");
  // The dump shows tokens and rules by number, so 281 here and 176 below must follow when the
  // grammar is renumbered.
  EXPECT_NE(dump.find("token 281 #ExpEd"), std::string::npos) << dump;
  const std::size_t real = dump.find("reduce 176");
  const std::size_t call = dump.find("call MakeExprReal(1)");
  const std::size_t edit = dump.find("call MakeFormulaEdit(1)");
  // The three positions are asserted first because npos is the largest value: a missing edit would
  // otherwise pass the order check below.
  ASSERT_NE(real, std::string::npos) << dump;
  ASSERT_NE(call, std::string::npos) << dump;
  ASSERT_NE(edit, std::string::npos) << dump;
  EXPECT_LT(real, call);    // the trace reports a reduction before its action runs
  EXPECT_LT(call, edit);
  // "accepted\n" is 9 characters long. The earlier assertions ensure that the dump is longer than
  // that, so the subtraction cannot wrap.
  EXPECT_EQ(dump.substr(dump.size() - 9), "accepted\n");
}

}  // namespace
