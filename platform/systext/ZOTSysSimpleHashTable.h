// ZOTSysSimpleHashTable: a set of untyped items (pointers the table does not own).
//
// Two items are the same when the compare function answers 0 for them; the hash function must
// give the same number to items that are the same. By default both look at the pointer value
// only, which is what a set of objects keyed by their implementation pointer needs.
#pragma once

#include <cstddef>
#include <unordered_set>

using ZOTSimpleHashIt = unsigned int (*)(void* item);
using ZOTSimpleHashCompare = int (*)(void* a, void* b);  // 0 when a and b are the same item

unsigned int ZOTSimpleHashPointer(void* item);
int ZOTSimpleComparePointer(void* a, void* b);

class ZOTSysSimpleHashTable {
public:
  explicit ZOTSysSimpleHashTable(ZOTSimpleHashIt hash = ZOTSimpleHashPointer,
                                 ZOTSimpleHashCompare compare = ZOTSimpleComparePointer);

  // Adds item; answers 1 when it was added, 0 when the same item is already there or item is null.
  int Insert(void* item);
  // The stored item that is the same as item, or null.
  void* Locate(void* item) const;
  // Takes out the stored item that is the same as item and answers it, or null.
  void* Remove(void* item);
  void RemoveAll() { items_.clear(); }
  int Size() const { return static_cast<int>(items_.size()); }

private:
  struct Hash {
    ZOTSimpleHashIt fn;
    std::size_t operator()(void* item) const { return fn(item); }
  };
  struct Same {
    ZOTSimpleHashCompare fn;
    bool operator()(void* a, void* b) const { return fn(a, b) == 0; }
  };
  std::unordered_set<void*, Hash, Same> items_;
};
