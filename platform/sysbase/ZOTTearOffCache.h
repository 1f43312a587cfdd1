// Per-object records of the object modeler (internal to sysbase): the adapters cached on a
// component (not owned: each adapter removes itself when it dies) and the extensions that the
// component owns (created on first query, destroyed with the component).
#pragma once

#include "ZOTBaseUnknown.h"

class ZOTMetaClass;

class ZOTTearOffCache {
public:
  // The cached adapter of component for iid as an interface pointer with an added reference, or null.
  static void* FindAdapter(ZOTBaseUnknown* component, const ZOTIID& iid);
  // Whether component caches an adapter for iid (no reference is added).
  static bool HasAdapter(ZOTBaseUnknown* component, const ZOTIID& iid);
  static void AddAdapter(ZOTBaseUnknown* component, const ZOTIID& iid, ZOTBaseUnknown* adapter, void* asInterface);
  static void RemoveAdapter(ZOTBaseUnknown* component, ZOTBaseUnknown* adapter);
  // The extension of component made from meta (created on first call; null when meta has no
  // creation function). No reference is added: the component owns it.
  static ZOTBaseUnknown* Extension(ZOTBaseUnknown* component, const ZOTMetaClass* meta);
  // Called by the destructor of every object: destroys the owned extensions and the record.
  static void Destroy(ZOTBaseUnknown* object);
  // For tests and diagnostics.
  static int AdapterCount(ZOTBaseUnknown* component);
  static int ExtensionCount(ZOTBaseUnknown* component);
  static ZOTBaseUnknown* Outer(const ZOTBaseUnknown* object) { return object->core_.outer; }
};
