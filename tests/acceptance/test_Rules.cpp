// The host's business-rule commands end to end: the example knowledge folder, conflicts, customer
// rules, the collecting receivers, the has-opening test, the index, the knowledge folders, and
// the usage errors.
#include "ZOTKlMain.h"

#include "ZOTTrace.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Runs the host's command line inside the test process, through ZOTKlMain, and compares status,
// output and errors. Host captures the two streams in strings; HostJson builds on it for answers
// in JSON, and Select adds the arguments common to the script choices. The commands read folders
// from the examples or from a temporary folder that a fixture makes. Since no child process is
// involved, environment variables and the trace sink are shared with the host and must be put back
// after use.
struct Outcome {
  int status;
  std::string out, err;
};

Outcome Host(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = ZOTKlMain(args, out, err);
  return {status, out.str(), err.str()};
}

// Adds --json itself, checks the status and expects stderr to stay empty. Output that does not end
// in a newline gives a null JSON value instead of going to the parser, so the caller's own checks
// fail rather than an exception ending the test.
json HostJson(std::vector<std::string> args, int expectedStatus) {
  args.push_back("--json");
  const Outcome o = Host(args);
  EXPECT_EQ(o.status, expectedStatus) << o.out << o.err;
  EXPECT_EQ(o.err, "");
  if (o.out.empty() || o.out.back() != '\n') return json();
  return json::parse(o.out);
}

// The std::string is needed for the sum, because two plain character pointers cannot be added.
const std::string kKnowledge = std::string(ZOTKL_EXAMPLES_DIR) + "/rules/knowledge";
const std::string kCustomer = std::string(ZOTKL_EXAMPLES_DIR) + "/rules/customer";

// The given arguments follow the common ones, so a test supplies the opening and whatever narrows
// the choice.
std::vector<std::string> Select(std::vector<std::string> more) {
  std::vector<std::string> args = {"rules", "select", "--knowledge", kKnowledge};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(Rules, TheExamplePicksItsScript) {
  // The first three rows show the most specific rule winning: with Steel and Painted the script
  // for both is chosen, with Steel alone the one for steel, and without conditions the general one
  // for screws. A fact type is written with its super type after the colon.
  const struct {
    std::vector<std::string> args;
    const char* out;
  } cases[] = {
      {{"--opening", "CheckFastener", "--fact-type", "Screw:Fastener", "--condition", "Material=Steel", "--condition",
        "Finish=Painted"},
       "CheckPaintedSteelScrew\n"},
      {{"--opening", "CheckFastener", "--fact-type", "Screw:Fastener", "--condition", "Material=Steel"}, "CheckSteelScrew\n"},
      {{"--opening", "CheckFastener", "--fact-type", "Screw:Fastener"}, "CheckScrew\n"},
      // A type the files do not name: the family of its super type.
      {{"--opening", "CheckFastener", "--fact-type", "Nut:Fastener"}, "CheckAnyFastener\n"},
      // Every eligible script of every family along the super types.
      {{"--opening", "CheckFastener", "--fact-type", "Screw:Fastener", "--condition", "Material=Steel", "--all"},
       "CheckScrew\nCheckSteelScrew\nCheckAnyFastener\n"},
      // The families of the sub-types of the fact type; without a context no condition holds.
      {{"--opening", "CheckFastener", "--fact-type", "Fastener", "--kind-of"}, "CheckScrew\nCheckAnyFastener\n"},
      {{"--opening", "NameFastener", "--condition", "Material=Steel", "--customer", kCustomer}, "NameForCustomer\n"},
      {{"--opening", "CheckFastener", "--exists"}, "yes\n"},
      {{"--opening", "Nothing|CheckFastener", "--exists"}, "yes\n"},
      {{"--opening", "Nothing", "--exists"}, "no\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    const Outcome o = Host(Select(c.args));
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, "");
  }
  const json j = HostJson(Select({"--opening", "NameFastener", "--condition", "Material=Steel", "--customer", kCustomer}), 0);
  // Comparing parsed JSON makes the order of the keys irrelevant.
  EXPECT_EQ(j["scripts"], json::parse(R"([{"name":"NameForCustomer","origin":"customer","direct":false}])"));
  EXPECT_EQ(j["report"], json::array());
}

TEST(Rules, NothingChosenAndConflictsExitWithFour) {
  // Steel fits one rule and Painted another, and neither is more specific, so no script is chosen
  // and stdout stays empty.
  const Outcome conflict = Host(Select({"--opening", "NameFastener", "--condition", "Material=Steel", "--condition",
                                        "Finish=Painted"}));
  EXPECT_EQ(conflict.status, 4);
  EXPECT_EQ(conflict.out, "");
  EXPECT_NE(conflict.err.find("Rule names = [NameByMaterial; NameByFinish]"), std::string::npos) << conflict.err;
  EXPECT_NE(conflict.err.find("error: "), std::string::npos);

  json j = HostJson(Select({"--opening", "NameFastener", "--condition", "Material=Steel", "--condition", "Finish=Painted"}), 4);
  EXPECT_EQ(j["ok"], false);
  EXPECT_EQ(j["error"]["kind"], "rule");
  EXPECT_EQ(j["error"]["catalog"], "ZOTGoxBRulesErrors");
  EXPECT_EQ(j["error"]["key"], "ZOTGoxBRTraceRedirectionConflictWithRules");
  // The error joins the rule names into one string parameter, while the report below keeps them as
  // separate entries.
  EXPECT_EQ(j["error"]["parameters"], json::parse(R"(["NameByMaterial, NameByFinish"])"));
  ASSERT_EQ(j["report"].size(), 1u);
  EXPECT_EQ(j["report"][0]["kind"], 3);
  EXPECT_EQ(j["report"][0]["rules"], json::parse(R"(["NameByMaterial","NameByFinish"])"));
  EXPECT_EQ(j["report"][0]["severity"], 2);

  // Washer is given without a super type, so there is no other family to fall back on, unlike
  // Nut:Fastener above, which finds the script of Fastener.
  j = HostJson(Select({"--opening", "CheckFastener", "--fact-type", "Washer"}), 4);
  EXPECT_EQ(j["error"]["key"], "ZOTGoxBRTraceScriptNotFound");
  EXPECT_EQ(j["error"]["parameters"], json::parse(R"(["CheckFastener"])"));
  ASSERT_EQ(j["report"].size(), 1u);
  // Kind 0 reports a script that was not found; the conflict above has kind 3.
  EXPECT_EQ(j["report"][0]["kind"], 0);
  EXPECT_EQ(j["report"][0]["file"], "CheckFastener");
  EXPECT_EQ(j["report"][0]["factType"], "Washer");
}

// Gives a test a knowledge folder of its own, made before it and removed after it.
class RulesFiles : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time in separate folders.
    root = fs::temp_directory_path() / ("zotkl_rules_" + std::to_string(::getpid()));
    fs::create_directories(root / "scripts");
  }
  // Runs after a failed assertion as well, so the folder does not outlive the test.
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(RulesFiles, TheIndexListsFamiliesConditionsAndRefusals) {
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the host reads it. Bad is an element the index does not know.
  std::ofstream(root / "scripts" / "A.ZOTRuleExit")
      << "<Scripts><Script OpeningID=\"O\" ScriptName=\"R\" Type=\"Bolt\" Solution=\"S\">"
         "<Condition Attribute=\"Material\" Value=\"Steel\"/></Script><Bad/></Scripts>";
  // The closing tag of Scripts is left out on purpose: the file does not parse to its end, yet the
  // rule read before that point is still listed.
  std::ofstream(root / "scripts" / "B.ZOTRuleExit") << "<Scripts><Script OpeningID=\"P\" ScriptName=\"Q\"/>";
  const Outcome o = Host({"rules", "index", "--knowledge", root.string()});
  EXPECT_EQ(o.status, 0);
  // Refusals do not make the command fail. The count covers the element Bad in the first file, not
  // the unclosed second one, whose trouble shows up in the notes.
  EXPECT_EQ(o.out, "O type Bolt solution S\n  R  or(and(Material==Steel))\nP\n  Q\nrefused elements: 1\n");
  // The message joins the folder and the file with backslashes, even where root itself has forward
  // slashes.
  EXPECT_NE(o.err.find("Erreur de parse du fichier de famille " + root.string() + "\\scripts\\A.ZOTRuleExit"),
            std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("==> "), std::string::npos);

  const json j = HostJson({"rules", "index", "--knowledge", root.string()}, 0);
  EXPECT_EQ(j["errors"], 1);
  ASSERT_EQ(j["families"].size(), 2u);
  EXPECT_EQ(j["families"][0]["rules"][0]["condition"], "or(and(Material==Steel))");
  ASSERT_EQ(j["notes"].size(), 4u);   // two files do not parse: two lines each
  EXPECT_EQ(j["notes"][0], "Erreur de parse du fichier de famille " + root.string() + "\\scripts\\A.ZOTRuleExit\n");
}

TEST(Rules, TheKnowledgeFolders) {
  // The build path comes first, ahead of the listed folders, which keep their order.
  Outcome o = Host({"knowledge", "--knowledge", "D:\\A;E:\\B", "--build-path", "C:\\K"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "knowledge folders (S_FALSE):\n  C:\\K\n  D:\\A\n  E:\\B\nconcatenation: C:\\K;D:\\A;E:\\B\n");
  // The trailing semicolon leaves an empty entry, and the result is E_FAIL with no folders. The
  // command itself still exits with 0 and gives the text back unchanged.
  json j = HostJson({"knowledge", "--knowledge", "D:\\A;"}, 0);
  EXPECT_EQ(j["result"], "E_FAIL");
  EXPECT_EQ(j["folders"], json::array());
  EXPECT_EQ(j["concatenation"], "D:\\A;");
  // An empty list is an error of the command, with status 3, where the malformed one above is a
  // result it reports.
  j = HostJson({"knowledge", "--knowledge", "", "--json"}, 3);
  EXPECT_EQ(j["error"]["key"], "ZOTKnowledgePathVariableEmpty");
  EXPECT_EQ(j["error"]["catalog"], "ZOTKnowledgeDirectoryServicesErrors");
  const std::string existing = ZOTKL_EXAMPLES_DIR;
  // With --existing the folder that does not exist is dropped, and one remains.
  j = HostJson({"knowledge", "--knowledge", existing + ";/nonexistent/zotkl", "--existing"}, 0);
  EXPECT_EQ(j["folders"], json::array({existing}));
  EXPECT_EQ(j["result"], "S_FALSE");
}

TEST(Rules, TracesAreOnWithTheSwitch) {
  std::vector<std::string> lines;
  // The sink holds a reference to lines, so it must be removed before lines goes out of scope.
  ZOTTrace::SetSinkForTests([&](const ZOTTrace&, std::string_view line) { lines.emplace_back(line); });
  ::setenv("JUB_CUSTO_TRACES", "1", 1);
  const Outcome o = Host(Select({"--opening", "CheckFastener", "--fact-type", "Screw:Fastener"}));
  ::unsetenv("JUB_CUSTO_TRACES");
  // The sink and the variable are reset before the checks, so a failed assertion cannot leave them
  // behind for other tests.
  ZOTTrace::SetSinkForTests(nullptr);
  EXPECT_EQ(o.status, 0);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "[    BL]> Checking for BL resources");
  // Off again for the next run.
  lines.clear();
  Host(Select({"--opening", "CheckFastener", "--fact-type", "Screw:Fastener"}));
  EXPECT_TRUE(lines.empty());
}

TEST(Rules, UsageErrors) {
  // The rows cover a missing or unknown verb, a missing required option, options that exclude each
  // other, a condition without a name, an attribute or an option given twice, options of another
  // command, and an option without its value.
  const std::vector<std::vector<std::string>> cases = {
      {"rules"},
      {"rules", "run"},
      {"rules", "select", "--opening", "O"},
      {"rules", "select", "--knowledge", "K"},
      {"rules", "select", "--knowledge", "K", "--opening", "O", "--all", "--kind-of"},
      {"rules", "select", "--knowledge", "K", "--opening", "O", "--condition", "=x"},
      {"rules", "select", "--knowledge", "K", "--opening", "O", "--condition", "a=1", "--condition", "a=2"},
      {"rules", "select", "--knowledge", "K", "--opening", "O", "--opening", "P"},
      {"rules", "index", "--knowledge", "K", "--opening", "O"},
      {"knowledge", "--existing", "--solution", "S"},
      {"rules", "select", "--knowledge"},
  };
  for (const auto& args : cases) {
    const Outcome o = Host(args);
    EXPECT_EQ(o.status, 64) << args.back();
    EXPECT_NE(o.err.find("usage:"), std::string::npos);
  }
  // Asking for help is not an error, even with the verb left out.
  EXPECT_EQ(Host({"rules", "--help"}).status, 0);
}

}  // namespace
