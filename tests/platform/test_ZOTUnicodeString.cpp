/*
 * Checks a UTF-8 text class whose positions, lengths and counts are in code points while its
 * storage and 8-bit conversions are bytes. Tables of cases drive the tests: each text is built
 * from raw bytes, passed through one operation and compared with a literal result, and
 * SCOPED_TRACE names the case that failed. The number tests cover strict reading, writing that
 * reads back to the same value, and independence from the process locale, which one fixture
 * changes and puts back. The last tests feed malformed UTF-8, where a bad byte counts as one
 * character and must come out of cuts, searches and case mapping unchanged.
 */
#include "ZOTUnicodeString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ZOTString.h"

namespace {

using U = ZOTUnicodeString;
// The extreme int values serve as starts and counts below. With them a plain start + count can
// leave the range of int, so the clamping has to be right without relying on that sum.
constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

// "Ça été" : C-cedilla and e-acute take two bytes each, the final U+1F600 takes four.
const char* const kMixed = "\xC3\x87" "a \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80";

// Three measures are held together: the character count, the byte count and the size of the code
// point list. For "été" they are 3, 5 and 3, so a method that mixed up bytes and characters would
// fail here.
TEST(ZOTUnicodeString, LengthCountsCodePointsNotBytes) {
  struct Case { const char* text; int chars; std::size_t bytes; };
  const Case cases[] = {
      {"", 0, 0},
      {"abc", 3, 3},
      {"\xC3\xA9t\xC3\xA9", 3, 5},
      {kMixed, 8, 14},
      {"\xE6\x97\xA5\xE6\x9C\xAC", 2, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const U s(c.text);
    EXPECT_EQ(s.GetLengthInChar(), c.chars);
    EXPECT_EQ(s.GetLengthInByteOfUTF8(), c.bytes);
    EXPECT_EQ(s.ToCodePoints().size(), static_cast<std::size_t>(c.chars));
  }
}

// Long ASCII runs are counted eight bytes at a time: runs of every length around that, between
// characters of two to four bytes (and invalid bytes), count and cut like the code points.
TEST(ZOTUnicodeString, LongTextsCountAndCutLikeTheirCodePoints) {
  // One character each of two, three and four bytes, so the runs end at changing byte offsets.
  const std::vector<std::string> others = {"\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x98\x80"};
  std::string text;
  // Runs of 0 to 20 letters, each followed by one wide character, give 210 + 21 = 231 characters.
  // Each run has a letter of its own, so a cut that lands in the wrong run gives a different text.
  for (int run = 0; run <= 20; ++run) {
    text += std::string(static_cast<std::size_t>(run), static_cast<char>('a' + run % 26));
    text += others[static_cast<std::size_t>(run) % others.size()];
  }
  const U s(text);
  const std::u32string cps = s.ToCodePoints();
  ASSERT_EQ(s.GetLengthInChar(), static_cast<int>(cps.size()));
  // The step of 3 reaches 231 exactly, so the last start is the end of the text. There
  // std::u32string::substr still answers with an empty string; one position further it would
  // throw.
  for (int start = 0; start <= static_cast<int>(cps.size()); start += 3) {
    // The counts lie on both sides of one and two blocks of eight, and 1000 runs past the end,
    // where both substr and SubString take just what is left.
    for (int count : {0, 1, 7, 8, 9, 17, 1000}) {
      SCOPED_TRACE(testing::Message() << start << "," << count);
      const std::u32string piece = cps.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
      EXPECT_EQ(s.SubString(start, count), U::FromCodePoints(piece));
    }
    // The reference list has no character at its end, so only starts inside the text are compared.
    if (start < static_cast<int>(cps.size())) {
      EXPECT_EQ(s[start].CodePoint(), cps[static_cast<std::size_t>(start)]);
    }
  }
  // An invalid byte after a long run is one character.
  const U bad(std::string(19, 'x') + "\xFF" + std::string(9, 'y'));
  // 19 letters, one bad byte and 9 letters make 29 characters.
  EXPECT_EQ(bad.GetLengthInChar(), 29);
  EXPECT_EQ(bad[19].CodePoint(), U'\uFFFD');
  // The cut takes "x", the bad byte and "y". Three bytes prove that the byte itself was kept;
  // U+FFFD written in its place would take three bytes alone and make it five.
  EXPECT_EQ(bad.SubString(18, 3).GetLengthInByteOfUTF8(), 3u);
}

// Indexes count characters from 0, so the emoji is at 7 although its bytes start at offset 10. An
// index outside the text, on either side, answers code point 0 instead of failing.
TEST(ZOTUnicodeString, IndexingGivesCodePoints) {
  const U s(kMixed);
  EXPECT_EQ(s[0].CodePoint(), U'\u00C7');
  EXPECT_EQ(s[3].CodePoint(), U'\u00E9');
  EXPECT_EQ(s[7].CodePoint(), U'\U0001F600');
  EXPECT_EQ(s[8].CodePoint(), 0u);
  EXPECT_EQ(s[-1].CodePoint(), 0u);
}

// The asked range is cut to the part that overlaps the text. Start -2 with count 3 covers
// positions -2, -1 and 0, so just the first character is left; the start is not moved to 0 with
// the count kept, which would give three characters.
TEST(ZOTUnicodeString, SubStringTakesStartAndCountClamped) {
  struct Case { int start, count; const char* expected; };
  const Case cases[] = {
      {0, 1, "\xC3\x87"},
      {3, 3, "\xC3\xA9t\xC3\xA9"},
      {7, 1, "\xF0\x9F\x98\x80"},
      {6, 100, " \xF0\x9F\x98\x80"},   // count past the end
      {8, 1, ""},                      // start at the end
      {50, 2, ""},                     // start past the end
      {-2, 3, "\xC3\x87"},             // the part before the text is cut off
      {2, 0, ""},
      {2, -1, ""},
      {0, kMax, kMixed},
      {kMin, kMax, ""},                // extreme numbers from a user's Extract
      {-1, kMin, ""},
      {kMax, kMax, ""},
  };
  const U s(kMixed);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << "," << c.count);
    EXPECT_EQ(s.SubString(c.start, c.count), U(c.expected));
  }
  // Left and Right follow the same clamping: 99 characters of an 8-character text are the whole
  // text, and 0 are none.
  EXPECT_EQ(s.Left(2), U("\xC3\x87" "a"));
  EXPECT_EQ(s.Right(2), U(" \xF0\x9F\x98\x80"));
  EXPECT_EQ(s.Right(99), s);
  EXPECT_EQ(s.Right(0), U());
}

// Mode 1 searches forward and answers the first hit at or after start; mode 2 searches backward
// and answers the last hit that begins at or before it. The positions are é0 t1 é2, blank 3, e4
// t5, blank 6, é7 t8 é9, so "t" backward from 4 is 1, as the one at 5 begins too late. A miss
// answers -1.
TEST(ZOTUnicodeString, SearchesCountCharacters) {
  // "été et été": forward and backward, with starts before, on and after the hits.
  const U s("\xC3\xA9t\xC3\xA9 et \xC3\xA9t\xC3\xA9");
  const U ete("\xC3\xA9t\xC3\xA9");
  struct Case { const char* what; int start, mode, expected; };
  const Case cases[] = {
      {"\xC3\xA9t\xC3\xA9", 0, 1, 0},
      {"\xC3\xA9t\xC3\xA9", 1, 1, 7},
      {"\xC3\xA9t\xC3\xA9", 8, 1, -1},
      {"et", 0, 1, 4},
      {"t", 2, 1, 5},
      {"x", 0, 1, -1},
      {"\xC3\xA9t\xC3\xA9", -5, 1, 0},   // a negative start searches from the beginning
      {"\xC3\xA9t\xC3\xA9", 99, 1, -1},
      {"\xC3\xA9t\xC3\xA9", -1, 2, 7},   // backward from the end
      {"\xC3\xA9t\xC3\xA9", 7, 2, 7},    // a match may begin at the start
      {"\xC3\xA9t\xC3\xA9", 6, 2, 0},
      {"\xC3\xA9t\xC3\xA9", 99, 2, 7},
      {"t", 4, 2, 1},
      {"\xC3\xA9t\xC3\xA9", 0, 2, 0},
      {"x", -1, 2, -1},
      {"", 0, 1, -1},                    // the empty text is never found
      {"", -1, 2, -1},
      {"\xC3\xA9t\xC3\xA9 et \xC3\xA9t\xC3\xA9!", 0, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.what << "' from " << c.start << " mode " << c.mode);
    EXPECT_EQ(s.SearchSubString(U(c.what), c.start, c.mode), c.expected);
  }
  // The named searches must agree with the general one: FindPosition from 1 skips the hit at 0,
  // and SearchCharBackward without a start begins at the end of the text.
  EXPECT_EQ(s.FindPosition(ete, 1), 7);
  EXPECT_EQ(s.SearchChar(U'\u00E9', 1), 2);
  EXPECT_EQ(s.SearchCharBackward(U'\u00E9'), 9);
  EXPECT_EQ(s.SearchCharBackward(U'\u00E9', 8), 7);
  EXPECT_TRUE(s.StartsWith(ete));
  EXPECT_TRUE(s.EndsWith(ete));
  EXPECT_FALSE(s.StartsWith(U("et")));
}

TEST(ZOTUnicodeString, ReplaceEditsCharacters) {
  // The literals are split before "b" and "c" because both are hex digits, and a \x escape would
  // swallow them. The characters are a0 é1 b2 é3 c4.
  const U s("a\xC3\xA9" "b\xC3\xA9" "c");
  const U e("\xC3\xA9");
  // ReplaceSubString changes the first hit and leaves the second é alone.
  EXPECT_EQ(s.ReplaceSubString(e, U("\xE2\x82\xAC\xE2\x82\xAC")), U("a\xE2\x82\xAC\xE2\x82\xAC" "b\xC3\xA9" "c"));
  EXPECT_EQ(s.ReplaceAll(e, U("")), U("abc"));
  // The replacement contains the searched text, so the search must go on after what was inserted.
  // Looking at it again would never end.
  EXPECT_EQ(s.ReplaceAll(e, U("\xC3\xA9\xC3\xA9")), U("a\xC3\xA9\xC3\xA9" "b\xC3\xA9\xC3\xA9" "c"));
  EXPECT_EQ(U("aaaa").ReplaceAll(U("aa"), U("b")), U("bb"));  // left to right, no overlap
  // An empty search text is never found, in line with SearchSubString, so nothing is replaced.
  EXPECT_EQ(s.ReplaceAll(U(""), U("x")), s);
  EXPECT_EQ(s.ReplaceSubString(U("z"), U("x")), s);
  // ReplaceRange takes a start and a count clamped like those of SubString: 1 and 3 replace "ébé",
  // and 4 and 99 replace just "c". A start past the end appends.
  EXPECT_EQ(s.ReplaceRange(1, 3, U("-")), U("a-c"));
  EXPECT_EQ(s.ReplaceRange(4, 99, U("!")), U("a\xC3\xA9" "b\xC3\xA9!"));
  EXPECT_EQ(s.ReplaceRange(99, 1, U("!")), U("a\xC3\xA9" "b\xC3\xA9" "c!"));
  // Start -1 with count 2 covers positions -1 and 0, so just "a" is replaced. With kMin and kMax
  // the range ends before the text, and a negative count covers nothing; in both cases the new
  // text goes in front.
  EXPECT_EQ(s.ReplaceRange(-1, 2, U("!")), U("!\xC3\xA9" "b\xC3\xA9" "c"));
  EXPECT_EQ(s.ReplaceRange(kMin, kMax, U("!")), U("!") + s);
  EXPECT_EQ(s.ReplaceRange(-1, kMin, U("!")), U("!") + s);
  EXPECT_EQ(s.ReplaceRange(2, kMax, U("")), U("a\xC3\xA9"));
}

// Only the space character is cut, from the ends and not from the middle. A tab stays, although
// IsSpace answers true for it, so Strip can't be built on IsSpace without changing this.
TEST(ZOTUnicodeString, StripCutsBlanksOnly) {
  EXPECT_EQ(U("  \xC3\xA9t\xC3\xA9 x  ").Strip(), U("\xC3\xA9t\xC3\xA9 x"));
  EXPECT_EQ(U("  a ").StripLeading(), U("a "));
  EXPECT_EQ(U("  a ").StripTrailing(), U("  a"));
  EXPECT_EQ(U("   ").Strip(), U());
  EXPECT_EQ(U("\ta\t").Strip(), U("\ta\t"));
}

// Compare and CompareNoCase answer 1 for equal texts and 0 for different ones, the reverse of the
// strcmp habit. The three-way order comes from Collate and SortCompare.
TEST(ZOTUnicodeString, CompareAnswersOneForSame) {
  struct Case { const char* a; const char* b; int same, sameNoCase; };
  const Case cases[] = {
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", 1, 1},
      {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", 0, 1},   // été / ÉTÉ
      {"\xC3\xA9t\xC3\xA9", "ete", 0, 0},                 // accents matter
      {"Length", "length", 0, 1},
      {"", "", 1, 1},
      {"a", "", 0, 0},
      {"\xCE\xA3", "\xCF\x82", 0, 1},                     // capital and final sigma fold together
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
    EXPECT_EQ(U(c.a).Compare(U(c.b)), c.same);
    EXPECT_EQ(U(c.a).CompareNoCase(U(c.b)), c.sameNoCase);
  }
}

// UTF-8 bytes compared as unsigned values sort like their code points. Read as signed chars, the
// lead byte 0xC3 would be negative and é would come before "a".
TEST(ZOTUnicodeString, OrderingIsByCodePoint) {
  // 'z' < U+00E9 < U+20AC < U+1F600, whatever the byte values read as signed chars.
  const std::vector<U> ordered = {U(""), U("a"), U("ab"), U("z"), U("\xC3\xA9"), U("\xE2\x82\xAC"),
                                  U("\xF0\x9F\x98\x80")};
  // Each pair is compared in both directions, and each text with itself, so an order that
  // contradicts itself shows up too.
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    for (std::size_t j = 0; j < ordered.size(); ++j) {
      SCOPED_TRACE(testing::Message() << i << " vs " << j);
      // The list is in ascending order, so comparing the indexes gives the expected sign. Collate
      // and SortCompare must answer exactly -1, 0 or 1, not just a value of that sign.
      const int expected = i < j ? -1 : (i > j ? 1 : 0);
      EXPECT_EQ(ordered[i].Collate(ordered[j]), expected);
      EXPECT_EQ(ordered[i].SortCompare(ordered[j]), expected);
      EXPECT_EQ(ordered[i] < ordered[j], i < j);
    }
  }
}

// One code point maps to one code point, so the number of characters stays the same: "ß" stays as
// it is and doesn't become "SS". Characters without case, such as digits and the emoji, pass
// through.
TEST(ZOTUnicodeString, CaseMappingIsSimpleAndFullUnicode) {
  struct Case { const char* text; const char* upper; const char* lower; };
  const Case cases[] = {
      {"\xC3\x89T\xC3\x89", "\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},                 // ÉTÉ
      {"stra\xC3\x9F" "e", "STRA\xC3\x9F" "E", "stra\xC3\x9F" "e"},                    // ß has no one-character capital
      {"\xCE\xB1\xCE\xB2\xCE\xB3", "\xCE\x91\xCE\x92\xCE\x93", "\xCE\xB1\xCE\xB2\xCE\xB3"},  // Greek
      {"\xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C", "\xD0\x96\xD0\x98\xD0\x97\xD0\x9D\xD0\xAC",
       "\xD0\xB6\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C"},                                      // Cyrillic
      {"x1 \xF0\x9F\x98\x80", "X1 \xF0\x9F\x98\x80", "x1 \xF0\x9F\x98\x80"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(U(c.text).ToUpper(), U(c.upper));
    EXPECT_EQ(U(c.text).ToLower(), U(c.lower));
  }
}

TEST(ZOTUnicodeString, CharacterClasses) {
  struct Case { char32_t cp; bool digit, alpha, space; };
  // The classes don't overlap in these cases. Digits are ASCII only, letters reach beyond ASCII,
  // and 0x110000, one past the last code point, belongs to no class.
  const Case cases[] = {
      {U'7', true, false, false},   {U'a', false, true, false},  {U'Z', false, true, false},
      {U'_', false, false, false},  {U' ', false, false, true},  {U'\t', false, false, true},
      {U'\n', false, false, true},  {U'\u00E9', false, true, false},
      {U'\u0663', false, false, false},   // Arabic-Indic three is no ASCII digit
      {U'\u65E5', false, true, false},    {U'\u20AC', false, false, false},
      {0x110000, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.cp));
    const ZOTUnicodeChar ch(c.cp);
    EXPECT_EQ(ch.IsDigit(), c.digit);
    EXPECT_EQ(ch.IsAlpha(), c.alpha);
    EXPECT_EQ(ch.IsSpace(), c.space);
  }
}

TEST(ZOTUnicodeString, CharactersBuildTexts) {
  EXPECT_EQ(U(ZOTUnicodeChar(U'\u00E9')), U("\xC3\xA9"));
  EXPECT_EQ(U(ZOTUnicodeChar(0x1F600)), U("\xF0\x9F\x98\x80"));
  EXPECT_EQ(U(ZOTUnicodeChar(0xD800)), U("\xEF\xBF\xBD"));      // a surrogate is no character
  EXPECT_EQ(U(ZOTUnicodeChar(0x110000)), U("\xEF\xBF\xBD"));
  // The char32_t conversion of -65 is 0xFFFFFFBF, which is what the byte 0xBF becomes when it is
  // read as a signed char and widened. Like any value above 0x10FFFF, it turns into U+FFFD.
  EXPECT_EQ(U(ZOTUnicodeChar(static_cast<char32_t>(-65))), U("\xEF\xBF\xBD"));
  // Code point 0, the answer for an index outside the text, adds nothing when a text is built from
  // it.
  EXPECT_EQ(U(ZOTUnicodeChar(0)), U());
  const std::u32string cps = U"a\u00E9\U0001F600";
  EXPECT_EQ(U::FromCodePoints(cps).ToCodePoints(), cps);
  U s("x");
  // Append changes s itself and can be chained, so both pieces end up in s in the order of the
  // calls.
  s.Append(ZOTUnicodeChar(U'\u00E9')).Append(U("y"));
  EXPECT_EQ(s, U("x\xC3\xA9y"));
}

TEST(ZOTUnicodeString, EightBitFormIsTheUTF8Text) {
  const U s(kMixed);
  EXPECT_STREQ(s.ConvertToChar(), kMixed);
  EXPECT_STREQ(s.CastToCharPtr(), kMixed);
  EXPECT_EQ(s.ConvertToUTF8(), std::string(kMixed));
  EXPECT_EQ(s.ToString(), ZOTString(kMixed));
  EXPECT_EQ(U(ZOTString(kMixed)), s);
  EXPECT_EQ(static_cast<signed char>(s.CastToCharPtr()[0]), -61);  // first byte 0xC3 read signed
  // The cast selects the constructor that takes a C string; a null pointer there gives the empty
  // text.
  EXPECT_TRUE(U(static_cast<const char*>(nullptr)).IsEmpty());
}

TEST(ZOTUnicodeString, WildMatch) {
  struct Case { const char* text; const char* pattern; bool match; };
  // "*" stands for any run of characters, the empty one included, and a backslash takes the
  // meaning from a wildcard. "?" is an ordinary character: as a one-character wildcard it would
  // make "*ab?" match "abcabd". The long row of a's ends without a "c", so a matcher that tried
  // every way of sharing the a's among the stars would hardly finish.
  const Case cases[] = {
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9*", true},
      {"\xC3\xA9t\xC3\xA9", "*t*", true},
      {"\xC3\xA9t\xC3\xA9", "*\xC3\xA9", true},
      {"\xC3\xA9t\xC3\xA9", "e*", false},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t", false},   // the whole text must match
      {"", "*", true},
      {"", "", true},
      {"a", "", false},
      {"a*b", "a\\*b", true},                        // escaped wildcard is literal
      {"axb", "a\\*b", false},
      {"a\\", "a\\", true},                          // a final escape is literal
      {"abcabd", "*ab?", false},
      {"abcabd", "*abd", true},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*a*a*a*c", false},
      {"a\xFF", "a\xFF", true},                    // a bad byte matches only itself
      {"a\xFF", "a\xFE", false},
      {"a\xFF", "a\xEF\xBF\xBD", false},             // ... not U+FFFD
      {"\xC3\xA9\xFF", "*\xFF", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " ~ " << c.pattern);
    EXPECT_EQ(U(c.text).WildMatch(U(c.pattern)), c.match);
  }
  // The wildcard and the escape can be chosen by the caller. In "a#%%" the first % is escaped and
  // literal, and the second is the wildcard that takes "b".
  EXPECT_TRUE(U("a%b").WildMatch(U("a#%%"), U'%', U'#'));
}

// ---- Numbers -------------------------------------------------------------------------------

TEST(ZOTUnicodeStringNumbers, IntegersReadStrictly) {
  struct Case { const char* text; bool ok; int value; };
  // Blanks, tabs and line ends may surround the number, and one sign may precede it; the rest must
  // be ASCII digits to the end. 2147483648 is one more than an int holds and is refused, not
  // wrapped or cut to the maximum.
  const Case cases[] = {
      {"42", true, 42},          {"  -17 ", true, -17},      {"+5", true, 5},
      {"\t8\n", true, 8},        {"2147483647", true, 2147483647},
      {"-2147483648", true, std::numeric_limits<int>::min()},
      {"2147483648", false, 0},  {"12abc", false, 0},        {"1 2", false, 0},
      {"", false, 0},            {"   ", false, 0},          {"+", false, 0},
      {"+-3", false, 0},         {"3.5", false, 0},          {"0x10", false, 0},
      {"\xD9\xA3", false, 0},    // Arabic-Indic digit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The marker -999 occurs in no case, so a failed read that wrote anything into out would be
    // noticed.
    int out = -999;
    EXPECT_EQ(U(c.text).ConvertToNum(&out), c.ok);
    EXPECT_EQ(out, c.ok ? c.value : -999);  // untouched on failure
  }
  // 9007199254740993 is 2^53 + 1, which a double can't hold; reading it by way of a double would
  // give ...992.
  long long big = 0;
  EXPECT_TRUE(U("9007199254740993").ConvertToNum(&big));
  EXPECT_EQ(big, 9007199254740993LL);
  EXPECT_FALSE(U("1").ConvertToNum(static_cast<int*>(nullptr)));
}

TEST(ZOTUnicodeStringNumbers, RealsReadStrictly) {
  struct Case { const char* text; bool ok; double value; };
  // The spelling is plain decimal with an optional exponent. "inf", "nan" and hexadecimal forms
  // are refused although strtod takes them, and so is 1e999, which is too large for a double.
  const Case cases[] = {
      {"3.25", true, 3.25},   {" -0.5 ", true, -0.5}, {"1e3", true, 1000.0}, {"+2.5E-1", true, 0.25},
      {".5", true, 0.5},      {"7", true, 7.0},       {"3,25", false, 0},    {"1e", false, 0},
      {"1.2.3", false, 0},    {"", false, 0},         {"1e999", false, 0},   {"abc", false, 0},
      {"inf", false, 0},      {"-infinity", false, 0}, {"nan", false, 0},    {"0x1p3", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double out = -999.0;
    EXPECT_EQ(U(c.text).ConvertToNum(&out), c.ok);
    EXPECT_EQ(out, c.ok ? c.value : -999.0);
  }
}

TEST(ZOTUnicodeStringNumbers, WritingRoundTrips) {
  EXPECT_EQ(U::BuildFromNum(-42), U("-42"));
  EXPECT_EQ(U::BuildFromNum(std::numeric_limits<int>::min()), U("-2147483648"));
  EXPECT_EQ(U::BuildFromNum(1234567890123LL), U("1234567890123"));
  struct Case { double value; const char* text; };
  // Without a format the text is short: 0.1 is not written with its 17 digits. The sign of
  // negative zero is kept.
  const Case cases[] = {{0.1, "0.1"}, {2.5, "2.5"}, {100.0, "100"}, {-0.0, "-0"}, {1e21, "1e+21"}};
  for (const Case& c : cases) EXPECT_EQ(U::BuildFromNum(c.value), U(c.text)) << c.text;
  // These values show lost digits at once: 0.1 + 0.2 needs 17 significant digits, and 5e-324 is
  // the smallest positive double. The comparison below is exact on purpose.
  for (double v : {0.1 + 0.2, 1.0 / 3.0, 6.02214076e23, 5e-324, std::numeric_limits<double>::max()}) {
    double back = 0;
    ASSERT_TRUE(U::BuildFromNum(v).ConvertToNum(&back)) << U::BuildFromNum(v).c_str();
    EXPECT_EQ(back, v);
  }
}

TEST(ZOTUnicodeStringNumbers, PrintfFormats) {
  struct Case { double value; const char* format; const char* text; };
  // A format must hold exactly one conversion that fits a real; "%%" doesn't count as one.
  // Anything else gives an empty text, because printf would otherwise read arguments that were not
  // passed ("%f %f", "%*f") or write through one ("%n"). 1234.5 lies halfway between two results
  // of "%.3le" and goes to the even digit, 1.234.
  const Case cases[] = {
      {3.14159, "%.2lf", "3.14"},     {3.14159, "%.0lf", "3"},        {1234.5, "%.3le", "1.234e+03"},
      {2.5, "%8.2f", "    2.50"},     {2.5, "%-6.1f|", "2.5   |"},    {2.5, "x=%+g%%", "x=+2.5%"},
      {2.5, "%d", ""},                {2.5, "%f %f", ""},             {2.5, "%s", ""},
      {2.5, "%n", ""},                {2.5, "%*f", ""},               {2.5, "no conversion", ""},
      {2.5, "%.99999f", ""},          {2.5, "%", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(U::BuildFromNum(c.value, c.format), U(c.text));
  }
  EXPECT_EQ(U::BuildFromNum(2.5, nullptr), U());
  struct IntCase { long long value; const char* format; const char* text; };
  // The length modifier need not match the value's type: "%5d", "%ld" and "%lld" all take a long
  // long here. "%f" is refused for an integer just as "%d" is for a real, and "%#lx" writes zero
  // without the prefix.
  const IntCase intCases[] = {
      {255, "%#lx", "0xff"}, {0, "%#lx", "0"}, {8, "%lo", "10"}, {-7, "%ld", "-7"},
      {42, "%5d", "   42"},  {42, "%f", ""},   {42, "%d%d", ""}, {1234567, "%'d", ""},
      {kMin, "%lld", "-2147483648"},
  };
  for (const IntCase& c : intCases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(U::BuildFromNum(c.value, c.format), U(c.text));
  }
  EXPECT_EQ(U::BuildFromNum(12, "%04d"), U("0012"));
}

// Sets a locale whose decimal point is a comma for the duration of a test.
class CommaLocale : public testing::Test {
protected:
  void SetUp() override {
    // The name is copied because the string setlocale returns may be overwritten by the next call.
    previous_ = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
      // A name that isn't installed leaves the locale as it was, so the next one can be tried; the
      // first that works stays set for the test.
      if (std::setlocale(LC_ALL, name) != nullptr) return;
    }
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  // The locale belongs to the whole process, so without this the tests that follow would run with
  // a decimal comma. It also runs after a skip, where it sets the locale that is already in force.
  void TearDown() override { std::setlocale(LC_ALL, previous_.c_str()); }

private:
  std::string previous_;
};

TEST_F(CommaLocale, NumbersIgnoreTheProcessLocale) {
  // Makes sure that the fixture's locale really has the comma; with a point the checks below would
  // prove nothing.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  double out = 0;
  EXPECT_TRUE(U("3.25").ConvertToNum(&out));
  EXPECT_EQ(out, 3.25);
  EXPECT_FALSE(U("3,25").ConvertToNum(&out));
  EXPECT_EQ(U::BuildFromNum(3.25), U("3.25"));
  // 3.25 is exact in binary and lies halfway, so one decimal gives the even 3.2, not 3.3.
  EXPECT_EQ(U::BuildFromNum(3.25, "%.1lf"), U("3.2"));
  EXPECT_EQ(U::BuildFromNum(1234567, "%'d"), U());   // grouping flags are not accepted
  // The caller's locale is in force again afterwards.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.1f", 0.5);
  EXPECT_STREQ(buffer, "0,5");
}

// ---- Invalid UTF-8 -------------------------------------------------------------------------

TEST(ZOTUnicodeStringInvalid, EachBadByteIsOneCharacterAndIsKept) {
  // The bytes are a std::string, not a C string, so that the case with an embedded zero byte keeps
  // its full length of 3.
  struct Case { std::string bytes; int chars; };
  const Case cases[] = {
      {"\xC3", 1},                         // truncated sequence at the end
      {"a\xE2\x82", 3},                    // truncated three-byte sequence
      {"\xF0\x9F\x98", 3},
      {"\xC0\xAF", 2},                     // overlong '/'
      {"\xED\xA0\x80", 3},                 // encoded surrogate
      {"\xF4\x90\x80\x80", 4},             // above U+10FFFF
      {"\xFF\xFE", 2},
      {"\x80\xBF", 2},                     // lone continuation bytes
      {"\xC3\xA9\x80", 2},
      {std::string("a\0b", 3), 3},
  };
  for (const Case& c : cases) {
    // PrintToString escapes the bytes, so the trace stays readable where the raw text would not
    // be.
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const U s(c.bytes);
    EXPECT_EQ(s.GetLengthInChar(), c.chars);
    EXPECT_EQ(s.ConvertToUTF8(), c.bytes);
    // Case mapping must carry bad bytes through. The size stays equal because é and É both take
    // two bytes.
    EXPECT_EQ(s.ToUpper().ToLower().GetLengthInByteOfUTF8(), c.bytes.size());
    std::string rebuilt;
    // Cutting the text into single characters and joining them must give back the same bytes, so
    // no byte is lost, doubled or replaced at a cut.
    for (int i = 0; i < c.chars; ++i) rebuilt += s.SubString(i, 1).ConvertToUTF8();
    EXPECT_EQ(rebuilt, c.bytes);
    EXPECT_EQ(s.SubString(c.chars - 1, 5).GetLengthInChar(), 1);
    EXPECT_EQ(s.Right(1).GetLengthInChar(), 1);
    // The end position itself is a start too. A hit must be a character of the text, and a
    // backward hit can't lie after its start; -1 for a miss satisfies both checks.
    for (int i = 0; i <= c.chars; ++i) {
      EXPECT_LT(s.SearchSubString(U("\x80"), i, 1), c.chars);
      EXPECT_LE(s.SearchSubString(U("\x80"), i, 2), i);
    }
    EXPECT_TRUE(s.WildMatch(s));
    EXPECT_TRUE(s.WildMatch(U("*")));
    EXPECT_EQ(s.CompareNoCase(s.ToUpper()), 1);
  }
  EXPECT_EQ(U("\xC3").ToUpper(), U("\xC3"));
  EXPECT_EQ(U("\xFF" "abc").ToUpper(), U("\xFF" "ABC"));
  // The code point view shows a bad byte as U+FFFD, so it can't be told from a real U+FFFD there.
  // Code that must keep the bytes has to use ConvertToUTF8.
  EXPECT_EQ(U("a\xFF").ToCodePoints(), std::u32string(U"a\uFFFD"));
  EXPECT_EQ(U("a\xFF")[1].CodePoint(), 0xFFFDu);
}

TEST(ZOTUnicodeStringInvalid, SearchesNeverMatchInsideACharacter) {
  const U ete("\xC3\xA9t\xC3\xA9");                         // été
  EXPECT_EQ(ete.SearchSubString(U("\xA9")), -1);            // a continuation byte alone
  EXPECT_EQ(ete.SearchSubString(U("\xA9"), -1, 2), -1);
  EXPECT_EQ(ete.SearchSubString(U("\xC3")), -1);            // a lead byte alone
  EXPECT_EQ(ete.SearchSubString(U("\xC3"), -1, 2), -1);
  // A replacement on plain bytes would leave a lone 0xC3 before each "x" and destroy both é.
  EXPECT_EQ(ete.ReplaceAll(U("\xA9"), U("x")), ete);
  EXPECT_FALSE(ete.StartsWith(U("\xC3")));
  EXPECT_FALSE(ete.EndsWith(U("\xA9")));
  // The characters are bad 0, é 1 and bad 2. The search from 1 must pass over the 0xA9 that ends
  // the é and answer 2, and ReplaceAll must leave the é whole.
  const U mixed("\xA9\xC3\xA9\xA9");                        // bad, é, bad
  EXPECT_EQ(mixed.SearchSubString(U("\xA9")), 0);
  EXPECT_EQ(mixed.SearchSubString(U("\xA9"), 1), 2);
  EXPECT_EQ(mixed.SearchSubString(U("\xA9"), -1, 2), 2);
  EXPECT_EQ(mixed.ReplaceAll(U("\xA9"), U("x")), U("x\xC3\xA9x"));
}

}  // namespace
