// ZOTJubFunctionFactory: the door through which host code, and the library's own registration,
// add functions to the language without writing them in it, and through which callers collect
// the errors that the language raised.
//
// A code extension of the user factory (late types "ZOTJubUsrFactory" and "ZOTJubRuse"): it
// answers ZOTIJubFunctionFactory and ZOTIWibErrorManager on the component that
// ZOTJubGlobalFunctions::GetFunctionFactory and GetErrorManager give, through forwarding adapters.
// Register() enters its rows (once) and installs it as the parameter dictionary's provider of
// function signatures; the method dictionary runs it on first use.
//
// No state: what it creates lives in the method dictionary, except the evaluation contexts,
// which belong to the caller.
#pragma once

#include "ZOTIJubFunctionFactory.h"
#include "ZOTIWibErrorManager.h"
#include "ZOTMetaClass.h"

class ZOTJubFunctionFactory : public ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTJubFunctionFactory);
  ZOTJubFunctionFactory() = default;

  // Enters the rows of the factory's interfaces and its provider (once per process).
  static void Register();

  // ---- ZOTIJubFunctionFactory ----
  ZOTIJubSignature_var CreateFunction(const ZOTUnicodeString& name, const ZOTUnicodeString& returnTypeName,
                                      BuiltinEvaluationFunction evaluate, BuiltinMagnitudeCheck check,
                                      ZOTIJubSignature::Mode notation);
  ZOTIJubSignature_var CreateFunction(const ZOTUnicodeString& name, const ZOTIJubType_var& returnType,
                                      BuiltinEvaluationFunction evaluate, BuiltinMagnitudeCheck check,
                                      ZOTIJubSignature::Mode notation);
  ZOTIJubArg_var CreateArg(const ZOTUnicodeString& name, const ZOTUnicodeString& typeName, ZOTIJubArg::Mode mode);
  ZOTIJubArg_var CreateArg(const ZOTUnicodeString& name, const ZOTIJubType_var& type, ZOTIJubArg::Mode mode);
  ZOTIJubArg_var CreateArgWithInfo(const ZOTUnicodeString& name, const ZOTIJubType_var& type,
                                   const ZOTUnicodeString& info, const ZOTListValZOTUnicodeString& completionValues,
                                   ZOTIJubArg::Mode mode);
  ZOTIJubArg_var CreateArgWithInfo(const ZOTUnicodeString& name, const ZOTIJubType_var& type,
                                   const ZOTUnicodeString& info, const ZOTUnicodeString& values, ZOTIJubArg::Mode mode);
  ZOTIJubArg_var CreateArgWithInfo(const ZOTUnicodeString& name, const ZOTIJubType_var& type,
                                   const ZOTUnicodeString& info, ZOTIJubArg::Mode mode);
  void InitMethods();
  void AddConstant(const ZOTIJubParm_var& constant);
  // The term factory's parse-and-evaluate: the value of a text, null on a failure (its errors
  // are in the error manager).
  ZOTIJubInst_var ParseAndEval(const ZOTUnicodeString& text, const ZOTIJubMagnitude_var& magnitude, ZOTJubScale scale);
  BuiltinMagnitudeCheck GetAssignMagnitudeCheck() { return CheckAssignMagnitude; }
  ZOTIJubSignature_var CreateFunctionSignature(const ZOTUnicodeString& name);
  ZOTJubEvalContextSimple* CreateEvaluationContext(const ZOTBaseUnknown_var& root, int preventsObjectModification,
                                                   int businessRulesContext, ZOTJubEvalContext::SourceKind kind);
  HRESULT AddEnumeratedConstants(const ZOTIJubType_var& enumeration);
  HRESULT SendError(const ZOTUnicodeString& message, ZOTWIBErrorSeverity::Severity severity,
                    const ZOTBaseUnknown_var& source, int code);
  // Raises the maximum-size attribute error of the record (object, first, second, value):
  // S_OK when the raise returns, E_FAIL without an error manager.
  HRESULT RaiseMaxSizeAttributeError(ZOTWIBErrorSeverity::Severity severity, const ZOTIJubObject_var& object,
                                     const ZOTUnicodeString& first, const ZOTUnicodeString& second, int value);

  // ---- ZOTIWibErrorManager ----
  void BeginErrorCollection();
  void EndErrorCollection(int mode);
  int GetLastError(int kind, int mode, ZOTUnicodeString& message, int& line, int& errorType);

  // The unit check of assignment-like functions: every actual argument must have the unit of
  // the magnitude its declared argument has (the last declared one governs a variable tail);
  // the result takes the declared result's unit. A misfit raises ZOTJubAssignMKS through the
  // error manager (when there is one) and answers false.
  static ZOTJub::Boolean CheckAssignMagnitude(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                              const ZOTJubEvalContext* context);

protected:
  ~ZOTJubFunctionFactory() override = default;
};
