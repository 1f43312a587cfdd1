// The process's memory counters, through a provider that tests can replace.
//
// The figure asked is the private bytes of the process: the memory only it uses and that the
// system must keep for it, in memory or in the swap. On Linux it is read from the status the
// kernel gives of the process, as its anonymous resident memory (RssAnon) plus its swapped-out
// memory (VmSwap); 0 when that cannot be read.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

// Answers the private bytes of the process.
using ZOTProcessMemoryProvider = std::function<std::uint64_t()>;

// Installs provider (an empty function restores the system's counters).
void ZOTSetProcessMemoryProvider(ZOTProcessMemoryProvider provider);
// The private bytes of the process, as the current provider answers them.
std::uint64_t ZOTGetProcessPrivateBytes();
// The private bytes a process status text gives: RssAnon plus VmSwap, each "<name>: <n> kB";
// a missing or unreadable line counts 0.
std::uint64_t ZOTPrivateBytesFromStatus(std::string_view status);
