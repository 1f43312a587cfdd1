// The term checks of built-in calls that take a type name or a sub-expression text, the bodies
// they share, and the checks of sort operators and Compute operations. The checks run while a
// call is parsed (mode 1, no context); a type is looked up and a text compiled (parsed at once,
// its own sub-expressions too) only when the call writes it as a literal.
#include "ZOTWibSubExpressions.h"

#include "ZOTFatalError.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTParmDictionary.h"

namespace {

constexpr const char* kSource = "ZOTWibTermChecks";
constexpr const char* kWib = ZOTGoxEvaluationError::ZOTWibEvaluationErrors_CatalogName;
constexpr const char* kTessmark = ZOTGoxEvaluationError::ZOTGoxEvaluationErrorsTessmark_CatalogName;
// The term checks pass this mode with a null context. The two operator checks take their mode and
// context from the caller instead, so they serve evaluation as well as parsing.
constexpr int kParse = 1;

// Each body calls this before it touches the term, because ArgumentCount and the argument readers
// are handed the same handle afterwards.
void RequireTerm(const ZOTIJubTerm_var& term) {
  if (!term) ZOTFatalError("iTerm != NULL_var", kSource, __LINE__);
}

// The number of arguments of the call; a call without an argument list is a broken invariant.
int ArgumentCount(const ZOTIJubTerm_var& term) {
  ZOTIJubTerm::TermList* list = term->SubExpressions();
  if (!list) ZOTFatalError("list != NULL", kSource, __LINE__);
  return list->Size();
}

}  // namespace

// ---- bodies --------------------------------------------------------------------------------------

HRESULT CheckTermTypeNameArgument(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted, const char* key,
                                  int position, bool emptyAccepted) {
  RequireTerm(term);
  accepted = ZOTJub::True;
  ZOTUnicodeString name;
  // A computed argument leaves the verdict True: its value is not known while the call is parsed,
  // so there is nothing to look up yet.
  if (!GetLiteralStringArgument(term, position, name)) return S_OK;
  // This test has to come before the look-up, which reports an empty name as an error.
  if (name.IsEmpty() && emptyAccepted) return S_OK;
  if (!FindTypeOrReport(kParse, name, key, nullptr)) accepted = ZOTJub::False;
  return S_OK;
}

// With offset 0, as Filter, Find and Query pass it, the type name is argument 2 and the condition
// argument 3.
HRESULT CheckTermTypeAndCondition(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted, const char* typeKey,
                                  const char* conditionKey, int offset) {
  RequireTerm(term);
  accepted = ZOTJub::True;
  const int count = ArgumentCount(term);
  ZOTUnicodeString name, condition;
  // The count is tested first, so a position past the end is not read. With offset 0, a call of
  // one argument gives 1 < 2 and is accepted here without a look-up.
  if (count < offset + 2 || !GetLiteralStringArgument(term, offset + 2, name)) return S_OK;
  const ZOTIType_var type = FindTypeOrReport(kParse, name, typeKey, nullptr);
  // The condition's x is declared with this type, so without it there is nothing to compile
  // against. Inside a kept-errors scope the report returns, and the refusal must still be
  // recorded.
  if (!type) {
    accepted = ZOTJub::False;
    return S_OK;
  }
  // The condition is optional, and a computed one is left alone although the type was checked. A
  // literal empty condition builds nothing and is accepted.
  if (count >= offset + 3 && GetLiteralStringArgument(term, offset + 3, condition)) {
    ZOTIJubExpression_var built;
    // The expression serves only to find out whether the text parses. It is dropped with the local
    // variable, and only the answer is kept.
    if (!CreateConditionSubExpression(kParse, type, condition, conditionKey, nullptr, built, true))
      accepted = ZOTJub::False;
  }
  return S_OK;
}

HRESULT CheckTermTypesAndProgram(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted, const char* inputKey,
                                 const char* outputKey, const char* emptyKey, const char* programKey, int offset) {
  RequireTerm(term);
  accepted = ZOTJub::True;
  ZOTUnicodeString inputName, outputName, program;
  // All three must be literals: one computed argument skips the whole check, including the look-up
  // of type names that are literal. Offset 1 reads arguments 3, 4 and 5; offset 0 reads 2, 3 and
  // 4.
  if (!GetLiteralStringArgument(term, offset + 2, inputName) || !GetLiteralStringArgument(term, offset + 3, outputName) ||
      !GetLiteralStringArgument(term, offset + 4, program))
    return S_OK;
  // Sort's defaults, as its evaluation takes them: the items are their own keys.
  if (offset == 1 && program.IsEmpty()) {
    // The defaults are filled in before the look-ups, which would refuse an empty output name.
    // With offset 1, input "T", output "" and program "" become output "T" and program "y=x". When
    // a program is given, an empty output name stays empty and is reported.
    program = "y=x";
    if (outputName.IsEmpty()) outputName = inputName;
  }
  const ZOTIType_var input = FindTypeOrReport(kParse, inputName, inputKey, nullptr);
  // Both look-ups run before either result is tested, so a kept-errors scope collects the reports
  // of two bad names in one pass.
  const ZOTIType_var output = FindTypeOrReport(kParse, outputName, outputKey, nullptr);
  if (!input || !output) {
    accepted = ZOTJub::False;
  } else if (program.IsEmpty()) {
    // Reached only with an offset other than 1, since the defaults above have already replaced an
    // empty program for offset 1.
    RaiseSubExpressionError(kParse, kWib, emptyKey, {ZOTUnicodeString()}, nullptr);
    accepted = ZOTJub::False;
  } else {
    ZOTIJubExpression_var built;
    if (!CreateProgramSubExpression(kParse, input, output, program, programKey, nullptr, built, true))
      accepted = ZOTJub::False;
  }
  return S_OK;
}

HRESULT CheckTermTwoTypesAndCondition(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted, const char* firstKey,
                                      const char* secondKey, const char* emptyKey, const char* conditionKey) {
  RequireTerm(term);
  accepted = ZOTJub::True;
  ZOTUnicodeString firstName, secondName, condition;
  if (!GetLiteralStringArgument(term, 3, firstName) || !GetLiteralStringArgument(term, 4, secondName) ||
      !GetLiteralStringArgument(term, 5, condition))
    return S_OK;
  const ZOTIType_var first = FindTypeOrReport(kParse, firstName, firstKey, nullptr);
  const ZOTIType_var second = FindTypeOrReport(kParse, secondName, secondKey, nullptr);
  ZOTIJubExpression_var built;
  // The short circuit keeps the builder from running with a null type. An empty condition passes
  // the builder, which builds nothing and answers true, so the separate test below is what refuses
  // it.
  if (!first || !second ||
      !CreateTwoInputConditionSubExpression(kParse, first, second, condition, conditionKey, nullptr, built, true))
    accepted = ZOTJub::False;
  // Reported even after a missing type, when a collecting parser goes on.
  if (condition.IsEmpty()) {
    RaiseSubExpressionError(kParse, kWib, emptyKey, {ZOTUnicodeString()}, nullptr);
    accepted = ZOTJub::False;
  }
  return S_OK;
}

HRESULT CheckTermSecondArgumentType(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted, const char* key) {
  return CheckTermTypeNameArgument(term, accepted, key, 2, false);
}

// ---- registered checks ---------------------------------------------------------------------------

HRESULT CheckTermAccess(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted) {
  return CheckTermTypeNameArgument(term, accepted, "AccessError", 3, false);
}
HRESULT CheckTermAccessResource(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted) {
  return CheckTermTypeNameArgument(term, accepted, "AccessResourceBadType", 2, false);
}
HRESULT CheckTermAddExtension(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted) {
  return CheckTermTypeNameArgument(term, accepted, "AddExtensionError1", 2, false);
}
HRESULT CheckTermIsSupporting(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted) {
  return CheckTermTypeNameArgument(term, accepted, "IsASortOfError", 2, false);
}
HRESULT CheckTermListAttributes(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted) {
  // The one registered check that lets a literal empty type name through.
  return CheckTermTypeNameArgument(term, accepted, "ListAttributesError1", 2, true);
}
HRESULT CheckTermNew(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted) {
  return CheckTermTypeNameArgument(term, accepted, "NewError1", 1, false);
}
HRESULT CheckTermValuatePointer(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted) {
  return CheckTermTypeNameArgument(term, accepted, "ValuatePointerError", 4, false);
}
HRESULT CheckTermFilter(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted) {
  return CheckTermTypeAndCondition(term, accepted, "FilterError1", "FilterError2", 0);
}
HRESULT CheckTermFind(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted) {
  return CheckTermTypeAndCondition(term, accepted, "FindError1", "FindError2", 0);
}
HRESULT CheckTermQuery(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted) {
  return CheckTermTypeAndCondition(term, accepted, "QueryError1", "QueryError2", 0);
}

// ---- operators -----------------------------------------------------------------------------------

ZOTJub::Boolean CheckSortOperator(int mode, const ZOTUnicodeString& op, int advanced, const ZOTJubEvalContext* context) {
  // The whole text is compared, so ">=" or " >" is refused.
  if (op == ">" || op == "<") return ZOTJub::True;
  RaiseSubExpressionError(mode, kWib, advanced ? "AdvancedSortError3" : "SortError3", {op}, context);
  return ZOTJub::False;
}

// The tests run in order: operator, String result, Real value type. For a String result, "-"
// reports BadOperatorInCompute, while "min" passes the first test and reports
// BadOperatorInComputeForString.
ZOTJub::Boolean CheckComputeOperator(int mode, const ZOTUnicodeString& operation, const ZOTIJubType_var& resultType,
                                     const ZOTJubEvalContext* context) {
  if (!resultType) ZOTFatalError("typeRetour != NULL_var", kSource, __LINE__);
  if (operation != "+" && operation != "min" && operation != "max") {
    RaiseSubExpressionError(mode, kTessmark, "BadOperatorInCompute", {operation}, context);
    return ZOTJub::False;
  }
  if (resultType->IsaKindOf(ZOTParmDictionary::StringType) == ZOTJub::True) {
    // A String result is settled here and must not reach the Real test below.
    if (operation == "+") return ZOTJub::True;
    RaiseSubExpressionError(mode, kTessmark, "BadOperatorInComputeForString", {operation}, context);
    return ZOTJub::False;
  }
  const ZOTIJubType_var valueType = resultType->ValueType();
  // The value type is compared by identity with the Real type object, and a result type without a
  // value type is refused too. The report names the result type, not its value type.
  if (!valueType || valueType.get() != ZOTParmDictionary::RealType.get()) {
    RaiseSubExpressionError(mode, kTessmark, "BadReturnedTypeInCompute", {resultType->Name()}, context);
    return ZOTJub::False;
  }
  return ZOTJub::True;
}
