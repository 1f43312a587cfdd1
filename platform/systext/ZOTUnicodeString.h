// ZOTUnicodeString: the string of every name, text and message.
//
// Storage is UTF-8. A "character" is a Unicode code point: Length, SubString, the searches and
// every index count code points, never bytes. Invalid UTF-8 given to the constructors is kept
// byte-for-byte; each invalid byte then counts as one character.
//
// Conventions fixed once for every caller:
//   - Indices start at 0.
//   - SubString(start, count): the characters [start, start + count); both are clamped to the text,
//     so an out-of-range request gives a shorter (possibly empty) text, never an error.
//   - A failed search answers -1; so does a search for the empty text (callers that step past
//     each hit by its length would otherwise never end).
//   - Compare answers 1 when both texts are the same (exact, case-sensitive code-point equality) and
//     0 otherwise: callers treat any non-zero answer as "same", the opposite of strcmp.
//     CompareNoCase does the same after simple Unicode case folding.
//   - Number conversions ignore the process locale: "." is the only decimal point.
//   - A code point that is no Unicode scalar value (a surrogate, above U+10FFFF) is stored as
//     U+FFFD; the code point 0 adds nothing, so the 8-bit form never holds an inner NUL.
//   - An invalid byte reads as U+FFFD through operator[] and ToCodePoints, but the string itself
//     keeps the byte: pieces, searches, edits and case mapping carry it over unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class ZOTString;

// One Unicode code point.
class ZOTUnicodeChar {
public:
  constexpr ZOTUnicodeChar() = default;
  constexpr ZOTUnicodeChar(char32_t cp) : cp_(cp) {}
  constexpr char32_t CodePoint() const { return cp_; }
  constexpr operator char32_t() const { return cp_; }
  bool IsDigit() const;   // ASCII 0-9
  bool IsAlpha() const;   // ASCII letters and every code point above 127 that is a letter
  bool IsSpace() const;   // blank, tab, CR, LF, FF, VT
private:
  char32_t cp_ = 0;
};

class ZOTUnicodeString {
public:
  ZOTUnicodeString() = default;
  ZOTUnicodeString(const char* utf8);                 // null gives the empty text
  ZOTUnicodeString(const char* utf8, std::size_t bytes);
  ZOTUnicodeString(std::string_view utf8);
  ZOTUnicodeString(const std::string& utf8);
  ZOTUnicodeString(std::string&& utf8);
  explicit ZOTUnicodeString(ZOTUnicodeChar c);
  explicit ZOTUnicodeString(const ZOTString& eightBit);  // the 8-bit form is taken as UTF-8

  // Size and access
  int GetLengthInChar() const;                        // code points
  int Length() const { return GetLengthInChar(); }
  std::size_t GetLengthInByteOfUTF8() const { return bytes_.size(); }
  bool IsNull() const { return bytes_.empty(); }      // the empty text
  bool IsEmpty() const { return bytes_.empty(); }
  ZOTUnicodeChar operator[](int index) const;         // code point at index; out of range gives 0

  // Conversions
  const std::string& ConvertToUTF8() const { return bytes_; }
  const char* c_str() const { return bytes_.c_str(); }
  const char* ConvertToChar() const { return bytes_.c_str(); }   // the 8-bit form is the UTF-8 text
  const char* CastToCharPtr() const { return bytes_.c_str(); }
  ZOTString ToString() const;
  std::u32string ToCodePoints() const;
  static ZOTUnicodeString FromCodePoints(std::u32string_view cps);

  // Numbers, locale-independent. The Convert* forms answer false and leave out untouched when the
  // whole text (leading and trailing blanks allowed) is not a decimal number in range; "inf" and
  // "nan" are refused.
  bool ConvertToNum(int* out) const;
  bool ConvertToNum(double* out) const;
  bool ConvertToNum(long long* out) const;
  static ZOTUnicodeString BuildFromNum(int value);        // "%d"
  static ZOTUnicodeString BuildFromNum(long long value);
  static ZOTUnicodeString BuildFromNum(double value);     // shortest text that reads back the same
  // printf formats in the "C" locale. The format holds exactly one conversion of the value's kind
  // (f F e E g G a A for a double; d i o u x X for an integer, any length modifier, it is ignored),
  // with flags, width and precision but no '*'; other text and "%%" are copied. A null or other
  // format gives the empty text.
  static ZOTUnicodeString BuildFromNum(double value, const char* printfFormat);
  static ZOTUnicodeString BuildFromNum(long long value, const char* printfFormat);
  static ZOTUnicodeString BuildFromNum(int value, const char* printfFormat) {
    return BuildFromNum(static_cast<long long>(value), printfFormat);
  }

  // Pieces and searches (indices in code points)
  ZOTUnicodeString SubString(int start, int count) const;
  ZOTUnicodeString Left(int count) const { return SubString(0, count); }
  ZOTUnicodeString Right(int count) const;
  int SearchSubString(const ZOTUnicodeString& what, int start = 0, int mode = 1) const;
  // mode 1 searches forward from start; mode 2 searches backward, the match beginning at or
  // before start (start < 0 means from the end).
  int FindPosition(const ZOTUnicodeString& what, int start = 0) const { return SearchSubString(what, start, 1); }
  int SearchChar(ZOTUnicodeChar c, int start = 0) const;
  int SearchCharBackward(ZOTUnicodeChar c, int start = -1) const;
  bool StartsWith(const ZOTUnicodeString& prefix) const;
  bool EndsWith(const ZOTUnicodeString& suffix) const;
  bool Contains(const ZOTUnicodeString& what) const { return SearchSubString(what) >= 0; }
  // Whether the whole text matches pattern: wildcard stands for any run of characters (also none),
  // escape makes the next pattern character literal (an escape ending the pattern is literal).
  bool WildMatch(const ZOTUnicodeString& pattern, ZOTUnicodeChar wildcard = U'*',
                 ZOTUnicodeChar escape = U'\\') const;

  // Edits (return the edited copy unless stated)
  ZOTUnicodeString ReplaceSubString(const ZOTUnicodeString& what, const ZOTUnicodeString& by) const;  // first occurrence
  ZOTUnicodeString ReplaceAll(const ZOTUnicodeString& what, const ZOTUnicodeString& by) const;
  ZOTUnicodeString ReplaceRange(int start, int count, const ZOTUnicodeString& by) const;
  ZOTUnicodeString Strip() const;                      // blanks (' ') removed at both ends
  ZOTUnicodeString StripLeading() const;
  ZOTUnicodeString StripTrailing() const;
  ZOTUnicodeString ToUpper() const;                    // simple Unicode case mapping
  ZOTUnicodeString ToLower() const;
  ZOTUnicodeString& Append(const ZOTUnicodeString& s) { bytes_ += s.bytes_; return *this; }
  ZOTUnicodeString& Append(ZOTUnicodeChar c);

  // Comparisons
  int Compare(const ZOTUnicodeString& other) const { return bytes_ == other.bytes_ ? 1 : 0; }
  int CompareNoCase(const ZOTUnicodeString& other) const;
  // Ordering for sorting and the language's ordered comparisons: by code point.
  int Collate(const ZOTUnicodeString& other) const;   // -1, 0, 1 like strcmp
  int SortCompare(const ZOTUnicodeString& other) const { return Collate(other); }
  bool operator==(const ZOTUnicodeString& o) const { return bytes_ == o.bytes_; }
  bool operator!=(const ZOTUnicodeString& o) const { return bytes_ != o.bytes_; }
  bool operator<(const ZOTUnicodeString& o) const { return bytes_ < o.bytes_; }   // UTF-8 bytes sort as code points
  bool operator>(const ZOTUnicodeString& o) const { return o < *this; }
  bool operator<=(const ZOTUnicodeString& o) const { return !(o < *this); }
  bool operator>=(const ZOTUnicodeString& o) const { return !(*this < o); }
  bool operator==(const char* o) const { return bytes_ == (o ? o : ""); }
  bool operator!=(const char* o) const { return !(*this == o); }

  ZOTUnicodeString& operator+=(const ZOTUnicodeString& s) { return Append(s); }
  ZOTUnicodeString& operator+=(const char* s) { bytes_ += (s ? s : ""); return *this; }
  friend ZOTUnicodeString operator+(ZOTUnicodeString a, const ZOTUnicodeString& b) { a.bytes_ += b.bytes_; return a; }
  friend ZOTUnicodeString operator+(ZOTUnicodeString a, const char* b) { a += b; return a; }
  friend ZOTUnicodeString operator+(const char* a, const ZOTUnicodeString& b) { return ZOTUnicodeString(a) + b; }

  std::size_t Hash() const { return std::hash<std::string>()(bytes_); }

private:
  std::string bytes_;
};

template <>
struct std::hash<ZOTUnicodeString> {
  std::size_t operator()(const ZOTUnicodeString& s) const noexcept { return s.Hash(); }
};
