// ZOTIJubArg: one formal argument of a signature as the host sees it: name, type and passing mode.
#pragma once

#include "ZOTIType.h"

class ZOTIJubArg : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubArg);
  // Passing mode, stored as a plain 32-bit integer: other values than these three can be stored
  // (and show as "undefined").
  enum Mode : int { In = 1, Out = 2, InOut = 3 };

  virtual ZOTUnicodeString Name() = 0;
  virtual void Rename(const ZOTUnicodeString& name) = 0;
  // The text for users: "name: mode Type" with the type's display name.
  virtual ZOTUnicodeString Show() = 0;
  virtual ZOTIJubType_var Type() = 0;
  virtual Mode GetMode() = 0;
  virtual void SetMode(Mode mode) = 0;
};
ZOT_DEFINE_IID(ZOTIJubArg, 0x5a4f5445, 0x0004, 0x0000, 0, 0, 0, 0, 0, 0, 0, 1)
using ZOTIJubArg_var = ZOTVar<ZOTIJubArg>;
