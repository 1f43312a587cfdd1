// The language's type and unit dictionary and the loading of type libraries.
#include "ZOTJubDictionary.h"

#include "ZOTFillDictionary.h"
#include "ZOTJubTypeDictionary.h"

namespace {
ZOTJubDictionary*& Slot() {
  static ZOTJubDictionary* dictionary = new ZOTJubDictionary();   // lives for the process
  return dictionary;
}

bool IsInPackage(const ZOTJubTypeImpl* type, const ZOTUnicodeString& package) {
  for (const ZOTIType_var& t : ZOTJubTypeDictionary::Current()->ListTypesOfPackage(package))
    if (ZOTJubAsTypeImpl(t.get()) == type) return true;
  return false;
}
}  // namespace

ZOTJubDictionary* ZOTJubDictionary::GetDictionary() { return Slot(); }

void ZOTJubDictionary::ResetForTests() { *Slot() = ZOTJubDictionary(); }

ZOTIJubType_var ZOTJubDictionary::FindType(const ZOTUnicodeString& name, const ZOTUnicodeString& package, int) const {
  ZOTJubTypeImpl* t = ZOTJubTypeDictionary::Current()->Find(name);
  // Signature texts name the void type "VoidType" (the engine writes it so for sub-expressions).
  if (!t && name == "VoidType") t = ZOTJubTypeDictionary::Current()->Predefined(ZOTJubPredefVoid);
  if (t && !package.IsEmpty() && !IsInPackage(t, package)) return nullptr;
  return ZOTIJubType_var(t);
}

HRESULT ZOTJubDictionary::FindUnit(const ZOTUnicodeString& name, ZOTIJubUnit_var& unit,
                                   ZOTIJubMagnitude_var& magnitude) const {
  unit = ZOTParmDictionary::GetParmDictionary()->FindUnit(name, &magnitude);
  if (unit.IsNull()) {
    magnitude = nullptr;
    return E_FAIL;
  }
  return S_OK;
}

HRESULT ZOTJubDictionary::LoadLibrary(const char* name) {
  if (!name || !*name) return S_FALSE;
  if (methodContext_) methodContext_->InitMethods();
  return LoadLibraryWhithoutInitMethods(name);
}

HRESULT ZOTJubDictionary::LoadLibraryWhithoutInitMethods(const char* name) {
  if (!name || !*name) return S_FALSE;
  if (loaded_.count(name)) return S_OK;
  void* out = nullptr;
  if (FAILED(ZOTCreateClassInstance(name, ZOTIAddTypeLibrary::ClassIID(), &out)) || !out) return E_FAIL;
  ZOTIAddTypeLibrary_var library = ZOTIAddTypeLibrary_var::Adopt(static_cast<ZOTIAddTypeLibrary*>(out));
  loaded_.insert(name);   // before Add: a library that loads itself again does not recurse
  library->Add();
  return S_OK;
}

bool ZOTJubDictionary::IsLibraryLoaded(const char* name) const { return name && loaded_.count(name) != 0; }
