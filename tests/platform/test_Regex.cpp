// ZOTOvuRegex: compilation errors, whole and free matches, groups, the limits and substitution.
#include "ZOTOvuRegex.h"

#include <gtest/gtest.h>

#include <string>

namespace {

ZOTOvuUTF8String U(const std::string& s) { return ZOTOvuUTF8String(s); }

ZOTOvuRegex& Compiled(ZOTOvuRegex& re, const char* pattern) {
  const ZOTOvuRegexError e = re.Compile(U(pattern), ZOTOvuRegex::UTF);
  EXPECT_EQ(e.code, 0) << pattern << ": " << e.text.ConvertToUTF8();
  return re;
}

TEST(Regex, CompileErrorsCarryTheEngineText) {
  ZOTOvuRegex re;
  for (const char* bad : {"a(b", "a)", "[z-a]", "*a", "(?<n>a)(?<n>b)", "\\"}) {
    const ZOTOvuRegexError e = re.Compile(U(bad), ZOTOvuRegex::UTF);
    EXPECT_NE(e.code, 0) << bad;
    EXPECT_EQ(e.kind, ZOTOvuRegexError::Pattern);
    EXPECT_NE(e.text.ConvertToUTF8().find(" at offset "), std::string::npos) << e.text.ConvertToUTF8();
    EXPECT_FALSE(re.IsCompiled());
    EXPECT_FALSE(re.Match(U("a")));   // nothing is compiled: no match, no crash
    EXPECT_EQ(re.GroupCount(), 0);
  }
  EXPECT_NE(re.Compile(U("\xff"), ZOTOvuRegex::UTF).code, 0);   // a pattern that is no UTF-8
  EXPECT_EQ(re.Compile(U("\xff"), ZOTOvuRegex::Bytes).code, 0);
  EXPECT_EQ(re.Compile(U(""), ZOTOvuRegex::UTF).code, 0);
}

TEST(Regex, WholeAndFreeMatchesWithTheirGroups) {
  ZOTOvuRegex re;
  Compiled(re, "a(b)c");
  EXPECT_EQ(re.GroupCount(), 0);   // before any attempt
  EXPECT_TRUE(re.Match(U("abc")));
  EXPECT_EQ(re.GroupCount(), 2);
  EXPECT_EQ(re.Group(0).bytes(), "abc");
  EXPECT_EQ(re.Group(1).bytes(), "b");
  EXPECT_EQ(re.Group(2).bytes(), "");
  EXPECT_EQ(re.Group(-1).bytes(), "");
  EXPECT_FALSE(re.Match(U("xabcx")));
  EXPECT_EQ(re.GroupCount(), 0);   // after a failed attempt
  EXPECT_TRUE(re.Search(U("xabcx")));
  EXPECT_EQ(re.Group(0).bytes(), "abc");
  EXPECT_FALSE(re.Match(U("abcx")));   // the whole text, the end included
  EXPECT_EQ(re.LastFailure().code, 0);

  Compiled(re, "(x)|(y)");
  ASSERT_TRUE(re.Search(U("y")));
  EXPECT_EQ(re.GroupCount(), 3);
  EXPECT_EQ(re.Group(1).bytes(), "");   // took no part
  EXPECT_EQ(re.Group(2).bytes(), "y");

  Compiled(re, "é.");   // characters, not bytes
  EXPECT_TRUE(re.Match(U("éà")));
  EXPECT_EQ(re.Group(0).bytes(), "éà");
}

TEST(Regex, InvalidBytesInTextsAreSearched) {
  ZOTOvuRegex re;
  Compiled(re, "b+");
  EXPECT_TRUE(re.Search(U("a\xff\xfe" "bb\xc3")));
  EXPECT_EQ(re.Group(0).bytes(), "bb");
  EXPECT_EQ(re.LastFailure().code, 0);
  EXPECT_FALSE(re.Match(U("\xff")));
  EXPECT_EQ(re.LastFailure().code, 0);
}

TEST(Regex, CatastrophicBacktrackingReachesALimit) {
  ZOTOvuRegex re;
  Compiled(re, "(a+)+$");
  const std::string text = std::string(40, 'a') + "!";
  EXPECT_FALSE(re.Search(U(text)));
  EXPECT_EQ(re.LastFailure().kind, ZOTOvuRegexError::Limit);
  EXPECT_FALSE(re.LastFailure().text.IsEmpty());
  EXPECT_EQ(re.GroupCount(), 0);
  ZOTOvuUTF8String out;
  EXPECT_EQ(re.Sub(U("x"), U(text), out, 0), -1);
  EXPECT_EQ(re.LastFailure().kind, ZOTOvuRegexError::Limit);
  EXPECT_TRUE(re.Search(U("aaa")));   // the next attempt starts afresh
  EXPECT_EQ(re.LastFailure().code, 0);
}

TEST(Regex, Substitution) {
  const struct { const char* pattern; const char* replacement; const char* subject; int count; const char* result; int done; } cases[] = {
      {"o", "0", "foo boo", 0, "f00 b00", 4},
      {"o", "0", "foo boo", 3, "f00 b0o", 3},
      {"o", "0", "foo boo", -1, "f00 b00", 4},
      {"o", "0", "foo boo", 1, "f0o boo", 1},
      {"(\\w+) (\\w+)", "$2 $1", "ab cd", 0, "cd ab", 1},
      {"(\\w+)", "${1}!", "ab cd", 0, "ab! cd!", 2},
      {"a", "$$", "bab", 0, "b$b", 1},
      {"(x)?a", "[$1]", "a xa", 0, "[] [x]", 2},     // a group that took no part
      {"a", "[$7]", "a", 0, "[]", 1},              // a group the pattern does not have
      {"", "-", "ab", 0, "-a-b-", 3},              // empty matches, one per place
      {"x*", "-", "abc", 0, "-a-b-c-", 4},
      {"x*", "-", "éa", 0, "-é-a-", 3},             // one character further, not one byte
      {"z", "-", "abc", 0, "abc", 0},
      {"b", "", "abc", 0, "ac", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.replacement + " / " + c.subject);
    ZOTOvuRegex re;
    Compiled(re, c.pattern);
    ZOTOvuUTF8String out;
    EXPECT_EQ(re.Sub(U(c.replacement), U(c.subject), out, c.count), c.done);
    EXPECT_EQ(out.bytes(), c.result);
  }
}

TEST(Regex, RefusedReplacementsAndTheGroupsOfTheLastMatch) {
  ZOTOvuRegex re;
  Compiled(re, "(a)");
  ASSERT_TRUE(re.Search(U("xa")));
  ZOTOvuUTF8String out(std::string("left over"));
  EXPECT_EQ(re.Sub(U("${1"), U("a"), out, 0), -1);
  EXPECT_EQ(re.LastFailure().kind, ZOTOvuRegexError::Replacement);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(re.Sub(U("b"), U("aaa"), out, 0), 3);
  EXPECT_EQ(re.Group(0).bytes(), "a");   // Sub leaves the groups of the last Search
  EXPECT_EQ(re.GroupCount(), 2);
  // A result that would outgrow the bound is refused, not built.
  EXPECT_EQ(re.GetMaxResultBytes(), ZOTOvuRegex::MaxResultBytes);
  re.SetMaxResultBytes(1000);
  Compiled(re, "x+");
  EXPECT_EQ(re.Sub(U("$0$0$0$0$0$0$0$0$0$0$0"), U(std::string(100, 'x')), out, 0), -1);   // one piece too long
  EXPECT_EQ(re.LastFailure().kind, ZOTOvuRegexError::Replacement);
  Compiled(re, "");
  EXPECT_EQ(re.Sub(U("-"), U(std::string(600, 'x')), out, 0), -1);   // many pieces
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(re.Sub(U("-"), U(std::string(400, 'x')), out, 0), 401);
}

}  // namespace
