// ZOTJubParseActions: what the scanner, the grammar and the parser driver ask of a parse context.
//
// The parse context of a text derives from this class and gives every semantic action its effect;
// the grammar only decides which operation is called, when, and with which arguments. A test
// context records the calls instead (testkit/ZOTJubRecordingContext.h).
//
// Contents
//   1. Grammar actions, in the slot order shared with the grammar
//      terms ........... MakeExprAffectation ... MakeExprExit
//      sections ........ MakeEquation ... MakeEquationEdit
//      lists ........... AddParameter, OpenParameterList, CloseParameterList
//      signature ....... AddParamEx, ClearParamExs, SetReturnedType
//      locals .......... AddParamLocal (2), AddLocalVariableName, GetLocalVarsToAdd,
//                        ResetLocalVarsToAdd
//      matrices ........ AddMatrixElement, CreateNewMatrixLine, MakeExprMatrix
//      blocks, modes ... StartBlock, EndBlock, SetReusableFunctionContext, IsKBEContext,
//                        IsIncludeEnabled, IsKBEFormula
//   2. Concept-language hooks, in slot order (CreateKBEConcept ... SetNextKBEAttributeOnDemand)
//   3. Further actions of the grammar (headers, body links, edits, index lists, first lines,
//      sub-expressions, declarations)
//   4. What the scanner tells and asks (StoreLastTokenLine, IntegerDetected, GetCurrentConstant,
//      IsKeywordAvailable, ...), with the line bookkeeping it keeps here (column_ ... tare_)
//   5. Errors: syntax errors, recoverable errors of the concept rules, scanner failures, and the
//      failures the driver stores (the parse-error layer gives each its error class)
//   6. The driver: Parse, RawParse and the process-wide nesting counters
#pragma once

#include "ZOTJubCppParseType.h"
#include "ZOTJubParserHandles.h"
#include "ZOTString.h"
#include "ZOTUnicodeString.h"

#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZOTJubParseRun;

class ZOTJubParseActions {
public:
  using Term = ZOTIJubTerm_var;
  using Type = ZOTIJubType_var;
  using Text = ZOTUnicodeString;

  ZOTJubParseActions();
  virtual ~ZOTJubParseActions();
  ZOTJubParseActions(const ZOTJubParseActions&) = delete;
  ZOTJubParseActions& operator=(const ZOTJubParseActions&) = delete;

  // ---- 1. Grammar actions, slot order -------------------------------------------------------
  virtual Term MakeExprAffectation(const Term& target, const Term& value, int kind) = 0;
  virtual Term MakeExprSet(const Term& target, const Term& value, int kind) = 0;
  virtual Term MakeExprComparator(const Term& left, const Text& op, const Term& right) = 0;
  virtual Term MakeExprComparison(const Term& left, const Term& right, bool equal) = 0;
  virtual Term MakeExprPredicateOperation(const Term& left, const Text& op, const Term& right) = 0;
  virtual Term MakeExprOperation(const Term& left, const Text& op, const Term& right) = 0;  // left null: unary
  virtual Term MakeExprMethod(const Term& object, const Text& name) = 0;
  virtual Term MakeExprAttribute(const Term& object, const Text& name) = 0;
  virtual Term MakeExprFunction(const Text& name) = 0;
  virtual Term MakeExprReusableFunction(const Text& library, const Text& name) = 0;
  virtual Term MakeExprReusableMethod(const Term& object, const Text& library, const Text& name) = 0;
  virtual Term MakeExprVariable(ZOTJubParseTool* name) = 0;
  virtual Term MakeExprIfThenElse(int node, const Term& condition, const Term& thenTerm, const Term& elseTerm) = 0;
  virtual Term MakeExprFor(const Term& variable, const Term& over, const Term& body, int kind) = 0;
  virtual Term MakeExprForWithInit(const Term& init, const Term& condition, const Term& body) = 0;
  virtual Term MakeExprSingleLineIfElse(const Term& condition, const Term& thenTerm, const Term& elseTerm) = 0;
  virtual Term MakeExprIfThenDeclarative(const Term& premise, const Term& conclusion) = 0;
  virtual Term MakeBloc(int topLevel, int withLocals) = 0;
  virtual Term MakeExprDim(double value, const Text& unit) = 0;
  virtual Term MakeExprReal(double value) = 0;
  virtual Term MakeExprBoolean(int value) = 0;
  virtual Term MakeExprString(const Text& text) = 0;
  virtual Type MakeExprType(ZOTJubCppParseType::Types kind) = 0;
  virtual Type MakeExprType(const Text& name) = 0;
  virtual Type MakeExprType(ZOTJubParseTool* name) = 0;
  virtual Term MakeExprCast(const Term& term, ZOTJubParseTool* typeName) = 0;
  virtual Term MakeExprBreak() = 0;
  virtual Term MakeExprContinue() = 0;
  virtual Term MakeExprExit() = 0;
  virtual void MakeEquation(const Text& name) = 0;
  virtual void MakeSignature(const Text& name) = 0;
  virtual void MakeListSignature(const Text& name) = 0;
  virtual void MakeListSignatureMethode(const Text& name) = 0;
  virtual void MakeListSignatureEvent(const Text& name) = 0;
  virtual void LinkEquationBody(const Term& body) = 0;
  virtual void MakeEquationEdit(const Term& body) = 0;
  virtual void AddParameter(const Term& term, int selector) = 0;   // selector 1: a local declaration
  virtual void OpenParameterList() = 0;
  virtual void CloseParameterList() = 0;
  virtual void AddParamEx(ZOTJubParseTool* name, int mode, const Type& type) = 0;
  virtual void ClearParamExs() = 0;
  virtual void SetReturnedType(const Type& type) = 0;
  virtual Term AddParamLocal(const Text& name, ZOTJubParseTool* typeName) = 0;
  virtual Term AddParamLocal(const Text& name, const Term& initialValue) = 0;
  virtual void AddLocalVariableName(const Text& name) = 0;
  virtual std::vector<Text> GetLocalVarsToAdd() = 0;
  virtual void ResetLocalVarsToAdd() = 0;
  virtual void AddMatrixElement(const Term& element) = 0;
  virtual void CreateNewMatrixLine() = 0;
  virtual Term MakeExprMatrix() = 0;
  virtual void StartBlock() = 0;
  virtual void EndBlock() = 0;
  virtual void SetReusableFunctionContext(unsigned char flag) = 0;
  virtual unsigned char IsKBEContext() = 0;
  virtual unsigned char IsIncludeEnabled() = 0;
  virtual unsigned char IsKBEFormula() = 0;

  // ---- 2. Concept-language hooks, slot order ------------------------------------------------
  virtual void CreateKBEConcept(const Text& father, const Type& objectType, unsigned char child) = 0;
  virtual void FinishKBEConcepts() = 0;
  virtual void CreateKBEAttribute(ZOTJubParseTool* type, const Text& name, const Term& value, const Text& role,
                                  const Text& concrete, const ZOTIJubExpression_var& formula, const Text& last) = 0;
  virtual void StartKBEConcept(const Text& name) = 0;
  virtual void CreateKBEChildren(const Text& type, const Text& child, const Text& constructor,
                                 const ZOTIJubExpression_var& formula) = 0;
  virtual void CreateKBERule(const Text& name) = 0;
  virtual void CreateKBERuleArgument(const Text& name, const Term& literal) = 0;
  virtual void CreateKBERuleEventArgument(const Text& name) = 0;
  virtual void StartKBERule() = 0;
  virtual void CreateKBEDefinedRule(const Term& body, unsigned char onInit) = 0;
  virtual void CreateKBEDefinedRuleOnCondition() = 0;
  virtual void CreateKBERuleFinalElse(const Term& body) = 0;
  virtual void CreateKBERuleConditionAndBody(const Term& condition, const Term& body) = 0;
  virtual ZOTIJubExpression_var CreateKBEFormula(const Term& formula, const Text& typeName, unsigned char object) = 0;
  virtual void AddToCurrentKBEConstructor(const Text& argument, const ZOTIJubExpression_var& formula) = 0;
  virtual void EndKBESubExpression() = 0;
  virtual void CreateKBEEnumValue(const Term& literal) = 0;
  virtual void CreateKBEGlobalVariable(ZOTJubParseTool* type, const Text& name, const Term& value) = 0;
  virtual void CreateKBEProperty(const Text& name, const Term& literal) = 0;
  virtual void CreateKBERange(const Term& minimum, int minimumIncluded, const Term& maximum, int maximumIncluded) = 0;
  virtual void StartKBEDialog() = 0;
  virtual void AddToCurrentDialogCall(const Text& argument, const Text& value, const Term& literal) = 0;
  virtual void CreateKBEDialog(const Text& name) = 0;
  virtual void StartKBEOrderedChildrenSet() = 0;
  virtual void EndKBEOrderedChildrenSet() = 0;
  virtual void SetNextOrderedSet(int ordered, int split) = 0;
  virtual void CreateKBEFilter(const Text& name, const Text& argument) = 0;
  virtual void SetNextKBEAttributeOnDemand() = 0;

  // ---- 3. Further actions of the grammar ----------------------------------------------------
  virtual void MakeFormula(const Text& name) = 0;
  virtual void MakeCheck(const Text& name) = 0;
  virtual void MakeConstraint(const Text& name) = 0;
  virtual void MakeRule(const Text& name) = 0;
  virtual void LinkFormulaBody(const Term& body) = 0;
  virtual void LinkCheckBody(const Term& body) = 0;
  virtual void LinkRuleBody(const Term& body) = 0;
  virtual void MakeFormulaEdit(const Term& body) = 0;
  virtual void MakeCheckEdit(const Term& body) = 0;
  virtual void MakeRuleEdit(const Term& body) = 0;
  virtual void MakeMatrix(const Term& matrix) = 0;
  virtual void OpenIndexList() = 0;
  virtual void AddIndexTerm(const Term& index) = 0;
  virtual std::vector<Term> GetIndexTerms() = 0;     // the open index list, in order
  virtual void CloseIndexList() = 0;
  virtual void StoreFirstLineOfInstruction(int line) = 0;
  virtual void StartKBESubExpression(unsigned char ruleFlag, const Text& name, unsigned char keepName,
                                     unsigned char formula) = 0;
  virtual void EndVariableDeclaration() = 0;

  // ---- 4. The scanner's calls and the line bookkeeping ---------------------------------------
  virtual void StartVariableDeclaration() = 0;
  virtual void DeclarationWithAffectation() = 0;
  virtual void IntegerDetected() = 0;
  virtual Text GetCurrentConstant() = 0;            // the real text of the next string literal
  virtual unsigned char IsKeywordAvailable(const char* word) = 0;
  // The first later line only arms a delay; the next one is stored (lastTokenLine_).
  virtual void StoreLastTokenLine(int line);
  // Line of the current token (see the line bookkeeping below).
  int Lineno(unsigned char useLast);

  int column_ = 0;             // byte offset of the next character to scan in the masked text
  int lineOffset_ = 0;         // written 0 by the scanner at names, literals and block comments
  int literalLine_ = 1;        // line of the last literal
  int lastComputedLine_ = -1;  // the last line Lineno computed
  int lastTokenLine_ = 1;
  int lastTokenLineDelay_ = 0;
  int tare_ = 0;               // header lines discounted from line numbers

  // ---- 5. Errors --------------------------------------------------------------------------
  // A syntax error or "yacc stack overflow": an ordinary context stores it and ends the pass with
  // the platform's parse stop (ZOTJubRaiseExc::RaiseParseStop); a concept context may return.
  virtual void Error(int line, const ZOTString& message, const ZOTString& tokenText) = 0;
  // An error rule of the concept language was reduced: report it and let the parse go on.
  // parameter is null when the message takes none.
  virtual void RecoverableError(const ZOTString& catalog, const ZOTString& key,
                                const ZOTUnicodeString* parameter, int line) = 0;
  // The scanner failed fatally (its message, e.g. the 16 KB token limit); the scanner then ends
  // the pass with the parse stop.
  virtual void StoreLexicalFailure(const ZOTString& message) = 0;
  // Failures that the driver turns into stored errors. StoreNotParsable is the one place where an
  // unexpected error escaping a pass (anything but the parse stop) becomes the context's error:
  // the context builds and stores a ZOTJubNotParsable with an empty message at line.
  // StoreSubParsingDetected: a nested parse refused while an outer one runs (ZOTJubSubParsingDetected).
  virtual void StoreNotParsable(int line) = 0;
  virtual void StoreSubParsingDetected() = 0;

  // ---- 6. The driver --------------------------------------------------------------------------
  // One pass over the text of the input stream; true when the text was accepted.
  bool Parse(int sourceMode);
  bool RawParse();
  // The input of the next pass (the masked 8-bit text); Close gives an empty input.
  void SetInput(const ZOTString& maskedText);
  void Close();
  bool HasInput() const { return input_.has_value(); }
  void DropInput() { input_.reset(); }
  void Rewind() { inputLine_ = 1; }

  unsigned char reparseRequested_ = 0;
  unsigned char signatureParse_ = 0;
  int inputLine_ = 1;

  // Process-wide nesting state of the driver.
  struct Nesting {
    int parseLevel = 0;                      // Parse calls running
    unsigned char subParsingDetected = 0;    // a nested pass ended while an outer one ran
  };
  static Nesting& ParseNesting();
  static void ResetParseNesting() { ParseNesting() = Nesting{}; }

  // The pass running on this context (null outside Parse).
  ZOTJubParseRun* CurrentRun() const { return run_; }
  // When set, the passes of this context write their tokens and reductions to text.
  void SetTraceSink(std::string* text) { traceSink_ = text; }
  std::string* TraceSink() const { return traceSink_; }

private:
  friend class ZOTJubParseRun;
  void NotParsable();
  std::optional<std::string> input_;   // the text of the next pass; none after DropInput
  ZOTJubParseRun* run_ = nullptr;
  std::string* traceSink_ = nullptr;
};
