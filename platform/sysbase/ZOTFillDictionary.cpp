// The registry of interfaces, class-to-interface rows and creation functions, and the query
// steps that use it.
#include "ZOTFillDictionary.h"
#include "ZOTMetaClassIndex.h"
#include "ZOTTearOffCache.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);

struct Row {
  const ZOTMetaClass* meta;
  ZOTIID iid;
  ZOTCreateFunction fn;
  ZOTFillDictionary::Adapter adapter;
  int flag;
  std::size_t next = kNoRow;   // the next row of the same class and interface
};

// What a query of one interface on a component of one class tries, in order: the rows of the
// class and its declared bases (step 3), then the extensions with a row for the interface and,
// for each, the rows of its chain (step 4). Worked out once per class and interface from the
// rows and the descriptors, and made again when either has changed since. A plan is never freed
// (a query may still run one made again meanwhile: a row function may make a descriptor); they
// are made a few times per class and interface in a process.
// A plan holds the creation functions of its rows themselves, so that a query reads nothing of the
// registry's table.
struct ExtensionStep {
  const ZOTMetaClass* extension;
  std::vector<ZOTCreateFunction> rows;
};
struct Plan {
  unsigned descriptors = 0, registrations = 0;   // the generations it was made at
  std::vector<ZOTCreateFunction> rows;
  std::vector<ExtensionStep> extensions;
};
// A mix of a class and an interface: interfaces of one family share their first field, so all
// of the identifier takes part.
std::uint64_t HashOf(const ZOTMetaClass* meta, const ZOTIID& iid) {
  std::uint64_t tail;
  std::memcpy(&tail, iid.d4, sizeof tail);
  const std::uint64_t head = static_cast<std::uint64_t>(iid.d1) << 32 | static_cast<std::uint64_t>(iid.d2) << 16 | iid.d3;
  return (reinterpret_cast<std::uintptr_t>(meta) >> 4 ^ head ^ tail * 0xC2B2AE3D27D4EB4Full) * 0x9E3779B97F4A7C15ull;
}

// The plans by (class, interface): open addressing over a power-of-two table, at most half full.
class PlanTable {
public:
  const Plan* Find(const ZOTMetaClass* meta, const ZOTIID& iid) const {
    if (slots_.empty()) return nullptr;
    for (std::size_t i = Home(meta, iid);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& s = slots_[i];
      if (!s.meta) return nullptr;
      if (s.meta == meta && s.iid == iid) return s.plan;
    }
  }
  void Put(const ZOTMetaClass* meta, const ZOTIID& iid, const Plan* plan) {
    if (2 * (used_ + 1) > slots_.size()) Grow();
    for (std::size_t i = Home(meta, iid);; i = (i + 1) & (slots_.size() - 1)) {
      Slot& s = slots_[i];
      if (s.meta && !(s.meta == meta && s.iid == iid)) continue;
      if (!s.meta) ++used_;
      s = Slot{meta, iid, plan};
      return;
    }
  }
  void Clear() {
    slots_.clear();
    used_ = 0;
  }

private:
  struct Slot {
    const ZOTMetaClass* meta = nullptr;
    ZOTIID iid{};
    const Plan* plan = nullptr;
  };
  std::size_t Home(const ZOTMetaClass* meta, const ZOTIID& iid) const {
    return static_cast<std::size_t>(HashOf(meta, iid) >> 40) & (slots_.size() - 1);
  }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : 2 * old.size(), Slot{});
    used_ = 0;
    for (Slot& s : old)
      if (s.meta) Put(s.meta, s.iid, s.plan);
  }
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

// The rows of one class for one interface, in registration order, as the first and the last of
// a chain through the table: a plan is made from them without reading the whole table, and a
// row entered costs no list of its own.
struct RowKey {
  const ZOTMetaClass* meta;
  ZOTIID iid;
  bool operator==(const RowKey& o) const { return meta == o.meta && iid == o.iid; }
};
struct RowKeyHash {
  std::size_t operator()(const RowKey& k) const { return static_cast<std::size_t>(HashOf(k.meta, k.iid)); }
};

struct IidHash {
  std::size_t operator()(const ZOTIID& iid) const { return static_cast<std::size_t>(HashOf(nullptr, iid)); }
};

struct Registry {
  // Sized for the library's registration, which enters some hundred and fifty interfaces and
  // rows before the first formula: the tables are not grown again and again on the way.
  Registry() {
    interfaceAt.reserve(256);
    rows.reserve(256);
    rowsByClass.reserve(256);
  }
  std::vector<ZOTFillDictionary::InterfaceRecord> interfaces;
  std::unordered_map<ZOTIID, std::size_t, IidHash> interfaceAt;   // place in interfaces
  std::vector<Row> rows;
  struct Chain {
    std::size_t first, last;
  };
  std::unordered_map<RowKey, Chain, RowKeyHash> rowsByClass;
  std::map<std::string, ZOTCreateObjectFunction, std::less<>> creators;
  std::vector<std::string> creatorOrder;
  unsigned generation = 0;   // changes with every row registered and with the reset
  std::mutex planLock;
  PlanTable plans;
  std::vector<std::unique_ptr<const Plan>> made;   // every plan kept, for the life of the process
};

Registry& TheRegistry() {
  static Registry* r = new Registry;   // never destroyed: objects may be released at exit
  return *r;
}

// The rows of one class for an interface, in registration order.
void AppendRows(std::vector<ZOTCreateFunction>& out, const ZOTMetaClass* meta, const ZOTIID& iid) {
  const Registry& r = TheRegistry();
  auto found = r.rowsByClass.find(RowKey{meta, iid});
  if (found == r.rowsByClass.end()) return;
  for (std::size_t i = found->second.first; i != kNoRow; i = r.rows[i].next) out.push_back(r.rows[i].fn);
}

bool HasRowFor(const ZOTMetaClass* meta, const ZOTIID& iid) {
  return TheRegistry().rowsByClass.count(RowKey{meta, iid}) != 0;
}

// The late types of a component: its class names along the declared chain, the late type of
// its descriptor, and the late type of a carrier object. The texts are the descriptors' and the
// carrier's own.
std::vector<const char*> LateTypesOf(const ZOTMetaClass* meta, const ZOTObject* carrier) {
  std::vector<const char*> names;
  if (carrier) names.push_back(carrier->GetLateType());
  for (const ZOTMetaClass* m = meta; m; m = m->GetBase()) {
    names.push_back(m->GetName());
    if (!m->IsExtension() && *m->GetLateType()) names.push_back(m->GetLateType());
  }
  return names;
}

std::unique_ptr<Plan> MakePlan(const ZOTMetaClass* meta, const ZOTObject* carrier, const ZOTIID& iid,
                               unsigned descriptors, unsigned registrations) {
  auto plan = std::make_unique<Plan>();
  plan->descriptors = descriptors;
  plan->registrations = registrations;
  for (const ZOTMetaClass* m = meta; m; m = m->GetBase()) AppendRows(plan->rows, m, iid);
  for (const char* lateType : LateTypesOf(meta, carrier)) {
    for (const ZOTMetaClass* ext : ZOTExtensionsOfLateType(lateType)) {
      // An extension is created only when it answers the interface: it needs a row.
      bool answers = false;
      for (const ZOTMetaClass* m = ext; m && !answers; m = m->GetBase()) answers = HasRowFor(m, iid);
      if (!answers) continue;
      ExtensionStep step{ext, {}};
      for (const ZOTMetaClass* m = ext; m; m = m->GetBase()) AppendRows(step.rows, m, iid);
      plan->extensions.push_back(std::move(step));
    }
  }
  return plan;
}

// The plans this thread used last, by (class, interface): a query finds its plan without the
// lock while neither the rows nor the descriptors have changed since it was looked up. Each
// set holds two, the latest first: the thirty-odd pairs a parse asks for do not evict each
// other where two of them share a set.
struct PlanMemo {
  const ZOTMetaClass* meta = nullptr;
  ZOTIID iid{};
  unsigned descriptors = 0, registrations = 0;
  const Plan* plan = nullptr;
};
constexpr std::size_t kPlanMemoSets = 128;
thread_local PlanMemo planMemos[kPlanMemoSets][2] __attribute__((tls_model("initial-exec")));

PlanMemo* PlanMemoSetOf(const ZOTMetaClass* meta, const ZOTIID& iid) {
  return planMemos[static_cast<std::size_t>(HashOf(meta, iid) >> 57) & (kPlanMemoSets - 1)];
}

bool MemoAnswers(const PlanMemo& memo, const ZOTMetaClass* meta, const ZOTIID& iid, unsigned descriptors,
                 unsigned registrations) {
  return memo.plan && memo.meta == meta && memo.iid == iid && memo.descriptors == descriptors &&
         memo.registrations == registrations;
}

// The plan for a component; a carrier's depends on its own late type, so it is not kept: it
// is made into own.
const Plan* PlanFor(ZOTBaseUnknown* component, const ZOTIID& iid, std::unique_ptr<Plan>& own) {
  Registry& r = TheRegistry();
  const ZOTMetaClass* meta = component->GetMetaObject();
  const unsigned descriptors = ZOTMetaClassGeneration();
  // Only plans of components that are no carriers are remembered, and a carrier's class is a
  // carrier's class (ZOTObject or one derived from it): a remembered class needs no cast.
  PlanMemo* set = PlanMemoSetOf(meta, iid);
  if (MemoAnswers(set[0], meta, iid, descriptors, r.generation)) return set[0].plan;
  if (MemoAnswers(set[1], meta, iid, descriptors, r.generation)) return set[1].plan;
  if (const ZOTObject* carrier = ZOTDynamicCast<ZOTObject>(component)) {
    own = MakePlan(meta, carrier, iid, descriptors, r.generation);
    return own.get();
  }
  const unsigned registrations = r.generation;
  const Plan* plan = nullptr;
  {
    std::lock_guard<std::mutex> guard(r.planLock);
    const Plan* found = r.plans.Find(meta, iid);
    if (found && found->descriptors == descriptors && found->registrations == registrations) plan = found;
  }
  if (!plan) {
    std::unique_ptr<const Plan> made = MakePlan(meta, nullptr, iid, descriptors, registrations);
    plan = made.get();
    std::lock_guard<std::mutex> guard(r.planLock);
    r.made.push_back(std::move(made));
    r.plans.Put(meta, iid, plan);
  }
  set[1] = set[0];
  set[0] = PlanMemo{meta, iid, descriptors, registrations, plan};
  return plan;
}

// Tries rows in order for impl; S_OK when one answers.
// made: the object that answers (the one that holds the reference of the answer), when asked.
HRESULT AnswerByRows(const std::vector<ZOTCreateFunction>& rows, ZOTBaseUnknown* component, ZOTBaseUnknown* impl,
                     void** out, ZOTBaseUnknown** made) {
  for (const ZOTCreateFunction fn : rows) {
    void* asInterface = nullptr;
    if (ZOTBaseUnknown* answer = fn(component, impl, &asInterface); answer && asInterface) {
      *out = asInterface;
      if (made) *made = answer;
      return S_OK;
    }
  }
  return E_NOINTERFACE;
}

HRESULT AnswerFromRegistry(ZOTBaseUnknown* component, const ZOTIID& iid, void** out, ZOTBaseUnknown** made) {
  *out = nullptr;
  std::unique_ptr<Plan> own;
  const Plan* plan = PlanFor(component, iid, own);
  if (SUCCEEDED(AnswerByRows(plan->rows, component, component, out, made))) return S_OK;
  for (const ExtensionStep& step : plan->extensions) {
    ZOTBaseUnknown* impl = ZOTTearOffCache::Extension(component, step.extension);
    if (impl && SUCCEEDED(AnswerByRows(step.rows, component, impl, out, made))) return S_OK;
  }
  return E_NOINTERFACE;
}

}  // namespace

namespace {

void EnterInterface(const ZOTIID& iid, const char* interfaceName, bool byIdentifier) {
  Registry& r = TheRegistry();
  const auto [at, entered] = r.interfaceAt.try_emplace(iid, r.interfaces.size());
  if (!entered) {
    ZOTFillDictionary::InterfaceRecord& entry = r.interfaces[at->second];
    entry.byIdentifier = entry.byIdentifier || byIdentifier;
    return;
  }
  r.interfaces.push_back({iid, interfaceName ? interfaceName : "", byIdentifier});
}

}  // namespace

void ZOTFillDictionary::RegisterInterface(const ZOTIID& iid, const char* interfaceName) {
  EnterInterface(iid, interfaceName, false);
}

void ZOTFillDictionary::RegisterInterface(const ZOTIID& iid, const ZOTIID& clsid, const ZOTMetaClass* interfaceMeta) {
  if (!(clsid == CLSID_ZOTMetaClass) || !interfaceMeta) return;
  EnterInterface(iid, interfaceMeta->GetName(), true);
}

void ZOTFillDictionary::RegisterRow(const ZOTMetaClass* classMeta, const ZOTIID& iid, ZOTCreateFunction fn,
                                    Adapter adapter, int flag) {
  if (!classMeta || !fn) return;
  Registry& r = TheRegistry();
  const std::size_t at = r.rows.size();
  r.rows.push_back({classMeta, iid, fn, adapter, flag});
  const auto [chain, entered] = r.rowsByClass.try_emplace(RowKey{classMeta, iid}, Registry::Chain{at, at});
  if (!entered) {
    r.rows[chain->second.last].next = at;
    chain->second.last = at;
  }
  ++r.generation;
}

int ZOTFillDictionary::RegisterFunctionCreation(const char* lateType, ZOTCreateObjectFunction fn) {
  if (!lateType || !*lateType || !fn) return 0;
  Registry& r = TheRegistry();
  if (r.creators.find(std::string_view(lateType)) == r.creators.end()) r.creatorOrder.emplace_back(lateType);
  r.creators[lateType] = fn;
  return 1;
}

const char* ZOTFillDictionary::FindInterfaceName(const ZOTIID& iid) {
  const Registry& r = TheRegistry();
  const auto at = r.interfaceAt.find(iid);
  return at == r.interfaceAt.end() ? nullptr : r.interfaces[at->second].name.c_str();
}

bool ZOTFillDictionary::FindInterfaceId(const char* interfaceName, ZOTIID& iid) {
  if (!interfaceName) return false;
  for (auto& entry : TheRegistry().interfaces)
    if (entry.name == interfaceName) {
      iid = entry.iid;
      return true;
    }
  return false;
}

HRESULT QueryDicoIIDNameByName(const char* interfaceName, ZOTIID& iid) {
  return ZOTFillDictionary::FindInterfaceId(interfaceName, iid) ? S_OK : E_FAIL;
}

HRESULT ZOTQueryInterfaceByName(ZOTBaseUnknown* object, const char* interfaceName, void** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  ZOTIID iid;
  if (!object || !ZOTFillDictionary::FindInterfaceId(interfaceName, iid)) return E_NOINTERFACE;
  return object->QueryInterface(iid, out);
}

std::vector<ZOTFillDictionary::InterfaceRecord> ZOTFillDictionary::Interfaces() { return TheRegistry().interfaces; }

std::vector<ZOTFillDictionary::RowRecord> ZOTFillDictionary::Rows() {
  std::vector<RowRecord> rows;
  for (const Row& row : TheRegistry().rows) rows.push_back({row.meta, row.iid, row.adapter, row.flag});
  return rows;
}

std::vector<std::string> ZOTFillDictionary::FunctionCreationNames() { return TheRegistry().creatorOrder; }

ZOTCreateObjectFunction ZOTFillDictionary::FindFunctionCreation(const char* lateType) {
  if (!lateType) return nullptr;
  auto it = TheRegistry().creators.find(std::string_view(lateType));
  return it == TheRegistry().creators.end() ? nullptr : it->second;
}

std::size_t ZOTFillDictionary::RowCount() { return TheRegistry().rows.size(); }

HRESULT ZOTFillDictionary::Answer(ZOTBaseUnknown* component, const ZOTIID& iid, void** out) {
  return AnswerFromRegistry(component, iid, out, nullptr);
}

bool ZOTAnswersInterface(ZOTBaseUnknown* object, const ZOTIID& iid) {
  if (!object) return false;
  ZOTBaseUnknown* component = object->GetImpl(0);
  if (iid == IID_ZOTBaseUnknown || ZOTTearOffCache::HasAdapter(component, iid)) return true;
  void* answer = nullptr;
  ZOTBaseUnknown* made = nullptr;
  if (FAILED(AnswerFromRegistry(component, iid, &answer, &made)) || !made) return false;
  made->Release();
  return true;
}

void ZOTFillDictionary::Reset() {
  Registry& r = TheRegistry();
  r.interfaces.clear();
  r.interfaceAt.clear();
  r.rows.clear();
  r.rowsByClass.clear();
  r.creators.clear();
  r.creatorOrder.clear();
  ++r.generation;
  std::lock_guard<std::mutex> guard(r.planLock);
  r.plans.Clear();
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
