// ZOTJubExprServices: the volatile instances and the lists the engine makes, and the visits of
// the components of objects.
#include "ZOTJubExprServices.h"

#include "ZOTEnv.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTITypeDictionary.h"
#include "ZOTJubInstance.h"
#include "ZOTJubPLMProxy.h"
#include "ZOTJubTypeAsInstance.h"
#include "ZOTJubVolatileInstance.h"
#include "ZOTPLMComponent.h"
#include "ZOTWibLightList.h"
#include "ZOTWibListServices.h"

#include <string_view>


namespace {
// While this switch is defined, CreateLightList and CopyLightList both leave the light classes and
// use the older list services.
bool ClassicLists() { return ZOTCachedSwitch::IsDefined("WibGraphUseJubList"); }
}  // namespace

ZOTIList_var ZOTJubExprServices::CreateLightList(const ZOTUnicodeString& name) {
  // With the switch defined the volatile factory makes the list, so a caller must not assume that
  // the result is a ZOTWibLightList.
  if (ClassicLists()) return ZOTJubGlobalFunctions::GetVolatileFactory()->CreateList(name);
  ZOTVar<ZOTWibLightList> light = ZOTMakeNew<ZOTWibLightList>(name);
  return ZOTIList_var(static_cast<ZOTIList*>(light.get()));
}

HRESULT ZOTJubExprServices::CopyLightList(const ZOTIList_var& source, ZOTIList_var& target) {
  if (ClassicLists()) return ZOTWibListServices::CreateVolatileListCopy(source, target);
  // CreateLightList is handed over as the maker of the target, so a copied list is of the same
  // kind as one made directly.
  return ZOTWibListServices::CopyListWith(source, target, CreateLightList);
}

ZOTIInstance_var ZOTJubExprServices::CreateInternalVolatileInstance(const ZOTUnicodeString& name,
                                                                    const ZOTIType_var& type, unsigned char flag) {
  // A null type is replaced by the general volatile instance type. CreateVolatileInstance has no
  // such fallback and passes a null type on as it is.
  const ZOTIType_var typed = type ? type : ZOTJubInstance::GetVolatileInstanceType();
  ZOTVar<ZOTJubVolatileInstance> made = ZOTMakeNew<ZOTJubVolatileInstance>(name, typed, flag);
  return ZOTIInstance_var(static_cast<ZOTBaseUnknown*>(made.get()));
}

ZOTIInstance_var ZOTJubExprServices::CreateVolatileInstance(const ZOTUnicodeString& name, const ZOTIType_var& type,
                                                            ZOTListValZOTBaseUnknown_var* attributes,
                                                            ZOTListValZOTBaseUnknown_var* components,
                                                            unsigned char tracking, const ZOTIType_var& plmType,
                                                            unsigned char authorizeReadOnly) {
  ZOTVar<ZOTJubPLMProxy> made =
      ZOTMakeNew<ZOTJubPLMProxy>(name, type, attributes, components, tracking, plmType, authorizeReadOnly);
  return ZOTIInstance_var(static_cast<ZOTBaseUnknown*>(made.get()));
}

void ZOTJubExprServices::VisitComponents(const ZOTBaseUnknown_var& object, const ZOTIVisitor_var& visitor, int depth) {
  if (!object) return;
  // An object that gives access to its children does the visit itself. The return that follows
  // keeps it from being visited again through ZOTIJubVisitable.
  if (const ZOTIChildrenAccess_var children(object); children) {
    children->VisitComponents(visitor, depth);
    return;
  }
  // On this second route an object must be a parameter publisher as well as visitable; one that is
  // only visitable is passed over in silence.
  if (!ZOTIParmPublisher_var(object)) return;
  if (const ZOTIJubVisitable_var visitable(object); visitable) visitable->VisitChildren(visitor, depth);
}

ZOTIInstance_var ZOTJubExprServices::CreatePathElementObject(const ZOTBaseUnknown_var& object, const ZOTIType_var& type) {
  ZOTIType_var shown = type;
  if (!shown) {
    const ZOTITypeDictionaryInternal_var internal(ZOTGlobalFunctions::GetTypeDictionary());
    // A failed search may have touched the output, so shown is set back to null and the test below
    // sees one single failure case.
    if (!internal || FAILED(internal->FindType("ObjectPath", shown))) shown = nullptr;
  }
  // Without the type the element could not be made: no instance rather than a broken one.
  if (!shown) return nullptr;
  const ZOTVar<ZOTPathElementAsInstance> element = ZOTMakeNew<ZOTPathElementAsInstance>(object, shown);
  return ZOTIInstance_var(ZOTBaseUnknown_var(element.get()));
}

HRESULT ZOTJubExprServices::GetUnderlyingObject(const ZOTIInstance_var& instance, ZOTBaseUnknown_var& object) {
  // The output is cleared before the first test, so each E_FAIL leaves a null object and not the
  // caller's former value.
  object = nullptr;
  if (!instance) return E_FAIL;
  ZOTBaseUnknown* impl = instance->GetImpl(1);
  // The class name is compared exactly, and the next line relies on it: the result of the cast is
  // used there without a null test.
  if (!impl || std::string_view(impl->IsA()) != "ZOTPathElementAsInstance") return E_FAIL;
  object = ZOTDynamicCast<ZOTPathElementAsInstance>(impl)->GetUnderlyingObject();
  return S_OK;
}
