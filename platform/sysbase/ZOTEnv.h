// Environment variables through a replaceable provider, and the cached switch reader.
//
// ZOTGetEnv and ZOTGetEnvValue ask the current provider (the process environment unless a test
// installed another). Switches are read through ZOTCachedSwitch: the first question about a
// name reads it and every later question answers from the one cache, whatever the provider
// does meanwhile; only ZOTCachedSwitch::ResetForTests forgets it.
#pragma once

#include "ZOTString.h"

#include <atomic>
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
  // Counts the resets, so that an answer kept elsewhere knows when to ask again.
  static unsigned Generation() { return GenerationSlot().load(std::memory_order_acquire); }

private:
  static std::atomic<unsigned>& GenerationSlot() {
    static std::atomic<unsigned> generation{0};
    return generation;
  }
};

// One switch of the cache, asked at a place that asks often: its answer is kept here until the
// cache is reset, a load and a comparison per question.
class ZOTSwitchFlag {
public:
  explicit ZOTSwitchFlag(const char* name) : name_(name) {}
  bool IsDefined() const {
    const unsigned generation = ZOTCachedSwitch::Generation();
    if (read_.load(std::memory_order_acquire) != generation + 1) {
      defined_.store(ZOTCachedSwitch::IsDefined(name_), std::memory_order_relaxed);
      read_.store(generation + 1, std::memory_order_release);
    }
    return defined_.load(std::memory_order_relaxed);
  }

private:
  const char* name_;
  mutable std::atomic<unsigned> read_{0};   // the generation read, plus one; 0: never read
  mutable std::atomic<bool> defined_{false};
};
