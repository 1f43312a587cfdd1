// Setting repositories and controllers, in memory.
#include "ZOTSysSetting.h"

#include <mutex>

namespace {

// Stores typed attributes in named repositories and gives each controller a layer of pending
// writes above one of them. A controller's read looks at its pending values first and then at the
// repository; Commit moves the pending values down, and Rollback drops them. Controllers on the
// same name share a repository but not their pending values. The mutex covers only the table of
// names, so threads that share a repository's attributes or a controller must do their own
// locking.
struct RepositoryTable {
  std::mutex lock;
  std::map<std::string, ZOTVar<ZOTSysSettingRepository>> byName;
};

RepositoryTable& TheRepositories() {
  static RepositoryTable* table = new RepositoryTable;   // never destroyed: controllers may outlive exit order
  return *table;
}

bool IsName(const char* attr) { return attr && *attr; }

// Texts are quoted so that the number 5 and the text "5" can be told apart in a dump.
std::string ValueText(const ZOTSettingValue& v) {
  if (auto* i = std::get_if<int>(&v)) return ZOTUnicodeString::BuildFromNum(*i).ConvertToUTF8();
  if (auto* d = std::get_if<double>(&v)) return ZOTUnicodeString::BuildFromNum(*d).ConvertToUTF8();
  return "\"" + std::get<ZOTUnicodeString>(v).ConvertToUTF8() + "\"";
}

}  // namespace

// Strict on the kind: a stored real 2.0 is refused with E_INVALIDARG, not converted to 2.
HRESULT ZOTReadSettingValue(const ZOTSettingValue& stored, int* value) {
  if (!value) return E_INVALIDARG;
  if (auto* i = std::get_if<int>(&stored)) {
    *value = *i;
    return S_OK;
  }
  return E_INVALIDARG;
}

// The one read that converts: a stored int 3 is given as 3.0.
HRESULT ZOTReadSettingValue(const ZOTSettingValue& stored, double* value) {
  if (!value) return E_INVALIDARG;
  if (auto* d = std::get_if<double>(&stored)) *value = *d;
  else if (auto* i = std::get_if<int>(&stored)) *value = *i;
  else return E_INVALIDARG;
  return S_OK;
}

HRESULT ZOTReadSettingValue(const ZOTSettingValue& stored, ZOTUnicodeString* value) {
  if (!value) return E_INVALIDARG;
  if (auto* t = std::get_if<ZOTUnicodeString>(&stored)) {
    *value = *t;
    return S_OK;
  }
  return E_INVALIDARG;
}

// Repository

ZOTSysSettingRepository* ZOTSysSettingRepository::GetRepository(const char* name, int) {
  if (!name || !*name) return nullptr;
  RepositoryTable& t = TheRepositories();
  std::lock_guard<std::mutex> guard(t.lock);
  ZOTVar<ZOTSysSettingRepository>& slot = t.byName[name];
  if (!slot) slot = ZOTVar<ZOTSysSettingRepository>::Adopt(new ZOTSysSettingRepository(name));
  return slot.get();
}

void ZOTSysSettingRepository::ResetAllForTests() {
  RepositoryTable& t = TheRepositories();
  std::lock_guard<std::mutex> guard(t.lock);
  t.byName.clear();
}

// A record can exist without a value, when an attribute was locked before anything was written.
// Such a record counts as absent here, and so for reads and HasAttribute.
const ZOTSysSettingRepository::Attribute* ZOTSysSettingRepository::Find(const char* attr) const {
  if (!IsName(attr)) return nullptr;
  auto it = attrs_.find(attr);
  return it == attrs_.end() || !it->second.hasValue ? nullptr : &it->second;
}

HRESULT ZOTSysSettingRepository::ReadSetting(const char* attr, int* value) const {
  const Attribute* a = Find(attr);
  return a ? ZOTReadSettingValue(a->value, value) : S_FALSE;
}

HRESULT ZOTSysSettingRepository::ReadSetting(const char* attr, double* value) const {
  const Attribute* a = Find(attr);
  return a ? ZOTReadSettingValue(a->value, value) : S_FALSE;
}

HRESULT ZOTSysSettingRepository::ReadSetting(const char* attr, ZOTUnicodeString* value) const {
  const Attribute* a = Find(attr);
  return a ? ZOTReadSettingValue(a->value, value) : S_FALSE;
}

int ZOTSysSettingRepository::WriteSetting(const char* attr, const ZOTSettingValue& value) {
  if (!IsName(attr)) return 0;
  // A new name gets an unlocked record, so the lock test can refuse only attributes that were
  // locked before.
  Attribute& a = attrs_[attr];
  if (a.locked) return 0;
  a.value = value;
  a.hasValue = true;
  a.modified = true;
  return 1;
}

HRESULT ZOTSysSettingRepository::RemoveAttribute(const char* attr) {
  if (!IsName(attr)) return E_FAIL;
  // The whole record goes: its lock and administrator value are lost with the value.
  return attrs_.erase(attr) ? S_OK : S_FALSE;
}

bool ZOTSysSettingRepository::HasAttribute(const char* attr) const { return Find(attr) != nullptr; }

HRESULT ZOTSysSettingRepository::Lock(const char* attr) {
  if (!IsName(attr)) return E_FAIL;
  // Locking an unknown name makes a record without a value, which keeps later writes out.
  attrs_[attr].locked = true;
  return S_OK;
}

HRESULT ZOTSysSettingRepository::Unlock(const char* attr) {
  if (!IsName(attr)) return E_FAIL;
  auto it = attrs_.find(attr);
  if (it != attrs_.end()) it->second.locked = false;
  return S_OK;
}

HRESULT ZOTSysSettingRepository::GetInfo(const char* attr, ZOTSettingInfo* info) const {
  if (!info || !IsName(attr)) return E_FAIL;
  // Looks in the map directly instead of through Find, so that an attribute that is locked but has
  // no value still reports its lock. WriteAttr of the controller relies on this.
  auto it = attrs_.find(attr);
  if (it == attrs_.end()) return E_FAIL;
  info->locked = it->second.locked;
  info->hasAdminValue = it->second.hasAdmin;
  info->modified = it->second.modified;
  return S_OK;
}

void ZOTSysSettingRepository::SetAdminValue(const char* attr, const ZOTSettingValue& value) {
  if (!IsName(attr)) return;
  Attribute& a = attrs_[attr];
  a.admin = value;
  a.hasAdmin = true;
  // A value already present stays in force: with 5 stored and 7 set here, reads give 5 until
  // ResetToAdminValues makes it 7. The modified flag is left alone.
  if (!a.hasValue) {
    a.value = value;
    a.hasValue = true;
  }
}

HRESULT ZOTSysSettingRepository::ResetToAdminValues() {
  for (auto it = attrs_.begin(); it != attrs_.end();) {
    Attribute& a = it->second;
    // A locked attribute without an administrator value is kept, with its value and its lock. The
    // loop goes on from the iterator erase returns, since the erased one is no longer valid.
    if (!a.hasAdmin && !a.locked) {
      it = attrs_.erase(it);
      continue;
    }
    if (a.hasAdmin) {
      a.value = a.admin;
      a.hasValue = true;
    }
    a.modified = false;
    ++it;
  }
  return S_OK;
}

HRESULT ZOTSysSettingRepository::NextAttribute(int& position, ZOTString& name) const {
  int i = 0;
  for (const auto& [key, a] : attrs_) {
    // The position counts only attributes with a value: with a, b (locked, no value) and c,
    // position 1 gives c. Each call counts again from the start, so adding or removing names
    // during a listing shifts the positions.
    if (!a.hasValue) continue;
    if (i++ == position) {
      name = ZOTString(key);
      ++position;
      return S_OK;
    }
  }
  return S_FALSE;
}

// Controller

ZOT_DEFINE_CLASS(ZOTSysSettingController, ZOTMetaClass::Implementation, ZOTCallbackManager::MetaObject(), "ZOTNull",
                 "ZOTSysBase")

ZOTSysSettingController::ZOTSysSettingController(const char* repositoryName)
    : repository_(ZOTSysSettingRepository::GetRepository(repositoryName && *repositoryName ? repositoryName : "Default")) {}

template <class T>
HRESULT ZOTSysSettingController::Read(const char* attr, T* value) const {
  // A pending value decides the answer even when its kind does not fit: the result is then
  // E_INVALIDARG, without a look at the repository. An empty name goes on to the repository, which
  // answers S_FALSE.
  if (IsName(attr)) {
    auto it = pending_.find(attr);
    if (it != pending_.end()) return ZOTReadSettingValue(it->second, value);
  }
  return repository_->ReadSetting(attr, value);
}

HRESULT ZOTSysSettingController::ReadAttr(const char* attr, int* value) const { return Read(attr, value); }
HRESULT ZOTSysSettingController::ReadAttr(const char* attr, double* value) const { return Read(attr, value); }
HRESULT ZOTSysSettingController::ReadAttr(const char* attr, ZOTUnicodeString* value) const { return Read(attr, value); }

int ZOTSysSettingController::WriteAttr(const char* attr, const ZOTSettingValue& value) {
  if (!IsName(attr)) return 0;
  ZOTSettingInfo info;
  // GetInfo fails for a name the repository does not know; that is no obstacle, and the attribute
  // is made at Commit.
  if (SUCCEEDED(repository_->GetInfo(attr, &info)) && info.locked) return 0;
  pending_[attr] = value;
  return 1;
}

HRESULT ZOTSysSettingController::Commit(int) {
  // WriteSetting tests the lock again, so an attribute locked after its pending write keeps its
  // stored value.
  for (const auto& [name, value] : pending_) repository_->WriteSetting(name.c_str(), value);
  pending_.clear();
  return S_OK;
}

HRESULT ZOTSysSettingController::Rollback(int) {
  pending_.clear();
  return S_OK;
}

HRESULT ZOTSysSettingController::ResetToAdminValues() {
  // Pending values would hide the administrator's values from reads, and a later Commit would
  // write over them.
  pending_.clear();
  return repository_->ResetToAdminValues();
}

ZOTUnicodeString ZOTSysSettingController::Dump() const {
  std::string text;
  int pos = 0;
  ZOTString name;
  while (repository_->NextAttribute(pos, name) == S_OK) {
    // Not null: NextAttribute lists only attributes with a value, which are those Find gives.
    const ZOTSysSettingRepository::Attribute* a = repository_->Find(name.c_str());
    text += name.str() + " = " + ValueText(a->value) + "\n";
  }
  // An attribute with both a stored and a pending value appears twice, the stored one first.
  for (const auto& [n, v] : pending_) text += n + " = " + ValueText(v) + " (pending)\n";
  return ZOTUnicodeString(std::move(text));
}
