// The include-line scanner: which library names a text includes.
#include "ZOTWibIncludeLines.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Checks two text scans with tables of small inputs: one collects the quoted names of include
// lines, the other strips comments. Each table row becomes a parameterized test of its own, and
// one separate test covers a result list that already has an entry. Results are converted to UTF-8
// before the tables' comparisons, so the rows with non-ASCII text also exercise that conversion.
std::vector<std::string> Included(const char* text) {
  ZOTListValZOTUnicodeString names;
  ZOTWibIncludeLines::GetListOfIncludedLibs(text, names);
  std::vector<std::string> out;
  // The list counts from 1, so the loop runs up to and including Size().
  for (int i = 1; i <= names.Size(); ++i) out.push_back(names[i].ConvertToUTF8());
  return out;
}

struct IncludeCase {
  const char* what;
  const char* text;
  std::vector<std::string> names;
  // gtest finds this by argument-dependent look-up and prints the description in place of the raw
  // bytes of the struct.
  friend void PrintTo(const IncludeCase& c, std::ostream* os) { *os << c.what; }
};

class IncludeLines : public ::testing::TestWithParam<IncludeCase> {};

TEST_P(IncludeLines, GivesTheNamesOfTheIncludeLines) {
  EXPECT_EQ(Included(GetParam().text), GetParam().names) << GetParam().what;
}

// In the first row, "A" is lost with its comment, "B" and "C" are collected, and the let line ends
// the scan before "D" is reached.
const IncludeCase kCases[] = {
    {"comment, two includes, let, a late include",
     "// include \"A\"\ninclude \"B\"\nInclude \"C\";\nlet x = 1\ninclude \"D\"\n", {"B", "C"}},
    {"block comment over several lines, a name after its end on the same line",
     "/* first\ninclude \"X\"\n*/ include \"Y\"\ninclude \"Z\"", {"Y", "Z"}},
    {"include without quotes adds nothing and does not stop", "include Lib\ninclude \"B\"", {"B"}},
    {"a line that mentions concept stops even outside a definition",
     "include \"A\"\n// nothing\nsome concept here\ninclude \"B\"", {"A"}},
    {"let inside a word stops too (outlet)", "include \"A\"\noutlet\ninclude \"B\"", {"A"}},
    {"an include line with let in it is still an include line", "include \"letters\"\ninclude \"B\"",
     {"letters", "B"}},
    {"case of the name is kept; case of the word is not", "INCLUDE \"MixedCase\"", {"MixedCase"}},
    {"the name is between the first two quotes only", "include \"A\" \"B\"", {"A"}},
    {"an empty name adds nothing", "include \"\"\ninclude \"B\"", {"B"}},
    {"an unclosed quote adds nothing", "include \"A\ninclude \"B\"", {"B"}},
    {"semicolons do not hide the word", "in;clude \"A\"", {"A"}},
    {"empty lines and carriage returns", "\n\ninclude \"A\"\r\n\r\ninclude \"B\"\r\n", {"A", "B"}},
    {"comment marks inside quotes are comment marks", "include \"a//b\"\ninclude \"c\"", {"c"}},
    {"an unclosed block comment hides the rest", "include \"A\"\n/* include \"B\"", {"A"}},
    {"non-ASCII names", "include \"Bibliothèque\"\nInclude \"日本\";", {"Bibliothèque", "日本"}},
    {"empty text", "", {}},
    {"let first", "let x = 1\ninclude \"A\"", {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, IncludeLines, ::testing::ValuesIn(kCases));

// A caller that reuses a list has to empty it first, or names of an earlier text stay in front of
// the new ones.
TEST(IncludeLinesList, AppendsWithoutEmptyingFirst) {
  ZOTListValZOTUnicodeString names;
  names.Append("Already");
  ZOTWibIncludeLines::GetListOfIncludedLibs("include \"B\"", names);
  ASSERT_EQ(names.Size(), 2);
  EXPECT_EQ(names[1], "Already");
  EXPECT_EQ(names[2], "B");
}

struct CommentCase {
  const char* text;
  const char* expected;
  // The quotes make leading and trailing blanks visible in a failure report.
  friend void PrintTo(const CommentCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class RemoveComments : public ::testing::TestWithParam<CommentCase> {};

TEST_P(RemoveComments, DropsBlockAndLineComments) {
  EXPECT_EQ(ZOTWibIncludeLines::RemoveComments(GetParam().text).ConvertToUTF8(), GetParam().expected)
      << GetParam().text;
}

const CommentCase kComments[] = {
    {"a // b\nc", "a \nc"},            // the line feed stays
    {"a /* b \n c */d", "a d"},
    {"/*/ x */y", "y"},                // "*/" must come after the opening mark
    {"a/**/b", "ab"},
    {"a //", "a "},
    {"a /* open", "a "},
    {"/", "/"},                        // shorter than two characters: unchanged
    {"", ""},
    {"a / b * c", "a / b * c"},
    {"x//y/*z\nw*/v", "x\nw*/v"},       // a line comment hides an opening mark
    {"\"//\"", "\""},                  // quotes are not looked at
    {"é/*é*/é", "éé"},
};

INSTANTIATE_TEST_SUITE_P(Cases, RemoveComments, ::testing::ValuesIn(kComments));

}  // namespace
