// ZOTIObjectToContainer: answered by an object that lives in a container of the host (a
// parameter in a parameter set, a literal under a part), which it names.
#pragma once

#include "ZOTMetaClass.h"

class ZOTIObjectToContainer : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIObjectToContainer);
  // The container the object lives in; null when it is in none.
  virtual ZOTBaseUnknown_var GetContainer() = 0;
};
ZOT_DEFINE_IID(ZOTIObjectToContainer, 0x5a4f5445, 0x0820, 0x0000, 0, 0, 0, 0, 0, 0, 0, 1)
using ZOTIObjectToContainer_var = ZOTVar<ZOTIObjectToContainer>;
