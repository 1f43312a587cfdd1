// Forwarding adapters (TIE) and direct answers (BOA) of the registry's rows.
//
// A TIE adapter is a separate object that answers one interface for a component and forwards
// each operation to the implementing object (the component or one of its extensions). The
// adapter holds one reference on the component; the component caches the adapter without a
// reference, and the adapter leaves that cache when it dies, so there is no cycle. A BOA row
// answers with the implementing object itself (it derives from the interface).
//
// Writing an adapter for interface ZOTIFoo:
//   template <class T>
//   class TIEZOTIFoo : public ZOTTie<ZOTIFoo, T> {
//   public:
//     using ZOTTie<ZOTIFoo, T>::ZOTTie;
//     HRESULT Bar(int x) override { return this->Impl()->Bar(x); }
//   };
// and registering a row:
//   ZOT_DEFINE_CREATE_TIE(ZOTIFoo, ZOTMyClass, TIEZOTIFoo<ZOTMyClass>)   // CreateTIEZOTIFooZOTMyClass
//   ZOT_DEFINE_CREATE_BOA(ZOTIBar, ZOTMyClass)                           // CreateBOAZOTIBarZOTMyClass
//   ZOTFillDictionary::RegisterRow(ZOTMyClass::MetaObject(), ZOTIFoo::ClassIID(),
//                                  CreateTIEZOTIFooZOTMyClass, ZOTFillDictionary::TIE);
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTFillDictionary.h"

// What every adapter keeps: the component (one reference), the implementation and the identifier
// under which the component caches it.
class ZOTTieBase : public virtual ZOTBaseUnknown {
public:
  ZOTBaseUnknown* TieComponent() const { return component_; }
  ZOTBaseUnknown* TieImpl() const { return impl_; }
  const ZOTIID& TieIID() const { return iid_; }
  // Class tests on an adapter are those of the object it forwards to.
  const ZOTMetaClass* GetMetaObject() const override;

  // Binds a new adapter to its component and caches it there as asInterface (called once, by
  // the creation function of the row).
  void TieBind(ZOTBaseUnknown* component, ZOTBaseUnknown* impl, const ZOTIID& iid, void* asInterface);

  // An adapter is bound to one component: it is never copied.
  ZOTTieBase(const ZOTTieBase&) = delete;
  ZOTTieBase& operator=(const ZOTTieBase&) = delete;

protected:
  ZOTTieBase() {   // GetImpl knows an adapter without a cast
    core_.tie = this;
    core_.Recount();
  }
  ~ZOTTieBase() override;   // leaves the component's cache, then releases the component

private:
  ZOTBaseUnknown* component_ = nullptr;
  ZOTBaseUnknown* impl_ = nullptr;
  ZOTIID iid_{};
};

template <class I, class T>
class ZOTTie : public I, public ZOTTieBase {
public:
  explicit ZOTTie(T* impl) : impl_(impl) {}
  T* Impl() const { return impl_; }
  using ZOTTieBase::GetMetaObject;
protected:
  ~ZOTTie() override = default;
private:
  T* impl_;
};

// The creation functions of the rows.
template <class I, class T>
ZOTBaseUnknown* ZOTCreateBOA(ZOTBaseUnknown*, ZOTBaseUnknown* impl, void** asInterface) {
  T* t = ZOTDynamicCast<T>(impl);
  if (!t) return nullptr;
  I& i = *t;
  i.AddRef();
  *asInterface = &i;
  return &static_cast<ZOTBaseUnknown&>(i);
}

template <class I, class T, class Adapter>
ZOTBaseUnknown* ZOTCreateTIE(ZOTBaseUnknown* component, ZOTBaseUnknown* impl, void** asInterface) {
  T* t = ZOTDynamicCast<T>(impl);
  if (!t) return nullptr;
  // References, not pointers: the conversions through virtual bases need no null test.
  Adapter& a = *new Adapter(t);
  I& i = a;
  ZOTTieBase& base = a;
  base.TieBind(component, impl, I::ClassIID(), &i);
  *asInterface = &i;
  return &base;
}

#define ZOT_DEFINE_CREATE_BOA(Interface, Class)                                                    \
  inline ZOTBaseUnknown* CreateBOA##Interface##Class(ZOTBaseUnknown* c, ZOTBaseUnknown* i, void** o) { \
    return ZOTCreateBOA<Interface, Class>(c, i, o);                                                 \
  }
#define ZOT_DEFINE_CREATE_TIE(Interface, Class, ...)                                               \
  inline ZOTBaseUnknown* CreateTIE##Interface##Class(ZOTBaseUnknown* c, ZOTBaseUnknown* i, void** o) { \
    return ZOTCreateTIE<Interface, Class, __VA_ARGS__>(c, i, o);                                    \
  }
