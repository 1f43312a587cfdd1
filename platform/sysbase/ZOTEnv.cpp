// Environment provider and the one cache of switches.
#include "ZOTEnv.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

struct EnvState {
  std::mutex lock;
  ZOTEnvProvider provider;                                 // empty: the process environment
  std::unordered_map<std::string, std::string> lastRead;  // storage of ZOTGetEnv's answers
};

EnvState& TheEnv() {
  static EnvState state;
  return state;
}

std::optional<std::string> Ask(EnvState& env, const char* name) {
  if (env.provider) return env.provider(name);
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

struct SwitchCache {
  std::mutex lock;
  std::unordered_map<std::string, std::optional<std::string>> values;
};

SwitchCache& TheSwitches() {
  static SwitchCache cache;
  return cache;
}

const std::optional<std::string>& Cached(const char* name) {
  SwitchCache& cache = TheSwitches();
  std::lock_guard<std::mutex> guard(cache.lock);
  auto it = cache.values.find(name);
  if (it == cache.values.end()) {
    ZOTString value;
    std::optional<std::string> read;
    if (ZOTGetEnvValue(name, &value) == 0) read = value.str();
    it = cache.values.emplace(name, std::move(read)).first;
  }
  return it->second;   // nodes of an unordered_map stay put
}

}  // namespace

void ZOTSetEnvProvider(ZOTEnvProvider provider) {
  EnvState& env = TheEnv();
  std::lock_guard<std::mutex> guard(env.lock);
  env.provider = std::move(provider);
  env.lastRead.clear();
}

ZOTEnvProvider ZOTMapEnvProvider(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const char* name) -> std::optional<std::string> {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

const char* ZOTGetEnv(const char* name) {
  if (!name || !*name) return nullptr;
  EnvState& env = TheEnv();
  std::lock_guard<std::mutex> guard(env.lock);
  std::optional<std::string> v = Ask(env, name);
  if (!v) return nullptr;
  std::string& slot = env.lastRead[name];
  slot = std::move(*v);
  return slot.c_str();
}

int ZOTGetEnvValue(const char* name, ZOTString* value) {
  if (!name || !*name) return 1;
  EnvState& env = TheEnv();
  std::lock_guard<std::mutex> guard(env.lock);
  std::optional<std::string> v = Ask(env, name);
  if (!v) return 1;
  if (value) *value = ZOTString(std::move(*v));
  return 0;
}

bool ZOTCachedSwitch::IsDefined(const char* name) { return name && *name && Cached(name).has_value(); }

const char* ZOTCachedSwitch::Value(const char* name) {
  if (!name || !*name) return nullptr;
  const std::optional<std::string>& v = Cached(name);
  return v ? v->c_str() : nullptr;
}

int ZOTCachedSwitch::IntValue(const char* name, int fallback) {
  const char* v = Value(name);
  if (!v) return fallback;
  while (*v == ' ' || *v == '\t') ++v;
  const char* end = v + std::strlen(v);
  int out = 0;
  auto [p, ec] = std::from_chars(*v == '+' ? v + 1 : v, end, out);
  if (ec != std::errc() || p == v) return fallback;
  return out;
}

void ZOTCachedSwitch::ResetForTests() {
  SwitchCache& cache = TheSwitches();
  std::lock_guard<std::mutex> guard(cache.lock);
  cache.values.clear();
}
