// The root object: counting, the query entry, implementation access and class tests.
#include "ZOTBaseUnknown.h"
#include "ZOTFillDictionary.h"
#include "ZOTMetaClass.h"
#include "ZOTTearOffCache.h"
#include "ZOTTie.h"
#include "ZOTWeakRef.h"

namespace {

// The first vtable of a slot takes its place: claimed with a marker that matches no vtable,
// then published after its delta. False when the slot already has one.
bool Claim(zot_cast::Slot& slot, const void* vtable, std::ptrdiff_t delta) {
  static const char claimed = 0;
  const void* empty = nullptr;
  if (!slot.vtable.compare_exchange_strong(empty, &claimed, std::memory_order_acq_rel)) return false;
  slot.delta.store(delta, std::memory_order_relaxed);
  slot.vtable.store(vtable, std::memory_order_release);
  return true;
}

void RememberIn(zot_cast::Slot& slot, const void* vtable, std::ptrdiff_t delta) {
  if (Claim(slot, vtable, delta)) return;
  auto* e = new zot_cast::Entry{vtable, delta, slot.more.load(std::memory_order_relaxed)};
  while (!slot.more.compare_exchange_weak(e->next, e, std::memory_order_release, std::memory_order_relaxed)) {
  }
}

}  // namespace

void zot_cast::Remember(Memo& memo, const void* vtable, std::ptrdiff_t delta) {
  if (Claim(memo.first, vtable, delta)) return;
  // A second vtable: the table is made once (by whichever cast publishes it first) and kept.
  Slot* table = memo.table.load(std::memory_order_acquire);
  if (!table) {
    auto* made = new Slot[kSlots]{};
    if (memo.table.compare_exchange_strong(table, made, std::memory_order_acq_rel)) table = made;
    else delete[] made;
  }
  RememberIn(table[SlotOf(vtable)], vtable, delta);
}

ZOTBaseUnknown::~ZOTBaseUnknown() {
  if (core_.weak) {
    core_.weak->object = nullptr;
    ZOTWeakBlockRelease(core_.weak);
    core_.weak = nullptr;
    core_.Recount();
  }
  ZOTTearOffCache::Destroy(this);
}

HRESULT ZOTBaseUnknown::QueryInterface(const ZOTIID& iid, void** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  ZOTBaseUnknown* component = GetImpl(0);
  if (iid == IID_ZOTBaseUnknown) {
    component->AddRef();
    *out = component;
    return S_OK;
  }
  if (void* cached = ZOTTearOffCache::FindAdapter(component, iid)) {
    *out = cached;
    return S_OK;
  }
  return ZOTFillDictionary::Answer(component, iid, out);
}

ZOTBaseUnknown* ZOTBaseUnknown::GetImplOfPart(int level) {
  if (ZOTTieBase* tie = core_.tie) return level == 0 ? tie->TieComponent() : tie->TieImpl();
  if (core_.outer && level == 0) return core_.outer;
  return this;
}

const ZOTMetaClass* ZOTBaseUnknown::GetMetaObject() const { return ZOTBaseUnknownMetaObject(); }

const char* ZOTBaseUnknown::IsA() const { return GetMetaObject()->GetName(); }

bool ZOTBaseUnknown::IsAKindOf(const char* className) const { return GetMetaObject()->IsAKindOf(className); }

bool ZOTBaseUnknown::IsAKindOf(const ZOTMetaClass* meta) const { return GetMetaObject()->IsAKindOf(meta); }

ZOTBaseUnknown::WeakBlock* ZOTBaseUnknown::GetWeakBlock() {
  if (!core_.weak) {
    core_.weak = new WeakBlock;
    core_.weak->object = this;
    core_.Recount();
  }
  return core_.weak;
}

ZOTSysWeakRef* ZOTBaseUnknown::GetComponentWeakRef() { return new ZOTSysWeakRef(GetImpl(0)); }

// Adapters

const ZOTMetaClass* ZOTTieBase::GetMetaObject() const {
  return impl_ ? impl_->GetMetaObject() : ZOTBaseUnknownMetaObject();
}

void ZOTTieBase::TieBind(ZOTBaseUnknown* component, ZOTBaseUnknown* impl, const ZOTIID& iid, void* asInterface) {
  component_ = component;
  impl_ = impl;
  iid_ = iid;
  component_->AddRef();
  ZOTTearOffCache::AddAdapter(component_, iid_, this, asInterface);
}

ZOTTieBase::~ZOTTieBase() {
  core_.tie = nullptr;   // what remains of the object is no adapter any more
  core_.Recount();
  if (!component_) return;
  ZOTTearOffCache::RemoveAdapter(component_, this);
  component_->Release();
}
