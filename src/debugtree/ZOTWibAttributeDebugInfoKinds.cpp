// The three kinds of attribute records: construction, value, equality, identifiers and search.
#include "ZOTWibAttributeDebugInfo.h"

#include "ZOTIJubParm.h"
#include "ZOTWibDebugTreeServices.h"

#include <algorithm>
#include <vector>

// Builds and compares the records that describe one attribute of a live object, and finds them by
// identifier. A value record keeps a text, a pointer record one nested record and a list record a
// sequence of counted item records, on top of what the shared base holds. Equality, identifier
// calculation and search start at a record and go down into its nested ones. Identifiers are
// derived from names, so a record must have its final name before its identifier is calculated.
ZOT_DEFINE_CLASS(ZOTWibAttributeDebugInfoValue, ZOTMetaClass::Implementation,
                 ZOTWibAttributeDebugInfoBase::MetaObject(), "ZOTNull", "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTWibAttributeDebugInfoPointer, ZOTMetaClass::Implementation,
                 ZOTWibAttributeDebugInfoBase::MetaObject(), "ZOTNull", "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTWibAttributeDebugInfoList, ZOTMetaClass::Implementation,
                 ZOTWibAttributeDebugInfoBase::MetaObject(), "ZOTNull", "ZOTFormulary")

// ---- value records ----

ZOTWibAttributeDebugInfoValue::ZOTWibAttributeDebugInfoValue(const ZOTBaseUnknown_var& value,
                                                             const ZOTBaseUnknown_var& parent)
    : ZOTWibAttributeDebugInfoBase(value, parent, E_TYPEVALUE) {}

ZOTWibAttributeDebugInfoValue::ZOTWibAttributeDebugInfoValue(const ZOTUnicodeString& name,
                                                             const ZOTBaseUnknown_var& element,
                                                             const ZOTUnicodeString& type, IOTYPE ioType,
                                                             const ZOTBaseUnknown_var& parent,
                                                             const ZOTUnicodeString& value)
    : ZOTWibAttributeDebugInfoBase(name, element, type, ioType, parent, E_TYPEVALUE), value_(value) {}

void ZOTWibAttributeDebugInfoValue::SetAll(const ZOTUnicodeString& name, const ZOTBaseUnknown_var& element,
                                           const ZOTUnicodeString& type, IOTYPE ioType,
                                           const ZOTBaseUnknown_var& parent, const ZOTUnicodeString& value) {
  ZOTWibAttributeDebugInfoBase::SetAll(name, element, type, ioType, parent);
  value_ = value;
}

// A record without an identity answers with its stored text. With one, the connected element is
// asked each time and the stored text is ignored, even when the element is neither a parameter nor
// a value and the answer is empty.
ZOTUnicodeString ZOTWibAttributeDebugInfoValue::GetValue() const {
  if (!GetIdentity()) return value_;
  ZOTBaseUnknown_var element = GetConnectedElement();
  if (!element) return "Unavailable";
  // The parameter interface is tried first, so an element that offers both interfaces is shown as
  // a parameter.
  if (ZOTIJubParm_var parm = ZOTIJubParm_var(element)) return parm->Show();
  if (ZOTIValue_var value = ZOTIValue_var(element)) return value->Show();
  return ZOTUnicodeString();
}

// Compares the stored texts, not GetValue(), so a change in the live element does not make two
// records differ.
unsigned char ZOTWibAttributeDebugInfoValue::IsEqual(const ZOTWibAttributeDebugInfoBase* other) const {
  const auto* value = ZOTDynamicCast<const ZOTWibAttributeDebugInfoValue>(other);
  return ZOTWibAttributeDebugInfoBase::IsEqual(other) && value && value_ == value->value_;
}

void ZOTWibAttributeDebugInfoValue::CalculateInternalDID(const ZOTWibDID& did) {
  SetDID(ZOTWibDebugTreeServices::CalculateAttributeDID(did, GetName()));
}

// A value record has nothing nested, so the search ends here. The result carries no added
// reference.
ZOTWibAttributeDebugInfoBase* ZOTWibAttributeDebugInfoValue::RecursiveSearchForAttribute(
    const ZOTWibAttributeDebugInfoBase* record) {
  return IsSameDID(record) ? this : nullptr;
}

// ---- pointer records ----

namespace {

// The objects whose pointer records are being made, outermost first: a pointer that leads back
// to one of them gets no pointed record.
std::vector<const ZOTBaseUnknown*>& PointerChain() {
  // One chain per thread, so records being made on different threads do not cut each other's
  // pointers short.
  thread_local std::vector<const ZOTBaseUnknown*> chain;
  return chain;
}

// Keeps an object on the chain for exactly one scope. The destructor pops on an early return or an
// exception too, and nested scopes end in reverse order, so the entry popped is the one this
// object pushed.
struct ChainEntry {
  explicit ChainEntry(const ZOTBaseUnknown* object) { PointerChain().push_back(object); }
  ~ChainEntry() { PointerChain().pop_back(); }
  // A copy would push nothing but still pop, taking an outer object's entry off the chain.
  ChainEntry(const ChainEntry&) = delete;
  ChainEntry& operator=(const ChainEntry&) = delete;
};

bool OnChain(const ZOTBaseUnknown* object) {
  const auto& chain = PointerChain();
  return std::find(chain.begin(), chain.end(), object) != chain.end();
}

}  // namespace

// The pointed record is made only for a parameter whose type is named "Pointer" and whose value
// holds an object; otherwise pointed_ stays empty. The nested creation runs inside this
// constructor. If A points to B and B back to A, A's record gets one for B, while the constructor
// for B finds A on the chain and stops.
ZOTWibAttributeDebugInfoPointer::ZOTWibAttributeDebugInfoPointer(const ZOTBaseUnknown_var& value,
                                                                 const ZOTBaseUnknown_var& parent)
    : ZOTWibAttributeDebugInfoBase(value, parent, E_TYPEPOINTER) {
  ZOTIJubParm_var parm(value);
  ZOTIJubType_var type = parm ? parm->Type() : nullptr;
  if (!type || type->Name() != "Pointer") return;
  ZOTIJubInst_var held = parm->Value();
  ZOTBaseUnknown_var pointed = held ? held->AsObject() : nullptr;
  if (!pointed) return;
  // Pushed before the test below, so that a pointer leading to itself is caught as well. The entry
  // must outlive the CreateAttInfo call, because the constructors nested in it read the chain.
  ChainEntry entry(value->GetImpl());
  if (OnChain(pointed->GetImpl())) return;
  pointed_ = ZOTWibDebugTreeServices::CreateAttInfo(pointed, ZOTBaseUnknown_var(this));
  NamePointed();
}

ZOTWibAttributeDebugInfoPointer::ZOTWibAttributeDebugInfoPointer(const ZOTUnicodeString& name,
                                                                 const ZOTBaseUnknown_var& element,
                                                                 const ZOTUnicodeString& type, IOTYPE ioType,
                                                                 const ZOTBaseUnknown_var& parent,
                                                                 const ZOTWibAttributeDebugInfoBase_var& pointed)
    : ZOTWibAttributeDebugInfoBase(name, element, type, ioType, parent, E_TYPEPOINTER), pointed_(pointed) {}

void ZOTWibAttributeDebugInfoPointer::SetAll(const ZOTUnicodeString& name, const ZOTBaseUnknown_var& element,
                                             const ZOTUnicodeString& type, IOTYPE ioType,
                                             const ZOTBaseUnknown_var& parent,
                                             const ZOTWibAttributeDebugInfoBase_var& pointed) {
  ZOTWibAttributeDebugInfoBase::SetAll(name, element, type, ioType, parent);
  pointed_ = pointed;
}

// Overwrites whatever name the pointed record had: naming this record "p" names the pointed one
// "*p".
void ZOTWibAttributeDebugInfoPointer::SetName(const ZOTUnicodeString& name) {
  ZOTWibAttributeDebugInfoBase::SetName(name);
  if (pointed_) pointed_->SetName("*" + name);
}

// Fills in a name only where there is none, unlike SetName, so a pointed record that was created
// or read with its own name keeps it.
void ZOTWibAttributeDebugInfoPointer::NamePointed() {
  if (pointed_ && pointed_->GetName().IsEmpty()) pointed_->SetName("*" + GetName());
}

unsigned char ZOTWibAttributeDebugInfoPointer::IsEqual(const ZOTWibAttributeDebugInfoBase* other) const {
  const auto* pointer = ZOTDynamicCast<const ZOTWibAttributeDebugInfoPointer>(other);
  if (!ZOTWibAttributeDebugInfoBase::IsEqual(other) || !pointer) return 0;
  // Two records that both point to nothing are equal; if just one does, they differ. Past this
  // line both pointed records exist and can be compared in depth.
  if (!pointed_ || !pointer->pointed_) return !pointed_ && !pointer->pointed_;
  return pointed_->IsEqual(pointer->pointed_.get());
}

void ZOTWibAttributeDebugInfoPointer::CalculateInternalDID(const ZOTWibDID& did) {
  SetDID(ZOTWibDebugTreeServices::CalculateAttributeDID(did, GetName()));
  // The pointed record gets the same did, not the identifier just set here. Its own name, such as
  // "*p" beside "p", is what sets its identifier apart.
  if (pointed_) pointed_->CalculateInternalDID(did);
}

ZOTWibAttributeDebugInfoBase* ZOTWibAttributeDebugInfoPointer::RecursiveSearchForAttribute(
    const ZOTWibAttributeDebugInfoBase* record) {
  if (!pointed_) return nullptr;
  if (IsSameDID(record)) return this;
  return pointed_->RecursiveSearchForAttribute(record);
}

// ---- list records ----

ZOTWibAttributeDebugInfoList::ZOTWibAttributeDebugInfoList(const ZOTIList_var& list, const ZOTBaseUnknown_var& parent)
    : ZOTWibAttributeDebugInfoBase(ZOTBaseUnknown_var(list), parent, E_TYPELIST) {}

ZOTWibAttributeDebugInfoList::ZOTWibAttributeDebugInfoList(const ZOTUnicodeString& name,
                                                           const ZOTBaseUnknown_var& element,
                                                           const ZOTUnicodeString& type, IOTYPE ioType,
                                                           const ZOTBaseUnknown_var& parent,
                                                           const ZOTListPtrZOTWibAttributeDebugInfoBase& items)
    : ZOTWibAttributeDebugInfoBase(name, element, type, ioType, parent, E_TYPELIST) {
  // The items are shared with the caller's list: each gets a reference for this record, and the
  // caller's references are left as they were.
  AppendItems(items);
}

ZOTWibAttributeDebugInfoList::ZOTWibAttributeDebugInfoList(const ZOTWibAttributeDebugInfoList& other)
    : ZOTBaseUnknown(other), ZOTWibAttributeDebugInfoBase(other) {
  // The copy holds the same item records as the original, not clones, so a change made to an item
  // through one list shows in the other.
  AppendItems(other.items_);
}

ZOTWibAttributeDebugInfoList& ZOTWibAttributeDebugInfoList::operator=(const ZOTWibAttributeDebugInfoList& other) {
  // Without this test, a self-assignment would empty items_ and then append from that same empty
  // list.
  if (this == &other) return *this;
  ZOTWibAttributeDebugInfoBase::operator=(other);
  // The old items are released only after the new ones have gained their references. An item in
  // both lists would otherwise lose its last reference and be destroyed before it is added again.
  ZOTListPtrZOTWibAttributeDebugInfoBase old = items_;
  items_.RemoveAll();
  AppendItems(other.items_);
  for (ZOTWibAttributeDebugInfoBase* item : old)
    if (item) item->Release();
  return *this;
}

void ZOTWibAttributeDebugInfoList::SetAll(const ZOTUnicodeString& name, const ZOTBaseUnknown_var& element,
                                          const ZOTUnicodeString& type, IOTYPE ioType,
                                          const ZOTBaseUnknown_var& parent,
                                          const ZOTListPtrZOTWibAttributeDebugInfoBase& items) {
  ZOTWibAttributeDebugInfoBase::SetAll(name, element, type, ioType, parent);
  AppendItems(items);
}

// Takes one reference for each non-null item, which ReleaseItems gives back. Null items are kept
// so that positions stay the same, which IsEqual depends on.
void ZOTWibAttributeDebugInfoList::AppendItems(const ZOTListPtrZOTWibAttributeDebugInfoBase& items) {
  for (ZOTWibAttributeDebugInfoBase* item : items) {
    if (item) item->AddRef();
    items_.Append(item);
  }
}

void ZOTWibAttributeDebugInfoList::ReleaseItems() {
  for (ZOTWibAttributeDebugInfoBase* item : items_)
    if (item) item->Release();
  // Emptying the list after the releases keeps a second call from releasing the same items again.
  items_.RemoveAll();
}

// Counts the live list, not items_. A record with no item records over a live list of 5 answers 5,
// and one whose connected element is missing or is no list answers 0.
int ZOTWibAttributeDebugInfoList::GetNbChildren() const {
  ZOTIList_var list(GetConnectedElement());
  return list ? list->Size() : 0;
}

unsigned char ZOTWibAttributeDebugInfoList::IsEqual(const ZOTWibAttributeDebugInfoBase* other) const {
  const auto* list = ZOTDynamicCast<const ZOTWibAttributeDebugInfoList>(other);
  if (!ZOTWibAttributeDebugInfoBase::IsEqual(other) || !list || items_.Size() != list->items_.Size()) return 0;
  // The list is indexed from 1 to Size(). Items are compared place by place, so the same items in
  // another order make the lists unequal.
  for (int i = 1; i <= items_.Size(); ++i) {
    const ZOTWibAttributeDebugInfoBase* mine = items_[i];
    const ZOTWibAttributeDebugInfoBase* theirs = list->items_[i];
    // Null items match only when both lists have one at the same place.
    if (!mine || !theirs) {
      if (mine || theirs) return 0;
    } else if (!mine->IsEqual(theirs)) {
      return 0;
    }
  }
  return 1;
}

void ZOTWibAttributeDebugInfoList::CalculateInternalDID(const ZOTWibDID& did) {
  SetDID(ZOTWibDebugTreeServices::CalculateAttributeDID(did, GetName()));
  // Items receive the did the list was given, not the list's own identifier, so they are told
  // apart from the list and from each other by name.
  for (ZOTWibAttributeDebugInfoBase* item : items_)
    if (item) item->CalculateInternalDID(did);
}

ZOTWibAttributeDebugInfoBase* ZOTWibAttributeDebugInfoList::RecursiveSearchForAttribute(
    const ZOTWibAttributeDebugInfoBase* record) {
  if (IsSameDID(record)) return this;
  // Goes depth first in list order and returns the first match, so a match inside an early item
  // wins over a later item.
  for (ZOTWibAttributeDebugInfoBase* item : items_)
    if (ZOTWibAttributeDebugInfoBase* found = item ? item->RecursiveSearchForAttribute(record) : nullptr) return found;
  return nullptr;
}
