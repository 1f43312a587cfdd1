// Adapters cached on a component and the extensions it owns.
#include "ZOTTearOffCache.h"
#include "ZOTMetaClass.h"

#include <algorithm>
#include <vector>

namespace {

struct CachedAdapter {
  ZOTIID iid;
  ZOTBaseUnknown* adapter;   // not owned
  void* asInterface;
};

struct OwnedExtension {
  const ZOTMetaClass* meta;
  ZOTBaseUnknown* object;    // owned: holds its creation reference
};

struct Record {
  std::vector<CachedAdapter> adapters;
  std::vector<OwnedExtension> extensions;
};

}  // namespace

static Record* RecordOf(void* p) { return static_cast<Record*>(p); }

void* ZOTTearOffCache::FindAdapter(ZOTBaseUnknown* component, const ZOTIID& iid) {
  Record* r = RecordOf(component->core_.tearOffs);
  if (!r) return nullptr;
  for (const CachedAdapter& a : r->adapters)
    if (a.iid == iid) {
      a.adapter->AddRef();
      return a.asInterface;
    }
  return nullptr;
}

void ZOTTearOffCache::AddAdapter(ZOTBaseUnknown* component, const ZOTIID& iid, ZOTBaseUnknown* adapter,
                                 void* asInterface) {
  if (!component->core_.tearOffs) component->core_.tearOffs = new Record;
  RecordOf(component->core_.tearOffs)->adapters.push_back({iid, adapter, asInterface});
}

void ZOTTearOffCache::RemoveAdapter(ZOTBaseUnknown* component, ZOTBaseUnknown* adapter) {
  Record* r = RecordOf(component->core_.tearOffs);
  if (!r) return;
  std::erase_if(r->adapters, [adapter](const CachedAdapter& a) { return a.adapter == adapter; });
}

ZOTBaseUnknown* ZOTTearOffCache::Extension(ZOTBaseUnknown* component, const ZOTMetaClass* meta) {
  if (!component->core_.tearOffs) component->core_.tearOffs = new Record;
  Record* r = RecordOf(component->core_.tearOffs);
  for (const OwnedExtension& e : r->extensions)
    if (e.meta == meta) return e.object;
  if (!meta->GetCreator()) return nullptr;
  ZOTBaseUnknown* ext = meta->GetCreator()();
  if (!ext) return nullptr;
  ext->core_.outer = component;
  r = RecordOf(component->core_.tearOffs);   // the creator may have queried the component
  r->extensions.push_back({meta, ext});
  return ext;
}

void ZOTTearOffCache::Destroy(ZOTBaseUnknown* object) {
  Record* r = RecordOf(object->core_.tearOffs);
  if (!r) return;
  object->core_.tearOffs = nullptr;
  // Extensions die last-made first; each is detached so that its own Release deletes it.
  for (auto it = r->extensions.rbegin(); it != r->extensions.rend(); ++it) {
    it->object->core_.outer = nullptr;
    it->object->Release();
  }
  delete r;
}

int ZOTTearOffCache::AdapterCount(ZOTBaseUnknown* component) {
  Record* r = RecordOf(component->core_.tearOffs);
  return r ? static_cast<int>(r->adapters.size()) : 0;
}

int ZOTTearOffCache::ExtensionCount(ZOTBaseUnknown* component) {
  Record* r = RecordOf(component->core_.tearOffs);
  return r ? static_cast<int>(r->extensions.size()) : 0;
}
