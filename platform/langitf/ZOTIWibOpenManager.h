// ZOTIWibOpenManager: the host's open manager, which the session answers once a host installed
// one (ZOTSession::SetOpenManager). It opens a reference of the product structure (loads what
// is needed to navigate it) for a caller that keeps what was opened in its life-cycle bag.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTQibLifeCycleRootsBag.h"

class ZOTIWibOpenManager : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIWibOpenManager);
  // Opens reference; the two settings are the host's (a resource is opened with 1, 1). The
  // objects opened go into roots, which keeps them as long as the caller holds it.
  virtual HRESULT Open(const ZOTBaseUnknown_var& reference, int first, int second, ZOTQibLifeCycleRootsBag& roots) = 0;
};
ZOT_DEFINE_IID(ZOTIWibOpenManager, 0x5a4f5445, 0x0812, 0x0000, 0, 0, 0, 0, 0, 0, 0, 2)
using ZOTIWibOpenManager_var = ZOTVar<ZOTIWibOpenManager>;
