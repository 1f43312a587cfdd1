// Facts of the host system, from the installed provider or this machine.
#include "ZOTSystemInfo.h"

#include <sys/utsname.h>

#ifndef ZOT_PACKAGING_VERSION
// These four fallbacks come as a set, but the guard tests only ZOT_PACKAGING_VERSION, so a build
// that defines it must define the three version numbers too.
#define ZOT_PACKAGING_VERSION "unknown"
#define ZOT_VERSION_MAJOR 0
#define ZOT_VERSION_MINOR 0
#define ZOT_VERSION_PATCH 0
#endif

namespace {

// Answers questions about the host by building one ZOTHostFacts record per call and picking a part
// of it; nothing is cached between calls. The query functions go through Facts, which asks the
// installed provider or, when that is empty, reads this machine. The provider lives in a
// function-local static, so it exists by the time of its first use.
ZOTHostFactsProvider& Provider() {
  static ZOTHostFactsProvider provider;
  return provider;
}

ZOTHostFacts Facts() {
  const ZOTHostFactsProvider& provider = Provider();
  return provider ? provider() : ZOTMachineHostFacts();
}

}  // namespace

void ZOTSetHostFactsProvider(ZOTHostFactsProvider provider) { Provider() = std::move(provider); }

ZOTHostFacts ZOTMachineHostFacts() {
  ZOTHostFacts facts;
  utsname names{};
  // When uname fails, the three names stay empty and ZOTGetSystemInfo returns -1, while the level
  // and the packaging version are still filled.
  facts.systemKnown = ::uname(&names) == 0;
  if (facts.systemKnown) {
    facts.system.hostName = ZOTUnicodeString(names.nodename);
    facts.system.osName = ZOTUnicodeString(names.sysname);
    facts.system.osVersion = ZOTUnicodeString(names.release);
  }
  facts.level = ZOTQuorinLevelInfo{1, ZOT_VERSION_MAJOR, ZOT_VERSION_MINOR, ZOT_VERSION_PATCH};
  facts.packagingVersion = ZOTUnicodeString(ZOT_PACKAGING_VERSION);
  return facts;
}

int ZOTGetSystemInfo(ZOTSystemInfo* info) {
  if (!info) return -1;
  const ZOTHostFacts facts = Facts();
  if (!facts.systemKnown) return -1;
  *info = facts.system;
  return 0;
}

int ZOTGetQuorinLevelInfo(ZOTQuorinLevelInfo* info) {
  if (!info) return -1;
  const ZOTHostFacts facts = Facts();
  if (!facts.levelKnown) return -1;
  *info = facts.level;
  return 0;
}

ZOTUnicodeString VNYSysGetPackagingVersionLongName() { return Facts().packagingVersion; }

HRESULT VNYSysTSGetArg(const ZOTUnicodeString& name, ZOTUnicodeString& value) {
  const ZOTHostFacts facts = Facts();
  const auto found = facts.arguments.find(name.ConvertToUTF8());
  if (found == facts.arguments.end()) return E_FAIL;
  value = found->second;
  return S_OK;
}
