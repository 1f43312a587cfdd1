// The term checks of the list built-ins that take type names and sub-expression texts: run while
// a call is parsed, they look up its literal type names and compile its literal texts as the
// evaluation will, so that a misspelt type or a text that does not parse is a parse error.
#include "ZOTListQueries.h"

#include "ZOTFatalError.h"
#include "ZOTWibSubExpressions.h"

namespace {
constexpr int kParse = 1;

void RequireTerm(const ZOTIJubTerm_var& term) {
  if (!term) ZOTFatalError("iTerm != NULL_var", "ZOTListQueriesChecks", __LINE__);
}
}  // namespace

HRESULT CheckTermAdvancedSort(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted) {
  return CheckTermSecondArgumentType(term, accepted, "AdvancedSortError1");
}

HRESULT CheckTermExtract(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted) {
  return CheckTermTypesAndProgram(term, accepted, "ExtractError1", "ExtractError2", "ExtractError3", "ExtractError", 0);
}

HRESULT CheckTermSplit(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted) {
  return CheckTermTypesAndProgram(term, accepted, "SplitError1", "SplitError2", "SplitError3", "SplitError4", 0);
}

HRESULT CheckTermIntersect(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted) {
  return CheckTermTypeAndCondition(term, accepted, "IntersectError1", "IntersectError2", 1);
}

HRESULT CheckTermSubtract(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted) {
  return CheckTermTypeAndCondition(term, accepted, "SubtractError1", "SubtractError2", 1);
}

HRESULT CheckTermJunction(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted) {
  return CheckTermTwoTypesAndCondition(term, accepted, "JunctionError1", "JunctionError2", "JunctionError3",
                                       "JunctionError4");
}

// The program (the items' own value when empty) with its types, then the operator.
HRESULT CheckTermSort(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted) {
  CheckTermTypesAndProgram(term, accepted, "SortError1", "SortError2", "SortError3", "SortError", 1);
  ZOTUnicodeString op;
  if (GetLiteralStringArgument(term, 2, op) && !CheckSortOperator(kParse, op, 0, nullptr)) accepted = ZOTJub::False;
  return S_OK;
}

// The item type at 2 and, when it is found, the program at 3 (an empty one builds nothing).
HRESULT CheckTermApply(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted) {
  RequireTerm(term);
  accepted = ZOTJub::True;
  ZOTUnicodeString name, program;
  if (!GetLiteralStringArgument(term, 2, name) || !GetLiteralStringArgument(term, 3, program)) return S_OK;
  const ZOTIType_var type = FindTypeOrReport(kParse, name, "ApplyError1", nullptr);
  ZOTIJubExpression_var built;
  if (!type || !CreateProgramSubExpression(kParse, type, nullptr, program, "ApplyError2", nullptr, built, true))
    accepted = ZOTJub::False;
  return S_OK;
}

// The operation at 2, the item type at 3 (the Result's type when empty) and the formula at 4
// ("x" when empty), against the type of the Result variable at 5.
HRESULT CheckTermCompute(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted) {
  RequireTerm(term);
  accepted = ZOTJub::True;
  ZOTUnicodeString operation, name, formula;
  ZOTIType_var resultType;
  if (!GetLiteralStringArgument(term, 2, operation) || !GetLiteralStringArgument(term, 3, name) ||
      !GetLiteralStringArgument(term, 4, formula) || !GetArgumentType(term, 5, resultType) || !resultType)
    return S_OK;
  if (name.IsEmpty()) name = resultType->Name();
  if (formula.IsEmpty()) formula = "x";
  if (!CheckComputeOperator(kParse, operation, ZOTIJubType_var(resultType), nullptr)) {
    accepted = ZOTJub::False;
    return S_OK;
  }
  const ZOTIType_var type = FindTypeOrReportWithOperation(kParse, operation, name, "ErrorInComputeWrongType", nullptr);
  ZOTIJubExpression_var built;
  if (!type || !CreateFormulaSubExpression(kParse, type, resultType, formula, "ErrorInComputeCanNotBeEvaluated",
                                           nullptr, built, true))
    accepted = ZOTJub::False;
  return S_OK;
}
