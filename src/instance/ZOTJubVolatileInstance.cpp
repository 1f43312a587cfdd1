// The volatile instance and its rows.
#include "ZOTJubVolatileInstance.h"

#include "ZOTJubContext.h"
#include "ZOTJubInstanceTies.h"
#include "ZOTJubParmUndefined.h"
#include "ZOTJubRegistration.h"


// Adds to ZOTJubInstance a special case for repeated attribute names and a one-way switch. Add and
// the switch share optimized_: once it is set, Add goes straight to the base, and nothing here
// clears it.
ZOT_DEFINE_CLASS(ZOTJubVolatileInstance, ZOTMetaClass::Implementation, ZOTJubInstance::MetaObject(), "ZOTNull",
                 "ZOTFormulary")

void ZOTJubRegisterVolatileInstanceRows() { ZOTJubRegisterInstanceAdapterRows<ZOTJubVolatileInstance>(); }

ZOTJubVolatileInstance::ZOTJubVolatileInstance(const ZOTUnicodeString& name, const ZOTIType_var& type, unsigned char)
    : ZOTJubInstance(name, type, nullptr, nullptr, 1) {
  ZOTJubRegisterLibrary();
}

HRESULT ZOTJubVolatileInstance::Add(const ZOTUnicodeString& name, const ZOTIType_var& type, const ZOTIValue_var& value,
                                    int aggregate) {
  // The type is compared by its implementation, and a null type does not count as undefined.
  const bool undefined = type && type->GetImpl(1) == ZOTIType_var(ZOTJubContext::UndefinedType)->GetImpl(1);
  if (!optimized_ && undefined && aggregate == 0 && FindAttributeByName(name)) {
    // This path leaves the base's Add out, and the value argument is not used: the placeholder
    // starts unset.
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
