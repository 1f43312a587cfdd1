// Fact types, attribute dumps, super types and locations.
#include "ZOTJubObjectServices.h"

#include "ZOTIAttributesDescription.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubType.h"

#include <set>

// Finds the type of an object, the super type and location of a type, and writes an object's
// attributes as text. InspectObject takes the names from the type's description and the values
// from the object, while the other methods turn a missing object or type into null or 0.
ZOTIType_var ZOTJubObjectTypeAccessServices::GetBusinessRulesPolymorphismType(const ZOTBaseUnknown_var& object) {
  if (!object) return nullptr;
  return ZOTIType_var(ZOTJubSharedServices::Type(object));
}

HRESULT ZOTJubInspectObject::InspectObject(const ZOTBaseUnknown_var& object, ZOTUnicodeString& text,
                                           const ZOTUnicodeString& prefix) {
  text = ZOTUnicodeString();
  ZOTIInstance_var instance(object);
  if (!instance) return E_FAIL;
  ZOTIAttributesDescription_var description(instance->Type());
  ZOTListValZOTAttributeInfos attributes;
  if (description) description->List(&attributes, 1);
  bool first = true;
  std::set<ZOTUnicodeString> seen;
  for (const ZOTAttributeInfos& infos : attributes) {
    if (!seen.insert(infos.name).second) continue;   // an inherited attribute its subtype hides
    ZOTUnicodeString value;
    // An attribute without a value still gets its line, with nothing after the equals sign.
    if (ZOTIValue_var v = instance->GetValue(infos.name)) v->ReadAsString(value);
    if (!first) text += "\n";
    text += prefix + infos.name + " = " + value;
    first = false;
  }
  return S_OK;
}

ZOTIType_var ZOTJubTypeServices::RetrieveRealSuperType(const ZOTIType_var& type) {
  if (!type) return nullptr;
  ZOTIType_var super;
  // Only S_OK counts, so another success code also ends in null; loops that climb the super types
  // rely on that null to stop.
  if (type->GetSuperType(super) != S_OK) return nullptr;
  return super;
}

int ZOTJubTypeServices::GetLocation(const ZOTIType_var& type) {
  const ZOTJubTypeImpl* impl = ZOTJubAsTypeImpl(type.get());
  return impl ? impl->Location() : 0;
}
