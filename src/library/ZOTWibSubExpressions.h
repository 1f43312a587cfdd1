// The sub-expressions of built-in calls: the list and query built-ins take a text of the
// language as an argument (a condition an item must fulfil, a two-input condition, a formula
// computed on each item, a program that turns an item into an output). These services turn such
// a text into an in-memory expression of a fixed signature whose argument x is the item (and y
// the second input or the output), check the literal type names and texts of the calls when
// they are parsed, and run a program over the items of a list for Sort, AdvancedSort and Extract.
//
// Every service takes a mode: 0 while a built-in is evaluated (errors are evaluation errors,
// located by the context's source, line -1), non-zero while a call is parsed (errors are parse
// errors ZOTJubParseMultiLevel at line 0 that keep the catalog, the key and the parameters of the
// check). Inside a kept-errors scope a raise returns and the caller goes on as its comment says.
//
// The parameter texts of the four builders (every one ends with a line feed):
//   condition             (x : #In "T") : VoidType           a check
//   two-input condition   (x : #In T1, y : #In T2) : VoidType   a check (y only with T2)
//   formula               (x : #In T) : R                      a formula
//   program               (x : #In T, y : #Out R) : VoidType   a program (y only with R)
//
// Contents and sources
//   literal arguments, type look-up, errors, item types, the builders ..... ZOTWibSubExpressions.cpp
//   the term checks of built-in calls, their bodies, the operator checks ... ZOTWibTermChecks.cpp
//   the program run over the items of a list .............................. ZOTWibListProgramEngine.cpp
#pragma once

#include "ZOTIJubExpression.h"
#include "ZOTIJubTerm.h"
#include "ZOTIList.h"
#include "ZOTIType.h"
#include "ZOTJubEvalContext.h"

#include <vector>

// ==== sub-expression services (ZOTWibSubExpressions.cpp) ======================================

// True when the argument of the call at the 1-based position is a literal (a constant formal
// variable): text is its value's text. False and an empty text otherwise. A null term is a
// broken invariant.
bool GetLiteralStringArgument(const ZOTIJubTerm_var& term, int position, ZOTUnicodeString& text);
// True when the argument at position is a formal variable (constant or not): type is the type
// of its value parameter (null when it answers none). False and null otherwise.
bool GetArgumentType(const ZOTIJubTerm_var& term, int position, ZOTIType_var& type);

// The type named name in the type dictionary, else in the language's dictionary; null after
// reporting key (catalog "ZOTWibEvaluationErrors", the name as parameter) when there is none or
// the name is empty. Null without a report when there is no type dictionary.
ZOTIType_var FindTypeOrReport(int mode, const ZOTUnicodeString& name, const char* key,
                              const ZOTJubEvalContext* context);
// The same, the report with two parameters: operation, then name.
ZOTIType_var FindTypeOrReportWithOperation(int mode, const ZOTUnicodeString& operation, const ZOTUnicodeString& name,
                                           const char* key, const ZOTJubEvalContext* context);

// Raises the text of key of catalog with params, followed by ": <detail>" when detail is not
// empty (an empty text when the catalog does not load): an evaluation error in mode 0, a parse
// error otherwise (written after "> Parse ERROR  " to the engine's output while parse tracing
// is on). Returns only inside a kept-errors scope.
void RaiseSubExpressionError(int mode, const char* catalog, const char* key,
                             const std::vector<ZOTUnicodeString>& params, const ZOTJubEvalContext* context,
                             const ZOTUnicodeString& detail = ZOTUnicodeString());

// Non-zero when item is of the language type that type designates, or of a subtype.
int IsItemOfType(const ZOTIType_var& type, const ZOTBaseUnknown_var& item);

// The builders: true when the text is usable. Condition, two-input condition and program build
// nothing from an empty text (true, expression untouched). The expression is made with an empty
// name and comment, gets the includes handed to sub-expressions, and is parsed: a text that
// cannot be evaluated reports key (catalog "ZOTWibEvaluationErrors", the text as parameter, the
// first parse error's message as detail) and answers false, the expression kept. With parseNow
// the answer is then that of the expression's ParseSubExpression (no report of its own).
bool CreateConditionSubExpression(int mode, const ZOTIType_var& type, const ZOTUnicodeString& text, const char* key,
                                  const ZOTJubEvalContext* context, ZOTIJubExpression_var& expression, bool parseNow);
bool CreateFormulaSubExpression(int mode, const ZOTIType_var& inputType, const ZOTIType_var& resultType,
                                const ZOTUnicodeString& text, const char* key, const ZOTJubEvalContext* context,
                                ZOTIJubExpression_var& expression, bool parseNow);
bool CreateTwoInputConditionSubExpression(int mode, const ZOTIType_var& firstType, const ZOTIType_var& secondType,
                                          const ZOTUnicodeString& text, const char* key,
                                          const ZOTJubEvalContext* context, ZOTIJubExpression_var& expression,
                                          bool parseNow);
bool CreateProgramSubExpression(int mode, const ZOTIType_var& inputType, const ZOTIType_var& outputType,
                                const ZOTUnicodeString& text, const char* key, const ZOTJubEvalContext* context,
                                ZOTIJubExpression_var& expression, bool parseNow);

// ==== term checks and operator checks (ZOTWibTermChecks.cpp) ==================================
// Each check answers S_OK and gives its verdict in accepted; a refusal has reported its error
// (mode 1, no context). Only literal arguments are checked; positions are 1-based, the object of
// a method call counting as 1. A null term is a broken invariant.

// One literal type name at position; an empty one is accepted when emptyAccepted.
HRESULT CheckTermTypeNameArgument(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted, const char* key,
                                  int position, bool emptyAccepted);
// A literal type name at offset + 2 and, when there is one, a literal condition at offset + 3.
HRESULT CheckTermTypeAndCondition(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted, const char* typeKey,
                                  const char* conditionKey, int offset);
// Literal input type, output type and program at offset + 2, + 3, + 4 (offset 1, the form of
// Sort: an empty program is "y=x", then an empty output type the input type).
HRESULT CheckTermTypesAndProgram(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted, const char* inputKey,
                                 const char* outputKey, const char* emptyKey, const char* programKey, int offset);
// Literal type names at 3 and 4 and a two-input condition at 5.
HRESULT CheckTermTwoTypesAndCondition(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted, const char* firstKey,
                                      const char* secondKey, const char* emptyKey, const char* conditionKey);
// A literal type name at 2.
HRESULT CheckTermSecondArgumentType(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted, const char* key);

// The registered checks of the object, find, pointer and list built-ins.
HRESULT CheckTermAccess(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted);
HRESULT CheckTermAccessResource(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted);
HRESULT CheckTermAddExtension(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted);
HRESULT CheckTermIsSupporting(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted);
HRESULT CheckTermListAttributes(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted);
HRESULT CheckTermNew(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted);
HRESULT CheckTermValuatePointer(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted);
HRESULT CheckTermFilter(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted);
HRESULT CheckTermFind(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted);
HRESULT CheckTermQuery(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted);

// ">" and "<" pass; any other operator reports "SortError3" ("AdvancedSortError3" when
// advanced) with the operator, and answers false.
ZOTJub::Boolean CheckSortOperator(int mode, const ZOTUnicodeString& op, int advanced, const ZOTJubEvalContext* context);
// "+", "min" and "max" pass, a String result only "+", any other result needs a Real value
// type; a refusal reports "BadOperatorInCompute", "BadOperatorInComputeForString" or
// "BadReturnedTypeInCompute" (catalog "ZOTGoxEvaluationErrorsTessmark") and answers false. A
// null result type is a broken invariant.
ZOTJub::Boolean CheckComputeOperator(int mode, const ZOTUnicodeString& operation, const ZOTIJubType_var& resultType,
                                     const ZOTJubEvalContext* context);

// ==== list program engine (ZOTWibListProgramEngine.cpp) =======================================
// Runs program (x the item of inputTypeName, y a new parameter of outputTypeName) on every item
// of list of the input type, appending each y to outputs in list order; items of other types
// give no output. The program is compiled once. Which built-in calls says which keys it reports
// (extract wins over advanced; neither: Sort). S_OK when every item was processed; E_FAIL after
// a report (an empty list, a missing type, an empty program, a program that cannot be evaluated,
// an unreadable or empty position), or silently for Sort's empty program. The outputs appended
// before a failure stay. Null lists are a broken invariant.
HRESULT RunListProgramOnItems(const ZOTIList_var& list, const ZOTUnicodeString& inputTypeName,
                              const ZOTUnicodeString& outputTypeName, const ZOTUnicodeString& program,
                              const ZOTIList_var& outputs, int extract, int advanced,
                              const ZOTJubEvalContext* context);
// The same; positions receives, for each output appended, the position in list of its item.
HRESULT RunListProgramOnItems(const ZOTIList_var& list, const ZOTUnicodeString& inputTypeName,
                              const ZOTUnicodeString& outputTypeName, const ZOTUnicodeString& program,
                              const ZOTIList_var& outputs, int extract, int advanced,
                              const ZOTJubEvalContext* context, std::vector<int>* positions);
