// What the host reports about a failure and a value: every parse error with the catalog, key and
// parameters of its message, unit errors found before evaluation at the line of their term,
// lines after a literal that spans lines, errors after many earlier failures, and magnitudes
// computed from magnitudes.
#include "ZOTKlMain.h"

#include "HostTestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace {

using json = nlohmann::json;

json HostJson(std::vector<std::string> args, int expectedStatus) {
  args.push_back("--json");
  std::ostringstream out, err;
  const int status = ZOTKlMain(args, out, err);
  EXPECT_EQ(status, expectedStatus) << out.str() << err.str();
  EXPECT_EQ(err.str(), "");
  return out.str().empty() ? json() : json::parse(out.str());
}

struct ErrorCase {
  const char* label;
  std::vector<std::string> args;   // the file of a run is made from file
  std::string file;
  const char* kind;
  const char* catalog;
  const char* key;
  std::vector<std::string> parameters;
  int line;
};

class HostReports : public HostTestFiles {
protected:
  void Expect(const ErrorCase& c) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> args = c.args;
    if (!c.file.empty()) args.insert(args.begin() + 1, File(std::string(c.label) + ".zkl", c.file));
    const int status = std::string(c.kind) == "parse" ? 1 : 2;
    const json j = HostJson(args, status);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["error"]["kind"], c.kind);
    EXPECT_EQ(j["error"]["catalog"], c.catalog);
    EXPECT_EQ(j["error"]["key"], c.key);
    EXPECT_EQ(j["error"]["parameters"], json(c.parameters));
    EXPECT_EQ(j["error"]["line"], c.line);
    EXPECT_FALSE(j["error"]["message"].get<std::string>().empty());
  }
};

const char* const P = "ZOTWibParseErrors";

TEST_F(HostReports, ParseErrorsCarryCatalogKeyAndParameters) {
  const ErrorCase cases[] = {
      {"SyntaxInParse", {"parse", "#Exp f (x : #In Real) : Real { x + }"}, "", "parse", P, "ZOTJubSyntaxError", {"}"}, 1},
      {"SyntaxInEval", {"eval", "--param", "x=1", "x + * 2"}, "", "parse", P, "ZOTJubSyntaxError", {"*"}, 1},
      {"SyntaxInRun", {"run"}, "#Prog\nP (x : #Out #Real) : #Void {\nx = 1\nx = x + * 2\n}\n", "parse", P,
       "ZOTJubSyntaxError", {"*"}, 4},
      {"UndeclaredInEval", {"eval", "y * 2"}, "", "parse", P, "ZOTJubNonExistingVariable", {"y"}, 1},
      {"UnknownType", {"parse", "#Prog P (x : #InOut #Real) : #Void {\nx = 1\nlet v(NoSuchType) = 1\n}"}, "", "parse", P,
       "ZOTJubNonExistingType", {"NoSuchType"}, 3},
      {"OpenString", {"eval", "--param", "x=1", "x + \"abc"}, "", "parse", P, "ZOTJubStringNotFinished", {"abc"}, 1},
  };
  for (const ErrorCase& c : cases) Expect(c);
}

// Unit errors are found before anything runs, at the line of the term that does not fit.
TEST_F(HostReports, UnitErrorsNameTheLineOfTheirTerm) {
  const char* const M = "ZOTParmCoreErrors";
  const ErrorCase cases[] = {
      {"EvalFirstLine", {"eval", "--param", "w=1mm", "--param", "t=1s", "w + t"}, "", "parse", M, "CompareMKS",
       {"s", "+", "m"}, 1},
      {"EvalSecondLine", {"eval", "--param", "w=1mm", "--param", "t=1s", "w * 2 +\n(w - t)"}, "", "parse", M,
       "CompareMKS", {"s", "-", "m"}, 2},
      {"Run", {"run"}, "#Prog\nP (r : #Out Length) : #Void {\nlet w = 1mm\nlet t = 1s\nr = w\n\nr = w + t\n}\n", "parse",
       M, "CompareMKS", {"s", "+", "m"}, 7},
  };
  for (const ErrorCase& c : cases) Expect(c);
}

// A literal over several lines leaves the lines after it where they are in the file.
TEST_F(HostReports, LinesAfterAMultiLineLiteral) {
  const ErrorCase cases[] = {
      {"Undeclared", {"run"}, "#Prog\nP (x : #Out #String) : #Void {\nx = \"one\ntwo\nthree\"\nx = y\n}\n", "parse", P,
       "ZOTJubNonExistingVariable", {"y"}, 6},
      {"Division", {"run"}, "#Prog\nP (x : #Out #Real) : #Void {\nlet s = 'a\nb'\nlet z = 0\nx = 1 / z\n}\n",
       "evaluation", "ZOTGoxEvaluationErrors", "DividedBy0", {}, 6},
  };
  for (const ErrorCase& c : cases) Expect(c);
}

// The engine keeps only its most recent errors: a command still reports its own error after
// many failed commands before it in the same process.
TEST_F(HostReports, ErrorsAfterManyFailedCommands) {
  const ErrorCase division{"Division", {"run"}, "#Prog\nP (x : #Out #Real) : #Void {\nlet z = 0\nx = 1 / z\n}\n",
                           "evaluation", "ZOTGoxEvaluationErrors", "DividedBy0", {}, 4};
  const ErrorCase syntax{"Syntax", {"eval", "--param", "x=1", "x + * 2"}, "", "parse", P, "ZOTJubSyntaxError", {"*"}, 1};
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    Expect(i % 2 ? division : syntax);
    if (HasFailure()) return;
  }
}

// A product or quotient of magnitudes is the magnitude its unit names; a unit of no magnitude
// (a speed) stays a Real, written in base units followed by the unit; no unit at all is a
// plain Real.
TEST(HostValues, MagnitudesOfComputedValues) {
  const struct {
    std::vector<std::string> params;
    const char* text;
    const char* type;
    const char* shown;
    double number;
    const char* unit;   // null: no "unit" in the JSON value
  } cases[] = {
      {{"w=80mm", "h=120mm"}, "w*h", "Area", "9600mm2", 0.0096, nullptr},
      {{"w=80mm", "h=120mm"}, "w*h*w", "Volume", "768000mm3", 0.000768, nullptr},
      {{"w=80mm"}, "w*2 + 1mm", "Length", "161mm", 0.161, nullptr},
      {{"w=80mm"}, "sqrt(w*w)", "Length", "80mm", 0.08, nullptr},
      {{"a=30deg"}, "a*2", "Angle", "60deg", 1.0471975511965976, nullptr},
      {{"w=80mm", "h=160mm"}, "w/h", "Real", "0.5", 0.5, nullptr},
      {{"w=80mm", "t=2s"}, "w/t", "Real", "0.04m*s-1", 0.04, "m*s-1"},
      {{"L=10mm", "T=2s"}, "L/T", "Real", "0.005m*s-1", 0.005, "m*s-1"},
      {{}, "1km/1h", "Real", "0.277777777777778m*s-1", 1000.0 / 3600.0, "m*s-1"},
      {{"m=2kg", "w=3m"}, "m*w*w", "Real", "18m2*kg", 18.0, "m2*kg"},
      {{"t=4s"}, "2/t", "Real", "0.5s-1", 0.5, "s-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> args = {"eval"};
    for (const std::string& p : c.params) args.insert(args.end(), {"--param", p});
    args.push_back(c.text);
    const json j = HostJson(args, 0);
    EXPECT_EQ(j["value"]["type"], c.type);
    EXPECT_EQ(j["value"]["text"], c.shown);
    EXPECT_NEAR(j["value"]["number"].get<double>(), c.number, 1e-12);
    if (c.unit) EXPECT_EQ(j["value"]["unit"], c.unit);
    else EXPECT_FALSE(j["value"].contains("unit"));
    std::ostringstream out, err;
    EXPECT_EQ(ZOTKlMain(args, out, err), 0);
    EXPECT_EQ(out.str(), std::string(c.shown) + "\n");
  }
}

// A Real shows at most 15 significant digits, in eval's text and wherever the language writes
// it into a text; --json's number keeps the double itself.
TEST(HostValues, RealsAsEngineersReadThem) {
  const struct {
    const char* text;
    const char* shown;
    const char* type;
  } cases[] = {
      {"sin(30deg)", "0.5", "Real"},
      {"0.1 + 0.2", "0.3", "Real"},
      {"\"x\" + sin(30deg)", "x0.5", "String"},
      {"1.0 / 3", "0.333333333333333", "Real"},
      {"PI", "3.14159265358979", "Real"},
      {"1e20", "1e+20", "Real"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::ostringstream out, err;
    EXPECT_EQ(ZOTKlMain({"eval", c.text}, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), std::string(c.shown) + "\n");
    const json j = HostJson({"eval", c.text}, 0);
    EXPECT_EQ(j["value"]["type"], c.type);
    EXPECT_EQ(j["value"]["text"], c.shown);
  }
  EXPECT_EQ(HostJson({"eval", "0.1 + 0.2"}, 0)["value"]["number"].get<double>(), 0.1 + 0.2);
  EXPECT_EQ(HostJson({"eval", "sin(30deg)"}, 0)["value"]["number"].get<double>(), 0.49999999999999994);
}

}  // namespace
