// The attribute accessors the host registers by name, and the interface they answer.
//
//   ZOTIAttributeComputed   an accessor: whether it serves an object, and the attributes it
//                           reads and writes for an instance that wraps another one; and, as
//                           the provider an attribute description names, the computation and
//                           the write of one attribute of an object (ZOTIAttributeAccess.h)
//   ZOTWibAccessorsMgt      the process-wide registry of accessors by name; an instance
//                           federation of the type T is served by the accessor named
//                           "ZOTInstanceFederation" followed by T's name
#pragma once

#include "ZOTIJubObjectAttributes.h"

#include <map>

class ZOTIAttributeComputed : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIAttributeComputed);
  // Whether the accessor serves object.
  virtual bool Accepts(const ZOTBaseUnknown_var& object) = 0;
  // The attribute name of instance, which wraps wrapped: a value or null; and its write.
  virtual ZOTIValue_var GetValue(const ZOTBaseUnknown_var& instance, const ZOTUnicodeString& name,
                                 const ZOTBaseUnknown_var& wrapped) = 0;
  virtual HRESULT SetValue(const ZOTBaseUnknown_var& instance, const ZOTUnicodeString& name, const ZOTIValue_var& value,
                           const ZOTBaseUnknown_var& wrapped) = 0;
  // As a provider: the attribute name of object, of the attribute's type: a new value or null;
  // and its write. An accessor that is no provider computes nothing (null, E_NOTIMPL).
  virtual ZOTIValue_var Compute(const ZOTBaseUnknown_var& /*object*/, const ZOTUnicodeString& /*name*/,
                                const ZOTIJubType_var& /*type*/) {
    return nullptr;
  }
  virtual HRESULT Write(const ZOTBaseUnknown_var& /*object*/, const ZOTUnicodeString& /*name*/,
                        const ZOTIJubType_var& /*type*/, const ZOTIValue_var& /*value*/) {
    return E_NOTIMPL;
  }
};
ZOT_DEFINE_IID(ZOTIAttributeComputed, 0x5a4f5445, 0x0007, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x41)
using ZOTIAttributeComputed_var = ZOTVar<ZOTIAttributeComputed>;

class ZOTWibAccessorsMgt {
public:
  // The accessor registered under name; null when there is none.
  static ZOTIAttributeComputed_var GetAccessor(const ZOTUnicodeString& name);
  // Host side: accessor serves name from now on (a null accessor removes it).
  static void SetAccessor(const ZOTUnicodeString& name, const ZOTIAttributeComputed_var& accessor);
  // The prefix of the accessors of instance federations.
  static constexpr const char* FederationPrefix = "ZOTInstanceFederation";
  // Tests and the end of a model: no accessor.
  static void ResetForTests();
};
