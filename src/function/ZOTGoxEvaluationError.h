// Evaluation errors: every failure during the evaluation of a term tree reaches the host as one.
//
//   ZOTGoxEvaluationError   severity, code, line, call stack and source naming, with a message
//                           composed from catalog texts; the static raisers
//   ZOTGoxEvalUnsetError    an unset value was used (Generate checks the arguments of a call)
//   ZOTGoxEvalUpdateError   an update failed
//   ZOTGoxSLCreationError   an object could not be created
//   ZOTGoxEvalMaxSizeAttributeError   an attribute value exceeds its maximum size (code 1)
//
// Callers never compose messages: they give a catalog, a key and parameters (or a ready text),
// the evaluation context, a severity and a code. While an error-silencing scope is open the
// error manager keeps the raised error and the raiser returns to its caller, which must then
// stop the failed operation itself.
//
// Message (plain form):   ["LineNumber"] main message \n raw message
// Message (stack form):   for each visible call i:
//                           ["LineNumber" of call i] "MainMessageNeutral2" (caller) " "
//                           ["CallingMessage" (callee)] [" - " raw message, last call only] \n
//                         then one more \n.
// The main message is the key "MainMessage" + Formula / Rule / Check / Relation (by the type of
// the source) or Neutral (no source name), + "Warning" or "Information" below severity 2.
#pragma once

#include "ZOTJubAttributeValuationFailing.h"
#include "ZOTIWibFunctionsProvider.h"
#include "ZOTJubEvalContext.h"
#include "ZOTWIBError.h"

#include <vector>

class ZOTGoxEvaluationError : public ZOTGoxError {
  ZOT_DECLARE_CLASS(ZOTGoxEvaluationError);
  using Severity = ZOTWIBErrorSeverity::Severity;

  static constexpr const char* ZOTGoxEvaluationErrors_CatalogName = "ZOTGoxEvaluationErrors";
  static constexpr const char* ZOTWibEvaluationErrors_CatalogName = "ZOTWibEvaluationErrors";
  static constexpr const char* ZOTGoxEvaluationErrorsTessmark_CatalogName = "ZOTGoxEvaluationErrorsTessmark";
  static constexpr const char* KeyBadTypeError = "BadTypeError";
  static constexpr const char* KeyUnknownError = "UnknownError";
  static const char* ClassName() { return "ZOTGoxEvaluationError"; }

  // Located by a context (its line, call stack and source); without a context by line alone.
  ZOTGoxEvaluationError(const ZOTJubEvalContext* context, const ZOTUnicodeString& message, Severity severity,
                        int code, int line);
  // Located by a source naming alone: no call stack.
  ZOTGoxEvaluationError(const ZOTIJubNaming_var& naming, const ZOTUnicodeString& message, Severity severity,
                        int code, int line);
  ZOTGoxEvaluationError(const ZOTGoxEvaluationError&) = default;
  ZOTGoxEvaluationError& operator=(const ZOTGoxEvaluationError&) = default;

  ZOTGoxEvaluationError* Clone() const override;

  int GetLineno() const { return line_; }
  const ZOTUnicodeString& GetEmittingFunction() const { return emittingFunction_; }
  int ErrorCode() const { return code_; }
  virtual ZOTIJubNaming_var GetRelation() const { return relation_; }
  // Relocates the error at naming and recomposes its plain-form message; E_FAIL for null.
  HRESULT SetRelation(const ZOTIJubNaming_var& naming);
  const ZOTUnicodeString& GetRawMessage() const { return rawMessage_; }
  const ZOTListValZOTUnicodeString& GetStackNames() const { return stackNames_; }
  const ZOTRawCollint& GetStackLines() const { return stackLines_; }
  // Parallel to the stack names: the library of functions of each called function, null for a
  // function of no library. The lines of a call are in the text of the nearest call before it
  // whose function has a library (the source's text for none); the error's own line is in the
  // text of the last such call.
  const std::vector<ZOTIWibFunctionsProvider_var>& GetStackLibraries() const { return stackLibraries_; }
  // Keeps the visible calls of context but the last leftOut ones as the error's call stack,
  // leaving its message as it is: an error located by its source alone (a call refused before
  // the called function ran) still tells a host through which calls it was reached.
  void KeepCallStack(const ZOTJubEvalContext* context, int leftOut);

  // ---- Raisers ----
  // The catalog text of key with params (empty when the catalog cannot be loaded), then as
  // RaiseEvaluationErrorWithMessage. The error keeps catalog, key and parameters.
  static void RaiseEvaluationError(const ZOTString& catalog, const ZOTString& key,
                                   const std::vector<ZOTUnicodeString>* params, const ZOTJubEvalContext* context,
                                   Severity severity = ZOTWIBErrorSeverity::Error, int code = 0);
  static void RaiseEvaluationError(const ZOTString& catalog, const ZOTString& key,
                                   const std::vector<ZOTUnicodeString>& params, const ZOTJubEvalContext* context,
                                   Severity severity = ZOTWIBErrorSeverity::Error, int code = 0) {
    RaiseEvaluationError(catalog, key, &params, context, severity, code);
  }
  static void RaiseEvaluationErrorWithMessage(const ZOTUnicodeString& message, const ZOTJubEvalContext* context,
                                              Severity severity = ZOTWIBErrorSeverity::Error, int code = 0);
  // "ValueNotAuthorizedAsArgument": the word for a method or a function, the function, the
  // rank and the argument's value.
  static void RaiseArgumentInvalidError(int rank, int isMethod, const ZOTIJubParm_var& argument,
                                        const ZOTUnicodeString& function, const ZOTJubEvalContext* context);
  // "MethodOnNullObject": the method and the object's name ("??" for a null handle).
  static void RaiseMethodOnNullObject(const ZOTUnicodeString& method, const ZOTIJubParm_var& object,
                                      const ZOTJubEvalContext* context);
  // "ArgumentNULL" when the argument of rank (1-based) is not a set parameter; a method's rank
  // does not count the object. Answers false on every path that returns.
  static ZOTJub::Boolean TestAndRaiseArgumentUnsetError(int rank, int isMethod,
                                                        const ZOTListValZOTBaseUnknown_var* arguments,
                                                        const ZOTUnicodeString& function,
                                                        const ZOTJubEvalContext* context);

  // The word for a signature kind: "Method" (4), "Function" (5), "Keyword" (6), "Operator".
  static ZOTUnicodeString TypeSignature(int kind);

protected:
  ~ZOTGoxEvaluationError() override = default;
  // Composes the message and sets the summary.
  ZOTUnicodeString errmsg(const ZOTIJubNaming_var& naming, const ZOTUnicodeString& raw,
                          const ZOTListValZOTUnicodeString& names, const ZOTRawCollint& lines, bool noLineNumbers,
                          bool noFunctionNames);
  // The "LineNumber" text of the line, or empty when it is not above 0.
  static ZOTUnicodeString LinePrefix(int line);

private:
  int line_ = -1;
  ZOTUnicodeString emittingFunction_;
  ZOTIJubNaming_var relation_;
  ZOTUnicodeString rawMessage_;
  int code_ = 0;
  ZOTListValZOTUnicodeString stackNames_;
  ZOTRawCollint stackLines_;
  std::vector<ZOTIWibFunctionsProvider_var> stackLibraries_;
};
using ZOTGoxEvaluationError_var = ZOTVar<ZOTGoxEvaluationError>;

class ZOTGoxEvalUnsetError : public ZOTGoxEvaluationError {
  ZOT_DECLARE_CLASS(ZOTGoxEvalUnsetError);
  static const char* ClassName() { return "ZOTGoxEvalUnsetError"; }
  explicit ZOTGoxEvalUnsetError(const ZOTJubEvalContext* context);
  explicit ZOTGoxEvalUnsetError(const ZOTIJubNaming_var& naming);
  ZOTGoxEvalUnsetError(const ZOTGoxEvalUnsetError&) = default;
  ZOTGoxEvalUnsetError* Clone() const override;

  // Raises at the first argument parameter that is not set: an unset error when operation is
  // empty, else "UnsetValueInOperation". True when a silencing scope kept the error; false
  // without a context or when every argument is set.
  static ZOTJub::Boolean Generate(const ZOTListValZOTBaseUnknown_var* arguments, const ZOTJubEvalContext* context,
                                  const ZOTUnicodeString& operation);

protected:
  ~ZOTGoxEvalUnsetError() override = default;
  void errmsg2();
};

class ZOTGoxEvalUpdateError : public ZOTGoxEvaluationError {
  ZOT_DECLARE_CLASS(ZOTGoxEvalUpdateError);
  static const char* ClassName() { return "ZOTGoxEvalUpdateError"; }
  static const ZOTUnicodeString& _Empty();
  ZOTGoxEvalUpdateError(const ZOTJubEvalContext* context, const ZOTUnicodeString& text);
  ZOTGoxEvalUpdateError(const ZOTIJubNaming_var& naming, const ZOTUnicodeString& text);
  ZOTGoxEvalUpdateError(const ZOTGoxEvalUpdateError&) = default;
  ZOTGoxEvalUpdateError* Clone() const override;

protected:
  ~ZOTGoxEvalUpdateError() override = default;
  void errmsg2(const ZOTUnicodeString& text);
};

class ZOTGoxSLCreationError : public ZOTGoxEvaluationError {
  ZOT_DECLARE_CLASS(ZOTGoxSLCreationError);
  static const char* ClassName() { return "ZOTGoxSLCreationError"; }
  ZOTGoxSLCreationError(const ZOTJubEvalContext* context, const ZOTUnicodeString& message);
  ZOTGoxSLCreationError(const ZOTIJubNaming_var& naming, const ZOTUnicodeString& message);
  ZOTGoxSLCreationError(const ZOTGoxSLCreationError&) = default;
  ZOTGoxSLCreationError* Clone() const override;

protected:
  ~ZOTGoxSLCreationError() override = default;
};

class ZOTGoxEvalMaxSizeAttributeError : public ZOTGoxEvaluationError {
  ZOT_DECLARE_CLASS(ZOTGoxEvalMaxSizeAttributeError);
  static const char* ClassName() { return "ZOTGoxEvalMaxSizeAttributeError"; }
  // Located by naming, with the record's message, code 1 and line -1; keeps a copy of record.
  ZOTGoxEvalMaxSizeAttributeError(const ZOTIJubNaming_var& naming, const ZOTJubAttributeValuationFailing& record,
                                  Severity severity);
  ZOTGoxEvalMaxSizeAttributeError(const ZOTGoxEvalMaxSizeAttributeError&) = default;
  ZOTGoxEvalMaxSizeAttributeError* Clone() const override;
  const ZOTJubAttributeValuationFailing& GetValuationFailingInformation() const { return record_; }

protected:
  ~ZOTGoxEvalMaxSizeAttributeError() override = default;

private:
  ZOTJubAttributeValuationFailing record_;
};
