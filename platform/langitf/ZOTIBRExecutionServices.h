// ZOTIBRExecutionServices: the host's entry to the business rules. The engine answers it
// (ZOTBRuleImplementation, a data extension of the user factory), reached through
// ZOTBRGlobalFunctions::GetBRExecutionServicesLevel1.
//
// Operations built so far, in their order:
//   ExecuteComputationService, ExecuteRuleService   run the one rule script of the opening for
//                       the fact (may be null) and the context; the list forms are not offered
//                       (E_NOTIMPL). The host reads the failures through GetLastMessage
//   ExecuteValidationService   every validation script of the opening: yes or no
//   StandardErrorMessage, GetLastMessage (a copy of the last call's error record, null when it
//                       holds none; the caller owns it)
//   TestOpening, HasOpening   whether a script (or the opening) is known
//   CreateVolatileInstanceFromInstance, CreateVolatileInstanceFromType   PLM proxies
//   PopupMessage        the rule context's message as a warning or error popup of the session
//   GetLastMessageSeverity, GetValidationSeverity (the Severity a validation left in the context)
//   GenerateBRContext   a new rule context (an instance of "RuleContext") named name, with the
//                       session's user and security context and, after its own attributes, the
//                       extra parameters as attributes of their names
//   ExecuteRuleServiceOnPrivilegedAxis, preLoadPLMResources,
//   ExecuteComputationServiceOnPrivilegedAxis, ExecuteConsolidationService   every script of the
//                       opening (kind-of typing) on a resettable copy of the context, handed to a
//                       visitor after each
#pragma once

#include "ZOTIJubModelServices.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTIJubParm.h"
#include "ZOTListVal.h"

using ZOTListValZOTIJubParm_var = ZOTListVal<ZOTIJubParm_var>;

class ZOTGoxError;

class ZOTIBRExecutionServices : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIBRExecutionServices);
  using Flag = unsigned char;
  virtual HRESULT ExecuteComputationService(const ZOTUnicodeString& opening, ZOTListValZOTBaseUnknown_var& objects,
                                            const ZOTIInstance_var& context, Flag flag) = 0;
  virtual HRESULT ExecuteComputationService(const ZOTUnicodeString& opening, const ZOTIJubObject_var& fact,
                                            const ZOTIInstance_var& context, Flag flag) = 0;
  virtual HRESULT ExecuteRuleService(const ZOTUnicodeString& opening, ZOTListValZOTBaseUnknown_var& objects,
                                     const ZOTIInstance_var& context, Flag flag) = 0;
  virtual HRESULT ExecuteRuleService(const ZOTUnicodeString& opening, const ZOTIJubObject_var& fact,
                                     const ZOTIInstance_var& context, Flag flag) = 0;
  virtual HRESULT ExecuteValidationService(const ZOTUnicodeString& opening, ZOTListValZOTBaseUnknown_var& objects,
                                           const ZOTIInstance_var& context, Flag& valid, int validationType,
                                           Flag flag) = 0;
  virtual HRESULT ExecuteValidationService(const ZOTUnicodeString& opening, const ZOTIJubObject_var& fact,
                                           const ZOTIInstance_var& context, Flag& valid, int validationType,
                                           Flag flag) = 0;
  virtual ZOTUnicodeString StandardErrorMessage() = 0;
  virtual ZOTGoxError* GetLastMessage() = 0;
  virtual Flag TestOpening(const ZOTUnicodeString& opening, const ZOTIType_var& type,
                           const ZOTIInstance_var& context) = 0;
  virtual Flag TestOpening(const ZOTUnicodeString& opening, const ZOTIInstance_var& context) = 0;
  virtual Flag TestOpening(const ZOTUnicodeString& opening) = 0;
  virtual HRESULT HasOpening(const ZOTUnicodeString& opening, const ZOTIType_var& type,
                             const ZOTIInstance_var& context) = 0;
  virtual HRESULT HasOpening(const ZOTUnicodeString& opening, const ZOTIInstance_var& context) = 0;
  virtual HRESULT CreateVolatileInstanceFromInstance(const ZOTBaseUnknown_var& instance, const ZOTIType_var& type,
                                                     ZOTIInstance_var& made) = 0;
  virtual HRESULT CreateVolatileInstanceFromType(const ZOTIType_var& type, ZOTIInstance_var& made,
                                                 const ZOTListValZOTIJubParm_var* parameters) = 0;
  virtual HRESULT PopupMessage(const ZOTUnicodeString& text, const ZOTIInstance_var& object,
                               const ZOTIInstance_var& context) = 0;
  virtual HRESULT GetLastMessageSeverity(int& severity) = 0;
  virtual HRESULT GetValidationSeverity(const ZOTIInstance_var& context, int& severity) = 0;
  virtual HRESULT GenerateBRContext(const ZOTUnicodeString& name, const ZOTUnicodeString& opening,
                                    const ZOTListValZOTIJubParm_var& extra, ZOTIInstance_var& context) = 0;
  virtual HRESULT ExecuteRuleServiceOnPrivilegedAxis(const ZOTUnicodeString& opening, const ZOTIType_var& privileged,
                                                     const ZOTIJubObject_var& fact, const ZOTIInstance_var& context,
                                                     Flag flag) = 0;
  virtual HRESULT preLoadPLMResources(const ZOTListValZOTUnicodeString& openings) = 0;
  virtual HRESULT ExecuteComputationServiceOnPrivilegedAxis(const ZOTUnicodeString& opening,
                                                            const ZOTIType_var& privileged,
                                                            const ZOTIJubObject_var& fact,
                                                            const ZOTIInstance_var& context, Flag flag) = 0;
  virtual HRESULT ExecuteConsolidationService(const ZOTUnicodeString& opening, const ZOTIJubObject_var& fact,
                                              const ZOTIInstance_var& context, const ZOTIVisitor_var& visitor) = 0;
};
ZOT_DEFINE_IID(ZOTIBRExecutionServices, 0x5a4f5445, 0x0330, 0x0000, 0, 0, 0, 0, 0, 0, 0, 5)
using ZOTIBRExecutionServices_var = ZOTVar<ZOTIBRExecutionServices>;
