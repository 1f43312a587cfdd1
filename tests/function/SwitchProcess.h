// Cases of environment switches, each run in a process of its own: every answer is kept for
// the life of a process, so a case starts from a fresh process (a death test in the
// "threadsafe" style re-runs the test executable) and runs its steps in order there.
#pragma once

#include "ZOTEnv.h"
#include "ZOTJubExprServices.h"
#include "ZOTSysSetting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zot_switch_cases {

using Env = std::map<std::string, std::string>;

struct Step {
  Env env{};                             // the environment from this step on
  int expected = 0;                      // the getter's answer
  std::optional<int> languageVersion{};  // the current language version after the call
  std::optional<int> hybridSetting{};    // "KnowledgeInHybridDesignMode" of "PartDocument", written first
  std::optional<int> versionBefore{};    // a language version set before the call (as a parse does)
};

struct SwitchCase {
  const char* what;
  int (*getter)();
  std::vector<Step> steps;
  friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.what; }
};

// Runs the steps of one case in this process; on the first wrong answer writes it to stderr
// and ends the process with 1. _Exit: no exit handler of the child runs.
[[noreturn]] inline void RunInThisProcess(const SwitchCase& c) {
  int n = 0;
  for (const Step& s : c.steps) {
    ++n;
    ZOTSetEnvProvider(ZOTMapEnvProvider(s.env));
    if (s.hybridSetting)
      ZOTSysSettingRepository::GetRepository("PartDocument")->WriteSetting("KnowledgeInHybridDesignMode", *s.hybridSetting);
    if (s.versionBefore) ZOTJubExprServices::LanguageVersion = *s.versionBefore;
    int got = c.getter();
    int version = ZOTJubExprServices::LanguageVersion;
    if (got != s.expected || (s.languageVersion && version != *s.languageVersion)) {
      std::fprintf(stderr, "step %d: answer %d (expected %d), language version %d\n", n, got, s.expected, version);
      std::fflush(stderr);
      std::_Exit(1);
    }
  }
  std::_Exit(0);
}

class SwitchProcess : public ::testing::TestWithParam<SwitchCase> {
protected:
  static void SetUpTestSuite() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  void Run() { EXPECT_EXIT(RunInThisProcess(GetParam()), ::testing::ExitedWithCode(0), "") << GetParam().what; }
};

}  // namespace zot_switch_cases
