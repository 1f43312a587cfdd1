// Text services of the language interfaces.
#include "ZOTWibStringServices.h"

#include <charconv>
#include <string>

// Cuts a text in two at a separator and reads a trailing list index, both on the UTF-8 bytes. With
// "." as separator, "a.b.c" gives "a" and "b.c" in mode 1, "a.b" and "c" in mode 2.
HRESULT ZOTWibStringServices::SplitAtString(const ZOTUnicodeString& text, const ZOTUnicodeString& separator, int mode,
                                            ZOTUnicodeString& first, ZOTUnicodeString& second) {
  first = ZOTUnicodeString();
  second = ZOTUnicodeString();
  if (mode != 1 && mode != 2) return E_INVALIDARG;
  // UTF-8 never matches a text inside a character: the bytes can be searched.
  const std::string& all = text.ConvertToUTF8();
  const std::string& sep = separator.ConvertToUTF8();
  const std::size_t at = sep.empty() ? std::string::npos : mode == 1 ? all.find(sep) : all.rfind(sep);
  if (at == std::string::npos) {
    first = text;
    return S_OK;
  }
  first = ZOTUnicodeString(all.substr(0, at));
  second = ZOTUnicodeString(all.substr(at + sep.size()));
  return S_OK;
}

int ZOTWibStringServices::GetListIndex(const ZOTUnicodeString& text) {
  const std::string& s = text.ConvertToUTF8();
  if (s.size() < 3 || s.back() != ']') return -1;
  const std::size_t open = s.rfind('[');
  // Nothing between the brackets ("a[]") is refused here; rfind makes "a[1][2]" give 2.
  if (open == std::string::npos || open + 1 == s.size() - 1) return -1;
  const char* begin = s.data() + open + 1;
  const char* end = s.data() + s.size() - 1;
  for (const char* p = begin; p != end; ++p)
    if (*p < '0' || *p > '9') return -1;
  int index = -1;
  // from_chars reports a number too large for an int as an error: "[2147483648]" gives -1.
  const auto [stop, error] = std::from_chars(begin, end, index);
  return error == std::errc() && stop == end ? index : -1;
}
