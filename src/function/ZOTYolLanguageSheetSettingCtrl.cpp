// The language settings controller, its creation hook and their forwarding adapters.
#include "ZOTYolLanguageSheetSettingCtrl.h"

#include "ZOTTie.h"
#include "ZOTJubRegistration.h"

#include <new>

namespace {

// These texts are the names under which the settings are stored, so changing one leaves the values
// saved under the old name unread and starts again from the default.
constexpr const char* kRepository = "KnowledgeLanguage";
constexpr const char* kExtendedLanguage = "ExtendedLanguage";
constexpr const char* kAllPackages = "AllPackages";
constexpr const char* kLoadPackage = "LoadPackage";
constexpr const char* kOutputDirectoryForTypes = "OutputDirectoryForTypes";
// The stored name has a prefix that the constant and the KnowledgeBuildPath operations do not
// have; both spellings mean the same attribute.
constexpr const char* kKnowledgeBuildPath = "ZOTKnowledgeBuildPath";

// The process-wide controller: made on first demand, never released (except by the test reset).
ZOTYolLanguageSheetSettingCtrl*& TheController() {
  static ZOTYolLanguageSheetSettingCtrl* controller = nullptr;
  // The pointer itself is handed out by reference, so GetController can fill it and ResetForTests
  // can clear it without another accessor.
  return controller;
}

}  // namespace

// Forwarding adapters, operations in the interfaces' order.

template <class T>
class TIEZOTIYolLanguageSheetSettingAtt : public ZOTTie<ZOTIYolLanguageSheetSettingAtt, T> {
public:
  using ZOTTie<ZOTIYolLanguageSheetSettingAtt, T>::ZOTTie;
  // Each operation goes to the implementation object with its arguments and its status unchanged.
  // The adapter adds no check of its own, so a rule about an attribute belongs in the controller.
  HRESULT GetExtendedLanguage(int& v) override { return this->Impl()->GetExtendedLanguage(v); }
  HRESULT SetExtendedLanguage(int v) override { return this->Impl()->SetExtendedLanguage(v); }
  HRESULT GetExtendedLanguageInfo(ZOTSettingInfo& i) override { return this->Impl()->GetExtendedLanguageInfo(i); }
  HRESULT SetExtendedLanguageLock(ZOTJub::Boolean l) override { return this->Impl()->SetExtendedLanguageLock(l); }
  HRESULT GetAllPackages(int& v) override { return this->Impl()->GetAllPackages(v); }
  HRESULT SetAllPackages(int v) override { return this->Impl()->SetAllPackages(v); }
  HRESULT GetAllPackagesInfo(ZOTSettingInfo& i) override { return this->Impl()->GetAllPackagesInfo(i); }
  HRESULT SetAllPackagesLock(ZOTJub::Boolean l) override { return this->Impl()->SetAllPackagesLock(l); }
  HRESULT GetLoadPackage(ZOTUnicodeString& v) override { return this->Impl()->GetLoadPackage(v); }
  HRESULT SetLoadPackage(const ZOTUnicodeString& v) override { return this->Impl()->SetLoadPackage(v); }
  HRESULT GetLoadPackageInfo(ZOTSettingInfo& i) override { return this->Impl()->GetLoadPackageInfo(i); }
  HRESULT SetLoadPackageLock(ZOTJub::Boolean l) override { return this->Impl()->SetLoadPackageLock(l); }
  HRESULT GetOutputDirectoryForTypes(ZOTUnicodeString& v) override { return this->Impl()->GetOutputDirectoryForTypes(v); }
  HRESULT SetOutputDirectoryForTypes(const ZOTUnicodeString& v) override {
    return this->Impl()->SetOutputDirectoryForTypes(v);
  }
  HRESULT GetOutputDirectoryForTypesInfo(ZOTSettingInfo& i) override {
    return this->Impl()->GetOutputDirectoryForTypesInfo(i);
  }
  HRESULT SetOutputDirectoryForTypesLock(ZOTJub::Boolean l) override {
    return this->Impl()->SetOutputDirectoryForTypesLock(l);
  }
  HRESULT GetKnowledgeBuildPath(ZOTUnicodeString& v) override { return this->Impl()->GetKnowledgeBuildPath(v); }
  HRESULT SetKnowledgeBuildPath(const ZOTUnicodeString& v) override { return this->Impl()->SetKnowledgeBuildPath(v); }
  HRESULT GetKnowledgeBuildPathInfo(ZOTSettingInfo& i) override { return this->Impl()->GetKnowledgeBuildPathInfo(i); }
  HRESULT SetKnowledgeBuildPathLock(ZOTJub::Boolean l) override { return this->Impl()->SetKnowledgeBuildPathLock(l); }
};

// The second face of the same controller: commit, rollback, reset and save reach the methods it
// inherits from ZOTSysSettingController, so they act on the repository as a whole and not on one
// attribute.
template <class T>
class TIEZOTISysSettingController : public ZOTTie<ZOTISysSettingController, T> {
public:
  using ZOTTie<ZOTISysSettingController, T>::ZOTTie;
  HRESULT Commit(int notify) override { return this->Impl()->Commit(notify); }
  HRESULT ResetToAdminValues() override { return this->Impl()->ResetToAdminValues(); }
  HRESULT Rollback(int notify) override { return this->Impl()->Rollback(notify); }
  HRESULT SaveRepository() override { return this->Impl()->SaveRepository(); }
};

// Used for the creation hook only; the controller itself does not answer ZOTICreateInstance.
template <class T>
class TIEZOTICreateInstance : public ZOTTie<ZOTICreateInstance, T> {
public:
  using ZOTTie<ZOTICreateInstance, T>::ZOTTie;
  HRESULT CreateInstance(void** out) override { return this->Impl()->CreateInstance(out); }
};

// Each of these defines the creation function whose name joins the interface and the class, as
// used in the rows below. Renaming a class or an interface therefore means renaming it in its row
// too.
ZOT_DEFINE_CREATE_TIE(ZOTIYolLanguageSheetSettingAtt, ZOTYolLanguageSheetSettingCtrl,
                      TIEZOTIYolLanguageSheetSettingAtt<ZOTYolLanguageSheetSettingCtrl>)
ZOT_DEFINE_CREATE_TIE(ZOTISysSettingController, ZOTYolLanguageSheetSettingCtrl,
                      TIEZOTISysSettingController<ZOTYolLanguageSheetSettingCtrl>)
ZOT_DEFINE_CREATE_TIE(ZOTICreateInstance, ZOTYolLanguageSheetSettingCtrlExt,
                      TIEZOTICreateInstance<ZOTYolLanguageSheetSettingCtrlExt>)

ZOT_DEFINE_CLASS(ZOTYolLanguageSheetSettingCtrl, ZOTMetaClass::Implementation, ZOTSysSettingController::MetaObject(), "ZOTNull",
                 "ZOTFormulary")
ZOT_DEFINE_CREATABLE_CLASS(ZOTYolLanguageSheetSettingCtrlExt, ZOTMetaClass::CodeExtension, ZOTBaseUnknownMetaObject(),
                           "ZOTYolLanguageSheetSettingCtrl", "ZOTFormulary")

void ZOTJubRegisterLanguageSettingRows() {
  // This row belongs to the hook's class, while the two after it belong to the controller's.
  // Creation by name goes through the hook first, and the object it gives back is then queried
  // through the controller's rows.
  ZOTJubRow<ZOTICreateInstance>(ZOTYolLanguageSheetSettingCtrlExt::MetaObject(),
                                CreateTIEZOTICreateInstanceZOTYolLanguageSheetSettingCtrlExt, ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIYolLanguageSheetSettingAtt>(ZOTYolLanguageSheetSettingCtrl::MetaObject(),
                                            CreateTIEZOTIYolLanguageSheetSettingAttZOTYolLanguageSheetSettingCtrl,
                                            ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTISysSettingController>(ZOTYolLanguageSheetSettingCtrl::MetaObject(),
                                      CreateTIEZOTISysSettingControllerZOTYolLanguageSheetSettingCtrl,
                                      ZOTFillDictionary::TIE);
}

// Runs the registration of the whole library rather than the rows above alone, so that the order
// among classes is decided in one place.
void ZOTYolLanguageSheetSettingCtrl::RegisterClasses() { ZOTJubRegisterLibrary(); }

// The process-wide controller

HRESULT ZOTYolLanguageSheetSettingCtrl::GetController(const ZOTIID& iid, void** out) {
  // Without an out pointer nothing is made, so such a call does not create the controller as a
  // side effect.
  if (!out) return E_FAIL;
  *out = nullptr;
  // A reference to the static pointer, so the assignment below is what later calls see.
  ZOTYolLanguageSheetSettingCtrl*& controller = TheController();
  if (!controller) {
    // The non-throwing new gives null when memory runs out. The static pointer is still null at
    // that point, which is why the next call can try again.
    auto* made = new (std::nothrow) ZOTYolLanguageSheetSettingCtrl();
    if (!made) return E_OUTOFMEMORY;
    // The qualified name bypasses the virtual slot: the five attributes of this class are loaded,
    // and missing defaults written, before the pointer is published.
    made->ZOTYolLanguageSheetSettingCtrl::ReadAllAttributes();
    // The static pointer keeps the reference the object was made with; ResetForTests is the one
    // place that gives it back.
    controller = made;
    // Again through the virtual slot, so that a derived controller loads its own attributes.
    if (FAILED(controller->ReadAllAttributes())) return E_FAIL;
    // Commits what the virtual load may have written, since an override need not end with a commit
    // of its own.
    controller->Commit(0);
  }
  // Later calls come straight here without reading the repository again. The query gives the
  // caller a reference of its own, separate from the one held by the static pointer.
  return controller->QueryInterface(iid, out);
}

// Drops the static pointer's reference only. A caller that still holds an interface keeps the old
// object, while the next GetController makes and loads a new one.
void ZOTYolLanguageSheetSettingCtrl::ResetForTests() {
  ZOTYolLanguageSheetSettingCtrl*& controller = TheController();
  if (controller) controller->Release();
  controller = nullptr;
}

ZOTYolLanguageSheetSettingCtrl::ZOTYolLanguageSheetSettingCtrl() : ZOTSysSettingController(kRepository) {}

// Answers S_OK whatever the single reads and writes answered, so a failed read does not stop the
// attributes after it from loading.
HRESULT ZOTYolLanguageSheetSettingCtrl::ReadAllAttributes() {
  // An attribute the repository does not hold gets its default written, so that later reads
  // find it.
  auto load = [this](const char* attr, auto fallback) {
    // The type of the default selects the type read: an int for the first two attributes, a text
    // for the other three. The value read is dropped afterwards, because the call matters for
    // filling the repository.
    auto value = fallback;
    // Only S_FALSE, the answer for an absent attribute, leads to a write. With "AllPackages"
    // absent, 1 is written; with 0 stored, the 0 stays. Any other failure writes nothing, so a
    // stored value is not replaced by a default.
    if (ReadAttr(attr, &value) == S_FALSE) WriteAttr(attr, ZOTSettingValue(fallback));
  };
  load(kExtendedLanguage, 0);
  load(kAllPackages, 1);
  load(kLoadPackage, ZOTUnicodeString());
  load(kOutputDirectoryForTypes, ZOTUnicodeString());
  load(kKnowledgeBuildPath, ZOTUnicodeString());
  // One commit covers all the defaults written above, as WriteAttr is not followed by a commit for
  // each attribute.
  Commit(0);
  return S_OK;
}

// One attribute

HRESULT ZOTYolLanguageSheetSettingCtrl::Get(const char* attr, int& value) { return ReadAttr(attr, &value); }
HRESULT ZOTYolLanguageSheetSettingCtrl::Get(const char* attr, ZOTUnicodeString& value) {
  return ReadAttr(attr, &value);
}
// WriteAttr answers a positive number for a written value, which must be translated: passed on as
// a status, 0 would read as S_OK. So 1 gives S_OK, and 0 or a negative number gives E_FAIL.
HRESULT ZOTYolLanguageSheetSettingCtrl::Set(const char* attr, const ZOTSettingValue& value) {
  return WriteAttr(attr, value) > 0 ? S_OK : E_FAIL;
}
// Narrows the platform's answer to two statuses: any failure code becomes E_FAIL and any success
// code, S_FALSE included, becomes S_OK.
HRESULT ZOTYolLanguageSheetSettingCtrl::Info(const char* attr, ZOTSettingInfo& info) {
  return FAILED(GetInfo(attr, &info)) ? E_FAIL : S_OK;
}
// Any non-zero lock locks the attribute and zero unlocks it.
HRESULT ZOTYolLanguageSheetSettingCtrl::SetLock(const char* attr, ZOTJub::Boolean lock) {
  return lock ? Lock(attr) : Unlock(attr);
}

// The twenty operations

HRESULT ZOTYolLanguageSheetSettingCtrl::GetExtendedLanguage(int& v) { return Get(kExtendedLanguage, v); }
// The number is passed on as given and not reduced to 0 or 1, so setting 5 hands 5 to the
// repository.
HRESULT ZOTYolLanguageSheetSettingCtrl::SetExtendedLanguage(int v) { return Set(kExtendedLanguage, v); }
HRESULT ZOTYolLanguageSheetSettingCtrl::GetExtendedLanguageInfo(ZOTSettingInfo& i) { return Info(kExtendedLanguage, i); }
HRESULT ZOTYolLanguageSheetSettingCtrl::SetExtendedLanguageLock(ZOTJub::Boolean l) { return SetLock(kExtendedLanguage, l); }

HRESULT ZOTYolLanguageSheetSettingCtrl::GetAllPackages(int& v) { return Get(kAllPackages, v); }
HRESULT ZOTYolLanguageSheetSettingCtrl::SetAllPackages(int v) { return Set(kAllPackages, v); }
HRESULT ZOTYolLanguageSheetSettingCtrl::GetAllPackagesInfo(ZOTSettingInfo& i) { return Info(kAllPackages, i); }
HRESULT ZOTYolLanguageSheetSettingCtrl::SetAllPackagesLock(ZOTJub::Boolean l) { return SetLock(kAllPackages, l); }

HRESULT ZOTYolLanguageSheetSettingCtrl::GetLoadPackage(ZOTUnicodeString& v) { return Get(kLoadPackage, v); }
// The list of names is stored as one text; splitting it at ";" is left to the reader of the
// setting.
HRESULT ZOTYolLanguageSheetSettingCtrl::SetLoadPackage(const ZOTUnicodeString& v) { return Set(kLoadPackage, v); }
HRESULT ZOTYolLanguageSheetSettingCtrl::GetLoadPackageInfo(ZOTSettingInfo& i) { return Info(kLoadPackage, i); }
HRESULT ZOTYolLanguageSheetSettingCtrl::SetLoadPackageLock(ZOTJub::Boolean l) { return SetLock(kLoadPackage, l); }

HRESULT ZOTYolLanguageSheetSettingCtrl::GetOutputDirectoryForTypes(ZOTUnicodeString& v) {
  return Get(kOutputDirectoryForTypes, v);
}
// The folder is not checked here, neither for its form nor for its existence.
HRESULT ZOTYolLanguageSheetSettingCtrl::SetOutputDirectoryForTypes(const ZOTUnicodeString& v) {
  return Set(kOutputDirectoryForTypes, v);
}
HRESULT ZOTYolLanguageSheetSettingCtrl::GetOutputDirectoryForTypesInfo(ZOTSettingInfo& i) {
  return Info(kOutputDirectoryForTypes, i);
}
HRESULT ZOTYolLanguageSheetSettingCtrl::SetOutputDirectoryForTypesLock(ZOTJub::Boolean l) {
  return SetLock(kOutputDirectoryForTypes, l);
}

HRESULT ZOTYolLanguageSheetSettingCtrl::GetKnowledgeBuildPath(ZOTUnicodeString& v) { return Get(kKnowledgeBuildPath, v); }
HRESULT ZOTYolLanguageSheetSettingCtrl::SetKnowledgeBuildPath(const ZOTUnicodeString& v) {
  return Set(kKnowledgeBuildPath, v);
}
HRESULT ZOTYolLanguageSheetSettingCtrl::GetKnowledgeBuildPathInfo(ZOTSettingInfo& i) {
  return Info(kKnowledgeBuildPath, i);
}
HRESULT ZOTYolLanguageSheetSettingCtrl::SetKnowledgeBuildPathLock(ZOTJub::Boolean l) {
  return SetLock(kKnowledgeBuildPath, l);
}

// The creation hook

HRESULT ZOTYolLanguageSheetSettingCtrlExt::CreateInstance(void** out) {
  if (!out) return E_FAIL;
  *out = nullptr;
  // An untyped pointer holding exactly a ZOTISysSettingController, the interface asked for. It
  // must be cast back to that type before going to ZOTBaseUnknown: the base is virtual and may lie
  // at another address.
  void* controller = nullptr;
  // Stricter than FAILED: a success code other than S_OK is refused as well, and an E_OUTOFMEMORY
  // from GetController reaches the caller as E_FAIL.
  if (ZOTYolLanguageSheetSettingCtrl::GetController(ZOTISysSettingController::ClassIID(), &controller) != S_OK ||
      !controller)
    return E_FAIL;
  // The modeler reads the object made as ZOTBaseUnknown.
  *out = static_cast<ZOTBaseUnknown*>(static_cast<ZOTISysSettingController*>(controller));
  // The reference obtained from GetController passes to the caller, so it is not released here.
  return S_OK;
}
