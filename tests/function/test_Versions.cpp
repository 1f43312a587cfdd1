// The language's version switches and the parser's version, one process per case
// (SwitchProcess.h), and the test resets within one process.
#include "SwitchProcess.h"
#include "ZOTWibEnvVarServices.h"
#include "ZOTWibVersions.h"

#include <gtest/gtest.h>

namespace {

using zot_switch_cases::SwitchCase;
using E = ZOTWibEnvVarServices;
using V = ZOTWibVersions;

class Versions : public zot_switch_cases::SwitchProcess {};

TEST_P(Versions, AnswerAsTheTableSays) { Run(); }

// Each row is a title, the getter and its steps, run one after another in the same process. A step
// gives the environment, the expected answer and, for the parser version, the language version
// expected afterwards; a last number sets the language version before the call. In the row for 7,
// the second step starts from 3 and ends at -1, so the getter read and published again. In the row
// for a cached 3, the second step starts from 1 and stays at 1, so a cached answer publishes
// nothing.
const SwitchCase kVersionCases[] = {
    {"parser version: none gives 4 and publishes it", V::GetWibParserVersion, {{{}, 4, 4}}},
    {"parser version: 2", V::GetWibParserVersion, {{{{"JUB_PARSER_VERSION", "2"}}, 2, 2}}},
    {"parser version: 1", V::GetWibParserVersion, {{{{"JUB_PARSER_VERSION", "1"}}, 1, 1}}},
    {"parser version: 0 gives 4", V::GetWibParserVersion, {{{{"JUB_PARSER_VERSION", "0"}}, 4, 4}}},
    {"parser version: no number gives 4", V::GetWibParserVersion, {{{{"JUB_PARSER_VERSION", "abc"}}, 4, 4}}},
    {"parser version: 7 is not cached and publishes -1", V::GetWibParserVersion,
     {{{{"JUB_PARSER_VERSION", "7"}}, -1, -1}, {{{"JUB_PARSER_VERSION", "7"}}, -1, -1, std::nullopt, 3}}},
    {"parser version: negative", V::GetWibParserVersion, {{{{"JUB_PARSER_VERSION", "-2"}}, -1, -1}}},
    {"parser version: a huge number is out of range, not 0", V::GetWibParserVersion,
     {{{{"JUB_PARSER_VERSION", "99999999999"}}, -1, -1}}},
    {"parser version: a leading number is read", V::GetWibParserVersion, {{{{"JUB_PARSER_VERSION", " 3rd"}}, 3, 3}}},
    {"parser version: a cached answer leaves a changed language version alone", V::GetWibParserVersion,
     {{{{"JUB_PARSER_VERSION", "3"}}, 3, 3}, {{}, 3, 1, std::nullopt, 1}}},
    {"loose parser: none gives 1", V::GetLooseParser, {{{}, 1}}},
    {"loose parser: 1 gives strict", V::GetLooseParser, {{{{"JUB_STRICT_PARSE_FORCED", "1"}}, 0}, {{}, 0}}},
    {"loose parser: 0 gives 1", V::GetLooseParser, {{{{"JUB_STRICT_PARSE_FORCED", "0"}}, 1}}},
    {"loose parser: 2 gives -1 on every call", V::GetLooseParser,
     {{{{"JUB_STRICT_PARSE_FORCED", "2"}}, -1}, {{{"JUB_STRICT_PARSE_FORCED", "2"}}, -1}}},
    {"new update: none gives 1", V::GetWibNewUpdate, {{{}, 1}}},
    {"new update: 0 gives 0 and stays 0", V::GetWibNewUpdate, {{{{"WIB_NEW_UPDATE", "0"}}, 0}, {{}, 0}}},
    {"new update: any number", V::GetWibNewUpdate, {{{{"WIB_NEW_UPDATE", "5"}}, 5}}},
    {"proxy parameters: none gives 0", V::GetWibProxyParameters, {{{}, 0}}},
    {"proxy parameters: the number", V::GetWibProxyParameters, {{{{"JUB_PROXY_PARAMETER", "3"}}, 3}, {{}, 3}}},
    {"1X3: none", V::AtLeastVersion1X3, {{{}, 0}}},
    {"1X3: any value", V::AtLeastVersion1X3, {{{{"JUB_V1X3", "0"}}, 1}, {{}, 1}}},
    {"debug toolkit: none", V::GetWibDebugToolkit, {{{}, 0}}},
    {"debug toolkit: any value", V::GetWibDebugToolkit, {{{{"JUB_DEBUG", "no"}}, 1}}},
    {"no propagation: none", V::GetWibNoPropag, {{{}, 0}}},
    {"no propagation: any value", V::GetWibNoPropag, {{{{"JUB_NO_PROPAG", ""}}, 1}}},
    {"force last parser version: none", V::GetWibForceLastParserVersion, {{{}, 0}}},
    {"force last parser version: 0 is off", V::GetWibForceLastParserVersion,
     {{{{"JUB_FORCE_LAST_PARSER_VERSION", "0"}}, 0}}},
    {"force last parser version: a non-zero number", V::GetWibForceLastParserVersion,
     {{{{"JUB_FORCE_LAST_PARSER_VERSION", "2"}}, 1}, {{}, 1}}},
};

// Every row becomes a test of its own, so a new case needs only a new row.
INSTANTIATE_TEST_SUITE_P(Table, Versions, ::testing::ValuesIn(kVersionCases));

TEST(LanguageVersion, StartsAtTwoAndOnlyTheParserVersionChangesIt) {
  // The threadsafe style starts the test program anew for the child, so the static language
  // version and the cached answers are fresh there, whatever ran before in this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child reports through its exit code: 0 only if the version starts at 2, is still 2 after
  // the two other getters, and is 1 after the parser version is read. JUB_STRICT_PARSE_FORCED is
  // set as well, so the loose parser getter has a value to read and still leaves the version
  // alone.
  EXPECT_EXIT(
      {
        ZOTSetEnvProvider(ZOTMapEnvProvider({{"JUB_PARSER_VERSION", "1"}, {"JUB_STRICT_PARSE_FORCED", "1"}}));
        int start = ZOTJubExprServices::LanguageVersion;
        V::GetLooseParser();
        V::GetWibNewUpdate();
        int untouched = ZOTJubExprServices::LanguageVersion;
        V::GetWibParserVersion();
        std::_Exit(start == 2 && untouched == 2 && ZOTJubExprServices::LanguageVersion == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Within one process, the test resets forget every answer; the getters then read again.
TEST(SwitchResets, ForgetTheCachedAnswers) {
  // The icons variable works by being defined: it is present here and gives 0, while the second
  // provider lacks it and gives 1 after the resets.
  ZOTSetEnvProvider(ZOTMapEnvProvider({{"JUB_PARSER_VERSION", "2"}, {"ZOTYOL_NO_ICONS_PHASE2", ""}}));
  ZOTCachedSwitch::ResetForTests();
  ZOTWibVersions::ResetForTests();
  EXPECT_EQ(V::GetWibParserVersion(), 2);
  EXPECT_EQ(E::ZOTYOL_ICONS_PHASE2(), 0);
  ZOTSetEnvProvider(ZOTMapEnvProvider({{"JUB_PARSER_VERSION", "3"}}));
  // The provider has changed, but both getters still give their first answers because these are
  // cached.
  EXPECT_EQ(V::GetWibParserVersion(), 2);
  EXPECT_EQ(E::ZOTYOL_ICONS_PHASE2(), 0);
  // Both resets go together after a change of provider; from here on the getters read the new
  // environment.
  ZOTCachedSwitch::ResetForTests();
  ZOTWibVersions::ResetForTests();
  EXPECT_EQ(V::GetWibParserVersion(), 3);
  EXPECT_EQ(E::ZOTYOL_ICONS_PHASE2(), 1);
  ZOTSetEnvProvider(nullptr);
  ZOTCachedSwitch::ResetForTests();
  ZOTWibVersions::ResetForTests();
  // Reading the parser version also published it as the language version, so the starting value of
  // 2 is put back for the tests that follow in this process.
  ZOTJubExprServices::LanguageVersion = 2;
}

}  // namespace
