// The host's commands end to end through its entry: what each prints, in plain text and with
// --json, and the exit status of every kind of failure. The examples run as the README shows.
#include "ZOTKlMain.h"

#include "HostCalls.h"
#include "HostTestFiles.h"
#include "zotkl_version.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using json = nlohmann::json;

// The directory is a macro fixed when the tests are compiled, so an absolute path there makes the
// examples independent of the working directory.
std::string Example(const char* name) { return std::string(ZOTKL_EXAMPLES_DIR) + "/" + name; }

using HostFiles = HostTestFiles;

// ---- eval ----------------------------------------------------------------------------------------

TEST(Eval, FormulasOverParameters) {
  // A Real without a fraction prints without a point, so 2.5 * 2 gives 5. A text plus a number
  // joins them, 90deg reaches sin as an angle and gives 1, and the two branches of a condition are
  // separated by a semicolon. Quotes inside a parameter's value make it a text.
  const struct {
    std::vector<std::string> params;
    const char* text;
    const char* printed;
  } cases[] = {
      {{"a=2", "b=3"}, "a*b + 1", "7\n"},
      {{"a=2.5"}, "a*2", "5\n"},
      {{}, "sin(0)/2 + 1", "1\n"},
      {{"x=3"}, "x > 2", "true\n"},
      {{"s=\"ab\"", "n=3"}, "s + n", "ab3\n"},
      {{"a=90deg"}, "sin(a)", "1\n"},
      {{"a=5"}, "a > 3 ? 10 ; 20", "10\n"},
      {{"a=2"}, "a > 3 ? \"big\" ; \"small\"", "small\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> args = {"eval"};
    // Each parameter becomes two arguments: a=2 and b=3 give eval --param a=2 --param b=3, and the
    // formula comes last.
    for (const std::string& p : c.params) args.insert(args.end(), {"--param", p});
    args.push_back(c.text);
    const Outcome o = Host(args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, c.printed);
    EXPECT_EQ(o.err, "");
  }
}

// The JSON library compares numbers by value, so 5 and 5.0 are equal here. It is the type field
// that tells a Real from an Integer in these checks.
TEST(Eval, JsonValues) {
  EXPECT_EQ(HostJson({"eval", "--param", "a=2.5", "a*2"}, 0),
            json::parse(R"({"ok":true,"value":{"type":"Real","text":"5","number":5.0}})"));
  EXPECT_EQ(HostJson({"eval", "--param", "i=4", "i + 1"}, 0),
            json::parse(R"({"ok":true,"value":{"type":"Integer","text":"5","number":5}})"));
  EXPECT_EQ(HostJson({"eval", "--param", "x=1", "x == 1"}, 0),
            json::parse(R"({"ok":true,"value":{"type":"Boolean","text":"true","bool":true}})"));
  // A magnitude's number is in base units: 10mm * 3 is 0.03 (m).
  const json length = HostJson({"eval", "--param", "l=10mm", "l * 3"}, 0);
  // The product is computed in binary floating point, where 0.01 * 3 need not be exactly the
  // double written as 0.03, hence the tolerance.
  EXPECT_NEAR(length["value"]["number"].get<double>(), 0.03, 1e-15);
}

// ToDimension reads a text as a magnitude through parse-and-evaluate: "2.5mm" is a Length of
// 0.0025 m; a text that is no value is an evaluation error.
TEST(Eval, ToDimensionReadsAMagnitudeText) {
  // The inner quotes bind s as a text; without them 2.5mm would be read as a magnitude before
  // ToDimension is reached.
  const json read = HostJson({"eval", "--param", "s=\"2.5mm\"", "s->ToDimension(\"Length\")"}, 0);
  EXPECT_EQ(read["value"]["type"], "Length");
  EXPECT_EQ(read["value"]["text"], "2.5mm");
  EXPECT_NEAR(read["value"]["number"].get<double>(), 0.0025, 1e-15);
  // The formula itself is well formed, so the bad text shows only when it is evaluated: status 2,
  // not the 1 of a parse error.
  const json refused = HostJson({"eval", "--param", "s=\"twelve\"", "s->ToDimension(\"Length\")"}, 2);
  EXPECT_EQ(refused["error"]["kind"], "evaluation");
}

// The kind of an error and the exit status go together: parse is 1, evaluation is 2 and host is 3.
// Wrong usage, tested further down, is 64 and has no JSON answer.
TEST(Eval, FailuresOfEachKind) {
  json j = HostJson({"eval", "--param", "x=0", "1 / x"}, 2);
  EXPECT_EQ(j["error"]["kind"], "evaluation");
  EXPECT_EQ(j["error"]["key"], "DividedBy0");
  EXPECT_EQ(j["error"]["line"], 1);

  j = HostJson({"eval", "--param", "x=1", "x + * 2"}, 1);
  EXPECT_EQ(j["error"]["kind"], "parse");
  EXPECT_EQ(j["error"]["line"], 1);
  EXPECT_FALSE(j["error"]["message"].get<std::string>().empty());

  // A name that is no --param does not parse.
  EXPECT_EQ(HostJson({"eval", "y * 2"}, 1)["error"]["kind"], "parse");
  // Three spaces are an operand for the command line, so this is a parse error with status 1 and
  // not a usage error.
  EXPECT_EQ(HostJson({"eval", "   "}, 1)["error"]["message"], "the formula is empty");

  // A unit mismatch is found before anything runs, and reported like a parse error.
  j = HostJson({"eval", "--param", "w=10mm", "--param", "m=1kg", "w + m"}, 1);
  EXPECT_EQ(j["error"]["kind"], "parse");
  // The catalog and the key together identify the error without depending on the wording of its
  // message.
  EXPECT_EQ(j["error"]["catalog"], "ZOTParmCoreErrors");
  EXPECT_EQ(j["error"]["key"], "CompareMKS");

  // Bad --param values are host errors.
  for (const char* bad : {"l=3furlong", "=1", "x", "i=99999999999"}) {
    // The values have an unknown unit, an empty name, no = at all, and an integer above the 32-bit
    // limit of 2147483647. The formula is just 1 and uses none of them, so parameters are checked
    // even when nothing reads them.
    SCOPED_TRACE(bad);
    j = HostJson({"eval", "--param", bad, "1"}, 3);
    EXPECT_EQ(j["error"]["kind"], "host");
  }
  // A repeated parameter is refused, while for a repeated --answer the last one counts.
  EXPECT_EQ(HostJson({"eval", "--param", "a=1", "--param", "a=2", "a"}, 3)["error"]["message"],
            "--param a is given twice");
}

// An error in the formula carries a line number. An error in a parameter names the parameter
// instead, since it has no place in the formula's text.
TEST(Eval, ErrorsGoToStderrWithTheirLine) {
  const Outcome o = Host({"eval", "--param", "x=0", "1 / x"});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "error: line 1: Division by zero\n");
  const Outcome host = Host({"eval", "--param", "l=3furlong", "l"});
  EXPECT_EQ(host.status, 3);
  EXPECT_EQ(host.err, "error: --param l: unknown unit \"furlong\"\n");
}

// ---- parse ---------------------------------------------------------------------------------------

TEST(Parse, TextsOfEachHeader) {
  // For #Exp and #Prog the answer is the body alone, without header and braces. For #Sig it is the
  // signature in a normal form: #In is dropped, #Out becomes out, and no space stands before a
  // colon.
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"#Exp f (x : #In Real) : Real { x * 2 + sin(x) }", "x * 2 + sin(x)"},
      {"#Prog P (n : #InOut #Integer) : #Void { n = n + 1 }", "n = n + 1"},
      {"#Sig g (x : #In Real, y : #Out Length) : Boolean", "g (x: Real, y: out Length): Boolean"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Outcome o = Host({"parse", c.text});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, std::string(c.shown) + "\n");
    // The same text is parsed a second time for JSON, where it comes without the line feed that
    // ends the plain output.
    EXPECT_EQ(HostJson({"parse", c.text}, 0), json({{"ok", true}, {"text", c.shown}}));
  }
}

TEST(Parse, ErrorsCarryTheLineOfTheGivenText) {
  const struct {
    const char* text;
    int line;
  } cases[] = {
      {"#Prog P (n : #InOut #Integer) : #Void {\nn = n + 1\nn = m\n}", 3},
      {"#Exp f (x : #In Real) : Real {\n x * 2\n + m }", 2},
      {"\n\n#Exp f (x : #In Real) : Real { m }", 3},
      {"#Exp f (x : #In Real) : Real\n\n{\n\nm }", 5},
      {"#Sig\n\ng (x : #In Real,, y) : Real", 3},
      {"#Exp f (x : #In Real) : Real x * 2", 1},   // no braces
      {"#Nope f", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const json j = HostJson({"parse", c.text}, 1);
    EXPECT_EQ(j["ok"], false);
    EXPECT_EQ(j["error"]["kind"], "parse");
    EXPECT_EQ(j["error"]["line"], c.line);
  }
  // Searching backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the line number open.
  EXPECT_EQ(Host({"parse", "#Exp f (x : #In Real) : Real {\nx +\n* 2 }"}).err.rfind("error: line ", 0), 0u);
  EXPECT_EQ(HostJson({"parse", ""}, 1)["error"]["message"], "the text is empty");
}

// Two kinds of depth are tried. 5000 nested parentheses must be refused with a parse error, while
// a sum of 30001 terms must parse and print in full.
TEST(Parse, DeepAndHugeTextsGiveErrorsNotCrashes) {
  const std::string deep = "#Exp f () : Real { " + std::string(5000, '(') + "1" + std::string(5000, ')') + " }";
  EXPECT_EQ(HostJson({"parse", deep}, 1)["error"]["kind"], "parse");
  std::string huge = "#Exp f () : Real { 1";
  for (int i = 0; i < 30000; ++i) huge += " + 1";   // as deep a tree as it is long
  huge += " }";
  const Outcome o = Host({"parse", huge});
  EXPECT_EQ(o.status, 0) << o.err;
  // The output must be the body and a line feed. The body is 1 + 30000 * 4 = 120001 characters,
  // the text 120022 and its wrapping 21, so 120022 - 21 + 1 = 120002.
  EXPECT_EQ(o.out.size(), huge.size() - std::string("#Exp f () : Real {  }").size() + 1);
}

// ---- run -----------------------------------------------------------------------------------------

TEST(Run, TheExamples) {
  // Results go to out, messages and errors to err, and both are compared in full. A run that fails
  // prints no outputs: its out is empty. An error inside a library function gives the function and
  // its line first, then the line of the program that called it.
  const struct {
    const char* file;
    int status;
    const char* out;
    const char* err;
  } cases[] = {
      {"units.zkl", 0, "area = 9600mm2\nperimeter = 400mm\ndiagonal = 144.22205101856mm\n", ""},
      {"loop.zkl", 0, "sum = 5050\neven = 50\n", ""},
      {"words.zkl", 0, "start = 5\ntext = 5 3 1 go\n", ""},
      {"functions.zkl", 0, "a = 3\nb = 4\nc = 5\narea = 6\n", ""},   // functions of Geometry.zlib
      {"fib.zkl", 0, "n = 10\nfib = 55\neven = true\n", ""},           // recursive ones of Recursion.zlib
      {"divide_error.zkl", 2, "", "error: line 6: Division by zero\n"},
      {"messages.zkl", 0, "goOn = false\nline = done at 3.14\n",   // questions answer no unless told
       "info: Message: Hello world!\nquestion: Go on with world? -> no\n"},
      {"library_error.zkl", 2, "", "error: Geometry::Slope line 15: Division by zero\n  called from Slopes line 7\n"},
      {"syntax_error.zkl", 1, "", "error: line 5: Syntax error near \"*\"\n"},
      // Each call whose texts were checked as it was parsed says so on the engine's output.
      {"lists.zkl", 0,
       "values = List(0, 1, 3, 2.5, \"three\", List(1, 2))\nlengths = List(12mm, 10mm, 1.5mm)\ntotal = 23.5mm\n"
       "where = 4\nfirst = 0\nbig = List(5, 7.5, 10)\nbyLength = List(\"fig\", \"pear\", \"apple\")\nsquares = 14\n"
       "groups = List(List(1, 2), List(\"a\", \"c\"), List(\"bb\"))\n",
       "> PARSE OK \n> PARSE OK \n> PARSE OK \n> PARSE OK \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Outcome o = Host({"run", Example(c.file)});
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, c.err);
  }
  // The parameter replaces the value the program otherwise starts from, so 5 3 1 becomes 3 1.
  const Outcome given = Host({"run", Example("words.zkl"), "--param", "start=3"});
  EXPECT_EQ(given.out, "start = 3\ntext = 3 1 go\n");
  // The output even speaks of n, not of fib: 610 is even, but 15 is not.
  EXPECT_EQ(Host({"run", Example("fib.zkl"), "--param", "n=15"}).out, "n = 15\nfib = 610\neven = false\n");
  // The model of the examples: its objects bound by name.
  const std::string model = Example("model.json");
  // A value that starts with @ names an object of the file given with --model. It works for run
  // and, below, for eval, where twice the Length of Bolt is 24mm.
  Outcome o = Host({"run", Example("bolts.zkl"), "--model", model, "--param", "assembly=@Assembly"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "total = 18.5mm\ncount = 3\nothers = List(Washer)\n");
  o = Host({"eval", "--model", model, "--param", "b=@Bolt", "b->Length * 2"});
  EXPECT_EQ(o.out, "24mm\n") << o.err;
}

// What a run sends: on stderr one line each, in "messages" with --json; the trace lines in the file
// of --trace.
TEST_F(HostFiles, WhatAProgramSends) {
  // The trace file is created empty through File so that it is on the list removed after the test;
  // the run then writes into it.
  const std::string trace = File("trace.txt", "");
  const Outcome o = Host({"run", Example("messages.zkl"), "--answer", "yes", "--trace", trace});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "goOn = true\nline = done at 3.14\n");
  // The warning appears only because the question is answered yes. With the default no, as in
  // TheExamples, the same program ends after the question.
  EXPECT_EQ(o.err,
            "info: Message: Hello world!\nquestion: Go on with world? -> yes\nwarning: Checked world: 3 passes for world\n");
  std::ifstream in(trace);
  std::stringstream lines;
  lines << in.rdbuf();
  EXPECT_EQ(lines.str(), "\tpass 1\n\tpass 2\n\tpass 3\n");

  // HostJson also expects an empty stderr, so messages sent with --json must appear in the answer
  // and nowhere else.
  const json j = HostJson({"run", Example("messages.zkl")}, 0);
  EXPECT_EQ(j["messages"], json::parse(R"([{"kind":"info","title":"Message","text":"Hello world!"},
                                           {"kind":"question","title":"Question","text":"Go on with world?","answer":"no"}])"));
  EXPECT_FALSE(HostJson({"eval", "1 + 1"}, 0).contains("messages"));   // only when a run sent some
  // TextFormat turns the bar into a line feed, which JSON keeps as it is. On stderr the line feed
  // is written as a backslash and an n, so that one message stays one line.
  const json asked = HostJson({"eval", "--answer=yes", "Question(TextFormat(\"a|b\"))"}, 0);
  EXPECT_EQ(asked["value"]["bool"], true);
  EXPECT_EQ(asked["messages"][0]["text"], "a\nb");
  EXPECT_EQ(Host({"eval", "Question(\"a|b\")"}).err, "question: a\\nb -> no\n");   // one line each
}

// Reports below Error are messages; an error reported ends the run with status 2.
TEST_F(HostFiles, ReportsOfAProgram) {
  // Each # takes the next argument, first in the summary and then in the message: 1 goes to "s #"
  // and 2 to "m #".
  const std::string noted = File("noted.zkl", "P (x : #Out #Integer) : #Void {\nReport(\"information\", \"s #\", \"m #\", 1, 2)\nx = 1\n}\n");
  const Outcome o = Host({"run", noted});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "information: s 1: m 2\n");
  const json j = HostJson({"run", noted}, 0);
  EXPECT_EQ(j["messages"], json::parse(R"([{"kind":"information","title":"","text":"m 2","summary":"s 1"}])"));
  // This summary has no #, so 7 is still free for the message and gives "bad 7". The severity is
  // accepted here in capitals and above in small letters.
  const std::string failed = File("failed.zkl", "P (x : #Out #Integer) : #Void {\nReport(\"ERROR\", \"s\", \"bad #\", 7)\nx = 1\n}\n");
  const json e = HostJson({"run", failed}, 2);
  EXPECT_EQ(e["error"]["kind"], "evaluation");
  EXPECT_EQ(e["error"]["message"], "bad 7");
}

// A program names the message catalogs of its folder; a catalog name stays a plain file name.
TEST_F(HostFiles, CatalogsOfTheProgramsFolder) {
  // File puts this prefix before the name it is given, so the program has to spell out the same
  // prefix to find Texts.nls. The extension is left out of the catalog's name.
  const std::string catalog = "zotkl_" + std::to_string(getpid()) + "_Texts";
  File("Texts.nls", "Hello = \"Hello /P1, /P2\";\n");
  const std::string program = File("nls.zkl", "P (r : #Out #String, s : #Out #String) : #Void {\nr = BuildMessageNLS(\"" +
                                                  catalog + "\", \"Hello\", \"Ada\")\ns = BuildMessageNLS(\"../" +
                                                  ::testing::TempDir() + catalog + "\", \"Hello\", \"x\")\n}\n");
  const Outcome o = Host({"run", program});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "r = Hello Ada, ???\ns = \n");
}

// A function of a library next to the program that calls itself without end: an evaluation error.
TEST_F(HostFiles, RecursionWithoutEndIsAnEvaluationError) {
  // Again has no condition that stops it. The run must end with an error the host can report
  // instead of exhausting the stack of the test process.
  File("Endless.zlib", "Again(n : #In #Integer) : #Integer {\n  ToReturn = ::Again(n + 1) + ::Again(n)\n}\n");
  const std::string library = "zotkl_" + std::to_string(getpid()) + "_Endless";
  const std::string program = File("endless.zkl", "Run (r : #Out #Integer) : #Void {\ninclude \"" + library +
                                                      "\"\nr = " + library + "::Again(1)\n}\n");
  const json j = HostJson({"run", program}, 2);
  EXPECT_EQ(j["error"]["kind"], "evaluation");
  EXPECT_EQ(j["error"]["catalog"], "ZOTGoxEvaluationErrors");
  EXPECT_EQ(j["error"]["key"], "EvaluationCycle");
}

// A function calling itself keeps the values of each depth (its argument, a local variable)
// through the calls below it; a library changed between runs is read again and
// its function calls with the variables of its new text.
TEST_F(HostFiles, RecursiveCallsKeepTheValuesOfEachDepth) {
  // The program includes the library by its file name without the extension, so the name repeats
  // the prefix that File adds. The library is written twice under one path while the program stays
  // the same, which is how a changed text is tested.
  const std::string library = "zotkl_" + std::to_string(getpid()) + "_Depths";
  const std::string program = File("depths.zkl", "Run (n : #In #Integer, r : #Out #Integer) : #Void {\ninclude \"" +
                                                     library + "\"\nr = " + library + "::Walk(n)\n}\n");
  File("Depths.zlib", "Walk(n : #In #Integer) : #Integer {\n  let here = 0\n  here = n * 10\n  if n > 0 {\n"
                      "    ToReturn = ::Walk(n - 1) + here\n  } else {\n    ToReturn = here\n  }\n}\n");
  for (const char* depth : {"0", "1", "25"}) {
    const int n = std::atoi(depth);
    // Walk adds n * 10 at each depth, so 25 gives 10 * 25 * 26 / 2 = 3250, and 0 gives 0. The
    // variable here is read after the inner call, and the innermost call sets its own to 0; if the
    // depths shared one variable, the sum would be lost.
    EXPECT_EQ(Host({"run", program, "--param", std::string("n=") + depth}).out,
              "r = " + std::to_string(10 * n * (n + 1) / 2) + "\n") << depth;
  }
  // Another text, of another size: two locals, the argument read after the call below.
  File("Depths.zlib", "Walk(n : #In #Integer) : #Integer {\n  let a = 0\n  let b = 0\n  a = n\n  b = a * a\n  if n > 0 {\n"
                      "    ToReturn = ::Walk(n - 1) + b - a + n\n  } else {\n    ToReturn = 0\n  }\n}\n");
  // Each depth adds b - a + n, which is n * n only while a and n still hold the values of that
  // depth after the call below returns.
  EXPECT_EQ(Host({"run", program, "--param", "n=20"}).out, "r = 2870\n");   // the squares of 1 to 20
  EXPECT_EQ(Host({"run", program, "--param", "n=3"}).out, "r = 14\n");
}

TEST_F(HostFiles, ProgramsWithParametersAndJson) {
  // With n=4 the loop adds 1 to 4 and s becomes 10, while x goes from 2 to 4. The #In argument n
  // is not among the outputs, and the others come in the order of the header.
  const std::string program = File("sum.zkl",
                                   "#Prog\nSum (n : #In #Integer, x : #InOut #Integer, s : #Out #Real) : #Void {\n"
                                   "let i = 0\ns = 0.0\nfor i = 1 while i <= n {\ns = s + i\n}\nx = x * 2\n}\n");
  EXPECT_EQ(HostJson({"run", program, "--param", "n=4", "--param", "x=2"}, 0),
            json::parse(R"({"ok":true,"outputs":[{"name":"x","type":"Integer","text":"4","number":4},
                                                 {"name":"s","type":"Real","text":"10","number":10.0}]})"));
  // Without the marker, with carriage returns: the same program.
  const std::string plain = File("plain.zkl", "Twice (x : #InOut #Real) : #Void {\r\nx = x * 2\r\n}\r\n");
  EXPECT_EQ(Host({"run", plain, "--param", "x=1.25"}).out, "x = 2.5\n");
  // Magnitudes bind to arguments of their magnitude.
  const std::string area = File("area.zkl", "Area (w : #In Length, h : #In Length, a : #Out Area) : #Void {\na = w * h\n}\n");
  EXPECT_EQ(Host({"run", area, "--param", "w=10mm", "--param", "h=2cm"}).out, "a = 200mm2\n");
  // A parameter of the wrong magnitude is refused when it is bound to its argument, so this is a
  // host error with status 3, not a parse error.
  const json mismatch = HostJson({"run", area, "--param", "w=1kg"}, 3);
  EXPECT_EQ(mismatch["error"]["message"], "--param w is a Mass, the argument w is a Length");
  EXPECT_EQ(HostJson({"run", area, "--param", "z=1"}, 3)["error"]["message"],
            "--param z: the program has no argument of that name");
}

TEST_F(HostFiles, UnitMismatchesAreFoundBeforeTheRun) {
  const std::string program =
      File("mks.zkl", "Mix (w : #In Length, m : #In Mass, r : #Out Length) : #Void {\nr = w + m\n}\n");
  // Both parameters fit their arguments here. The fault is in the body, which adds a Length to a
  // Mass, so the status is 1 and the key is the one eval gives for w + m.
  const json j = HostJson({"run", program, "--param", "w=1mm", "--param", "m=1kg"}, 1);
  EXPECT_EQ(j["error"]["kind"], "parse");
  EXPECT_EQ(j["error"]["key"], "CompareMKS");
}

TEST_F(HostFiles, FilesThatHoldNoProgram) {
  // The files are written while the table is built. A missing or binary file is a host error,
  // while readable text that holds no complete program is a parse error. The binary content needs
  // its length of 7, since it would otherwise end at the first zero byte, and its literal is split
  // so that the E is not read as part of the hexadecimal escape.
  const struct {
    std::string path;
    int status;
    const char* kind;
  } cases[] = {
      {::testing::TempDir() + "zotkl_commands_missing.zkl", 3, "host"},
      {File("binary.zkl", std::string("\x7f" "ELF\0\0\0", 7)), 3, "host"},
      {File("empty.zkl", ""), 1, "parse"},
      {File("words.zkl", "just some words"), 1, "parse"},
      {File("open.zkl", "P (x : #Out #Real) : #Void {\nx = 1\n"), 1, "parse"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const json j = HostJson({"run", c.path}, c.status);
    EXPECT_EQ(j["ok"], false);
    EXPECT_EQ(j["error"]["kind"], c.kind);
  }
}

// ---- usage ---------------------------------------------------------------------------------------

TEST(Usage, ErrorsPrintTheUsageAndNothingOnStdout) {
  // The first element spells out its type so that the type of the list can be deduced; the others
  // convert to it. The row with eval and --json shows that a usage error stays plain text on
  // stderr even when JSON is asked for.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"frobnicate"}, {"eval"}, {"eval", "--json"}, {"run", "a", "b"},
        {"parse", "--param", "a=1", "x"}, {"eval", "--bogus", "1"}}) {
    const Outcome o = Host(args);
    EXPECT_EQ(o.status, 64);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("usage: zotkl eval"), std::string::npos) << o.err;
  }
  // Help that was asked for is a success and goes to stdout, the reverse of the same usage text
  // after an error.
  const Outcome help = Host({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: zotkl eval"), std::string::npos);
  EXPECT_EQ(help.err, "");
}

// The version is the library's, which is the project's.
TEST(Usage, VersionOfTheLibrary) {
  // The library's constant and the macro seen by the tests are two separate strings, so they are
  // compared by content and not by address.
  EXPECT_STREQ(zotkl_version, ZOTKL_PROJECT_VERSION);
  for (const char* word : {"--version", "version"}) {
    const Outcome o = Host({word});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, std::string("zotkl ") + ZOTKL_PROJECT_VERSION + "\n");
    EXPECT_EQ(o.err, "");
  }
  // The word must match as a whole: one letter more makes it a usage error.
  EXPECT_EQ(Host({"--versions"}).status, 64);
}

}  // namespace
