// ZOTIJubFunctionFactory: how host code adds functions to the language without writing them in
// the language: functions whose evaluation is a plain function of the host, their arguments,
// constants and enumeration values, evaluation contexts, the evaluation of a value text, and
// evaluation errors raised on the host's behalf.
//
// The engine's function factory answers it as a code extension of the user factory
// (ZOTJubGlobalFunctions::GetFunctionFactory).
#pragma once

#include "ZOTIJubArg.h"
#include "ZOTIJubMagnitude.h"
#include "ZOTIJubParm.h"
#include "ZOTIJubSignature.h"
#include "ZOTJubBuiltinFunction.h"
#include "ZOTJubEvalContext.h"
#include "ZOTListVal.h"
#include "ZOTWIBErrorSeverity.h"

class ZOTJubEvalContextSimple;

class ZOTIJubFunctionFactory : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubFunctionFactory);
  // A registered function of notation whose evaluation is evaluate (check: its unit check, may
  // be null); the caller adds the input arguments. Null when the return type is unknown.
  virtual ZOTIJubSignature_var CreateFunction(const ZOTUnicodeString& name, const ZOTUnicodeString& returnTypeName,
                                              BuiltinEvaluationFunction evaluate, BuiltinMagnitudeCheck check,
                                              ZOTIJubSignature::Mode notation) = 0;
  virtual ZOTIJubSignature_var CreateFunction(const ZOTUnicodeString& name, const ZOTIJubType_var& returnType,
                                              BuiltinEvaluationFunction evaluate, BuiltinMagnitudeCheck check,
                                              ZOTIJubSignature::Mode notation) = 0;
  // Null when the type name is unknown.
  virtual ZOTIJubArg_var CreateArg(const ZOTUnicodeString& name, const ZOTUnicodeString& typeName,
                                   ZOTIJubArg::Mode mode) = 0;
  virtual ZOTIJubArg_var CreateArg(const ZOTUnicodeString& name, const ZOTIJubType_var& type, ZOTIJubArg::Mode mode) = 0;
  virtual ZOTIJubArg_var CreateArgWithInfo(const ZOTUnicodeString& name, const ZOTIJubType_var& type,
                                           const ZOTUnicodeString& info,
                                           const ZOTListValZOTUnicodeString& completionValues,
                                           ZOTIJubArg::Mode mode) = 0;
  // values: comma-separated completion values.
  virtual ZOTIJubArg_var CreateArgWithInfo(const ZOTUnicodeString& name, const ZOTIJubType_var& type,
                                           const ZOTUnicodeString& info, const ZOTUnicodeString& values,
                                           ZOTIJubArg::Mode mode) = 0;
  virtual ZOTIJubArg_var CreateArgWithInfo(const ZOTUnicodeString& name, const ZOTIJubType_var& type,
                                           const ZOTUnicodeString& info, ZOTIJubArg::Mode mode) = 0;
  // Fills the method dictionary (once).
  virtual void InitMethods() = 0;
  virtual void AddConstant(const ZOTIJubParm_var& constant) = 0;
  // The value of a value text in the units of magnitude; null when it gives none.
  virtual ZOTIJubInst_var ParseAndEval(const ZOTUnicodeString& text, const ZOTIJubMagnitude_var& magnitude,
                                       ZOTJubScale scale) = 0;
  // The unit check of assignment-like functions.
  virtual BuiltinMagnitudeCheck GetAssignMagnitudeCheck() = 0;
  // A registered function signature of notation 6, with nothing in it yet.
  virtual ZOTIJubSignature_var CreateFunctionSignature(const ZOTUnicodeString& name) = 0;
  // A new evaluation context the caller owns and deletes.
  virtual ZOTJubEvalContextSimple* CreateEvaluationContext(const ZOTBaseUnknown_var& root,
                                                           int preventsObjectModification, int businessRulesContext,
                                                           ZOTJubEvalContext::SourceKind kind) = 0;
  // One constant per value of an enumeration type.
  virtual HRESULT AddEnumeratedConstants(const ZOTIJubType_var& enumeration) = 0;
  virtual HRESULT SendError(const ZOTUnicodeString& message, ZOTWIBErrorSeverity::Severity severity,
                            const ZOTBaseUnknown_var& source, int code) = 0;
  virtual HRESULT RaiseMaxSizeAttributeError(ZOTWIBErrorSeverity::Severity severity, const ZOTIJubObject_var& object,
                                             const ZOTUnicodeString& first, const ZOTUnicodeString& second,
                                             int value) = 0;
};
ZOT_DEFINE_IID(ZOTIJubFunctionFactory, 0x5a4f5445, 0x0007, 0x0000, 0, 0, 0, 0, 0, 0, 0, 1)
using ZOTIJubFunctionFactory_var = ZOTVar<ZOTIJubFunctionFactory>;
