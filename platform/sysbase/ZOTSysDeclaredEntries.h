// Declared entries of the host's preference and setting repositories, in memory.
//
// An entry has a name, a declared type name ("ZOTUnicodeString", "int", "double", "short" or any
// other the host gives) and a value of one kind: a text, a 16-bit or a 32-bit integer, or a real.
// A read of a kind answers the count of values read: 1 when the value is of that kind, 0 (the
// output left as it was) otherwise. A write answers non-zero on success: it replaces the value
// (its kind too) of an entry, keeping its declared type, or adds an entry declared with the
// written kind's type name; an empty name is refused (0).
//
// The listing hands the entries out in the order they were added: NextAttribute(name, type
// name, more, first) restarts with first non-zero; more is 1 when the call gave an entry, 0
// when none is left.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTUnicodeString.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

using ZOTSysEntryValue = std::variant<ZOTUnicodeString, std::int16_t, std::int32_t, double>;

class ZOTSysDeclaredEntries {
public:
  ZOTSysDeclaredEntries() = default;
  ZOTSysDeclaredEntries(const ZOTSysDeclaredEntries&) = delete;
  ZOTSysDeclaredEntries& operator=(const ZOTSysDeclaredEntries&) = delete;

  // Adds or replaces the entry name with its declared type name and value; false for an empty
  // name.
  bool Declare(const char* name, const char* typeName, const ZOTSysEntryValue& value);

  int Read(const char* name, ZOTUnicodeString* value) const { return ReadKind(name, value); }
  int Read(const char* name, std::int16_t* value) const { return ReadKind(name, value); }
  int Read(const char* name, std::int32_t* value) const { return ReadKind(name, value); }
  int Read(const char* name, double* value) const { return ReadKind(name, value); }
  int Write(const char* name, const ZOTSysEntryValue& value);

  HRESULT NextAttribute(ZOTUnicodeString& name, ZOTUnicodeString& typeName, int& more, int first);

  // The type name of a kind's values ("ZOTUnicodeString", "short", "int", "double").
  static const char* KindTypeName(const ZOTSysEntryValue& value);

private:
  struct Entry {
    std::string name, typeName;
    ZOTSysEntryValue value;
  };
  template <class T>
  int ReadKind(const char* name, T* value) const {
    std::lock_guard<std::mutex> guard(lock_);
    const Entry* entry = Find(name);
    const T* stored = entry ? std::get_if<T>(&entry->value) : nullptr;
    if (!stored || !value) return 0;
    *value = *stored;
    return 1;
  }
  const Entry* Find(const char* name) const;
  mutable std::mutex lock_;
  std::vector<Entry> entries_;
  std::size_t cursor_ = 0;
};
