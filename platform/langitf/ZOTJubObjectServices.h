// Services of the language interfaces on objects and types, for the business rules.
//
//   ZOTJubInspectObject              a text dump of an object's attributes
// (ZOTJubObjectTypeAccessServices and ZOTJubTypeServices are in ZOTJubPLMTyping.h.)
// Defined by the parameter library (zot_parmcore).
#pragma once

#include "ZOTIType.h"
#include "ZOTJubPLMTyping.h"

class ZOTJubInspectObject {
public:
  // One line "prefix + name = value" per attribute of an object that answers ZOTIInstance, in
  // the order its type describes them (inherited ones after its own, an attribute a subtype
  // redeclares once), lines separated by a line
  // feed; an unset attribute shows an empty value. S_OK, or E_FAIL (text empty) for an object
  // that is no instance; S_OK and the empty text for an instance without attributes.
  static HRESULT InspectObject(const ZOTBaseUnknown_var& object, ZOTUnicodeString& text,
                               const ZOTUnicodeString& prefix);
};

