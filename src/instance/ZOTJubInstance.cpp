// ZOTJubInstance: construction, the owner, the components and the record's queries.
#include "ZOTJubInstance.h"

#include "ZOTJubExprServices.h"
#include "ZOTJubSharedServices.h"
#include "ZOTParmDictionary.h"

ZOT_DEFINE_CLASS(ZOTJubInstance, ZOTMetaClass::Implementation, ZOTInterfaceMetaObject<ZOTIParmPublisher>(), "ZOTNull",
                 "ZOTFormulary")

ZOTJubInstance::ZOTJubInstance(const ZOTUnicodeString& name, const ZOTIType_var& type,
                               ZOTListValZOTBaseUnknown_var* attributes, ZOTListValZOTBaseUnknown_var* components,
                               unsigned char tracking)
    : name_(name),
      type_(type ? type : ZOTIType_var(ZOTParmDictionary::FeatureType)),
      attributes_(attributes ? attributes : new ZOTListValZOTBaseUnknown_var),
      components_(components ? components : new ZOTListValZOTBaseUnknown_var),
      modifications_(tracking ? new ZOTJubInstanceModifications : nullptr),
      tracking_(tracking) {}

// The list is still alive here, since members are destroyed after this body. Components that name
// another owner are not touched.
ZOTJubInstance::~ZOTJubInstance() {
  // Components that outlive their owner are left with none.
  for (const ZOTBaseUnknown_var& component : *components_)
    if (ZOTJubInstance* owned = AsInstance(component); owned && IsOwnerOf(*owned)) owned->owner_ = nullptr;
}

// The class is tested before the cast, so an object of another kind gives null and callers can use
// the result as the test itself.
ZOTJubInstance* ZOTJubInstance::AsInstance(const ZOTBaseUnknown_var& object) {
  if (!object) return nullptr;
  ZOTBaseUnknown* impl = object->GetImpl(1);
  if (!impl->IsAKindOf(ZOTJubInstance::MetaObject())) return nullptr;
  return ZOTDynamicCast<ZOTJubInstance>(impl);
}

bool ZOTJubInstance::IsOwnerOf(const ZOTJubInstance& component) const {
  return component.owner_.Get() == static_cast<const ZOTBaseUnknown*>(this);
}

// ---- owner --------------------------------------------------------------------------------------

HRESULT ZOTJubInstance::SetOwner(const ZOTIInstance_var& owner) {
  // Clearing works whatever the current owner is. To move an instance, clear its owner first and
  // then set the new one, as a living owner blocks the second step.
  if (!owner) {
    owner_ = nullptr;
    return S_OK;
  }
  // Tests for a living owner, not just a recorded one, so an instance whose owner died can be
  // given another.
  if (owner_.IsAlive()) return E_FAIL;
  owner_ = owner->GetImpl(0);
  return S_OK;
}

ZOTIInstance_var ZOTJubInstance::GetOwner() {
  // The strong handle keeps the owner alive while its instance interface is obtained; with no
  // owner left, the result is null.
  const ZOTBaseUnknown_var owner = owner_.Lock();
  return ZOTIInstance_var(owner);
}

// ---- components ---------------------------------------------------------------------------------

namespace {
// Positions start at 1, which leaves 0 free to mean "not found". Null entries are skipped, but the
// object looked for must not be null.
int Find(const ZOTListValZOTBaseUnknown_var& components, const ZOTBaseUnknown_var& object) {
  ZOTBaseUnknown* const wanted = object->GetImpl(0);
  for (int i = 1; i <= components.Size(); ++i)
    if (components[i] && components[i]->GetImpl(0) == wanted) return i;
  return 0;
}
}  // namespace

HRESULT ZOTJubInstance::AddComponent(const ZOTBaseUnknown_var& component) {
  const ZOTIInstance_var instance(component);
  if (!instance) return E_FAIL;
  if (ZOTJubSharedServices::GetOwner(component)) return E_FAIL;
  // Not covered by the owner test: a component that is no in-memory instance can be in the list
  // without its owner having been set here.
  if (Find(*components_, component)) return E_FAIL;
  // Neither this instance nor one of its owners: the components would be a cycle, which the
  // recursive visits and the searches up the owners would never leave.
  const ZOTBaseUnknown* added = component->GetImpl(0);
  // The walk starts at this instance itself. If A owns B and B owns C, adding A to C goes through
  // C, B and A, finds A and refuses it.
  for (ZOTBaseUnknown_var up(GetImpl(0)); up; up = ZOTBaseUnknown_var(ZOTJubSharedServices::GetOwner(up)))
    if (up->GetImpl(0) == added) return E_FAIL;
  // All refusals lie above this line, so a refused component leaves the list and its owner as they
  // were.
  components_->Append(ZOTBaseUnknown_var(instance));
  // A volatile component that is an in-memory instance, and has no owner yet, gets this one.
  if (ZOTIVolatileInstance_var(component))
    if (ZOTJubInstance* owned = AsInstance(component); owned && !owned->owner_.IsAlive())
      owned->owner_ = static_cast<ZOTBaseUnknown*>(this);
  return S_OK;
}

HRESULT ZOTJubInstance::RemoveComponent(const ZOTBaseUnknown_var& component) {
  if (!ZOTIInstance_var(component)) return E_FAIL;
  const int position = Find(*components_, component);
  if (!position) return E_FAIL;
  components_->RemovePosition(position);
  // Undoes what AddComponent may have set, and only when the owner recorded is this instance.
  if (ZOTIVolatileInstance_var(component))
    if (ZOTJubInstance* owned = AsInstance(component); owned && IsOwnerOf(*owned)) owned->owner_ = nullptr;
  return S_OK;
}

HRESULT ZOTJubInstance::VisitComponents(const ZOTIVisitor_var& visitor, int recursive) {
  if (!visitor) return S_OK;
  // Held for the walk: a visitor may change the components.
  const ZOTListValZOTBaseUnknown_var components = *components_;
  const int count = components.Size();
  for (int i = 1; i <= count; ++i) {
    if (!ZOTIInstance_var(components[i])) continue;
    // A failed visit ends the whole walk, the descent below included, and the answer is still
    // S_OK.
    if (FAILED(visitor->Visit(components[i]))) return S_OK;
  }
  // The direct components are all visited before any descent: with B and C here and D under B, the
  // visitor sees B, C, then D.
  if (recursive)
    for (int i = 1; i <= count; ++i) ZOTJubExprServices::VisitComponents(components[i], visitor, recursive);
  return S_OK;
}

// ---- record of modifications --------------------------------------------------------------------

bool ZOTJubInstance::HasEntry(const ZOTUnicodeString& name) const {
  // The kind is required by the call but not used: an entry of any kind counts. An attribute
  // recorded as added is thus not recorded again as modified when it is written.
  int kind = 0;
  return modifications_ && modifications_->FindAttributeRank(name, kind) != 0;
}

HRESULT ZOTJubInstance::Query(ZOTListValZOTUnicodeString& names, int flush, int kind) {
  if (!Tracking()) return E_FAIL;
  // Read before the flush, which would otherwise empty the answer. The flush is given no kind, so
  // a caller who needs several kinds should ask for the flush only in the last query.
  modifications_->GetAttributes(names, kind);
  if (flush) modifications_->Flush();
  return S_OK;
}

HRESULT ZOTJubInstance::GetAddedAttributes(ZOTListValZOTUnicodeString& names, int flush) {
  return Query(names, flush, ZOTJubInstanceModifications::AttributeAddedKind);
}
HRESULT ZOTJubInstance::GetModifiedAttributes(ZOTListValZOTUnicodeString& names, int flush) {
  return Query(names, flush, ZOTJubInstanceModifications::AttributeModifiedKind);
}
HRESULT ZOTJubInstance::GetSuppressedAttributes(ZOTListValZOTUnicodeString& names, int flush) {
  return Query(names, flush, ZOTJubInstanceModifications::AttributeRemovedKind);
}

HRESULT ZOTJubInstance::RemoveModifiedTagOnAttribute(const ZOTUnicodeString& name) {
  if (!Tracking() || lock_) return E_FAIL;
  return modifications_->RemoveModifiedTagOnAttribute(name);
}

void ZOTJubInstance::Flush() {
  if (Tracking()) modifications_->Flush();
}
