// ZOTSession: the host's current session, as far as the engine asks it. It answers the
// notifications of the session (ZOTIWibNotify), which reach the host's message sink
// (ZOTIWibMessageSink.h); without a sink a notification shows nothing.
#pragma once

#include "ZOTIWibNotify.h"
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

  HRESULT Notify(const ZOTUnicodeString& text) override;
  HRESULT ClearNotifications() override;
  HRESULT ShowNotifications() override;

protected:
  ZOTSession() = default;
  ~ZOTSession() override = default;

private:
  ZOTWibInteractiveEnvironment environment_;
};
