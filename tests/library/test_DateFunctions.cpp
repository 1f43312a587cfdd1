// BuildDate and DateFormat: the parts refused in their order, dates past 32-bit seconds, the
// overloads by argument count, and texts that never depend on the machine's zone.
#include "BuiltinTestSupport.h"

#include "ZOTWibDateFunctions.h"

#include <cstdlib>
#include <ctime>

using namespace zotlib;

namespace {

using DateFunctions = BuiltinTest;

// Runs BuildDateMethod on integer parts, one argument per part, so the length of the list picks
// the overload. Without a result it starts from an unset Date. A caller that passes Int(7) can
// tell a result left alone (still 7) from one the call has unset or written.
ZOTIJubParm_var Build(std::initializer_list<int> parts, ZOTIJubParm_var result = nullptr) {
  std::vector<ZOTIJubParm_var> parms;
  ZOTListValZOTBaseUnknown_var args;
  for (int p : parts) args.Append(ZOTBaseUnknown_var(Int(p)));
  if (!result) result = Unset(ZOTParmDictionary::DateType);
  ZOTJubEvalContextSimple context;
  BuildDateMethod(&args, result, &context);
  return result;
}

// Reads the value without asking whether the date is set, so it is meant for dates the test
// expects to be made.
int Seconds(const ZOTIJubParm_var& date) { return date->Value()->AsInteger(); }

TEST_F(DateFunctions, ValidDates) {
  EXPECT_EQ(Seconds(Build({2024, 2, 29})), 1709164800);
  EXPECT_EQ(Seconds(Build({1970, 1, 1})), 0);
  // The time of day is added to midnight of the same date: 13 * 3600 + 5 * 60 + 9 = 47109 seconds.
  EXPECT_EQ(Seconds(Build({2024, 2, 29, 13, 5, 9})), 1709164800 + 13 * 3600 + 5 * 60 + 9);
  // The last second a signed 32-bit count can hold, 2^31 - 1.
  EXPECT_EQ(Seconds(Build({2038, 1, 19, 3, 14, 7})), 2147483647);
  EXPECT_EQ(Seconds(Build({2000, 2, 29})), 951782400);
}

// From 2038-01-19 03:14:08 a Date cannot hold the moment: the result is unset, as for a date
// that cannot be set, and never a date of 1901.
TEST_F(DateFunctions, DatesPast32BitSecondsAreUnset) {
  for (std::initializer_list<int> parts : {std::initializer_list<int>{2038, 1, 19, 3, 14, 8}, {2038, 12, 31}, {2038, 6, 1, 0, 0, 0}}) {
    // The 7 put in beforehand shows that the call itself unsets the result.
    ZOTIJubParm_var date = Build(parts, Int(7));
    EXPECT_EQ(date->IsSet(), ZOTJub::False);
  }
}

TEST_F(DateFunctions, RefusedPartsInTheirOrder) {
  // Rows with several bad parts fix the order of the checks: {2024, 13, 40} reports the month
  // before the day, and {2024, 1, 0, 99, 99, 99} the day before the hour.
  const struct { std::initializer_list<int> parts; const char* key; } cases[] = {
      {{2023, 2, 29}, "NotAValidDayFeb"},  {{2100, 1, 1}, "NotAValidYear"},   {{1969, 12, 31}, "NotAValidYear"},
      {{2024, 4, 31}, "NotAValidDayShort"}, {{2024, 1, 32}, "NotAValidDay"},    {{2024, 0, 1}, "NotAValidMonth"},
      {{2024, 13, 40}, "NotAValidMonth"},   {{2024, 2, 30}, "NotAValidDayFeb"}, {{2024, 1, 1, 24, 0, 0}, "NotAValidHour"},
      {{2024, 1, 1, 0, -1, 0}, "NotAValidMinute"}, {{2024, 1, 1, 0, 60, 0}, "NotAValidMinute"},
      {{2024, 1, 1, 0, 0, -1}, "NotAValidSecond"}, {{2024, 1, 1, 0, 0, 60}, "NotAValidSecond"},
      {{2024, 1, 0, 99, 99, 99}, "NotAValidDay"},
  };
  for (const auto& c : cases) {
    // Raised, and in a silencing scope kept with no date made from the refused parts.
    EXPECT_EQ(RaisedKey([&] { Build(c.parts); }), c.key);
    ZOTIJubParm_var date;
    EXPECT_EQ(KeptKey([&] { date = Build(c.parts, Int(7)); }), c.key);
    // A refused part leaves the earlier 7 in place, unlike a date past 32-bit seconds, which
    // unsets the result.
    EXPECT_EQ(date->Value()->AsInteger(), 7);
  }
}

TEST_F(DateFunctions, OverloadsByArgumentCount) {
  ZOTSetCurrentTimeSource([] { return std::int64_t(1707462303); });   // 2024-02-09 07:05:03
  EXPECT_EQ(Seconds(Build({})), 1707462303);
  // One, two, four or five parts match no overload, so the result keeps its 7.
  for (std::initializer_list<int> parts : {std::initializer_list<int>{2024}, {2024, 1}, {2024, 1, 1, 0}, {2024, 1, 1, 0, 0}}) {
    ZOTIJubParm_var untouched = Build(parts, Int(7));
    EXPECT_EQ(untouched->Value()->AsInteger(), 7);
  }
  EXPECT_EQ(TextValue("DateFormat(\"%Y-%m-%d\", BuildDate())"), "2024-02-09");
  EXPECT_EQ(TextValue("DateFormat(\"%H:%M:%S\")"), "07:05:03");   // no date: now
  EXPECT_EQ(TextValue("DateFormat(\"%d/%m/%Y\", BuildDate(2024, 12, 31))"), "31/12/2024");
  EXPECT_EQ(TextValue("DateFormat(\"%Y %H %M %S\", BuildDate(2024, 12, 31, 23, 59, 58))"), "2024 23 59 58");
}

TEST_F(DateFunctions, TextsDoNotDependOnTheMachineZone) {
  for (const char* zone : {"UTC0", "XXX-9", "YYY+11"}) {
    ::setenv("TZ", zone, 1);
    ::tzset();
    EXPECT_EQ(TextValue("DateFormat(\"%Y-%m-%d %H:%M:%S\", BuildDate(2024, 2, 29, 13, 5, 9))"), "2024-02-29 13:05:09")
        << zone;
    // The seconds are compared on their own because a local-time shift in building and an opposite
    // one in formatting would cancel out in the text above.
    EXPECT_EQ(Seconds(Build({2024, 2, 29})), 1709164800) << zone;
  }
  ::unsetenv("TZ");
  ::tzset();
}

TEST_F(DateFunctions, UnsetDatesUnsetTheText) {
  ZOTIJubParm_var date = Unset(ZOTParmDictionary::DateType);
  ZOTIJubParm_var text = Call(DateFormatMethod, {Text("%Y"), date}, ZOTParmDictionary::StringType);
  EXPECT_EQ(text->IsSet(), ZOTJub::False);
  // Starts with a text, so the check shows that an unset date clears an earlier answer.
  ZOTIJubParm_var kept = Text("before");
  ZOTListValZOTBaseUnknown_var args = Args({Text("%Y"), date});
  ZOTJubEvalContextSimple context;
  DateFormatMethod(&args, kept, &context);
  EXPECT_EQ(kept->IsSet(), ZOTJub::False);
  // One day before the epoch is 1969-12-31: a negative count is formatted although BuildDate
  // refuses the year 1969.
  EXPECT_EQ(Call(DateFormatMethod, {Text("%Y"), Date(-86400)}, ZOTParmDictionary::StringType)->Value()->AsString(),
            ZOTUnicodeString("1969"));
}

}  // namespace
