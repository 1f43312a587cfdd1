// ZOTJubExprServices: the volatile instances and the lists the engine makes, and the visits of
// the components of objects.
#include "ZOTJubExprServices.h"

#include "ZOTEnv.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubInstance.h"
#include "ZOTJubPLMProxy.h"
#include "ZOTJubVolatileInstance.h"
#include "ZOTPLMComponent.h"
#include "ZOTWibLightList.h"
#include "ZOTWibListServices.h"


namespace {
bool ClassicLists() { return ZOTCachedSwitch::IsDefined("WibGraphUseJubList"); }
}  // namespace

ZOTIList_var ZOTJubExprServices::CreateLightList(const ZOTUnicodeString& name) {
  if (ClassicLists()) return ZOTJubGlobalFunctions::GetVolatileFactory()->CreateList(name);
  ZOTVar<ZOTWibLightList> light = ZOTMakeNew<ZOTWibLightList>(name);
  return ZOTIList_var(static_cast<ZOTIList*>(light.get()));
}

HRESULT ZOTJubExprServices::CopyLightList(const ZOTIList_var& source, ZOTIList_var& target) {
  if (ClassicLists()) return ZOTWibListServices::CreateVolatileListCopy(source, target);
  return ZOTWibListServices::CopyListWith(source, target, CreateLightList);
}

ZOTIInstance_var ZOTJubExprServices::CreateInternalVolatileInstance(const ZOTUnicodeString& name,
                                                                    const ZOTIType_var& type, unsigned char flag) {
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
  if (const ZOTIChildrenAccess_var children(object); children) {
    children->VisitComponents(visitor, depth);
    return;
  }
  if (!ZOTIParmPublisher_var(object)) return;
  if (const ZOTIJubVisitable_var visitable(object); visitable) visitable->VisitChildren(visitor, depth);
}
