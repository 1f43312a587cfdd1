// Dates and times of the system base.
//
//   ZOTTime              a moment: 64-bit seconds since 1970-01-01 00:00:00 UTC (never a 32-bit
//                        time_t), on the proleptic Gregorian calendar of C++20 <chrono>, for the
//                        years 1 to 9999
//   ZOTTimeSpan          the seconds between two moments (later - earlier), written with a format
//   ZOTGetCurrentDate    the current moment as a variant date (days since 1899-12-30 00:00 UTC)
//   ZOTVariantTimeToSystemTime   a variant date into calendar fields
//   ZOTSetCurrentTimeSource      the source of the current moment (tests fix it)
//
// Time-zone values: the shift of the wall clock east of UTC, in seconds (-86400 to 86400); 0 is
// UTC. Fields and texts never depend on the machine's zone; GetCurrentLocalTime alone reads it.
// ConvertToString knows a fixed set of directives and never hands its format to strftime.
#pragma once

#include "ZOTUnicodeString.h"

#include <cstdint>
#include <functional>

// The fields of a moment at a zone. dayOfWeek 0 is Sunday; dayOfYear starts at 1.
struct ZOTTimeFields {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int dayOfWeek = 4, dayOfYear = 1;
};

class ZOTTime {
public:
  // The current moment (from the current-time source).
  ZOTTime();
  // The moment seconds after 1970-01-01 00:00:00 UTC, clamped to the years 1 to 9999.
  explicit ZOTTime(std::int64_t seconds);

  // Each setter answers 1, or 0 and leaves the moment as it was: a moment outside the years 1 to
  // 9999, a field out of its range (a day the month does not have, hour 24, second 60), or a
  // zone out of range.
  int Settime_t(std::int64_t seconds);
  int SetDate(int year, int month, int day, int zone = 0);
  int SetDateTime(int year, int month, int day, int hour, int minute, int second, int zone = 0);
  std::int64_t Gettime_t() const { return seconds_; }

  // The fields at zone (a zone out of range reads as 0).
  ZOTTimeFields GetFields(int zone = 0) const;

  // The moment written with format, at zone. Directives: %Y year, %y its last two digits, %C
  // century, %m month, %d day, %e day padded with a blank, %H hour, %I hour of 12, %M minute,
  // %S second, %j day of the year, %a %A weekday (Mon, Monday), %b %h %B month (Jan, January), %p
  // AM or PM, %w weekday number (0 Sunday), %u (7 Sunday), %F as %Y-%m-%d, %T as %H:%M:%S, %R as
  // %H:%M, %D as %m/%d/%y, %n line feed, %t tab, %% a percent sign. Any other character, an
  // unknown directive and a "%" ending the format are copied as they stand.
  ZOTUnicodeString ConvertToString(const ZOTUnicodeString& format, int zone = 0) const;

  // The current moment shifted by the machine's zone, so that its fields read at zone 0 are the
  // wall clock of the machine; *zone (when given) receives that shift.
  static ZOTTime GetCurrentLocalTime(int* zone = nullptr);

  // Seconds of the first and last moments of the calendar (years 1 and 9999).
  static constexpr std::int64_t MinSeconds = -62135596800LL;
  static constexpr std::int64_t MaxSeconds = 253402300799LL;

private:
  std::int64_t seconds_ = 0;
};

// A signed number of seconds, written with a format: %D the whole days, %H the hours of the last
// day, %M the minutes of the last hour, %S the seconds of the last minute (hours, minutes and
// seconds on two digits), %% a percent sign; every other character is copied. A negative span is
// written as its size after a "-".
class ZOTTimeSpan {
public:
  constexpr ZOTTimeSpan() = default;
  constexpr explicit ZOTTimeSpan(std::int64_t seconds) : seconds_(seconds) {}
  constexpr std::int64_t GetTotalSeconds() const { return seconds_; }
  ZOTUnicodeString ConvertToString(const char* format) const;

private:
  std::int64_t seconds_ = 0;
};
inline ZOTTimeSpan operator-(const ZOTTime& later, const ZOTTime& earlier) {
  return ZOTTimeSpan(later.Gettime_t() - earlier.Gettime_t());
}

// The source of the current moment, in seconds since 1970 UTC: an empty function restores the
// system clock.
using ZOTTimeSource = std::function<std::int64_t()>;
void ZOTSetCurrentTimeSource(ZOTTimeSource source);
std::int64_t ZOTCurrentTimeSeconds();

// The current moment as a variant date: days since 1899-12-30 00:00:00 UTC, the time of the day
// as the fraction.
double ZOTGetCurrentDate();

// The fields of a variant date (UTC), rounded to the second. Non-zero on success; 0 for a value
// that is no date (not a number, before the year 100 or after 9999).
struct ZOTSystemTime {
  int wYear = 0, wMonth = 0, wDayOfWeek = 0, wDay = 0, wHour = 0, wMinute = 0, wSecond = 0, wMilliseconds = 0;
};
int ZOTVariantTimeToSystemTime(double variantTime, ZOTSystemTime* fields);
