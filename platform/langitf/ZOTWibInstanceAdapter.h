// The base of the engine's instance classes.
//
//   ZOTParmPublisherAdapter   the parameter publisher (ZOTIParmPublisher by derivation) with the
//                             operations of its elements and components; without an override
//                             there is nothing to append, remove or visit
//   ZOTWibInstanceAdapter     an instance: its type, supported types, attribute values and
//                             descriptions, logical name, listeners and notices. A derived class
//                             says where the type, the supported types and the values come from
//                             (TypeInternal, ListSupportedTypesInternal, GetValueInternal,
//                             SetValueInternal)
//   TIEZOTIInstance<T>        the forwarding adapter through which a class derived from the base
//                             answers ZOTIInstance: each operation goes to T's operation of the
//                             same name. A class registers its own row (ZOT_DEFINE_CREATE_TIE)
//
// The listeners are held by handle until they are removed. A notice goes to every listener in
// the order they were added.
#pragma once

#include "ZOTIAttributesDescription.h"
#include "ZOTIChildrenAccess.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTListVal.h"
#include "ZOTTie.h"

#include <vector>

class ZOTParmPublisherAdapter : public ZOTIParmPublisher {
  ZOT_DECLARE_CLASS(ZOTParmPublisherAdapter);
  ZOTParmPublisherAdapter() = default;
  ZOTParmPublisherAdapter(const ZOTParmPublisherAdapter&) = default;
  ZOTParmPublisherAdapter& operator=(const ZOTParmPublisherAdapter&) = default;

  // ZOTIParmPublisher: a name relative to this publisher is the name itself.
  ZOTUnicodeString RelativeName(const ZOTUnicodeString& fullName) const override { return fullName; }

  virtual HRESULT AppendElement(const ZOTBaseUnknown_var& element);     // E_NOTIMPL
  virtual HRESULT RemoveElement(const ZOTBaseUnknown_var& element);     // E_NOTIMPL
  virtual ZOTJub::Boolean AllowUserAppend();                            // false
  virtual ZOTBaseUnknown_var GetFactory();                              // null
  virtual HRESULT VisitChildren(const ZOTIVisitor_var& visitor, int depth);   // S_OK, nothing visited
  virtual ZOTJub::Boolean AllowAppend();                                // false
  virtual HRESULT VisitComponents(const ZOTIVisitor_var& visitor, int recursive);   // S_OK
  virtual HRESULT AddComponent(const ZOTBaseUnknown_var& component);    // E_NOTIMPL
  virtual HRESULT RemoveComponent(const ZOTBaseUnknown_var& component); // E_NOTIMPL
  // Appends the components that VisitComponents (not recursive) visits.
  virtual HRESULT RetrieveDirectChildren(ZOTListValZOTBaseUnknown_var& children);

protected:
  ~ZOTParmPublisherAdapter() override = default;
};

class ZOTWibInstanceAdapter : public ZOTParmPublisherAdapter {
  ZOT_DECLARE_CLASS(ZOTWibInstanceAdapter);
  ZOTWibInstanceAdapter() = default;
  // A copy has the logical name and no listener.
  ZOTWibInstanceAdapter(const ZOTWibInstanceAdapter& other);
  ZOTWibInstanceAdapter& operator=(const ZOTWibInstanceAdapter& other);

  // ---- virtual operations, in order ----
  // Tells the listeners that the attribute now holds value; S_OK.
  virtual HRESULT AdviseAttributeChanged(const ZOTUnicodeString& name, const ZOTIValue_var& value);
  virtual ZOTIInstance_var GetOwner();   // null
  virtual ZOTIType_var GetType();        // TypeInternal
  virtual HRESULT Add(const ZOTUnicodeString& name, const ZOTIType_var& type, const ZOTIValue_var& value,
                      int aggregate);    // E_NOTIMPL, as the four below
  virtual HRESULT Remove(const ZOTUnicodeString& name);
  virtual HRESULT Rename(const ZOTUnicodeString& oldName, const ZOTUnicodeString& newName);
  virtual HRESULT AddTypeSupport(const ZOTIType_var& type);
  virtual HRESULT RemoveTypeSupport(const ZOTIType_var& type);
  // The attributes the main type describes (E_FAIL for a null list).
  virtual HRESULT List(ZOTListValZOTAttributeInfos* list, int inherited);
  // The description of that name (or display name) among those List gives: S_OK and a new record
  // the caller deletes, or E_FAIL and null.
  virtual HRESULT FindByName(const ZOTUnicodeString& name, ZOTAttributeInfos*& infos);
  virtual HRESULT FindByNLSName(const ZOTUnicodeString& nlsName, ZOTAttributeInfos*& infos);
  virtual ZOTUnicodeString GetLogicalName();
  virtual HRESULT SetLogicalName(const ZOTUnicodeString& name);   // S_OK
  virtual ZOTJub::Boolean IsPublic();                              // false
  virtual ZOTBaseUnknown_var GetRealObject();                      // the object itself
  virtual ZOTIType_var TypeInternal();                             // null
  // Appends the types supported beside the main type (none here); S_OK.
  virtual HRESULT ListSupportedTypesInternal(std::vector<ZOTIType_var>& types);
  virtual HRESULT SetValueInternal(const ZOTUnicodeString& name, const ZOTIValue_var& value);   // E_NOTIMPL
  virtual ZOTIValue_var GetValueInternal(const ZOTUnicodeString& name);                        // null
  virtual int IsTypedByDiscipline();              // 0
  virtual int IsDisciplineAttributeOptimized();   // 0

  // ---- ZOTIInstance, in the order of its adapter ----
  ZOTIType_var Type() { return TypeInternal(); }
  // The main type, a type ListSupportedTypesInternal gives, or a type they derive from.
  ZOTJub::Boolean IsSupporting(const ZOTIType_var& type);
  // The main type first, then the others.
  HRESULT ListSupportedTypes(std::vector<ZOTIType_var>& types);
  HRESULT AddInstanceListener(const ZOTIInstanceListener_var& listener);      // E_INVALIDARG for null
  HRESULT RemoveInstanceListener(const ZOTIInstanceListener_var& listener);   // S_FALSE when not there
  HRESULT AdviseDynamicAttributeAdded(const ZOTUnicodeString& name);
  HRESULT AdviseDynamicAttributeRemoved(const ZOTUnicodeString& name);
  HRESULT AdviseDynamicAttributeRenamed(const ZOTUnicodeString& oldName, const ZOTUnicodeString& newName);
  HRESULT AdviseRemoved();
  HRESULT AdviseModification();
  HRESULT AdviseTypeChanged();
  HRESULT SetValue(const ZOTUnicodeString& name, const ZOTIValue_var& value) { return SetValueInternal(name, value); }
  ZOTIValue_var GetValue(const ZOTUnicodeString& name) { return GetValueInternal(name); }
  HRESULT AdviseSpecificEvent(const ZOTUnicodeString& event);

  // Follows the first write of a discipline attribute: the listeners hear of the discipline.
  void PropagateV_disciplineChange(const ZOTUnicodeString& discipline);

  // The attribute name of the instance that instance wraps, read (a value or null) and written
  // (E_FAIL when wrapped is no instance). instance is the wrapping one: when the host registered
  // an accessor for the federations of its type (ZOTWibAccessorsMgt.h), the accessor does both.
  static ZOTIValue_var GetValueThroughAccessGlobal(const ZOTBaseUnknown_var& instance, const ZOTUnicodeString& name,
                                                   const ZOTBaseUnknown_var& wrapped);
  static HRESULT SetValueThroughAccessGlobal(const ZOTBaseUnknown_var& instance, const ZOTUnicodeString& name,
                                             const ZOTIValue_var& value, const ZOTBaseUnknown_var& wrapped);

  // The listeners, in the order they were added.
  const std::vector<ZOTIInstanceListener_var>& Listeners() const { return listeners_; }

protected:
  ~ZOTWibInstanceAdapter() override = default;
  void Notify(const ZOTInstanceNotice& notice);

private:
  ZOTUnicodeString logicalName_;
  std::vector<ZOTIInstanceListener_var> listeners_;
};

template <class T>
class TIEZOTIInstance : public ZOTTie<ZOTIInstance, T> {
public:
  using ZOTTie<ZOTIInstance, T>::ZOTTie;
  ZOTUnicodeString GetLogicalName() override { return this->Impl()->GetLogicalName(); }
  HRESULT SetLogicalName(const ZOTUnicodeString& name) override { return this->Impl()->SetLogicalName(name); }
  ZOTJub::Boolean IsPublic() override { return this->Impl()->IsPublic(); }
  ZOTIType_var Type() override { return this->Impl()->Type(); }
  ZOTJub::Boolean IsSupporting(const ZOTIType_var& type) override { return this->Impl()->IsSupporting(type); }
  HRESULT ListSupportedTypes(std::vector<ZOTIType_var>& types) override {
    return this->Impl()->ListSupportedTypes(types);
  }
  HRESULT AddInstanceListener(const ZOTIInstanceListener_var& listener) override {
    return this->Impl()->AddInstanceListener(listener);
  }
  HRESULT RemoveInstanceListener(const ZOTIInstanceListener_var& listener) override {
    return this->Impl()->RemoveInstanceListener(listener);
  }
  HRESULT AdviseAttributeChanged(const ZOTUnicodeString& name, const ZOTIValue_var& value) override {
    return this->Impl()->AdviseAttributeChanged(name, value);
  }
  HRESULT AdviseDynamicAttributeAdded(const ZOTUnicodeString& name) override {
    return this->Impl()->AdviseDynamicAttributeAdded(name);
  }
  HRESULT AdviseDynamicAttributeRemoved(const ZOTUnicodeString& name) override {
    return this->Impl()->AdviseDynamicAttributeRemoved(name);
  }
  HRESULT AdviseDynamicAttributeRenamed(const ZOTUnicodeString& oldName, const ZOTUnicodeString& newName) override {
    return this->Impl()->AdviseDynamicAttributeRenamed(oldName, newName);
  }
  HRESULT AdviseRemoved() override { return this->Impl()->AdviseRemoved(); }
  HRESULT AdviseModification() override { return this->Impl()->AdviseModification(); }
  HRESULT AdviseTypeChanged() override { return this->Impl()->AdviseTypeChanged(); }
  HRESULT SetValue(const ZOTUnicodeString& name, const ZOTIValue_var& value) override {
    return this->Impl()->SetValue(name, value);
  }
  ZOTIValue_var GetValue(const ZOTUnicodeString& name) override { return this->Impl()->GetValue(name); }
  ZOTIInstance_var GetOwner() override { return this->Impl()->GetOwner(); }
  HRESULT AdviseSpecificEvent(const ZOTUnicodeString& event) override {
    return this->Impl()->AdviseSpecificEvent(event);
  }
};
