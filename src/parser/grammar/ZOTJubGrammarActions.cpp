// The reductions of the grammar (see ZOTJubGrammarActions.h).
#include "ZOTJubGrammarActions.h"

#include "ZOTJubParseActions.h"
#include "ZOTJubParseRun.h"

#include <algorithm>

namespace ZOTJubGrammar {

// The error actions of this group that take no catalog argument report under Kbe; Recover lets its
// caller name the catalog.
const char* const Kbe = "ZOTKbeParseErrors";
const char* const Wib = "ZOTWibParseErrors";
const char* const Input = "Input";
const char* const Output = "Output";
const char* const Neutral = "Neutral";

namespace {
using Text = ZOTUnicodeString;
using Term = ZOTIJubTerm_var;

// The grammar actions reach the parse context through this call. A V carries the value of one
// rule, while open lists, collected parameters and the current first line live in the context and
// pass from one reduction to the next.
ZOTJubParseActions& Cx(Run& r) { return r.Context(); }

// NameOf and TextOf return references, so they need an object that outlives the call when a value
// is absent. One shared empty text serves for this.
const Text& Empty() {
  static const Text empty;
  return empty;
}
// These readers accept values that were left without a tool or string and answer with an empty
// text or a null handle. The reference returned for a present name points into the tool itself.
const Text& NameOf(const V& v) { return v.tool_ ? v.tool_->name_ : Empty(); }
const Text& TextOf(const V& v) { return v.string_ ? *v.string_ : Empty(); }
Term TermOf(const V& v) { return v.tool_ ? v.tool_->term_ : Term(); }
// Optional parts of a rule arrive as pointers. A null pointer becomes a null term, so actions can
// pass an absent condition, else part or initial value without testing it.
Term TermOf(const V* v) { return v ? TermOf(*v) : Term(); }
ZOTIJubType_var TypeOf(const V& v) { return v.tool_ ? v.tool_->termType_ : ZOTIJubType_var(); }
const Text& Op(ZOTJubCppParseType::StringsPoolEnum position) { return ZOTJubCppParseType::getStringsPool(position); }

// "new" and "new(L)": a fresh parse tool for the rule's value.
ZOTJubParseTool& NewTool(V& out, int line = -1) {
  ZOTJubParseTool* tool = nullptr;
  ZOTJubParseTool::allocate(tool);
  // The line stays -1 unless the caller gives one; Tline reports the same -1 for a value that has
  // no tool.
  tool->line_ = line;
  out.tool_ = tool;
  return *tool;
}
// The term is complete before this is entered, so the inputs have been read by the time out
// receives its new tool.
void NewTerm(V& out, int line, const Term& term) { NewTool(out, line).term_ = term; }

// A block of the statements collected in the open list.
void Block(Run& r, V& out, int line, int topLevel, int withLocals) {
  // The block must be made while the list is open, since its statements are not passed as an
  // argument; closing comes second. A caller must have opened exactly one list for this block,
  // either itself or through an earlier reduction.
  NewTerm(out, line, Cx(r).MakeBloc(topLevel, withLocals));
  Cx(r).CloseParameterList();
}
}  // namespace

int Tline(const V& v) { return v.tool_ ? v.tool_->line_ : -1; }

// ---- types and signatures ----------------------------------------------------------------------

void TypeKind(V& out, ZOTJubCppParseType::Types kind) { out.type_ = kind; }
void ArgumentMode(V& out, int mode) { out.mode_ = mode; }
void TypeByKind(Run& r, V& out, const V& kind) {
  // A type can come from an enumerated kind, a name held in a tool, or a plain text. The three
  // actions leave their result in the same field, termType_, where TypeOf reads it.
  NewTool(out).termType_ = Cx(r).MakeExprType(static_cast<ZOTJubCppParseType::Types>(kind.type_));
}
void TypeByTool(Run& r, V& out, const V& name) { NewTool(out).termType_ = Cx(r).MakeExprType(name.tool_); }
void TypeByText(Run& r, V& out, const V& text) { NewTool(out).termType_ = Cx(r).MakeExprType(TextOf(text)); }
// Parameters pile up in the context, one call at a time, until an action calls ClearParamExs.
void AddParamEx(Run& r, const V& name, const V& mode, const V& type) { Cx(r).AddParamEx(name.tool_, mode.mode_, TypeOf(type)); }
void SetReturnedType(Run& r, const V& type) { Cx(r).SetReturnedType(TypeOf(type)); }

// ---- headers, dictionaries, links, edits -------------------------------------------------------

void MakeRule(Run& r, const V& name) { Cx(r).MakeRule(NameOf(name)); }
void MakeCheck(Run& r, const V& name) { Cx(r).MakeCheck(NameOf(name)); }
void MakeConstraint(Run& r, const V& name) { Cx(r).MakeConstraint(NameOf(name)); }
void MakeFormula(Run& r, const V& name) { Cx(r).MakeFormula(NameOf(name)); }
void MakeEquation(Run& r, const V& name) { Cx(r).MakeEquation(NameOf(name)); }
void MakeSignature(Run& r, const V& name) { Cx(r).MakeSignature(NameOf(name)); }
void ListSignature(Run& r, const V& name) {
  Cx(r).MakeListSignature(NameOf(name));
  // Clearing follows the creation of the signature, so its parameters do not turn up in the next
  // one. The method and event variants keep the same order.
  Cx(r).ClearParamExs();
}
void ListSignatureMethode(Run& r, const V& name) {
  Cx(r).MakeListSignatureMethode(NameOf(name));
  Cx(r).ClearParamExs();
}
void ListSignatureEvent(Run& r, const V& name) {
  Cx(r).MakeListSignatureEvent(NameOf(name));
  Cx(r).ClearParamExs();
}
void LinkRuleBody(Run& r, const V& body) {
  // The parameters collected for the header are kept until the body has been linked and are
  // cleared after that. Clearing in MakeRule would take them away while the body is still being
  // reduced.
  Cx(r).LinkRuleBody(TermOf(body));
  Cx(r).ClearParamExs();
}
void LinkCheckBody(Run& r, const V& body) {
  Cx(r).LinkCheckBody(TermOf(body));
  Cx(r).ClearParamExs();
}
void LinkFormulaBody(Run& r, const V& body) {
  Cx(r).LinkFormulaBody(TermOf(body));
  Cx(r).ClearParamExs();
}
void LinkEquationBody(Run& r, const V& body) {
  Cx(r).LinkEquationBody(TermOf(body));
  Cx(r).ClearParamExs();
}
// The edit actions take a body without a header: they pass no name and leave the collected
// parameters alone.
void MakeFormulaEdit(Run& r, const V& body) { Cx(r).MakeFormulaEdit(TermOf(body)); }
void MakeCheckEdit(Run& r, const V& body) { Cx(r).MakeCheckEdit(TermOf(body)); }
void MakeEquationEdit(Run& r, const V& body) { Cx(r).MakeEquationEdit(TermOf(body)); }
void MakeRuleEdit(Run& r, const V& body) { Cx(r).MakeRuleEdit(TermOf(body)); }
void MakeMatrix(Run& r, const V& matrix) { Cx(r).MakeMatrix(TermOf(matrix)); }

// ---- blocks, statement lists, equations --------------------------------------------------------

void EmptyProgramBlock(Run& r, V& out) {
  // An empty program still needs an open list, because Block closes one whatever its content.
  Cx(r).OpenParameterList();
  Block(r, out, -1, 1, 0);
}
void ProgramBlock(Run& r, V& out, const V& list) {
  // The list's line is the smallest line of its statements, kept by StatementListStart and
  // StatementListAppend. The list itself was opened by StatementListStart.
  Cx(r).StoreFirstLineOfInstruction(list.line_);
  Block(r, out, -1, 1, 1);
}
// No list is opened here: OpenListWith must have run for the first item, and AddListTerm for those
// that follow.
void EquationsBlock(Run& r, V& out) { Block(r, out, -1, 0, 0); }
void AddListTerm(Run& r, const V& item) { Cx(r).AddParameter(TermOf(item), 0); }
void OpenListWith(Run& r, const V& item) {
  Cx(r).OpenParameterList();
  Cx(r).AddParameter(TermOf(item), 0);
}
void SolvedVariable(Run& r, V& out, const V& name, const V& type) {
  // The name is registered as a parameter before the variable term is made from it, so the context
  // already holds it at that point.
  Cx(r).AddParamEx(name.tool_, 0, TypeOf(type));
  NewTerm(out, -1, Cx(r).MakeExprVariable(name.tool_));
}
void StatementListAppend(Run& r, V& out, const V& list, const V& statement) {
  out.line_ = std::min(list.line_, Tline(statement));
  // Local declarations give back a tool with a line but no term, as they hand their terms to
  // AddParameter themselves. The test keeps a null term out of the list for them.
  if (Term t = TermOf(statement)) Cx(r).AddParameter(t, 0);
}
void StatementListStart(Run& r, V& out, const V& statement) {
  out.line_ = Tline(statement);
  // The list is opened even when the first statement has no term, so the Block that ends the list
  // has something to close.
  Cx(r).OpenParameterList();
  if (Term t = TermOf(statement)) Cx(r).AddParameter(t, 0);
}
void BlockStart(Run& r, V& out, const V& brace) {
  // The brace's line travels in the value so that BracedBody and EmptyBody can give it to the
  // block they build.
  out.line_ = brace.line_;
  Cx(r).StartBlock();
}
void BlockEnd(Run& r, V& out, const V& brace) {
  out.line_ = brace.line_;
  Cx(r).EndBlock();
}
void BracedBody(Run& r, V& out, const V& start, const V& list) {
  // Two lines are in play: the context gets the line of the first statement, while the block's
  // term gets that of the opening brace.
  Cx(r).StoreFirstLineOfInstruction(list.line_);
  Block(r, out, start.line_, 0, 1);
}
void SingleStatementBody(Run& r, V& out, const V& statement) {
  Cx(r).StoreFirstLineOfInstruction(Tline(statement));
  // A body without braces is wrapped in a block of one statement, so the enclosing construct
  // receives a block in either form. Open, add and Block must stay in this order to keep the lists
  // paired.
  Cx(r).OpenParameterList();
  Cx(r).AddParameter(TermOf(statement), 0);
  Block(r, out, Tline(statement), 0, 0);
}
void EmptyBody(Run& r, V& out, const V& start) {
  // An empty list is opened just so that Block can build from it and close it.
  Cx(r).OpenParameterList();
  Block(r, out, start.line_, 0, 0);
}

// ---- if/else, loops, implications --------------------------------------------------------------

void IfThenElse(Run& r, V& out, int node, const V& keyword, const V* condition, const V& thenPart,
                const V* elsePart) {
  // Inner parts are reduced before the construct around them and may have stored their own lines.
  // Storing the keyword's line again, before the term is made, brings the context back to this
  // statement. The other statement builders follow this order too.
  Cx(r).StoreFirstLineOfInstruction(keyword.line_);
  NewTerm(out, keyword.line_, Cx(r).MakeExprIfThenElse(node, TermOf(condition), TermOf(thenPart), TermOf(elsePart)));
}
void ForLoop(Run& r, V& out, const V& keyword, const V& variable, const V& over, const V& body, int kind) {
  Cx(r).StoreFirstLineOfInstruction(keyword.line_);
  // The kind is passed on untouched; it is the grammar rule that chooses the form of loop.
  NewTerm(out, keyword.line_, Cx(r).MakeExprFor(TermOf(variable), TermOf(over), TermOf(body), kind));
}
void ForWithInit(Run& r, V& out, const V& keyword, const V& init, const V& condition, const V& body) {
  Cx(r).StoreFirstLineOfInstruction(keyword.line_);
  NewTerm(out, keyword.line_, Cx(r).MakeExprForWithInit(TermOf(init), TermOf(condition), TermOf(body)));
}
void IfThenDeclarative(Run& r, V& out, int line, const V& premise, const V& conclusion) {
  // The caller supplies the line, and the context's first line is not touched; FirstLine exists as
  // a separate action for rules that need to store it.
  NewTerm(out, line, Cx(r).MakeExprIfThenDeclarative(TermOf(premise), TermOf(conclusion)));
}
void FirstLine(Run& r, int line) { Cx(r).StoreFirstLineOfInstruction(line); }
void SingleLineIfElse(Run& r, V& out, const V& condition, const V& thenPart, const V& elsePart) {
  // This form has no leading keyword to take a line from, so the condition supplies it.
  Cx(r).StoreFirstLineOfInstruction(Tline(condition));
  NewTerm(out, Tline(condition),
          Cx(r).MakeExprSingleLineIfElse(TermOf(condition), TermOf(thenPart), TermOf(elsePart)));
}

// ---- simple statements -------------------------------------------------------------------------

void SetStatement(Run& r, V& out, const V& keyword, const V& target, const V& value) {
  Cx(r).StoreFirstLineOfInstruction(keyword.line_);
  // The target arrives as a name in a tool, so it is turned into a variable term first.
  // PathAffectation skips this step because its path already is a term.
  Term variable = Cx(r).MakeExprVariable(target.tool_);
  NewTerm(out, keyword.line_, Cx(r).MakeExprSet(variable, TermOf(value), 1));
}
void Affectation(Run& r, V& out, const V& target, const V& value) {
  Cx(r).StoreFirstLineOfInstruction(Tline(target));
  Term variable = Cx(r).MakeExprVariable(target.tool_);
  NewTerm(out, Tline(target), Cx(r).MakeExprAffectation(variable, TermOf(value), 0));
}
void PathAffectation(Run& r, V& out, const V& path, const V& value) {
  Cx(r).StoreFirstLineOfInstruction(Tline(path));
  NewTerm(out, Tline(path), Cx(r).MakeExprAffectation(TermOf(path), TermOf(value), 0));
}
void IndexedAffectation(Run& r, V& out, const V& name, const V& value) {
  Cx(r).StoreFirstLineOfInstruction(Tline(name));
  Term variable = Cx(r).MakeExprVariable(name.tool_);
  // Assigning to an indexed item becomes a method call on the variable, with the new value as the
  // first argument and the indexes after it. For value 7 and indexes 2 and 3, the list holds 7, 2,
  // 3.
  Cx(r).OpenParameterList();
  Cx(r).AddParameter(TermOf(value), 0);
  for (const Term& index : Cx(r).GetIndexTerms()) Cx(r).AddParameter(index, 0);
  NewTerm(out, Tline(name), Cx(r).MakeExprMethod(variable, Op(ZOTJubCppParseType::QuickSetItem)));
  // The lists are closed after their last use: the method takes its arguments from the parameter
  // list, and the loop above read the index list, which AddIndex had opened.
  Cx(r).CloseParameterList();
  Cx(r).CloseIndexList();
}
void Break(Run& r, V& out, const V& keyword) {
  Cx(r).StoreFirstLineOfInstruction(keyword.line_);
  NewTerm(out, keyword.line_, Cx(r).MakeExprBreak());
}
void Continue(Run& r, V& out, const V& keyword) {
  Cx(r).StoreFirstLineOfInstruction(keyword.line_);
  NewTerm(out, keyword.line_, Cx(r).MakeExprContinue());
}
void Exit(Run& r, V& out, const V& keyword) {
  Cx(r).StoreFirstLineOfInstruction(keyword.line_);
  NewTerm(out, keyword.line_, Cx(r).MakeExprExit());
}

// ---- conditions, comparisons, operations -------------------------------------------------------

void Predicate(Run& r, V& out, const V& left, ZOTJubCppParseType::StringsPoolEnum op, const V& right) {
  // Binary terms take the line of their left operand. The operator is named by its position in the
  // shared string pool, and Op fetches the text.
  Cx(r).StoreFirstLineOfInstruction(Tline(left));
  NewTerm(out, Tline(left), Cx(r).MakeExprPredicateOperation(TermOf(left), Op(op), TermOf(right)));
}
void AddIndex(Run& r, const V& index, bool first) {
  Cx(r).StoreFirstLineOfInstruction(Tline(index));
  // The first index opens the list and later ones extend it. IndexedItem or IndexedAffectation
  // closes it, so an index list has to end in one of these.
  if (first) Cx(r).OpenIndexList();
  Cx(r).AddIndexTerm(TermOf(index));
}
void Comparator(Run& r, V& out, const V& left, ZOTJubCppParseType::StringsPoolEnum op, const V& right,
                bool firstLine) {
  // The caller decides whether the line in the context is replaced; the new term gets the left
  // operand's line in both cases.
  if (firstLine) Cx(r).StoreFirstLineOfInstruction(Tline(left));
  NewTerm(out, Tline(left), Cx(r).MakeExprComparator(TermOf(left), Op(op), TermOf(right)));
}
void Comparison(Run& r, V& out, const V& left, const V& right, bool equal, bool firstLine) {
  if (firstLine) Cx(r).StoreFirstLineOfInstruction(Tline(left));
  // Equality takes a flag where Comparator takes an operator text: one builder serves for both
  // equal and different.
  NewTerm(out, Tline(left), Cx(r).MakeExprComparison(TermOf(left), TermOf(right), equal));
}
// The tool is shared, not copied, so a later change through one value shows in the other.
void PassTool(V& out, const V& inner) { out.tool_ = inner.tool_; }
void Operation(Run& r, V& out, const V* left, ZOTJubCppParseType::StringsPoolEnum op, const V& right,
               bool firstLine) {
  const int line = left ? Tline(*left) : Tline(right);
  if (firstLine) Cx(r).StoreFirstLineOfInstruction(line);
  NewTerm(out, line, Cx(r).MakeExprOperation(TermOf(left), Op(op), TermOf(right)));
}
void Cast(Run& r, V& out, const V& term, const V& typeName) {
  Cx(r).StoreFirstLineOfInstruction(Tline(term));
  NewTerm(out, Tline(term), Cx(r).MakeExprCast(TermOf(term), typeName.tool_));
}

// ---- calls, paths, attributes, variables -------------------------------------------------------

void Function(Run& r, V& out, const V& name) {
  Cx(r).StoreFirstLineOfInstruction(Tline(name));
  // Arguments are not parameters of this action: they wait in the open list, filled by
  // FirstArgument and AppendArgument or left empty by OpenEmptyList.
  NewTerm(out, Tline(name), Cx(r).MakeExprFunction(NameOf(name)));
  // Closing has to follow the creation of the call and must happen once per call, or an enclosing
  // call would find the wrong list open. The method and reusable forms do the same.
  Cx(r).CloseParameterList();
}
void ReusableFunction(Run& r, V& out, const V* library, const V& name, const V& lineFrom) {
  static const Text self("this");
  Cx(r).StoreFirstLineOfInstruction(Tline(lineFrom));
  // Without a library the function is looked for under the name "this". The line has its own
  // parameter because the expression may start at the library or at the name.
  NewTerm(out, Tline(lineFrom), Cx(r).MakeExprReusableFunction(library ? NameOf(*library) : self, NameOf(name)));
  Cx(r).CloseParameterList();
}
void ObjectVariable(Run& r, V& out, const V& name) { NewTerm(out, Tline(name), Cx(r).MakeExprVariable(name.tool_)); }
void ReusableMethod(Run& r, V& out, const V& object, const V* library, const V& name) {
  static const Text self("this");
  // The object is already a term, and its line becomes that of the call. Unlike ReusableFunction,
  // this action leaves the context's first line as it is.
  NewTerm(out, Tline(object),
          Cx(r).MakeExprReusableMethod(TermOf(object), library ? NameOf(*library) : self, NameOf(name)));
  Cx(r).CloseParameterList();
}
void Method(Run& r, V& out, const V& object, const V& name) {
  NewTerm(out, Tline(object), Cx(r).MakeExprMethod(TermOf(object), NameOf(name)));
  Cx(r).CloseParameterList();
}
void AttributeByName(Run& r, V& out, const V& object, const V& name) {
  NewTerm(out, Tline(object), Cx(r).MakeExprAttribute(TermOf(object), NameOf(name)));
}
void AttributeByText(Run& r, V& out, const V& object, const V& text) {
  // The attribute name comes from a string value here, and from a tool's name in AttributeByName;
  // the resulting call is the same.
  NewTerm(out, Tline(object), Cx(r).MakeExprAttribute(TermOf(object), TextOf(text)));
}
void Variable(Run& r, V& out, const V& name) { NewTerm(out, Tline(name), Cx(r).MakeExprVariable(name.tool_)); }

// ---- literals ----------------------------------------------------------------------------------

void StringLiteral(Run& r, V& out, const V& text) {
  // A literal sits directly in the fields of its value and has no tool, hence no line of its own.
  // The line is read from the context instead.
  NewTerm(out, Cx(r).literalLine_, Cx(r).MakeExprString(TextOf(text)));
}
void BooleanLiteral(Run& r, V& out, const V& value) {
  NewTerm(out, Cx(r).literalLine_, Cx(r).MakeExprBoolean(value.boolean_));
}
void Dimension(Run& r, V& out, const V& number, const V& unit) {
  // The unit is held in a tool, so it can supply the line. The number is passed as written,
  // together with the unit's name.
  NewTerm(out, Tline(unit), Cx(r).MakeExprDim(number.number_, NameOf(unit)));
}
void RealLiteral(Run& r, V& out, const V& number) {
  NewTerm(out, Cx(r).literalLine_, Cx(r).MakeExprReal(number.number_));
}

// ---- indexed items, matrices, argument lists ---------------------------------------------------

void IndexedItem(Run& r, V& out, const V& name) {
  Cx(r).StoreFirstLineOfInstruction(Tline(name));
  Term variable = Cx(r).MakeExprVariable(name.tool_);
  Cx(r).OpenParameterList();
  // This is the reading counterpart of IndexedAffectation: the indexes alone are the arguments, so
  // indexes 2 and 3 give the list 2, 3. The term is again made before both lists are closed.
  for (const Term& index : Cx(r).GetIndexTerms()) Cx(r).AddParameter(index, 0);
  NewTerm(out, Tline(name), Cx(r).MakeExprMethod(variable, Op(ZOTJubCppParseType::QuickGetItem)));
  Cx(r).CloseParameterList();
  Cx(r).CloseIndexList();
}
// The rows value supplies just the line. The content has been gathered in the context by
// MatrixLine and MatrixElement.
void Matrix(Run& r, V& out, const V& rows) { NewTerm(out, rows.line_, Cx(r).MakeExprMatrix()); }
void MatrixLine(Run& r, const V& rows) {
  Cx(r).CreateNewMatrixLine();
  Cx(r).StoreFirstLineOfInstruction(rows.line_);
}
void MatrixElement(Run& r, const V& element) {
  Cx(r).StoreFirstLineOfInstruction(Tline(element));
  Cx(r).AddMatrixElement(TermOf(element));
}
// A call without arguments still needs a list, since the call builders close one unconditionally.
void OpenEmptyList(Run& r) { Cx(r).OpenParameterList(); }
void AppendArgument(Run& r, const V& list, const V& argument) {
  // Further arguments store the line kept with the list, whereas the first argument stores its
  // own.
  Cx(r).StoreFirstLineOfInstruction(list.line_);
  Cx(r).AddParameter(TermOf(argument), 0);
}
void FirstArgument(Run& r, const V& argument) {
  Cx(r).StoreFirstLineOfInstruction(Tline(argument));
  // Opening must come before adding, otherwise the argument would go to the list of an enclosing
  // construct.
  Cx(r).OpenParameterList();
  Cx(r).AddParameter(TermOf(argument), 0);
}

// ---- local declarations ------------------------------------------------------------------------

void DeclareInitialised(Run& r, V& out, const V& keyword, const V& name, const V& literal) {
  Cx(r).StoreFirstLineOfInstruction(keyword.line_);
  // The tool carries a line and no term, which is how the statement list knows that it has nothing
  // to add.
  NewTool(out, keyword.line_);
  Term declaration = Cx(r).AddParamLocal(NameOf(name), TermOf(literal));
  // The declaration is added here with the flag 1, while ordinary statements are added with 0.
  Cx(r).AddParameter(declaration, 1);
  Cx(r).EndVariableDeclaration();
}
void DeclareTyped(Run& r, V& out, const V& keyword, const V& typeName) {
  Cx(r).StoreFirstLineOfInstruction(keyword.line_);
  NewTool(out, keyword.line_);
  // The vector belongs to the run, so it outlives this call. Assigning replaces its former
  // content, and clearing it at the end leaves no names behind while its storage can be used
  // again.
  std::vector<Text>& pending = r.PendingLocalNames();
  pending = Cx(r).GetLocalVarsToAdd();
  // One declaration can introduce several names: with a and b collected, two locals are made in
  // that order, both from the same type tool. Looping over the copy keeps the loop independent of
  // the context's own list.
  for (const Text& name : pending) Cx(r).AddParameter(Cx(r).AddParamLocal(name, typeName.tool_), 1);
  // Without the reset, the next typed declaration would declare these names again.
  Cx(r).ResetLocalVarsToAdd();
  pending.clear();
  Cx(r).EndVariableDeclaration();
}
// Names are just noted at this point, as their type has not been reduced yet; DeclareTyped
// declares them.
void LocalVariableName(Run& r, const V& name) { Cx(r).AddLocalVariableName(NameOf(name)); }

// ---- error rules -------------------------------------------------------------------------------

void Recover(Run& r, const char* catalog, const char* key) {
  // The run decides whether this recovery may be reported; when it declines, the action ends
  // without an error entry.
  if (!r.TakeRecoveryReport(key)) return;
  Cx(r).RecoverableError(catalog, key, nullptr, Cx(r).Lineno(1));
}
void RecoverAtToken(Run& r, const char* key) {
  if (!r.TakeRecoveryReport(key)) return;
  // The message gets the first character of the current token, not the whole of it: "foo" gives
  // "f". For an empty token the length is 0, so the terminating null is not taken into the text.
  const ZOTUnicodeString first(r.TokenText(), r.TokenText()[0] ? 1 : 0);
  Cx(r).RecoverableError(Kbe, key, &first, Cx(r).Lineno(1));
}

// ---- concept documents, concepts, attributes ---------------------------------------------------

void GlobalVariable(Run& r, const V& type, const V& name, const V* value) {
  Cx(r).CreateKBEGlobalVariable(type.tool_, NameOf(name), TermOf(value));
}
// The type of the concept comes from the body's tool, which UntypedBody, ObjectDeclaration or
// ObjectFormula fills. The last argument is 0 here and 1 for a concept declared inside a child.
void Concept(Run& r, const V& father, const V& body) { Cx(r).CreateKBEConcept(NameOf(father), TypeOf(body), 0); }
void StartConcept(Run& r, const V& name) { Cx(r).StartKBEConcept(NameOf(name)); }
void UntypedBody(Run&, V& out) { NewTool(out); }
void ObjectDeclaration(Run& r, V& out, const V& word, const V& typeName) {
  // The tool is created before the checks, so the value has one on each path. On an error its type
  // stays unset and the parse goes on.
  ZOTJubParseTool& tool = NewTool(out);
  // The word is compared here, not by the grammar, and the comparison is case sensitive: "object"
  // is reported as unexpected.
  if (NameOf(word).ConvertToUTF8() != "Object") {
    const ZOTUnicodeString parameter = NameOf(word);
    Cx(r).RecoverableError(Kbe, "UnexpectedTokenInsteadOfObject", &parameter, Cx(r).Lineno(1));
    return;
  }
  ZOTIJubType_var type = Cx(r).MakeExprType(typeName.tool_);
  // An unresolved type shows up as a type named "Unknown". It is reported and dropped, so that it
  // does not become the type of the concept.
  if (type && type->Name().ConvertToUTF8() == "Unknown") {
    const ZOTUnicodeString parameter = NameOf(typeName);
    Cx(r).RecoverableError(Kbe, "UnknownTypeForObject", &parameter, Cx(r).Lineno(1));
    return;
  }
  tool.termType_ = type;
}
void ObjectFormula(Run& r, V& out, const V& word, const V& typeName, const V& formula) {
  ZOTJubParseTool& tool = NewTool(out);
  if (NameOf(word).ConvertToUTF8() != "Object") {
    // Unlike ObjectDeclaration, a different word is not reported here: the body gets VoidType and
    // no formula is created.
    tool.termType_ = Cx(r).MakeExprType(Text("VoidType"));
    return;
  }
  tool.termType_ = Cx(r).MakeExprType(NameOf(typeName));
  // The returned expression is not used, because here the formula belongs to the object itself;
  // the attribute and child actions create theirs with 0 and pass the result on.
  Cx(r).CreateKBEFormula(TermOf(formula), NameOf(typeName), 1);
}
void Attribute(Run& r, const V& type, const V& name, const V* value, const char* role, const V* concrete,
               const V* last) {
  // Absent optional parts become a null term or an empty text. The null expression marks an
  // attribute that has no formula; FormulaAttribute fills that place.
  Cx(r).CreateKBEAttribute(type.tool_, NameOf(name), TermOf(value), Text(role),
                           concrete ? TextOf(*concrete) : Empty(), ZOTIJubExpression_var(),
                           last ? NameOf(*last) : Empty());
}
void FormulaAttribute(Run& r, const V& type, const V& name, const V& formula, const char* role,
                      const V* concrete) {
  // The formula has to exist first, since the attribute receives its expression. The direct value
  // is then passed as a null term.
  ZOTIJubExpression_var f = Cx(r).CreateKBEFormula(TermOf(formula), NameOf(type), 0);
  Cx(r).CreateKBEAttribute(type.tool_, NameOf(name), Term(), Text(role), concrete ? TextOf(*concrete) : Empty(), f,
                           Empty());
}
void OnDemand(Run& r) { Cx(r).SetNextKBEAttributeOnDemand(); }
void EnumValue(Run& r, const V& literal) { Cx(r).CreateKBEEnumValue(TermOf(literal)); }
void Range(Run& r, const V* minimum, int minimumIncluded, const V* maximum, int maximumIncluded) {
  // A missing bound is passed as a null term, so a range may be open at either end. The two
  // included flags are passed on in any case.
  Cx(r).CreateKBERange(TermOf(minimum), minimumIncluded, TermOf(maximum), maximumIncluded);
}
// Formulas open their sub-expression with 0 first and 1 last, rules with 1 first and 0 last. This
// has to run before the parts of the formula are reduced.
void StartFormula(Run& r) { Cx(r).StartKBESubExpression(0, Empty(), 0, 1); }

// ---- children ----------------------------------------------------------------------------------

void EndOrderedSet(Run& r) { Cx(r).EndKBEOrderedChildrenSet(); }
void StartOrderedSet(Run& r) { Cx(r).StartKBEOrderedChildrenSet(); }
void OrderedSet(Run& r, int ordered, int split) { Cx(r).SetNextOrderedSet(ordered, split); }
void Child(Run& r, const V& type, const V& child, const V* constructor) {
  Cx(r).CreateKBEChildren(NameOf(type), NameOf(child), constructor ? NameOf(*constructor) : Empty(),
                          ZOTIJubExpression_var());
}
void ChildConcept(Run& r, const V& start, const V& body) {
  // The concept is created before the child that uses it as its type. Both calls take the same
  // name, so they must agree on it; the child's own name is left empty.
  Cx(r).CreateKBEConcept(NameOf(start), TypeOf(body), 1);
  Cx(r).CreateKBEChildren(NameOf(start), Empty(), Empty(), ZOTIJubExpression_var());
}
void FormulaChild(Run& r, const V& type, const V& child, const V& formula) {
  ZOTIJubExpression_var f = Cx(r).CreateKBEFormula(TermOf(formula), NameOf(type), 0);
  Cx(r).CreateKBEChildren(NameOf(type), NameOf(child), Empty(), f);
}
void StartChildConcept(Run& r, const V& type, const V& child) {
  Text name = NameOf(type);
  // The name of the nested concept joins type and child: type Wheel and child front give
  // "Wheel_front". It is built in a copy, so the name in the tool is unchanged.
  name.Append(Text("_"));
  name.Append(NameOf(child));
  Cx(r).StartKBEConcept(name);
}
void ConstructorArgument(Run& r, const V& argument, const V& formula) {
  // The rule supplies no type for the argument, so the formula is always created with
  // "ObjectType". Its expression is then added to the constructor being built.
  ZOTIJubExpression_var f = Cx(r).CreateKBEFormula(TermOf(formula), Text("ObjectType"), 0);
  Cx(r).AddToCurrentKBEConstructor(NameOf(argument), f);
}

// ---- rules, calls, properties, dialogs, filters ------------------------------------------------

void DefinedRule(Run& r, const V& block, int onInit) {
  // The flag is narrowed to the byte the context expects, so callers should pass small values such
  // as 0 or 1.
  Cx(r).CreateKBEDefinedRule(TermOf(block), static_cast<unsigned char>(onInit));
}
// A rule without a name starts with an empty text. StartElseBranch makes the same call but with 1
// as the third argument, which sets a branch apart from a new rule.
void StartRule(Run& r, const V* name) { Cx(r).StartKBESubExpression(1, name ? TextOf(*name) : Empty(), 0, 0); }
void ConditionalRule(Run& r) { Cx(r).CreateKBEDefinedRuleOnCondition(); }
void RuleConditionAndBody(Run& r, const V& condition, const V& block) {
  // Condition and block are handed over as a pair, once per branch; the closing else has no
  // condition and goes through RuleFinalElse.
  Cx(r).CreateKBERuleConditionAndBody(TermOf(condition), TermOf(block));
}
void RuleFinalElse(Run& r, const V& block) { Cx(r).CreateKBERuleFinalElse(TermOf(block)); }
void StartElseBranch(Run& r) { Cx(r).StartKBESubExpression(1, Empty(), 1, 0); }
void RuleCall(Run& r, const V& name) { Cx(r).CreateKBERule(NameOf(name)); }
void StartRuleCall(Run& r) { Cx(r).StartKBERule(); }
void RuleArgument(Run& r, const V* name, const V* literal) {
  static const Text constant("<KBEConstant>");
  // An argument is either a name or a literal. A null name puts the fixed marker in its place, and
  // the literal's term then carries the value; with a name given, the term may be null.
  Cx(r).CreateKBERuleArgument(name ? NameOf(*name) : constant, TermOf(literal));
}
void RuleEventArgument(Run& r, const V& name) { Cx(r).CreateKBERuleEventArgument(NameOf(name)); }
void Property(Run& r, const V& name, const V& literal) { Cx(r).CreateKBEProperty(NameOf(name), TermOf(literal)); }
void Dialog(Run& r, const V& name) { Cx(r).CreateKBEDialog(NameOf(name)); }
void StartDialog(Run& r) { Cx(r).StartKBEDialog(); }
void DialogArgument(Run& r, const V& argument, const V* name, const V* literal) {
  static const Text constant("<KBEConstant>");
  // The marker works as in RuleArgument, but a dialog argument also has a name of its own, which
  // is passed first.
  Cx(r).AddToCurrentDialogCall(NameOf(argument), name ? NameOf(*name) : constant, TermOf(literal));
}
void Filter(Run& r, const V& name, const V& argument) { Cx(r).CreateKBEFilter(NameOf(name), NameOf(argument)); }

}  // namespace ZOTJubGrammar
