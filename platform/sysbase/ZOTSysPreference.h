// In-memory preference repositories of the host: one per group, made by the host (or a test)
// and found by group name. A group name is a name, never a path: nothing is read from or
// written to a file.
//
// Reads, writes and the listing are those of the declared entries (ZOTSysDeclaredEntries.h):
// a read answers the count of values read, a write non-zero on success.
#pragma once

#include "ZOTSysDeclaredEntries.h"

class ZOTSysPreferenceRepository : public ZOTBaseUnknown {
public:
  // The repository of group, or null when the host has none of that name; no reference is added
  // (the process table keeps it).
  static ZOTSysPreferenceRepository* GetPreferenceRepository(const char* group);
  // The host's side: the repository of group, made empty when there is none yet; null for an
  // empty name.
  static ZOTSysPreferenceRepository* CreatePreferenceRepository(const char* group);
  // Tests only: forgets every repository (objects still held elsewhere stay valid).
  static void ResetAllForTests();

  const ZOTUnicodeString& GetName() const { return name_; }

  bool DeclarePreference(const char* name, const char* typeName, const ZOTSysEntryValue& value) {
    return entries_.Declare(name, typeName, value);
  }
  int ReadPreference(const char* name, ZOTUnicodeString* value) const { return entries_.Read(name, value); }
  int ReadPreference(const char* name, std::int16_t* value) const { return entries_.Read(name, value); }
  int ReadPreference(const char* name, std::int32_t* value) const { return entries_.Read(name, value); }
  int ReadPreference(const char* name, double* value) const { return entries_.Read(name, value); }
  int WritePreference(const char* name, const ZOTSysEntryValue& value) { return entries_.Write(name, value); }
  HRESULT NextAttribute(ZOTUnicodeString& name, ZOTUnicodeString& typeName, int& more, int first) {
    return entries_.NextAttribute(name, typeName, more, first);
  }

  explicit ZOTSysPreferenceRepository(const char* name) : name_(name) {}

protected:
  ~ZOTSysPreferenceRepository() override = default;

private:
  ZOTUnicodeString name_;
  ZOTSysDeclaredEntries entries_;
};
