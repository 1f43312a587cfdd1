// The product structure as the engine navigates it.
//
//   ZOTIPLMNavReference     a reference: its representation instances
//   ZOTIPLMNavInstance      an instance: the reference it instantiates
//   ZOTIPLMNavRepReference  a representation reference
//   ZOTIPLMNavRepInstance   a representation instance: the representation reference it instantiates
//   ZOTIAdpPLMIdentificator how one PLM object is identified: simple or not, its physical id
//   ZOTIPLMComponent        any PLM object: its kind in the product structure, its identificator
//   (ZOTILinkableObject, an object a link can point at, is in ZOTIWibResources.h)
//   ZOTIPLMLinkable         maps a linkable object to the object of the product structure behind it
//   ZOTIWibProductOptional  the optional product services of the type dictionary: preparing an
//                           object for navigation, publications by context and name
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTIWibResources.h"
#include "ZOTListVal.h"
#include "ZOTUnicodeString.h"

class ZOTIPLMNavReference : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIPLMNavReference);
  // Appends the representation instances under the reference; the two settings choose what is
  // listed (1, 3: the representation instances of the reference itself).
  virtual HRESULT ListRepInstances(ZOTListValZOTBaseUnknown_var& instances, int first, int second) = 0;
  // Appends the instances of this reference (where it is placed); E_FAIL when it cannot tell.
  virtual HRESULT ListInstances(ZOTListValZOTBaseUnknown_var&) { return E_FAIL; }
  // Appends its child entities (instances and representation instances under it).
  virtual HRESULT ListChildren(ZOTListValZOTBaseUnknown_var& children, int first, int second) {
    return ListRepInstances(children, first, second);
  }
};
ZOT_DEFINE_IID(ZOTIPLMNavReference, 0x5a4f5445, 0x0810, 0x0000, 0, 0, 0, 0, 0, 0, 0, 1)
using ZOTIPLMNavReference_var = ZOTVar<ZOTIPLMNavReference>;

class ZOTIPLMNavInstance : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIPLMNavInstance);
  // The reference the instance instantiates (null when none).
  virtual ZOTBaseUnknown_var GetReferenceInstanceOf() = 0;
  // The reference that aggregates the instance (null when none).
  virtual ZOTBaseUnknown_var GetAggregatingReference() { return nullptr; }
};
ZOT_DEFINE_IID(ZOTIPLMNavInstance, 0x5a4f5445, 0x0810, 0x0000, 0, 0, 0, 0, 0, 0, 0, 2)
using ZOTIPLMNavInstance_var = ZOTVar<ZOTIPLMNavInstance>;

class ZOTIPLMNavRepReference : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIPLMNavRepReference);
  // Appends the representation instances of this representation; E_FAIL when it cannot tell.
  virtual HRESULT ListRepInstances(ZOTListValZOTBaseUnknown_var&) { return E_FAIL; }
};
ZOT_DEFINE_IID(ZOTIPLMNavRepReference, 0x5a4f5445, 0x0810, 0x0000, 0, 0, 0, 0, 0, 0, 0, 3)
using ZOTIPLMNavRepReference_var = ZOTVar<ZOTIPLMNavRepReference>;

class ZOTIPLMNavRepInstance : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIPLMNavRepInstance);
  // The representation reference the instance instantiates (null when none).
  virtual ZOTBaseUnknown_var GetRepReferenceInstanceOf() = 0;
  // The reference that aggregates the instance (null when none).
  virtual ZOTBaseUnknown_var GetAggregatingReference() { return nullptr; }
};
ZOT_DEFINE_IID(ZOTIPLMNavRepInstance, 0x5a4f5445, 0x0810, 0x0000, 0, 0, 0, 0, 0, 0, 0, 4)
using ZOTIPLMNavRepInstance_var = ZOTVar<ZOTIPLMNavRepInstance>;

class ZOTIAdpPLMIdentificator : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIAdpPLMIdentificator);
  virtual bool IsSimple() const = 0;
  virtual ZOTUnicodeString PhysicalId() const = 0;
};
ZOT_DEFINE_IID(ZOTIAdpPLMIdentificator, 0x5a4f5445, 0x0320, 0x0000, 0, 0, 0, 0, 0, 0, 0, 1)
using ZOTIAdpPLMIdentificator_var = ZOTVar<ZOTIAdpPLMIdentificator>;

class ZOTIPLMComponent : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIPLMComponent);
  // The kind of product-structure object ("reference", "instance", ...); empty for a PLM
  // object outside the product structure.
  virtual ZOTUnicodeString GetPLMKind() { return ZOTUnicodeString(); }
  // The component's identificator: S_OK, or E_FAIL and null when it has none.
  virtual HRESULT GetAdpID(ZOTIAdpPLMIdentificator_var& identificator) {
    identificator = nullptr;
    return E_FAIL;
  }
};
ZOT_DEFINE_IID(ZOTIPLMComponent, 0x5a4f5445, 0x0810, 0x0000, 0, 0, 0, 0, 0, 0, 0, 5)
using ZOTIPLMComponent_var = ZOTVar<ZOTIPLMComponent>;

class ZOTIPLMLinkable : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIPLMLinkable);
  // The object of the product structure behind linkable (null when none).
  virtual HRESULT MapToObject(const ZOTBaseUnknown_var& linkable, ZOTBaseUnknown_var& object) = 0;
};
ZOT_DEFINE_IID(ZOTIPLMLinkable, 0x5a4f5445, 0x0810, 0x0000, 0, 0, 0, 0, 0, 0, 0, 7)
using ZOTIPLMLinkable_var = ZOTVar<ZOTIPLMLinkable>;

class ZOTIWibProductOptional : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIWibProductOptional);
  // Whether the product structure is loaded.
  virtual int IsAvailable() = 0;
  // Makes object ready to be navigated (mode 0 for a walk, 1 for a resource).
  virtual HRESULT Prepare(const ZOTBaseUnknown_var& object, int mode) = 0;
  // The publication named name of the reference context; E_FAIL and null when none.
  virtual HRESULT FindPublication(const ZOTBaseUnknown_var& context, const ZOTUnicodeString& name,
                                  ZOTBaseUnknown_var& publication) = 0;
  // The object a publication publishes.
  virtual HRESULT GetPublishedObject(const ZOTBaseUnknown_var& publication, ZOTBaseUnknown_var& object) = 0;
};
ZOT_DEFINE_IID(ZOTIWibProductOptional, 0x5a4f5445, 0x0810, 0x0000, 0, 0, 0, 0, 0, 0, 0, 8)
using ZOTIWibProductOptional_var = ZOTVar<ZOTIWibProductOptional>;
