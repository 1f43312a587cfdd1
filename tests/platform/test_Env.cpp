// Environment provider and cached switches.
#include "ZOTEnv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

class Env : public ::testing::Test {
protected:
  void SetUp() override {
    ZOTSetEnvProvider(ZOTMapEnvProvider({{"JUB_EVAL_TRACES", "3"}, {"EMPTY", ""}, {"WORD", "abc"}}));
    ZOTCachedSwitch::ResetForTests();
  }
  void TearDown() override {
    ZOTSetEnvProvider(nullptr);
    ZOTCachedSwitch::ResetForTests();
  }
};

TEST_F(Env, ProviderAnswersDefinedEmptyAndUndefined) {
  ASSERT_NE(ZOTGetEnv("JUB_EVAL_TRACES"), nullptr);
  EXPECT_STREQ(ZOTGetEnv("JUB_EVAL_TRACES"), "3");
  ASSERT_NE(ZOTGetEnv("EMPTY"), nullptr);   // defined with an empty value
  EXPECT_STREQ(ZOTGetEnv("EMPTY"), "");
  EXPECT_EQ(ZOTGetEnv("UNDEFINED_NAME"), nullptr);
  EXPECT_EQ(ZOTGetEnv(nullptr), nullptr);
  EXPECT_EQ(ZOTGetEnvValue("EMPTY"), 0);
  EXPECT_EQ(ZOTGetEnvValue("UNDEFINED_NAME"), 1);
  ZOTString v;
  EXPECT_EQ(ZOTGetEnvValue("WORD", &v), 0);
  EXPECT_EQ(v, "abc");
}

TEST_F(Env, DefaultProviderIsTheProcessEnvironment) {
  ZOTSetEnvProvider(nullptr);
  ::setenv("ZOT_TEST_ENV_VAR", "x1", 1);
  EXPECT_STREQ(ZOTGetEnv("ZOT_TEST_ENV_VAR"), "x1");
  ::unsetenv("ZOT_TEST_ENV_VAR");
  EXPECT_EQ(ZOTGetEnv("ZOT_TEST_ENV_VAR"), nullptr);
}

TEST_F(Env, SwitchesAreReadOnceUntilReset) {
  EXPECT_TRUE(ZOTCachedSwitch::IsDefined("JUB_EVAL_TRACES"));
  EXPECT_EQ(ZOTCachedSwitch::IntValue("JUB_EVAL_TRACES", -1), 3);
  EXPECT_FALSE(ZOTCachedSwitch::IsDefined("LATE_SWITCH"));
  // The environment changes: the cache does not.
  ZOTSetEnvProvider(ZOTMapEnvProvider({{"LATE_SWITCH", "1"}}));
  EXPECT_FALSE(ZOTCachedSwitch::IsDefined("LATE_SWITCH"));
  EXPECT_TRUE(ZOTCachedSwitch::IsDefined("JUB_EVAL_TRACES"));
  EXPECT_STREQ(ZOTCachedSwitch::Value("JUB_EVAL_TRACES"), "3");
  ZOTCachedSwitch::ResetForTests();
  EXPECT_TRUE(ZOTCachedSwitch::IsDefined("LATE_SWITCH"));
  EXPECT_FALSE(ZOTCachedSwitch::IsDefined("JUB_EVAL_TRACES"));
  EXPECT_EQ(ZOTCachedSwitch::Value("JUB_EVAL_TRACES"), nullptr);
}

// A flag kept at the place that asks gives the cache's answer, and asks again after a reset.
TEST_F(Env, ASwitchFlagFollowsTheCacheAcrossResets) {
  const ZOTSwitchFlag word("WORD"), late("LATE_SWITCH");
  EXPECT_TRUE(word.IsDefined());
  EXPECT_FALSE(late.IsDefined());
  ZOTSetEnvProvider(ZOTMapEnvProvider({{"LATE_SWITCH", "1"}}));
  EXPECT_TRUE(word.IsDefined());
  EXPECT_FALSE(late.IsDefined());
  ZOTCachedSwitch::ResetForTests();
  EXPECT_FALSE(word.IsDefined());
  EXPECT_TRUE(late.IsDefined());
}

// Many names share the cache's slots: each keeps its own first answer, also when asked through
// a buffer that held another name before.
TEST_F(Env, ManySwitchesKeepTheirOwnAnswers) {
  std::map<std::string, std::string> values;
  for (int i = 0; i < 300; i += 2) values["SW_" + std::to_string(i)] = std::to_string(i);
  ZOTSetEnvProvider(ZOTMapEnvProvider(values));
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 300; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "SW_%d", i);
      SCOPED_TRACE(name);
      EXPECT_EQ(ZOTCachedSwitch::IsDefined(name), i % 2 == 0);
      EXPECT_EQ(ZOTCachedSwitch::IntValue(name, -1), i % 2 == 0 ? i : -1);
    }
    ZOTSetEnvProvider(nullptr);   // the second pass still answers from the cache
  }
}

TEST_F(Env, IntValueFallsBackOnTextsThatAreNoNumber) {
  EXPECT_EQ(ZOTCachedSwitch::IntValue("WORD", 7), 7);
  EXPECT_EQ(ZOTCachedSwitch::IntValue("EMPTY", 7), 7);
  EXPECT_EQ(ZOTCachedSwitch::IntValue("UNDEFINED_NAME", -1), -1);
  EXPECT_FALSE(ZOTCachedSwitch::IsDefined(""));
}

}  // namespace
