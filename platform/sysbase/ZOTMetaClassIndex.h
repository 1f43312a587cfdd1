// What the object modeler reads of the descriptors' index without copying it (internal to
// sysbase).
#pragma once

#include "ZOTMetaClass.h"

#include <vector>

// The registered extensions of lateType, in the order of making (what ZOTFindExtensionsOf
// gives), as the index holds them: valid until the next descriptor is made or extended.
const std::vector<const ZOTMetaClass*>& ZOTExtensionsOfLateType(const char* lateType);
