// The system services as the host runs them: harvested errors, errors raised again or left
// silenced, the session's user and the text files of a program.
#include "ZOTKlMain.h"

#include "HostTestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <pwd.h>
#include <sstream>
#include <unistd.h>

namespace {

using json = nlohmann::json;

// Calls the host's main function in the same process and checks what programs get from the system
// services: error handling, session information and text files. Host adds --json, checks the exit
// status and returns the parsed answer, from which Output picks one result by name. The expected
// user and file contents are obtained separately from the operating system, so the program's own
// answers are not the sole evidence.
json Host(std::vector<std::string> args, int expectedStatus) {
  args.push_back("--json");
  std::ostringstream out, err;
  const int status = ZOTKlMain(args, out, err);
  EXPECT_EQ(status, expectedStatus) << out.str() << err.str();
  return out.str().empty() ? json() : json::parse(out.str());
}

json Output(const json& result, const char* name) {
  // The result must have "outputs", as a const json cannot add a missing member. A name that is
  // not found gives a null json, so the caller's comparison fails instead of throwing.
  for (const json& o : result["outputs"])
    if (o["name"] == name) return o;
  return json();
}

using HostSystemServices = HostTestFiles;

TEST_F(HostSystemServices, TheErrorsExampleHarvestsWhatItSilenced) {
  const json j = Host({"run", std::string(ZOTKL_EXAMPLES_DIR) + "/errors.zkl"}, 0);
  EXPECT_EQ(Output(j, "count")["number"], 2);
  EXPECT_EQ(Output(j, "found")["text"],
            "List(\"harvested:\", \"Error at line 12 from GetItem\", \"Warning at line 13 from Report\")");
}

TEST_F(HostSystemServices, ErrorsRaisedAgainOrLeftSilencedEndTheRun) {
  const struct {
    const char* label;
    const char* body;
    const char* key;
    int line;
  } cases[] = {
      // Errors are not silenced by DisableErrors(false): EnableErrors raises them again.
      {"again", "DisableErrors(false)\nl->GetItem(5)\nl = EnableErrors()\nr = l->Size()", "ListEmpty", 4},
      // Silenced and never harvested: they reach the host when the run ends.
      {"left", "DisableErrors()\nl->GetItem(5)\nr = 1", "ListEmpty", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string file = File(std::string(c.label) + ".zkl",
                                  std::string("P (r : #Out #Integer) : #Void {\nlet l(List)\n") + c.body + "\n}\n");
    // Status 2 is expected for "left" too, although its last statement still runs after the
    // silenced error.
    const json j = Host({"run", file}, 2);
    EXPECT_EQ(j["error"]["key"], c.key);
    EXPECT_EQ(j["error"]["line"], c.line);
  }
}

TEST_F(HostSystemServices, TheSessionsUserIsTheOwnerOfTheProcess) {
  const passwd* owner = getpwuid(geteuid());
  // A user id without an entry in the user database gives null, and there would be no name to
  // compare with.
  ASSERT_TRUE(owner);
  // The "|" marks where the name ends, so the comparison also proves that the second answer is
  // empty.
  const json j = Host({"eval", "GetSystemInfo(\"UserName\") + \"|\" + GetSystemInfo(\"securitycontext\")"}, 0);
  EXPECT_EQ(j["value"]["string"], std::string(owner->pw_name) + "|");
}

TEST_F(HostSystemServices, TheFilesExampleWritesAndReadsItsFile) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / ("zotkl_files_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const json j = Host({"run", std::string(ZOTKL_EXAMPLES_DIR) + "/files.zkl", "--param", "folder=" + folder.string()}, 0);
  EXPECT_EQ(Output(j, "lines")["string"], "width=12.5\nheight=4\ncount=3\n");
  EXPECT_EQ(Output(j, "width")["number"], 12.5);
  EXPECT_EQ(Output(j, "count")["number"], 3);
  // Reads the file directly, so that the check covers what is on disk and not just what the
  // program says it read back.
  std::ifstream written(folder / "sizes.txt");
  std::stringstream text;
  text << written.rdbuf();
  EXPECT_EQ(text.str(), "width=12.5\nheight=4\ncount=3\n");
  std::filesystem::remove_all(folder);
}

}  // namespace
