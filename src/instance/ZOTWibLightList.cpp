// The light list: its items, its parameter and value faces, and its rows.
#include "ZOTWibLightList.h"

#include "ZOTJubListInstance.h"
#include "ZOTJubListItems.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubRegistration.h"
#include "ZOTParmDictionary.h"
#include "ZOTTie.h"


// Implements a list that is at once a parameter, a value and a container of objects. The items lie
// in items_ as plain pointers, and each one that is not null owns a reference, taken by Hold or
// CopyItemsOf and given back when the item leaves or the list dies. List positions start at 1 and
// vector indexes at 0, hence the position - 1 in the item methods. Value and AsObject both answer
// the list itself.
ZOT_DEFINE_CLASS(ZOTWibLightList, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTFormulary")

namespace {

// The list as a value of the language: every reading goes to the list.
template <class T>
class TIEZOTIJubInst : public ZOTTie<ZOTIJubInst, T> {
public:
  using ZOTTie<ZOTIJubInst, T>::ZOTTie;
  ZOTJubValueKind Kind() const override { return this->Impl()->Kind(); }
  int AsInteger() const override { return this->Impl()->AsInteger(); }
  double AsReal() const override { return this->Impl()->AsReal(); }
  ZOTUnicodeString AsString() const override { return this->Impl()->AsString(); }
  ZOTJub::Boolean AsBoolean() const override { return this->Impl()->AsBoolean(); }
  ZOTBaseUnknown_var AsObject() const override { return this->Impl()->AsObject(); }
  ZOTJub::Boolean IsSet() const override { return this->Impl()->IsSet(); }
  void Unset() override { this->Impl()->Unset(); }
  ZOTJub::Boolean IsReadOnly() const override { return this->Impl()->IsReadOnly(); }
  void SetReadOnly(ZOTJub::Boolean readOnly) override { this->Impl()->SetReadOnly(readOnly); }
  ZOTJub::Boolean IsConst() const override { return this->Impl()->IsConst(); }
  void SetConst(ZOTJub::Boolean isConst) override { this->Impl()->SetConst(isConst); }
  ZOTUnicodeString Show() const override { return this->Impl()->Show(); }
  long long AsTime() const override { return this->Impl()->AsTime(); }
  ZOTJub::Boolean IsEqual(const ZOTIValue* other) const override { return this->Impl()->IsEqual(other); }
  ZOTIJubType_var Type() const override { return this->Impl()->Type(); }
  ZOTUnicodeString AsDisplayString() const override { return this->Impl()->AsDisplayString(); }
  ZOTIJubType_var AsType() const override { return this->Impl()->AsType(); }
  int EnumRank() const override { return this->Impl()->EnumRank(); }
  // The list's method is called CopyValue, the one name here that differs from the interface's.
  ZOTIJubInst_var Copy() const override { return this->Impl()->CopyValue(); }
};

}  // namespace

ZOT_DEFINE_CREATE_TIE(ZOTIJubInst, ZOTWibLightList, TIEZOTIJubInst<ZOTWibLightList>)
// The parameter and list faces are the platform parameter's own (derivation); their rows let a
// query by identifier, or one made from an adapter or an extension, reach them.
ZOT_DEFINE_CREATE_BOA(ZOTIJubParm, ZOTWibLightList)
ZOT_DEFINE_CREATE_BOA(ZOTIParmVariable, ZOTWibLightList)
ZOT_DEFINE_CREATE_BOA(ZOTIList, ZOTWibLightList)

void ZOTWibRegisterLightListRows() {
  const ZOTMetaClass* meta = ZOTWibLightList::MetaObject();
  ZOTJubRow<ZOTIJubInst>(meta, CreateTIEZOTIJubInstZOTWibLightList, ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIJubParm>(meta, CreateBOAZOTIJubParmZOTWibLightList, ZOTFillDictionary::BOA);
  ZOTJubRow<ZOTIList>(meta, CreateBOAZOTIListZOTWibLightList, ZOTFillDictionary::BOA);
  ZOTJubRow<ZOTIParmVariable>(meta, CreateBOAZOTIParmVariableZOTWibLightList, ZOTFillDictionary::BOA);
}

ZOTWibLightList::ZOTWibLightList(const ZOTUnicodeString& name)
    : ZOTJubParm(ZOTIJubType_var(ZOTParmDictionary::ListType), name, ZOTJub::True) {
  ZOTJubRegisterLibrary();
}

ZOTWibLightList::~ZOTWibLightList() {
  // The vector knows only plain pointers and would drop them without a Release, so the references
  // are given back here.
  for (void* item : items_.Pointers())
    if (item) static_cast<ZOTBaseUnknown*>(item)->Release();
}

void* ZOTWibLightList::Hold(const ZOTBaseUnknown_var& item) {
  ZOTBaseUnknown_var stored = ZOTJubListItems::StoredForm(item);
  // Detach passes the reference on to the caller without releasing it. The result must therefore
  // go into items_, and whoever takes it out again must release it. StoredForm decides which
  // object is kept for the given item.
  return static_cast<void*>(stored.Detach());
}

// ---- the parameter ------------------------------------------------------------------------------

ZOTIJubInst_var ZOTWibLightList::Value() const {
  // Going through ZOTBaseUnknown makes the handle ask for ZOTIJubInst, which leads to the tie
  // registered above. The const_cast is needed because the handle takes a pointer to a non-const
  // object.
  return ZOTIJubInst_var(static_cast<ZOTBaseUnknown*>(const_cast<ZOTWibLightList*>(this)));
}

ZOTBaseUnknown_var ZOTWibLightList::AsObject() const {
  return ZOTBaseUnknown_var(static_cast<ZOTBaseUnknown*>(const_cast<ZOTWibLightList*>(this)));
}

ZOTJub::Boolean ZOTWibLightList::IsEqual(const ZOTIValue* other) const {
  if (!other) return ZOTJub::False;
  const ZOTBaseUnknown* self = this;
  // Equality is identity: two lists with the same items are not equal. GetImpl(0) is compared with
  // the ZOTBaseUnknown part of this object, so that both sides are addresses of the same kind.
  return ZOTJub::FromBool(const_cast<ZOTIValue*>(other)->GetImpl(0) == self);
}

void ZOTWibLightList::Unset() {
  RemoveAll();
  ZOTJubParm::Unset();
}

// A single value cannot become the content of a list, so these overloads raise and leave the items
// as they are.
void ZOTWibLightList::Valuate(ZOTJub::Boolean) { ZOTJubRaiseExc::RaiseInvalidType(); }
void ZOTWibLightList::Valuate(const ZOTUnicodeString&) { ZOTJubRaiseExc::RaiseInvalidType(); }
void ZOTWibLightList::Valuate(ZOTUnicodeString&&) { ZOTJubRaiseExc::RaiseInvalidType(); }
void ZOTWibLightList::Valuate(int) { ZOTJubRaiseExc::RaiseInvalidType(); }
void ZOTWibLightList::Valuate(double) { ZOTJubRaiseExc::RaiseInvalidType(); }

void ZOTWibLightList::Valuate(const ZOTIJubInst_var& value) {
  // A null value also runs the base's Unset. A value whose object is null goes on to ValuateObject
  // instead, which only empties the items.
  if (!value) {
    Unset();
    return;
  }
  ValuateObject(value->AsObject());
}

void ZOTWibLightList::CopyItemsOf(const ZOTWibLightList& other) {
  ZOTOvuBaseVector copy;
  copy.Reserve(other.Size());
  for (void* item : other.items_.Pointers()) {
    // The new references are taken before RemoveAll gives back the old ones, so an item held by
    // both lists does not die in between. The pointers are already in stored form and need no
    // Hold.
    if (item) static_cast<ZOTBaseUnknown*>(item)->AddRef();
    copy.Append(item);
  }
  RemoveAll();
  // RemoveAll has left items_ empty, so the move overwrites no pointer that still owns a
  // reference.
  items_ = std::move(copy);
}

void ZOTWibLightList::ValuateObject(const ZOTBaseUnknown_var& object) {
  const ZOTIList_var other(object);
  // The refusal comes before the first removal, so a wrong object leaves the present items in
  // place. A null object is no error and empties the list below.
  if (object && !other) ZOTJubRaiseExc::RaiseInvalidType();
  if (!other) {
    RemoveAll();
    return;
  }
  ZOTBaseUnknown* impl = other->GetImpl(1);
  if (impl == static_cast<ZOTBaseUnknown*>(this)) return;   // itself: already its own items
  // Another light list is copied pointer by pointer, which shares its items and keeps its nulls.
  // The general path below puts an empty object parameter in place of a null item.
  if (impl->IsAKindOf(ZOTWibLightList::MetaObject()))
    if (const ZOTWibLightList* light = ZOTDynamicCast<ZOTWibLightList>(impl)) {
      CopyItemsOf(*light);
      return;
    }
  RemoveAll();
  const int size = other->Size();
  for (int position = 1; position <= size; ++position) {
    ZOTBaseUnknown_var item;
    if (FAILED(other->GetItem(position, item))) continue;
    if (!item) item = ZOTBaseUnknown_var(ZOTParmDictionary::GetVolatileFactory()->CreateObjectParm(nullptr, "", nullptr));
    SetItem(position, item);
  }
}

HRESULT ZOTWibLightList::IdentifyParameter(ParameterIdentification& identification) const {
  identification = Volatile;   // 1: a list
  return S_OK;
}

// ---- ZOTIList -----------------------------------------------------------------------------------

ZOTBaseUnknown_var ZOTWibLightList::Item(int position) const {
  // A null answer can mean a position out of range or a null item; GetItem tells them apart with
  // E_FAIL.
  return ZOTJubListItems::InRange(position, Size()) ? ZOTBaseUnknown_var(At(position)) : nullptr;
}

HRESULT ZOTWibLightList::GetItem(int position, ZOTBaseUnknown_var& item) const {
  if (!ZOTJubListItems::InRange(position, Size())) return E_FAIL;
  item = At(position);
  return S_OK;
}

int ZOTWibLightList::Locate(const ZOTBaseUnknown_var& object, int start) const {
  return ZOTJubListItems::Locate(*this, object, start);
}

HRESULT ZOTWibLightList::SetItem(int position, const ZOTBaseUnknown_var& item) {
  // With three items, positions 0 and 4 append, 2 replaces the second item, and 5 gives E_FAIL.
  if (position == 0 || position == Size() + 1) {
    items_.Append(Hold(item));
    return S_OK;
  }
  if (!ZOTJubListItems::InRange(position, Size())) return E_FAIL;
  // The old item is released only once the new one is held and in place. Setting an item to itself
  // thus does not destroy it, and a release that reaches this list finds the new content.
  ZOTBaseUnknown* replaced = At(position);
  items_.Set(position - 1, Hold(item));
  if (replaced) replaced->Release();
  return S_OK;
}

HRESULT ZOTWibLightList::InsertItem(int position, const ZOTBaseUnknown_var& item) {
  // Unlike SetItem, this does not refuse a position. With three items, position 2 puts the new one
  // before the second, while 0 or 9 appends it.
  if (ZOTJubListItems::InRange(position, Size())) items_.Insert(position - 1, Hold(item));
  else items_.Append(Hold(item));
  return S_OK;
}

HRESULT ZOTWibLightList::RemovePosition(int position) {
  if (!ZOTJubListItems::InRange(position, Size())) return E_FAIL;
  // The pointer is out of the vector before its reference is given back, so a release that reaches
  // this list no longer finds the item.
  if (auto* removed = static_cast<ZOTBaseUnknown*>(items_.Remove(position - 1))) removed->Release();
  return S_OK;
}

HRESULT ZOTWibLightList::RemoveAll() {
  // From the last to the first; the vector is emptied before any item goes, so that an item
  // whose release reaches this list finds it consistent.
  ZOTOvuBaseVector removed;
  std::swap(removed, items_);
  const std::vector<void*>& pointers = removed.Pointers();
  for (auto it = pointers.rbegin(); it != pointers.rend(); ++it)
    if (*it) static_cast<ZOTBaseUnknown*>(*it)->Release();
  return S_OK;
}

HRESULT ZOTWibLightList::MoveItem(int from, int to) {
  // Both positions must hold an item, so Size() + 1 is no valid target here, although SetItem
  // accepts it.
  if (!ZOTJubListItems::InRange(from, Size()) || !ZOTJubListItems::InRange(to, Size())) return E_FAIL;
  // The pointer only changes its place in the vector, so no reference is taken or given back.
  items_.Move(from - 1, to - 1);
  return S_OK;
}
