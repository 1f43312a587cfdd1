// Programs that run texts over lists, run by the host with light lists on and off and with the
// compiled code on and off: the same answers in every mode. A literal type name or text of a
// call that is refused when the program is parsed is a parse error (exit 1) keeping the check's
// catalog, key and parameters; the same text given by a variable fails when it runs (exit 2).
#include "ListProgramRuns.h"

namespace {

class ListQueryPrograms : public ListProgramRuns {
protected:
  // The program P of the arguments and body, run in the four modes: its first answer.
  json Run(const std::string& arguments, const std::string& body, int* status = nullptr) {
    return RunInEveryMode(ProgramFile("queries", arguments, body), {}, status);
  }
  // The refusal of a call: exit status 1, a parse error of catalog, key and parameters.
  void ExpectRefused(const std::string& body, const std::string& catalog, const std::string& key, const json& parameters,
                     const std::string& arguments = "a : #Out List") {
    int status = 0;
    const json answer = Run(arguments, body, &status);
    EXPECT_EQ(status, 1) << body;
    EXPECT_EQ(answer["error"]["kind"], "parse") << body;
    EXPECT_EQ(answer["error"]["catalog"], catalog) << body;
    EXPECT_EQ(answer["error"]["key"], key) << body;
    EXPECT_EQ(answer["error"]["parameters"], parameters) << body;
  }
};

TEST_F(ListQueryPrograms, LiteralTypeNamesAndTextsAreCheckedWhenTheProgramIsParsed) {
  const std::string wib = "ZOTWibEvaluationErrors";
  ExpectRefused("a = List(1, 2)->Filter(\"Pointt\", \"x > 1\")", wib, "FilterError1", {"Pointt"});
  ExpectRefused("a = List(1, 2)->Filter(\"Integer\", \"x >\")", wib, "FilterError2", {"x >"});
  ExpectRefused("a = List(3, 1)->Sort(\"<=\", \"Integer\", \"\", \"\")", wib, "SortError3", {"<="});
  ExpectRefused("a = List(1, 2)->Extract(\"Integer\", \"Integer\", \"\")", wib, "ExtractError3", {""});
  ExpectRefused("a = List(1, 2)->Junction(List(1), \"Integer\", \"Integer\", \"\")", wib, "JunctionError3", {""});
  ExpectRefused("a = List(1, 2)->Apply(\"Integer\", \"y = 2\")", "ZOTWibParseErrors", "ZOTJubBadKindOfArg4",
                {"List", "Void"});
  ExpectRefused("let r(String)\nList(\"a\")->Compute(\"min\", \"\", \"\", r)", "ZOTGoxEvaluationErrorsTessmark",
                "BadOperatorInComputeForString", {"min"});
  ExpectRefused("let r(Real)\nList(1)->Compute(\"+\", \"Pointt\", \"\", r)", wib, "ErrorInComputeWrongType",
                {"+", "Pointt"});
  ExpectRefused("let M(List)\nM = List(\"<\")\na = List(1)->AdvancedSort(\"Pointt\", M, M, M)", wib,
                "AdvancedSortError1", {"Pointt"});
  ExpectRefused("a = List(1)->Split(\"Integer\", \"Integer\", \"\")", wib, "SplitError3", {""});
  ExpectRefused("a = List(1)->Intersect(List(1), \"Pointt\")", wib, "IntersectError1", {"Pointt"});
}

TEST_F(ListQueryPrograms, AcceptedCallsRunAndAVariableTextFailsWhenItRuns) {
  // Sort with an empty program and output type: the items are their own keys.
  const json sorted = Run("a : #Out List", "a = List(3, 1, 2)->Sort(\"<\", \"Integer\", \"\", \"\")");
  EXPECT_EQ(Output(sorted, "a")["text"], "List(1, 2, 3)");
  int status = 0;
  const json answer = Run("a : #Out List", "let t(String)\nt = \"Pointt\"\na = List(1, 2)->Filter(t, \"x > 1\")", &status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(answer["error"]["kind"], "evaluation");
  EXPECT_EQ(answer["error"]["key"], "FilterError1");
  EXPECT_EQ(answer["error"]["parameters"], json::array({"Pointt"}));
  EXPECT_EQ(answer["error"]["line"], 5);
}

TEST_F(ListQueryPrograms, ResultsAreListsWithTheirNestedItems) {
  const json answer = Run("a : #Out List, b : #Out List, c : #Out #Real, d : #Out List",
                          "a = List(\"a\", \"bb\", \"c\")->Split(\"String\", \"Integer\", \"y = x.Length()\")\n"
                          "b = NumbersBetween(0, 10, 5)->Filter(\"Real\", \"x > 4\")\n"
                          "List(1, 2, 3)->Compute(\"+\", \"\", \"x * x\", c)\n"
                          "d = List(1, 5)->Junction(List(2, 3), \"Integer\", \"Integer\", \"x > y\")");
  const json a = Output(answer, "a");
  EXPECT_EQ(a["text"], "List(List(1, 2), List(\"a\", \"c\"), List(\"bb\"))");
  ASSERT_EQ(a["items"].size(), 3u);
  EXPECT_EQ(a["items"][1]["items"][1]["text"], "c");
  EXPECT_EQ(a["items"][0]["items"][0]["number"], 1);
  EXPECT_EQ(Output(answer, "b")["text"], "List(5, 7.5, 10)");
  EXPECT_EQ(Output(answer, "c")["number"], 14.0);
  EXPECT_EQ(Output(answer, "d")["text"], "List(5, 5)");
}

// The texts see the functions of the libraries the program includes.
TEST_F(ListQueryPrograms, ATextCallsAFunctionOfAnIncludedLibrary) {
  const std::string library = "zotkl_" + std::to_string(getpid()) + "_Sizes";
  File("Sizes.zlib", "Big(x : #In #Real) : #Boolean {\n  ToReturn = x > 2\n}\n");
  const json answer = Run("a : #Out List", "include \"" + library + "\"\na = List(1, 2, 3, 4)->Filter(\"Real\", \"" +
                                               library + "::Big(x)\")");
  EXPECT_EQ(Output(answer, "a")["text"], "List(3, 4)");
}

}  // namespace
