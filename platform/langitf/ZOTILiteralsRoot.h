// ZOTILiteralsRoot: answered by a container of literals, which names them relative to the
// object it hangs under (a part names its parameters without its own path).
#pragma once

#include "ZOTIJubNaming.h"

class ZOTILiteralsRoot : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTILiteralsRoot);
  // The object the container's literals are named relative to; null when there is none.
  virtual ZOTIParmPublisher_var GetLiteralsRoot() = 0;
};
ZOT_DEFINE_IID(ZOTILiteralsRoot, 0x5a4f5445, 0x0820, 0x0000, 0, 0, 0, 0, 0, 0, 0, 2)
using ZOTILiteralsRoot_var = ZOTVar<ZOTILiteralsRoot>;
