// ZOTZefOnlineOfflineSwitch: whether the session works offline (off the PLM database). Online
// unless the host (or a test) switches it; ResetForTests puts it back online.
#pragma once

class ZOTZefOnlineOfflineSwitch {
public:
  static bool IsOffline();
  static void SetOffline(bool offline);
  static void ResetForTests() { SetOffline(false); }
};
