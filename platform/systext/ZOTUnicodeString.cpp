// ZOTUnicodeString: construction, size, pieces, searches, edits and ordering.
// Case mapping is in ZOTUnicodeStringCase.cpp, numbers in ZOTUnicodeStringNum.cpp, pattern
// matching in ZOTUnicodeStringMatch.cpp.
#include "ZOTUnicodeString.h"

#include <algorithm>
#include <vector>

#include "ZOTString.h"
#include "ZOTUTF8.h"

// ---- Construction --------------------------------------------------------------------------

ZOTUnicodeString::ZOTUnicodeString(const char* utf8) : bytes_(utf8 ? utf8 : "") {}

ZOTUnicodeString::ZOTUnicodeString(const char* utf8, std::size_t bytes)
    : bytes_(utf8 ? std::string(utf8, bytes) : std::string()) {}

ZOTUnicodeString::ZOTUnicodeString(std::string_view utf8) : bytes_(utf8) {}

ZOTUnicodeString::ZOTUnicodeString(const std::string& utf8) : bytes_(utf8) {}

ZOTUnicodeString::ZOTUnicodeString(std::string&& utf8) : bytes_(std::move(utf8)) {}

ZOTUnicodeString::ZOTUnicodeString(ZOTUnicodeChar c) { Append(c); }

ZOTUnicodeString::ZOTUnicodeString(const ZOTString& eightBit) : bytes_(eightBit.str()) {}

ZOTUnicodeString& ZOTUnicodeString::Append(ZOTUnicodeChar c) {
  if (c.CodePoint() != 0) ZOTUTF8::Encode(bytes_, c.CodePoint());
  return *this;
}

// ---- Size, access and conversions ----------------------------------------------------------

int ZOTUnicodeString::GetLengthInChar() const {
  return static_cast<int>(ZOTUTF8::CountChars(bytes_));
}

ZOTUnicodeChar ZOTUnicodeString::operator[](int index) const {
  if (index < 0) return ZOTUnicodeChar();
  const std::size_t at = ZOTUTF8::OffsetOfChar(bytes_, index);
  if (at >= bytes_.size()) return ZOTUnicodeChar();
  char32_t cp;
  ZOTUTF8::Decode(bytes_, at, &cp);
  return ZOTUnicodeChar(cp);
}

ZOTString ZOTUnicodeString::ToString() const { return ZOTString(bytes_); }

std::u32string ZOTUnicodeString::ToCodePoints() const {
  std::u32string out;
  for (std::size_t i = 0; i < bytes_.size();) {
    char32_t cp;
    i += ZOTUTF8::Decode(bytes_, i, &cp);
    out += cp;
  }
  return out;
}

ZOTUnicodeString ZOTUnicodeString::FromCodePoints(std::u32string_view cps) {
  ZOTUnicodeString out;
  for (char32_t cp : cps) out.Append(ZOTUnicodeChar(cp));
  return out;
}

// ---- Pieces --------------------------------------------------------------------------------

ZOTUnicodeString ZOTUnicodeString::SubString(int start, int count) const {
  if (count <= 0) return ZOTUnicodeString();
  if (start < 0) {
    count += start;  // the part of the range before the text is cut off (cannot overflow: count > 0)
    start = 0;
    if (count <= 0) return ZOTUnicodeString();
  }
  const std::size_t from = ZOTUTF8::OffsetOfChar(bytes_, start);
  const std::size_t to = ZOTUTF8::SkipChars(bytes_, from, count);
  return ZOTUnicodeString(bytes_.substr(from, to - from));
}

ZOTUnicodeString ZOTUnicodeString::Right(int count) const {
  if (count <= 0) return ZOTUnicodeString();
  const int length = GetLengthInChar();
  if (count >= length) return *this;
  return SubString(length - count, count);
}

// ---- Searches ------------------------------------------------------------------------------
//
// The byte search of std::string finds every candidate; a candidate counts only when it begins
// and ends on character boundaries (an invalid byte of `what` may otherwise match the inside of
// a valid sequence).

namespace {

// Where the characters of a text begin. In a text of ASCII alone every byte is a character, so
// no table is made for it; otherwise the byte offset of each character, then the size of the text.
class CharStarts {
public:
  explicit CharStarts(std::string_view s)
      : size_(s.size()), ascii_(ZOTUTF8::AsciiRun(s, 0, s.size()) == s.size()) {
    if (ascii_) return;
    std::size_t i = 0;
    for (; i < s.size(); i += ZOTUTF8::CharBytes(s, i)) starts_.push_back(i);
    starts_.push_back(i);
  }
  // The number of characters.
  int Length() const { return ascii_ ? static_cast<int>(size_) : static_cast<int>(starts_.size()) - 1; }
  // Byte offset of character index (0 <= index <= Length()).
  std::size_t Start(int index) const {
    return ascii_ ? static_cast<std::size_t>(index) : starts_[static_cast<std::size_t>(index)];
  }
  // Character index of byte offset `at`, or -1 when `at` is inside a character or past the end.
  int IndexOf(std::size_t at) const {
    if (ascii_) return at <= size_ ? static_cast<int>(at) : -1;
    auto it = std::lower_bound(starts_.begin(), starts_.end(), at);
    if (it == starts_.end() || *it != at) return -1;
    return static_cast<int>(it - starts_.begin());
  }

private:
  std::size_t size_;
  bool ascii_;
  std::vector<std::size_t> starts_;
};

}  // namespace

int ZOTUnicodeString::SearchSubString(const ZOTUnicodeString& what, int start, int mode) const {
  if (what.bytes_.empty() || what.bytes_.size() > bytes_.size()) return -1;
  const CharStarts starts(bytes_);
  const int length = starts.Length();
  const std::string& w = what.bytes_;
  if (mode == 2) {
    if (start < 0 || start > length) start = length;
    std::size_t pos = starts.Start(start);
    while (true) {
      pos = bytes_.rfind(w, pos);
      if (pos == std::string::npos) return -1;
      const int index = starts.IndexOf(pos);
      if (index >= 0 && starts.IndexOf(pos + w.size()) >= 0) return index;
      if (pos == 0) return -1;
      --pos;
    }
  }
  if (start < 0) start = 0;
  if (start > length) return -1;
  std::size_t pos = starts.Start(start);
  while ((pos = bytes_.find(w, pos)) != std::string::npos) {
    const int index = starts.IndexOf(pos);
    if (index >= 0 && starts.IndexOf(pos + w.size()) >= 0) return index;
    ++pos;
  }
  return -1;
}

int ZOTUnicodeString::SearchChar(ZOTUnicodeChar c, int start) const {
  return SearchSubString(ZOTUnicodeString(c), start, 1);
}

int ZOTUnicodeString::SearchCharBackward(ZOTUnicodeChar c, int start) const {
  return SearchSubString(ZOTUnicodeString(c), start, 2);
}

bool ZOTUnicodeString::StartsWith(const ZOTUnicodeString& prefix) const {
  if (prefix.bytes_.size() > bytes_.size()) return false;
  if (bytes_.compare(0, prefix.bytes_.size(), prefix.bytes_) != 0) return false;
  const std::size_t end = prefix.bytes_.size();
  return end == bytes_.size() || CharStarts(bytes_).IndexOf(end) >= 0;
}

bool ZOTUnicodeString::EndsWith(const ZOTUnicodeString& suffix) const {
  if (suffix.bytes_.size() > bytes_.size()) return false;
  const std::size_t from = bytes_.size() - suffix.bytes_.size();
  if (bytes_.compare(from, std::string::npos, suffix.bytes_) != 0) return false;
  return CharStarts(bytes_).IndexOf(from) >= 0;
}

// ---- Edits ---------------------------------------------------------------------------------

ZOTUnicodeString ZOTUnicodeString::ReplaceRange(int start, int count, const ZOTUnicodeString& by) const {
  if (count < 0) count = 0;
  if (start < 0) {
    count = count + start < 0 ? 0 : count + start;  // count >= 0, so the sum cannot overflow
    start = 0;
  }
  const std::size_t from = ZOTUTF8::OffsetOfChar(bytes_, start);
  const std::size_t to = ZOTUTF8::SkipChars(bytes_, from, count);
  std::string out = bytes_.substr(0, from);
  out += by.bytes_;
  out.append(bytes_, to, std::string::npos);
  return ZOTUnicodeString(std::move(out));
}

ZOTUnicodeString ZOTUnicodeString::ReplaceSubString(const ZOTUnicodeString& what,
                                                    const ZOTUnicodeString& by) const {
  const int at = SearchSubString(what, 0, 1);
  if (at < 0) return *this;
  return ReplaceRange(at, what.GetLengthInChar(), by);
}

ZOTUnicodeString ZOTUnicodeString::ReplaceAll(const ZOTUnicodeString& what,
                                              const ZOTUnicodeString& by) const {
  if (what.bytes_.empty() || bytes_.find(what.bytes_) == std::string::npos) return *this;
  const CharStarts starts(bytes_);
  const std::string& w = what.bytes_;
  std::string out;
  std::size_t copied = 0, pos = 0;
  while ((pos = bytes_.find(w, pos)) != std::string::npos) {
    if (starts.IndexOf(pos) < 0 || starts.IndexOf(pos + w.size()) < 0) {
      ++pos;
      continue;
    }
    out.append(bytes_, copied, pos - copied);
    out += by.bytes_;
    pos += w.size();
    copied = pos;
  }
  out.append(bytes_, copied, std::string::npos);
  return ZOTUnicodeString(std::move(out));
}

ZOTUnicodeString ZOTUnicodeString::StripLeading() const {
  const std::size_t from = bytes_.find_first_not_of(' ');
  return from == std::string::npos ? ZOTUnicodeString() : ZOTUnicodeString(bytes_.substr(from));
}

ZOTUnicodeString ZOTUnicodeString::StripTrailing() const {
  const std::size_t last = bytes_.find_last_not_of(' ');
  return last == std::string::npos ? ZOTUnicodeString() : ZOTUnicodeString(bytes_.substr(0, last + 1));
}

ZOTUnicodeString ZOTUnicodeString::Strip() const { return StripLeading().StripTrailing(); }

// ---- Ordering ------------------------------------------------------------------------------

int ZOTUnicodeString::Collate(const ZOTUnicodeString& other) const {
  // Byte order of UTF-8 is code-point order; compare() works on unsigned chars.
  const int c = bytes_.compare(other.bytes_);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
