// The program run over the items of a list, shared by Sort, AdvancedSort and Extract: the program
// is compiled once into a volatile program (x : #In T, y : #Out R) : VoidType, then evaluated
// once per item of the input type by the program's own evaluator.
#include "ZOTWibSubExpressions.h"

#include "ZOTFatalError.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTIJubEvalFunction.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubStream.h"
#include "ZOTListMethods.h"
#include "ZOTParmDictionary.h"

namespace {

constexpr const char* kWib = ZOTGoxEvaluationError::ZOTWibEvaluationErrors_CatalogName;
constexpr int kRun = 0;

// The keys and trace words of the built-in that runs the engine.
struct Caller {
  const char* inputKey;
  const char* outputKey;
  const char* emptyKey;   // null: no report
  const char* programKey;
  const char* word;
};

// extract is tested first, so a call with both flags set reports as Extract; with neither flag it
// is Sort. The texts follow the order of the fields of Caller.
Caller CallerOf(int extract, int advanced) {
  if (extract) return {"ExtractError1", "ExtractError2", "ExtractError3", "ErrorInExtract", "Extract"};
  if (advanced)
    return {"AdvancedSortError1", "AdvancedSortError2", "AdvancedSortError4", "ErrorInAdvancedSort", "AdvancedSort"};
  // Sort has no key for an empty program, so that case fails without a report.
  return {"SortError1", "SortError2", nullptr, "ErrorInSort", "Sort"};
}

ZOTUnicodeString Number(int value) { return ZOTUnicodeString::BuildFromNum(value, "%d"); }

bool Tracing() { return ZOTJubExprFactory::Current().EvaluationTrace() == 1; }

}  // namespace

// Runs the program without gathering the numbers of the items: the null pointer turns that off.
HRESULT RunListProgramOnItems(const ZOTIList_var& list, const ZOTUnicodeString& inputTypeName,
                              const ZOTUnicodeString& outputTypeName, const ZOTUnicodeString& program,
                              const ZOTIList_var& outputs, int extract, int advanced,
                              const ZOTJubEvalContext* context) {
  return RunListProgramOnItems(list, inputTypeName, outputTypeName, program, outputs, extract, advanced, context,
                               nullptr);
}

// Each evaluated item adds one parameter to outputs and, when asked for, its number to positions,
// so the two grow in step. outputs can be shorter than the list: if only items 1 and 3 of three
// have the input type, positions receives 1 and 3. Neither container is cleared first, and a
// failure halfway leaves the results added so far.
HRESULT RunListProgramOnItems(const ZOTIList_var& list, const ZOTUnicodeString& inputTypeName,
                              const ZOTUnicodeString& outputTypeName, const ZOTUnicodeString& program,
                              const ZOTIList_var& outputs, int extract, int advanced,
                              const ZOTJubEvalContext* context, std::vector<int>* positions) {
  if (!list || !outputs) ZOTFatalError("liste != NULL_var && listesortie!= NULL_var", "ZOTWibListProgramEngine", __LINE__);
  const Caller caller = CallerOf(extract, advanced);
  // Read once, before the program runs. Should the list shrink meanwhile, the negative answer of
  // ReadListItem ends the loop with an index error.
  const int size = list->Size();
  if (size < 1) {
    RaiseSubExpressionError(kRun, kWib, "ListEmpty", {}, context);
    return E_FAIL;
  }
  // The types and the program text are checked before compilation, so a bad call ends at the first
  // problem and leaves outputs untouched.
  const ZOTIType_var input = FindTypeOrReport(kRun, inputTypeName, caller.inputKey, context);
  if (!input) return E_FAIL;
  const ZOTIType_var output = FindTypeOrReport(kRun, outputTypeName, caller.outputKey, context);
  if (!output) return E_FAIL;
  if (program.IsEmpty()) {
    if (caller.emptyKey) RaiseSubExpressionError(kRun, kWib, caller.emptyKey, {ZOTUnicodeString()}, context);
    return E_FAIL;
  }
  ZOTIJubExpression_var compiled;
  if (!CreateProgramSubExpression(kRun, input, output, program, caller.programKey, context, compiled, false))
    return E_FAIL;
  // The compiled expression is asked for its evaluator interface; without one there is nothing to
  // run.
  ZOTIJubEvaluator_var evaluator;
  evaluator = ZOTBaseUnknown_var(compiled);
  if (!evaluator) return E_FAIL;

  const ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  const ZOTIJubType_var outputType(output);
  for (int i = 1; i <= size; ++i) {
    ZOTBaseUnknown_var item;
    const int read = ReadListItem(list, i, item);
    if (read < 0) {
      RaiseSubExpressionError(kRun, kWib, "UnableToGetItemIndexOutOfRange", {Number(i), Number(size)}, context);
      return E_FAIL;
    }
    if (read == 1) {
      RaiseSubExpressionError(kRun, kWib, "ListItemNULL", {Number(i)}, context);
      return E_FAIL;
    }
    // An item of another type is passed over without a report, whereas a null item stops the whole
    // run.
    if (!IsItemOfType(input, item)) continue;
    ZOTIJubParm_var x(item);
    // An item that is already a parameter is assigned as it is; another object is first wrapped in
    // a reference.
    if (!x) x = factory->CreateObjectReference(item);
    if (!x) continue;
    // A new y for each item, so that no result carries over from one evaluation to the next.
    const ZOTIJubParm_var y = factory->CreateParm(outputType, ZOTUnicodeString());
    // Index 0 is x and index 1 is y, the order of the program's signature. Both must be assigned
    // before Evaluate, as y is where the program leaves its result.
    evaluator->Assign(0, x);
    evaluator->Assign(1, y);
    if (Tracing())
      ZOTJubOStream::out << ">> Execution of " << caller.word << " on the " << i << " nth element of the list "
                         << x->Show() << myendl;
    evaluator->Evaluate(context);
    if (Tracing())
      ZOTJubOStream::out << ">> Result of " << caller.word << " on the " << i << " nth element of the list "
                         << x->Show() << " : " << (y ? y->Show() : ZOTUnicodeString()) << myendl;
    outputs->SetItem(0, ZOTBaseUnknown_var(y));
    if (positions) positions->push_back(i);
  }
  // Also reached when no item had the input type; outputs is then as the caller passed it.
  return S_OK;
}
