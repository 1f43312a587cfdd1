// The registry of interfaces, class-to-interface rows and creation functions, and the query
// steps that use it.
#include "ZOTFillDictionary.h"
#include "ZOTTearOffCache.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Row {
  const ZOTMetaClass* meta;
  ZOTIID iid;
  ZOTCreateFunction fn;
  ZOTFillDictionary::Adapter adapter;
  int flag;
};

struct Registry {
  std::vector<std::pair<ZOTIID, std::string>> interfaces;
  std::vector<Row> rows;
  std::map<std::string, ZOTCreateObjectFunction, std::less<>> creators;
};

Registry& TheRegistry() {
  static Registry* r = new Registry;   // never destroyed: objects may be released at exit
  return *r;
}

// Tries the rows of one class for impl; S_OK when one answers.
HRESULT AnswerByRows(const ZOTMetaClass* meta, ZOTBaseUnknown* component, ZOTBaseUnknown* impl,
                     const ZOTIID& iid, void** out) {
  for (const Row& row : TheRegistry().rows) {
    if (row.meta != meta || !(row.iid == iid) || !row.fn) continue;
    void* asInterface = nullptr;
    if (row.fn(component, impl, &asInterface) && asInterface) {
      *out = asInterface;
      return S_OK;
    }
  }
  return E_NOINTERFACE;
}

bool HasRowFor(const ZOTMetaClass* meta, const ZOTIID& iid) {
  for (const Row& row : TheRegistry().rows)
    if (row.meta == meta && row.iid == iid) return true;
  return false;
}

// The late types of a component: its class names along the declared chain, the late type of
// its descriptor, and the late type of a carrier object.
std::vector<std::string> LateTypesOf(ZOTBaseUnknown* component) {
  std::vector<std::string> names;
  if (auto* carrier = dynamic_cast<ZOTObject*>(component)) names.emplace_back(carrier->GetLateType());
  for (const ZOTMetaClass* m = component->GetMetaObject(); m; m = m->GetBase()) {
    names.emplace_back(m->GetName());
    if (!m->IsExtension() && *m->GetLateType()) names.emplace_back(m->GetLateType());
  }
  return names;
}

}  // namespace

void ZOTFillDictionary::RegisterInterface(const ZOTIID& iid, const char* interfaceName) {
  for (auto& entry : TheRegistry().interfaces)
    if (entry.first == iid) return;
  TheRegistry().interfaces.emplace_back(iid, interfaceName ? interfaceName : "");
}

void ZOTFillDictionary::RegisterInterface(const ZOTIID& iid, const ZOTIID& clsid, const ZOTMetaClass* interfaceMeta) {
  if (!(clsid == CLSID_ZOTMetaClass) || !interfaceMeta) return;
  RegisterInterface(iid, interfaceMeta->GetName());
}

void ZOTFillDictionary::RegisterRow(const ZOTMetaClass* classMeta, const ZOTIID& iid, ZOTCreateFunction fn,
                                    Adapter adapter, int flag) {
  if (!classMeta || !fn) return;
  TheRegistry().rows.push_back({classMeta, iid, fn, adapter, flag});
}

int ZOTFillDictionary::RegisterFunctionCreation(const char* lateType, ZOTCreateObjectFunction fn) {
  if (!lateType || !*lateType || !fn) return 0;
  TheRegistry().creators[lateType] = fn;
  return 1;
}

const char* ZOTFillDictionary::FindInterfaceName(const ZOTIID& iid) {
  for (auto& entry : TheRegistry().interfaces)
    if (entry.first == iid) return entry.second.c_str();
  return nullptr;
}

ZOTCreateObjectFunction ZOTFillDictionary::FindFunctionCreation(const char* lateType) {
  if (!lateType) return nullptr;
  auto it = TheRegistry().creators.find(std::string_view(lateType));
  return it == TheRegistry().creators.end() ? nullptr : it->second;
}

std::size_t ZOTFillDictionary::RowCount() { return TheRegistry().rows.size(); }

HRESULT ZOTFillDictionary::Answer(ZOTBaseUnknown* component, const ZOTIID& iid, void** out) {
  *out = nullptr;
  for (const ZOTMetaClass* m = component->GetMetaObject(); m; m = m->GetBase())
    if (SUCCEEDED(AnswerByRows(m, component, component, iid, out))) return S_OK;
  for (const std::string& lateType : LateTypesOf(component)) {
    for (const ZOTMetaClass* ext : ZOTFindExtensionsOf(lateType.c_str())) {
      // Find a row first: an extension is created only when it answers the interface.
      const ZOTMetaClass* rowMeta = nullptr;
      for (const ZOTMetaClass* m = ext; m && !rowMeta; m = m->GetBase())
        if (HasRowFor(m, iid)) rowMeta = m;
      if (!rowMeta) continue;
      ZOTBaseUnknown* impl = ZOTTearOffCache::Extension(component, ext);
      if (!impl) continue;
      for (const ZOTMetaClass* m = ext; m; m = m->GetBase())
        if (SUCCEEDED(AnswerByRows(m, component, impl, iid, out))) return S_OK;
    }
  }
  return E_NOINTERFACE;
}

void ZOTFillDictionary::Reset() {
  Registry& r = TheRegistry();
  r.interfaces.clear();
  r.rows.clear();
  r.creators.clear();
}

// Carrier objects and creation by name

const ZOTMetaClass* ZOTObject::GetMetaObject() const {
  static const ZOTMetaClass* meta = fct_RetrieveMetaObject("ZOTObject", ZOTMetaClass::Implementation,
                                                           ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTSysBase",
                                                           sizeof(ZOTObject));
  return meta;
}

static HRESULT QueryAndRelease(ZOTBaseUnknown* made, const ZOTIID& iid, void** out) {
  HRESULT hr = made->QueryInterface(iid, out);
  made->Release();
  if (FAILED(hr) || !*out) {
    *out = nullptr;
    return E_FAIL;
  }
  return S_OK;
}

HRESULT ZOTInstantiateComponent(const char* lateType, const ZOTIID& iid, void** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (!lateType || !*lateType) return E_FAIL;
  if (ZOTCreateObjectFunction fn = ZOTFillDictionary::FindFunctionCreation(lateType)) {
    ZOTBaseUnknown* made = fn();
    return made ? QueryAndRelease(made, iid, out) : E_FAIL;
  }
  // A carrier of the late type: its creation extension makes the component, otherwise the
  // carrier answers through the extensions of the late type. A name nothing extends is unknown.
  if (ZOTFindExtensionsOf(lateType).empty()) return E_FAIL;
  ZOTBaseUnknown* carrier = new ZOTObject(lateType);
  void* creator = nullptr;
  if (SUCCEEDED(carrier->QueryInterface(ZOTICreateInstance::ClassIID(), &creator)) && creator) {
    auto* ci = static_cast<ZOTICreateInstance*>(creator);
    void* made = nullptr;
    HRESULT hr = ci->CreateInstance(&made);
    ci->Release();
    carrier->Release();
    if (FAILED(hr) || !made) return E_FAIL;
    return QueryAndRelease(static_cast<ZOTBaseUnknown*>(made), iid, out);
  }
  return QueryAndRelease(carrier, iid, out);
}

HRESULT ZOTCreateClassInstance(const char* className, const ZOTIID& iid, void** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (!className || !*className) return E_FAIL;
  ZOTCreateObjectFunction fn = ZOTFillDictionary::FindFunctionCreation(className);
  const ZOTMetaClass* meta = fn ? nullptr : fct_FindMetaObject(className);
  ZOTBaseUnknown* made = fn ? fn() : (meta && meta->GetCreator() ? meta->GetCreator()() : nullptr);
  return made ? QueryAndRelease(made, iid, out) : E_FAIL;
}
