// The host's commands for an editor: tokens (colouring, selections), parse --restrict (a host
// restriction and its file), and the text kinds that parse reads beside formulas and programs.
#include "ZOTKlMain.h"
#include "ZOTKlRestriction.h"

#include "HostCalls.h"
#include "HostTestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace {

using json = nlohmann::json;

// ---- tokens --------------------------------------------------------------------------------------

TEST(Tokens, OneRecordALineAndTheirJson) {
  // A record holds start, end, category, kind and quoted text, with end one past the last
  // character: "if" covers 0 to 2 and "(" starts at 2. The records join without a gap, brackets
  // included as blank, so their texts put together give the input back.
  const Outcome o = Host({"tokens", "if(a)"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "0 2 0 keyword \"if\"\n2 3 11 blank \"(\"\n3 4 4 identifier \"a\"\n4 5 11 blank \")\"\n");
  EXPECT_EQ(o.err, "");
  const Outcome j = Host({"tokens", "--json", "if(a)"});
  // Both sides are parsed before they are compared, so member order and spacing are free, while
  // names, values and the order of the tokens are not.
  EXPECT_EQ(json::parse(j.out), json::parse(R"J({"ok":true,"tokens":[
      {"start":0,"end":2,"category":0,"kind":"keyword","text":"if"},
      {"start":2,"end":3,"category":11,"kind":"blank","text":"("},
      {"start":3,"end":4,"category":4,"kind":"identifier","text":"a"},
      {"start":4,"end":5,"category":11,"kind":"blank","text":")"}]})J"));
}

TEST(Tokens, KindsAndEscapedTexts) {
  // The string token covers 4 to 11: two outer quotes, the a, a backslash, the inner quote, a tab
  // and the b make seven characters. The escaped quote does not end the string. The number and its
  // unit are two tokens, 0 to 1 and 1 to 3.
  const Outcome o = Host({"tokens", "2mm \"a\\\"\tb\" PI Length\n// c"});
  EXPECT_EQ(o.status, 0) << o.err;
  // Quotes, backslashes, tabs and line ends are escaped in the printed text, which keeps the token
  // that is itself a line end on one line of output. The offsets still count the source, not the
  // longer escaped form.
  EXPECT_EQ(o.out,
            "0 1 6 constant \"2\"\n1 3 8 unit \"mm\"\n3 4 11 blank \" \"\n4 11 1 string \"\\\"a\\\\\\\"\\tb\\\"\"\n"
            "11 12 11 blank \" \"\n12 14 6 constant \"PI\"\n14 15 11 blank \" \"\n15 21 9 type \"Length\"\n"
            "21 22 11 blank \"\\n\"\n22 26 2 comment \"// c\"\n");
  // An empty text has no tokens and prints nothing, not even an empty line.
  EXPECT_EQ(Host({"tokens", ""}).out, "");
}

TEST(Tokens, Selections) {
  // The second match starts at 2, exactly where the first ended, so neighbouring matches are both
  // found.
  const Outcome o = Host({"tokens", "--select", "ab", "abab"});
  EXPECT_EQ(o.out, "0 2 12 selection \"ab\"\n2 4 12 selection \"ab\"\n");
  // An empty selection gives no records. Taken literally, it would match at each position without
  // moving forward.
  EXPECT_EQ(Host({"tokens", "--select=", "abab"}).out, "");
}

TEST(Tokens, HostErrors) {
  // The byte 0xFF occurs in no UTF-8 text, so the input is refused with the host's status 3
  // instead of being scanned.
  const Outcome invalid = Host({"tokens", "a \xFF"});
  EXPECT_EQ(invalid.status, 3);
  EXPECT_NE(invalid.err.find("not a UTF-8 text"), std::string::npos);
  // A piece longer than the scanner's buffer.
  const Outcome fatal = Host({"tokens", "--json", "x /* " + std::string(20000, 'c') + " */"});
  // The comment is a single token of more than 20000 characters. With --json the refusal is still
  // a JSON object on standard output, with kind "host" to tell it from an error in the text
  // itself.
  EXPECT_EQ(fatal.status, 3);
  EXPECT_EQ(json::parse(fatal.out)["error"]["kind"], "host");
}

// ---- parse --restrict ----------------------------------------------------------------------------

class Restricted : public HostTestFiles {};

TEST_F(Restricted, EveryRefusalIsAnErrorAtLineZero) {
  const std::string file = File("sqrt", "# no roots\nname R\nfunction sqrt\n");
  const Outcome o = Host({"parse", "--restrict", file, "#Exp f () : #Real { sqrt(2) + sqrt(3) }"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "error: The function \"sqrt\" is not allowed by the restriction R\n"
                   "error: The function \"sqrt\" is not allowed by the restriction R\n");
  // The option is given here with an equals sign and above as two arguments; both forms have to
  // work.
  const Outcome j = Host({"parse", "--json", "--restrict=" + file, "#Exp f () : #Real { sqrt(2) + sqrt(3) }"});
  EXPECT_EQ(j.status, 1);
  const json result = json::parse(j.out);
  const json refusal = json::parse(R"({"kind":"parse","catalog":"ZOTWibParseErrors",
      "key":"ZOTJubParseRestrictFunction","parameters":["sqrt","R"],"line":0,
      "message":"The function \"sqrt\" is not allowed by the restriction R"})");
  // "error" holds the first refusal and "errors" the whole list, so a client that reads just one
  // error still finds it.
  EXPECT_EQ(result["error"], refusal);
  EXPECT_EQ(result["errors"], json::array({refusal, refusal}));
}

TEST_F(Restricted, KeywordsOperatorsMethodsAndTypes) {
  // The file also holds an empty line and an indented comment, which must be skipped. Length is
  // refused both as a method and as a type, and the cases below meet it once in each role.
  const std::string file =
      File("all", "name Editor\nkeyword for\noperator *\nmethod Length\ntype Length\n\n  # done\n");
  // An empty keys list means that the text is accepted. In the second case * is used twice and +
  // once, which gives two refusals of * and none of +.
  const struct {
    const char* text;
    std::vector<std::string> keys;   // the parameters of every refusal
  } cases[] = {
      {"#Prog P (s : #Out #Real) : #Void { let i = 0\nfor i = 1 while i < 3 { s = s + 1 } }", {"for"}},
      {"#Exp f (x : #In #Real) : #Real { x * 2 + x * 3 }", {"*", "*"}},
      {"#Exp f (t : #In #String) : #Integer { t.Length() }", {"Length"}},
      {"#Chk c (d : #In Length) : #Boolean { d > 1mm }", {"Length"}},
      {"#Exp f (x : #In #Real) : #Real { x + 1 }", {}},
  };
  // A successful result has no "errors" member, so value() supplies an empty array and the
  // comparison with the empty keys holds without a special case. The second parameter of a refusal
  // is the name given in the file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Outcome o = Host({"parse", "--json", "--restrict", file, c.text});
    const json result = json::parse(o.out);
    EXPECT_EQ(o.status, c.keys.empty() ? 0 : 1) << o.out;
    std::vector<std::string> refused;
    for (const json& e : result.value("errors", json::array())) refused.push_back(e["parameters"][0]);
    EXPECT_EQ(refused, c.keys);
    for (const json& e : result.value("errors", json::array())) EXPECT_EQ(e["parameters"][1], "Editor");
  }
}

// The restriction refuses sqrt, which none of these texts uses. The output must then equal that of
// parse without the option, so the expected text is taken from a second call and not written out.
TEST_F(Restricted, SuccessPrintsAsParseDoesAndParseErrorsAreParse) {
  const std::string file = File("none", "name R\nfunction sqrt\n");
  const Outcome ok = Host({"parse", "--restrict", file, "#Exp f (x : #In #Real) : #Real { x * 2 }"});
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(ok.out, Host({"parse", "#Exp f (x : #In #Real) : #Real { x * 2 }"}).out);
  // The text fails to parse at its own syntax error, and the restriction must add nothing to that
  // message.
  const Outcome bad = Host({"parse", "--restrict", file, "#Exp f () : #Real {\n1 +\n}"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, Host({"parse", "#Exp f () : #Real {\n1 +\n}"}).err);
  // Only formulas, checks and programs are restricted.
  const Outcome signature = Host({"parse", "--restrict", file, "#Sig g () : #Real"});
  // A signature is refused with status 1, as an error in the text, because the restriction file
  // itself was read without trouble.
  EXPECT_EQ(signature.status, 1);
  EXPECT_NE(signature.err.find("#Exp, #Chk or #Prog"), std::string::npos);
}

// The line counts from 1 and is that of the faulty directive: for a second name it is the line of
// the second, not of the first.
TEST_F(Restricted, AFileThatCannotBeReadOrHasABadLineIsAHostError) {
  const struct {
    const char* contents;
    int line;
    const char* says;
  } cases[] = {
      {"name R\nforbid sqrt\n", 2, "unknown directive \"forbid\""},
      {"function\n", 1, "function wants one word"},
      {"function a b\n", 1, "function wants one word"},
      {"keyword while\n", 1, "only the keywords if and for"},
      {"name A\nname B\n", 2, "named twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contents);
    // Status 3 separates a faulty restriction file from a refused formula, which ends with 1. The
    // formula here is valid, so the file is the sole cause.
    const Outcome o = Host({"parse", "--json", "--restrict", File("bad", c.contents), "#Exp f () : #Real { 1 }"});
    EXPECT_EQ(o.status, 3);
    const json error = json::parse(o.out)["error"];
    EXPECT_EQ(error["line"], c.line);
    EXPECT_NE(error["message"].get<std::string>().find(c.says), std::string::npos) << error;
  }
  const Outcome missing = Host({"parse", "--restrict", "/nonexistent/restriction", "#Exp f () : #Real { 1 }"});
  EXPECT_EQ(missing.status, 3);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
}

// The reader is called directly, without the command. The text mixes a CRLF line end, leading and
// doubled spaces and a last comment without a line end; a carriage return left in place would make
// the name differ from "R".
TEST(RestrictionFile, ReadsEveryDirective) {
  ZOTKlRestrictionRules rules;
  int line = -1;
  std::string error;
  ASSERT_TRUE(ZOTKlReadRestriction("name R\r\n keyword  if\nkeyword for\nfunction f\nmethod m\noperator <=\ntype T\n#x",
                                   rules, line, error))
      << error;
  EXPECT_EQ(rules.name, "R");
  EXPECT_EQ(rules.keywords, (std::set<std::string>{"for", "if"}));
  EXPECT_EQ(rules.functions, std::set<std::string>{"f"});
  EXPECT_EQ(rules.methods, std::set<std::string>{"m"});
  EXPECT_EQ(rules.operators, std::set<std::string>{"<="});
  EXPECT_EQ(rules.types, std::set<std::string>{"T"});
  // The checks asked for follow what the file refuses.
  ZOTVar<ZOTKlRestriction> only = ZOTMakeNew<ZOTKlRestriction>(ZOTKlRestrictionRules{"R", {}, {"f"}, {}, {}, {}});
  // Each flag starts at the opposite of its expected value, so one that FillChecks leaves
  // untouched fails the comparison.
  unsigned char nonAtomic = 1, atomic = 1, keywords = 1, signatures = 0, other = 1;
  only->FillChecks(nonAtomic, atomic, keywords, signatures, other);
  // The rules refuse a function and nothing else, so signatures is the one check asked for and the
  // other four are switched off.
  EXPECT_EQ(std::vector<int>({nonAtomic, atomic, keywords, signatures, other}), std::vector<int>({0, 0, 0, 1, 0}));
}

// ---- other text kinds of parse ---------------------------------------------------------------------

TEST(ParseKinds, DictionariesMatricesConceptDocumentsAndEquations) {
  const struct {
    const char* text;
    int status;
    const char* out;
    const char* err;
  } cases[] = {
      {"#Dic a(x : #In #Real) : #Real;\nb() : #Void;", 0, "a (x: Real): Real\nb (): Void\n", ""},
      {"#Dic a(x : #In #Real) : #Real;\nb() : #Void;\nc( : #Void;", 1, "", "error: line 3: Syntax error near \":\"\n"},
      {"#Mat [1, 2; 3, 4]", 0, "", ""},
      {"#Mat [1, 2;\n 3, %]", 1, "", "error: line 2: unknown name \"%\"\n"},
      {"#KbeL Real g = 1;", 0, "", ""},
      {"#KbeL Real g = 1;\n Real h = ;", 1, "", "error: line 2: Syntax error near \";\"\n"},
      {"#Equ E (x : #In #Real) : #Void { x == 1 }", 0, "x == 1\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Outcome o = Host({"parse", c.text});
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, c.err);
  }
  // A kind that prints nothing still has a "text" member in JSON, holding an empty string.
  EXPECT_EQ(json::parse(Host({"parse", "--json", "#Mat [1, 2]"}).out), json::parse(R"({"ok":true,"text":""})"));
}

}  // namespace
