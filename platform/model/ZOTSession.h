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
#include "ZOTUnicodeString.h"

#include <vector>

// The session's interactive environment: its popups. This platform's records each popup
// (message, title, kind "Warning" or "Error") for the host to show and tests to read.
struct ZOTPopup {
  ZOTUnicodeString message, title, kind;
};
class ZOTWibInteractiveEnvironment {
public:
  void WarningPopup(const ZOTUnicodeString& message, const ZOTUnicodeString& title, const ZOTUnicodeString& kind) {
    popups_.push_back({message, title, kind});
  }
  void ErrorPopup(const ZOTUnicodeString& message, const ZOTUnicodeString& title, const ZOTUnicodeString& kind) {
    popups_.push_back({message, title, kind});
  }
  const std::vector<ZOTPopup>& Popups() const { return popups_; }
  void Clear() { popups_.clear(); }

private:
  std::vector<ZOTPopup> popups_;
};

class ZOTSession : public ZOTIWibNotify {
  ZOT_DECLARE_CLASS(ZOTSession);
  // The session of the process (never null; it lives as long as the process).
  static ZOTSession* GetPtrSession();
  // Its interactive environment (never null).
  ZOTWibInteractiveEnvironment* GetInteractiveEnvironment() { return &environment_; }

  // The services the session answers from now on (null: none again).
  static void SetPathElementServices(const ZOTIPathElementServices_var& services);
  static void SetOpenManager(const ZOTIWibOpenManager_var& manager);

  HRESULT Notify(const ZOTUnicodeString& text) override;
  HRESULT ClearNotifications() override;
  HRESULT ShowNotifications() override;

protected:
  ZOTSession() = default;
  ~ZOTSession() override = default;

private:
  ZOTWibInteractiveEnvironment environment_;
};
