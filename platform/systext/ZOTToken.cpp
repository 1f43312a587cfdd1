// ZOTToken: the walk is by characters over the UTF-8 bytes; a character separates when its
// bytes are those of one character of the separator set.
#include "ZOTToken.h"

#include <string_view>

#include "ZOTUTF8.h"

namespace {

// Splits text by moving a byte offset over whole characters: GetNextToken skips leading
// separators, runs to the next one and stores where it stopped, while HasMoreTokens makes the same
// skip without storing it.
bool IsSeparator(std::string_view separators, std::string_view ch) {
  for (std::size_t i = 0; i < separators.size();) {
    const std::size_t n = ZOTUTF8::CharBytes(separators, i);
    // Whole characters are compared, so a separator of bytes C3 A9 does not match C3 A8 on the
    // shared first byte.
    if (separators.substr(i, n) == ch) return true;
    i += n;
  }
  return false;
}

}  // namespace

std::size_t ZOTToken::SkipSeparators(const ZOTUnicodeString& separators, std::size_t from) const {
  const std::string& s = text_.ConvertToUTF8();
  const std::string_view seps = separators.ConvertToUTF8();
  while (from < s.size()) {
    const std::size_t n = ZOTUTF8::CharBytes(s, from);
    if (!IsSeparator(seps, std::string_view(s).substr(from, n))) break;
    from += n;
  }
  return from;
}

ZOTUnicodeString ZOTToken::GetNextToken(const ZOTUnicodeString& separators) {
  const std::string& s = text_.ConvertToUTF8();
  const std::string_view seps = separators.ConvertToUTF8();
  // For ",a,,b" split on ",", the first call takes bytes 1 to 2 and the second skips to 4 and
  // takes "b".
  const std::size_t begin = SkipSeparators(separators, next_);
  std::size_t end = begin;
  while (end < s.size()) {
    const std::size_t n = ZOTUTF8::CharBytes(s, end);
    if (IsSeparator(seps, std::string_view(s).substr(end, n))) break;
    end += n;
  }
  // Stops on the separator, not after it, so the next call may treat it differently under another
  // set.
  next_ = end;
  return ZOTUnicodeString(s.substr(begin, end - begin));
}

bool ZOTToken::HasMoreTokens(const ZOTUnicodeString& separators) const {
  return SkipSeparators(separators, next_) < text_.ConvertToUTF8().size();
}

ZOTUnicodeString ZOTToken::GetRemainingText() const {
  return ZOTUnicodeString(text_.ConvertToUTF8().substr(next_));
}
