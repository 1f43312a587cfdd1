// The parsed form of one catalog file (internal to sysbase).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

struct ZOTNlsTable {
  std::unordered_map<std::string, std::string> texts;   // key -> UTF-8 text
  int skippedLines = 0;                                 // lines that were not comments nor entries
};

// Reads `Key = "text";` lines. Accepts a UTF-8 byte-order mark, blank lines, `//` comment lines
// and trailing comments, the escapes \" \\ \n \t; a later entry of the same key wins. Lines
// that do not parse are skipped and counted.
ZOTNlsTable ZOTParseNls(std::string_view bytes);
