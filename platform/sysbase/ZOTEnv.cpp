// Environment provider and the one cache of switches.
#include "ZOTEnv.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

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

// The switches asked so far. A question that was asked before is answered without a lock from
// a small hash table of nodes that are never changed once published; the lock guards reading a
// new name and the reset. Nodes forgotten by the reset are kept until the end of the process,
// so an answer handed out earlier stays valid.
struct SwitchNode {
  std::string name;
  std::optional<std::string> value;
  const SwitchNode* next;
};

struct SwitchCache {
  static constexpr std::size_t kSlots = 64;
  std::mutex lock;
  std::atomic<const SwitchNode*> slots[kSlots] = {};
  std::vector<std::unique_ptr<SwitchNode>> nodes;
};

SwitchCache& TheSwitches() {
  static SwitchCache cache;
  return cache;
}

// A cheap spread of the names over the slots: their length and three of their characters.
std::size_t SlotOf(std::string_view name) {
  const std::size_t n = name.size();
  const auto at = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(name[i])); };
  const std::size_t h = n ^ at(0) << 3 ^ at(n / 2) << 7 ^ at(n - 1) << 11;
  return (h * 0x9E3779B1u >> 16) % SwitchCache::kSlots;
}

const SwitchNode* FindIn(const std::atomic<const SwitchNode*>& slot, std::string_view name) {
  for (const SwitchNode* n = slot.load(std::memory_order_acquire); n; n = n->next)
    if (n->name == name) return n;
  return nullptr;
}

// text is not empty.
const std::optional<std::string>& Cached(const char* text) {
  const std::string_view name(text);
  SwitchCache& cache = TheSwitches();
  std::atomic<const SwitchNode*>& slot = cache.slots[SlotOf(name)];
  if (const SwitchNode* n = FindIn(slot, name)) return n->value;
  std::lock_guard<std::mutex> guard(cache.lock);
  if (const SwitchNode* n = FindIn(slot, name)) return n->value;   // read meanwhile by another thread
  ZOTString value;
  std::optional<std::string> read;
  if (ZOTGetEnvValue(text, &value) == 0) read = value.str();
  cache.nodes.push_back(std::make_unique<SwitchNode>(SwitchNode{std::string(name), std::move(read), slot.load(std::memory_order_relaxed)}));
  slot.store(cache.nodes.back().get(), std::memory_order_release);
  return cache.nodes.back()->value;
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
  for (std::atomic<const SwitchNode*>& slot : cache.slots) slot.store(nullptr, std::memory_order_release);
  GenerationSlot().fetch_add(1, std::memory_order_acq_rel);
}
