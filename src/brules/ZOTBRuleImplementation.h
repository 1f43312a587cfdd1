// ZOTBRuleImplementation: the engine's business-rule execution services (ZOTIBRExecutionServices),
// a data extension of the user factory "ZOTJubUsrFactory"; hosts reach it through
// ZOTBRGlobalFunctions::GetBRExecutionServicesLevel1.
//
// Contents and sources
//   the rule context: GenerateBRContext, GenerateContext ............. ZOTBRuleImplementationContext.cpp
//
// The rule context is a volatile instance of "RuleContext" with, in this order: UserID,
// SecurityContext, Role, Organization, Project (the three parts of "Role.Organization.Project";
// all empty unless there are exactly three), Message (empty), Severity (1), NLSMessage (a new
// NLSMessage), IsSessionOffline and FormerTyping; then the extra parameters of the call.
#pragma once

#include "ZOTIBRExecutionServices.h"
#include "ZOTMetaClass.h"

class ZOTBRuleImplementation : public ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTBRuleImplementation);
  ZOTBRuleImplementation() = default;

  // ---- ZOTIBRExecutionServices ----
  // The session's user and security context from the setup data (without them: a trace line
  // and empty texts), GenerateContextInternal, then the extra parameters (null entries skipped).
  HRESULT GenerateBRContext(const ZOTUnicodeString& name, const ZOTUnicodeString& opening,
                            const ZOTListValZOTIJubParm_var& extra, ZOTIInstance_var& context);

  // ---- the class's own ----
  virtual HRESULT GenerateContext(const ZOTUnicodeString& name, const ZOTUnicodeString& user,
                                  const ZOTUnicodeString& securityContext, ZOTIInstance_var& context,
                                  const ZOTUnicodeString& opening);
  // Always S_OK; context stays null when no instance could be made. The opening is not read.
  static HRESULT GenerateContextInternal(const ZOTUnicodeString& name, const ZOTUnicodeString& user,
                                         const ZOTUnicodeString& securityContext, ZOTIInstance_var& context,
                                         const ZOTUnicodeString& opening);
  // The type dictionary's "RuleContext" (null when it has none).
  static ZOTIType_var GetBRContextType();

protected:
  ~ZOTBRuleImplementation() override = default;
};

class ZOTBRGlobalFunctions {
public:
  // The execution services of the user factory; null when there is none.
  static ZOTIBRExecutionServices_var GetBRExecutionServicesLevel1();
};

// The object-modeler row of the execution services (once per process).
void ZOTBRRegisterExecutionServicesRows();
