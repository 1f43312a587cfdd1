// What the engine asks of host objects whose attributes a program reads or writes.
//
//   ZOTIAlias              the name under which an object is shown to users
//   ZOTIVolatileInstance   an in-memory instance of the language; an unprotected one may
//                          always be modified
//   ZOTIInstance           an object as the language sees it: its type and its attribute
//                          values, read and written by name
// The engine reads and writes attribute values through ZOTJubSharedServices::GetValue and
// SetValue, which reach ZOTIInstance unless the host installed an access of its own.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTIJubInst.h"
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

class ZOTIInstance : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIInstance);
  // The object's main type; null when it has none.
  virtual ZOTIType_var Type() = 0;
  // The attribute's value, null when the object has no such attribute. An attribute that is a
  // parameter answers the parameter itself (which reads as its value).
  virtual ZOTIValue_var GetValue(const ZOTUnicodeString& name) = 0;
  virtual HRESULT SetValue(const ZOTUnicodeString& name, const ZOTIValue_var& value) = 0;
};
ZOT_DEFINE_IID(ZOTIInstance, 0x5a4f5445, 0x0311, 0x0000, 0, 0, 0, 0, 0, 0, 0, 7)
using ZOTIInstance_var = ZOTVar<ZOTIInstance>;
