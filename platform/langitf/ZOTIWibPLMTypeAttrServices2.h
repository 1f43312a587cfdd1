// ZOTIWibPLMTypeAttrServices2: the naming of the PLM types of the host, answered by the type
// dictionary when the host has PLM types.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTIType.h"

class ZOTIWibPLMTypeAttrServices2 : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIWibPLMTypeAttrServices2);
  // The naming parameters of type: 0 when the host names its objects, non-zero when it has no
  // naming for it (the outputs are then left as they were).
  virtual int GetNamingParameters(const ZOTIType_var& type, ZOTUnicodeString& prefix, ZOTUnicodeString& interfix,
                                  ZOTUnicodeString& suffix, ZOTUnicodeString& separator) = 0;
};
ZOT_DEFINE_IID(ZOTIWibPLMTypeAttrServices2, 0x5a4f5445, 0x0007, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x40)
using ZOTIWibPLMTypeAttrServices2_var = ZOTVar<ZOTIWibPLMTypeAttrServices2>;
