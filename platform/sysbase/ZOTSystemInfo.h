// Facts of the host system: its description, the level of the installed software, the packaging
// version and the command arguments of the session.
//
//   ZOTGetSystemInfo                    host name, operating-system name and version
//   ZOTGetQuorinLevelInfo               the level record of the installed software
//   VNYSysGetPackagingVersionLongName   the packaging version (the library's version)
//   VNYSysTSGetArg                      a command argument of the session by name
//
// Every answer comes from one provider. Without one installed they are this machine's: uname's
// node name, system name and release, the library's version (its level record holds the major,
// minor and patch numbers after the level 1) and no command argument. Tests install fixed facts.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTUnicodeString.h"

#include <functional>
#include <map>
#include <string>

struct ZOTSystemInfo {
  ZOTUnicodeString hostName, osName, osVersion;
};

struct ZOTQuorinLevelInfo {
  int level = 0, version = 0, release = 0, servicePack = 0;
};

// What the provider tells; a part marked unknown makes its function fail.
struct ZOTHostFacts {
  bool systemKnown = true;
  ZOTSystemInfo system;
  bool levelKnown = true;
  ZOTQuorinLevelInfo level;
  ZOTUnicodeString packagingVersion;
  std::map<std::string, ZOTUnicodeString> arguments;
};
using ZOTHostFactsProvider = std::function<ZOTHostFacts()>;

// Installs the provider of the facts; an empty function restores this machine's.
void ZOTSetHostFactsProvider(ZOTHostFactsProvider provider);
// This machine's facts.
ZOTHostFacts ZOTMachineHostFacts();

// 0 and the description; -1 (info untouched) when the system cannot tell, or for a null info.
int ZOTGetSystemInfo(ZOTSystemInfo* info);
// 0 and the record; -1 (info untouched) when unknown, or for a null info.
int ZOTGetQuorinLevelInfo(ZOTQuorinLevelInfo* info);
ZOTUnicodeString VNYSysGetPackagingVersionLongName();
// S_OK and the value of the command argument name (exact name); E_FAIL and value untouched when
// the session was given none.
HRESULT VNYSysTSGetArg(const ZOTUnicodeString& name, ZOTUnicodeString& value);
