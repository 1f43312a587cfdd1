// ZOTJubObjectAttrReadServices: the attributes of an object of the host read in one go, as the
// debug tree records a fact.
#pragma once

#include "ZOTIDynamicAttributes.h"
#include "ZOTIJubNaming.h"

class ZOTJubObjectAttrReadServices {
public:
  // The described attributes of object that have a value, in description order: their names,
  // their described types and their values (a parameter for a parameter attribute, else the
  // value itself). The lists are emptied first. E_FAIL, with empty lists, for a null object or
  // one that is not an instance with attribute descriptions.
  static HRESULT GetListOfAttributes(const ZOTIJubObject_var& object, ZOTListValZOTUnicodeString& names,
                                     ZOTListValZOTIType_var& types, ZOTListValZOTBaseUnknown_var& values);
};
