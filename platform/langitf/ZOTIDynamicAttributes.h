// What an in-memory instance offers beside ZOTIInstance.
//
//   ZOTIDynamicAttributes            attributes and extension types added and removed at run time
//   ZOTIInstanceModifiedAttributes   the record of what was added, modified and removed since the
//                                    record was last emptied
//   ZOTIKbeObject                    an attribute's own parameter
#pragma once

#include "ZOTIJubParm.h"

#include "ZOTListVal.h"

#include <vector>

using ZOTListValZOTIType_var = ZOTListVal<ZOTIType_var>;

class ZOTIDynamicAttributes : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIDynamicAttributes);
  // Adds the attribute name of type, valued from value (may be null); aggregate non-zero also
  // makes the object the value designates a component.
  virtual HRESULT Add(const ZOTUnicodeString& name, const ZOTIType_var& type, const ZOTIValue_var& value,
                      int aggregate) = 0;
  virtual HRESULT Remove(const ZOTUnicodeString& name) = 0;
  virtual HRESULT Rename(const ZOTUnicodeString& oldName, const ZOTUnicodeString& newName) = 0;
  virtual HRESULT AddTypeSupport(const ZOTIType_var& type) = 0;
  virtual HRESULT RemoveTypeSupport(const ZOTIType_var& type) = 0;
};
ZOT_DEFINE_IID(ZOTIDynamicAttributes, 0x5a4f5445, 0x0500, 0x0000, 0, 0, 0, 0, 0, 0, 0, 2)
using ZOTIDynamicAttributes_var = ZOTVar<ZOTIDynamicAttributes>;

class ZOTIInstanceModifiedAttributes : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIInstanceModifiedAttributes);
  // Each query fills its list (emptied first) in record order; flush non-zero empties the whole
  // record afterwards. E_FAIL when the instance records nothing.
  virtual HRESULT GetModifiedAttributes(ZOTListValZOTUnicodeString& names, int flush) = 0;
  virtual HRESULT RemoveModifiedTagOnAttribute(const ZOTUnicodeString& name) = 0;
  virtual HRESULT GetAddedExtensionTypes(ZOTListValZOTIType_var& types, int flush) = 0;
  virtual HRESULT GetAddedAttributes(ZOTListValZOTUnicodeString& names, int flush) = 0;
  virtual HRESULT GetSuppressedAttributes(ZOTListValZOTUnicodeString& names, int flush) = 0;
  virtual HRESULT GetSuppressedExtensionTypes(ZOTListValZOTIType_var& types, int flush) = 0;
  virtual void Flush() = 0;
};
ZOT_DEFINE_IID(ZOTIInstanceModifiedAttributes, 0x5a4f5445, 0x0500, 0x0000, 0, 0, 0, 0, 0, 0, 0, 3)
using ZOTIInstanceModifiedAttributes_var = ZOTVar<ZOTIInstanceModifiedAttributes>;

class ZOTIKbeObject : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIKbeObject);
  // The parameter of the attribute name, null when there is none.
  virtual ZOTIJubParm_var GetReferenceOnAttribute(const ZOTUnicodeString& name, int flag) = 0;
};
ZOT_DEFINE_IID(ZOTIKbeObject, 0x5a4f5445, 0x0500, 0x0000, 0, 0, 0, 0, 0, 0, 0, 4)
using ZOTIKbeObject_var = ZOTVar<ZOTIKbeObject>;
