#include "ZOTToken.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every token up to the first empty one, as the callers take them.
std::vector<std::string> Tokens(const char* text, const char* separators) {
  ZOTToken token{ZOTUnicodeString(text)};
  std::vector<std::string> out;
  for (ZOTUnicodeString t = token.GetNextToken(separators); !t.IsEmpty();
       t = token.GetNextToken(separators)) {
    out.push_back(t.ConvertToUTF8());
  }
  return out;
}

TEST(ZOTToken, SplitsAtAnyCharacterOfTheSet) {
  using V = std::vector<std::string>;
  struct Case { const char* text; const char* separators; V tokens; };
  const Case cases[] = {
      {"a;b;c", ";", V{"a", "b", "c"}},
      {"a;;b", ";", V{"a", "b"}},                       // separators in a row give no empty token
      {";a;", ";", V{"a"}},
      {"line1\n\nline2\n", "\n", V{"line1", "line2"}},
      {"x, y;z", ",;", V{"x", " y", "z"}},               // blanks are kept for the caller to strip
      {"Role.Org.Proj", ".", V{"Role", "Org", "Proj"}},
      {"", ";", V{}},
      {";;;", ";", V{}},
      {"abc", "", V{"abc"}},                             // no separator: one token
      {"abc", "x", V{"abc"}},
      {"\xC3\xA9t\xC3\xA9\xE2\x82\xAC" "a\xE2\x82\xAC\xE2\x82\xAC" "b", "\xE2\x82\xAC",
       V{"\xC3\xA9t\xC3\xA9", "a", "b"}},                // a non-ASCII separator
      {"\xC3\xA9t\xC3\xA9", "\xA9", V{"\xC3\xA9t\xC3\xA9"}},   // a stray byte never cuts a character
      {"a\xFF" "b", "\xFF", V{"a", "b"}},                // an invalid byte separates when listed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << testing::PrintToString(std::string(c.text)) << " at "
                                    << testing::PrintToString(std::string(c.separators)));
    EXPECT_EQ(Tokens(c.text, c.separators), c.tokens);
  }
}

TEST(ZOTToken, EachCallNamesItsSeparatorsAndTheEndStaysEmpty) {
  ZOTToken token{ZOTUnicodeString("key=a b;rest")};
  EXPECT_TRUE(token.HasMoreTokens("="));
  EXPECT_EQ(token.GetNextToken("="), ZOTUnicodeString("key"));
  EXPECT_EQ(token.GetRemainingText(), ZOTUnicodeString("=a b;rest"));
  EXPECT_EQ(token.GetNextToken(";"), ZOTUnicodeString("=a b"));
  EXPECT_EQ(token.GetNextToken(";"), ZOTUnicodeString("rest"));
  EXPECT_FALSE(token.HasMoreTokens(";"));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(token.GetNextToken(";").IsEmpty());
  token.Reset();
  EXPECT_EQ(token.GetNextToken(" "), ZOTUnicodeString("key=a"));
}

}  // namespace
