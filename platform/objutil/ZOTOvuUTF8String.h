// ZOTOvuUTF8String: the UTF-8 bytes of a text as the object utilities hand them to engines that
// work on bytes (the regular-expression engine), and back.
#pragma once

#include "ZOTUnicodeString.h"

#include <string>
#include <utility>

class ZOTOvuUTF8String {
public:
  ZOTOvuUTF8String() = default;
  explicit ZOTOvuUTF8String(const ZOTUnicodeString& text) : bytes_(text.ConvertToUTF8()) {}
  explicit ZOTOvuUTF8String(std::string bytes) : bytes_(std::move(bytes)) {}

  const std::string& bytes() const { return bytes_; }
  const char* data() const { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  // The text of the bytes (bytes that are no UTF-8 are kept, as ZOTUnicodeString keeps them).
  ZOTUnicodeString asString() const { return ZOTUnicodeString(bytes_); }

private:
  std::string bytes_;
};
