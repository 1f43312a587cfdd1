// ZOTIWibPLMTypeAttrServices2: the rules of the host's PLM types, answered by the type dictionary:
// which extensions an object may take, the last step of a creation with initialisation, and the
// naming of a type's objects.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTIType.h"

class ZOTIWibPLMTypeAttrServices2 : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIWibPLMTypeAttrServices2);
  // 0 when object may take the extension type; otherwise non-zero and, maybe, why in message.
  virtual int CheckExtension(const ZOTBaseUnknown_var& object, const ZOTIType_var& type, ZOTUnicodeString& message) = 0;
  // The last step of a creation with initialisation, given the rule's extra parameters.
  virtual HRESULT FinishCreation(const ZOTIInstance_var& instance, const ZOTBaseUnknown_var& extras) = 0;
  // The naming parameters of type: 0 when the host names its objects, non-zero when it has no
  // naming for it (the outputs are then left as they were).
  virtual int GetNamingParameters(const ZOTIType_var& type, ZOTUnicodeString& prefix, ZOTUnicodeString& interfix,
                                  ZOTUnicodeString& suffix, ZOTUnicodeString& separator) = 0;
};
ZOT_DEFINE_IID(ZOTIWibPLMTypeAttrServices2, 0x5a4f5445, 0x0330, 0x0000, 0, 0, 0, 0, 0, 0, 0, 3)
using ZOTIWibPLMTypeAttrServices2_var = ZOTVar<ZOTIWibPLMTypeAttrServices2>;
