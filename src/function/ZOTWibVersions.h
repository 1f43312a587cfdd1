// ZOTWibVersions: the language's version switches and the parser's version.
//
// Each getter reads its variable on its first call and answers the cached value afterwards
// (-1 in a cache means not read yet). Two answers are not cached: an out-of-range
// "JUB_PARSER_VERSION" and an out-of-range "JUB_STRICT_PARSE_FORCED" both answer -1 and are
// read again at the next call. The caches are plain ints without a lock: concurrent first
// calls may both read and store the same result.
#pragma once

#include <atomic>

class ZOTWibVersions {
public:
  ZOTWibVersions() = default;

  static int AtLeastVersion1X3();              // "JUB_V1X3" has a value
  static int GetWibDebugToolkit();             // "JUB_DEBUG" has a value
  static int GetWibForceLastParserVersion();   // "JUB_FORCE_LAST_PARSER_VERSION" is a non-zero number
  static int GetWibNewUpdate();                // the number of "WIB_NEW_UPDATE", else 1
  static int GetWibNoPropag();                 // "JUB_NO_PROPAG" has a value
  static int GetWibProxyParameters();          // the number of "JUB_PROXY_PARAMETER", else 0
  // The parser version, 1 to 4 ("JUB_PARSER_VERSION"; none or 0 gives 4), or -1 for any other
  // number. The read also becomes the expression model's current language version; a cached
  // answer leaves that version alone.
  static int GetWibParserVersion();
  // 1 for loose parsing, 0 when "JUB_STRICT_PARSE_FORCED" is 1, -1 for any other non-zero number.
  static int GetLooseParser();

  // Tests only: every cache back to "not read yet". The switch reader has its own reset.
  static void ResetForTests();

private:
  static std::atomic<int> _AtLeastVersion1X3;
  static std::atomic<int> ZOTWibNewUpdate;
  static std::atomic<int> ZOTWibProxyParameters;
  static std::atomic<int> ZOTWibNoPropag;
  static std::atomic<int> ZOTJubDebugToolkit;
  static std::atomic<int> ZOTWibForceLastParserVersion;
  static std::atomic<int> ZOTWibParserVersion;
  static std::atomic<int> ZOTWibLooseParser;
};
