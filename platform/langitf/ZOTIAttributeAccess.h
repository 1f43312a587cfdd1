// ZOTIAttributeAccess: a provider of attributes. An attribute description that names an access
// implementation is served by the object of that name (ZOTInstantiateComponent): it answers
// ZOTIAttributeAccess, or ZOTIAttributeComputed (ZOTWibAccessorsMgt.h) for a computed attribute.
// ZOTJubSharedServices::GetValue and SetValue ask it instead of the instance.
#pragma once

#include "ZOTIJubObjectAttributes.h"

class ZOTIAttributeAccess : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIAttributeAccess);
  // The attribute name of instance: a new value (the caller's), or null.
  virtual ZOTIValue_var Read(const ZOTBaseUnknown_var& instance, const ZOTUnicodeString& name) = 0;
  // Writes the attribute: an HRESULT.
  virtual HRESULT Write(const ZOTBaseUnknown_var& instance, const ZOTUnicodeString& name,
                        const ZOTIValue_var& value) = 0;
};
ZOT_DEFINE_IID(ZOTIAttributeAccess, 0x5a4f5445, 0x0007, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x40)
using ZOTIAttributeAccess_var = ZOTVar<ZOTIAttributeAccess>;
