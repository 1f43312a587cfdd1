// The reductions of the grammar: what each rule's action does, one function per kind of action.
//
// Every function makes the parse tools of the rule's value and calls the parse context of the
// pass. Values are read through Tline/Term/NameOf, which treat a missing tool as an empty one, so
// no value shape reached through error recovery can fault.
//
// Contents (in grammar order): types and signatures; headers, dictionaries and body links;
// blocks and statement lists; if/else and loops; simple statements; conditions, comparisons and
// operations; calls, paths and attributes; literals; index lists, matrices and argument lists;
// local declarations; error rules; concept documents, attributes, children, rules, properties,
// ranges, dialogs and filters.
#pragma once

#include "ZOTJubCppParseType.h"

class ZOTJubParseRun;

namespace ZOTJubGrammar {
using V = ZOTJubCppParseType;
using Run = ZOTJubParseRun;

extern const char* const Kbe;   // catalog of the concept language's error rules
extern const char* const Wib;   // catalog of the include lines' error rules
extern const char* const Input;
extern const char* const Output;
extern const char* const Neutral;

int Tline(const V& v);

// Types and signatures
void TypeKind(V& out, ZOTJubCppParseType::Types kind);
void ArgumentMode(V& out, int mode);
void TypeByKind(Run& r, V& out, const V& kind);
void TypeByTool(Run& r, V& out, const V& name);
void TypeByText(Run& r, V& out, const V& text);
void AddParamEx(Run& r, const V& name, const V& mode, const V& type);
void SetReturnedType(Run& r, const V& type);

// Headers, dictionaries, body links and edits
void MakeRule(Run& r, const V& name);
void MakeCheck(Run& r, const V& name);
void MakeConstraint(Run& r, const V& name);
void MakeFormula(Run& r, const V& name);
void MakeEquation(Run& r, const V& name);
void MakeSignature(Run& r, const V& name);
void ListSignature(Run& r, const V& name);
void ListSignatureMethode(Run& r, const V& name);
void ListSignatureEvent(Run& r, const V& name);
void LinkRuleBody(Run& r, const V& body);
void LinkCheckBody(Run& r, const V& body);
void LinkFormulaBody(Run& r, const V& body);
void LinkEquationBody(Run& r, const V& body);
void MakeFormulaEdit(Run& r, const V& body);
void MakeCheckEdit(Run& r, const V& body);
void MakeEquationEdit(Run& r, const V& body);
void MakeRuleEdit(Run& r, const V& body);
void MakeMatrix(Run& r, const V& matrix);

// Blocks, statement lists and equations
void EmptyProgramBlock(Run& r, V& out);
void ProgramBlock(Run& r, V& out, const V& list);
void EquationsBlock(Run& r, V& out);
void AddListTerm(Run& r, const V& item);
void OpenListWith(Run& r, const V& item);
void SolvedVariable(Run& r, V& out, const V& name, const V& type);
void StatementListAppend(Run& r, V& out, const V& list, const V& statement);
void StatementListStart(Run& r, V& out, const V& statement);
void BlockStart(Run& r, V& out, const V& brace);
void BlockEnd(Run& r, V& out, const V& brace);
void BracedBody(Run& r, V& out, const V& start, const V& list);
void SingleStatementBody(Run& r, V& out, const V& statement);
void EmptyBody(Run& r, V& out, const V& start);

// If/else, loops, implications
void IfThenElse(Run& r, V& out, int node, const V& keyword, const V* condition, const V& thenPart, const V* elsePart);
void ForLoop(Run& r, V& out, const V& keyword, const V& variable, const V& over, const V& body, int kind);
void ForWithInit(Run& r, V& out, const V& keyword, const V& init, const V& condition, const V& body);
void IfThenDeclarative(Run& r, V& out, int line, const V& premise, const V& conclusion);
void FirstLine(Run& r, int line);
void SingleLineIfElse(Run& r, V& out, const V& condition, const V& thenPart, const V& elsePart);

// Simple statements
void SetStatement(Run& r, V& out, const V& keyword, const V& target, const V& value);
void Affectation(Run& r, V& out, const V& target, const V& value);
void PathAffectation(Run& r, V& out, const V& path, const V& value);
void IndexedAffectation(Run& r, V& out, const V& name, const V& value);
void Break(Run& r, V& out, const V& keyword);
void Continue(Run& r, V& out, const V& keyword);
void Exit(Run& r, V& out, const V& keyword);

// Conditions, comparisons, operations
void Predicate(Run& r, V& out, const V& left, ZOTJubCppParseType::StringsPoolEnum op, const V& right);
void AddIndex(Run& r, const V& index, bool first);
void Comparator(Run& r, V& out, const V& left, ZOTJubCppParseType::StringsPoolEnum op, const V& right, bool firstLine);
void Comparison(Run& r, V& out, const V& left, const V& right, bool equal, bool firstLine);
void PassTool(V& out, const V& inner);
void Operation(Run& r, V& out, const V* left, ZOTJubCppParseType::StringsPoolEnum op, const V& right, bool firstLine);
void Cast(Run& r, V& out, const V& term, const V& typeName);

// Calls, paths, attributes, variables
void Function(Run& r, V& out, const V& name);
void ReusableFunction(Run& r, V& out, const V* library, const V& name, const V& lineFrom);
void ObjectVariable(Run& r, V& out, const V& name);
void ReusableMethod(Run& r, V& out, const V& object, const V* library, const V& name);
void Method(Run& r, V& out, const V& object, const V& name);
void AttributeByName(Run& r, V& out, const V& object, const V& name);
void AttributeByText(Run& r, V& out, const V& object, const V& text);
void Variable(Run& r, V& out, const V& name);

// Literals
void StringLiteral(Run& r, V& out, const V& text);
void BooleanLiteral(Run& r, V& out, const V& value);
void Dimension(Run& r, V& out, const V& number, const V& unit);
void RealLiteral(Run& r, V& out, const V& number);

// Indexed items, matrices, argument lists
void IndexedItem(Run& r, V& out, const V& name);
void Matrix(Run& r, V& out, const V& rows);
void MatrixLine(Run& r, const V& rows);
void MatrixElement(Run& r, const V& element);
void OpenEmptyList(Run& r);
void AppendArgument(Run& r, const V& list, const V& argument);
void FirstArgument(Run& r, const V& argument);

// Local declarations
void DeclareInitialised(Run& r, V& out, const V& keyword, const V& name, const V& literal);
void DeclareTyped(Run& r, V& out, const V& keyword, const V& typeName);
void LocalVariableName(Run& r, const V& name);

// Error rules: a recoverable error of the catalog and key, with no parameter or with the first
// character of the current token.
void Recover(Run& r, const char* catalog, const char* key);
void RecoverAtToken(Run& r, const char* key);

// Concept documents, concepts and attributes
void GlobalVariable(Run& r, const V& type, const V& name, const V* value);
void Concept(Run& r, const V& father, const V& body);
void StartConcept(Run& r, const V& name);
void UntypedBody(Run& r, V& out);
void ObjectDeclaration(Run& r, V& out, const V& word, const V& typeName);
void ObjectFormula(Run& r, V& out, const V& word, const V& typeName, const V& formula);
void Attribute(Run& r, const V& type, const V& name, const V* value, const char* role, const V* concrete, const V* last);
void FormulaAttribute(Run& r, const V& type, const V& name, const V& formula, const char* role, const V* concrete);
void OnDemand(Run& r);
void EnumValue(Run& r, const V& literal);
void Range(Run& r, const V* minimum, int minimumIncluded, const V* maximum, int maximumIncluded);
void StartFormula(Run& r);

// Children
void EndOrderedSet(Run& r);
void StartOrderedSet(Run& r);
void OrderedSet(Run& r, int ordered, int split);
void Child(Run& r, const V& type, const V& child, const V* constructor);
void ChildConcept(Run& r, const V& start, const V& body);
void FormulaChild(Run& r, const V& type, const V& child, const V& formula);
void StartChildConcept(Run& r, const V& type, const V& child);
void ConstructorArgument(Run& r, const V& argument, const V& formula);

// Rules, rule calls, properties, dialogs, filters
void DefinedRule(Run& r, const V& block, int onInit);
void StartRule(Run& r, const V* name);
void ConditionalRule(Run& r);
void RuleConditionAndBody(Run& r, const V& condition, const V& block);
void RuleFinalElse(Run& r, const V& block);
void StartElseBranch(Run& r);
void RuleCall(Run& r, const V& name);
void StartRuleCall(Run& r);
void RuleArgument(Run& r, const V* name, const V* literal);
void RuleEventArgument(Run& r, const V& name);
void Property(Run& r, const V& name, const V& literal);
void Dialog(Run& r, const V& name);
void StartDialog(Run& r);
void DialogArgument(Run& r, const V& argument, const V* name, const V* literal);
void Filter(Run& r, const V& name, const V& argument);
}  // namespace ZOTJubGrammar
