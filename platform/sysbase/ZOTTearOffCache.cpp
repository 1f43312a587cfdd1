// Adapters cached on a component and the extensions it owns.
#include "ZOTTearOffCache.h"
#include "ZOTMetaClass.h"
#include "ZOTTie.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

// Finds, stores and drops the adapters and extensions that hang on a component. The first suitable
// adapter goes into a slot inside the component's core_, so a component with just that one needs
// no allocation; further adapters and the extensions go into a Record made on demand and reached
// through core_.tearOffs. Lookups try the slot first, then the record. Adapters are stored without
// a reference, so RemoveAdapter must run before one dies, whereas extensions keep their creation
// reference until Destroy releases it.
struct CachedAdapter {
  ZOTIID iid;
  ZOTBaseUnknown* adapter;   // not owned
  void* asInterface;
};

struct OwnedExtension {
  const ZOTMetaClass* meta;
  ZOTBaseUnknown* object;    // owned: holds its creation reference
};

// A list that keeps its first N entries in place: most components have one or two adapters and
// no extension, so their record is one allocation.
template <class T, int N>
class SmallList {
  // Entries are moved with memcpy and dropped without cleanup, which only trivially copyable types
  // allow. Releasing what an entry owns is therefore the task of Destroy, not of the list.
  static_assert(std::is_trivially_copyable_v<T>);

public:
  SmallList() = default;
  // A member-wise copy would leave data_ pointing into the other list's local_ array, or have two
  // lists delete one heap block.
  SmallList(const SmallList&) = delete;
  SmallList& operator=(const SmallList&) = delete;
  ~SmallList() {
    if (data_ != local_) delete[] data_;
  }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  int size() const { return size_; }
  void push_back(const T& item) {
    if (size_ == capacity_) Grow();
    data_[size_++] = item;
  }
  // Removes the entries pred holds for, keeping the order of the others.
  template <class Pred>
  void erase_if(Pred pred) {
    // Compacts in place: kept never passes i, so no entry is overwritten before it is tested.
    // Removing B from A, B, C moves C to index 1 and leaves size 2; the capacity stays.
    int kept = 0;
    for (int i = 0; i < size_; ++i)
      if (!pred(data_[i])) data_[kept++] = data_[i];
    size_ = kept;
  }

private:
  // Doubles the room, so 3 places become 6, then 12. The old block is freed only after the copy,
  // and pointers obtained from begin() before a push_back may no longer be valid.
  void Grow() {
    T* bigger = new T[static_cast<std::size_t>(2 * capacity_)];
    std::memcpy(static_cast<void*>(bigger), data_, sizeof(T) * static_cast<std::size_t>(size_));
    if (data_ != local_) delete[] data_;
    data_ = bigger;
    capacity_ *= 2;
  }
  T local_[N];
  T* data_ = local_;
  int size_ = 0, capacity_ = N;
};

struct Record {
  SmallList<CachedAdapter, 3> adapters;
  SmallList<OwnedExtension, 1> extensions;
};

}  // namespace

static Record* RecordOf(void* p) { return static_cast<Record*>(p); }

// The reference is added before the pointer is handed out, so the caller must release it. The
// adapter and its interface pointer are kept apart because the two addresses may differ within one
// object.
void* ZOTTearOffCache::FindAdapter(ZOTBaseUnknown* component, const ZOTIID& iid) {
  if (ZOTTieBase* first = component->core_.firstAdapter; first && first->TieIID() == iid) {
    first->AddRef();
    return component->core_.firstInterface;
  }
  Record* r = RecordOf(component->core_.tearOffs);
  if (!r) return nullptr;
  for (const CachedAdapter& a : r->adapters)
    if (a.iid == iid) {
      a.adapter->AddRef();
      return a.asInterface;
    }
  return nullptr;
}

bool ZOTTearOffCache::HasAdapter(ZOTBaseUnknown* component, const ZOTIID& iid) {
  if (ZOTTieBase* first = component->core_.firstAdapter; first && first->TieIID() == iid) return true;
  Record* r = RecordOf(component->core_.tearOffs);
  if (!r) return false;
  for (const CachedAdapter& a : r->adapters)
    if (a.iid == iid) return true;
  return false;
}

void ZOTTearOffCache::AddAdapter(ZOTBaseUnknown* component, const ZOTIID& iid, ZOTBaseUnknown* adapter,
                                 void* asInterface) {
  // The place in the object takes an adapter that knows its own identifier.
  ZOTTieBase* tie = adapter->core_.tie;
  // An adapter without a tie, or one whose own identifier differs from iid, goes to the record,
  // because slot lookups compare TieIID and store no separate iid. Duplicates are not tested for
  // here: lookups answer the slot first, then the oldest record entry.
  if (!component->core_.firstAdapter && tie && tie->TieIID() == iid) {
    component->core_.firstAdapter = tie;
    component->core_.firstInterface = asInterface;
    component->core_.Recount();
    return;
  }
  if (!component->core_.tearOffs) component->core_.tearOffs = new Record;
  component->core_.Recount();
  RecordOf(component->core_.tearOffs)->adapters.push_back({iid, adapter, asInterface});
}

void ZOTTearOffCache::RemoveAdapter(ZOTBaseUnknown* component, ZOTBaseUnknown* adapter) {
  // The cast brings both sides to the same base type before the addresses are compared. The
  // emptied slot is not refilled from the record; a later AddAdapter may take it.
  if (ZOTTieBase* first = component->core_.firstAdapter; first && static_cast<ZOTBaseUnknown*>(first) == adapter) {
    component->core_.firstAdapter = nullptr;
    component->core_.firstInterface = nullptr;
    component->core_.Recount();
    return;
  }
  Record* r = RecordOf(component->core_.tearOffs);
  if (!r) return;
  r->adapters.erase_if([adapter](const CachedAdapter& a) { return a.adapter == adapter; });
}

ZOTBaseUnknown* ZOTTearOffCache::Extension(ZOTBaseUnknown* component, const ZOTMetaClass* meta) {
  if (!component->core_.tearOffs) component->core_.tearOffs = new Record;
  component->core_.Recount();
  Record* r = RecordOf(component->core_.tearOffs);
  for (const OwnedExtension& e : r->extensions)
    if (e.meta == meta) return e.object;
  if (!meta->GetCreator()) return nullptr;
  // A failed creation is not remembered, so the next call for the same meta runs the creator
  // again. On success the reference it returns becomes the record's own.
  ZOTBaseUnknown* ext = meta->GetCreator()();
  if (!ext) return nullptr;
  ext->core_.outer = component;
  ext->core_.Recount();
  r = RecordOf(component->core_.tearOffs);   // the creator may have queried the component
  r->extensions.push_back({meta, ext});
  return ext;
}

void ZOTTearOffCache::Destroy(ZOTBaseUnknown* object) {
  Record* r = RecordOf(object->core_.tearOffs);
  if (!r) return;
  // The record is unhooked before any extension is released, so a RemoveAdapter call made while
  // they die finds no record and returns instead of changing the one being torn down.
  object->core_.tearOffs = nullptr;
  object->core_.Recount();
  // Extensions die last-made first; each is detached so that its own Release deletes it.
  for (OwnedExtension* it = r->extensions.end(); it != r->extensions.begin();) {
    --it;
    it->object->core_.outer = nullptr;
    it->object->core_.Recount();
    it->object->Release();
  }
  delete r;
}

int ZOTTearOffCache::AdapterCount(ZOTBaseUnknown* component) {
  Record* r = RecordOf(component->core_.tearOffs);
  return (component->core_.firstAdapter ? 1 : 0) + (r ? r->adapters.size() : 0);
}

int ZOTTearOffCache::ExtensionCount(ZOTBaseUnknown* component) {
  Record* r = RecordOf(component->core_.tearOffs);
  return r ? r->extensions.size() : 0;
}
