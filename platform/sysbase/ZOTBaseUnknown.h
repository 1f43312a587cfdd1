// The object model's root: reference counting, interface query and smart handles.
//
//   ZOTIID            interface identifier (a 128-bit GUID constant)
//   HRESULT           32-bit result codes (negative = failure)
//   ZOTBaseUnknown    root of every object and interface
//   ZOTVar<I>         handle holding one reference; alias X_var for each interface X
//   ZOTDynamicCast    dynamic_cast remembered per vtable, for the hot paths
//
// Every interface derives virtually from ZOTBaseUnknown so that an object has one reference count
// however many interfaces it implements. An interface declares its identifier with
// ZOT_DECLARE_INTERFACE. Answering an interface goes through the class registry (ZOTMetaClass.h):
// by derivation or by a tear-off adapter cached on the object.
#pragma once

#include <cassert>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

using HRESULT = std::int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

struct ZOTIID {
  std::uint32_t d1;
  std::uint16_t d2, d3;
  std::uint8_t d4[8];
  // Two integer compares (the eight trailing bytes read as one).
  friend constexpr bool operator==(const ZOTIID& a, const ZOTIID& b) {
    return a.d1 == b.d1 && a.d2 == b.d2 && a.d3 == b.d3 &&
           std::bit_cast<std::uint64_t>(a.d4) == std::bit_cast<std::uint64_t>(b.d4);
  }
};

class ZOTMetaClass;
class ZOTBaseUnknown;
class ZOTSysWeakRef;
class ZOTTieBase;

// Identifier of ZOTBaseUnknown itself.
inline constexpr ZOTIID IID_ZOTBaseUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Declares the identifier of an interface inside its class body:
//   class ZOTIFoo : public virtual ZOTBaseUnknown { public: ZOT_DECLARE_INTERFACE(ZOTIFoo); ... };
// and, at namespace scope, its value: ZOT_DEFINE_IID(ZOTIFoo, 0x..., 0x..., 0x..., b0..b7);
#define ZOT_DECLARE_INTERFACE(Name) \
  using ZOTInterfaceSelf = Name;    \
  static const ZOTIID& ClassIID();  \
  static constexpr const char* InterfaceName() { return #Name; }
#define ZOT_DEFINE_IID(Name, d1, d2, d3, ...)                   \
  inline constexpr ZOTIID IID_##Name = {d1, d2, d3, {__VA_ARGS__}}; \
  inline const ZOTIID& Name::ClassIID() { return IID_##Name; }

class ZOTBaseUnknown {
public:
  using ZOTInterfaceSelf = ZOTBaseUnknown;
  static const ZOTIID& ClassIID() { return IID_ZOTBaseUnknown; }
  static constexpr const char* InterfaceName() { return "ZOTBaseUnknown"; }

  // A copy is a new object: it starts with one reference, no weak block, no adapters or
  // extensions (the fields below are not copied). The copy operations are defaulted so that
  // derived copy constructors need not name this virtual base.
  ZOTBaseUnknown() = default;
  ZOTBaseUnknown(const ZOTBaseUnknown&) = default;
  ZOTBaseUnknown& operator=(const ZOTBaseUnknown&) = default;

  // Reference counting: a new object starts with one reference; the last Release deletes it.
  // A data or code extension shares the count of the object it extends (it lives as long as that
  // object), so its AddRef and Release go to that object.
  unsigned long AddRef() { return core_.outer ? core_.outer->AddRef() : ++core_.refCount; }
  unsigned long Release() {
    if (core_.outer) return core_.outer->Release();
    const unsigned long n = --core_.refCount;
    if (n == 0) delete this;
    return n;
  }
  unsigned long RefCount() const { return core_.outer ? core_.outer->RefCount() : core_.refCount; }
  // Whether the one reference of its holder is all there is to this object: no other reference,
  // no weak reference, no adapter or extension, and it extends nothing. Its holder may then
  // change an immutable object in place, as nobody else can see it.
  bool IsSolelyHeld() const {
    assert(core_.extras == (core_.weak || core_.firstAdapter || core_.tearOffs || core_.outer || core_.tie));
    return core_.refCount == 1 && !core_.extras;
  }

  // The blocks of objects come from lists that each thread keeps of the blocks of the objects
  // it dropped, by size (ZOTObjectMemory.cpp).
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void* operator new(std::size_t, void* place) noexcept { return place; }
  static void operator delete(void* block, std::size_t size) noexcept;
  static void operator delete(void* block, const std::nothrow_t&) noexcept;
  static void operator delete(void*, void*) noexcept {}

  // Puts an added reference to the interface in *out (S_OK), or null and E_NOINTERFACE.
  // The query always goes to the component: an adapter or extension asks the object behind it.
  HRESULT QueryInterface(const ZOTIID& iid, void** out);
  // The object behind an adapter or extension; no reference is added.
  //   level 0: the component (the object queried: for an extension, the extended object);
  //   level 1: the object implementing the interface (for an adapter, the object it forwards to).
  // A plain object answers itself at both levels.
  ZOTBaseUnknown* GetImpl(int level = 0) {
    if (!core_.tie && !core_.outer) return this;   // a plain object: asked for on every look-up
    return GetImplOfPart(level);
  }

  // Class descriptor and class tests, by descriptor name (never by C++ type).
  virtual const ZOTMetaClass* GetMetaObject() const;
  const char* IsA() const;                              // class name
  bool IsAKindOf(const char* className) const;          // class or one of its declared bases
  bool IsAKindOf(const ZOTMetaClass* meta) const;

  // Weak references: a control block that outlives the object and is cleared on destruction.
  struct WeakBlock;
  WeakBlock* GetWeakBlock();
  // A new weak reference (one reference held by the caller) to the component behind this object.
  ZOTSysWeakRef* GetComponentWeakRef();

protected:
  virtual ~ZOTBaseUnknown();

private:
  // GetImpl of an adapter or an extension.
  ZOTBaseUnknown* GetImplOfPart(int level);
  friend class ZOTTearOffCache;
  friend class ZOTTieBase;
  // The object's own bookkeeping, which copying and assignment leave as it is.
  // The count is a plain integer: the engine runs on its caller's thread and shares no object
  // between threads that run at the same time.
  struct Core {
    unsigned long refCount = 1;
    WeakBlock* weak = nullptr;
    // The first adapter cached on the object and the interface it answers, kept here: most
    // objects have one, and need no record then. Its identifier is its own (TieIID).
    ZOTTieBase* firstAdapter = nullptr;
    void* firstInterface = nullptr;
    void* tearOffs = nullptr;          // other cached adapters and owned extensions (ZOTTearOffCache)
    ZOTBaseUnknown* outer = nullptr;   // for an extension: the object it extends
    ZOTTieBase* tie = nullptr;         // for an adapter: itself as an adapter
    // Whether any of the five above is set, so that IsSolelyHeld reads one flag: recounted
    // wherever one of them changes.
    bool extras = false;
    void Recount() { extras = weak || firstAdapter || tearOffs || outer || tie; }
    Core() = default;
    Core(const Core&) {}
    Core& operator=(const Core&) { return *this; }
  };
  Core core_;
};

// dynamic_cast<T*>(p), remembered per vtable of *p. The answer of a cast depends only on the
// static types and on the vtable the object's vptr points to (that vtable fixes the complete
// type, or the class under construction, and where *p sits in it), so the offset it found is
// kept under that vtable and later casts of objects with the same vtable are one lookup.
// A lookup takes no lock; entries are added once per vtable and never freed.
namespace zot_cast {
inline constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;   // the cast gives null
struct Entry {
  const void* vtable;
  std::ptrdiff_t delta;
  const Entry* next;
};
// A slot holds its first vtable in place (published by the release of its vtable field, after
// its delta) and the vtables that came later in a list.
struct Slot {
  std::atomic<const void*> vtable;
  std::atomic<std::ptrdiff_t> delta;
  std::atomic<const Entry*> more;
};
inline constexpr int kSlots = 64;
// A memo holds the first vtable it meets in place, and makes its table of slots (1.5 KB) when a
// second one comes. Most casts meet a single class, and a memo of zeros read before it is
// written costs its page two faults: a start-up that makes a few dozen kinds of casts touched a
// page for each, where the memos now share one and the few tables are made on the heap.
struct Memo {
  Slot first;
  std::atomic<Slot*> table;
};
// One memo per pair of (target, source) types.
template <class T, class J>
inline Memo memo{};
// Adds what the cast found for vtable (defined in sysbase).
void Remember(Memo& memo, const void* vtable, std::ptrdiff_t delta);

inline const void* VtableOf(const void* p) {
  const void* v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline int SlotOf(const void* vtable) {
  const auto v = reinterpret_cast<std::uintptr_t>(vtable);
  return static_cast<int>((v >> 3 ^ v >> 9) & (kSlots - 1));
}
// The remembered delta for vtable, or false.
inline bool Find(const Slot& slot, const void* vtable, std::ptrdiff_t* delta) {
  if (slot.vtable.load(std::memory_order_acquire) == vtable) {
    *delta = slot.delta.load(std::memory_order_relaxed);
    return true;
  }
  for (const Entry* e = slot.more.load(std::memory_order_acquire); e; e = e->next)
    if (e->vtable == vtable) {
      *delta = e->delta;
      return true;
    }
  return false;
}
inline bool Find(const Memo& memo, const void* vtable, std::ptrdiff_t* delta) {
  if (memo.first.vtable.load(std::memory_order_acquire) == vtable) {
    *delta = memo.first.delta.load(std::memory_order_relaxed);
    return true;
  }
  const Slot* table = memo.table.load(std::memory_order_acquire);
  return table && Find(table[SlotOf(vtable)], vtable, delta);
}
}  // namespace zot_cast

template <class T, class J>
T* ZOTDynamicCast(J* p) {
  static_assert(std::is_polymorphic_v<J>, "ZOTDynamicCast needs a polymorphic source");
  using Target = std::remove_cv_t<T>;
  using Source = std::remove_cv_t<J>;
  if (!p) return nullptr;
  if constexpr (std::is_convertible_v<J*, T*>) {
    return p;
  } else {
    const void* vtable = zot_cast::VtableOf(p);
    zot_cast::Memo& memo = zot_cast::memo<Target, Source>;
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    std::ptrdiff_t delta;
    if (zot_cast::Find(memo, vtable, &delta))
      return delta == zot_cast::kNone ? nullptr : reinterpret_cast<T*>(at + static_cast<std::uintptr_t>(delta));
    T* found = dynamic_cast<T*>(p);
    zot_cast::Remember(memo, vtable,
                       found ? static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(found) - at) : zot_cast::kNone);
    return found;
  }
}

// Raises the platform's null-handle error (an unwinding ZOTError). Defined in sysbase.
[[noreturn]] void ZOTRaiseNullHandle(const char* interfaceName);

// What a handle of I knows of I. An interface (ZOT_DECLARE_INTERFACE in its own body) has its
// identifier and name; a handle of a class (which inherits the identifiers of its interfaces,
// possibly several) is answered by derivation only, never by a query whose answer might be an
// adapter of another type, and names the interface it inherits when that is unambiguous.
template <class I>
constexpr bool ZOTIsInterface() {
  if constexpr (requires { typename I::ZOTInterfaceSelf; }) return std::is_same_v<typename I::ZOTInterfaceSelf, I>;
  else return false;
}
template <class I>
constexpr const char* ZOTHandleName() {
  if constexpr (requires { I::InterfaceName(); }) return I::InterfaceName();
  else return "ZOTBaseUnknown";
}

// Handle holding one reference to an interface I. Assigning a pointer or handle of another
// interface performs the interface query; the handle stays null when it is not supported.
template <class I>
class ZOTVar {
public:
  ZOTVar() = default;
  ZOTVar(std::nullptr_t) {}
  // Takes a new reference on p (p already is an I).
  ZOTVar(I* p) : p_(p) { if (p_) p_->AddRef(); }
  ZOTVar(const ZOTVar& o) : p_(o.p_) { if (p_) p_->AddRef(); }
  ZOTVar(ZOTVar&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  template <class J, std::enable_if_t<!std::is_same_v<I, J>, int> = 0>
  ZOTVar(const ZOTVar<J>& o) { Query(o.get()); }
  template <class J, std::enable_if_t<!std::is_same_v<I, J> && !std::is_convertible_v<J*, I*>, int> = 0>
  explicit ZOTVar(J* p) { Query(p); }
  ~ZOTVar() { if (p_) p_->Release(); }

  ZOTVar& operator=(const ZOTVar& o) { Reset(o.p_); return *this; }
  ZOTVar& operator=(ZOTVar&& o) noexcept { if (this != &o) { I* old = p_; p_ = o.p_; o.p_ = nullptr; if (old) old->Release(); } return *this; }
  ZOTVar& operator=(I* p) { Reset(p); return *this; }
  ZOTVar& operator=(std::nullptr_t) { Reset(nullptr); return *this; }
  template <class J, std::enable_if_t<!std::is_same_v<I, J>, int> = 0>
  ZOTVar& operator=(const ZOTVar<J>& o) { ZOTVar t; t.Query(o.get()); *this = std::move(t); return *this; }
  template <class J, std::enable_if_t<!std::is_same_v<I, J> && !std::is_convertible_v<J*, I*>, int> = 0>
  ZOTVar& operator=(J* p) { ZOTVar t; t.Query(p); *this = std::move(t); return *this; }

  // Takes over a reference the caller already holds (a creation reference, a QueryInterface result).
  static ZOTVar Adopt(I* p) { ZOTVar v; v.p_ = p; return v; }
  // Gives up the held reference to the caller.
  I* Detach() { I* p = p_; p_ = nullptr; return p; }

  I* get() const { return p_; }
  I* operator->() const { if (!p_) ZOTRaiseNullHandle(ZOTHandleName<I>()); return p_; }
  I& operator*() const { if (!p_) ZOTRaiseNullHandle(ZOTHandleName<I>()); return *p_; }
  bool operator!() const { return p_ == nullptr; }
  bool IsNull() const { return p_ == nullptr; }
  operator I*() const { return p_; }

private:
  template <class J> friend class ZOTVar;
  void Reset(I* p) { if (p) p->AddRef(); I* old = p_; p_ = p; if (old) old->Release(); }
  template <class J>
  void Query(J* p) {
    if (!p) return;
    if constexpr (std::is_convertible_v<J*, I*>) {
      p_ = static_cast<I*>(p);
      p_->AddRef();
    } else if (I* q = ZOTDynamicCast<I>(p)) {   // answered by derivation
      p_ = q;
      p_->AddRef();
    } else if constexpr (ZOTIsInterface<I>()) {   // tear-off adapters and extensions
      void* out = nullptr;
      if (SUCCEEDED(static_cast<ZOTBaseUnknown*>(p)->QueryInterface(I::ClassIID(), &out)))
        p_ = static_cast<I*>(out);
    }
  }
  I* p_ = nullptr;
};

using ZOTBaseUnknown_var = ZOTVar<ZOTBaseUnknown>;

// Creates T with its one creation reference and hands that reference to the returned handle,
// which then holds the only reference.
template <class T, class... Args>
ZOTVar<T> ZOTMakeNew(Args&&... args) {
  return ZOTVar<T>::Adopt(new T(std::forward<Args>(args)...));
}
