// The version switches. A variable's number is its text read by the language's AtoI (a
// leading decimal integer, 0 when there is none).
#include "ZOTWibVersions.h"

#include "ZOTEnv.h"
#include "ZOTJubContext.h"
#include "ZOTJubExprServices.h"

std::atomic<int> ZOTWibVersions::_AtLeastVersion1X3{-1};
std::atomic<int> ZOTWibVersions::ZOTWibNewUpdate{-1};
std::atomic<int> ZOTWibVersions::ZOTWibProxyParameters{-1};
std::atomic<int> ZOTWibVersions::ZOTWibNoPropag{-1};
std::atomic<int> ZOTWibVersions::ZOTJubDebugToolkit{-1};
std::atomic<int> ZOTWibVersions::ZOTWibForceLastParserVersion{-1};
std::atomic<int> ZOTWibVersions::ZOTWibParserVersion{-1};
std::atomic<int> ZOTWibVersions::ZOTWibLooseParser{-1};

namespace {

bool HasValue(const char* name) { return ZOTCachedSwitch::Value(name) != nullptr; }
int NumberOf(const char* name) {
  const char* text = ZOTCachedSwitch::Value(name);
  return text ? ZOTJubContext::AtoI(text) : 0;
}

// The parser version read is the expression model's current language version from now on.
void PublishLanguageVersion(int version) { ZOTJubExprServices::LanguageVersion = version; }

// Answers the cache, filling it on the first call with read().
template <class Read>
int Cached(std::atomic<int>& cache, Read read) {
  int v = cache.load(std::memory_order_relaxed);
  if (v != -1) return v;
  v = read();
  cache.store(v, std::memory_order_relaxed);
  return v;
}

}  // namespace

int ZOTWibVersions::AtLeastVersion1X3() {
  return Cached(_AtLeastVersion1X3, [] { return HasValue("JUB_V1X3") ? 1 : 0; });
}

int ZOTWibVersions::GetWibDebugToolkit() {
  return Cached(ZOTJubDebugToolkit, [] { return HasValue("JUB_DEBUG") ? 1 : 0; });
}

int ZOTWibVersions::GetWibForceLastParserVersion() {
  return Cached(ZOTWibForceLastParserVersion, [] {
    return HasValue("JUB_FORCE_LAST_PARSER_VERSION") && NumberOf("JUB_FORCE_LAST_PARSER_VERSION") != 0 ? 1 : 0;
  });
}

int ZOTWibVersions::GetWibNewUpdate() {
  // Any number is taken, 0 included. A -1 read is answered but, like "not read yet", asked again.
  return Cached(ZOTWibNewUpdate, [] { return HasValue("WIB_NEW_UPDATE") ? NumberOf("WIB_NEW_UPDATE") : 1; });
}

int ZOTWibVersions::GetWibNoPropag() {
  return Cached(ZOTWibNoPropag, [] { return HasValue("JUB_NO_PROPAG") ? 1 : 0; });
}

int ZOTWibVersions::GetWibProxyParameters() {
  return Cached(ZOTWibProxyParameters,
                [] { return HasValue("JUB_PROXY_PARAMETER") ? NumberOf("JUB_PROXY_PARAMETER") : 0; });
}

int ZOTWibVersions::GetWibParserVersion() {
  int cached = ZOTWibParserVersion.load(std::memory_order_relaxed);
  if (cached != -1) return cached;
  int number = HasValue("JUB_PARSER_VERSION") ? NumberOf("JUB_PARSER_VERSION") : 0;
  // Out of range: nothing is cached, and the current language version becomes -1 too.
  int version = number == 0 ? 4 : (number >= 1 && number <= 4 ? number : -1);
  ZOTWibParserVersion.store(version, std::memory_order_relaxed);
  PublishLanguageVersion(version);
  return version;
}

int ZOTWibVersions::GetLooseParser() {
  int cached = ZOTWibLooseParser.load(std::memory_order_relaxed);
  if (cached != -1) return cached;
  int number = HasValue("JUB_STRICT_PARSE_FORCED") ? NumberOf("JUB_STRICT_PARSE_FORCED") : 0;
  int loose = number == 0 ? 1 : (number == 1 ? 0 : -1);
  ZOTWibLooseParser.store(loose, std::memory_order_relaxed);
  return loose;
}

void ZOTWibVersions::ResetForTests() {
  for (std::atomic<int>* cache : {&_AtLeastVersion1X3, &ZOTWibNewUpdate, &ZOTWibProxyParameters, &ZOTWibNoPropag,
                                  &ZOTJubDebugToolkit, &ZOTWibForceLastParserVersion, &ZOTWibParserVersion,
                                  &ZOTWibLooseParser})
    cache->store(-1, std::memory_order_relaxed);
}
