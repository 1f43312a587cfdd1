// ZOTHashDico: a dictionary from names to untyped pointers (not owned: the user deletes what it
// put in). Names are compared exactly. Iteration follows insertion order, so that what is built
// from a dictionary does not depend on hashing.
#pragma once

#include "ZOTUnicodeString.h"

#include <string>
#include <unordered_map>
#include <vector>

class ZOTHashDico {
public:
  explicit ZOTHashDico(int buckets = 10);

  // Adds key -> value; answers 1, or 0 (nothing changed) when key is already there.
  int Insert(const ZOTUnicodeString& key, void* value);
  // Adds or replaces; answers the previous value or null.
  void* Replace(const ZOTUnicodeString& key, void* value);
  // The value of key, or null.
  void* Locate(const ZOTUnicodeString& key) const;
  bool Contains(const ZOTUnicodeString& key) const;
  // Removes key; answers its value or null.
  void* Remove(const ZOTUnicodeString& key);
  void RemoveAll();
  int Size() const { return static_cast<int>(order_.size()); }

  // Entries in insertion order, position 1 to Size() (checked: the bound error past the end).
  const ZOTUnicodeString& KeyAt(int position) const;
  void* ValueAt(int position) const;

private:
  struct Entry { ZOTUnicodeString key; void* value; };
  std::unordered_map<std::string, std::size_t> index_;   // key -> position in order_
  std::vector<Entry> order_;
};
