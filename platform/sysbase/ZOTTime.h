// Time stamps in whole seconds and the spans between them.
//
//   ZOTTime       a moment: seconds since 1970-01-01 00:00:00 UTC, 64 bits
//   ZOTTimeSpan   a signed number of seconds, written with a format: %D the whole days, %H the
//                 hours of the last day, %M the minutes of the last hour, %S the seconds of the
//                 last minute (hours, minutes and seconds on two digits), %% a percent sign;
//                 every other character is copied. A negative span is written as its size
//                 after a "-".
#pragma once

#include "ZOTUnicodeString.h"

#include <cstdint>

class ZOTTimeSpan {
public:
  constexpr ZOTTimeSpan() = default;
  constexpr explicit ZOTTimeSpan(std::int64_t seconds) : seconds_(seconds) {}
  constexpr std::int64_t GetTotalSeconds() const { return seconds_; }
  ZOTUnicodeString ConvertToString(const char* format) const;

private:
  std::int64_t seconds_ = 0;
};

class ZOTTime {
public:
  constexpr ZOTTime() = default;
  constexpr explicit ZOTTime(std::int64_t seconds) : seconds_(seconds) {}
  // The current moment (system clock).
  static ZOTTime GetCurrentTime();
  constexpr std::int64_t GetTime() const { return seconds_; }
  constexpr ZOTTimeSpan operator-(const ZOTTime& earlier) const { return ZOTTimeSpan(seconds_ - earlier.seconds_); }

private:
  std::int64_t seconds_ = 0;
};
