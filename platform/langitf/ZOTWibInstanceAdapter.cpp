// The parameter publisher and the instance bases of the engine's instance classes.
#include "ZOTWibInstanceAdapter.h"

#include "ZOTWibAccessorsMgt.h"

#include <algorithm>

// Supplies the default behaviour of instances: most operations refuse, answer null or do nothing
// until a derived class overrides them. Types, attribute lookup and support tests all build on the
// virtual TypeInternal and ListSupportedTypesInternal, so overriding those two changes the rest.
// The Advise operations each fill a notice and pass it to Notify, which tells the listeners held
// here. Two static functions read and write attributes of a wrapped instance, through a registered
// accessor if there is one.
ZOT_DEFINE_CLASS(ZOTParmPublisherAdapter, ZOTMetaClass::Implementation, ZOTInterfaceMetaObject<ZOTIParmPublisher>(),
                 "ZOTNull", "ZOTLangItf")
ZOT_DEFINE_CLASS(ZOTWibInstanceAdapter, ZOTMetaClass::Implementation, ZOTParmPublisherAdapter::MetaObject(), "ZOTNull",
                 "ZOTLangItf")

// ---- parameter publisher ------------------------------------------------------------------------

HRESULT ZOTParmPublisherAdapter::AppendElement(const ZOTBaseUnknown_var&) { return E_NOTIMPL; }
HRESULT ZOTParmPublisherAdapter::RemoveElement(const ZOTBaseUnknown_var&) { return E_NOTIMPL; }
ZOTJub::Boolean ZOTParmPublisherAdapter::AllowUserAppend() { return ZOTJub::False; }
ZOTBaseUnknown_var ZOTParmPublisherAdapter::GetFactory() { return nullptr; }
HRESULT ZOTParmPublisherAdapter::VisitChildren(const ZOTIVisitor_var&, int) { return S_OK; }
ZOTJub::Boolean ZOTParmPublisherAdapter::AllowAppend() { return ZOTJub::False; }
HRESULT ZOTParmPublisherAdapter::VisitComponents(const ZOTIVisitor_var&, int) { return S_OK; }
HRESULT ZOTParmPublisherAdapter::AddComponent(const ZOTBaseUnknown_var&) { return E_NOTIMPL; }
HRESULT ZOTParmPublisherAdapter::RemoveComponent(const ZOTBaseUnknown_var&) { return E_NOTIMPL; }

// Works through the virtual VisitComponents, so a derived class that overrides only the visit gets
// its children listed here as well. The base visit visits nothing, which leaves the list as it
// came, with S_OK.
HRESULT ZOTParmPublisherAdapter::RetrieveDirectChildren(ZOTListValZOTBaseUnknown_var& children) {
  ZOTVar<ZOTJubStandardVisitor> visitor =
      ZOTMakeNew<ZOTJubStandardVisitor>([](const ZOTBaseUnknown_var& object) { return !object.IsNull(); });
  const HRESULT visited = VisitComponents(ZOTIVisitor_var(visitor.get()), 0);
  // Whatever was collected is appended even when the visit returned a failure, and entries already
  // in the list stay. A caller that needs a complete list has to check the result.
  for (const ZOTBaseUnknown_var& child : visitor->Collected()) children.Append(child);
  return visited;
}

// ---- instance -----------------------------------------------------------------------------------

ZOTWibInstanceAdapter::ZOTWibInstanceAdapter(const ZOTWibInstanceAdapter& other)
    : ZOTParmPublisherAdapter(other), logicalName_(other.logicalName_) {}

// The target keeps its own listeners and takes none from the other instance. No notice is sent for
// the new logical name.
ZOTWibInstanceAdapter& ZOTWibInstanceAdapter::operator=(const ZOTWibInstanceAdapter& other) {
  if (this != &other) logicalName_ = other.logicalName_;
  return *this;
}

void ZOTWibInstanceAdapter::Notify(const ZOTInstanceNotice& notice) {
  if (listeners_.empty()) return;
  // Copied first: a listener may remove itself, or another, while it is told.
  const std::vector<ZOTIInstanceListener_var> listeners = listeners_;
  // This class does not derive from ZOTIInstance, so the interface handed to the listeners is
  // obtained through a handle made from the object's ZOTBaseUnknown.
  const ZOTIInstance_var self(static_cast<ZOTBaseUnknown*>(this));
  // As the loop runs over the copy, a listener removed meanwhile still gets this notice, and one
  // added meanwhile starts with the next.
  for (const ZOTIInstanceListener_var& listener : listeners) listener->Notify(self.get(), notice);
}

// Stores nothing. SetValue and SetValueInternal in this class send no notice, so the code that
// changes a value has to call this itself.
HRESULT ZOTWibInstanceAdapter::AdviseAttributeChanged(const ZOTUnicodeString& name, const ZOTIValue_var& value) {
  ZOTInstanceNotice notice;
  notice.kind = ZOTInstanceNotice::AttributeChanged;
  notice.name = name;
  notice.value = value;
  Notify(notice);
  return S_OK;
}

ZOTIInstance_var ZOTWibInstanceAdapter::GetOwner() { return nullptr; }
ZOTIType_var ZOTWibInstanceAdapter::GetType() { return TypeInternal(); }
HRESULT ZOTWibInstanceAdapter::Add(const ZOTUnicodeString&, const ZOTIType_var&, const ZOTIValue_var&, int) {
  return E_NOTIMPL;
}
HRESULT ZOTWibInstanceAdapter::Remove(const ZOTUnicodeString&) { return E_NOTIMPL; }
HRESULT ZOTWibInstanceAdapter::Rename(const ZOTUnicodeString&, const ZOTUnicodeString&) { return E_NOTIMPL; }
HRESULT ZOTWibInstanceAdapter::AddTypeSupport(const ZOTIType_var&) { return E_NOTIMPL; }
HRESULT ZOTWibInstanceAdapter::RemoveTypeSupport(const ZOTIType_var&) { return E_NOTIMPL; }

HRESULT ZOTWibInstanceAdapter::List(ZOTListValZOTAttributeInfos* list, int inherited) {
  if (!list) return E_FAIL;
  const ZOTIAttributesDescription_var description(TypeInternal());
  // Without a main type, or with one that offers no attribute description, the list is left
  // untouched and the result is still S_OK.
  return description ? description->List(list, inherited) : S_OK;
}

namespace {
// Searches what the virtual List gives, asking for inherited attributes too, and takes the first
// match. List's own result is not looked at: if it fails and adds nothing, the search ends in
// E_FAIL. infos is overwritten at once, so a record it still points to must be deleted by the
// caller beforehand.
HRESULT FindIn(ZOTWibInstanceAdapter& instance, const ZOTUnicodeString& wanted, bool byDisplayName,
               ZOTAttributeInfos*& infos) {
  infos = nullptr;
  ZOTListValZOTAttributeInfos all;
  instance.List(&all, 1);
  for (const ZOTAttributeInfos& one : all)
    if ((byDisplayName ? one.displayName : one.name) == wanted) {
      // A copy is needed because the list that owns the found entry is destroyed on return.
      infos = new ZOTAttributeInfos(one);
      return S_OK;
    }
  return E_FAIL;
}
}  // namespace

HRESULT ZOTWibInstanceAdapter::FindByName(const ZOTUnicodeString& name, ZOTAttributeInfos*& infos) {
  return FindIn(*this, name, false, infos);
}
HRESULT ZOTWibInstanceAdapter::FindByNLSName(const ZOTUnicodeString& nlsName, ZOTAttributeInfos*& infos) {
  return FindIn(*this, nlsName, true, infos);
}

ZOTUnicodeString ZOTWibInstanceAdapter::GetLogicalName() { return logicalName_; }
HRESULT ZOTWibInstanceAdapter::SetLogicalName(const ZOTUnicodeString& name) {
  logicalName_ = name;
  return S_OK;
}
ZOTJub::Boolean ZOTWibInstanceAdapter::IsPublic() { return ZOTJub::False; }
ZOTBaseUnknown_var ZOTWibInstanceAdapter::GetRealObject() { return ZOTBaseUnknown_var(GetImpl(0)); }
// With this default, Type and GetType give null, both finds fail, and IsSupporting is true only
// for types that come from ListSupportedTypesInternal.
ZOTIType_var ZOTWibInstanceAdapter::TypeInternal() { return nullptr; }
HRESULT ZOTWibInstanceAdapter::ListSupportedTypesInternal(std::vector<ZOTIType_var>&) { return S_OK; }
HRESULT ZOTWibInstanceAdapter::SetValueInternal(const ZOTUnicodeString&, const ZOTIValue_var&) { return E_NOTIMPL; }
ZOTIValue_var ZOTWibInstanceAdapter::GetValueInternal(const ZOTUnicodeString&) { return nullptr; }
int ZOTWibInstanceAdapter::IsTypedByDiscipline() { return 0; }
int ZOTWibInstanceAdapter::IsDisciplineAttributeOptimized() { return 0; }

HRESULT ZOTWibInstanceAdapter::ListSupportedTypes(std::vector<ZOTIType_var>& types) {
  // A null main type is skipped, so the first entry is the main type only when there is one.
  // Entries are appended without a check for duplicates.
  if (ZOTIType_var main = TypeInternal()) types.push_back(main);
  return ListSupportedTypesInternal(types);
}

ZOTJub::Boolean ZOTWibInstanceAdapter::IsSupporting(const ZOTIType_var& type) {
  if (!type) return ZOTJub::False;
  std::vector<ZOTIType_var> types;
  ListSupportedTypes(types);
  // The test runs from the supported type towards its bases. If B derives from A and C from B, an
  // instance supporting B answers true for A and B, but false for C.
  for (const ZOTIType_var& supported : types)
    if (supported && supported->IsaKindOfType(type)) return ZOTJub::True;
  return ZOTJub::False;
}

HRESULT ZOTWibInstanceAdapter::AddInstanceListener(const ZOTIInstanceListener_var& listener) {
  if (!listener) return E_INVALIDARG;
  // The same listener added twice is held twice and told twice; each removal takes away one entry.
  // Refusing null here is what lets Notify and the removal below use the entries without a check.
  listeners_.push_back(listener);
  return S_OK;
}

HRESULT ZOTWibInstanceAdapter::RemoveInstanceListener(const ZOTIInstanceListener_var& listener) {
  // Compares the implementation objects instead of the handles, since one object can be reached
  // through different interface pointers. A null listener matches nothing and ends in S_FALSE.
  auto found = std::find_if(listeners_.begin(), listeners_.end(), [&](const ZOTIInstanceListener_var& held) {
    return listener && held->GetImpl(1) == listener->GetImpl(1);
  });
  if (found == listeners_.end()) return S_FALSE;
  listeners_.erase(found);
  return S_OK;
}

namespace {
// Fields that a kind of notice does not use stay empty strings, and value is left as the notice's
// constructor sets it. For a rename, name holds the old name and newName the new one.
ZOTInstanceNotice NoticeOf(ZOTInstanceNotice::Kind kind, const ZOTUnicodeString& name = ZOTUnicodeString(),
                           const ZOTUnicodeString& newName = ZOTUnicodeString()) {
  ZOTInstanceNotice notice;
  notice.kind = kind;
  notice.name = name;
  notice.newName = newName;
  return notice;
}
}  // namespace

HRESULT ZOTWibInstanceAdapter::AdviseDynamicAttributeAdded(const ZOTUnicodeString& name) {
  Notify(NoticeOf(ZOTInstanceNotice::DynamicAttributeAdded, name));
  return S_OK;
}
HRESULT ZOTWibInstanceAdapter::AdviseDynamicAttributeRemoved(const ZOTUnicodeString& name) {
  Notify(NoticeOf(ZOTInstanceNotice::DynamicAttributeRemoved, name));
  return S_OK;
}
HRESULT ZOTWibInstanceAdapter::AdviseDynamicAttributeRenamed(const ZOTUnicodeString& oldName,
                                                            const ZOTUnicodeString& newName) {
  Notify(NoticeOf(ZOTInstanceNotice::DynamicAttributeRenamed, oldName, newName));
  return S_OK;
}
HRESULT ZOTWibInstanceAdapter::AdviseRemoved() {
  Notify(NoticeOf(ZOTInstanceNotice::Removed));
  return S_OK;
}
HRESULT ZOTWibInstanceAdapter::AdviseModification() {
  Notify(NoticeOf(ZOTInstanceNotice::Modification));
  return S_OK;
}
HRESULT ZOTWibInstanceAdapter::AdviseTypeChanged() {
  Notify(NoticeOf(ZOTInstanceNotice::TypeChanged));
  return S_OK;
}
HRESULT ZOTWibInstanceAdapter::AdviseSpecificEvent(const ZOTUnicodeString& event) {
  // The event text travels in the notice's name field, so a listener must look at kind before it
  // reads name as an attribute.
  Notify(NoticeOf(ZOTInstanceNotice::SpecificEvent, event));
  return S_OK;
}

void ZOTWibInstanceAdapter::PropagateV_disciplineChange(const ZOTUnicodeString& discipline) {
  Notify(NoticeOf(ZOTInstanceNotice::DisciplineChanged, discipline));
}

namespace {
// The accessor of the federations of the wrapping instance's type, when the host has one.
ZOTIAttributeComputed_var FederationAccessor(const ZOTBaseUnknown_var& instance) {
  // Gives null when the object is no instance or has no type, and the callers then turn to the
  // wrapped instance. For a type named "Part" the key is "ZOTInstanceFederationPart". The lookup
  // is repeated at each access, so registering or removing an accessor takes effect from the next
  // one.
  const ZOTIInstance_var wrapping(instance);
  const ZOTIType_var type = wrapping ? wrapping->Type() : nullptr;
  return type ? ZOTWibAccessorsMgt::GetAccessor(ZOTUnicodeString(ZOTWibAccessorsMgt::FederationPrefix) + type->Name())
              : nullptr;
}
}  // namespace

ZOTIValue_var ZOTWibInstanceAdapter::GetValueThroughAccessGlobal(const ZOTBaseUnknown_var& instance,
                                                                 const ZOTUnicodeString& name,
                                                                 const ZOTBaseUnknown_var& wrapped) {
  // The accessor's answer is final: if it returns null, the wrapped instance is not asked.
  if (const ZOTIAttributeComputed_var accessor = FederationAccessor(instance); accessor)
    return accessor->GetValue(instance, name, wrapped);
  const ZOTIInstance_var inner(wrapped);
  return inner ? inner->GetValue(name) : nullptr;
}

HRESULT ZOTWibInstanceAdapter::SetValueThroughAccessGlobal(const ZOTBaseUnknown_var& instance,
                                                           const ZOTUnicodeString& name, const ZOTIValue_var& value,
                                                           const ZOTBaseUnknown_var& wrapped) {
  // Chooses the accessor exactly as the read does, so a value is written and read back by the same
  // route. A failure from the accessor is returned as it is, with no second attempt on the wrapped
  // instance.
  if (const ZOTIAttributeComputed_var accessor = FederationAccessor(instance); accessor)
    return accessor->SetValue(instance, name, value, wrapped);
  const ZOTIInstance_var inner(wrapped);
  return inner ? inner->SetValue(name, value) : E_FAIL;
}
