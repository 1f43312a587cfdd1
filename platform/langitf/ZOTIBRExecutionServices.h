// ZOTIBRExecutionServices: the host's entry to the business rules. The engine answers it
// (ZOTBRuleImplementation, a data extension of the user factory), reached through
// ZOTBRGlobalFunctions::GetBRExecutionServicesLevel1.
//
// Operations built so far:
//   GenerateBRContext   a new rule context (an instance of "RuleContext") named name, with the
//                       session's user and security context and, after its own attributes, the
//                       extra parameters as attributes of their names
#pragma once

#include "ZOTIJubObjectAttributes.h"
#include "ZOTIJubParm.h"
#include "ZOTListVal.h"

using ZOTListValZOTIJubParm_var = ZOTListVal<ZOTIJubParm_var>;

class ZOTIBRExecutionServices : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIBRExecutionServices);
  virtual HRESULT GenerateBRContext(const ZOTUnicodeString& name, const ZOTUnicodeString& opening,
                                    const ZOTListValZOTIJubParm_var& extra, ZOTIInstance_var& context) = 0;
};
ZOT_DEFINE_IID(ZOTIBRExecutionServices, 0x5a4f5445, 0x0330, 0x0000, 0, 0, 0, 0, 0, 0, 0, 5)
using ZOTIBRExecutionServices_var = ZOTVar<ZOTIBRExecutionServices>;
