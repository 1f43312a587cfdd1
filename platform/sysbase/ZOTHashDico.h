// ZOTHashDico: a dictionary from names to untyped pointers (not owned: the user deletes what it
// put in). Names are compared exactly. Iteration follows insertion order, so that what is built
// from a dictionary does not depend on hashing.
//
// ZOTHashDicZOTUnicodeString: the same from names to texts, which it owns: a value is copied
// in, and a copy of the dictionary copies its texts.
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

class ZOTHashDicZOTUnicodeString {
public:
  explicit ZOTHashDicZOTUnicodeString(int buckets = 10) : dico_(buckets) {}
  ZOTHashDicZOTUnicodeString(const ZOTHashDicZOTUnicodeString& other);
  ZOTHashDicZOTUnicodeString& operator=(const ZOTHashDicZOTUnicodeString& other);
  ~ZOTHashDicZOTUnicodeString() { RemoveAll(); }

  // Adds key with a copy of value, or gives key the new value.
  void Set(const ZOTUnicodeString& key, const ZOTUnicodeString& value);
  // The value of key, or null.
  const ZOTUnicodeString* Locate(const ZOTUnicodeString& key) const {
    return static_cast<const ZOTUnicodeString*>(dico_.Locate(key));
  }
  void RemoveAll();
  int Size() const { return dico_.Size(); }
  // Entries in insertion order, position 1 to Size() (checked).
  const ZOTUnicodeString& KeyAt(int position) const { return dico_.KeyAt(position); }
  const ZOTUnicodeString& ValueAt(int position) const {
    return *static_cast<const ZOTUnicodeString*>(dico_.ValueAt(position));
  }

private:
  ZOTHashDico dico_;
};
