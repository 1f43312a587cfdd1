// ZOTINamingManager: the host's naming manager (ZOTGlobalFunctions2::GetNamingManager), which
// gives the path names of the objects of its model. None unless a host (or a test) installs one.
#pragma once

#include "ZOTIJubNaming.h"

class ZOTINamingManager : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTINamingManager);
  // The path name of object relative to publisher (null: from the top). The setting, the mode
  // and the suffix are the host's: the expression services pass 0, a mode of 1 when there is no
  // publisher or the object is a plain parameter (0 otherwise), and an empty suffix.
  virtual HRESULT GetPathName(const ZOTBaseUnknown_var& object, const ZOTIParmPublisher_var& publisher, int setting,
                              int mode, const ZOTUnicodeString& suffix, ZOTUnicodeString& name) = 0;
};
ZOT_DEFINE_IID(ZOTINamingManager, 0x5a4f5445, 0x0812, 0x0000, 0, 0, 0, 0, 0, 0, 0, 3)
using ZOTINamingManager_var = ZOTVar<ZOTINamingManager>;
