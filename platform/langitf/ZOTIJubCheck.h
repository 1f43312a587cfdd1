// ZOTIJubCheck: a check of the host (a relation that tests a condition); the parameter that
// holds its last result.
#pragma once

#include "ZOTIJubParm.h"

class ZOTIJubCheck : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubCheck);
  // The Boolean parameter holding the check's result; null when it has none.
  virtual ZOTIJubParm_var GetParm() = 0;
};
ZOT_DEFINE_IID(ZOTIJubCheck, 0x5a4f5445, 0x0313, 0x0000, 0, 0, 0, 0, 0, 0, 0, 1)
using ZOTIJubCheck_var = ZOTVar<ZOTIJubCheck>;
