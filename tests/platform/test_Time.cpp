// ZOTTime: the calendar on 64-bit seconds, zones as shifts, the text directives, the source of
// the current moment and variant dates.
#include "ZOTTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

// Fixes the current moment for one test.
class FixedNow {
public:
  // The lambda holds its own copy of the seconds, so the source stays valid after the constructor
  // returns, and repeated reads within the test give the same moment.
  explicit FixedNow(std::int64_t seconds) { ZOTSetCurrentTimeSource([seconds] { return seconds; }); }
  // The source is shared by the whole process. Without this, the check against std::time in
  // CurrentMomentFromItsSource would still read the fixed moment.
  ~FixedNow() { ZOTSetCurrentTimeSource(nullptr); }
};

// 19782 days after 1970-01-01, times 86400 seconds.
constexpr std::int64_t k2024Feb29 = 1709164800;   // 2024-02-29 00:00:00 UTC

TEST(Time, DatesAndTheirSeconds) {
  // Rows are checked in both directions, fields to seconds and seconds to fields, and include both
  // ends of the range and moments before 1970.
  const struct { int y, m, d, h, mi, s; std::int64_t seconds; } cases[] = {
      {1970, 1, 1, 0, 0, 0, 0},
      {2024, 2, 29, 0, 0, 0, k2024Feb29},
      {2038, 1, 19, 3, 14, 7, 2147483647},
      {2038, 1, 19, 3, 14, 8, 2147483648LL},     // past 32 bits: no wrap to 1901
      {1901, 12, 13, 20, 45, 52, -2147483648LL},
      {1969, 12, 31, 23, 59, 59, -1},
      {2100, 3, 1, 0, 0, 0, 4107542400LL},
      {1, 1, 1, 0, 0, 0, ZOTTime::MinSeconds},
      {9999, 12, 31, 23, 59, 59, ZOTTime::MaxSeconds},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    ZOTTime t(0);
    ASSERT_EQ(t.SetDateTime(c.y, c.m, c.d, c.h, c.mi, c.s, 0), 1);
    EXPECT_EQ(t.Gettime_t(), c.seconds);
    // Starts from the table's seconds, not from t, so an error in SetDateTime cannot cancel out an
    // equal one in GetFields.
    const ZOTTimeFields f = ZOTTime(c.seconds).GetFields();
    EXPECT_EQ(f.year, c.y);
    EXPECT_EQ(f.month, c.m);
    EXPECT_EQ(f.day, c.d);
    EXPECT_EQ(f.hour, c.h);
    EXPECT_EQ(f.minute, c.mi);
    EXPECT_EQ(f.second, c.s);
  }
  ZOTTime t(0);
  EXPECT_EQ(t.SetDate(2024, 2, 29), 1);
  EXPECT_EQ(t.Gettime_t(), k2024Feb29);
}

TEST(Time, RefusedFieldsLeaveTheMoment) {
  // 2100 is no leap year, being divisible by 100 but not by 400. A zone may not exceed one day,
  // hence 86401. The last row has valid fields, but taking off its 3600 seconds gives MinSeconds -
  // 3600.
  const struct { int y, m, d, h, mi, s, zone; } refused[] = {
      {2023, 2, 29, 0, 0, 0, 0}, {2100, 2, 29, 0, 0, 0, 0}, {2024, 4, 31, 0, 0, 0, 0}, {2024, 13, 1, 0, 0, 0, 0},
      {2024, 0, 1, 0, 0, 0, 0},  {2024, 1, 0, 0, 0, 0, 0},  {2024, 1, 1, 24, 0, 0, 0}, {2024, 1, 1, 0, 60, 0, 0},
      {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, -1, 0, 0, 0}, {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0},
      {2024, 1, 1, 0, 0, 0, 86401}, {1, 1, 1, 0, 0, 0, 3600},   // an hour before the calendar
  };
  for (const auto& c : refused) {
    // A start other than zero shows both a partly written result and one reset to zero.
    ZOTTime t(12345);
    EXPECT_EQ(t.SetDateTime(c.y, c.m, c.d, c.h, c.mi, c.s, c.zone), 0) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(t.Gettime_t(), 12345);
  }
  ZOTTime t(7);
  // One second past either end is refused by the setter, while the constructor, which has no
  // result to return, clamps to the nearest end.
  EXPECT_EQ(t.Settime_t(ZOTTime::MaxSeconds + 1), 0);
  EXPECT_EQ(t.Settime_t(ZOTTime::MinSeconds - 1), 0);
  EXPECT_EQ(t.Gettime_t(), 7);
  EXPECT_EQ(ZOTTime(INT64_MAX).Gettime_t(), ZOTTime::MaxSeconds);
}

// A zone is a shift east of UTC, whatever the machine's zone says.
TEST(Time, ZonesAreShifts) {
  ::setenv("TZ", "XXX-9", 1);
  ::tzset();
  // POSIX counts TZ offsets westward, so XXX-9 means nine hours ahead of UTC. The texts below must
  // not move by those hours.
  ZOTTime t(0);
  ASSERT_EQ(t.SetDateTime(2024, 2, 29, 13, 5, 9, 0), 1);
  EXPECT_EQ(t.ConvertToString("%Y-%m-%d %H:%M:%S"), "2024-02-29 13:05:09");
  EXPECT_EQ(t.ConvertToString("%H:%M", 3600), "14:05");
  // 13:05 less 14 hours is 23:05 of the day before, so the date has to follow the shift.
  EXPECT_EQ(t.ConvertToString("%d %H", -14 * 3600), "28 23");
  ZOTTime east(0);
  ASSERT_EQ(east.SetDateTime(2024, 2, 29, 14, 5, 9, 3600), 1);
  EXPECT_EQ(east.Gettime_t(), t.Gettime_t());
  FixedNow now(k2024Feb29);
  int zone = 0;
  // The returned moment already contains the shift, and zone reports it separately. Formatting it
  // with that zone would add the nine hours twice.
  EXPECT_EQ(ZOTTime::GetCurrentLocalTime(&zone).Gettime_t(), k2024Feb29 + 9 * 3600);
  EXPECT_EQ(zone, 9 * 3600);
  ::unsetenv("TZ");
  ::tzset();
}

TEST(Time, Directives) {
  ZOTTime t(0);
  ASSERT_EQ(t.SetDateTime(2024, 2, 9, 7, 5, 3), 1);   // a Friday
  // February 9 is day 31 + 9 = 40, padded to three digits. %e pads with a space where %d uses a
  // zero.
  const struct { const char* format; const char* text; } cases[] = {
      {"%Y %y %C %m %d %e", "2024 24 20 02 09  9"},
      {"%H %I %M %S %p", "07 07 05 03 AM"},
      {"%j %a %A %b %h %B %w %u", "040 Fri Friday Feb Feb February 5 5"},
      {"%F %T %R %D", "2024-02-09 07:05:03 07:05 02/09/24"},
      {"a%nb%tc%%", "a\nb\tc%"},
      {"%q %", "%q %"},                    // unknown directive, a "%" ending the format
      {"%s%x%c%Z", "%s%x%c%Z"},             // what strftime would take is copied
      {"été %Y", "été 2024"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(t.ConvertToString(c.format), c.text) << c.format;
  ASSERT_EQ(t.SetDateTime(2024, 12, 31, 23, 0, 0), 1);
  // The last day of a leap year is day 366, and 23 hours becomes 11 PM.
  EXPECT_EQ(t.ConvertToString("%j %I %p %u"), "366 11 PM 2");
  ASSERT_EQ(t.SetDateTime(2024, 6, 2, 12, 0, 0), 1);
  // Sunday is 7 for %u and 0 for %w, and noon is 12 PM, not 0 PM.
  EXPECT_EQ(t.ConvertToString("%I %p %u %w"), "12 PM 7 0");
  EXPECT_EQ(ZOTTime(ZOTTime::MinSeconds).ConvertToString("%Y-%m-%d %a"), "0001-01-01 Mon");
}

TEST(Time, CurrentMomentFromItsSource) {
  {
    // 61 seconds past midnight makes both the minute and the second 1, so neither can pass by
    // being left at zero.
    FixedNow now(k2024Feb29 + 61);
    EXPECT_EQ(ZOTTime().Gettime_t(), k2024Feb29 + 61);
    EXPECT_EQ(ZOTCurrentTimeSeconds(), k2024Feb29 + 61);
    ZOTSystemTime f;
    // The moment travels as a fraction of a day. 61/86400 has no exact binary form, yet the way
    // back must land on second 1.
    ASSERT_NE(ZOTVariantTimeToSystemTime(ZOTGetCurrentDate(), &f), 0);
    EXPECT_EQ(f.wYear, 2024);
    EXPECT_EQ(f.wMonth, 2);
    EXPECT_EQ(f.wDay, 29);
    EXPECT_EQ(f.wHour, 0);
    EXPECT_EQ(f.wMinute, 1);
    EXPECT_EQ(f.wSecond, 1);
    // Days count from Sunday as 0, so 4 is Thursday.
    EXPECT_EQ(f.wDayOfWeek, 4);
  }
  // Read before the moment under test, so that one can't be smaller. The 60 seconds above allow
  // for a slow machine.
  const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
  const std::int64_t now = ZOTTime().Gettime_t();
  EXPECT_GE(now, before);
  EXPECT_LE(now, before + 60);
}

TEST(Time, VariantDates) {
  ZOTSystemTime f;
  ASSERT_NE(ZOTVariantTimeToSystemTime(0.0, &f), 0);
  EXPECT_EQ(f.wYear, 1899);
  EXPECT_EQ(f.wMonth, 12);
  EXPECT_EQ(f.wDay, 30);
  // For negative dates the whole part counts days backwards, but the fraction still runs forward
  // within the day: December 29 plus 0.25 day. Plain arithmetic would give December 28 at 18:00.
  ASSERT_NE(ZOTVariantTimeToSystemTime(-1.25, &f), 0);   // the day before, at 6 o'clock
  EXPECT_EQ(f.wDay, 29);
  EXPECT_EQ(f.wHour, 6);
  // 25569 days separate 1899-12-30 from 1970-01-01, and the half day is noon.
  ASSERT_NE(ZOTVariantTimeToSystemTime(25569.5, &f), 0);
  EXPECT_EQ(f.wYear, 1970);
  EXPECT_EQ(f.wHour, 12);
  // 3e6 days reach past year 9999 and -7e5 days fall before year 1, so both are refused like NaN
  // and the infinities.
  for (double refused : {std::nan(""), HUGE_VAL, -HUGE_VAL, 3e6, -7e5}) EXPECT_EQ(ZOTVariantTimeToSystemTime(refused, &f), 0);
  EXPECT_EQ(ZOTVariantTimeToSystemTime(1.0, nullptr), 0);
}

}  // namespace
