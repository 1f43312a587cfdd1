// ZOTUTF8: the byte-level walk over UTF-8 shared by the string classes of this folder.
//
// A character is either one well-formed UTF-8 sequence or, when the bytes are not well formed,
// a single byte. Walking never reads past the end of the text, whatever it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace ZOTUTF8 {

constexpr char32_t kReplacement = 0xFFFD;

constexpr bool IsScalarValue(char32_t cp) {
  return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

// Bytes of the character that starts at s[i] (i < s.size()); its code point goes to *cp
// (U+FFFD for an invalid byte). The ranges are those of well-formed UTF-8: no overlong forms,
// no surrogates, nothing above U+10FFFF.
inline std::size_t Decode(std::string_view s, std::size_t i, char32_t* cp) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = at(i);
  const std::size_t left = s.size() - i;
  if (b0 < 0x80) {
    *cp = b0;
    return 1;
  }
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  }
  if (n == 0 || left < n || at(i + 1) < lo || at(i + 1) > hi) {
    *cp = kReplacement;
    return 1;
  }
  char32_t v = b0 & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    const unsigned char b = at(i + k);
    if ((b & 0xC0) != 0x80) {
      *cp = kReplacement;
      return 1;
    }
    v = (v << 6) | (b & 0x3F);
  }
  *cp = v;
  return n;
}

inline std::size_t CharBytes(std::string_view s, std::size_t i) {
  char32_t cp;
  return Decode(s, i, &cp);
}

// Appends the UTF-8 form of cp; a value that is no Unicode scalar value gives U+FFFD.
inline void Encode(std::string& out, char32_t cp) {
  if (!IsScalarValue(cp)) cp = kReplacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// How many bytes from s[i] on, at most limit, are ASCII (each one character); eight at a time.
inline std::size_t AsciiRun(std::string_view s, std::size_t i, std::size_t limit) {
  const std::size_t end = s.size() - i < limit ? s.size() : i + limit;
  std::size_t k = i;
  for (; k + 8 <= end; k += 8) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + k, sizeof word);
    if (word & 0x8080808080808080ull) break;
  }
  while (k < end && static_cast<unsigned char>(s[k]) < 0x80) ++k;
  return k - i;
}

// Byte offset after `count` characters from byte offset `from` (a character start), clamped to
// the text.
inline std::size_t SkipChars(std::string_view s, std::size_t from, int count) {
  std::size_t i = from;
  std::size_t left = count > 0 ? static_cast<std::size_t>(count) : 0;
  while (left > 0 && i < s.size()) {
    const std::size_t run = AsciiRun(s, i, left);
    i += run;
    left -= run;
    if (left > 0 && i < s.size()) {
      i += CharBytes(s, i);
      --left;
    }
  }
  return i;
}

// Byte offset of character `index` (clamped to the text: an index past the end gives s.size()).
inline std::size_t OffsetOfChar(std::string_view s, int index) { return SkipChars(s, 0, index); }

// The number of characters of s.
inline std::size_t CountChars(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t run = AsciiRun(s, i, s.size() - i);
    n += run;
    i += run;
    if (i < s.size()) {
      i += CharBytes(s, i);
      ++n;
    }
  }
  return n;
}

}  // namespace ZOTUTF8
