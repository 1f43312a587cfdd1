// Where the host says an error happened: inside a function of a library, the library, the
// function and the line of the library's file, then each call with the line of its caller's
// file; one line per error, without the line the engine's own text repeats; the catalog and key
// of every error; a short wording for the parse errors whose text is a bare name.
#include "ZOTKlMain.h"

#include "HostCalls.h"
#include "HostTestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <unistd.h>

namespace {

using json = nlohmann::json;

json Place(const std::string& function, const std::string& library, const std::string& file, int line) {
  return {{"function", function}, {"library", library}, {"file", file}, {"line", line}};
}

// Two libraries beside the programs: Outer's functions call Inner's Half, which divides by
// zero at line 6 of its file. Comments, blank lines and a one-line function move the lines.
class ErrorPlaces : public HostTestFiles {
protected:
  void SetUp() override {
    const std::string tag = "zotkl_" + std::to_string(getpid()) + "_";
    inner = tag + "Inner";
    outer = tag + "Outer";
    innerFile = File("Inner.zlib",
                     "// Halves, badly.\n"
                     "Half(x : #In #Real) : #Real {\n"
                     "  let z (Real)\n"
                     "  z = 0\n"
                     "\n"
                     "  ToReturn = x / z\n"
                     "}\n");
    outerFile = File("Outer.zlib",
                     "/* Functions over Inner,\n"
                     "   on lines of their own */\n"
                     "Twice(x : #In #Real) : #Real { include \"" + inner + "\"\n"
                     " ToReturn = 2 * " + inner + "::Half(x) }\n"
                     "\n"
                     "Third(x : #In #Real) : #Real\n"
                     "{\n"
                     "  include \"" + inner + "\"\n"
                     "  ToReturn = " + inner + "::Half(x) / 3\n"
                     "}\n");
  }
  // A program including both libraries, whose line 6 is statement.
  std::string Program(const std::string& name, const std::string& statement) {
    return File(name + ".zkl", "#Prog\n// calls the libraries\nP (x : #In #Real, r : #Out #Real) : #Void {\ninclude \"" +
                                   outer + "\"\ninclude \"" + inner + "\"\n" + statement + "\n}\n");
  }
  std::string inner, outer, innerFile, outerFile;
};

TEST_F(ErrorPlaces, ErrorsInsideLibraryFunctions) {
  const struct {
    const char* label;
    std::string statement;
    std::string plain;
    json stack;
  } cases[] = {
      {"direct", "r = " + inner + "::Half(x)",
       "error: " + inner + "::Half line 6: Division by zero\n  called from P line 6\n",
       {Place("Half", inner, innerFile, 6), Place("P", "", "", 6)}},
      {"through a block", "r = " + outer + "::Third(x)",
       "error: " + inner + "::Half line 6: Division by zero\n  called from " + outer +
           "::Third line 9\n  called from P line 6\n",
       {Place("Half", inner, innerFile, 6), Place("Third", outer, outerFile, 9), Place("P", "", "", 6)}},
      {"through a one-line function", "r = 1 + " + outer + "::Twice(x)",
       "error: " + inner + "::Half line 6: Division by zero\n  called from " + outer +
           "::Twice line 4\n  called from P line 6\n",
       {Place("Half", inner, innerFile, 6), Place("Twice", outer, outerFile, 4), Place("P", "", "", 6)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string program = Program(c.label, c.statement);
    json stack = c.stack;
    stack.back()["file"] = program;
    const Outcome o = Host({"run", program, "--param", "x=1"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, c.plain);
    const json j = HostJson({"run", program, "--param", "x=1"}, 2);
    EXPECT_EQ(j["error"]["key"], "DividedBy0");
    EXPECT_EQ(j["error"]["catalog"], "ZOTGoxEvaluationErrors");
    EXPECT_EQ(j["error"]["message"], "Division by zero");
    EXPECT_EQ(j["error"]["line"], 6);
    EXPECT_EQ(j["error"]["file"], innerFile);
    EXPECT_EQ(j["error"]["stack"], stack);
  }
}

// An error of the program itself has its line and no stack nor file.
TEST_F(ErrorPlaces, ErrorsOfTheProgramItself) {
  const std::string program = Program("own", "r = x / 0");
  EXPECT_EQ(Host({"run", program, "--param", "x=1"}).err, "error: line 6: Division by zero\n");
  const json j = HostJson({"run", program, "--param", "x=1"}, 2);
  EXPECT_EQ(j["error"]["line"], 6);
  EXPECT_FALSE(j["error"].contains("file"));
  EXPECT_FALSE(j["error"].contains("stack"));
}

// A recursion without end is refused at its 32nd call: the calls before it, the 31 of the
// function written once.
TEST_F(ErrorPlaces, RecursionWithoutEnd) {
  const std::string library = "zotkl_" + std::to_string(getpid()) + "_Endless";
  const std::string file = File("Endless.zlib", "// no end\nAgain(n : #In #Integer) : #Integer {\n"
                                                "  ToReturn = ::Again(n + 1) + ::Again(n)\n}\n");
  const std::string program =
      File("endless.zkl", "Run (r : #Out #Integer) : #Void {\ninclude \"" + library + "\"\nr = " + library + "::Again(1)\n}\n");
  EXPECT_EQ(Host({"run", program}).err,
            "error: " + library + "::Again line 3: " +
                "An expression is evaluated inside itself too many times over: a recursion without end\n" +
                "  called from " + library + "::Again line 3 (30 times)\n  called from Run line 3\n");
  const json j = HostJson({"run", program}, 2);
  EXPECT_EQ(j["error"]["key"], "EvaluationCycle");
  ASSERT_EQ(j["error"]["stack"].size(), 32u);
  EXPECT_EQ(j["error"]["stack"][0], Place("Again", library, file, 3));
  EXPECT_EQ(j["error"]["stack"][30], Place("Again", library, file, 3));
  EXPECT_EQ(j["error"]["stack"][31], Place("Run", "", program, 3));
}

// The unset error says its line once, and carries its catalog and key.
TEST_F(HostTestFiles, UnsetValuesHaveOneLineAndTheirKey) {
  const std::string program = File("unset.zkl", "#Prog\n// i is left unset\nU (i : #In #Real, s : #Out #Real) : #Void {\n"
                                                "let j (Real)\nj = 1\ns = abs(i)\n}\n");
  EXPECT_EQ(Host({"run", program}).err, "error: line 6: An unset value has been used\n");
  const json j = HostJson({"run", program}, 2);
  EXPECT_EQ(j["error"], json::parse(R"({"kind":"evaluation","catalog":"ZOTGoxEvaluationErrors","key":"Unset",
                                        "parameters":[],"line":6,"message":"An unset value has been used"})"));
}

// A parse error whose text is a bare name or unit gets a wording that says what is wrong; key
// and parameters stay the engine's.
TEST(ParseWordings, BareNamesSayWhatIsWrong) {
  const struct {
    const char* text;
    const char* plain;
    const char* key;
    const char* parameter;
  } cases[] = {
      {"x + 1", "error: line 1: unknown name \"x\"\n", "ZOTJubNonExistingVariable", "x"},
      {"2furlong", "error: line 1: unknown unit \"furlong\"\n", "ZOTJubNonExistingUnit", "furlong"},
      {"1 +\n\"abc", "error: line 2: unclosed string \"abc\"\n", "ZOTJubStringNotFinished", "abc"},
      {"1 /* two", "error: line 1: unclosed comment\n", "ZOTJubCommentNotFinished", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Outcome o = Host({"eval", c.text});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, c.plain);
    const json j = HostJson({"eval", c.text}, 1);
    EXPECT_EQ(j["error"]["key"], c.key);
    EXPECT_EQ(j["error"]["parameters"], json::array({c.parameter}));
  }
  // The parse command words them alike.
  EXPECT_EQ(Host({"parse", "#Exp f (x : #In Real) : Real {\nx + y }"}).err, "error: line 2: unknown name \"y\"\n");
}

}  // namespace
