// ZOTBRuleImplementation: the engine's business-rule execution services (ZOTIBRExecutionServices),
// a data extension of the user factory "ZOTJubUsrFactory"; hosts reach it through
// ZOTBRGlobalFunctions::GetBRExecutionServicesLevel1.
//
// Contents and sources
//   the rule context: GenerateBRContext, GenerateContext ............. ZOTBRuleImplementationContext.cpp
//   the rule service, its compile, check and run ...................... ZOTBRuleImplementationRun.cpp
//   openings, messages, popups, proxies ............................... ZOTBRuleImplementationQueries.cpp
//   validation and consolidation ...................................... ZOTBRuleImplementationValidation.cpp
//
// A compiled program is kept with the cached script, one per signature text: a script reached
// with two context types (or by a rule and a validation opening) runs each time with the
// signature of its call.
//
// The rule context is a volatile instance of "RuleContext" with, in this order: UserID,
// SecurityContext, Role, Organization, Project (the three parts of "Role.Organization.Project";
// all empty unless there are exactly three), Message (empty), Severity (1), NLSMessage (a new
// NLSMessage), IsSessionOffline and FormerTyping; then the extra parameters of the call.
#pragma once

#include "ZOTBRFamily.h"
#include "ZOTBRInternalServices.h"
#include "ZOTGoxBRError.h"
#include "ZOTIBRExecutionServices.h"
#include "ZOTIJubExpression.h"
#include "ZOTIJubModelServices.h"
#include "ZOTIJubParmFactory.h"
#include "ZOTMetaClass.h"

class ZOTBRuleImplementation : public ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTBRuleImplementation);
  ZOTBRuleImplementation() : errors_(" ") {}

  // ---- ZOTIBRExecutionServices, in its order ----
  HRESULT ExecuteComputationService(const ZOTUnicodeString&, ZOTListValZOTBaseUnknown_var&, const ZOTIInstance_var&,
                                    unsigned char) {
    return E_NOTIMPL;
  }
  HRESULT ExecuteComputationService(const ZOTUnicodeString& opening, const ZOTIJubObject_var& fact,
                                    const ZOTIInstance_var& context, unsigned char flag) {
    return ExecuteRuleService(opening, fact, context, flag, 0, nullptr);
  }
  HRESULT ExecuteRuleService(const ZOTUnicodeString&, ZOTListValZOTBaseUnknown_var&, const ZOTIInstance_var&,
                             unsigned char) {
    return E_NOTIMPL;
  }
  HRESULT ExecuteValidationService(const ZOTUnicodeString&, ZOTListValZOTBaseUnknown_var&, const ZOTIInstance_var&,
                                   unsigned char&, int, unsigned char) {
    return E_NOTIMPL;
  }
  // Every validation script selected for each type the fact supports (the untyped families
  // without fact) until one answers false: S_OK with the answer; E_FAIL when no type has a
  // script, or at the first script that does not parse or fails.
  HRESULT ExecuteValidationService(const ZOTUnicodeString& opening, const ZOTIJubObject_var& fact,
                                   const ZOTIInstance_var& context, unsigned char& valid, int validationType,
                                   unsigned char flag);
  HRESULT ExecuteRuleService(const ZOTUnicodeString& opening, const ZOTIJubObject_var& fact,
                             const ZOTIInstance_var& context, unsigned char flag) {
    return ExecuteRuleService(opening, fact, context, flag, 1, nullptr);
  }
  ZOTUnicodeString StandardErrorMessage();
  ZOTGoxError* GetLastMessage();
  unsigned char TestOpening(const ZOTUnicodeString& opening, const ZOTIType_var& type, const ZOTIInstance_var& context);
  unsigned char TestOpening(const ZOTUnicodeString& opening, const ZOTIInstance_var& context);
  unsigned char TestOpening(const ZOTUnicodeString& opening) { return TestOpening(opening, nullptr); }
  HRESULT HasOpening(const ZOTUnicodeString& opening, const ZOTIType_var& type, const ZOTIInstance_var& context);
  HRESULT HasOpening(const ZOTUnicodeString& opening, const ZOTIInstance_var& context);
  HRESULT CreateVolatileInstanceFromInstance(const ZOTBaseUnknown_var& instance, const ZOTIType_var& type,
                                             ZOTIInstance_var& made);
  HRESULT CreateVolatileInstanceFromType(const ZOTIType_var& type, ZOTIInstance_var& made,
                                         const ZOTListValZOTIJubParm_var* parameters);
  HRESULT PopupMessage(const ZOTUnicodeString& text, const ZOTIInstance_var& object, const ZOTIInstance_var& context);
  HRESULT GetLastMessageSeverity(int& severity);
  // The context's Severity (1 first): E_FAIL for no context or no Severity.
  HRESULT GetValidationSeverity(const ZOTIInstance_var& context, int& severity);
  HRESULT GetAttributeValuationFalingInformation(ZOTListValZOTJubAttributeValuationFailing& failings);
  // The session's user and security context from the setup data (without them: a trace line
  // and empty texts), GenerateContextInternal, then the extra parameters (null entries skipped).
  HRESULT GenerateBRContext(const ZOTUnicodeString& name, const ZOTUnicodeString& opening,
                            const ZOTListValZOTIJubParm_var& extra, ZOTIInstance_var& context);

  HRESULT ExecuteRuleServiceOnPrivilegedAxis(const ZOTUnicodeString& opening, const ZOTIType_var& privileged,
                                             const ZOTIJubObject_var& fact, const ZOTIInstance_var& context,
                                             unsigned char flag) {
    return ExecuteRuleService(opening, fact, context, flag, 1, privileged);
  }
  HRESULT preLoadPLMResources(const ZOTListValZOTUnicodeString& openings);
  HRESULT ExecuteComputationServiceOnPrivilegedAxis(const ZOTUnicodeString& opening, const ZOTIType_var& privileged,
                                                    const ZOTIJubObject_var& fact, const ZOTIInstance_var& context,
                                                    unsigned char flag) {
    return ExecuteRuleService(opening, fact, context, flag, 0, privileged);
  }
  // Every script selected with kind-of typing runs on a resettable copy of the context, emptied
  // before each; the visitor gets the copy after each run.
  HRESULT ExecuteConsolidationService(const ZOTUnicodeString& opening, const ZOTIJubObject_var& fact,
                                      const ZOTIInstance_var& context, const ZOTIVisitor_var& visitor);

  // ---- the class's own ----
  // Every rule-service form: execution non-zero runs in mode 1, zero in computation mode 3.
  HRESULT ExecuteRuleService(const ZOTUnicodeString& opening, const ZOTIJubObject_var& fact,
                             const ZOTIInstance_var& context, unsigned char flag, unsigned char execution,
                             const ZOTIType_var& privileged);
  // The last call's error record.
  const ZOTGoxBRError& Errors() const { return errors_; }
  // The signature text of a rule program: factType empty gives no ThisObject argument.
  static ZOTUnicodeString SignatureText(const ZOTUnicodeString& factType, const ZOTUnicodeString& contextType,
                                        bool validation);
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

  // The selection into receiver: a ZOTError thrown on the way is E_FAIL.
  HRESULT LoadScript(ZOTBRInternalServices& services, const ZOTIType_var& factType,
                     ZOTBRFamily::execution_structure& receiver);
  // The script's program for the signature text, compiled (named name) on first need; null when
  // none.
  static ZOTIJubExpression_var ProgramFor(ZOTBRFamily::cache_name_expression& script, const ZOTUnicodeString& signature,
                                          const ZOTUnicodeString& name);
  // The body a new program of the script is made of.
  static ZOTUnicodeString BodyOf(ZOTBRFamily::cache_name_expression& script);
  // The check of a program: S_OK, or E_FAIL after a simple error of kind 1.
  HRESULT CheckProgram(ZOTBRInternalServices& services, const ZOTIJubExpression_var& program,
                       const ZOTUnicodeString& scriptName, const ZOTUnicodeString& factTypeName);
  // How a program runs: whether it may modify objects, whether the rule service's debug switch
  // is set, whether valuation failures are recorded.
  struct RunOptions {
    bool preventsModification = false;
    bool enableDebug = true;
    bool valuationFailures = true;
    bool debugNode = false;      // a debug-tree node of category "RYL_BR" for the run
    bool nodeOnType = true;      // the node's "BROnType" meta information (the rule service's)
  };
  // Runs the program with the arguments: S_OK, or E_FAIL after a simple error of kind 2 per
  // evaluation error.
  HRESULT RunProgram(ZOTBRInternalServices& services, const ZOTIJubExpression_var& program,
                     ZOTListValZOTBaseUnknown_var& arguments, const RunOptions& options,
                     const ZOTUnicodeString& scriptName, const ZOTUnicodeString& factTypeName);
  static void RaiseScriptNotFound(const ZOTBRInternalServices& services);
  static void RaiseExpressionInvalid(const ZOTBRInternalServices& services, const ZOTUnicodeString& message);
  static void RaiseEvaluationError(const ZOTBRInternalServices& services, const ZOTUnicodeString& message);
  static int CleanBR();
  // The checks every service makes first: S_OK with the factories and the context type, or E_FAIL.
  static HRESULT Prepare(const ZOTUnicodeString& opening, const ZOTIInstance_var& context,
                         ZOTIJubParmFactory_var& parms, ZOTIType_var& contextType);

  ZOTGoxBRError errors_;
};

class ZOTBRGlobalFunctions {
public:
  // The execution services of the user factory; null when there is none.
  static ZOTIBRExecutionServices_var GetBRExecutionServicesLevel1();
};

// The object-modeler row of the execution services (once per process).
void ZOTBRRegisterExecutionServicesRows();
