// ZOTJubObjectAttrReadServices: over the object's instance interface and its descriptions.
#include "ZOTJubObjectAttrReadServices.h"

#include "ZOTIAttributesDescription.h"
#include "ZOTIJubObjectAttributes.h"

// Walks an object's attribute descriptions and asks its instance interface for each value,
// building three parallel lists in which one position stands for one attribute.
HRESULT ZOTJubObjectAttrReadServices::GetListOfAttributes(const ZOTIJubObject_var& object,
                                                           ZOTListValZOTUnicodeString& names,
                                                           ZOTListValZOTIType_var& types,
                                                           ZOTListValZOTBaseUnknown_var& values) {
  names.RemoveAll();
  types.RemoveAll();
  values.RemoveAll();
  ZOTIInstance_var instance(object);
  ZOTIAttributesDescription_var described(object);
  if (!instance || !described) return E_FAIL;
  ZOTListValZOTAttributeInfos descriptions;
  if (FAILED(described->List(&descriptions, 1))) return E_FAIL;
  for (const ZOTAttributeInfos& description : descriptions) {
    ZOTBaseUnknown_var value(instance->GetValue(description.name));
    // Skipping before the three appends keeps the lists equally long: with A and C set and B
    // unset, each list gets two entries, and C sits at the second position in all three.
    if (!value) continue;
    names.Append(description.name);
    types.Append(ZOTIType_var(description.type));
    values.Append(value);
  }
  return S_OK;
}
