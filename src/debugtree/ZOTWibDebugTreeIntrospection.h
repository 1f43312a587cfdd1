// How the debug tree looks into an element for its children (ZOTWibDebugTreeServicesAttributes.cpp).
#pragma once

#include "ZOTIJubParm.h"

// The object a parameter's value designates; null for an unset parameter or a value that
// designates none.
ZOTBaseUnknown_var ZOTWibDesignatedObject(const ZOTIJubParm_var& parm);
// The instance whose attributes are element's children: element itself when it answers both
// ZOTIInstance and ZOTIAttributesDescription; else, for a parameter, the object its value
// designates when that one answers both; else null.
ZOTBaseUnknown_var ZOTWibInstanceLookedAt(const ZOTBaseUnknown_var& element);
// The object whose items or attributes are element's children (a list itself, else the instance
// looked at, else element), as its component's address.
const ZOTBaseUnknown* ZOTWibChildrenOwner(const ZOTBaseUnknown_var& element);
