// The forwarding adapters through which the in-memory instance classes answer the host's
// interfaces; each operation goes to T's operation of the same name. A class registers its own
// rows (ZOT_DEFINE_CREATE_TIE with its name); ZOTIInstance's adapter is the instance base's
// (ZOTWibInstanceAdapter.h).
#pragma once

#include "ZOTIAttributesDescription.h"
#include "ZOTIChildrenAccess.h"
#include "ZOTFillDictionary.h"
#include "ZOTIDynamicAttributes.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTWibInstanceAdapter.h"

// Holds no state: Impl() gives the T behind the adapter and the call goes on to it. The match is
// by name at compile time, so T need not derive from the interface nor make its methods virtual; a
// method that is missing or cannot take these arguments stops the build once the adapter is used
// for that T.
template <class T>
class TIEZOTIAlias : public ZOTTie<ZOTIAlias, T> {
public:
  using ZOTTie<ZOTIAlias, T>::ZOTTie;
  void SetAlias(const ZOTUnicodeString& name) override { this->Impl()->SetAlias(name); }
  ZOTUnicodeString GetAlias() override { return this->Impl()->GetAlias(); }
};

// The descriptions come back as pointers straight from T; the adapter neither allocates nor
// releases them, so their ownership is whatever T's methods define.
template <class T>
class TIEZOTIAttributesDescription : public ZOTTie<ZOTIAttributesDescription, T> {
public:
  using ZOTTie<ZOTIAttributesDescription, T>::ZOTTie;
  // The list is passed as the pointer it came in as, without a null test, so T has to cope with
  // what the caller gives.
  HRESULT List(ZOTListValZOTAttributeInfos* list, int inherited) override { return this->Impl()->List(list, inherited); }
  HRESULT FindByName(const ZOTUnicodeString& name, ZOTAttributeInfos*& infos) override {
    return this->Impl()->FindByName(name, infos);
  }
  HRESULT FindByNLSName(const ZOTUnicodeString& name, ZOTAttributeInfos*& infos) override {
    return this->Impl()->FindByNLSName(name, infos);
  }
};

// The way an instance becomes a component of another: ZOTJubInstance::InstanciateVolatileInstance2
// asks the father for this interface and calls AddComponent, which ends in the father's own
// method.
template <class T>
class TIEZOTIChildrenAccess : public ZOTTie<ZOTIChildrenAccess, T> {
public:
  using ZOTTie<ZOTIChildrenAccess, T>::ZOTTie;
  HRESULT VisitComponents(const ZOTIVisitor_var& visitor, int recursive) override {
    return this->Impl()->VisitComponents(visitor, recursive);
  }
  HRESULT AddComponent(const ZOTBaseUnknown_var& component) override { return this->Impl()->AddComponent(component); }
  HRESULT RemoveComponent(const ZOTBaseUnknown_var& component) override {
    return this->Impl()->RemoveComponent(component);
  }
  ZOTJub::Boolean AllowAppend() override { return this->Impl()->AllowAppend(); }
};

// Result codes pass through unchanged, S_FALSE included. ZOTJubInstance answers S_FALSE when it
// already supports the type to add, and SUCCEEDED takes that for success, so a caller that cares
// must compare with S_OK.
template <class T>
class TIEZOTIDynamicAttributes : public ZOTTie<ZOTIDynamicAttributes, T> {
public:
  using ZOTTie<ZOTIDynamicAttributes, T>::ZOTTie;
  HRESULT Add(const ZOTUnicodeString& name, const ZOTIType_var& type, const ZOTIValue_var& value,
              int aggregate) override {
    return this->Impl()->Add(name, type, value, aggregate);
  }
  HRESULT Remove(const ZOTUnicodeString& name) override { return this->Impl()->Remove(name); }
  HRESULT Rename(const ZOTUnicodeString& oldName, const ZOTUnicodeString& newName) override {
    return this->Impl()->Rename(oldName, newName);
  }
  HRESULT AddTypeSupport(const ZOTIType_var& type) override { return this->Impl()->AddTypeSupport(type); }
  HRESULT RemoveTypeSupport(const ZOTIType_var& type) override { return this->Impl()->RemoveTypeSupport(type); }
};

// A nonzero flush may empty more than the list being asked for: in ZOTJubInstance,
// GetAddedExtensionTypes with flush empties the whole record, attributes included. To read several
// lists, pass 0 until the last call, or call Flush at the end.
template <class T>
class TIEZOTIInstanceModifiedAttributes : public ZOTTie<ZOTIInstanceModifiedAttributes, T> {
public:
  using ZOTTie<ZOTIInstanceModifiedAttributes, T>::ZOTTie;
  HRESULT GetModifiedAttributes(ZOTListValZOTUnicodeString& names, int flush) override {
    return this->Impl()->GetModifiedAttributes(names, flush);
  }
  HRESULT RemoveModifiedTagOnAttribute(const ZOTUnicodeString& name) override {
    return this->Impl()->RemoveModifiedTagOnAttribute(name);
  }
  HRESULT GetAddedExtensionTypes(ZOTListValZOTIType_var& types, int flush) override {
    return this->Impl()->GetAddedExtensionTypes(types, flush);
  }
  HRESULT GetAddedAttributes(ZOTListValZOTUnicodeString& names, int flush) override {
    return this->Impl()->GetAddedAttributes(names, flush);
  }
  HRESULT GetSuppressedAttributes(ZOTListValZOTUnicodeString& names, int flush) override {
    return this->Impl()->GetSuppressedAttributes(names, flush);
  }
  HRESULT GetSuppressedExtensionTypes(ZOTListValZOTIType_var& types, int flush) override {
    return this->Impl()->GetSuppressedExtensionTypes(types, flush);
  }
  void Flush() override { this->Impl()->Flush(); }
};

// Name and flag go to T as they are; what kind of reference comes back, or null, is T's choice.
template <class T>
class TIEZOTIKbeObject : public ZOTTie<ZOTIKbeObject, T> {
public:
  using ZOTTie<ZOTIKbeObject, T>::ZOTTie;
  ZOTIJubParm_var GetReferenceOnAttribute(const ZOTUnicodeString& name, int flag) override {
    return this->Impl()->GetReferenceOnAttribute(name, flag);
  }
};

// Each class sets its own protection policy behind this interface. ZOTJubInstanceFederation, for
// one, answers 0 to ShouldBeProtected and E_INVALIDARG to both modifying operations.
template <class T>
class TIEZOTIVolatileInstance : public ZOTTie<ZOTIVolatileInstance, T> {
public:
  using ZOTTie<ZOTIVolatileInstance, T>::ZOTTie;
  int ShouldBeProtected() override { return this->Impl()->ShouldBeProtected(); }
  unsigned char CanBeExtendedByAnykindOfExtension() override { return this->Impl()->CanBeExtendedByAnykindOfExtension(); }
  HRESULT SetValueOnProtectedAttribute(const ZOTUnicodeString& name, const ZOTUnicodeString& code,
                                       const ZOTIValue_var& value) override {
    return this->Impl()->SetValueOnProtectedAttribute(name, code, value);
  }
  HRESULT ForceAttributeModification(const ZOTUnicodeString& name) override {
    return this->Impl()->ForceAttributeModification(name);
  }
};

// The object's name for the language (attribute accesses reach the object through it).
template <class T>
class TIEZOTIJubObject : public ZOTTie<ZOTIJubObject, T> {
public:
  using ZOTTie<ZOTIJubObject, T>::ZOTTie;
  // Const in the interface, unlike the operations of the other adapters here, so the override must
  // stay const too or it no longer matches.
  ZOTUnicodeString Name() const override { return this->Impl()->Name(); }
};

// The rows of an in-memory instance class T: the eight interfaces above and ZOTIInstance, then
// ZOTIJubObject (the language's name of the object), each through its adapter.
template <class T>
void ZOTJubRegisterInstanceAdapterRows() {
  // Exists only while the rows are being registered. The interface identifier is held by
  // reference, so a row must name an identifier that outlives the loop, as the global IID_
  // constants do.
  struct Row {
    const ZOTIID& iid;
    const char* name;
    ZOTCreateFunction create;
  };
  // Taking the address of each creation function instantiates the adapter behind it, so T must
  // have the operations of all nine interfaces, even those it would answer with an error. A class
  // that offers fewer registers its own rows instead. A new interface needs its adapter above and
  // one row here; the loop takes it up without change.
  const Row rows[] = {
      {IID_ZOTIAlias, "ZOTIAlias", &ZOTCreateTIE<ZOTIAlias, T, TIEZOTIAlias<T>>},
      {IID_ZOTIAttributesDescription, "ZOTIAttributesDescription",
       &ZOTCreateTIE<ZOTIAttributesDescription, T, TIEZOTIAttributesDescription<T>>},
      {IID_ZOTIChildrenAccess, "ZOTIChildrenAccess", &ZOTCreateTIE<ZOTIChildrenAccess, T, TIEZOTIChildrenAccess<T>>},
      {IID_ZOTIDynamicAttributes, "ZOTIDynamicAttributes",
       &ZOTCreateTIE<ZOTIDynamicAttributes, T, TIEZOTIDynamicAttributes<T>>},
      {IID_ZOTIInstance, "ZOTIInstance", &ZOTCreateTIE<ZOTIInstance, T, TIEZOTIInstance<T>>},
      {IID_ZOTIInstanceModifiedAttributes, "ZOTIInstanceModifiedAttributes",
       &ZOTCreateTIE<ZOTIInstanceModifiedAttributes, T, TIEZOTIInstanceModifiedAttributes<T>>},
      {IID_ZOTIKbeObject, "ZOTIKbeObject", &ZOTCreateTIE<ZOTIKbeObject, T, TIEZOTIKbeObject<T>>},
      {IID_ZOTIVolatileInstance, "ZOTIVolatileInstance",
       &ZOTCreateTIE<ZOTIVolatileInstance, T, TIEZOTIVolatileInstance<T>>},
      {IID_ZOTIJubObject, "ZOTIJubObject", &ZOTCreateTIE<ZOTIJubObject, T, TIEZOTIJubObject<T>>},
  };
  for (const Row& row : rows) {
    // Runs again for each T this template is used with, every time with the same identifier and
    // name.
    ZOTFillDictionary::RegisterInterface(row.iid, row.name);
    // The row is keyed by T's own meta object, so two instance classes each get a separate row for
    // one interface. The kind TIE has to agree with the creation function, which builds a separate
    // forwarding object; a class that implements the interface itself is registered as BOA, as
    // ZOTJubListValue is.
    ZOTFillDictionary::RegisterRow(T::MetaObject(), row.iid, row.create, ZOTFillDictionary::TIE);
  }
}
