// ZOTIJubArgWithInfo: what an editor or a caller needs to fill an argument in: an information
// text, the completion values and a default value.
#pragma once

#include "ZOTIJubArg.h"
#include "ZOTIJubParm.h"
#include "ZOTListVal.h"

class ZOTIJubArgWithInfo : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubArgWithInfo);
  virtual ZOTUnicodeString GetAdditionalInfo() = 0;
  // The completion values themselves (not a copy).
  virtual ZOTListValZOTUnicodeString& GetIntellisenseArgs() = 0;
  // The default value; null when the argument has none.
  virtual ZOTIJubParm_var GetValue() = 0;
};
ZOT_DEFINE_IID(ZOTIJubArgWithInfo, 0x5a4f5445, 0x0004, 0x0000, 0, 0, 0, 0, 0, 0, 0, 2)
using ZOTIJubArgWithInfo_var = ZOTVar<ZOTIJubArgWithInfo>;
