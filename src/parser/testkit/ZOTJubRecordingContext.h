// ZOTJubRecordingContext: a parse context that records every action call instead of building
// terms, for the tests of the scanner and the grammar, the fuzzer and the dump helper.
//
// Terms are small objects holding a text that shows their structure ("(a ** b)", "f(x, 2)",
// "{x = 1}"), so a test reads a whole tree in one string. Calls are recorded in order as
// "Name(arg, ...)"; a null term is "null", an empty text "". Parameter and index lists behave as
// in the real context: a builder takes the list that is open.
//
// Contents: settings (concept context, includes, keywords, constants, a hook on function calls);
// the record; the dump helpers DumpTokens and DumpParse.
#pragma once

#include "ZOTJubParseActions.h"

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

class ZOTJubRecordingContext : public ZOTJubParseActions {
public:
  ZOTJubRecordingContext() = default;

  // ---- settings ----
  unsigned char kbeContext = 0;
  unsigned char kbeFormula = 0;
  unsigned char includeEnabled = 1;
  std::set<std::string> unavailableKeywords;     // "break", "continue", "exit" answered no
  std::deque<ZOTUnicodeString> constants;         // handed out by GetCurrentConstant, in order
  std::function<void(ZOTJubRecordingContext&, const std::string&)> onFunction;  // after MakeExprFunction
  std::string unknownTypeName = "Unknown";        // type names whose type is called "Unknown"

  // Sets the input to text and the constants to its string literals' contents, then runs one
  // pass. The text is expected unmasked but without comments holding quotes.
  bool ParseText(const std::string& text);

  // ---- the record ----
  std::vector<std::string> calls;
  std::string lastError;          // message of the last Error
  std::string lastLexicalFailure;
  std::string Joined(const char* separator = "\n") const;
  // The calls whose name is name (the text before "(").
  std::vector<std::string> CallsNamed(const std::string& name) const;

  // Text of a recorded term ("null" for none).
  static std::string Show(const Term& term);
  static Term MakeTerm(const std::string& text);

  // ---- actions ----
  Term MakeExprAffectation(const Term& target, const Term& value, int kind) override;
  Term MakeExprSet(const Term& target, const Term& value, int kind) override;
  Term MakeExprComparator(const Term& left, const Text& op, const Term& right) override;
  Term MakeExprComparison(const Term& left, const Term& right, bool equal) override;
  Term MakeExprPredicateOperation(const Term& left, const Text& op, const Term& right) override;
  Term MakeExprOperation(const Term& left, const Text& op, const Term& right) override;
  Term MakeExprMethod(const Term& object, const Text& name) override;
  Term MakeExprAttribute(const Term& object, const Text& name) override;
  Term MakeExprFunction(const Text& name) override;
  Term MakeExprReusableFunction(const Text& library, const Text& name) override;
  Term MakeExprReusableMethod(const Term& object, const Text& library, const Text& name) override;
  Term MakeExprVariable(ZOTJubParseTool* name) override;
  Term MakeExprIfThenElse(int node, const Term& condition, const Term& thenTerm, const Term& elseTerm) override;
  Term MakeExprFor(const Term& variable, const Term& over, const Term& body, int kind) override;
  Term MakeExprForWithInit(const Term& init, const Term& condition, const Term& body) override;
  Term MakeExprSingleLineIfElse(const Term& condition, const Term& thenTerm, const Term& elseTerm) override;
  Term MakeExprIfThenDeclarative(const Term& premise, const Term& conclusion) override;
  Term MakeBloc(int topLevel, int withLocals) override;
  Term MakeExprDim(double value, const Text& unit) override;
  Term MakeExprReal(double value) override;
  Term MakeExprBoolean(int value) override;
  Term MakeExprString(const Text& text) override;
  Type MakeExprType(ZOTJubCppParseType::Types kind) override;
  Type MakeExprType(const Text& name) override;
  Type MakeExprType(ZOTJubParseTool* name) override;
  Term MakeExprCast(const Term& term, ZOTJubParseTool* typeName) override;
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
  void AddParameter(const Term& term, int selector) override;
  void OpenParameterList() override;
  void CloseParameterList() override;
  void AddParamEx(ZOTJubParseTool* name, int mode, const Type& type) override;
  void ClearParamExs() override;
  void SetReturnedType(const Type& type) override;
  Term AddParamLocal(const Text& name, ZOTJubParseTool* typeName) override;
  Term AddParamLocal(const Text& name, const Term& initialValue) override;
  void AddLocalVariableName(const Text& name) override;
  std::vector<Text> GetLocalVarsToAdd() override;
  void ResetLocalVarsToAdd() override;
  void AddMatrixElement(const Term& element) override;
  void CreateNewMatrixLine() override;
  Term MakeExprMatrix() override;
  void StartBlock() override;
  void EndBlock() override;
  void SetReusableFunctionContext(unsigned char flag) override;
  unsigned char IsKBEContext() override { return kbeContext; }
  unsigned char IsIncludeEnabled() override { return includeEnabled; }
  unsigned char IsKBEFormula() override { return kbeFormula; }

  void CreateKBEConcept(const Text& father, const Type& objectType, unsigned char child) override;
  void FinishKBEConcepts() override;
  void CreateKBEAttribute(ZOTJubParseTool* type, const Text& name, const Term& value, const Text& role,
                          const Text& concrete, const ZOTIJubExpression_var& formula, const Text& last) override;
  void StartKBEConcept(const Text& name) override;
  void CreateKBEChildren(const Text& type, const Text& child, const Text& constructor,
                         const ZOTIJubExpression_var& formula) override;
  void CreateKBERule(const Text& name) override;
  void CreateKBERuleArgument(const Text& name, const Term& literal) override;
  void CreateKBERuleEventArgument(const Text& name) override;
  void StartKBERule() override;
  void CreateKBEDefinedRule(const Term& body, unsigned char onInit) override;
  void CreateKBEDefinedRuleOnCondition() override;
  void CreateKBERuleFinalElse(const Term& body) override;
  void CreateKBERuleConditionAndBody(const Term& condition, const Term& body) override;
  ZOTIJubExpression_var CreateKBEFormula(const Term& formula, const Text& typeName, unsigned char object) override;
  void AddToCurrentKBEConstructor(const Text& argument, const ZOTIJubExpression_var& formula) override;
  void EndKBESubExpression() override;
  void CreateKBEEnumValue(const Term& literal) override;
  void CreateKBEGlobalVariable(ZOTJubParseTool* type, const Text& name, const Term& value) override;
  void CreateKBEProperty(const Text& name, const Term& literal) override;
  void CreateKBERange(const Term& minimum, int minimumIncluded, const Term& maximum, int maximumIncluded) override;
  void StartKBEDialog() override;
  void AddToCurrentDialogCall(const Text& argument, const Text& value, const Term& literal) override;
  void CreateKBEDialog(const Text& name) override;
  void StartKBEOrderedChildrenSet() override;
  void EndKBEOrderedChildrenSet() override;
  void SetNextOrderedSet(int ordered, int split) override;
  void CreateKBEFilter(const Text& name, const Text& argument) override;
  void SetNextKBEAttributeOnDemand() override;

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
  void OpenIndexList() override;
  void AddIndexTerm(const Term& index) override;
  std::vector<Term> GetIndexTerms() override;
  void CloseIndexList() override;
  void StoreFirstLineOfInstruction(int line) override;
  void StartKBESubExpression(unsigned char ruleFlag, const Text& name, unsigned char keepName,
                             unsigned char formula) override;
  void EndVariableDeclaration() override;

  void StartVariableDeclaration() override;
  void DeclarationWithAffectation() override;
  void IntegerDetected() override;
  Text GetCurrentConstant() override;
  unsigned char IsKeywordAvailable(const char* word) override;

  void Error(int line, const ZOTString& message, const ZOTString& tokenText) override;
  void RecoverableError(const ZOTString& catalog, const ZOTString& key, const ZOTUnicodeString* parameter,
                        int line) override;
  void StoreLexicalFailure(const ZOTString& message) override;
  void StoreNotParsable(int line) override;
  void StoreSubParsingDetected() override;

  int firstLineOfInstruction = 1;
  bool recordFirstLines = false;   // StoreFirstLineOfInstruction is recorded only when set

private:
  void Record(const std::string& call) {
    calls.push_back(call);
    if (std::string* trace = TraceSink()) *trace += "call " + call + "\n";
  }
  std::vector<Term> TakeList();            // the open parameter list
  std::string ShowList(const std::vector<Term>& terms) const;
  std::vector<Term> parameters_;
  std::vector<std::size_t> marks_;
  std::vector<Term> indexTerms_;
  std::vector<std::size_t> indexMarks_;
  std::vector<Text> localNames_;
  std::vector<Term> matrix_;
  std::vector<std::size_t> matrixLines_;
};

// The tokens of text as "CODE text" lines (codes by name), read by the main scanner alone.
std::string ZOTJubDumpTokens(ZOTJubRecordingContext& context, const std::string& text);
// Tokens, reductions and action calls of one pass over text, in the order they happened.
std::string ZOTJubDumpParse(ZOTJubRecordingContext& context, const std::string& text);
// Name of a token code ("IDENT", "'='", "END").
std::string ZOTJubTokenName(int code);
