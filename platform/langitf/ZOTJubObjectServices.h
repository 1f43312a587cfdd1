// Services of the language interfaces on objects and types, for the business rules.
//
//   ZOTJubObjectTypeAccessServices   the type under which an object meets business rules
//   ZOTJubInspectObject              a text dump of an object's attributes
//   ZOTJubTypeServices               the super type and the location of a type
// Defined by the parameter library (zot_parmcore).
#pragma once

#include "ZOTIType.h"

class ZOTJubObjectTypeAccessServices {
public:
  // The fact type of an object in a business-rule call: its main type (ZOTJubSharedServices::Type);
  // null for a null object.
  static ZOTIType_var GetBusinessRulesPolymorphismType(const ZOTBaseUnknown_var& object);
};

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

class ZOTJubTypeServices {
public:
  // The super type of a type, null for a root type or a null type.
  static ZOTIType_var RetrieveRealSuperType(const ZOTIType_var& type);
  // Where the objects of a type live: 0 in the session (the language's and the host libraries'
  // types), 1 in the product structure, whose objects the product services prepare before they
  // are navigated. 0 for a null type or one of another platform.
  static int GetLocation(const ZOTIType_var& type);
};
