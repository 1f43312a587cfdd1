// The list services.
#include "ZOTWibListServices.h"

#include "ZOTJubExprServices.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubListItems.h"
#include "ZOTParmDictionary.h"

#include <vector>

namespace {

// A null parameter, or one whose Type() is null, is of no kind. Callers can therefore pass
// ItemParm's answer untested and dereference it once this is true.
bool IsKind(const ZOTIJubParm_var& parm, const ZOTJubTypeConstant& type) {
  const ZOTIJubType_var own = parm ? parm->Type() : nullptr;
  return own && own->IsaKindOf(type.get());
}

// Both FillZOTIListWith overloads ask this before their first write, so a refused list is left as
// it was.
bool Fillable(const ZOTIList_var& list) { return list && ZOTJubExprServices::IsVolatile(ZOTIJubParm_var(list)); }

// Null stands for every miss alike: a null list, a position out of range, a null item or an item
// that is no parameter. The range is tested before GetItem, whose result is then not looked at.
ZOTIJubParm_var ItemParm(const ZOTIList_var& list, int position) {
  if (!list || !ZOTJubListItems::InRange(position, list->Size())) return nullptr;
  ZOTBaseUnknown_var item;
  list->GetItem(position, item);
  return ZOTIJubParm_var(item);
}

// The copy of list, with the lists on the way down to it (their implementations) in path.
HRESULT Copy(const ZOTIList_var& list, ZOTIList_var& copy, std::vector<const ZOTBaseUnknown*>& path,
             ZOTWibListServices::ListMaker make) {
  // Leaves before copy is assigned, so the caller's handle keeps what it held.
  if (!list) return E_FAIL;
  const ZOTIJubParmFactory_var factory = ZOTJubGlobalFunctions::GetVolatileFactory();
  copy = make("");
  // GetImpl gives the implementation, so two handles on the same list compare equal. The list goes
  // on the path before its items are read, so that a list holding itself is found there.
  path.push_back(list->GetImpl(1));
  const int size = list->Size();
  for (int position = 1; position <= size; ++position) {
    ZOTBaseUnknown_var item;
    list->GetItem(position, item);
    // The list test comes before the parameter test because a list can also be a volatile
    // parameter, as the light list is, and would otherwise go to CopyParm.
    if (const ZOTIList_var nested(item); nested) {
      bool onPath = false;
      for (const ZOTBaseUnknown* seen : path) onPath = onPath || seen == nested->GetImpl(1);
      // If A holds B and B holds A, copying A reaches B with A on the path, so B's copy holds the
      // original A and the recursion ends. A list held twice side by side is off the path again by
      // its second turn and is copied twice.
      if (!onPath) {
        ZOTIList_var nestedCopy;
        Copy(nested, nestedCopy, path, make);
        item = ZOTBaseUnknown_var(nestedCopy);
      }
    } else if (const ZOTIJubParm_var parm(item); parm && ZOTJubExprServices::IsVolatile(parm)) {
      item = ZOTBaseUnknown_var(factory->CopyParm(parm, ZOTJub::False));
    }
    // Items that took neither branch arrive here unchanged and are shared with the source. Null
    // items are added too, which keeps positions aligned.
    copy->SetItem(0, item);
  }
  // Balances the push above, so that the path holds only the lists still being copied.
  path.pop_back();
  return S_OK;
}

}  // namespace

// For the angle type 90 becomes about 1.5708, and for the length type 250 becomes 0.25. A null
// type gives 1.0.
double ZOTWibListServices::FactorTo(const ZOTIJubType_var& type) {
  if (type && type->Isa(ZOTParmDictionary::AngleType.get())) return 0.01745329251993889;
  if (type && type->Isa(ZOTParmDictionary::LengthType.get())) return 0.001;
  return 1.0;
}

// Must stay the inverse of FactorTo: a stored length of 0.25 reads back as 250.
double ZOTWibListServices::FactorFrom(const ZOTIJubType_var& type) {
  if (type && type->Isa(ZOTParmDictionary::AngleType.get())) return 57.29577951309679;
  if (type && type->Isa(ZOTParmDictionary::LengthType.get())) return 1000.0;
  return 1.0;
}

HRESULT ZOTWibListServices::CreateVolatileListCopy(const ZOTIList_var& list, ZOTIList_var& copy) {
  // The lambda must capture nothing, since ListMaker is a plain function pointer.
  return CopyListWith(list, copy, [](const ZOTUnicodeString& name) {
    return ZOTJubGlobalFunctions::GetVolatileFactory()->CreateList(name);
  });
}

HRESULT ZOTWibListServices::CopyListWith(const ZOTIList_var& list, ZOTIList_var& copy, ListMaker make) {
  std::vector<const ZOTBaseUnknown*> path;
  return Copy(list, copy, path, make);
}

HRESULT ZOTWibListServices::FillZOTIListWith(const ZOTIList_var& list, const ZOTListValZOTUnicodeString& texts) {
  if (!Fillable(list)) return E_FAIL;
  const ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  for (const ZOTUnicodeString& text : texts) list->SetItem(0, ZOTBaseUnknown_var(factory->CreateString("", text)));
  return S_OK;
}

HRESULT ZOTWibListServices::FillZOTIListWith(const ZOTIList_var& list, const ZOTRawColldouble& numbers,
                                             const ZOTIJubType_var& type) {
  if (!Fillable(list)) return E_FAIL;
  const double factor = FactorTo(type);
  const ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  for (double number : numbers) list->SetItem(0, ZOTBaseUnknown_var(factory->CreateReal("", number * factor)));
  return S_OK;
}

HRESULT ZOTWibListServices::FillCollectionFromList(const ZOTIList_var& list, ZOTListValZOTBaseUnknown_var& collection,
                                                   int flag) {
  // Emptied before the list is tested, so a null list with a non-zero flag leaves an empty
  // collection and still answers S_OK.
  if (flag) collection.RemoveAll();
  if (!list || list->Size() == 0) return S_OK;
  HRESULT last = S_OK;
  for (int position = 1; position <= list->Size(); ++position) {
    ZOTBaseUnknown_var item;
    // Each turn overwrites last: if only the second of three items fails, the collection gets the
    // other two and the answer is S_OK.
    last = list->GetItem(position, item);
    if (SUCCEEDED(last) && item) collection.Append(item);
  }
  return last;
}

HRESULT ZOTWibListServices::FillListFromCollection(const ZOTListValZOTBaseUnknown_var& collection,
                                                   const ZOTIList_var& list, int flag) {
  if (!list) return E_FAIL;
  if (flag) list->RemoveAll();
  // Null elements are passed on as well, while FillCollectionFromList drops them, so a trip there
  // and back can shorten a list.
  for (const ZOTBaseUnknown_var& element : collection) list->SetItem(0, element);
  return S_OK;
}

HRESULT ZOTWibListServices::FillListWithZOTIList(ZOTListValZOTUnicodeString& texts, const ZOTIList_var& list) {
  if (!list) return E_FAIL;
  for (int position = 1; position <= list->Size(); ++position) {
    const ZOTIJubParm_var parm = ItemParm(list, position);
    // Items of another kind or without a value are skipped, so an index in texts need not match a
    // position in the list.
    if (IsKind(parm, ZOTParmDictionary::StringType) && parm->Value()) texts.Append(parm->Value()->AsString());
  }
  return S_OK;
}

HRESULT ZOTWibListServices::FillListWithZOTIList(ZOTRawColldouble& numbers, const ZOTIList_var& list,
                                                 const ZOTIJubType_var& type) {
  if (!list) return E_FAIL;
  const double factor = FactorFrom(type);
  for (int position = 1; position <= list->Size(); ++position) {
    const ZOTIJubParm_var parm = ItemParm(list, position);
    // The factor turns the stored value back into the unit of type; numbers already in the
    // collection stay in front.
    if (IsKind(parm, ZOTParmDictionary::RealType)) numbers.Append(parm->AsReal() * factor);
  }
  return S_OK;
}

unsigned char ZOTWibListServices::GetItemAsBoolean(const ZOTIList_var& list, int position) {
  const ZOTIJubParm_var parm = ItemParm(list, position);
  return IsKind(parm, ZOTParmDictionary::BooleanType) && parm->AsBoolean() ? 1 : 0;
}

int ZOTWibListServices::GetItemAsInt(const ZOTIList_var& list, int position) {
  const ZOTIJubParm_var parm = ItemParm(list, position);
  return IsKind(parm, ZOTParmDictionary::IntegerType) ? parm->AsInteger() : 0;
}

double ZOTWibListServices::GetItemAsReal(const ZOTIList_var& list, int position) {
  const ZOTIJubParm_var parm = ItemParm(list, position);
  return IsKind(parm, ZOTParmDictionary::RealType) ? parm->AsReal() : 0.0;
}

ZOTUnicodeString ZOTWibListServices::GetItemAsString(const ZOTIList_var& list, int position) {
  const ZOTIJubParm_var parm = ItemParm(list, position);
  // Needed because IsKind is also false for a null parameter, which would then reach Show().
  if (!parm) return ZOTUnicodeString();
  return IsKind(parm, ZOTParmDictionary::StringType) ? parm->AsString() : parm->Show();
}

ZOTBaseUnknown_var ZOTWibListServices::GetItemAsObject(const ZOTIList_var& list, int position) {
  // Does not go through ItemParm, since an item that is no parameter must be returned too.
  if (!list || !ZOTJubListItems::InRange(position, list->Size())) return nullptr;
  ZOTBaseUnknown_var item;
  list->GetItem(position, item);
  // Tested first so that a list which is also a parameter comes back as itself. A null item passes
  // both tests and is returned as null.
  if (ZOTIList_var(item)) return item;
  const ZOTIJubParm_var parm(item);
  if (IsKind(parm, ZOTParmDictionary::FeatureType)) return parm->AsObject();
  return item;
}

ZOTIJubParm_var ZOTWibListServices::GetItemAsParm(const ZOTIList_var& list, int position) {
  return ItemParm(list, position);
}
