// The parsed form of one catalog file (internal to sysbase).
#pragma once

#include <string>
#include <functional>
#include <string_view>
#include <unordered_map>

// Keys are found by a view of their text: a look-up by a key of the callers (a C string) makes
// no string of it.
struct ZOTNlsKeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

struct ZOTNlsTable {
  std::unordered_map<std::string, std::string, ZOTNlsKeyHash, std::equal_to<>> texts;   // key -> UTF-8 text
  int skippedLines = 0;                                 // lines that were not comments nor entries
};

// Reads `Key = "text";` lines. Accepts a UTF-8 byte-order mark, blank lines, `//` comment lines
// and trailing comments, the escapes \" \\ \n \t; a later entry of the same key wins. Lines
// that do not parse are skipped and counted.
ZOTNlsTable ZOTParseNls(std::string_view bytes);
