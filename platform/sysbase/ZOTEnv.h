// Environment variables through a replaceable provider, and the cached switch reader.
//
// ZOTGetEnv and ZOTGetEnvValue ask the current provider (the process environment unless a test
// installed another). Switches are read through ZOTCachedSwitch: the first question about a
// name reads it and every later question answers from the one cache, whatever the provider
// does meanwhile; only ZOTCachedSwitch::ResetForTests forgets it.
#pragma once

#include "ZOTString.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

// Answers the value of a variable, or nothing when it is not defined.
using ZOTEnvProvider = std::function<std::optional<std::string>(const char* name)>;

// Installs provider (an empty function restores the process environment).
void ZOTSetEnvProvider(ZOTEnvProvider provider);
// A provider answering from a fixed table, for tests.
ZOTEnvProvider ZOTMapEnvProvider(std::map<std::string, std::string> values);

// The value of name, or null when it is not defined. The text stays valid until the next
// ZOTGetEnv of the same name or the next change of provider.
const char* ZOTGetEnv(const char* name);
// 0 when name is defined (its value copied into *value when value is not null), 1 otherwise.
int ZOTGetEnvValue(const char* name, ZOTString* value = nullptr);

class ZOTCachedSwitch {
public:
  // Whether name was defined at its first question.
  static bool IsDefined(const char* name);
  // Its value at the first question, or null; the pointer stays valid until ResetForTests.
  static const char* Value(const char* name);
  // Its value read as a decimal integer; fallback when undefined or not a number.
  static int IntValue(const char* name, int fallback);
  static void ResetForTests();
};
