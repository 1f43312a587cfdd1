// The host's system preferences and settings: the groups of the model file read and written by
// programs; a faulty group is a host error naming its element and leaves no entry behind.
#include "HostCalls.h"
#include "HostTestFiles.h"
#include "ZOTSysPreference.h"
#include "ZOTSysSetting.h"

#include <gtest/gtest.h>

namespace {

// Runs programs and expressions against model files to check that preference and setting groups
// are loaded, read, changed and refused as they should be. A test writes a program and a JSON
// model, passes them to Host and compares the exit status and both output streams. Loaded groups
// land in two repositories shared by the whole process, so what one command loads is still there
// for the next until a reset. Some tests rely on that, either by resetting halfway or by looking
// into a repository after a failed load.
class HostSettings : public HostTestFiles {
protected:
  void TearDown() override {
    // Both repositories are emptied after each test; otherwise a group such as G would carry its
    // entries into the next one.
    ZOTSysPreferenceRepository::ResetAllForTests();
    ZOTSysSettingRepository::ResetAllForTests();
    HostTestFiles::TearDown();
  }
  std::string Program(const std::string& signature, const std::string& body) {
    return File("p.zkl", "#Prog\nP (" + signature + ") : #Void {\n" + body + "\n}\n");
  }
};

TEST_F(HostSettings, TheSettingsExamplePrintsWhatItReadAndWrote) {
  const std::string examples = ZOTKL_EXAMPLES_DIR;
  const Outcome o = Host({"run", examples + "/settings.zkl", "--model", examples + "/settings.json"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out,
            "unit = mm\ndecimals = 3\nshown = true\nzoom = 1.5\ngrid = false\nhasPalette = false\nafter = 4\n"
            "zoomAfter = 3\n");
  // Without the model the groups have no entries (the repositories live as long as the process).
  ZOTSysPreferenceRepository::ResetAllForTests();
  const Outcome without = Host({"run", examples + "/settings.zkl"});
  // The program still parses; it fails when it asks for the missing attribute, hence status 2 and
  // not 1.
  EXPECT_EQ(without.status, 2);
  EXPECT_NE(without.err.find("Units has no attribute LengthUnit"), std::string::npos) << without.err;
}

TEST_F(HostSettings, EntriesOfEachDeclaredType) {
  // A "short" entry stands for a Boolean and may be given as a number or as true/false: 1 reads as
  // true, false as false. The "other" entry loads without an error, yet HasAttribute answers false
  // for it.
  const std::string model = File("m.json", R"({"settings": {"G": {
      "t": {"type": "ZOTUnicodeString", "value": "x"}, "i": {"type": "int", "value": -7},
      "s": {"type": "short", "value": 1}, "f": {"type": "short", "value": false},
      "d": {"type": "double", "value": 2}, "o": {"type": "other", "value": 5}}}})");
  const std::string program =
      Program("t : #Out #String, i : #Out #Integer, s : #Out #Boolean, f : #Out #Boolean, d : #Out #Real, o : #Out #Boolean",
              "let g(SystemSetting)\ng = RetrieveSystemSetting(\"G\")\n"
              "t = g->GetAttributeString(\"t\")\ni = g->GetAttributeInteger(\"i\")\n"
              "s = g->GetAttributeBoolean(\"s\")\nf = g->GetAttributeBoolean(\"f\")\n"
              "d = g->GetAttributeReal(\"d\")\no = g->HasAttribute(\"o\")");
  const Outcome o = Host({"run", program, "--model", model});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "t = x\ni = -7\ns = true\nf = false\nd = 2\no = false\n");
}

// The session's own settings and the setting groups share the one "settings" object.
TEST_F(HostSettings, TheSessionsSettingsSitBesideTheGroups) {
  // "user" and "offline" are plain values next to the group G. They have to be recognised by name,
  // since any other member that is not an object is refused as a faulty group.
  const std::string model = File("s.json", R"({"settings": {"user": "jdoe", "offline": false,
      "G": {"i": {"type": "int", "value": 4}}}})");
  const std::string program = Program("i : #Out #Integer", "let g(SystemSetting)\ng = RetrieveSystemSetting(\"G\")\n"
                                                           "i = g->GetAttributeInteger(\"i\")");
  const Outcome o = Host({"run", program, "--model", model});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "i = 4\n");
  // The session's user lasts as long as the command whose model gives it.
  const Outcome next = Host({"eval", "GetSystemInfo(\"UserName\")"});
  EXPECT_EQ(next.status, 0) << next.err;
  // The name printed now depends on who runs the tests, so the check is that the model's user is
  // gone.
  EXPECT_NE(next.out, "jdoe\n");
  const Outcome bad = Host({"run", program, "--model", File("b.json", R"({"settings": {"offline": "yes"}})")});
  EXPECT_EQ(bad.status, 3);
  EXPECT_NE(bad.err.find("\"offline\" is not true or false"), std::string::npos) << bad.err;
}

TEST_F(HostSettings, AFaultyGroupIsAHostErrorAndNothingIsKept) {
  // Each model has a single fault, and "says" is the whole message after the path. The integers
  // are picked just for their size: 4294967296 is 2^32 and does not fit 32 bits, and 40000 is
  // above the 16-bit maximum of 32767. An entry of type "other" still needs a number, so null is
  // refused.
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {R"({"preferences": []})", "\"preferences\" is not a JSON object"},
      {R"({"settings": {"G": 1}})", "setting group G is not a JSON object"},
      {R"({"preferences": {"": {}}})", "preference group : a group has no name"},
      {R"({"preferences": {"G": {"e": 1}}})", "preference group G, entry e is not a JSON object"},
      {R"({"preferences": {"G": {"e": {"value": 1}}}})", "preference group G, entry e has no \"type\""},
      {R"({"preferences": {"G": {"e": {"type": "int"}}}})", "preference group G, entry e has no \"value\""},
      {R"({"preferences": {"G": {"e": {"type": "int", "value": 1, "x": 0}}}})",
       "preference group G, entry e has the unknown member \"x\""},
      {R"({"preferences": {"G": {"e": {"type": "int", "value": "1"}}}})",
       "preference group G, entry e: the value is not a 32-bit integer"},
      {R"({"preferences": {"G": {"e": {"type": "int", "value": 4294967296}}}})",
       "preference group G, entry e: the value is not a 32-bit integer"},
      {R"({"settings": {"G": {"e": {"type": "short", "value": 40000}}}})",
       "setting group G, entry e: the value is not a 16-bit integer or a Boolean"},
      {R"({"settings": {"G": {"e": {"type": "double", "value": "x"}}}})",
       "setting group G, entry e: the value is not a number"},
      {R"({"settings": {"G": {"e": {"type": "ZOTUnicodeString", "value": 1}}}})",
       "setting group G, entry e: the value is not a text"},
      {R"({"settings": {"G": {"e": {"type": "other", "value": null}}}})",
       "setting group G, entry e: the value is not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string path = File("faulty.json", c.text);
    // The expression 1 cannot fail by itself, so status 3 comes from loading the model.
    const Outcome o = Host({"eval", "--model", path, "1"});
    EXPECT_EQ(o.status, 3);
    // Comparing all of stderr also shows that the fault is reported once, with nothing after it.
    EXPECT_EQ(o.err, "error: " + path + ": " + c.says + "\n");
  }
  // A group read before the fault is not filled either.
  const std::string path = File("late.json", R"({"preferences": {"Kept": {"e": {"type": "int", "value": 1}}},
      "settings": {"G": {"e": {"type": "int", "value": "x"}}}})");
  // The group Kept is correct and the fault sits in the settings. Storing entries while reading
  // would leave Kept behind, so the whole file has to be checked before a repository is filled.
  EXPECT_EQ(Host({"eval", "--model", path, "1"}).status, 3);
  EXPECT_EQ(ZOTSysPreferenceRepository::GetPreferenceRepository("Kept"), nullptr);
}

}  // namespace
