// What the engine asks of host objects whose attributes a program reads or writes.
//
//   ZOTIAlias              the name under which an object is shown to users
//   ZOTIVolatileInstance   an in-memory instance of the language; an unprotected one may
//                          always be modified
//   ZOTIInstance           an object as the language sees it: its type and its attribute
//                          values, read and written by name, its owner, the types it supports,
//                          and the notices its listeners receive
//   ZOTIInstanceListener   told of the changes of the instances it listens to
// The engine reads and writes attribute values through ZOTJubSharedServices::GetValue and
// SetValue, which reach ZOTIInstance unless the host installed an access of its own.
//
// The operations beyond the first ones of each interface have neutral answers, so that a host
// object answering only what it needs stays short; the engine's instances answer all of them
// (ZOTWibInstanceAdapter.h).
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTIJubInst.h"
#include "ZOTUnicodeString.h"

#include <vector>

class ZOTIAlias : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIAlias);
  virtual ZOTUnicodeString GetAlias() = 0;
  // Renames the object for users; an object whose alias is fixed ignores it.
  virtual void SetAlias(const ZOTUnicodeString&) {}
};
ZOT_DEFINE_IID(ZOTIAlias, 0x5a4f5445, 0x0311, 0x0000, 0, 0, 0, 0, 0, 0, 0, 3)
using ZOTIAlias_var = ZOTVar<ZOTIAlias>;

class ZOTIVolatileInstance : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIVolatileInstance);
  // 0 when the instance may be modified whatever the evaluation context says.
  virtual int ShouldBeProtected() = 0;
  // Non-zero when any extension type may be added to the instance.
  virtual unsigned char CanBeExtendedByAnykindOfExtension() { return 0; }
  // Writes a read-only attribute with the access code that allows it (E_INVALIDARG for a wrong
  // name or code).
  virtual HRESULT SetValueOnProtectedAttribute(const ZOTUnicodeString& /*name*/, const ZOTUnicodeString& /*code*/,
                                               const ZOTIValue_var& /*value*/) {
    return E_NOTIMPL;
  }
  // Records the attribute as modified without writing it.
  virtual HRESULT ForceAttributeModification(const ZOTUnicodeString& /*name*/) { return E_NOTIMPL; }
};
ZOT_DEFINE_IID(ZOTIVolatileInstance, 0x5a4f5445, 0x0311, 0x0000, 0, 0, 0, 0, 0, 0, 0, 5)
using ZOTIVolatileInstance_var = ZOTVar<ZOTIVolatileInstance>;

class ZOTIInstance;

// What a listener is told: the kind of change, the attribute (or type, or event) name and, for
// a changed attribute, its value.
struct ZOTInstanceNotice {
  enum Kind {
    AttributeChanged = 1,
    DynamicAttributeAdded = 2,
    DynamicAttributeRemoved = 3,
    DynamicAttributeRenamed = 4,   // name the old name, newName the new one
    Removed = 5,
    Modification = 6,
    TypeChanged = 7,
    SpecificEvent = 8,
    DisciplineChanged = 9,         // name the new discipline
  };
  Kind kind = AttributeChanged;
  ZOTUnicodeString name, newName;
  ZOTIValue_var value;
};

class ZOTIInstanceListener : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIInstanceListener);
  virtual void Notify(ZOTIInstance* instance, const ZOTInstanceNotice& notice) = 0;
};
ZOT_DEFINE_IID(ZOTIInstanceListener, 0x5a4f5445, 0x0500, 0x0000, 0, 0, 0, 0, 0, 0, 0, 5)
using ZOTIInstanceListener_var = ZOTVar<ZOTIInstanceListener>;

class ZOTIInstance : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIInstance);
  // The object's main type; null when it has none.
  virtual ZOTIType_var Type() = 0;
  // The attribute's value, null when the object has no such attribute. An attribute that is a
  // parameter answers the parameter itself (which reads as its value).
  virtual ZOTIValue_var GetValue(const ZOTUnicodeString& name) = 0;
  virtual HRESULT SetValue(const ZOTUnicodeString& name, const ZOTIValue_var& value) = 0;

  // The name the object is known by inside its owner; empty when it has none.
  virtual ZOTUnicodeString GetLogicalName() { return ZOTUnicodeString(); }
  virtual HRESULT SetLogicalName(const ZOTUnicodeString&) { return E_NOTIMPL; }
  virtual ZOTJub::Boolean IsPublic() { return ZOTJub::False; }
  // Whether the object supports type: its main type or one of the types it lists, or a type
  // they derive from.
  virtual ZOTJub::Boolean IsSupporting(const ZOTIType_var& type) {
    if (!type) return ZOTJub::False;
    std::vector<ZOTIType_var> types;
    ListSupportedTypes(types);
    for (const ZOTIType_var& t : types)
      if (t && t->IsaKindOfType(type)) return ZOTJub::True;
    return ZOTJub::False;
  }
  // Appends the main type, then the other supported types.
  virtual HRESULT ListSupportedTypes(std::vector<ZOTIType_var>& types) {
    if (ZOTIType_var main = Type()) types.push_back(main);
    return S_OK;
  }
  virtual HRESULT AddInstanceListener(const ZOTIInstanceListener_var&) { return E_NOTIMPL; }
  virtual HRESULT RemoveInstanceListener(const ZOTIInstanceListener_var&) { return E_NOTIMPL; }
  // Notices to the listeners (nothing without listeners).
  virtual HRESULT AdviseAttributeChanged(const ZOTUnicodeString&, const ZOTIValue_var&) { return S_OK; }
  virtual HRESULT AdviseDynamicAttributeAdded(const ZOTUnicodeString&) { return S_OK; }
  virtual HRESULT AdviseDynamicAttributeRemoved(const ZOTUnicodeString&) { return S_OK; }
  virtual HRESULT AdviseDynamicAttributeRenamed(const ZOTUnicodeString&, const ZOTUnicodeString&) { return S_OK; }
  virtual HRESULT AdviseRemoved() { return S_OK; }
  virtual HRESULT AdviseModification() { return S_OK; }
  virtual HRESULT AdviseTypeChanged() { return S_OK; }
  // The instance that owns this one (one reference for the caller), null for none.
  virtual ZOTVar<ZOTIInstance> GetOwner() { return nullptr; }
  virtual HRESULT AdviseSpecificEvent(const ZOTUnicodeString&) { return S_OK; }
};
ZOT_DEFINE_IID(ZOTIInstance, 0x5a4f5445, 0x0311, 0x0000, 0, 0, 0, 0, 0, 0, 0, 7)
using ZOTIInstance_var = ZOTVar<ZOTIInstance>;
