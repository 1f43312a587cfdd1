// The recording parse context and the dump helpers.
#include "ZOTJubRecordingContext.h"

#include "ZOTJubParseRun.h"
#include "ZOTJubRecordedObjects.h"
#include "ZOTJubRaiseExc.h"

#include <cstdio>
#include <sstream>

// Plays the parse context for tests: the hooks write their name and arguments to the trace through
// Record, and those that must yield a term, type or expression build one whose text is composed
// from its parts, so a nested expression comes back as one readable string. Arguments, index
// terms, matrix elements and local names wait in shared members that some hooks fill and later
// ones consume, so the order of the grammar's calls decides what each result contains. ParseText
// queues the string literals before the parse, since the scanner's hook takes them from that
// queue. The dump functions at the end turn a token run or a whole parse into text.
const char* ZOTJubGrammarTokenName(int code);

namespace {
using Text = ZOTUnicodeString;

// Text-only expression, made by CreateKBEFormula and read back by the S overload below when a
// later hook receives it as an argument.
class RecordedExpression : public ZOTIJubExpression {
public:
  explicit RecordedExpression(std::string text) : text_(std::move(text)) {}
  const std::string& Text() const { return text_; }
private:
  std::string text_;
};

std::string S(const Text& t) { return t.ConvertToUTF8(); }
// A null tool prints as null, so the trace keeps it apart from a tool whose name is empty.
std::string S(ZOTJubParseTool* tool) { return tool ? S(tool->name_) : std::string("null"); }
std::string S(const ZOTIJubType_var& type) {
  // dynamic_cast gives null both for an empty handle and for a type of another class, so either
  // prints as null instead of faulting.
  const auto* t = dynamic_cast<const ZOTJubRecordedType*>(type.get());
  return t ? t->Shown() : std::string("null");
}
std::string S(const ZOTIJubExpression_var& e) {
  const auto* x = dynamic_cast<const RecordedExpression*>(e.get());
  return x ? x->Text() : std::string("null");
}
std::string Num(double v) {
  char buf[64];
  // Fifteen significant digits hide binary rounding noise: 0.1 prints as 0.1, 2.0 as 2 and 1e20 as
  // 1e+20. The longest such text fits well within the buffer.
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}
ZOTIJubType_var MakeType(const std::string& shown, const std::string& name) {
  return ZOTIJubType_var::Adopt(new ZOTJubRecordedType(shown, name));
}
}  // namespace

using Term = ZOTJubParseActions::Term;
using Type = ZOTJubParseActions::Type;

// An empty handle, such as the left operand of a unary operation, prints as null, and so does a
// term of any class other than the recorded one.
std::string ZOTJubRecordingContext::Show(const Term& term) {
  const auto* t = dynamic_cast<const ZOTJubRecordedTerm*>(term.get());
  return t ? t->Text() : std::string("null");
}
Term ZOTJubRecordingContext::MakeTerm(const std::string& text) { return Term::Adopt(new ZOTJubRecordedTerm(text)); }

std::string ZOTJubRecordingContext::Joined(const char* separator) const {
  std::string out;
  for (const std::string& c : calls) {
    if (!out.empty()) out += separator;
    out += c;
  }
  return out;
}

// The name must be followed by an opening bracket or the end of the call, so MakeListSignature
// does not also pick up MakeListSignatureEvent(E). Matches keep the order in which they were
// recorded.
std::vector<std::string> ZOTJubRecordingContext::CallsNamed(const std::string& name) const {
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c.compare(0, name.size(), name) == 0 && (c.size() == name.size() || c[name.size()] == '(')) out.push_back(c);
  return out;
}

// The contents of the string literals of text, in order; a backslash-quote pair stays in a
// double-quoted literal as the quote.
static std::deque<Text> LiteralsOf(const std::string& text) {
  std::deque<Text> out;
  // A literal opens at either quote and runs to the next quote of the same kind, so the other kind
  // may stand inside it as plain content.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char q = text[i];
    if (q != '\'' && q != '"') continue;
    std::string content;
    std::size_t j = i + 1;
    // Without a closing quote the literal runs to the end of the text, and what was gathered is
    // still queued.
    for (; j < text.size() && text[j] != q; ++j) {
      // The pair is recognised only between double quotes; in a single-quoted literal a backslash
      // is ordinary content. The test on j + 1 keeps the look-ahead inside the text.
      if (q == '"' && text[j] == '\\' && j + 1 < text.size() && text[j + 1] == '"') {
        content += '"';
        // Steps over the backslash; the loop's own step then passes the quote, which would
        // otherwise close the literal.
        ++j;
        continue;
      }
      content += text[j];
    }
    // Empty literals are queued too, so the nth entry stays the nth literal of the text.
    out.emplace_back(content);
    // j stands on the closing quote, and the loop's step moves past it; otherwise that quote would
    // open a new literal.
    i = j;
  }
  return out;
}

// The queue must be filled from the same text before Parse runs, because GetCurrentConstant serves
// the literals by position and never looks at the input. Assigning it also drops literals left
// over from an earlier parse.
bool ZOTJubRecordingContext::ParseText(const std::string& text) {
  constants = LiteralsOf(text);
  column_ = 0;
  lineOffset_ = 0;
  SetInput(ZOTString(text));
  return Parse(4);
}

// Takes the innermost open list and leaves the outer ones alone. For f(a, g(x)), with parameters
// a, x and marks 0, 1, building g takes x and leaves a with mark 0; f then takes a and whatever
// was added after it. With no open list the result is empty.
std::vector<Term> ZOTJubRecordingContext::TakeList() {
  std::vector<Term> list;
  if (marks_.empty()) return list;
  const std::size_t mark = marks_.back();
  marks_.pop_back();
  // The mark is already popped here, so a mark beyond the end gives an empty list but still closes
  // that level.
  if (mark <= parameters_.size()) {
    list.assign(parameters_.begin() + static_cast<std::ptrdiff_t>(mark), parameters_.end());
    parameters_.resize(mark);
  }
  return list;
}

std::string ZOTJubRecordingContext::ShowList(const std::vector<Term>& terms) const {
  std::string out;
  for (const Term& t : terms) {
    if (!out.empty()) out += ", ";
    out += Show(t);
  }
  return out;
}

// ---- terms ------------------------------------------------------------------------------------

Term ZOTJubRecordingContext::MakeExprAffectation(const Term& target, const Term& value, int kind) {
  // The trace line lists the arguments as passed, while the returned text reads like source: for a
  // and 1 the term is a = 1. The kind shows up in the trace only.
  Record("MakeExprAffectation(" + Show(target) + ", " + Show(value) + ", " + std::to_string(kind) + ")");
  return MakeTerm(Show(target) + " = " + Show(value));
}
Term ZOTJubRecordingContext::MakeExprSet(const Term& target, const Term& value, int kind) {
  Record("MakeExprSet(" + Show(target) + ", " + Show(value) + ", " + std::to_string(kind) + ")");
  return MakeTerm("set " + Show(target) + " = " + Show(value));
}
Term ZOTJubRecordingContext::MakeExprComparator(const Term& left, const Text& op, const Term& right) {
  Record("MakeExprComparator(" + Show(left) + ", " + S(op) + ", " + Show(right) + ")");
  return MakeTerm("(" + Show(left) + " " + S(op) + " " + Show(right) + ")");
}
Term ZOTJubRecordingContext::MakeExprComparison(const Term& left, const Term& right, bool equal) {
  Record("MakeExprComparison(" + Show(left) + ", " + Show(right) + ", " + (equal ? "True" : "False") + ")");
  // The operator in the text comes from the flag alone: true gives (a == b), false gives (a <> b).
  return MakeTerm("(" + Show(left) + (equal ? " == " : " <> ") + Show(right) + ")");
}
Term ZOTJubRecordingContext::MakeExprPredicateOperation(const Term& left, const Text& op, const Term& right) {
  Record("MakeExprPredicateOperation(" + Show(left) + ", " + S(op) + ", " + Show(right) + ")");
  return MakeTerm("(" + Show(left) + " " + S(op) + " " + Show(right) + ")");
}
// The brackets make the grouping chosen by the grammar visible: if b * c is reduced first, a + b *
// c comes out as (a + (b * c)).
Term ZOTJubRecordingContext::MakeExprOperation(const Term& left, const Text& op, const Term& right) {
  Record("MakeExprOperation(" + Show(left) + ", " + S(op) + ", " + Show(right) + ")");
  // An empty left operand marks a unary operation: minus and x give (-x), while the trace line
  // shows null on the left.
  if (!left) return MakeTerm("(" + S(op) + Show(right) + ")");
  return MakeTerm("(" + Show(left) + " " + S(op) + " " + Show(right) + ")");
}
Term ZOTJubRecordingContext::MakeExprMethod(const Term& object, const Text& name) {
  // Taking the list here both supplies the arguments and closes this call's level, so an enclosing
  // call finds only its own. The arguments are missing from this trace line because AddParameter
  // has already traced them.
  const std::string args = ShowList(TakeList());
  Record("MakeExprMethod(" + Show(object) + ", " + S(name) + ")");
  return MakeTerm(Show(object) + "." + S(name) + "(" + args + ")");
}
Term ZOTJubRecordingContext::MakeExprAttribute(const Term& object, const Text& name) {
  Record("MakeExprAttribute(" + Show(object) + ", " + S(name) + ")");
  return MakeTerm(Show(object) + "." + S(name));
}
Term ZOTJubRecordingContext::MakeExprFunction(const Text& name) {
  const std::string args = ShowList(TakeList());
  Record("MakeExprFunction(" + S(name) + ")");
  // The callback runs once the list is taken and the call is traced, but before the term exists,
  // so it finds this function as the latest recorded call and may use the context itself.
  if (onFunction) onFunction(*this, S(name));
  return MakeTerm(S(name) + "(" + args + ")");
}
Term ZOTJubRecordingContext::MakeExprReusableFunction(const Text& library, const Text& name) {
  const std::string args = ShowList(TakeList());
  Record("MakeExprReusableFunction(" + S(library) + ", " + S(name) + ")");
  // The library stands before the double colon: library L, name f and argument x give L::f(x).
  return MakeTerm(S(library) + "::" + S(name) + "(" + args + ")");
}
Term ZOTJubRecordingContext::MakeExprReusableMethod(const Term& object, const Text& library, const Text& name) {
  const std::string args = ShowList(TakeList());
  Record("MakeExprReusableMethod(" + Show(object) + ", " + S(library) + ", " + S(name) + ")");
  return MakeTerm(Show(object) + "." + S(library) + "::" + S(name) + "(" + args + ")");
}
Term ZOTJubRecordingContext::MakeExprVariable(ZOTJubParseTool* name) {
  // A null tool gives a variable whose text is null.
  Record("MakeExprVariable(" + S(name) + ")");
  return MakeTerm(S(name));
}
Term ZOTJubRecordingContext::MakeExprIfThenElse(int node, const Term& condition, const Term& thenTerm,
                                                const Term& elseTerm) {
  // The node number is part of both the trace and the text, so kinds of conditional stay apart; an
  // absent else shows as null, as in if1(c, t, null).
  Record("MakeExprIfThenElse(" + std::to_string(node) + ", " + Show(condition) + ", " + Show(thenTerm) + ", " +
         Show(elseTerm) + ")");
  return MakeTerm("if" + std::to_string(node) + "(" + Show(condition) + ", " + Show(thenTerm) + ", " +
                  Show(elseTerm) + ")");
}
Term ZOTJubRecordingContext::MakeExprFor(const Term& variable, const Term& over, const Term& body, int kind) {
  Record("MakeExprFor(" + Show(variable) + ", " + Show(over) + ", " + Show(body) + ", " + std::to_string(kind) + ")");
  return MakeTerm("for(" + Show(variable) + ", " + Show(over) + ", " + Show(body) + ")");
}
Term ZOTJubRecordingContext::MakeExprForWithInit(const Term& init, const Term& condition, const Term& body) {
  Record("MakeExprForWithInit(" + Show(init) + ", " + Show(condition) + ", " + Show(body) + ")");
  return MakeTerm("for(" + Show(init) + "; " + Show(condition) + ", " + Show(body) + ")");
}
Term ZOTJubRecordingContext::MakeExprSingleLineIfElse(const Term& condition, const Term& thenTerm,
                                                      const Term& elseTerm) {
  Record("MakeExprSingleLineIfElse(" + Show(condition) + ", " + Show(thenTerm) + ", " + Show(elseTerm) + ")");
  return MakeTerm("(" + Show(condition) + " ? " + Show(thenTerm) + " ; " + Show(elseTerm) + ")");
}
Term ZOTJubRecordingContext::MakeExprIfThenDeclarative(const Term& premise, const Term& conclusion) {
  Record("MakeExprIfThenDeclarative(" + Show(premise) + ", " + Show(conclusion) + ")");
  return MakeTerm("(" + Show(premise) + " => " + Show(conclusion) + ")");
}
Term ZOTJubRecordingContext::MakeBloc(int topLevel, int withLocals) {
  // The statements of a block arrive through the same open list as call arguments, so a block uses
  // up one mark as a call does. Statements a = 1 and b = 2 give {a = 1, b = 2}; an empty list
  // gives {}.
  const std::string items = ShowList(TakeList());
  Record("MakeBloc(" + std::to_string(topLevel) + ", " + std::to_string(withLocals) + ")");
  return MakeTerm("{" + items + "}");
}
Term ZOTJubRecordingContext::MakeExprDim(double value, const Text& unit) {
  Record("MakeExprDim(" + Num(value) + ", " + S(unit) + ")");
  // The value is printed as received, with no unit conversion: 2.5 with unit mm gives 2.5mm.
  return MakeTerm(Num(value) + S(unit));
}
Term ZOTJubRecordingContext::MakeExprReal(double value) {
  Record("MakeExprReal(" + Num(value) + ")");
  // Whole values lose their decimals, so 3.0 gives the term 3.
  return MakeTerm(Num(value));
}
Term ZOTJubRecordingContext::MakeExprBoolean(int value) {
  Record("MakeExprBoolean(" + std::to_string(value) + ")");
  // Any nonzero value reads as true in the text, while the trace keeps the number itself.
  return MakeTerm(value ? "true" : "false");
}
Term ZOTJubRecordingContext::MakeExprString(const Text& text) {
  Record("MakeExprString(" + S(text) + ")");
  return MakeTerm("'" + S(text) + "'");
}
Type ZOTJubRecordingContext::MakeExprType(ZOTJubCppParseType::Types kind) {
  Record("MakeExprType(" + std::to_string(static_cast<int>(kind)) + ")");
  static const char* names[] = {"#Void", "#Boolean", "?", "#Integer", "#Real", "#String"};
  const int k = static_cast<int>(kind);
  // The table is indexed by the numeric value of the kind, so its order has to follow the Types
  // enumeration. The range test keeps other values from reading outside it; they become a question
  // mark, and the number in the trace still identifies them.
  const std::string name = (k >= 0 && k <= 5) ? names[k] : "?";
  return MakeType(name, name);
}
Type ZOTJubRecordingContext::MakeExprType(const Text& name) {
  Record("MakeExprType(" + S(name) + ")");
  // When the name equals unknownTypeName, the type shows its written name in the trace but answers
  // Unknown to Name(), which lets a test bring about that answer for a name it chooses.
  return MakeType(S(name), S(name) == unknownTypeName ? "Unknown" : S(name));
}
Type ZOTJubRecordingContext::MakeExprType(ZOTJubParseTool* name) {
  Record("MakeExprType(" + S(name) + ")");
  // Same rule as the overload above, but a null tool is accepted and makes a type named null.
  return MakeType(S(name), S(name) == unknownTypeName ? "Unknown" : S(name));
}
Term ZOTJubRecordingContext::MakeExprCast(const Term& term, ZOTJubParseTool* typeName) {
  Record("MakeExprCast(" + Show(term) + ", " + S(typeName) + ")");
  return MakeTerm("(" + Show(term) + ":" + S(typeName) + ")");
}
Term ZOTJubRecordingContext::MakeExprBreak() { Record("MakeExprBreak()"); return MakeTerm("break"); }
Term ZOTJubRecordingContext::MakeExprContinue() { Record("MakeExprContinue()"); return MakeTerm("continue"); }
Term ZOTJubRecordingContext::MakeExprExit() { Record("MakeExprExit()"); return MakeTerm("exit"); }

// ---- sections, lists, signatures --------------------------------------------------------------

void ZOTJubRecordingContext::MakeEquation(const Text& name) { Record("MakeEquation(" + S(name) + ")"); }
void ZOTJubRecordingContext::MakeSignature(const Text& name) { Record("MakeSignature(" + S(name) + ")"); }
void ZOTJubRecordingContext::MakeListSignature(const Text& name) { Record("MakeListSignature(" + S(name) + ")"); }
void ZOTJubRecordingContext::MakeListSignatureMethode(const Text& name) {
  Record("MakeListSignatureMethode(" + S(name) + ")");
}
void ZOTJubRecordingContext::MakeListSignatureEvent(const Text& name) {
  Record("MakeListSignatureEvent(" + S(name) + ")");
}
void ZOTJubRecordingContext::LinkEquationBody(const Term& body) { Record("LinkEquationBody(" + Show(body) + ")"); }
void ZOTJubRecordingContext::MakeEquationEdit(const Term& body) { Record("MakeEquationEdit(" + Show(body) + ")"); }
void ZOTJubRecordingContext::AddParameter(const Term& term, int selector) {
  Record("AddParameter(" + Show(term) + ", " + std::to_string(selector) + ")");
  // Only selector 0 puts the term on the parameter stack; any other value leaves nothing but the
  // trace line, so such a term does not appear in a later call's text.
  if (selector == 0) parameters_.push_back(term);
}
void ZOTJubRecordingContext::OpenParameterList() {
  Record("OpenParameterList()");
  // A list is just a position in the one shared stack. Opening it when two terms are already there
  // stores 2, and terms added later belong to it until TakeList cuts back to that position.
  marks_.push_back(parameters_.size());
}
// Closing is traced but keeps the mark and the terms, because the hook that builds the call or
// block runs later and takes them through TakeList. Popping the mark here would leave that hook
// with the enclosing list.
void ZOTJubRecordingContext::CloseParameterList() { Record("CloseParameterList()"); }
void ZOTJubRecordingContext::AddParamEx(ZOTJubParseTool* name, int mode, const Type& type) {
  Record("AddParamEx(" + S(name) + ", " + std::to_string(mode) + ", " + S(type) + ")");
}
void ZOTJubRecordingContext::ClearParamExs() { Record("ClearParamExs()"); }
void ZOTJubRecordingContext::SetReturnedType(const Type& type) { Record("SetReturnedType(" + S(type) + ")"); }
Term ZOTJubRecordingContext::AddParamLocal(const Text& name, ZOTJubParseTool* typeName) {
  Record("AddParamLocal(" + S(name) + ", " + S(typeName) + ")");
  // The type stands in brackets, as in let x (Real), so a typed declaration differs from the
  // initialised form of the other overload, let x = 1.
  return MakeTerm("let " + S(name) + " (" + S(typeName) + ")");
}
Term ZOTJubRecordingContext::AddParamLocal(const Text& name, const Term& initialValue) {
  Record("AddParamLocal(" + S(name) + ", " + Show(initialValue) + ")");
  return MakeTerm("let " + S(name) + " = " + Show(initialValue));
}
void ZOTJubRecordingContext::AddLocalVariableName(const Text& name) {
  Record("AddLocalVariableName(" + S(name) + ")");
  // Names gather here across calls until ResetLocalVarsToAdd, so that several names can share one
  // declaration.
  localNames_.push_back(name);
}
std::vector<ZOTUnicodeString> ZOTJubRecordingContext::GetLocalVarsToAdd() {
  Record("GetLocalVarsToAdd()");
  // Returns a copy and leaves the names in place; the caller can go on using it after a reset, and
  // without a reset the same names are returned again next time.
  return localNames_;
}
void ZOTJubRecordingContext::ResetLocalVarsToAdd() {
  Record("ResetLocalVarsToAdd()");
  localNames_.clear();
}
void ZOTJubRecordingContext::AddMatrixElement(const Term& element) {
  Record("AddMatrixElement(" + Show(element) + ")");
  matrix_.push_back(element);
}
void ZOTJubRecordingContext::CreateNewMatrixLine() {
  Record("CreateNewMatrixLine()");
  // Stores where the line ends in the flat element list, so it has to be called after the elements
  // of that line. Two lines of two elements store 2 and 4.
  matrixLines_.push_back(matrix_.size());
}
// Cuts the flat element list at the stored line ends: elements 1, 2, 3, 4 with ends 2 and 4 give
// [1, 2; 3, 4]. Elements added after the last stored end are not printed.
Term ZOTJubRecordingContext::MakeExprMatrix() {
  Record("MakeExprMatrix()");
  std::string text = "[";
  std::size_t start = 0;
  for (std::size_t line = 0; line < matrixLines_.size(); ++line) {
    if (line) text += "; ";
    const std::size_t end = std::min(matrixLines_[line], matrix_.size());
    for (std::size_t i = start; i < end; ++i) text += (i > start ? ", " : "") + Show(matrix_[i]);
    // Each line begins where the previous one ended, so a line closed without new elements prints
    // as empty.
    start = end;
  }
  // Both lists must be emptied together, or old line ends would cut the elements of the next
  // matrix.
  matrix_.clear();
  matrixLines_.clear();
  return MakeTerm(text + "]");
}
void ZOTJubRecordingContext::StartBlock() { Record("StartBlock()"); }
void ZOTJubRecordingContext::EndBlock() { Record("EndBlock()"); }
void ZOTJubRecordingContext::SetReusableFunctionContext(unsigned char flag) {
  // std::to_string promotes the unsigned char to int, so a flag of 1 prints as the digit 1 and not
  // as a control character.
  Record("SetReusableFunctionContext(" + std::to_string(flag) + ")");
}

// ---- concept hooks ----------------------------------------------------------------------------

void ZOTJubRecordingContext::CreateKBEConcept(const Text& father, const Type& objectType, unsigned char child) {
  Record("CreateKBEConcept(" + S(father) + ", " + S(objectType) + ", " + std::to_string(child) + ")");
}
void ZOTJubRecordingContext::FinishKBEConcepts() { Record("FinishKBEConcepts()"); }
void ZOTJubRecordingContext::CreateKBEAttribute(ZOTJubParseTool* type, const Text& name, const Term& value,
                                                const Text& role, const Text& concrete,
                                                const ZOTIJubExpression_var& formula, const Text& last) {
  // Value and formula are both always printed, with null for the one that is absent, so each
  // argument keeps its place in the line.
  Record("CreateKBEAttribute(" + S(type) + ", " + S(name) + ", " + Show(value) + ", " + S(role) + ", " + S(concrete) +
         ", " + S(formula) + ", " + S(last) + ")");
}
void ZOTJubRecordingContext::StartKBEConcept(const Text& name) { Record("StartKBEConcept(" + S(name) + ")"); }
void ZOTJubRecordingContext::CreateKBEChildren(const Text& type, const Text& child, const Text& constructor,
                                               const ZOTIJubExpression_var& formula) {
  Record("CreateKBEChildren(" + S(type) + ", " + S(child) + ", " + S(constructor) + ", " + S(formula) + ")");
}
void ZOTJubRecordingContext::CreateKBERule(const Text& name) { Record("CreateKBERule(" + S(name) + ")"); }
void ZOTJubRecordingContext::CreateKBERuleArgument(const Text& name, const Term& literal) {
  Record("CreateKBERuleArgument(" + S(name) + ", " + Show(literal) + ")");
}
void ZOTJubRecordingContext::CreateKBERuleEventArgument(const Text& name) {
  Record("CreateKBERuleEventArgument(" + S(name) + ")");
}
void ZOTJubRecordingContext::StartKBERule() { Record("StartKBERule()"); }
void ZOTJubRecordingContext::CreateKBEDefinedRule(const Term& body, unsigned char onInit) {
  Record("CreateKBEDefinedRule(" + Show(body) + ", " + std::to_string(onInit) + ")");
}
void ZOTJubRecordingContext::CreateKBEDefinedRuleOnCondition() { Record("CreateKBEDefinedRuleOnCondition()"); }
void ZOTJubRecordingContext::CreateKBERuleFinalElse(const Term& body) {
  Record("CreateKBERuleFinalElse(" + Show(body) + ")");
}
void ZOTJubRecordingContext::CreateKBERuleConditionAndBody(const Term& condition, const Term& body) {
  Record("CreateKBERuleConditionAndBody(" + Show(condition) + ", " + Show(body) + ")");
}
ZOTIJubExpression_var ZOTJubRecordingContext::CreateKBEFormula(const Term& formula, const Text& typeName,
                                                               unsigned char object) {
  Record("CreateKBEFormula(" + Show(formula) + ", " + S(typeName) + ", " + std::to_string(object) + ")");
  // The returned expression carries the formula's text into later trace lines: for a + b, the
  // attribute or child that receives it prints formula (a + b). The type name and the object flag
  // appear only in this call's own line.
  return ZOTIJubExpression_var::Adopt(new RecordedExpression("formula " + Show(formula)));
}
void ZOTJubRecordingContext::AddToCurrentKBEConstructor(const Text& argument, const ZOTIJubExpression_var& formula) {
  Record("AddToCurrentKBEConstructor(" + S(argument) + ", " + S(formula) + ")");
}
void ZOTJubRecordingContext::EndKBESubExpression() { Record("EndKBESubExpression()"); }
void ZOTJubRecordingContext::CreateKBEEnumValue(const Term& literal) {
  Record("CreateKBEEnumValue(" + Show(literal) + ")");
}
void ZOTJubRecordingContext::CreateKBEGlobalVariable(ZOTJubParseTool* type, const Text& name, const Term& value) {
  Record("CreateKBEGlobalVariable(" + S(type) + ", " + S(name) + ", " + Show(value) + ")");
}
void ZOTJubRecordingContext::CreateKBEProperty(const Text& name, const Term& literal) {
  Record("CreateKBEProperty(" + S(name) + ", " + Show(literal) + ")");
}
void ZOTJubRecordingContext::CreateKBERange(const Term& minimum, int minimumIncluded, const Term& maximum,
                                            int maximumIncluded) {
  // A missing bound prints as null but its inclusion flag is still written, as in
  // CreateKBERange(null, 0, 10, 1).
  Record("CreateKBERange(" + Show(minimum) + ", " + std::to_string(minimumIncluded) + ", " + Show(maximum) + ", " +
         std::to_string(maximumIncluded) + ")");
}
void ZOTJubRecordingContext::StartKBEDialog() { Record("StartKBEDialog()"); }
void ZOTJubRecordingContext::AddToCurrentDialogCall(const Text& argument, const Text& value, const Term& literal) {
  Record("AddToCurrentDialogCall(" + S(argument) + ", " + S(value) + ", " + Show(literal) + ")");
}
void ZOTJubRecordingContext::CreateKBEDialog(const Text& name) { Record("CreateKBEDialog(" + S(name) + ")"); }
void ZOTJubRecordingContext::StartKBEOrderedChildrenSet() { Record("StartKBEOrderedChildrenSet()"); }
void ZOTJubRecordingContext::EndKBEOrderedChildrenSet() { Record("EndKBEOrderedChildrenSet()"); }
void ZOTJubRecordingContext::SetNextOrderedSet(int ordered, int split) {
  // The two values are only traced; nothing is remembered here for the set that follows, so a test
  // checks the order of the calls instead.
  Record("SetNextOrderedSet(" + std::to_string(ordered) + ", " + std::to_string(split) + ")");
}
void ZOTJubRecordingContext::CreateKBEFilter(const Text& name, const Text& argument) {
  Record("CreateKBEFilter(" + S(name) + ", " + S(argument) + ")");
}
void ZOTJubRecordingContext::SetNextKBEAttributeOnDemand() { Record("SetNextKBEAttributeOnDemand()"); }

// ---- further actions ----------------------------------------------------------------------------

void ZOTJubRecordingContext::MakeFormula(const Text& name) { Record("MakeFormula(" + S(name) + ")"); }
void ZOTJubRecordingContext::MakeCheck(const Text& name) { Record("MakeCheck(" + S(name) + ")"); }
void ZOTJubRecordingContext::MakeConstraint(const Text& name) { Record("MakeConstraint(" + S(name) + ")"); }
void ZOTJubRecordingContext::MakeRule(const Text& name) { Record("MakeRule(" + S(name) + ")"); }
void ZOTJubRecordingContext::LinkFormulaBody(const Term& body) { Record("LinkFormulaBody(" + Show(body) + ")"); }
void ZOTJubRecordingContext::LinkCheckBody(const Term& body) { Record("LinkCheckBody(" + Show(body) + ")"); }
void ZOTJubRecordingContext::LinkRuleBody(const Term& body) { Record("LinkRuleBody(" + Show(body) + ")"); }
void ZOTJubRecordingContext::MakeFormulaEdit(const Term& body) { Record("MakeFormulaEdit(" + Show(body) + ")"); }
void ZOTJubRecordingContext::MakeCheckEdit(const Term& body) { Record("MakeCheckEdit(" + Show(body) + ")"); }
void ZOTJubRecordingContext::MakeRuleEdit(const Term& body) { Record("MakeRuleEdit(" + Show(body) + ")"); }
void ZOTJubRecordingContext::MakeMatrix(const Term& matrix) { Record("MakeMatrix(" + Show(matrix) + ")"); }
void ZOTJubRecordingContext::OpenIndexList() {
  Record("OpenIndexList()");
  // Index terms have their own stack and marks, apart from the parameter lists, so a call used
  // inside an index cannot mix its arguments with the index terms.
  indexMarks_.push_back(indexTerms_.size());
}
void ZOTJubRecordingContext::AddIndexTerm(const Term& index) {
  Record("AddIndexTerm(" + Show(index) + ")");
  indexTerms_.push_back(index);
}
// Reads the innermost index list without consuming it, so it may be called again until
// CloseIndexList. With no open list the result is empty.
std::vector<Term> ZOTJubRecordingContext::GetIndexTerms() {
  Record("GetIndexTerms()");
  if (indexMarks_.empty()) return {};
  // The clamp keeps the start iterator within the vector even if the mark lies beyond its end.
  const std::size_t mark = std::min(indexMarks_.back(), indexTerms_.size());
  return std::vector<Term>(indexTerms_.begin() + static_cast<std::ptrdiff_t>(mark), indexTerms_.end());
}
// Drops the innermost terms and their mark, which brings the outer list back: terms i, j with
// marks 0, 1 become i with mark 0. The terms have to be fetched before this call.
void ZOTJubRecordingContext::CloseIndexList() {
  Record("CloseIndexList()");
  if (indexMarks_.empty()) return;
  // The clamp makes sure resize only shortens the vector; a larger size would append empty terms.
  indexTerms_.resize(std::min(indexMarks_.back(), indexTerms_.size()));
  indexMarks_.pop_back();
}
void ZOTJubRecordingContext::StoreFirstLineOfInstruction(int line) {
  // The line is stored in any case, while tracing it is optional, so a test that does not care
  // about lines gets a trace without them.
  firstLineOfInstruction = line;
  if (recordFirstLines) Record("StoreFirstLineOfInstruction(" + std::to_string(line) + ")");
}
void ZOTJubRecordingContext::StartKBESubExpression(unsigned char ruleFlag, const Text& name, unsigned char keepName,
                                                   unsigned char formula) {
  Record("StartKBESubExpression(" + std::to_string(ruleFlag) + ", " + S(name) + ", " + std::to_string(keepName) +
         ", " + std::to_string(formula) + ")");
}
void ZOTJubRecordingContext::EndVariableDeclaration() { Record("EndVariableDeclaration()"); }

// ---- the scanner's calls ----------------------------------------------------------------------

void ZOTJubRecordingContext::StartVariableDeclaration() { Record("StartVariableDeclaration()"); }
void ZOTJubRecordingContext::DeclarationWithAffectation() { Record("DeclarationWithAffectation()"); }
void ZOTJubRecordingContext::IntegerDetected() { Record("IntegerDetected()"); }
ZOTUnicodeString ZOTJubRecordingContext::GetCurrentConstant() {
  // Once the queue is used up, further requests get an empty text instead of failing.
  if (constants.empty()) return Text();
  // Copied before pop_front, which destroys the front element.
  Text next = constants.front();
  constants.pop_front();
  return next;
}
unsigned char ZOTJubRecordingContext::IsKeywordAvailable(const char* word) {
  // A word counts as available unless the test listed it; a null word is looked up as an empty
  // one, since a std::string must not be built from null.
  return unavailableKeywords.count(word ? word : "") ? 0 : 1;
}

// ---- errors -----------------------------------------------------------------------------------

void ZOTJubRecordingContext::Error(int line, const ZOTString& message, const ZOTString& tokenText) {
  // Trace and message are stored before the stop is raised, so a test can read them after the
  // parse has been cut short. With kbeContext set, nothing is raised and control returns to the
  // caller.
  Record("Error(" + std::to_string(line) + ", " + message.str() + ", " + tokenText.str() + ")");
  lastError = message.str();
  if (!kbeContext) ZOTJubRaiseExc::RaiseParseStop();
}
void ZOTJubRecordingContext::RecoverableError(const ZOTString& catalog, const ZOTString& key,
                                              const ZOTUnicodeString* parameter, int line) {
  // Unlike Error, this returns in every context and leaves lastError alone. A null parameter
  // prints as null, distinct from an empty one.
  Record("RecoverableError(" + catalog.str() + ", " + key.str() + ", " + (parameter ? S(*parameter) : "null") +
         ", " + std::to_string(line) + ")");
}
void ZOTJubRecordingContext::StoreLexicalFailure(const ZOTString& message) {
  Record("StoreLexicalFailure(" + message.str() + ")");
  // Keeps the latest message apart from lastError, so a test can tell a lexical failure from a
  // parse error.
  lastLexicalFailure = message.str();
}
void ZOTJubRecordingContext::StoreNotParsable(int line) { Record("StoreNotParsable(" + std::to_string(line) + ")"); }
void ZOTJubRecordingContext::StoreSubParsingDetected() { Record("StoreSubParsingDetected()"); }

// ---- dumps ------------------------------------------------------------------------------------

std::string ZOTJubTokenName(int code) {
  // Code 0 is the end of the input and is named here, before the lookup.
  if (code == 0) return "END";
  const char* name = ZOTJubGrammarTokenName(code);
  // A code without a name in the grammar is printed as its number, so the dump still shows it.
  return name ? name : std::to_string(code);
}

// Runs the scanner alone, without the grammar, and writes one line per token: its name, then its
// text. The literals are queued first, as in ParseText, because the scanner asks the context for
// them.
std::string ZOTJubDumpTokens(ZOTJubRecordingContext& context, const std::string& text) {
  context.constants = LiteralsOf(text);
  context.column_ = 0;
  std::istringstream input(text);
  // Declared before the run, so by the order of destruction the scope closes only after the run is
  // gone.
  ZOTJubParserPools::Scope pools;
  ZOTJubParseRun run(context, input);
  std::string out;
  for (;;) {
    // A fresh value for each token keeps a string or tool of the previous token from being printed
    // for one that sets neither.
    ZOTJubCppParseType value;
    int code = 0;
    try {
      code = run.NextToken(&value);
    } catch (const ZOTErrorException& stop) {   // a fatal scanner error or an unconvertible number
      // The tokens read so far stay in the result, and the last line tells a raised parse stop
      // from any other failure.
      out += ZOTJubRaiseExc::IsParseStop(stop) ? "STOPPED\n" : "FAILED\n";
      break;
    }
    out += ZOTJubTokenName(code);
    if (code != 0) {
      out += ' ';
      // The decoded content of a string literal comes first, then the tool's name; a token with
      // neither, or a literal without a string and tool, falls back to the scanned characters.
      if (code == 326 /* STRINGLIT */ && value.string_) out += value.string_->ConvertToUTF8();
      else if (value.tool_) out += value.tool_->name_.ConvertToUTF8();
      else out += run.TokenText();
    }
    out += '\n';
    // Tested after the line is written, so a dump that reaches the end of the input closes with
    // END.
    if (code == 0) break;
  }
  return out;
}

std::string ZOTJubDumpParse(ZOTJubRecordingContext& context, const std::string& text) {
  std::string trace;
  // The sink points to a local string, so it has to be taken out again before this function
  // returns; otherwise the context would keep a dangling pointer.
  context.SetTraceSink(&trace);
  const bool accepted = context.ParseText(text);
  context.SetTraceSink(nullptr);
  // The verdict comes after the trace, so the last line tells whether the text was parsed, even if
  // no call was traced.
  return trace + (accepted ? "accepted\n" : "refused\n");
}
