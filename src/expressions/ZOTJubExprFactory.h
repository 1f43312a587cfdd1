// ZOTJubExprFactory: the one place where terms, formal variables, arguments, signatures,
// value parameters and user-expression evaluators are made, and the keeper of the trace
// switches.
//
//   terms             CreateFctExpr, CreateStatement, CreateFctExprBool, CreateComposedInstr
//   variables         CreateFormalVar (argument or type), CreateConstant
//   arguments         CreateArg, CreateArgWithInfo, CreateArgWithValue
//   signatures        CreateSignature
//   evaluators        CreateEvaluator (a user function's procedure term)
//   parameters        CreateParm, CreateUndefinedParm, CreateConstantParm, CreateExprResultParm,
//                     CreateParmFromInst
//   switches          EvaluationTrace (JUB_EVAL_TRACES), ParseTrace (JUB_PARSE_TRACES), both
//                     silenced while the hidden-expression flag is set
//
// Every creation returns a handle holding the only reference of the new object. The process-
// wide instance is Default(); ExprFactory points at the last factory constructed (the default
// one unless a test builds its own).
#pragma once

#include "ZOTIJubArgWithInfo.h"
#include "ZOTIJubFvar.h"
#include "ZOTIJubTerm.h"
#include "ZOTJubContext.h"

#include <cstdint>

class ZOTJubTerm;
class ZOTIWibFunctionsProvider;

class ZOTJubExprFactory : public ZOTJubContext {
public:
  ZOTJubExprFactory();
  ~ZOTJubExprFactory() override;
  ZOTJubExprFactory(const ZOTJubExprFactory&) = delete;
  ZOTJubExprFactory& operator=(const ZOTJubExprFactory&) = delete;

  // The process-wide factory, made on first use.
  static ZOTJubExprFactory& Default();
  static inline ZOTJubExprFactory* ExprFactory = nullptr;
  // The factory callers go through (the default one when none was made yet).
  static ZOTJubExprFactory& Current() { return ExprFactory ? *ExprFactory : Default(); }

  // ---- Terms ----
  ZOTIJubTerm_var CreateFctExpr(const ZOTIJubSignature_var& signature, const ZOTIJubType_var& type, int callMode);
  ZOTIJubTerm_var CreateStatement(const ZOTIJubSignature_var& signature, const ZOTIJubType_var& type);
  ZOTIJubTerm_var CreateFctExprBool(const ZOTIJubSignature_var& signature);
  ZOTIJubTerm_var CreateComposedInstr(const ZOTIJubSignature_var& signature, const ZOTIJubType_var& type);

  // ---- Statement, attribute and procedure terms (ZOTJubExprFactoryStatements.cpp) ----
  ZOTIJubTerm_var CreateAttribute(const ZOTIJubSignature_var& signature);
  ZOTIJubTerm_var CreateClause(const ZOTIJubSignature_var& signature, const ZOTIJubType_var& type,
                               std::uint8_t mainBlock);
  ZOTIJubTerm_var CreateCallToReusable(const ZOTIJubSignature_var& signature,
                                       const ZOTVar<ZOTIWibFunctionsProvider>& provider, const ZOTUnicodeString& library,
                                       const ZOTIJubType_var& type, int callMode);
  ZOTIJubTerm_var CreateBreak();
  ZOTIJubTerm_var CreateContinue();
  ZOTIJubTerm_var CreateExit();
  // A procedure around term (added as its body), without a return value flag.
  ZOTIJubTerm_var CreateProcedure(const ZOTIJubSignature_var& signature, const ZOTIJubTerm_var& term,
                                  const ZOTIJubType_var& type);
  // A procedure without body (added later with AddSubExpr); returnsValue: it has "ToReturn".
  ZOTIJubTerm_var CreateProcedure(const ZOTIJubSignature_var& signature, const ZOTIJubType_var& type,
                                  std::uint8_t returnsValue);
  // A signature compiled from functionText on first use, for the current library of provider.
  ZOTIJubSignature_var CreateSignatureProxy(const ZOTIJubType_var& type, const ZOTUnicodeString& functionText,
                                            const ZOTVar<ZOTIWibFunctionsProvider>& provider);
  // Parameters of the "Pointer" and "ValuePointer" types pointing at target.
  ZOTIJubParm_var CreatePointer(const ZOTBaseUnknown_var& target, const ZOTUnicodeString& name);
  ZOTIJubParm_var CreateValuePointer(const ZOTIJubParm_var& target, const ZOTUnicodeString& name);

  // ---- Formal variables ----
  ZOTIJubFvar_var CreateFormalVar(const ZOTIJubArg_var& argument, int kind, const ZOTUnicodeString& name);
  ZOTIJubFvar_var CreateFormalVar(const ZOTIJubType_var& type, const ZOTUnicodeString& name, ZOTJub::Boolean flag);
  ZOTIJubFvar_var CreateConstant(const ZOTIJubInst_var& value, const ZOTUnicodeString& name, ZOTJub::Boolean flag);
  // The same constant as a term: the variable is its own term, so no variable adapter is made
  // until one is asked for.
  ZOTIJubTerm_var CreateConstantTerm(const ZOTIJubInst_var& value, const ZOTUnicodeString& name,
                                     ZOTJub::Boolean flag);

  // ---- Arguments ----
  ZOTIJubArg_var CreateArg(const ZOTIJubType_var& type, const ZOTUnicodeString& name, ZOTIJubArg::Mode mode);
  ZOTIJubArgWithInfo_var CreateArgWithInfo(const ZOTIJubType_var& type, const ZOTUnicodeString& name,
                                           const ZOTUnicodeString& info, const ZOTUnicodeString& completionText,
                                           ZOTIJubArg::Mode mode);
  ZOTIJubArgWithInfo_var CreateArgWithInfo(const ZOTIJubType_var& type, const ZOTUnicodeString& name,
                                           const ZOTUnicodeString& info,
                                           const ZOTListValZOTUnicodeString& completionValues, ZOTIJubArg::Mode mode);
  ZOTIJubArgWithInfo_var CreateArgWithInfo(const ZOTIJubType_var& type, const ZOTUnicodeString& name,
                                           const ZOTUnicodeString& info, ZOTIJubArg::Mode mode);
  // An argument with information whose default value is set when value is not null.
  ZOTIJubArg_var CreateArgWithValue(const ZOTIJubType_var& type, const ZOTUnicodeString& name, ZOTIJubArg::Mode mode,
                                    const ZOTIJubParm_var& value);

  // ---- Signatures and evaluators ----
  ZOTIJubSignature_var CreateSignature(const ZOTIJubType_var& type, const ZOTUnicodeString& name);
  // The evaluator of a user function whose procedure term is term (not referenced by it).
  ZOTIJubEvaluator_var CreateEvaluator(ZOTJubTerm* term);

  // ---- Parameters ----
  // kind 2: an attribute parameter. Otherwise a list for a list type (but "Feature"): a light
  // list when light lists are on (ZOTJubExprServices::ShouldCreateLightLists), else a list of
  // the volatile parameter factory; a pointer or value-pointer parameter for those types, a
  // ParmSpec parameter for a feature type, else a plain one; the kind tells whether the value
  // comes from outside.
  ZOTIJubParm_var CreateParm(const ZOTIJubType_var& type, const ZOTUnicodeString& name, int kind);
  // A new parameter of undefined type (ZOTJubParmUndefined) declared with type.
  ZOTIJubParm_var CreateUndefinedParm(const ZOTIJubType_var& type, const ZOTUnicodeString& name);
  // A parameter holding value under name; null for a null value or a value without a type. A
  // list constant holds copies of the list's elements.
  ZOTIJubParm_var CreateConstantParm(const ZOTIJubInst_var& value, const ZOTUnicodeString& name,
                                     ZOTJub::Boolean flag);
  // The anonymous parameter carrying an expression's result (a parameter's value, a list, an
  // object); null for null.
  ZOTIJubParm_var CreateExprResultParm(const ZOTBaseUnknown_var& value);
  ZOTIJubParm_var CreateParmFromInst(const ZOTIJubInst_var& value, const ZOTUnicodeString& name);

  // ---- Trace switches and hidden expressions ----
  void EvaluationTrace(int level);
  // The level of evaluation traces (0 off); 0 while a hidden expression is built.
  int EvaluationTrace() {
    if (evalTrace_ == -1) ReadEvaluationTrace();
    return hidden_ ? 0 : evalTrace_;
  }
  void ParseTrace(ZOTJub::Boolean on);
  ZOTJub::Boolean ParseTrace();
  void SetHiddenExpression(std::uint8_t hidden) { hidden_ = hidden; }
  std::uint8_t IsHiddenExpression() const { return hidden_; }

  // Tests only: the switches are read again on next use, the hidden flag cleared.
  void ResetForTests() {
    evalTrace_ = -1;
    parseTrace_ = -1;
    hidden_ = 0;
  }

private:
  void ReadEvaluationTrace();

  int evalTrace_ = -1;
  int parseTrace_ = -1;
  std::uint8_t hidden_ = 0;
};
