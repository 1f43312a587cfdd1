// ZOTJubPreferenceInstance and ZOTJubSettingInstance: the objects of the types
// "SystemPreference" and "SystemSetting" that RetrieveSystemPreference and RetrieveSystemSetting
// make (ZOTWibSettingFunctions.h). Each holds only its group name: an attribute read or write goes
// to the entry of that name in the group's repository at that moment, so nothing is cached.
//
// The twins differ only in their repository (ZOTSysPreferenceRepository of
// ZOTSysPreference.h, ZOTSysSettingRepository of ZOTSysSetting.h) and their type name; what
// they share is ZOTJubRepositoryInstance, over a traits class of the repository.
//
// Reading an entry: it must be listed with one of the declared type names "ZOTUnicodeString"
// (String), "int" (Integer), "double" (Real) or "short" (Boolean); then the first kind that reads
// gives the value, a volatile parameter named after the entry: a text a String, a 16-bit integer
// a Boolean (true exactly for 1), a 32-bit integer a Boolean (not 0) when declared "short" and an
// Integer otherwise, a real a Real. Anything else reads as null (a missing attribute).
// Writing goes by the value's type: a Boolean as a 16-bit 1 or 0, a String as text, an Integer
// as a 32-bit integer, a Real as a double whatever the entry's declared type.
//
// Add writes as SetValue does; Remove always fails; SetAlias does nothing and GetAlias answers
// the group. They answer ZOTIAlias, ZOTIDynamicAttributes and ZOTIInstance through forwarding
// adapters (rows of their classes), and ZOTIJubObject (its name is the group), through which a
// program's attribute writes reach them.
#pragma once

#include "ZOTSysPreference.h"
#include "ZOTSysSetting.h"
#include "ZOTWibInstanceAdapter.h"

template <class Traits>
class ZOTJubRepositoryInstance : public ZOTWibInstanceAdapter {
public:
  explicit ZOTJubRepositoryInstance(const ZOTUnicodeString& group);

  const ZOTUnicodeString& Group() const { return group_; }

  HRESULT Add(const ZOTUnicodeString& name, const ZOTIType_var& type, const ZOTIValue_var& value,
              int aggregate) override;
  HRESULT Remove(const ZOTUnicodeString& name) override;
  // The type of its name in the type dictionary, or null when the dictionary does not know it.
  ZOTIType_var TypeInternal() override;
  HRESULT SetValueInternal(const ZOTUnicodeString& name, const ZOTIValue_var& value) override;
  ZOTIValue_var GetValueInternal(const ZOTUnicodeString& name) override;
  int IsTypedByDiscipline() override { return 0; }

  virtual ZOTUnicodeString GetAlias() { return group_; }
  virtual void SetAlias(const ZOTUnicodeString&) {}
  // ZOTIJubObject, through its adapter: the group.
  ZOTUnicodeString Name() const { return group_; }

  // The language's type of the entry name as its repository declares it: S_OK, or E_FAIL when the
  // listing (at most MaxListing calls) gives no entry of that name with one of the four names.
  HRESULT DeclaredType(const ZOTUnicodeString& name, ZOTIJubType_var& type) const;
  static constexpr int MaxListing = 1500;

protected:
  ~ZOTJubRepositoryInstance() override = default;

private:
  ZOTUnicodeString group_;
};

// How the twins reach their repositories.
struct ZOTJubPreferenceRepositoryTraits {
  using Repository = ZOTSysPreferenceRepository;
  static constexpr const char* TypeName = "SystemPreference";
  static Repository* Get(const ZOTUnicodeString& group) {
    return ZOTSysPreferenceRepository::GetPreferenceRepository(group.c_str());
  }
  template <class T>
  static int Read(const Repository& r, const char* name, T* value) { return r.ReadPreference(name, value); }
  static int Write(Repository& r, const char* name, const ZOTSysEntryValue& value) {
    return r.WritePreference(name, value);
  }
};

struct ZOTJubSettingRepositoryTraits {
  using Repository = ZOTSysSettingRepository;
  static constexpr const char* TypeName = "SystemSetting";
  static Repository* Get(const ZOTUnicodeString& group) { return ZOTSysSettingRepository::GetRepository(group.c_str(), 0); }
  template <class T>
  static int Read(const Repository& r, const char* name, T* value) { return r.ReadAttr(name, value); }
  static int Write(Repository& r, const char* name, const ZOTSysEntryValue& value) { return r.WriteAttr(name, value); }
};

class ZOTJubPreferenceInstance final : public ZOTJubRepositoryInstance<ZOTJubPreferenceRepositoryTraits> {
  ZOT_DECLARE_CLASS(ZOTJubPreferenceInstance);
  using ZOTJubRepositoryInstance::ZOTJubRepositoryInstance;

protected:
  ~ZOTJubPreferenceInstance() override = default;
};

class ZOTJubSettingInstance final : public ZOTJubRepositoryInstance<ZOTJubSettingRepositoryTraits> {
  ZOT_DECLARE_CLASS(ZOTJubSettingInstance);
  using ZOTJubRepositoryInstance::ZOTJubRepositoryInstance;

protected:
  ~ZOTJubSettingInstance() override = default;
};
