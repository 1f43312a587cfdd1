// Time stamps and the text of spans.
#include "ZOTTime.h"

#include <chrono>
#include <string>

ZOTTime ZOTTime::GetCurrentTime() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return ZOTTime(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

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
  if (negative) out += '-';
  for (const char* p = format; *p; ++p) {
    if (*p != '%' || !p[1]) {
      out += *p;
      continue;
    }
    switch (*++p) {
      case 'D': out += std::to_string(total / 86400); break;
      case 'H': out += two(total / 3600 % 24); break;
      case 'M': out += two(total / 60 % 60); break;
      case 'S': out += two(total % 60); break;
      case '%': out += '%'; break;
      default:
        out += '%';
        out += *p;
    }
  }
  return ZOTUnicodeString(std::move(out));
}
