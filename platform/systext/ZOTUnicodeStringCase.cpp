// Character classes and case mapping. ICU supplies the Unicode data: simple (one code point to
// one code point) mappings, so a mapped text has as many characters as the original.
#include <unicode/uchar.h>

#include "ZOTUTF8.h"
#include "ZOTUnicodeString.h"

bool ZOTUnicodeChar::IsDigit() const { return cp_ >= U'0' && cp_ <= U'9'; }

bool ZOTUnicodeChar::IsAlpha() const {
  if (cp_ < 128) return (cp_ >= U'a' && cp_ <= U'z') || (cp_ >= U'A' && cp_ <= U'Z');
  return ZOTUTF8::IsScalarValue(cp_) && u_isalpha(static_cast<UChar32>(cp_));
}

bool ZOTUnicodeChar::IsSpace() const {
  return cp_ == U' ' || cp_ == U'\t' || cp_ == U'\r' || cp_ == U'\n' || cp_ == U'\f' || cp_ == U'\v';
}

namespace {

// Maps every valid character of s through map; invalid bytes are copied as they are.
template <class Map>
std::string MapChars(const std::string& s, Map map) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp;
    const std::size_t n = ZOTUTF8::Decode(s, i, &cp);
    if (n == 1 && static_cast<unsigned char>(s[i]) >= 0x80) {
      out += s[i];  // an invalid byte
    } else {
      ZOTUTF8::Encode(out, static_cast<char32_t>(map(static_cast<UChar32>(cp))));
    }
    i += n;
  }
  return out;
}

UChar32 Fold(UChar32 c) { return u_foldCase(c, U_FOLD_CASE_DEFAULT); }

}  // namespace

ZOTUnicodeString ZOTUnicodeString::ToUpper() const { return ZOTUnicodeString(MapChars(bytes_, u_toupper)); }

ZOTUnicodeString ZOTUnicodeString::ToLower() const { return ZOTUnicodeString(MapChars(bytes_, u_tolower)); }

int ZOTUnicodeString::CompareNoCase(const ZOTUnicodeString& other) const {
  return MapChars(bytes_, Fold) == MapChars(other.bytes_, Fold) ? 1 : 0;
}
