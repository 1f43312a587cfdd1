// Declared entries of the preference and setting repositories.
#include "ZOTSysDeclaredEntries.h"

// Keeps named, typed values in a vector, in the order they were added, with one mutex around
// declaring, reading, writing and listing. Declaring and writing both replace an entry found by
// name or append a new one; they differ in whether the declared type name changes with the value.
const char* ZOTSysDeclaredEntries::KindTypeName(const ZOTSysEntryValue& value) {
  switch (value.index()) {
    case 0: return "ZOTUnicodeString";
    case 1: return "short";
    case 2: return "int";
    default: return "double";
  }
}

// Takes no lock: the caller must hold lock_, and may use the pointer only until the next
// push_back, which can move the entries.
const ZOTSysDeclaredEntries::Entry* ZOTSysDeclaredEntries::Find(const char* name) const {
  if (!name || !*name) return nullptr;
  for (const Entry& entry : entries_)
    if (entry.name == name) return &entry;
  return nullptr;
}

bool ZOTSysDeclaredEntries::Declare(const char* name, const char* typeName, const ZOTSysEntryValue& value) {
  if (!name || !*name) return false;
  std::lock_guard<std::mutex> guard(lock_);
  if (Entry* entry = const_cast<Entry*>(Find(name))) {
    entry->typeName = typeName ? typeName : "";
    entry->value = value;
    return true;
  }
  entries_.push_back(Entry{name, typeName ? typeName : "", value});
  return true;
}

int ZOTSysDeclaredEntries::Write(const char* name, const ZOTSysEntryValue& value) {
  if (!name || !*name) return 0;
  std::lock_guard<std::mutex> guard(lock_);
  if (Entry* entry = const_cast<Entry*>(Find(name))) {
    entry->value = value;
    return 1;
  }
  entries_.push_back(Entry{name, KindTypeName(value), value});
  return 1;
}

HRESULT ZOTSysDeclaredEntries::NextAttribute(ZOTUnicodeString& name, ZOTUnicodeString& typeName, int& more,
                                             int first) {
  std::lock_guard<std::mutex> guard(lock_);
  if (first) cursor_ = 0;
  // With two entries, more comes out as 1, 1, 0, and the last call leaves both names as they were.
  // The cursor belongs to the object, so callers listing at the same time advance each other's
  // position.
  if (cursor_ >= entries_.size()) {
    more = 0;
    return S_OK;
  }
  const Entry& entry = entries_[cursor_++];
  name = ZOTUnicodeString(entry.name);
  typeName = ZOTUnicodeString(entry.typeName);
  more = 1;
  return S_OK;
}
