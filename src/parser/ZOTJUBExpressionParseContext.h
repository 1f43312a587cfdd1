// ZOTJUBExpressionParseContext: the object of one parse of one text. It receives every semantic
// action of the grammar and turns the reductions into typed terms through the expression
// factory, the method dictionary and the term factory's builders; every failure becomes one
// stored parse error (GetParseError) and, in most cases, the parse stop that ends the pass.
//
// The term factory creates one context per parse around a Majordome (neither is owned), calls
// one entry point and reads the result and the stored error.
//
// Contents and sources
//   1. lifecycle and entry points: construction, Raz, ParseExpression (re-parse passes),
//      ParseEdit, ParseSignature, ParseSignatureProxy, ParseDictionary, ParseGenerique, what
//      the scanner asks (keywords, includes, constants), line bookkeeping, concept-language
//      hooks (which do nothing here) ........................ ZOTJUBExpressionParseContextLifecycle.cpp
//   2. typing and call resolution: TypeOfTerm, GetCommonType, MakeExprType (three forms),
//      AddSubExpr, the candidate signatures of a resolution ... ZOTJUBExpressionParseContextTyping.cpp
//   3. argument lists, declarations, variables and blocks: the parameter and index frames,
//      the text's own signature (ClearParamExs, AddParamEx), locals, MakeExprVariable,
//      MakeBloc, the integer rule of declarations ........... ZOTJUBExpressionParseContextDeclarations.cpp
//   4. literals, operators, comparisons, assignments and casts ZOTJUBExpressionParseContextLiterals.cpp
//   5. error reporting: ParseFailed, ParseFailedWithTrace, Error, RaiseAccurateError,
//      StoreError and the failures the driver and the scanner store
//                                                           ZOTJUBExpressionParseContextErrors.cpp
//   6. calls: functions, methods, attributes, functions and methods of a named library
//                                                           ZOTJUBExpressionParseContextCalls.cpp
//   7. control statements: conditionals, the declarative and the one-line condition, the
//      loops, break, continue and exit .................... ZOTJUBExpressionParseContextControl.cpp
//   8. texts: headers, body links, signatures and dictionaries, edits, matrix literals
//                                                           ZOTJUBExpressionParseContextTexts.cpp
#pragma once

#include "ZOTIJubFvar.h"
#include "ZOTIJubSignature.h"
#include "ZOTIWibFunctionsProvider.h"
#include "ZOTJubMajordome.h"
#include "ZOTJubParseActions.h"
#include "ZOTJubParseException.h"

#include <functional>
#include <memory>
#include <vector>

class ZOTJubTermFactory;
class ZOTJubMethodDictionary;
class ZOTJubSignatureFromExprTree;

class ZOTJUBExpressionParseContext : public ZOTJubParseActions {
public:
  using Signature = ZOTIJubSignature_var;
  using TermList = ZOTListValZOTIJubTerm_var;

  // Source codes of Parse; ParseGenerique passes ExpressionSource.
  enum Source { InterfaceSource = 1, StepFile = 2, StepHeader = 3, ExpressionSource = 4 };
  // Kind codes of a resolved signature (sub-term attachment and error texts).
  enum Kind { ComparisonKind = 1, OperatorKind = 2, AssignmentKind = 3, MethodKind = 4, FunctionKind = 5,
              KeywordKind = 6 };
  // Passes of ParseExpression while a nested parse keeps being detected.
  static constexpr int MaxPasses = 49;

  // ==== 1. lifecycle and entry points (Lifecycle.cpp) ==========================================
  ZOTJUBExpressionParseContext(ZOTJubTermFactory& termFactory, ZOTJubMajordome& majordome);
  // A fresh context on the other's term factory and Majordome; nothing else is copied.
  ZOTJUBExpressionParseContext(const ZOTJUBExpressionParseContext& other);
  ZOTJUBExpressionParseContext& operator=(const ZOTJUBExpressionParseContext&) = delete;
  ~ZOTJUBExpressionParseContext() override;

  // Each entry point answers true when the text parsed.
  virtual ZOTJub::Boolean ParseExpression(const Text& text, Term& term);
  virtual ZOTJub::Boolean ParseEdit(const Text& header, const Text& text, Term& term);
  virtual ZOTJub::Boolean ParseSignature(const Text& text, Signature& signature);
  // The list stays the context's, valid until its next reset or its destruction.
  virtual ZOTJub::Boolean ParseDictionary(const Text& text, ZOTListValZOTBaseUnknown_var*& list);
  virtual ZOTJub::Boolean ParseSignatureProxy(const Text& text, const Text& proxyName, Signature& signature);

  void SetTare(int tare) { tare_ = tare; }
  void StoreFirstLineOfInstruction(int line) override { firstLineOfInstruction_ = line; }
  int GetErrorLine() const { return lastComputedLine_; }
  int GetNbLazzyObjects() const { return lazyObjectCount_; }
  // Drops the look-up candidates kept across parses (and the types they hold).
  static void ForgetKeptCandidates();
  Text GetCurrentConstant() override;
  unsigned char IsKeywordAvailable(const char* word) override;
  unsigned char IsIncludeEnabled() override;
  unsigned char IsKBEContext() override { return kbeContext_; }
  unsigned char IsKBEFormula() override { return kbeFormula_; }
  void SetReusableFunctionContext(unsigned char flag) override { reusableFunctionContext_ = flag; }
  void SetIncludeForSigProxy(const ZOTIWibFunctionsProvider_var& provider) { includesProvider_ = provider; }
  void StartKBESubExpression(unsigned char ruleFlag, const Text& name, unsigned char keepName,
                             unsigned char formula) override;
  static void SetLexicalInputMode(int) {}
  void ToDebug() {}

  // Set by MakeExprDim when a number with a unit became a constant; the parse-and-evaluate
  // entry clears it before a parse and reads it after.
  int dimConstantSeen_ = 0;
  // When set, a number followed by a unit is refused.
  ZOTJub::Boolean unitsRefused_ = ZOTJub::False;

  // ==== 2. typing and call resolution (Typing.cpp) ==============================================
  // Declared type of the term (its returned argument's) and variable type (the Majordome's
  // type for a formal variable whose declared type is undetermined). Both null without a term
  // or a Majordome.
  static void TypeOfTerm(ZOTJubMajordome* majordome, const Term& term, Type& declared, Type& variable);
  // 0 with the common type of t1 and t2, 1 (and null) when there is none.
  int GetCommonType(const Type& t1, const Type& t2, Type& common);
  Type MakeExprType(ZOTJubCppParseType::Types kind) override;
  Type MakeExprType(const Text& name) override;
  Type MakeExprType(ZOTJubParseTool* name) override;
  // Types private to the host's product model: none in this system.
  static Type FindPrivatePLMType(const Text&) { return nullptr; }

  // ==== 3. argument lists, declarations, variables and blocks (Declarations.cpp) ================
  void OpenParameterList() override;
  void CloseParameterList() override {}
  void AddParameter(const Term& term, int selector) override;
  void OpenIndexList() override;
  void AddIndexTerm(const Term& index) override;
  std::vector<Term> GetIndexTerms() override;
  void CloseIndexList() override {}
  void ClearParamExs() override;
  void AddParamEx(ZOTJubParseTool* name, int mode, const Type& type) override;
  void SetReturnedType(const Type& type) override { currentType_ = type; }
  Term AddParamLocal(const Text& name, ZOTJubParseTool* typeName) override;
  Term AddParamLocal(const Text& name, const Term& initialValue) override;
  void AddLocalVariableName(const Text& name) override { localVarsToAdd_.push_back(name); }
  std::vector<Text> GetLocalVarsToAdd() override { return localVarsToAdd_; }
  void ResetLocalVarsToAdd() override { localVarsToAdd_.clear(); }
  void StartVariableDeclaration() override;
  void DeclarationWithAffectation() override { integersAllowed_ = 1; }
  void EndVariableDeclaration() override { inVariableDeclaration_ = 0; }
  void IntegerDetected() override;
  Term MakeExprVariable(ZOTJubParseTool* name) override;
  void StartBlock() override;
  void EndBlock() override;
  Term MakeBloc(int topLevel, int withLocals) override;

  // ==== 4. literals, operators, comparisons, assignments, casts (Literals.cpp) ==================
  Term MakeExprReal(double value) override;
  Term MakeExprBoolean(int value) override;
  Term MakeExprString(const Text& text) override;
  Term MakeExprDim(double value, const Text& unit) override;
  Term MakeExprComparison(const Term& left, const Term& right, bool equal) override;
  Term MakeExprComparator(const Term& left, const Text& op, const Term& right) override;
  Term MakeExprOperation(const Term& left, const Text& op, const Term& right) override;
  Term MakeExprAffectation(const Term& target, const Term& value, int kind) override;
  Term MakeExprSet(const Term& target, const Term& value, int kind) override;
  Term MakeExprPredicateOperation(const Term& left, const Text& op, const Term& right) override;
  Term MakeExprCast(const Term& term, ZOTJubParseTool* typeName) override;

  // ==== 5. error reporting (Errors.cpp) =========================================================
  void Error(int line, const ZOTString& message, const ZOTString& tokenText) override;
  void RecoverableError(const ZOTString& catalog, const ZOTString& key, const ZOTUnicodeString* parameter,
                        int line) override;
  void StoreLexicalFailure(const ZOTString& message) override;
  void StoreNotParsable(int line) override;
  void StoreSubParsingDetected() override;
  // Keeps a copy of error (which must be given) as the stored error.
  void StoreError(const ZOTJubParseError* error);
  // The stored error (owned by the context); null when the text parsed.
  const ZOTJubParseError* GetParseError() const { return parseError_.get(); }

  // ==== 6.-8. calls, control statements, texts (Calls.cpp, Control.cpp, Texts.cpp) =============
  Term MakeExprMethod(const Term& object, const Text& name) override;
  Term MakeExprAttribute(const Term& object, const Text& name) override;
  Term MakeExprFunction(const Text& name) override;
  Term MakeExprReusableFunction(const Text& library, const Text& name) override;
  Term MakeExprReusableMethod(const Term& object, const Text& library, const Text& name) override;
  Term MakeExprIfThenElse(int node, const Term& condition, const Term& thenTerm, const Term& elseTerm) override;
  Term MakeExprFor(const Term& variable, const Term& over, const Term& body, int kind) override;
  Term MakeExprForWithInit(const Term& init, const Term& condition, const Term& body) override;
  Term MakeExprSingleLineIfElse(const Term& condition, const Term& thenTerm, const Term& elseTerm) override;
  Term MakeExprIfThenDeclarative(const Term& premise, const Term& conclusion) override;
  Term MakeExprBreak() override;
  Term MakeExprContinue() override;
  Term MakeExprExit() override;
  void MakeEquation(const Text& name) override;
  void MakeSignature(const Text& name) override;
  void MakeListSignature(const Text& name) override;
  void MakeListSignatureMethode(const Text& name) override;
  void MakeListSignatureEvent(const Text& name) override;
  void LinkEquationBody(const Term& body) override;
  void MakeEquationEdit(const Term& body) override;
  void AddMatrixElement(const Term& element) override;
  void CreateNewMatrixLine() override;
  Term MakeExprMatrix() override;
  void MakeFormula(const Text& name) override;
  void MakeCheck(const Text& name) override;
  void MakeConstraint(const Text& name) override;
  void MakeRule(const Text& name) override;
  void LinkFormulaBody(const Term& body) override;
  void LinkCheckBody(const Term& body) override;
  void LinkRuleBody(const Term& body) override;
  void MakeFormulaEdit(const Term& body) override;
  void MakeCheckEdit(const Term& body) override;
  void MakeRuleEdit(const Term& body) override;
  void MakeMatrix(const Term& matrix) override;

  // ==== concept-language hooks: nothing here (Lifecycle.cpp) ====================================
  void CreateKBEConcept(const Text&, const Type&, unsigned char) override {}
  void FinishKBEConcepts() override {}
  void CreateKBEAttribute(ZOTJubParseTool*, const Text&, const Term&, const Text&, const Text&,
                          const ZOTIJubExpression_var&, const Text&) override {}
  void StartKBEConcept(const Text&) override {}
  void CreateKBEChildren(const Text&, const Text&, const Text&, const ZOTIJubExpression_var&) override {}
  void CreateKBERule(const Text&) override {}
  void CreateKBERuleArgument(const Text&, const Term&) override {}
  void CreateKBERuleEventArgument(const Text&) override {}
  void StartKBERule() override {}
  void CreateKBEDefinedRule(const Term&, unsigned char) override {}
  void CreateKBEDefinedRuleOnCondition() override {}
  void CreateKBERuleFinalElse(const Term&) override {}
  void CreateKBERuleConditionAndBody(const Term&, const Term&) override {}
  ZOTIJubExpression_var CreateKBEFormula(const Term&, const Text&, unsigned char) override { return nullptr; }
  void AddToCurrentKBEConstructor(const Text&, const ZOTIJubExpression_var&) override {}
  void EndKBESubExpression() override {}
  void CreateKBEEnumValue(const Term&) override {}
  void CreateKBEGlobalVariable(ZOTJubParseTool*, const Text&, const Term&) override {}
  void CreateKBEProperty(const Text&, const Term&) override {}
  void CreateKBERange(const Term&, int, const Term&, int) override {}
  void StartKBEDialog() override {}
  void AddToCurrentDialogCall(const Text&, const Text&, const Term&) override {}
  void CreateKBEDialog(const Text&) override {}
  void StartKBEOrderedChildrenSet() override {}
  void EndKBEOrderedChildrenSet() override {}
  void SetNextOrderedSet(int, int) override {}
  void CreateKBEFilter(const Text&, const Text&) override {}
  void SetNextKBEAttributeOnDemand() override {}

  // ---- state read by tests and by the term factory ----
  const Signature& GetSignature() const { return itf_; }
  const Type& GetReturnedType() const { return currentType_; }
  const std::vector<Text>& DeclaredNames() const { return declaredNames_; }
  unsigned char InVariableDeclaration() const { return inVariableDeclaration_; }
  unsigned char IntegersAllowed() const { return integersAllowed_; }
  int FirstLineOfInstruction() const { return firstLineOfInstruction_; }
  int ParseMode() const { return parseMode_; }
  // Passes run by the last ParseExpression.
  int PassCount() const { return passCount_; }

protected:
  // ---- 1. lifecycle ----
  void Raz(int keepSignature);
  ZOTJub::Boolean ParseGenerique(const Text& text);
  // The entry points' frame: header, reset, one pass.
  ZOTJub::Boolean ParseWithHeader(const char* header, const Text& text);
  ZOTJub::Boolean DecodeParameterName(ZOTJubParseTool* token, Text& name);
  ZOTIJubFvar_var FindParameter(ZOTJubParseTool* token);
  ZOTIJubFvar_var FindLocalParameter(ZOTJubParseTool* token);
  // The text of a kind code ("Operator", "Method", ...).
  static Text TypeOperateur(int kind);
  // Copies signature to out; no error here (null).
  ZOTJubParseException* SpecialFunction(const Signature& signature, TermList* arguments, Signature& out);
  static bool Tracing();

  // ---- 2. typing and resolution ----
  // Attaches sub to call at rank; a new ZOTJubConstantModified when that wrote into a constant.
  ZOTJubParseException* AddSubExpr(const Term& call, const Term& sub, int rank, int kind, const Text& name);
  // Attaches sub; an attachment error drops nothing here but is reported and raised (strict form).
  void AttachStrict(const Term& call, const Term& sub, int rank, int kind, const Text& name,
                    const Signature& looked);
  // The line of a comparison: the left operand's own line, else the right one's, else Lineno(1).
  int OperandLine(const Term& left, const Term& right);
  // Candidate signatures of the resolutions (built as the method factory shapes them). Operator,
  // comparator and call candidates only serve look-ups: they are kept and shared (KeptCandidate).
  static Signature CandidateOperator(const Text& name, const Type& result, const Type& t1, const Type& t2);
  static Signature CandidateComparator(const Text& name, const Type& t1, const Type& t2);
  static Signature CandidateComparison(const Type& t1, const Type& t2, ZOTJub::Boolean equal);
  static Signature CandidateAffectation(const Type& t1, const Type& t2, int kind);
  static Signature CandidateCast(const Type& type);
  static Signature NewExpressionSignature(const Text& name);
  // The kept look-up candidate of kind and name over types (count of them), made by make the first
  // time. A kept candidate is never changed: it is only looked up with and shown.
  static Signature KeptCandidate(int kind, const Text& name, const Type* types, std::size_t count,
                                 const std::function<Signature()>& make);

  Signature FindBest(const Signature& primary, ZOTJubSignatureFromExprTree& actuals);
  // One resolution over two operands: their declared and variable types, the primary candidate
  // that make builds from the declared ones, and the dictionary's answer (found). The secondary
  // candidate, from the variable types, only names an error: FailResolution builds it.
  using CandidateMaker = std::function<Signature(const Type& left, const Type& right)>;
  struct Binary {
    Type declaredLeft, variableLeft, declaredRight, variableRight;
    Signature primary, found;
    CandidateMaker make;
  };
  Binary ResolveBinary(const Term& left, const Term& right, const CandidateMaker& make,
                       ZOTJubSignatureFromExprTree& actuals);
  // Fails with the precise error of kind for the secondary candidate and the nearest signature.
  [[noreturn]] void FailResolution(Binary& resolution, int kind);
  // Attaches left (when given) and right in rank order, ignoring attachment errors.
  void AttachOperands(const Term& call, const Term& left, const Term& right, int kind, const Text& name);

  // ---- 3. lists ----
  // The terms of the innermost frame, in order; the frame is closed.
  TermList GetParameters();
  void ClearParameters();
  void ClearIndexList();
  // The object constant "NULL" of the method dictionary, registered as the built-in library
  // makes it when that library is not loaded.
  static void EnsureNullConstant();

  // ---- 5. errors ----
  void ParseFailed(ZOTJubParseException* error, ZOTJub::Boolean raise);
  void ParseFailedWithTrace(ZOTJubParseException* error, const Text& text, ZOTJub::Boolean raise);
  // ParseFailed with raise true: never returns.
  [[noreturn]] void Fail(ZOTJubParseException* error);
  [[noreturn]] void RaiseAccurateError(Signature& candidate, Signature& nearest, int kind);
  [[noreturn]] static void Stop(int line);
  // A stub of an action not built yet: reports "not supported yet" and stops.
  [[noreturn]] void NotSupportedYet(const char* action);

  // ---- 6.-8. calls, control statements, texts ----
  // The candidates of a call over its actual arguments (and object): primary from the declared
  // types, one in argument per actual argument; the variable types are kept for the secondary
  // candidate, which SecondaryCandidate builds when the look-up fails.
  struct CallCandidate {
    Text name;
    Signature primary;
    Type objectVariable;
    std::vector<Type> variables;
  };
  CallCandidate CallCandidates(const Text& name, const Term& object, const TermList& arguments);
  static Signature SecondaryCandidate(const CallCandidate& call, bool method);
  // A lookup that started a nested parse ends this pass (the outer text is parsed again).
  void CheckSubParsing();
  // A call of a function (no object) or of a method of object, resolved in the method
  // dictionary or in the named library; line is the call's line.
  Term MakeCall(const Term& object, const Text& name, int line);
  Term MakeReusableCall(const Term& object, const Text& library, const Text& name);
  // Attaches the object (when given) and the arguments in rank order; the first attachment
  // error is reported with the looked-for signature and ends the pass.
  void AttachCall(const Term& call, const Term& object, const TermList& arguments, int kind,
                  const Signature& found, const Signature& primary);
  // Whether the term's returned argument is a kind of Boolean.
  static bool IsBooleanTerm(const Term& term);
  // The header of a headed text: renames itf_, gives it its returned argument and, for a
  // procedure kind, creates currentExpression_; the Majordome is told the signature.
  void MakeHeader(const Text& name, const Type& returned, const Type& procedureKind, unsigned char returnsValue);
  // The body link of a headed text (rule: the evaluator may return "ToReturn"; formula: the
  // body's type must fit the declared one).
  void LinkBody(const Term& body, bool rule, bool formula);
  // Forgets the matrix literal being read.
  void ResetMatrix();

  // ---- fields (see the lifecycle source for their meaning) ----
  ZOTJubMajordome* majordome_;
  TermList parameters_;
  std::vector<int> parameterMarks_;
  TermList secondaryParameters_;
  Type currentType_;
  std::vector<Text> localVarsToAdd_;
  Signature itf_;
  ZOTJubTermFactory* termFactory_;
  ZOTJubMethodDictionary* methodDictionary_;
  int lazyObjectCount_ = 0;
  Term currentExpression_;
  Term resultTerm_;
  Signature resultSignature_;
  ZOTListValZOTBaseUnknown_var signatureList_;
  std::unique_ptr<ZOTJubParseError> parseError_;
  std::vector<int> kbeStartLines_;
  Text inputName_;
  int parseMode_ = 2;
  Text proxyName_;
  unsigned char kbeContext_ = 0;
  unsigned char kbeFormula_ = 0;
  unsigned char ruleBlock_ = 0;
  Text kbeName_;
  int firstLineOfInstruction_ = 1;
  ZOTListValZOTBaseUnknown_var matrixElements_;
  int matrixColumns_ = -1;
  int matrixLines_ = 0;
  int matrixLineCount_ = 0;
  unsigned char reusableFunctionContext_ = 0;
  ZOTIWibFunctionsProvider_var includesProvider_;
  std::vector<Text> declaredNames_;
  unsigned char inVariableDeclaration_ = 0;
  unsigned char integersAllowed_ = 0;
  std::vector<Term> indexTerms_;
  std::vector<int> indexMarks_;
  int passCount_ = 0;
};
