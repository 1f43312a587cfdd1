// ZOTJubDerivedAs: the interface an object derives from, found without a run-time type search
// on every call of the evaluation's hot paths.
//
// A cross cast from the root (a virtual base) to an interface walks the whole class graph and
// compares type names. The answer depends only on the complete class and on which root the
// pointer designates, and the root's virtual-table pointer names both (construction and
// destruction use tables of their own). So the offset from the root to the interface is
// searched once per virtual table and remembered in a small per-thread table.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTTie.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// p's interface I when p's class derives from it; null for a null p or when I would have to be
// queried (an adapter): the caller then converts through a handle.
template <class I>
I* ZOTJubDerivedAs(ZOTBaseUnknown* p) {
  if (!p) return nullptr;
  struct Entry {
    const void* table = nullptr;
    std::ptrdiff_t offset = 0;
    bool derives = false;
  };
  constexpr std::size_t Slots = 16;
  thread_local Entry cache[Slots];
  const void* table = nullptr;
  std::memcpy(&table, static_cast<const void*>(p), sizeof table);
  Entry& entry = cache[(reinterpret_cast<std::uintptr_t>(table) >> 4) % Slots];
  if (entry.table != table) {
    I* found = dynamic_cast<I*>(p);
    entry.table = table;
    entry.derives = found != nullptr;
    entry.offset = found ? reinterpret_cast<char*>(found) - reinterpret_cast<char*>(p) : 0;
  }
  return entry.derives ? reinterpret_cast<I*>(reinterpret_cast<char*>(p) + entry.offset) : nullptr;
}

// A handle on p's interface I: by derivation when the class derives from I, else by the
// handle's query.
template <class I>
ZOTVar<I> ZOTJubHandleAs(const ZOTBaseUnknown_var& p) {
  if (I* derived = ZOTJubDerivedAs<I>(p.get())) return ZOTVar<I>(derived);
  if (!p) return nullptr;
  return ZOTVar<I>(p);
}

// The implementation T behind p: p itself, or the object p forwards to when p is an adapter;
// null when neither is a T.
template <class T>
T* ZOTJubImplAs(ZOTBaseUnknown* p) {
  if (T* direct = ZOTJubDerivedAs<T>(p)) return direct;
  ZOTTieBase* tie = ZOTJubDerivedAs<ZOTTieBase>(p);
  return tie ? ZOTJubDerivedAs<T>(tie->TieImpl()) : nullptr;
}
