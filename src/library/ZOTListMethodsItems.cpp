// The routines the list built-ins share: what a list stores for an argument, the index check,
// temporary geometry and persistent lists, the equality of two items, appending a list's items.
#include "ZOTListMethods.h"

#include "ZOTEnv.h"
#include "ZOTFillDictionary.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTIHostFeatures.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubValueServices.h"
#include "ZOTParmDictionary.h"

namespace {

constexpr const char* kWib = ZOTGoxEvaluationError::ZOTWibEvaluationErrors_CatalogName;

ZOTUnicodeString Number(int value) { return ZOTUnicodeString::BuildFromNum(value, "%d"); }

// Compares what GetImpl(0) returns rather than the handles, so two handles of different interfaces
// on one object match. A null on either side gives false, even when both are null.
bool SameObject(const ZOTBaseUnknown_var& a, const ZOTBaseUnknown_var& b) {
  return a && b && a->GetImpl(0) == b->GetImpl(0);
}

// The interface registered under name, asked of object; null when the host has none.
template <class I>
ZOTVar<I> AskByName(const ZOTBaseUnknown_var& object, const char* name) {
  void* out = nullptr;
  if (!object || FAILED(ZOTQueryInterfaceByName(object.get(), name, &out)) || !out) return nullptr;
  // The static_cast checks nothing, so the template argument and the registered name must always
  // denote the same interface; change them together.
  return ZOTVar<I>::Adopt(static_cast<I*>(out));
}

// With WibDeReferencePointersInlists defined, a pointer is listed as the object it points at.
bool DereferencesPointers() { return ZOTCachedSwitch::IsDefined("WibDeReferencePointersInlists"); }

// The lists made here may be light ones, as the switch in ZOTJubExprServices decides at each call.
// The function of the same name in ZOTListQueries does not ask and takes the volatile factory.
ZOTIList_var NewList() {
  if (ZOTJubExprServices::ShouldCreateLightLists()) return ZOTJubExprServices::CreateLightList("");
  return ZOTParmDictionary::GetVolatileFactory()->CreateList("");
}

}  // namespace

// The cases are tried in a fixed order: the list itself, an object or pointer, a Literal, a
// volatile parameter, and last a stored parameter. The value must not be null, as it is used
// before any test. A null return means nothing can be listed, either after the self-add error or
// because a new parameter could not be created.
ZOTBaseUnknown_var PrepareItemForList(const ZOTIList_var& list, const ZOTIJubParm_var& value,
                                      const ZOTJubEvalContext* context) {
  ZOTIParmVariable::ParameterIdentification id = ZOTIParmVariable::Attribute;
  ZOTJubExprServices::IdentifyParameter(value, id);
  const ZOTIJubInst_var held = value->Value();
  const ZOTBaseUnknown_var object = held ? held->AsObject() : nullptr;
  // This comes before the copying below; otherwise a volatile list added to itself would be copied
  // instead of reported.
  if (object && SameObject(object, ZOTBaseUnknown_var(list))) {
    ZOTGoxEvaluationError::RaiseEvaluationError(ZOTGoxEvaluationError::ZOTGoxEvaluationErrors_CatalogName,
                                                "SelfAddedListError", nullptr, context);
    return nullptr;
  }
  // A ValuePointer skips the whole branch even when it holds an object, and is treated below like
  // any other parameter.
  if (object && id != ZOTIParmVariable::ValuePointer) {
    const ZOTIList_var other(object);
    const ZOTIJubParm_var otherParm(object);
    // A list that is no parameter, or a volatile one, is copied. A list that is a stored parameter
    // falls through and is listed as itself, so later changes to it show through the outer list.
    if (other && !(otherParm && !ZOTJubExprServices::IsVolatile(otherParm))) {
      // A list of its own holding the same items: a later change of the other one leaves it.
      const ZOTIList_var made = NewList();
      ZOTIJubParm_var(made)->ValuateObject(object);
      return ZOTBaseUnknown_var(made);
    }
    // Without the switch the pointer parameter itself is listed, so the list follows the pointer
    // and not the object it has now.
    if (id == ZOTIParmVariable::Pointer && !DereferencesPointers()) return ZOTBaseUnknown_var(value);
    return object;
  }
  // A Literal of a sub-expression's specification parameter becomes a parameter of its own.
  const int kind = context ? context->GetSourceKind() : 0;
  if ((kind == 17 || kind == 18) && value->GetImpl(1)->IsAKindOf("ZOTJubParmSpec") && held && held->Type() &&
      held->Type()->IsaKindOf(ZOTUnicodeString("Literal"))) {
    ZOTIJubParm_var own = ZOTParmDictionary::GetVolatileFactory()->CreateParm(held->Type(), "");
    if (own) own->Valuate(held);
    return ZOTBaseUnknown_var(own);
  }
  // The list gets a new parameter with the same type and name, valuated with the held value, so it
  // does not keep the caller's volatile parameter as its item.
  if (ZOTJubExprServices::IsVolatile(value)) {
    ZOTIJubParm_var copy = ZOTJubExprFactory::Current().CreateParm(value->Type(), value->Name(), 1);
    if (copy) copy->Valuate(held);
    return ZOTBaseUnknown_var(copy);
  }
  return ZOTBaseUnknown_var(value);   // a stored parameter is listed by reference
}

// Returns 1 when the index is refused and 0 when it is accepted, the reverse of AppendItemsOfList.
// A null list is accepted without an error.
int CheckIndexForList(int index, bool zeroForbidden, const ZOTIList_var& list, const char* key,
                      const ZOTJubEvalContext* context) {
  if (!list) return 0;
  const int size = list->Size();
  // For a list of 3 items, 0 to 4 pass, or 1 to 4 when zero is forbidden; -1 and 5 are refused. An
  // empty list still accepts 1, so passing does not prove that an item stands at the index.
  if (index >= 0 && index <= size + 1 && !(zeroForbidden && index == 0)) return 0;
  ZOTGoxEvaluationError::RaiseEvaluationError(kWib, key, {Number(index), Number(size)}, context);
  return 1;
}

ZOTJub::Boolean IsTemporaryGeometry(const ZOTBaseUnknown_var& object) {
  const ZOTI3DGeoVisu_var shown = AskByName<ZOTI3DGeoVisu>(object, "ZOTI3DGeoVisu");
  if (!shown || shown->GetKind() != "GeometricalElement") return ZOTJub::False;
  const ZOTIInstance_var instance(object);
  if (!instance) return ZOTJub::False;
  const ZOTIValue_var owner = instance->GetValue("Owner");
  // A geometrical element without an owner counts as temporary. With an owner it does so only when
  // that owner is a relation, which the next line tests by conversion.
  if (!owner || !owner->IsSet()) return ZOTJub::True;
  return ZOTJub::FromBool(!ZOTIJubRelation_var(owner->AsObject()).IsNull());
}

bool IsPersistentList(const ZOTIList_var& list) {
  return !AskByName<ZOTISpecObject>(ZOTBaseUnknown_var(list), "ZOTISpecObject").IsNull();
}

ZOTUnicodeString ListDisplayName(const ZOTIList_var& list) {
  const ZOTIAlias_var alias(list);
  return alias ? alias->GetAlias() : ZOTUnicodeString();
}

// Only two volatile parameters are compared by value: two that both hold 5 are equal, while a
// volatile 5 and a stored 5 are not. Every other pair must be the same object, and a null equals
// nothing, not even another null.
ZOTJub::Boolean AreListItemsEqual(const ZOTBaseUnknown_var& a, const ZOTBaseUnknown_var& b) {
  if (!a || !b) return ZOTJub::False;
  const ZOTIJubParm_var pa(a), pb(b);
  if (!pa && !pb) return ZOTJub::FromBool(SameObject(a, b));
  if (!pa || !pb) return ZOTJub::False;
  if (ZOTJubExprServices::IsVolatile(pa) && ZOTJubExprServices::IsVolatile(pb))
    return ZOTJub::FromBool(ZOTJubValueServices::CompareParametersValues(pa, pb) == 0);
  return ZOTJub::FromBool(SameObject(a, b));
}

ZOTIList_var ListOfArgument(const ZOTIJubParm_var& parm) {
  const ZOTIJubInst_var value = parm ? parm->Value() : nullptr;
  return value ? ZOTIList_var(value->AsObject()) : nullptr;
}

// Gives 0 for an item, 1 for an empty position and -1 for a failed read. S_FALSE is a success
// code, so FAILED does not catch it and it needs its own test. The list must not be null.
int ReadListItem(const ZOTIList_var& list, int position, ZOTBaseUnknown_var& item) {
  const HRESULT read = list->GetItem(position, item);
  if (FAILED(read)) return -1;
  return read == S_FALSE || !item ? 1 : 0;
}

// Returns 1 when all items were added or there was nothing to add, and 0 after an error. Items
// added before the failing position stay in the target.
int AppendItemsOfList(const ZOTIList_var& target, const ZOTIList_var& source, const ZOTJubEvalContext* context) {
  if (!target || !source || source->Size() == 0) return 1;
  // The size is taken once, before anything is added. A list of 3 appended to itself therefore
  // stops after its 3 original items instead of chasing its own growing end.
  const int size = source->Size();
  for (int position = 1; position <= size; ++position) {
    ZOTBaseUnknown_var item;
    if (FAILED(source->GetItem(position, item)) || FAILED(target->SetItem(0, item))) {
      ZOTGoxEvaluationError::RaiseEvaluationError(kWib, "UnableToAddItemToNewList", {Number(position)}, context);
      return 0;
    }
  }
  return 1;
}
