// The string built-ins through programs (parse, resolution, evaluation) and, for what a program
// cannot reach, through their evaluation functions.
#include "BuiltinTestSupport.h"

#include "ZOTIList.h"
#include "ZOTWibStringFunctions.h"

#include <cmath>
#include <limits>

using namespace zotlib;

namespace {

using StringFunctions = BuiltinTest;

// Evaluates the string built-ins on ordinary and edge inputs: empty text, multi-byte characters,
// unset arguments, numbers out of range and patterns that cannot be used. Most cases pass program
// text to helpers such as TextValue, which give back the result. Where the result parameter or a
// kept error has to be looked at, the evaluation function is called directly, and KeptKey collects
// an error that is kept instead of thrown, so that what the function leaves behind can be checked
// too.
TEST_F(StringFunctions, LikeAndNotLike) {
  // The backslash is escaped twice: the C++ literal puts a\\*c into the program's text, and the
  // program's own string reads that as a\*c, in which the star is an ordinary character. Hence a*c
  // matches and abc does not.
  const struct { const char* text; const char* pattern; bool like; } cases[] = {
      {"abc", "a*", true}, {"a*c", "a\\\\*c", true}, {"abc", "a\\\\*c", false}, {"", "*", true},
      {"abc", "*b", false}, {"été", "é*", true},
  };
  for (const auto& c : cases) {
    const std::string text = std::string("\"") + c.text + "\"", pattern = std::string("\"") + c.pattern + "\"";
    EXPECT_EQ(BooleanValue(text + " like " + pattern), c.like) << text << " like " << pattern;
    EXPECT_EQ(BooleanValue(text + " notlike " + pattern), !c.like) << text << " notlike " << pattern;
  }
  // Not parameters: the standard assertion, not a crash.
  ZOTListValZOTBaseUnknown_var args;
  args.Append(ZOTBaseUnknown_var());
  args.Append(ZOTBaseUnknown_var());
  ZOTIJubParm_var result = Unset(ZOTParmDictionary::BooleanType);
  EXPECT_THROW(LikeStringMethod(&args, result, nullptr), ZOTErrorException);
}

TEST_F(StringFunctions, ReplacingCountingAndSplitting) {
  EXPECT_EQ(TextValue("ReplaceAll(\"a-b-c\", \"-\", \"+\")"), "a+b+c");
  EXPECT_EQ(TextValue("ReplaceSubText(\"a-b-c\", \"-\", \"+\")"), "a+b-c");
  EXPECT_EQ(TextValue("ReplaceAll(\"abc\", \"\", \"+\")"), "abc");
  // Matches do not overlap: "aaaa" holds "aa" at 0 and 2, which gives 2 and not 3.
  EXPECT_EQ(IntegerValue("CountOccurrences(\"aaaa\", \"aa\")"), 2);
  EXPECT_EQ(IntegerValue("CountOccurrences(\"abc\", \"\")"), 0);   // the search for "" ends at once
  EXPECT_EQ(IntegerValue("CountOccurrences(\"\", \"a\")"), 0);
  EXPECT_EQ(IntegerValue("CountOccurrences(\"ééé\", \"é\")"), 3);

  // The blanks around " b " are not part of the item, so the second one is expected as plain "b".
  ZOTIJubParm_var list = Call(SplitStringMethod, {Text("a, b ,c"), Text(",")}, ZOTParmDictionary::ListType);
  ASSERT_TRUE(list->Value());
  ZOTIList_var items(list->Value()->AsObject());
  ASSERT_TRUE(items);
  ASSERT_EQ(items->Size(), 3);
  const char* expected[] = {"a", "b", "c"};
  for (int i = 1; i <= 3; ++i) {
    ZOTBaseUnknown_var item;
    ASSERT_EQ(items->GetItem(i, item), S_OK);
    ZOTIJubParm_var parm(item);
    ASSERT_TRUE(parm);
    EXPECT_EQ(parm->Name(), ZOTUnicodeString(expected[i - 1]));   // named after its own text
    EXPECT_EQ(parm->Value()->AsString(), ZOTUnicodeString(expected[i - 1]));
  }
  // Empty parts give no item: ",," has nothing between or around its commas, and the list stays
  // empty.
  ZOTIJubParm_var none = Call(SplitStringMethod, {Text(",,"), Text(",")}, ZOTParmDictionary::ListType);
  EXPECT_EQ(ZOTIList_var(none->Value()->AsObject())->Size(), 0);
}

TEST_F(StringFunctions, UnsetArgumentsRaiseBeforeAnyWork) {
  for (BuiltinEvaluationFunction fn : {ReplaceAllMethod, ReplaceSubTextMethod}) {
    ZOTIJubParm_var result = Text("kept");
    ZOTListValZOTBaseUnknown_var args = Args({Text("a"), Unset(ZOTParmDictionary::StringType), Text("b")});
    ZOTJubEvalContextSimple context;
    EXPECT_EQ(KeptKey([&] { fn(&args, result, &context); }), "UnsetValueInOperation");
    // The error is kept, so the function returns normally; the old text shows that it left the
    // result alone.
    EXPECT_EQ(result->Value()->AsString(), ZOTUnicodeString("kept"));
  }
}

TEST_F(StringFunctions, CaseAndCharacterCodes) {
  // ß stays as it is, since its usual capital form SS would be two characters.
  EXPECT_EQ(TextValue("ToUpper(\"été ß\")"), "ÉTÉ ß");
  EXPECT_EQ(TextValue("ToLower(\"ÉTÉ\")"), "été");
  EXPECT_EQ(TextValue("Chr(65)"), "A");
  EXPECT_EQ(TextValue("Chr(233)"), "é");
  EXPECT_EQ(TextValue("Chr(0)"), "");
  EXPECT_EQ(TextValue("Chr(-1)"), "\xEF\xBF\xBD");       // no character: U+FFFD
  // 1114112 is 0x110000, one past the last Unicode code point, 0x10FFFF.
  EXPECT_EQ(TextValue("Chr(1114112)"), "\xEF\xBF\xBD");
  EXPECT_EQ(IntegerValue("Asc(\"A\")"), 65);
  // é is stored as the bytes c3 a9; c3 is 195, and 195 - 256 = -61.
  EXPECT_EQ(IntegerValue("Asc(\"é\")"), -61);   // the first byte, read as signed
  EXPECT_EQ(IntegerValue("Asc(\"\")"), 0);
}

TEST_F(StringFunctions, EnvironmentVariables) {
  Environment({{"ZOT_SOME", "value"}});
  EXPECT_EQ(TextValue("GetEnvVariableValue(\"ZOT_SOME\")"), "value");
  EXPECT_EQ(TextValue("GetEnvVariableValue(\"ZOT_NONE\")"), "");
}

// Repeat shares the bound of the operator "*": a text of gigabytes is refused, not built.
TEST_F(StringFunctions, RepeatIsBounded) {
  EXPECT_EQ(TextValue("Repeat(\"ab\", 3)"), "ababab");
  EXPECT_EQ(TextValue("Repeat(\"ab\", 0)"), "");
  EXPECT_EQ(TextValue("Repeat(\"ab\", -1)"), "");
  EXPECT_EQ(TextValue("Repeat(\"\", 5)"), "");
  ZOTIJubParm_var result;
  ZOTJubEvalContextSimple context;
  const std::string key = KeptKey([&] { result = Call(RepeatMethod, {Text("ab"), Int(2000000000)}, ZOTParmDictionary::StringType, &context); });
  EXPECT_EQ(key, "StringRepetitionTooLong");
  EXPECT_EQ(result->IsSet(), ZOTJub::False);
  EXPECT_EQ(RaisedByProgram("r = Repeat(\"ab\", 2000000000)"), "StringRepetitionTooLong");
}

TEST_F(StringFunctions, FormatNumber) {
  // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. Hexadecimal and binary write
  // the magnitude: -5.4 becomes 5, then 101. A value beyond the 32-bit range is clamped before it
  // is written, and 2147483647 in binary is 31 ones.
  const struct { const char* call; const char* text; } cases[] = {
      {"2.5, \"integer\"", "3"},
      {"-2.5, \"integer\"", "-3"},
      {"2.4, \"integer\"", "2"},
      {"-10, \"hexadecimal\"", "0xa"},
      {"0, \"hexadecimal\"", "0"},
      {"8, \"octal\"", "10"},
      {"5, \"binary\"", "101"},
      {"0, \"binary\"", "0"},
      {"-5.4, \"binary\"", "101"},
      {"3.14159, \"decimal\", 2", "3.14"},
      {"3.14159, \"decimal\"", "3"},
      {"1234.5, \"scientific\", 1", "1.2e+03"},
      {"2.5, \"percent\"", "3"},               // a word not in the list is "integer"
      {"1e10, \"integer\"", "2147483647"},     // clamped as a Real read as an integer
      {"-1e10, \"integer\"", "-2147483648"},
      {"1e10, \"hexadecimal\"", "0x7fffffff"},
      {"1e10, \"binary\"", "1111111111111111111111111111111"},
      {"2.5, \"decimal\", -1", ""},             // no negative accuracy
  };
  for (const auto& c : cases) EXPECT_EQ(TextValue(std::string("FormatNumber(") + c.call + ")"), c.text) << c.call;
  // NaN, out of every range: 0, and no undefined conversion.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN fails every ordered comparison, so a clamp made of comparisons alone would let it through.
  EXPECT_EQ(ZOTWibFormatNumber(nan, "integer", "0"), "0");
  EXPECT_EQ(ZOTWibFormatNumber(nan, "hexadecimal", "0"), "0");
  // Infinity is clamped like any large value: 2147483647 in octal is 17777777777.
  EXPECT_EQ(ZOTWibFormatNumber(HUGE_VAL, "octal", "0"), "17777777777");
  // The accuracy is a number: no second conversion slips into the format.
  EXPECT_EQ(ZOTWibFormatNumber(1.5, "decimal", "1f%s"), "");
  EXPECT_EQ(ZOTWibFormatNumber(1.5, "decimal", "99999"), "");
}

TEST_F(StringFunctions, PatternsGivenAsText) {
  EXPECT_TRUE(BooleanValue("\"abc\".MatchPattern(\"a.c\")"));
  // MatchPattern has to cover the whole text, so the surrounding x's make it fail, whereas
  // SearchPattern below finds a part.
  EXPECT_FALSE(BooleanValue("\"xabcx\".MatchPattern(\"a.c\")"));
  EXPECT_EQ(TextValue("\"xabcx\".SearchPattern(\"b.\")"), "bc");
  EXPECT_EQ(TextValue("\"xyz\".SearchPattern(\"b.\")"), "");
  EXPECT_EQ(RaisedByProgram("r = \"abc\".SearchPattern(\"a(\")"), "MatchPatternNotRecognized");
  EXPECT_EQ(RaisedByProgram("r = \"abc\".MatchPattern(\"a(\")", "Boolean", ZOTParmDictionary::BooleanType),
            "MatchPatternNotRecognized");
  // Forty a's can be split among the nested repeats in 2^39 ways, and the final ! rules out each
  // one, so a backtracking matcher needs a limit.
  const std::string backtracking = "\"" + std::string(40, 'a') + "!\"";
  EXPECT_EQ(RaisedByProgram("r = " + backtracking + ".SearchPattern(\"(a+)+$\")"), "RegexMatchLimit");

  // Kept by a silencing scope: the function stops with its first value.
  ZOTJubEvalContextSimple context;
  ZOTIJubParm_var found;
  EXPECT_EQ(KeptKey([&] { found = Call(SearchPatternMethod, {Text("abc"), Text("a(")}, ZOTParmDictionary::StringType, &context); }),
            "MatchPatternNotRecognized");
  EXPECT_EQ(found->Value()->AsString(), ZOTUnicodeString());
  ZOTIJubParm_var matched;
  EXPECT_EQ(KeptKey([&] {
              matched = Call(MatchPatternMethod, {Text(std::string(40, 'a').append("!").c_str()), Text("(a+)+$")},
                             ZOTParmDictionary::BooleanType, &context);
            }),
            "RegexMatchLimit");
  EXPECT_EQ(matched->Value()->AsBoolean(), ZOTJub::False);
}

}  // namespace
