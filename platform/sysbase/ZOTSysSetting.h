// In-memory setting repositories and their controllers.
//
// A repository is a process-wide, named table of attributes; each attribute holds one typed
// value (int, real or text), may be locked, and may have an administrator value. A controller
// works on one repository: its writes stay pending until Commit, Rollback drops them, reads see
// the pending value first. Nothing is stored on disk: SaveRepository only succeeds.
//
// Beside its attributes, a repository keeps declared entries (ZOTSysDeclaredEntries.h), those
// that programs read and write as the attributes of a SystemSetting object: DeclareAttr,
// ReadAttr, WriteAttr and the four-argument NextAttribute.
//
// Statuses:
//   read         S_OK when read; S_FALSE when absent (the output is left as it was);
//                E_INVALIDARG when the stored type does not fit the output (left as it was)
//   write        the number of values written: 1, or 0 for a locked attribute or an empty name
//   info         S_OK for an existing attribute, E_FAIL otherwise
//   lock/unlock  S_OK, E_FAIL for an empty name
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTEventSubscriber.h"
#include "ZOTString.h"
#include "ZOTSysDeclaredEntries.h"
#include "ZOTUnicodeString.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

using ZOTSettingValue = std::variant<int, double, ZOTUnicodeString>;

struct ZOTSettingInfo {
  bool locked = false;
  bool hasAdminValue = false;
  bool modified = false;   // written since the last reset to the administrator's values
};

class ZOTSysSettingRepository : public ZOTBaseUnknown {
public:
  // The repository named name, made empty on first demand; no reference is added (the process
  // table keeps it). mode is accepted for compatibility and not used.
  static ZOTSysSettingRepository* GetRepository(const char* name, int mode = 0);
  // Tests only: forgets every repository (objects still held elsewhere stay valid).
  static void ResetAllForTests();

  const ZOTString& GetName() const { return name_; }

  HRESULT ReadSetting(const char* attr, int* value) const;
  HRESULT ReadSetting(const char* attr, double* value) const;
  HRESULT ReadSetting(const char* attr, ZOTUnicodeString* value) const;
  int WriteSetting(const char* attr, const ZOTSettingValue& value);
  HRESULT RemoveAttribute(const char* attr);
  bool HasAttribute(const char* attr) const;

  HRESULT Lock(const char* attr);
  HRESULT Unlock(const char* attr);
  HRESULT GetInfo(const char* attr, ZOTSettingInfo* info) const;
  void SetAdminValue(const char* attr, const ZOTSettingValue& value);
  // Every attribute takes its administrator value; attributes without one are removed.
  HRESULT ResetToAdminValues();

  // Lists the attribute names in name order: position starts at 0; S_OK and the next name, or
  // S_FALSE at the end.
  HRESULT NextAttribute(int& position, ZOTString& name) const;

  // The declared entries.
  bool DeclareAttr(const char* name, const char* typeName, const ZOTSysEntryValue& value) {
    return declared_.Declare(name, typeName, value);
  }
  int ReadAttr(const char* name, ZOTUnicodeString* value) const { return declared_.Read(name, value); }
  int ReadAttr(const char* name, std::int16_t* value) const { return declared_.Read(name, value); }
  int ReadAttr(const char* name, std::int32_t* value) const { return declared_.Read(name, value); }
  int ReadAttr(const char* name, double* value) const { return declared_.Read(name, value); }
  int WriteAttr(const char* name, const ZOTSysEntryValue& value) { return declared_.Write(name, value); }
  HRESULT NextAttribute(ZOTUnicodeString& name, ZOTUnicodeString& typeName, int& more, int first) {
    return declared_.NextAttribute(name, typeName, more, first);
  }

  explicit ZOTSysSettingRepository(const char* name) : name_(name) {}

protected:
  ~ZOTSysSettingRepository() override = default;

private:
  friend class ZOTSysSettingController;
  struct Attribute {
    bool hasValue = false;
    ZOTSettingValue value;
    bool locked = false;
    bool hasAdmin = false;
    ZOTSettingValue admin;
    bool modified = false;
  };
  const Attribute* Find(const char* attr) const;
  ZOTString name_;
  std::map<std::string, Attribute> attrs_;
  ZOTSysDeclaredEntries declared_;
};

// Reads a typed value out of a setting value (the statuses of the repository's read).
HRESULT ZOTReadSettingValue(const ZOTSettingValue& stored, int* value);
HRESULT ZOTReadSettingValue(const ZOTSettingValue& stored, double* value);
HRESULT ZOTReadSettingValue(const ZOTSettingValue& stored, ZOTUnicodeString* value);

// The controller interface that option panels reach.
class ZOTISysSettingController : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTISysSettingController);
  virtual HRESULT Commit(int notify = 0) = 0;
  virtual HRESULT ResetToAdminValues() = 0;
  virtual HRESULT Rollback(int notify = 0) = 0;
  virtual HRESULT SaveRepository() = 0;
};
ZOT_DEFINE_IID(ZOTISysSettingController, 0x5a4f5445, 0x0001, 0x0000, 0, 0, 0, 0, 0, 0, 0, 3)
using ZOTISysSettingController_var = ZOTVar<ZOTISysSettingController>;

// Class descriptor "ZOTSysSettingController", declared base ZOTCallbackManager (itself on
// ZOTEventSubscriber): option panels subscribe to the controller.
class ZOTSysSettingController : public ZOTCallbackManager {
  ZOT_DECLARE_CLASS(ZOTSysSettingController);
public:
  explicit ZOTSysSettingController(const char* repositoryName);

  ZOTSysSettingRepository* GetRepository() const { return repository_.get(); }

  HRESULT ReadAttr(const char* attr, int* value) const;
  HRESULT ReadAttr(const char* attr, double* value) const;
  HRESULT ReadAttr(const char* attr, ZOTUnicodeString* value) const;
  int WriteAttr(const char* attr, const ZOTSettingValue& value);
  HRESULT GetInfo(const char* attr, ZOTSettingInfo* info) const { return repository_->GetInfo(attr, info); }
  HRESULT Lock(const char* attr) { return repository_->Lock(attr); }
  HRESULT Unlock(const char* attr) { return repository_->Unlock(attr); }

  HRESULT Commit(int notify = 0);
  HRESULT Rollback(int notify = 0);
  HRESULT ResetToAdminValues();
  HRESULT SaveRepository() { return S_OK; }
  // Loads the attribute values; derived controllers read their attributes here.
  virtual HRESULT ReadAllAttributes() { return S_OK; }
  // The committed and pending values as text, one "name = value" per line.
  ZOTUnicodeString Dump() const;
  bool HasPendingChanges() const { return !pending_.empty(); }

protected:
  ~ZOTSysSettingController() override = default;

private:
  template <class T>
  HRESULT Read(const char* attr, T* value) const;
  ZOTVar<ZOTSysSettingRepository> repository_;
  std::map<std::string, ZOTSettingValue> pending_;
};
