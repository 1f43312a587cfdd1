// The host's rules run, validate and consolidate end to end over the example of bolts: a rule
// that writes the fact and the context, a validation that refuses with its popup, a script that
// does not parse, and the host's own refusals.
#include "ZOTKlMain.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using json = nlohmann::json;

// Executes business rules on objects described by a JSON model and checks what they wrote or
// answered. The helper Rules calls ZOTKlMain in this process with the example knowledge folder,
// its model and the object Stud1; tests that need other types or another order of options call
// ZOTKlMain themselves. An Outcome carries the status and both streams, from which the tests read
// plain text or JSON. A validation that answers false still exits with 0, so its answer has to be
// read from the output.
struct Outcome {
  int status;
  std::string out, err;
};

const std::string kRules = std::string(ZOTKL_EXAMPLES_DIR) + "/rules/run";

// The extra arguments go last and are added to the fixed ones, not put in their place: a second
// --object is a repeated option, which RefusesWhatTheHostCannotMake makes use of.
Outcome Rules(const char* verb, const char* opening, std::vector<std::string> more = {}) {
  std::vector<std::string> args = {"rules", verb, "--knowledge", kRules, "--opening", opening,
                                   "--model", kRules + "/bolt.json", "--object", "Stud1"};
  args.insert(args.end(), more.begin(), more.end());
  std::ostringstream out, err;
  const int status = ZOTKlMain(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(RulesRun, TheExampleRulePrintsWhatItWrote) {
  const Outcome o = Rules("run", "SizeBolt");
  EXPECT_EQ(o.status, 0) << o.err;
  // The output lists both things the rule wrote, the attribute of the object and the parameter of
  // the context.
  EXPECT_EQ(o.out, "ThisObject.Length = 25mm\nParameters.Message = sized\n");
}

TEST(RulesRun, TheOptionsMayComeBeforeTheVerb) {
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const std::string model = kRules + "/bolt.json";
  // The verb is found between or after the options, and an option may carry its value behind an
  // equal sign. --computation does not take the next word as its value: validate is still the verb
  // there, and the two together are refused.
  const Case cases[] = {
      {{"rules", "--knowledge", kRules, "--opening", "SizeBolt", "run", "--model", model, "--object", "Stud1"}, 0},
      {{"rules", "--knowledge=" + kRules, "--opening=SizeBolt", "--model", model, "--object", "Stud1", "run"}, 0},
      {{"rules", "--json", "--knowledge", kRules, "--opening", "CheckBolt", "validate", "--model", model,
        "--object", "Stud1"}, 0},
      {{"rules", "--knowledge", kRules, "--opening", "SizeBolt", "--computation", "validate"}, 64},
      {{"rules", "--knowledge", kRules, "--opening", "SizeBolt"}, 64},   // no verb
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    SCOPED_TRACE(c.args.back());
    const int status = ZOTKlMain(c.args, out, err);
    EXPECT_EQ(status, c.status) << err.str();
    // The refused rows have no result to compare.
    if (status != 0) continue;
    // The row that starts with --json is the validation; it exits with 0 although the bolt is not
    // valid.
    if (c.args[1] == "--json") EXPECT_EQ(json::parse(out.str())["valid"], false);
    else EXPECT_EQ(out.str(), "ThisObject.Length = 25mm\nParameters.Message = sized\n");
  }
}

TEST(RulesRun, AFailingValidationAnswersFalseWithItsPopup) {
  const Outcome o = Rules("validate", "CheckBolt");
  EXPECT_EQ(o.status, 0) << o.err;
  // The answer goes to stdout and the popup's message to stderr, so the two can be read
  // separately.
  EXPECT_NE(o.out.find("Validation = false\nSeverity = 2\n"), std::string::npos) << o.out;
  EXPECT_NE(o.err.find(": The bolt is too long"), std::string::npos) << o.err;

  // With --json the popup becomes part of the object.
  const Outcome j = Rules("validate", "CheckBolt", {"--json"});
  const json answer = json::parse(j.out);
  EXPECT_EQ(answer["valid"], false);
  EXPECT_EQ(answer["severity"], 2);
  EXPECT_EQ(answer["popup"]["message"], "The bolt is too long");
}

// The object's own type has no validation of the opening; the extension the host gives it has
// (its script is not named after the opening, which would make it the direct script of any type).
TEST(RulesRun, ValidatesTheObjectThroughTheExtensionItWasGiven) {
  const std::string dir = ::testing::TempDir() + "/zotkl_rules_extension";
  // The folder has a fixed name, so what an earlier run left in it is cleared first.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/scripts");
  {
    std::ofstream(dir + "/scripts/Coats.ZOTRuleExit")
        << R"(<Scripts><Script OpeningID="CheckCoat" ScriptName="CoatLayers" Type="Coated"/></Scripts>)";
    // The file is named after the ScriptName of the family file, which is how the rule finds its
    // script.
    std::ofstream(dir + "/scripts/CoatLayers.ZOTRule") << "Validation = ThisObject.Layers >= 2\n";
    // Stud has no Layers; the attribute comes with the extension Coated. Its default 3 satisfies
    // Layers >= 2, so the answer is true without a value set on the object.
    std::ofstream(dir + "/model.json")
        << R"({"types": [{"name": "Stud", "attributes": {"Length": "Length"}},
                         {"name": "Coated", "plm": true, "extension": "customer",
                          "attributes": {"Layers": {"type": "Integer", "default": "3"}}}],
               "objects": [{"name": "Stud1", "type": "Stud", "values": {"Length": "30mm"}}]})";
  }
  std::ostringstream out, err;
  const int status = ZOTKlMain({"rules", "validate", "--knowledge", dir, "--opening", "CheckCoat", "--model",
                                dir + "/model.json", "--object", "Stud1", "--extension", "Coated", "--json"},
                               out, err);
  // Stops on failure, with both streams shown, before the output is parsed as an answer.
  ASSERT_EQ(status, 0) << out.str() << err.str();
  EXPECT_EQ(json::parse(out.str())["valid"], true) << out.str();
}

TEST(RulesRun, AScriptThatDoesNotParseExitsOneAtItsLine) {
  const Outcome o = Rules("run", "BrokenBolt", {"--json"});
  EXPECT_EQ(o.status, 1) << o.out;
  const json answer = json::parse(o.out);
  EXPECT_EQ(answer["error"]["kind"], "parse");
  // The line is that of the rule's script, so the user can go straight to the error.
  EXPECT_EQ(answer["error"]["line"], 3);
  ASSERT_EQ(answer["report"].size(), 1u);
  // The report gives a script that does not parse the kind 1.
  EXPECT_EQ(answer["report"][0]["kind"], 1);
}

TEST(RulesRun, RefusesWhatTheHostCannotMake) {
  struct Case {
    const char* verb;
    const char* opening;
    std::vector<std::string> more;
    int status;
  };
  // The statuses separate three causes: 4 when no script is found, 64 for a wrong command line,
  // and 3 for a parameter or an extension type that the host cannot make.
  const Case cases[] = {
      {"run", "Nowhere", {}, 4},                          // no script for the opening
      {"run", "SizeBolt", {"--object", "Missing"}, 64},   // --object given twice
      {"run", "SizeBolt", {"--param", "=1"}, 3},          // a parameter without name
      {"run", "SizeBolt", {"--extension", "NoSuchType"}, 3},
      {"validate", "CheckBolt", {"--computation"}, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.verb) + " " + c.opening);
    EXPECT_EQ(Rules(c.verb, c.opening, c.more).status, c.status);
  }
}

TEST(RulesRun, TheModelGivesTheSessionAndThePLMMarks) {
  const std::string path = ::testing::TempDir() + "/zotkl_rules_session.json";
  {
    // The stream is named here, so the enclosing block is what closes the file before the host
    // opens it.
    std::ofstream model(path);
    model << R"({"settings": {"user": "jdoe", "securityContext": "Designer.Acme.Bike", "offline": true},
                 "types": [{"name": "Hinge", "plm": true, "discipline": "Mech", "related": ["Pin"],
                            "attributes": {"Color": {"type": "String", "default": "red", "allowed": ["red", "blue"]},
                                           "Area": {"type": "Real", "computed": true}}}]})";
  }
  std::ostringstream out, err;
  // No object is named; the fact is given by its type, Hinge, which the model declares.
  const int status = ZOTKlMain({"rules", "run", "--knowledge", kRules, "--opening", "WhoRuns", "--model", path,
                                "--fact-type", "Hinge", "--json"},
                               out, err);
  ASSERT_EQ(status, 0) << out.str() << err.str();
  const json answer = json::parse(out.str());
  ASSERT_EQ(answer["outputs"].size(), 1u);
  EXPECT_EQ(answer["outputs"][0]["name"], "Parameters.Message");
  // The security context in the model is Designer.Acme.Bike, and the rule writes its first part,
  // up to the dot.
  EXPECT_EQ(answer["outputs"][0]["text"], "Designer");

  // Fresh streams keep the first run's output out of the checks that follow.
  std::ostringstream badOut, badErr;
  {
    // Opening the same path again replaces the first model.
    std::ofstream model(path);
    model << R"({"types": [{"name": "Hinge2", "extension": "sideways"}]})";
  }
  EXPECT_EQ(ZOTKlMain({"rules", "run", "--knowledge", kRules, "--opening", "WhoRuns", "--model", path}, badOut,
                      badErr),
            3);
  // The message repeats the unknown word, so the faulty entry can be found in the model.
  EXPECT_NE(badErr.str().find("the extension kind sideways is unknown"), std::string::npos) << badErr.str();
}

}  // namespace
