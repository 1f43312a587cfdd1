// What the engine asks of host objects whose attributes a program reads or writes.
//
//   ZOTIAlias              the name under which an object is shown to users
//   ZOTIVolatileInstance   an in-memory instance of the language; an unprotected one may
//                          always be modified
// The attribute values themselves go through ZOTJubSharedServices::GetValue and SetValue.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTUnicodeString.h"

class ZOTIAlias : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIAlias);
  virtual ZOTUnicodeString GetAlias() = 0;
};
ZOT_DEFINE_IID(ZOTIAlias, 0x5a4f5445, 0x0311, 0x0000, 0, 0, 0, 0, 0, 0, 0, 3)
using ZOTIAlias_var = ZOTVar<ZOTIAlias>;

class ZOTIVolatileInstance : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIVolatileInstance);
  // 0 when the instance may be modified whatever the evaluation context says.
  virtual int ShouldBeProtected() = 0;
};
ZOT_DEFINE_IID(ZOTIVolatileInstance, 0x5a4f5445, 0x0311, 0x0000, 0, 0, 0, 0, 0, 0, 0, 5)
using ZOTIVolatileInstance_var = ZOTVar<ZOTIVolatileInstance>;
