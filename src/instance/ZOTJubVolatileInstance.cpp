// The volatile instance and its rows.
#include "ZOTJubVolatileInstance.h"

#include "ZOTJubContext.h"
#include "ZOTJubInstanceTies.h"
#include "ZOTJubParmUndefined.h"
#include "ZOTJubRegistration.h"


ZOT_DEFINE_CLASS(ZOTJubVolatileInstance, ZOTMetaClass::Implementation, ZOTJubInstance::MetaObject(), "ZOTNull",
                 "ZOTFormulary")

ZOT_DEFINE_CREATE_TIE(ZOTIAlias, ZOTJubVolatileInstance, TIEZOTIAlias<ZOTJubVolatileInstance>)
ZOT_DEFINE_CREATE_TIE(ZOTIAttributesDescription, ZOTJubVolatileInstance,
                      TIEZOTIAttributesDescription<ZOTJubVolatileInstance>)
ZOT_DEFINE_CREATE_TIE(ZOTIChildrenAccess, ZOTJubVolatileInstance, TIEZOTIChildrenAccess<ZOTJubVolatileInstance>)
ZOT_DEFINE_CREATE_TIE(ZOTIDynamicAttributes, ZOTJubVolatileInstance, TIEZOTIDynamicAttributes<ZOTJubVolatileInstance>)
ZOT_DEFINE_CREATE_TIE(ZOTIInstance, ZOTJubVolatileInstance, TIEZOTIInstance<ZOTJubVolatileInstance>)
ZOT_DEFINE_CREATE_TIE(ZOTIInstanceModifiedAttributes, ZOTJubVolatileInstance,
                      TIEZOTIInstanceModifiedAttributes<ZOTJubVolatileInstance>)
ZOT_DEFINE_CREATE_TIE(ZOTIKbeObject, ZOTJubVolatileInstance, TIEZOTIKbeObject<ZOTJubVolatileInstance>)
ZOT_DEFINE_CREATE_TIE(ZOTIVolatileInstance, ZOTJubVolatileInstance, TIEZOTIVolatileInstance<ZOTJubVolatileInstance>)
ZOT_DEFINE_CREATE_TIE(ZOTIJubObject, ZOTJubVolatileInstance, TIEZOTIJubObject<ZOTJubVolatileInstance>)

void ZOTJubRegisterVolatileInstanceRows() {
  struct Row {
    const ZOTIID& iid;
    const char* name;
    ZOTCreateFunction create;
  };
  const Row rows[] = {
      {IID_ZOTIAlias, "ZOTIAlias", CreateTIEZOTIAliasZOTJubVolatileInstance},
      {IID_ZOTIAttributesDescription, "ZOTIAttributesDescription",
       CreateTIEZOTIAttributesDescriptionZOTJubVolatileInstance},
      {IID_ZOTIChildrenAccess, "ZOTIChildrenAccess", CreateTIEZOTIChildrenAccessZOTJubVolatileInstance},
      {IID_ZOTIDynamicAttributes, "ZOTIDynamicAttributes", CreateTIEZOTIDynamicAttributesZOTJubVolatileInstance},
      {IID_ZOTIInstance, "ZOTIInstance", CreateTIEZOTIInstanceZOTJubVolatileInstance},
      {IID_ZOTIInstanceModifiedAttributes, "ZOTIInstanceModifiedAttributes",
       CreateTIEZOTIInstanceModifiedAttributesZOTJubVolatileInstance},
      {IID_ZOTIKbeObject, "ZOTIKbeObject", CreateTIEZOTIKbeObjectZOTJubVolatileInstance},
      {IID_ZOTIVolatileInstance, "ZOTIVolatileInstance", CreateTIEZOTIVolatileInstanceZOTJubVolatileInstance},
      {IID_ZOTIJubObject, "ZOTIJubObject", CreateTIEZOTIJubObjectZOTJubVolatileInstance},
  };
  for (const Row& row : rows) {
    ZOTFillDictionary::RegisterInterface(row.iid, row.name);
    ZOTFillDictionary::RegisterRow(ZOTJubVolatileInstance::MetaObject(), row.iid, row.create, ZOTFillDictionary::TIE);
  }
}

ZOTJubVolatileInstance::ZOTJubVolatileInstance(const ZOTUnicodeString& name, const ZOTIType_var& type, unsigned char)
    : ZOTJubInstance(name, type, nullptr, nullptr, 1) {
  ZOTJubRegisterLibrary();
}

HRESULT ZOTJubVolatileInstance::Add(const ZOTUnicodeString& name, const ZOTIType_var& type, const ZOTIValue_var& value,
                                    int aggregate) {
  const bool undefined = type && type->GetImpl(1) == ZOTIType_var(ZOTJubContext::UndefinedType)->GetImpl(1);
  if (!optimized_ && undefined && aggregate == 0 && FindAttributeByName(name)) {
    ZOTVar<ZOTJubParmUndefined> placeholder = ZOTMakeNew<ZOTJubParmUndefined>(ZOTJubContext::UndefinedType, name);
    placeholder->SetUserAccess(ZOTIJubParm::Dynamic);
    Attributes().Append(ZOTBaseUnknown_var(static_cast<ZOTIJubParm*>(placeholder.get())));
    return S_OK;
  }
  return ZOTJubInstance::Add(name, type, value, aggregate);
}

void ZOTJubVolatileInstance::WorkInOptimizedMode() {
  optimized_ = 1;
  SetTracking(0);
}
