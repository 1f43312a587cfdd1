// ZOTString: the 8-bit string of catalog names, keys and the scanners' input. Bytes, no encoding.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Wraps a std::string so that null pointers become empty text and comparison, joining and hashing
// work on plain bytes.
class ZOTString {
public:
  ZOTString() = default;
  ZOTString(const char* s) : bytes_(s ? s : "") {}
  // Takes exactly n bytes, zero bytes included, though readers of c_str() stop at the first zero.
  ZOTString(const char* s, std::size_t n) : bytes_(s ? std::string(s, n) : std::string()) {}
  ZOTString(std::string_view s) : bytes_(s) {}
  ZOTString(std::string s) : bytes_(std::move(s)) {}

  const char* CastToCharPtr() const { return bytes_.c_str(); }
  const char* c_str() const { return bytes_.c_str(); }
  // The pointer belongs to this string and holds only until the string is changed or destroyed.
  operator const char*() const { return bytes_.c_str(); }
  const std::string& str() const { return bytes_; }
  int GetLengthInByte() const { return static_cast<int>(bytes_.size()); }
  bool IsNull() const { return bytes_.empty(); }

  bool operator==(const ZOTString& o) const { return bytes_ == o.bytes_; }
  bool operator!=(const ZOTString& o) const { return bytes_ != o.bytes_; }
  bool operator<(const ZOTString& o) const { return bytes_ < o.bytes_; }
  bool operator==(const char* o) const { return bytes_ == (o ? o : ""); }
  ZOTString& operator+=(const ZOTString& o) { bytes_ += o.bytes_; return *this; }
  // The left operand arrives as a copy, which is extended and returned, so neither operand
  // changes.
  friend ZOTString operator+(ZOTString a, const ZOTString& b) { a += b; return a; }

private:
  std::string bytes_;
};

template <>
struct std::hash<ZOTString> {
  // Hashes the same bytes that operator== compares, so equal strings get equal hashes.
  std::size_t operator()(const ZOTString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
