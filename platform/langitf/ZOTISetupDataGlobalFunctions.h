// ZOTISetupDataGlobalFunctions: who the session's user is, as the host's setup data tells it. The
// parameter dictionary answers the one a host installed (ZOTParmDictionary::GetSetupDataGlobalFunctions);
// this platform has none unless a host (or a test) installs one.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTUnicodeString.h"

class ZOTISetupDataGlobalFunctions : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTISetupDataGlobalFunctions);
  // The user's name and security context: S_OK, or a failure (the texts then tell nothing).
  virtual HRESULT GetUserAndSecurityContext(ZOTUnicodeString& user, ZOTUnicodeString& securityContext) = 0;
};
ZOT_DEFINE_IID(ZOTISetupDataGlobalFunctions, 0x5a4f5445, 0x0007, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x27)
using ZOTISetupDataGlobalFunctions_var = ZOTVar<ZOTISetupDataGlobalFunctions>;
