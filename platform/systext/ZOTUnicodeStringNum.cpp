// Numbers to and from text, whatever the process locale says.
//
// Reading is strict: after blanks are cut at both ends the whole text must be the number (an
// optional '+' is accepted, as the C library accepts it; infinities and NaN are refused). Writing without a format gives the
// shortest text that reads back to the same value; with a printf format the text is made in
// the "C" locale of the calling thread only, so other threads are not disturbed.
#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

#include "ZOTUnicodeString.h"

namespace {

std::string_view TrimBlanks(std::string_view s) {
  const auto blank = [](char c) { return ZOTUnicodeChar(static_cast<unsigned char>(c)).IsSpace(); };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The text without its blanks and without one leading '+' (from_chars takes no '+').
std::string_view NumberText(const std::string& bytes) {
  std::string_view s = TrimBlanks(bytes);
  if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
  return s;
}

template <class T>
bool ParseWhole(const std::string& bytes, T* out) {
  const std::string_view s = NumberText(bytes);
  if (s.empty() || out == nullptr) return false;
  T value{};
  const char* end = s.data() + s.size();
  std::from_chars_result r;
  if constexpr (std::is_floating_point_v<T>) {
    r = std::from_chars(s.data(), end, value, std::chars_format::general);
  } else {
    r = std::from_chars(s.data(), end, value, 10);
  }
  if (r.ec != std::errc() || r.ptr != end) return false;
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) return false;  // "inf" and "nan" are no numbers of the language
  }
  *out = value;
  return true;
}

template <class T>
ZOTUnicodeString Shortest(T value) {
  char buffer[64];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ZOTUnicodeString(std::string_view(buffer, static_cast<std::size_t>(r.ptr - buffer)));
}

// ---- printf formats ------------------------------------------------------------------------

constexpr int kMaxField = 4096;  // widest width or precision accepted

// The format rebuilt for snprintf with one conversion of the wanted kind and the length
// modifier the argument needs; empty when the format is not acceptable.
std::string CheckedFormat(const char* format, const char* conversions, const char* modifier) {
  if (format == nullptr) return std::string();
  std::string out;
  bool seen = false;
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    if (p[1] == '%') {
      out += "%%";
      ++p;
      continue;
    }
    if (seen) return std::string();
    seen = true;
    out += '%';
    ++p;
    while (*p != '\0' && std::string_view("-+ #0").find(*p) != std::string_view::npos) out += *p++;
    for (int pass = 0; pass < 2; ++pass) {  // width, then "." precision
      if (pass == 1) {
        if (*p != '.') break;
        out += *p++;
      }
      long field = 0;
      while (*p >= '0' && *p <= '9') {
        field = field * 10 + (*p - '0');
        if (field > kMaxField) return std::string();
        out += *p++;
      }
    }
    while (*p == 'h' || *p == 'l' || *p == 'L' || *p == 'q' || *p == 'j' || *p == 'z' || *p == 't') ++p;
    if (*p == '\0' || std::string_view(conversions).find(*p) == std::string_view::npos) return std::string();
    out += modifier;
    out += *p;
  }
  return seen ? out : std::string();
}

// Runs snprintf with the "C" locale of this thread in force, then puts the caller's back.
template <class T>
ZOTUnicodeString FormatInCLocale(const std::string& format, T value) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (format.empty() || cLocale == static_cast<locale_t>(0)) return ZOTUnicodeString();
  const locale_t previous = uselocale(cLocale);
  const int n = std::snprintf(nullptr, 0, format.c_str(), value);
  std::string text;
  if (n > 0) {
    text.resize(static_cast<std::size_t>(n) + 1);
    std::snprintf(text.data(), text.size(), format.c_str(), value);
    text.resize(static_cast<std::size_t>(n));
  }
  uselocale(previous);
  return ZOTUnicodeString(std::move(text));
}

}  // namespace

bool ZOTUnicodeString::ConvertToNum(int* out) const { return ParseWhole(bytes_, out); }

bool ZOTUnicodeString::ConvertToNum(long long* out) const { return ParseWhole(bytes_, out); }

bool ZOTUnicodeString::ConvertToNum(double* out) const { return ParseWhole(bytes_, out); }

ZOTUnicodeString ZOTUnicodeString::BuildFromNum(int value) { return Shortest(value); }

ZOTUnicodeString ZOTUnicodeString::BuildFromNum(long long value) { return Shortest(value); }

ZOTUnicodeString ZOTUnicodeString::BuildFromNum(double value) { return Shortest(value); }

ZOTUnicodeString ZOTUnicodeString::BuildFromNum(double value, const char* printfFormat) {
  return FormatInCLocale(CheckedFormat(printfFormat, "fFeEgGaA", ""), value);
}

ZOTUnicodeString ZOTUnicodeString::BuildFromNum(long long value, const char* printfFormat) {
  return FormatInCLocale(CheckedFormat(printfFormat, "diouxX", "ll"), value);
}
