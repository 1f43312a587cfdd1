// The attribute descriptions of objects and the check of a value against the values an
// attribute accepts.
#include "ZOTJubSharedServices.h"

#include "ZOTIAttributesDescription.h"
#include "ZOTParmDictionary.h"
#include "ZOTIJubParmFactory.h"

// Finds the description of an object's attribute by name, and checks a value against the texts a
// description authorizes. The lookup goes through the types the object supports, in order, and the
// first one that describes the name supplies both the description and the attribute's type. The
// check answers 0 for accepted, 1 for a match that differs only in case, and -1 for refused.
HRESULT ZOTJubSharedServices::FindAttributeAndTypeFromNameAndObject(const ZOTUnicodeString& name,
                                                                    const ZOTIJubObject_var& object,
                                                                    ZOTAttributeInfos*& infos, ZOTIJubType_var& type) {
  infos = nullptr;
  type = nullptr;
  const ZOTIInstance_var instance(object);
  if (!instance) return E_FAIL;
  std::vector<ZOTIType_var> supported;
  instance->ListSupportedTypes(supported);
  for (const ZOTIType_var& candidate : supported) {
    const ZOTIAttributesDescription_var description(candidate);
    if (!description || FAILED(description->FindByName(name, infos)) || !infos) continue;
    type = infos->type;
    return S_OK;
  }
  return E_FAIL;
}

int ZOTJubSharedServices::CheckValueValidityAndApplyCorrection(const ZOTBaseUnknown_var&, const ZOTIJubParm_var& value,
                                                               const ZOTIJubType_var&, const ZOTAttributeInfos* infos,
                                                               ZOTIJubParm_var& corrected, int correctionAllowed) {
  corrected = nullptr;
  if (!infos || infos->authorized.empty()) return 0;
  const ZOTIJubInst_var given = value && value->IsSet() ? value->Value() : nullptr;
  if (!given) return -1;
  const ZOTUnicodeString text = given->AsString();
  // Exact spellings are tried over the whole list first, so with "Steel" and "steel" both listed,
  // the value "steel" returns 0 instead of being matched to "Steel".
  for (const ZOTUnicodeString& listed : infos->authorized)
    if (listed == text) return 0;
  for (const ZOTUnicodeString& listed : infos->authorized) {
    if (!listed.CompareNoCase(text)) continue;
    if (correctionAllowed)
      if (const ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory())
        corrected = factory->CreateString(value->Name(), listed);
    // The result is 1 even when corrected stays null, because correction is not allowed or no
    // factory is available.
    return 1;
  }
  return -1;
}
