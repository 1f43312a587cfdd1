// ZOTSysSimpleHashTable over the standard unordered set; the functions given by the caller do
// the hashing and the comparison.
#include "ZOTSysSimpleHashTable.h"

#include <functional>

// Adapts caller-supplied hash and compare functions to a standard set, with pointer identity as
// the fallback when either is null.
unsigned int ZOTSimpleHashPointer(void* item) {
  return static_cast<unsigned int>(std::hash<void*>()(item));
}

int ZOTSimpleComparePointer(void* a, void* b) { return a == b ? 0 : 1; }

ZOTSysSimpleHashTable::ZOTSysSimpleHashTable(ZOTSimpleHashIt hash, ZOTSimpleHashCompare compare)
    : items_(16, Hash{hash ? hash : ZOTSimpleHashPointer}, Same{compare ? compare : ZOTSimpleComparePointer}) {}

int ZOTSysSimpleHashTable::Insert(void* item) {
  // Null is refused because Locate and Remove answer null for an item not found.
  if (item == nullptr) return 0;
  return items_.insert(item).second ? 1 : 0;
}

void* ZOTSysSimpleHashTable::Locate(void* item) const {
  const auto it = items_.find(item);
  return it == items_.end() ? nullptr : *it;
}

void* ZOTSysSimpleHashTable::Remove(void* item) {
  const auto it = items_.find(item);
  if (it == items_.end()) return nullptr;
  // Read before the erase, which invalidates the iterator; with a custom compare the stored
  // pointer may differ from item.
  void* stored = *it;
  items_.erase(it);
  return stored;
}
