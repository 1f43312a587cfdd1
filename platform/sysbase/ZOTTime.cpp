// The calendar of ZOTTime, its text directives, the current-time source and variant dates.
#include "ZOTTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace {
using namespace std::chrono;

// Converts between a count of seconds since 1970-01-01 UTC and calendar fields, text and variant
// dates. Setters check the fields, turn them into seconds and subtract the zone; GetFields adds
// the zone and splits the sum again, and both text formatting and variant dates build on it. A
// zone is an offset in seconds, positive when local time is ahead of UTC. The current moment comes
// from one replaceable source shared by the whole process and guarded by a mutex.
constexpr int kMaxZone = 86400;
constexpr std::int64_t kDay = 86400;

bool InCalendar(std::int64_t seconds) { return seconds >= ZOTTime::MinSeconds && seconds <= ZOTTime::MaxSeconds; }
// Reading functions fall back to UTC for a zone beyond one day either way, while SetDateTime
// refuses such a zone.
int ZoneOrUtc(int zone) { return zone >= -kMaxZone && zone <= kMaxZone ? zone : 0; }

// Seconds of year-month-day hour:minute:second at UTC; false for fields out of range.
bool FieldsToSeconds(int year, int month, int day, int hour, int minute, int second, std::int64_t& out) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  // Second 60 is refused, so a leap second cannot be entered.
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
  const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                            std::chrono::day{static_cast<unsigned>(day)}};
  // The range tests above let day 31 through for every month; ok() rejects dates that do not
  // exist, such as 30 February, or 29 February outside a leap year.
  if (!date.ok()) return false;
  // The day count is widened to 64 bits before it is multiplied, since a far date exceeds 32 bits
  // in seconds. 1970-01-02 00:01:00 gives 1 * 86400 + 60 = 86460.
  out = static_cast<std::int64_t>(sys_days(date).time_since_epoch().count()) * kDay + hour * 3600 + minute * 60 + second;
  return true;
}

// The mutex-guarded source of the current moment.
struct TimeSource {
  std::mutex lock;
  ZOTTimeSource source;
};
TimeSource& TheSource() {
  static TimeSource source;
  return source;
}

constexpr const char* kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

void Number(std::string& out, int value, int width, char pad = '0') {
  char buffer[16];
  // The star takes the width from the argument list. It is a minimum: a longer number is written
  // in full, up to the 15 characters the buffer holds.
  std::snprintf(buffer, sizeof buffer, pad == '0' ? "%0*d" : "%*d", width, value);
  out += buffer;
}

// Writes the directive c; false when c is no directive.
bool Directive(std::string& out, char c, const ZOTTimeFields& f) {
  switch (c) {
    case 'Y': Number(out, f.year, 4); return true;
    case 'y': Number(out, f.year % 100, 2); return true;
    case 'C': Number(out, f.year / 100, 2); return true;
    case 'm': Number(out, f.month, 2); return true;
    case 'd': Number(out, f.day, 2); return true;
    case 'e': Number(out, f.day, 2, ' '); return true;
    case 'H': Number(out, f.hour, 2); return true;
    // Twelve-hour clock: hours 0 and 12 both give 12, and 13 gives 01.
    case 'I': Number(out, f.hour % 12 == 0 ? 12 : f.hour % 12, 2); return true;
    case 'M': Number(out, f.minute, 2); return true;
    case 'S': Number(out, f.second, 2); return true;
    case 'j': Number(out, f.dayOfYear, 3); return true;
    // The short names are the first three bytes of the full ones, which works because the tables
    // are plain ASCII.
    case 'a': out.append(kWeekdays[f.dayOfWeek], 3); return true;
    case 'A': out += kWeekdays[f.dayOfWeek]; return true;
    case 'b': case 'h': out.append(kMonths[f.month - 1], 3); return true;
    case 'B': out += kMonths[f.month - 1]; return true;
    case 'p': out += f.hour < 12 ? "AM" : "PM"; return true;
    case 'w': Number(out, f.dayOfWeek, 1); return true;
    // Weekdays count from Sunday as 0; this directive counts from Monday as 1, so Sunday becomes
    // 7.
    case 'u': Number(out, f.dayOfWeek == 0 ? 7 : f.dayOfWeek, 1); return true;
    // The composite directives call Directive for their parts, so the padding stays the same: 5
    // March 2024 gives 2024-03-05 here and 03/05/24 for D.
    case 'F': Directive(out, 'Y', f); out += '-'; Directive(out, 'm', f); out += '-'; return Directive(out, 'd', f);
    case 'T': Directive(out, 'R', f); out += ':'; return Directive(out, 'S', f);
    case 'R': Directive(out, 'H', f); out += ':'; return Directive(out, 'M', f);
    case 'D': Directive(out, 'm', f); out += '/'; Directive(out, 'd', f); out += '/'; return Directive(out, 'y', f);
    case 'n': out += '\n'; return true;
    case 't': out += '\t'; return true;
    case '%': out += '%'; return true;
    default: return false;
  }
}
}  // namespace

ZOTTime::ZOTTime() : ZOTTime(ZOTCurrentTimeSeconds()) {}

// Out-of-range seconds are clamped to the nearest limit here, whereas Settime_t refuses them and
// keeps the old value.
ZOTTime::ZOTTime(std::int64_t seconds)
    : seconds_(seconds < MinSeconds ? MinSeconds : seconds > MaxSeconds ? MaxSeconds : seconds) {}

int ZOTTime::Settime_t(std::int64_t seconds) {
  if (!InCalendar(seconds)) return 0;
  seconds_ = seconds;
  return 1;
}

int ZOTTime::SetDate(int year, int month, int day, int zone) { return SetDateTime(year, month, day, 0, 0, 0, zone); }

int ZOTTime::SetDateTime(int year, int month, int day, int hour, int minute, int second, int zone) {
  std::int64_t seconds = 0;
  if (zone < -kMaxZone || zone > kMaxZone || !FieldsToSeconds(year, month, day, hour, minute, second, seconds))
    return 0;
  // The fields are local to zone, so the offset is taken off to reach UTC: 01:00:00 on 1970-01-01
  // with zone 3600 gives 0. A date near either end of the calendar can leave the range through
  // this shift, which Settime_t still catches with 0.
  return Settime_t(seconds - zone);
}

ZOTTimeFields ZOTTime::GetFields(int zone) const {
  const std::int64_t local = seconds_ + ZoneOrUtc(zone);
  // Rounds down rather than toward zero, so that inDay stays within 0 to 86399 before 1970 too.
  // For local = -1 this gives day -1 and inDay 86399, which is 1969-12-31 23:59:59.
  const std::int64_t dayCount = local >= 0 ? local / kDay : -((-local + kDay - 1) / kDay);
  const std::int64_t inDay = local - dayCount * kDay;
  const sys_days date{std::chrono::days{dayCount}};
  const year_month_day ymd{date};
  ZOTTimeFields f;
  f.year = static_cast<int>(ymd.year());
  f.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  f.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  f.hour = static_cast<int>(inDay / 3600);
  f.minute = static_cast<int>(inDay / 60 % 60);
  f.second = static_cast<int>(inDay % 60);
  f.dayOfWeek = static_cast<int>(weekday{date}.c_encoding());
  // Days since 1 January of the same year, plus one, so 1 January is day 1.
  f.dayOfYear = static_cast<int>((date - sys_days{ymd.year() / January / 1}).count()) + 1;
  return f;
}

ZOTUnicodeString ZOTTime::ConvertToString(const ZOTUnicodeString& format, int zone) const {
  const ZOTTimeFields fields = GetFields(zone);
  const std::string& in = format.ConvertToUTF8();
  std::string out;
  out.reserve(in.size() + 16);
  for (std::size_t i = 0; i < in.size(); ++i) {
    // A percent sign at the very end has no directive after it and is copied as text. Working byte
    // by byte does not disturb UTF-8, as no byte of a multi-byte character equals the percent
    // sign.
    if (in[i] != '%' || i + 1 == in.size()) {
      out += in[i];
      continue;
    }
    if (Directive(out, in[i + 1], fields)) {
      ++i;
      continue;
    }
    out += in[i];   // not a directive: the "%" stands, the next character follows as text
  }
  return ZOTUnicodeString(std::move(out));
}

ZOTTime ZOTTime::GetCurrentLocalTime(int* zone) {
  const std::int64_t now = ZOTCurrentTimeSeconds();
  const std::time_t t = static_cast<std::time_t>(now);
  std::tm local{};
  int shift = 0;
  // The first test makes sure that time_t can hold the value; if it cannot, or localtime_r fails,
  // the shift stays 0 and the result is UTC.
  if (static_cast<std::int64_t>(t) == now && localtime_r(&t, &local)) shift = ZoneOrUtc(static_cast<int>(local.tm_gmtoff));
  if (zone) *zone = shift;
  // The shift is already part of the returned seconds, so read the fields with zone 0; passing the
  // zone again would apply it twice.
  return ZOTTime(now + shift);
}

void ZOTSetCurrentTimeSource(ZOTTimeSource source) {
  TimeSource& s = TheSource();
  std::lock_guard<std::mutex> guard(s.lock);
  s.source = std::move(source);
}

std::int64_t ZOTCurrentTimeSeconds() {
  {
    TimeSource& s = TheSource();
    std::lock_guard<std::mutex> guard(s.lock);
    // The source runs while the mutex is held, so replacing it waits for a running call to end. A
    // source must not itself call ZOTCurrentTimeSeconds or ZOTSetCurrentTimeSource, as the mutex
    // is not recursive.
    if (s.source) return s.source();
  }
  return static_cast<std::int64_t>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

// Variant dates count days from 1899-12-30, which is 25569 days before 1970-01-01.
namespace {
constexpr double kVariantEpochDays = 25569.0;
constexpr double kVariantMin = -657434.0;           // 0100-01-01
constexpr double kVariantMax = 2958465.99999999;    // 9999-12-31 23:59:59
}  // namespace

// The time of day becomes the fraction: noon on 1970-01-01 is 43200 seconds and gives 25569.5.
double ZOTGetCurrentDate() { return kVariantEpochDays + static_cast<double>(ZOTCurrentTimeSeconds()) / kDay; }

int ZOTVariantTimeToSystemTime(double variantTime, ZOTSystemTime* fields) {
  // The finite and range tests come before the casts to integer, which are undefined for NaN or
  // huge values. On 0 the fields are left as they were.
  if (!fields || !std::isfinite(variantTime) || variantTime < kVariantMin || variantTime > kVariantMax) return 0;
  // Before 1899-12-30 the whole days count backwards while the fraction still counts forwards.
  const double whole = std::trunc(variantTime);
  const double fraction = std::fabs(variantTime - whole);
  // 2.5 gives 2 - 25569 = -25567 days plus 43200 seconds, which is 1900-01-01 12:00. -1.25 gives
  // day -1 plus 21600 seconds, which is 1899-12-29 06:00. Rounding to the nearest second absorbs
  // the inexact fraction and may carry into the next day.
  const std::int64_t seconds = static_cast<std::int64_t>(whole - kVariantEpochDays) * kDay +
                               static_cast<std::int64_t>(std::llround(fraction * kDay));
  const ZOTTimeFields f = ZOTTime(seconds).GetFields(0);
  fields->wYear = f.year;
  fields->wMonth = f.month;
  fields->wDayOfWeek = f.dayOfWeek;
  fields->wDay = f.day;
  fields->wHour = f.hour;
  fields->wMinute = f.minute;
  fields->wSecond = f.second;
  fields->wMilliseconds = 0;
  return 1;
}

// ---- spans --------------------------------------------------------------------------------------

ZOTUnicodeString ZOTTimeSpan::ConvertToString(const char* format) const {
  std::string out;
  if (!format) return ZOTUnicodeString();
  const bool negative = seconds_ < 0;
  // Computed unsigned, so that the size of the most negative span fits too.
  const std::uint64_t total = negative ? 0 - static_cast<std::uint64_t>(seconds_) : static_cast<std::uint64_t>(seconds_);
  const auto two = [](std::uint64_t n) {
    std::string digits = std::to_string(n);
    if (digits.size() < 2) digits.insert(digits.begin(), '0');
    return digits;
  };
  // The sign goes once before the whole text and the directives then work on the size: -90061
  // seconds with "%D %H:%M:%S" gives "-1 01:01:01".
  if (negative) out += '-';
  for (const char* p = format; *p; ++p) {
    if (*p != '%' || !p[1]) {
      out += *p;
      continue;
    }
    switch (*++p) {
      case 'D': out += std::to_string(total / 86400); break;
      // Hours wrap at 24 whether or not the format shows days, so 90000 seconds gives 01 here and
      // the full day appears only through D.
      case 'H': out += two(total / 3600 % 24); break;
      case 'M': out += two(total / 60 % 60); break;
      case 'S': out += two(total % 60); break;
      case '%': out += '%'; break;
      default:
        // An unknown directive is kept as written, with its percent sign.
        out += '%';
        out += *p;
    }
  }
  return ZOTUnicodeString(std::move(out));
}
