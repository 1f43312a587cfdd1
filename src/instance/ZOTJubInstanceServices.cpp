// Typed reads and the object write of one attribute of an object.
#include "ZOTJubInstanceServices.h"

#include "ZOTIJubParmFactory.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubSharedServices.h"
#include "ZOTParmDictionary.h"
#include "ZOTWibListServices.h"

namespace {

// The typed readers all come through here, directly or by way of ValueAsObject, so the null test
// on the object is made once and they need only test the value.
ZOTIValue_var Read(const ZOTIJubObject_var& object, const ZOTUnicodeString& name) {
  return object ? ZOTJubSharedServices::GetValue(ZOTBaseUnknown_var(object), name) : nullptr;
}

// One entry per item of the attribute's list, read by item.
template <class Collection, class ReadItem>
Collection Items(const ZOTIJubObject_var& object, const ZOTUnicodeString& name, ReadItem item) {
  Collection entries;
  // A null object, a missing attribute and a value that is no list all end as a null list here.
  const ZOTIList_var list = ZOTJubInstanceServices::ValueAsList(object, name);
  // Items count from 1. The list is tested before Size is called, so a null list skips the loop
  // and the empty collection is returned.
  for (int i = 1; list && i <= list->Size(); ++i) entries.Append(item(list, i));
  return entries;
}

}  // namespace

// Any answer other than True gives 0, so the caller cannot tell a stored false from a missing
// attribute.
unsigned char ZOTJubInstanceServices::ValueAsBool(const ZOTIJubObject_var& object, const ZOTUnicodeString& name) {
  const ZOTIValue_var value = Read(object, name);
  return value && value->AsBoolean() == ZOTJub::True ? 1 : 0;
}

// A stored 0 and a missing value look the same to the caller; where the difference matters,
// ValueAsParm gives null for the missing one.
int ZOTJubInstanceServices::ValueAsInt(const ZOTIJubObject_var& object, const ZOTUnicodeString& name) {
  const ZOTIValue_var value = Read(object, name);
  return value ? value->AsInteger() : 0;
}

double ZOTJubInstanceServices::ValueAsReal(const ZOTIJubObject_var& object, const ZOTUnicodeString& name) {
  const ZOTIValue_var value = Read(object, name);
  return value ? value->AsReal() : 0.0;
}

ZOTUnicodeString ZOTJubInstanceServices::ValueAsString(const ZOTIJubObject_var& object, const ZOTUnicodeString& name) {
  const ZOTIValue_var value = Read(object, name);
  return value ? value->AsString() : ZOTUnicodeString();
}

// ValueAsList builds on this, and through it the four collection readers.
ZOTBaseUnknown_var ZOTJubInstanceServices::ValueAsObject(const ZOTIJubObject_var& object, const ZOTUnicodeString& name) {
  const ZOTIValue_var value = Read(object, name);
  return value ? value->AsObject() : nullptr;
}

// Asks the value itself for its parameter face instead of reading its content, so the caller gets
// the parameter and not a converted copy of what it holds.
ZOTIJubParm_var ZOTJubInstanceServices::ValueAsParm(const ZOTIJubObject_var& object, const ZOTUnicodeString& name) {
  return ZOTIJubParm_var(Read(object, name));
}

// Two steps that can each give null: the value's object, then that object's list face. Items
// relies on this null to return an empty collection.
ZOTIList_var ZOTJubInstanceServices::ValueAsList(const ZOTIJubObject_var& object, const ZOTUnicodeString& name) {
  return ZOTIList_var(ValueAsObject(object, name));
}

ZOTRawColldouble ZOTJubInstanceServices::ValueAsListDouble(const ZOTIJubObject_var& object, const ZOTUnicodeString& name) {
  // The item function alone decides how an entry is converted; the walk over the list is shared by
  // the four collection readers.
  return Items<ZOTRawColldouble>(object, name, ZOTWibListServices::GetItemAsReal);
}

ZOTRawCollint ZOTJubInstanceServices::ValueAsListInt(const ZOTIJubObject_var& object, const ZOTUnicodeString& name) {
  return Items<ZOTRawCollint>(object, name, ZOTWibListServices::GetItemAsInt);
}

ZOTListValZOTBaseUnknown_var ZOTJubInstanceServices::ValueAsListObjects(const ZOTIJubObject_var& object,
                                                                        const ZOTUnicodeString& name) {
  // An item that is no object still takes up an entry, so entry i of the result always stands for
  // item i of the list.
  return Items<ZOTListValZOTBaseUnknown_var>(object, name, ZOTWibListServices::GetItemAsObject);
}

ZOTListValZOTUnicodeString ZOTJubInstanceServices::ValueAsListStrings(const ZOTIJubObject_var& object,
                                                                      const ZOTUnicodeString& name) {
  return Items<ZOTListValZOTUnicodeString>(object, name, ZOTWibListServices::GetItemAsString);
}

void ZOTJubInstanceServices::ValuateObject(const ZOTIJubObject_var& object, const ZOTUnicodeString& name,
                                           const ZOTBaseUnknown_var& value) {
  // A null value leaves the attribute as it was, so this cannot be used to clear one.
  if (!value || !object) return;
  // SetValue takes a value, not a bare object, so the object is first wrapped in a parameter of
  // the feature type made by the volatile factory.
  const ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  const ZOTIJubParm_var parm = factory ? factory->CreateObjectParm(ZOTParmDictionary::FeatureType, ZOTUnicodeString(), value)
                                       : nullptr;
  // Without a factory or a parameter the attribute stays untouched, and the outcome of SetValue is
  // not passed on. A caller that must know whether the write took effect has to read the attribute
  // back.
  if (parm) ZOTJubSharedServices::SetValue(ZOTBaseUnknown_var(object), name, ZOTIValue_var(parm));
}
