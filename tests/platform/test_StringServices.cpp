// ZOTWibStringServices: splitting a path at its separator, and the index that ends a name.
#include "ZOTWibStringServices.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Mode 1 cuts at the first separator and mode 2 at the last: "a->b->c" gives "a" and "b->c", or
// "a->b" and "c". Both results start as "old", so one that is left unwritten is noticed.
TEST(SplitAtString, FirstOrLastSeparatorAndTheTextWithoutOne) {
  struct Case {
    const char* text;
    int mode;
    const char* first;
    const char* second;
  } cases[] = {
      {"a->b->c", 1, "a", "b->c"}, {"a->b->c", 2, "a->b", "c"}, {"a", 1, "a", ""},   {"a", 2, "a", ""},
      {"", 1, "", ""},             {"->b", 1, "", "b"},         {"a->", 2, "a", ""}, {"é->ü", 1, "é", "ü"},
      {"a-b>c", 1, "a-b>c", ""},
  };
  for (const Case& c : cases) {
    ZOTUnicodeString first = "old", second = "old";
    EXPECT_EQ(ZOTWibStringServices::SplitAtString(c.text, "->", c.mode, first, second), S_OK) << c.text;
    EXPECT_EQ(first, c.first) << c.text << " mode " << c.mode;
    EXPECT_EQ(second, c.second) << c.text << " mode " << c.mode;
  }
  ZOTUnicodeString first = "old", second = "old";
  // An unknown mode fails but still clears the first result. An empty separator is no error: the
  // whole text becomes the first part.
  EXPECT_EQ(ZOTWibStringServices::SplitAtString("a->b", "->", 3, first, second), E_INVALIDARG);
  EXPECT_EQ(first, "");
  EXPECT_EQ(ZOTWibStringServices::SplitAtString("a->b", "", 1, first, second), S_OK);
  EXPECT_EQ(first, "a->b");
}

// The brackets must close the text and hold digits alone, so signs and blanks give -1. 2147483647
// is the largest 32-bit int; one more gives -1 instead of wrapping.
TEST(GetListIndex, OnlyDigitsBetweenTheLastBrackets) {
  struct Case {
    const char* text;
    int index;
  } cases[] = {
      {"L[3]", 3},  {"[12]", 12},        {"a[1][2]", 2}, {"L[0]", 0},    {"L", -1},   {"L[]", -1},
      {"L[x]", -1}, {"L[-1]", -1},       {"L[3]x", -1},  {"L[ 3]", -1},  {"", -1},    {"3]", -1},
      {"L[2147483647]", 2147483647},     {"L[2147483648]", -1},          {"L[+3]", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(ZOTWibStringServices::GetListIndex(c.text), c.index) << c.text;
}

}  // namespace
