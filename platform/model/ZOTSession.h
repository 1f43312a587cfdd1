// ZOTSession: the host's current session, as far as the engine asks it. It answers the
// notifications of the session (ZOTIWibNotify), which reach the host's message sink
// (ZOTIWibMessageSink.h); without a sink a notification shows nothing.
#pragma once

#include "ZOTIWibNotify.h"
#include "ZOTMetaClass.h"

class ZOTSession : public ZOTIWibNotify {
  ZOT_DECLARE_CLASS(ZOTSession);
  // The session of the process (never null; it lives as long as the process).
  static ZOTSession* GetPtrSession();

  HRESULT Notify(const ZOTUnicodeString& text) override;
  HRESULT ClearNotifications() override;
  HRESULT ShowNotifications() override;

protected:
  ZOTSession() = default;
  ~ZOTSession() override = default;
};
