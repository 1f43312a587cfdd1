// Process memory counters.
#include "ZOTProcessMemory.h"

#include <charconv>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

namespace {

// Answers the private bytes of the process from an installed provider or, when none is set, by
// parsing the status text of the process. One state, made on first use, holds the provider behind
// a mutex. The parsing takes its text as an argument, so it also works on text that does not come
// from the system.
struct MemoryState {
  std::mutex lock;
  ZOTProcessMemoryProvider provider;   // empty: the system's counters
};

MemoryState& TheState() {
  static MemoryState state;
  return state;
}

// The kibibytes of the line "<name>: <n> kB" of status, 0 when there is none.
std::uint64_t KiBOf(std::string_view status, std::string_view name) {
  std::size_t at = 0;
  while ((at = status.find(name, at)) != std::string_view::npos) {
    // A name counts only at a line start and directly before a colon: for "VmSwap", a line
    // "XVmSwap: 5 kB" is passed over and the search goes on behind it.
    const bool lineStart = at == 0 || status[at - 1] == '\n';
    at += name.size();
    if (!lineStart || at >= status.size() || status[at] != ':') continue;
    ++at;
    while (at < status.size() && (status[at] == ' ' || status[at] == '\t')) ++at;
    std::uint64_t kib = 0;
    const auto [end, error] = std::from_chars(status.data() + at, status.data() + status.size(), kib);
    if (error != std::errc() || end == status.data() + at) return 0;
    return kib;
  }
  return 0;
}

std::uint64_t SystemPrivateBytes() {
  std::ifstream file("/proc/self/status");
  if (!file) return 0;
  std::ostringstream text;
  text << file.rdbuf();
  return ZOTPrivateBytesFromStatus(text.str());
}

}  // namespace

std::uint64_t ZOTPrivateBytesFromStatus(std::string_view status) {
  // With 100 kB and 20 kB the answer is 120 * 1024 = 122880.
  return (KiBOf(status, "RssAnon") + KiBOf(status, "VmSwap")) * 1024u;
}

void ZOTSetProcessMemoryProvider(ZOTProcessMemoryProvider provider) {
  MemoryState& s = TheState();
  std::lock_guard<std::mutex> guard(s.lock);
  s.provider = std::move(provider);
}

std::uint64_t ZOTGetProcessPrivateBytes() {
  ZOTProcessMemoryProvider provider;
  {
    // The provider is copied under the lock and called after its release: one that calls
    // ZOTSetProcessMemoryProvider itself would otherwise block on this non-recursive mutex.
    MemoryState& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    provider = s.provider;
  }
  return provider ? provider() : SystemPrivateBytes();
}
