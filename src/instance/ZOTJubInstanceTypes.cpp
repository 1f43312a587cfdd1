// ZOTJubInstance: the types: main and extension types, their record, and the type
// "VolatileInstance" with its instantiation function.
#include "ZOTJubInstance.h"

#include "ZOTBRuleImplementation.h"
#include "ZOTFatalError.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubGlobalFunctions.h"

namespace {
// Compares the objects behind the handles, not the handles, so two handles on one type match. A
// null type matches nothing, not even another null.
bool Same(const ZOTIType_var& a, const ZOTIType_var& b) { return a && b && a->GetImpl(1) == b->GetImpl(1); }

// Gives a 1-based position, with 0 for none, so the result serves both as a test and as the
// argument of RemovePosition.
int Find(const ZOTListValZOTIType_var& types, const ZOTIType_var& type) {
  for (int i = 1; i <= types.Size(); ++i)
    if (Same(types[i], type)) return i;
  return 0;
}
}  // namespace

// Appends to what types already holds and leaves the main type out; only the extension types are
// listed.
HRESULT ZOTJubInstance::ListSupportedTypesInternal(std::vector<ZOTIType_var>& types) {
  if (extensions_)
    for (const ZOTIType_var& type : *extensions_) types.push_back(type);
  return S_OK;
}

HRESULT ZOTJubInstance::AddTypeSupport(const ZOTIType_var& type) {
  // The main type is no extension: it can be neither added nor removed this way.
  if (!type || Same(type, type_)) return E_FAIL;
  // Made on first use, so the other methods must allow for a null list.
  if (!extensions_) extensions_ = std::make_unique<ZOTListValZOTIType_var>();
  // Keeps each type at most once in the list, which is why RemoveTypeSupport needs to take out a
  // single position. The record is not touched.
  if (Find(*extensions_, type)) return S_FALSE;
  extensions_->Append(type);
  // The record keeps names, not types. Tracking() is asked before each use of modifications_.
  if (Tracking()) modifications_->ExtensionAdded(type->Name());
  return S_OK;
}

HRESULT ZOTJubInstance::RemoveTypeSupport(const ZOTIType_var& type) {
  if (!type || Same(type, type_)) return E_FAIL;
  const int position = extensions_ ? Find(*extensions_, type) : 0;
  if (!position) return S_FALSE;
  extensions_->RemovePosition(position);
  if (!Tracking()) return S_FALSE;   // removed, but nothing recorded
  // A type added since the last flush loses its added entry here and is then reported neither as
  // added nor as suppressed; one that was there before is recorded as removed.
  modifications_->ExtensionRemoved(type->Name());
  return S_OK;
}

HRESULT ZOTJubInstance::GetAddedExtensionTypes(ZOTListValZOTIType_var& types, int flush) {
  // Emptied before the tracking test, so the caller gets an empty list with E_FAIL too.
  types.RemoveAll();
  if (!Tracking()) return E_FAIL;
  ZOTListValZOTUnicodeString added;
  modifications_->GetExtensions(added, ZOTJubInstanceModifications::ExtensionAddedKind);
  if (added.Size() > 0 && extensions_) {
    // Starts from the supported types and strikes out those not recorded as added, so the result
    // follows the order of support and needs no dictionary lookup.
    types = *extensions_;
    // Runs downwards because RemovePosition shifts the later entries. With X, Y, Z supported and
    // only Y added, 3 drops Z, 2 keeps Y and 1 drops X.
    for (int i = types.Size(); i >= 1; --i)
      if (!added.Locate(types[i]->Name())) types.RemovePosition(i);
  }
  // Empties the attribute entries as well as the extension entries.
  if (flush) modifications_->Flush();
  return S_OK;
}

HRESULT ZOTJubInstance::GetSuppressedExtensionTypes(ZOTListValZOTIType_var& types, int flush) {
  types.RemoveAll();
  if (!Tracking()) return E_FAIL;
  ZOTListValZOTUnicodeString removed;
  modifications_->GetExtensions(removed, ZOTJubInstanceModifications::ExtensionRemovedKind);
  // Removed types are no longer in extensions_, so they have to be found again by name.
  const ZOTITypeDictionaryInternal_var dictionary(ZOTGlobalFunctions::GetTypeDictionary());
  if (!dictionary) ZOTFatalError("dicoInternal!=NULL_var", "ZOTJubInstance", 1012);
  for (const ZOTUnicodeString& name : removed) {
    ZOTIType_var type;
    // A name the dictionary does not find is skipped, so types can be shorter than the list of
    // removed names.
    if (SUCCEEDED(dictionary->FindType(name, type)) && type) types.Append(type);
  }
  if (flush) modifications_->Flush();
  return S_OK;
}

// ---- "VolatileInstance" -------------------------------------------------------------------------

ZOTIType_var ZOTJubInstance::GetVolatileInstanceType() {
  const ZOTITypeDictionary_var dictionary = ZOTGlobalFunctions::GetTypeDictionary();
  if (!dictionary) ZOTFatalError("dico != NULL_var", "ZOTJubInstance", 816);
  ZOTIType_var type;
  // An unknown type gives null, while a missing dictionary is a fatal error.
  if (FAILED(dictionary->FindType("VolatileInstance", type))) return nullptr;
  return type;
}

HRESULT ZOTJubInstance::InstanciateRuleContext(const ZOTIJubObject_var& father, const ZOTUnicodeString& name,
                                               ZOTIJubObject_var& object) {
  // Cleared first, so each E_FAIL below leaves the caller with a null object.
  object = nullptr;
  // A rule context is made only at the top level: any father is refused.
  if (father) return E_FAIL;
  ZOTIBRExecutionServices_var services = ZOTBRGlobalFunctions::GetBRExecutionServicesLevel1();
  ZOTIInstance_var context;
  // A missing services handle is the null-handle error.
  if (FAILED(services->GenerateBRContext(name, ZOTUnicodeString(), ZOTListValZOTIJubParm_var(), context)))
    return E_FAIL;
  object = ZOTIJubObject_var(context);
  if (!object) ZOTFatalError("oInstanciated != NULL_var", "ZOTJubInstance", 870);
  return S_OK;
}

HRESULT ZOTJubInstance::InstanciateVolatileInstance(const ZOTIJubObject_var& father, const ZOTUnicodeString& name,
                                                    ZOTIJubObject_var& object) {
  return InstanciateVolatileInstance2(father, name, object, 0);
}

HRESULT ZOTJubInstance::InstanciateVolatileInstance2(const ZOTIJubObject_var& father, const ZOTUnicodeString& name,
                                                     ZOTIJubObject_var& object, unsigned char flag) {
  // Tested before anything is created, so a refused father leaves no stray instance. No father at
  // all is accepted.
  if (father && !ZOTIVolatileInstance_var(father)) return E_FAIL;
  const ZOTIInstance_var made = ZOTJubExprServices::CreateInternalVolatileInstance(name, GetVolatileInstanceType(), flag);
  if (!made) ZOTFatalError("oInstanciated != NULL_var", "ZOTJubInstance", 843);
  object = ZOTIJubObject_var(made);
  if (!object) ZOTFatalError("oInstanciated != NULL_var", "ZOTJubInstance", 843);
  if (!father) return S_OK;
  // From here on object is already set, so a father without children access gives E_FAIL together
  // with the new instance.
  const ZOTIChildrenAccess_var children(father);
  if (!children) return E_FAIL;
  children->AddComponent(ZOTBaseUnknown_var(made));   // its answer is not looked at
  return S_OK;
}
