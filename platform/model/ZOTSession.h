// ZOTSession: the host's current session, as far as the engine asks it. It answers the
// notifications of the session (ZOTIWibNotify), which reach the host's message sink
// (ZOTIWibMessageSink.h); without a sink a notification shows nothing. It answers the path-element
// services (ZOTIPathElementServices) and the open manager (ZOTIWibOpenManager) only once a host
// (or a test) installed them: by default it has neither.
#pragma once

#include "ZOTIPathElementServices.h"
#include "ZOTIWibNotify.h"
#include "ZOTIWibOpenManager.h"
#include "ZOTMetaClass.h"

class ZOTSession : public ZOTIWibNotify {
  ZOT_DECLARE_CLASS(ZOTSession);
  // The session of the process (never null; it lives as long as the process).
  static ZOTSession* GetPtrSession();

  // The services the session answers from now on (null: none again).
  static void SetPathElementServices(const ZOTIPathElementServices_var& services);
  static void SetOpenManager(const ZOTIWibOpenManager_var& manager);

  HRESULT Notify(const ZOTUnicodeString& text) override;
  HRESULT ClearNotifications() override;
  HRESULT ShowNotifications() override;

protected:
  ZOTSession() = default;
  ~ZOTSession() override = default;
};
