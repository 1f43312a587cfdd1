// ZOTJubObjectAttrReadServices: the attributes of an object of the host read in one go, as the
// debug tree records a fact; and the federation an instance is seen through (defined with the
// federations of the instances library).
#pragma once

#include "ZOTIDynamicAttributes.h"
#include "ZOTIJubNaming.h"
#include "ZOTIJubObjectAttributes.h"

class ZOTJubObjectAttrReadServices {
public:
  // The described attributes of object that have a value, in description order: their names,
  // their described types and their values (a parameter for a parameter attribute, else the
  // value itself). The lists are emptied first. E_FAIL, with empty lists, for a null object or
  // one that is not an instance with attribute descriptions.
  static HRESULT GetListOfAttributes(const ZOTIJubObject_var& object, ZOTListValZOTUnicodeString& names,
                                     ZOTListValZOTIType_var& types, ZOTListValZOTBaseUnknown_var& values);
  // The federation of type over instance: S_OK and the federation; a negative result (and
  // null) when none can be made.
  static HRESULT RetrieveInstanceUsedForFederation(const ZOTIInstance_var& instance, const ZOTIType_var& type,
                                                   ZOTIInstance_var& federation);
};
