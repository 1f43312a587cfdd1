// ZOTIJubParmContext: a parameter whose shown text depends on the object it is read from (a
// name relative to that object, say). Whoever shows it on an object's behalf gives it that
// object first.
#pragma once

#include "ZOTBaseUnknown.h"

class ZOTIJubParmContext : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubParmContext);
  virtual HRESULT SetContextObject(const ZOTBaseUnknown_var& object) = 0;
};
ZOT_DEFINE_IID(ZOTIJubParmContext, 0x5a4f5445, 0x0312, 0x0000, 0, 0, 0, 0, 0, 0, 0, 3)
using ZOTIJubParmContext_var = ZOTVar<ZOTIJubParmContext>;
