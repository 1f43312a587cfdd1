// ZOTIWibNotify: the notifications of the host's session (ZOTSession::GetPtrSession answers it):
// a notification text, the removal of those shown, and their display at once.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTUnicodeString.h"

class ZOTIWibNotify : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIWibNotify);
  virtual HRESULT Notify(const ZOTUnicodeString& text) = 0;
  virtual HRESULT ClearNotifications() = 0;
  virtual HRESULT ShowNotifications() = 0;
};
ZOT_DEFINE_IID(ZOTIWibNotify, 0x5a4f5445, 0x0312, 0x0000, 0, 0, 0, 0, 0, 0, 0, 2)
using ZOTIWibNotify_var = ZOTVar<ZOTIWibNotify>;
