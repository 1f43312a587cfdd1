// Class descriptors, made once per name and kept for the whole process.
#include "ZOTMetaClass.h"
#include "ZOTMetaClassIndex.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// The descriptors in the order they were made, found with their rank (their place in that
// order) by a view of their own names: a look-up makes no text, and a descriptor, which never
// moves, needs no block of its own. A process makes some hundred of them before its first formula.
struct Descriptors {
  Descriptors() { byName.reserve(512); }
  struct Entry {
    ZOTMetaClass* meta;
    std::size_t rank;
  };
  // Made in place in blocks of kBlock, in order; never destroyed, like the registry itself.
  struct alignas(ZOTMetaClass) Slot {
    unsigned char bytes[sizeof(ZOTMetaClass)];
  };
  static constexpr std::size_t kBlock = 128;
  std::vector<std::unique_ptr<Slot[]>> blocks;
  std::size_t made = 0;
  template <class... Args>
  ZOTMetaClass& Make(Args... args) {
    if (made % kBlock == 0) blocks.emplace_back(new Slot[kBlock]);
    void* at = &blocks.back()[made++ % kBlock];
    return *new (at) ZOTMetaClass(args...);
  }
  std::unordered_map<std::string_view, Entry> byName;
  std::atomic<unsigned> generation{0};
  // The registered extensions of each late type, in the order of making, kept as descriptors
  // are made and extended: the object modeler asks for them whenever it works out how a class
  // answers an interface.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, std::vector<const ZOTMetaClass*>, NameHash, std::equal_to<>> extensionsOf;
};

// Never destroyed: class statics keep pointers to descriptors until the very end of the process.
Descriptors& TheDescriptors() {
  static Descriptors* d = new Descriptors;
  return *d;
}

bool IsNullLateType(const char* t) {
  return !t || !*t || std::strcmp(t, "ZOTNull") == 0 || std::strcmp(t, "ZOTnull") == 0;
}

// Enters a registered extension under one of the late types it extends, at its place in the
// order of making.
// Only registered descriptors are indexed, so each has its entry.
std::size_t RankOf(const Descriptors& d, const ZOTMetaClass* registered) {
  return d.byName.at(std::string_view(registered->GetName())).rank;
}

void IndexExtension(Descriptors& d, const ZOTMetaClass* extension, const std::string& lateType) {
  std::vector<const ZOTMetaClass*>& list = d.extensionsOf[lateType];
  auto later = std::upper_bound(list.begin(), list.end(), RankOf(d, extension),
                                [&d](std::size_t r, const ZOTMetaClass* e) { return r < RankOf(d, e); });
  list.insert(later, extension);
}

}  // namespace

ZOTMetaClass::ZOTMetaClass(const char* name, int kind, const ZOTMetaClass* base, const char* lateType,
                           const char* module, std::size_t size)
    : name_(name ? name : ""), kind_(kind), base_(base), lateType_(lateType ? lateType : ""),
      module_(module ? module : ""), size_(size) {
  if (IsExtension() && !IsNullLateType(lateType)) extended_.push_back(lateType_);
}

bool ZOTMetaClass::Extends(const char* lateType) const {
  if (!lateType) return false;
  for (const std::string& t : extended_)
    if (t == lateType) return true;
  return false;
}

void ZOTMetaClass::SetExtensionOf(const char* lateType) {
  if (IsNullLateType(lateType) || Extends(lateType)) return;
  extended_.push_back(lateType);
  if (registered_ && IsExtension()) IndexExtension(TheDescriptors(), this, extended_.back());
  ++TheDescriptors().generation;
}

void ZOTMetaClass::SetExtensionOf(const ZOTMetaClass* lateTypeMeta) {
  if (lateTypeMeta) SetExtensionOf(lateTypeMeta->GetName());
}

bool ZOTMetaClass::IsAKindOf(const char* className) const {
  if (!className) return false;
  for (const ZOTMetaClass* m = this; m; m = m->base_)
    if (m->name_ == className) return true;
  return false;
}

// By descriptor first; the names are compared only where a descriptor made outside the registry
// is involved.
bool ZOTMetaClass::IsAKindOf(const ZOTMetaClass* meta) const {
  if (!meta) return false;
  for (const ZOTMetaClass* m = this; m; m = m->base_) {
    if (m == meta) return true;
    if (!(m->registered_ && meta->registered_) && m->name_ == meta->name_) return true;
  }
  return false;
}

const ZOTMetaClass* fct_RetrieveMetaObject(const char* name, int kind, const ZOTMetaClass* base,
                                           const char* lateType, const char* module, std::size_t size) {
  Descriptors& d = TheDescriptors();
  auto it = d.byName.find(std::string_view(name ? name : ""));
  if (it != d.byName.end()) return it->second.meta;
  ZOTMetaClass& meta = d.Make(name, kind, base, lateType, module, size);
  meta.registered_ = true;
  const ZOTMetaClass* p = &meta;
  d.byName.emplace(std::string_view(meta.name_), Descriptors::Entry{&meta, d.made - 1});
  if (p->IsExtension())
    for (const std::string& lateType : p->extended_) IndexExtension(d, p, lateType);
  ++d.generation;
  return p;
}

const ZOTMetaClass* fct_FindMetaObject(const char* name) {
  if (!name) return nullptr;
  Descriptors& d = TheDescriptors();
  auto it = d.byName.find(std::string_view(name));
  return it == d.byName.end() ? nullptr : it->second.meta;
}

const std::vector<const ZOTMetaClass*>& ZOTExtensionsOfLateType(const char* lateType) {
  static const std::vector<const ZOTMetaClass*> none;
  if (IsNullLateType(lateType)) return none;
  const Descriptors& d = TheDescriptors();
  auto known = d.extensionsOf.find(std::string_view(lateType));
  return known == d.extensionsOf.end() ? none : known->second;
}

std::vector<const ZOTMetaClass*> ZOTFindExtensionsOf(const char* lateType) { return ZOTExtensionsOfLateType(lateType); }

unsigned ZOTMetaClassGeneration() { return TheDescriptors().generation.load(std::memory_order_acquire); }

const ZOTMetaClass* ZOTBaseUnknownMetaObject() {
  static const ZOTMetaClass* meta =
      fct_RetrieveMetaObject("ZOTBaseUnknown", ZOTMetaClass::Implementation, nullptr, "ZOTNull", "ZOTSysBase", sizeof(ZOTBaseUnknown));
  return meta;
}

ZOTMetaClass* ZOTMutableMetaObject(const ZOTMetaClass* meta) { return const_cast<ZOTMetaClass*>(meta); }
