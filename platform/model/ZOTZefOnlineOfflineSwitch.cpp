// The session's offline switch.
#include "ZOTZefOnlineOfflineSwitch.h"

namespace {
// The flag lives in a function-local static, so the getter and the setter share it.
bool& Offline() {
  static bool offline = false;
  return offline;
}
}  // namespace

bool ZOTZefOnlineOfflineSwitch::IsOffline() { return Offline(); }
void ZOTZefOnlineOfflineSwitch::SetOffline(bool offline) { Offline() = offline; }
