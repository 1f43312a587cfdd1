// The list built-ins that run a text of the language on the items of a list (Filter, Extract,
// Apply, Sort, AdvancedSort, Compute, Intersect, Subtract, Junction, Split), the list operators
// + and -, and the list generators and nested accesses (Group, Init, NumbersBetween,
// NumbersBetweenByStep, QuickGetItem, QuickSetItem). Each is an evaluation function of the shape
// BuiltinEvaluationFunction (argument list, result parameter, evaluation context).
//
// A text is compiled once per call (ZOTWibSubExpressions.h) and evaluated once per item by the
// same evaluator, with the item as its argument x: an item that is a parameter is handed over
// itself, an object in a new volatile parameter holding it. Result lists are new lists of the
// volatile parameter factory; a List argument that holds no list gives the empty result list.
// Errors are those of the catalog "ZOTWibEvaluationErrors" (Compute's own of
// "ZOTGoxEvaluationErrorsTessmark"), severity 2, code 0; when a kept-errors scope keeps one, the
// built-in goes on as its comment says. Nothing outlives a call: compiled texts, keys and
// intermediate lists belong to the call that made them.
//
// Contents and sources
//   Filter, Extract, Apply, Sort ........................................... ZOTListQueries.cpp
//   Compute, +, Intersect, Subtract and -, Junction, Split ................. ZOTListComputations.cpp
//   AdvancedSort, the ordering of items by computed keys (Sort's too) ...... ZOTListSort.cpp
//   Group, Init, NumbersBetween, NumbersBetweenByStep, QuickGetItem,
//   QuickSetItem ........................................................... ZOTListGenerators.cpp
//   the term checks of the calls ........................................... ZOTListQueriesChecks.cpp
//   the registration rows .................................................. ZOTListQueriesRows.cpp
#pragma once

#include "ZOTJubEvalContext.h"

#include "ZOTIList.h"
#include "ZOTJubBuiltinFunction.h"
#include "ZOTJubDicoLibraryRows.h"

#include <string_view>
#include <typeinfo>
#include <vector>

#define ZOT_LIST_BUILTIN(name)                                                                   \
  void name(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,            \
            const ZOTJubEvalContext* context)

// ---- queries and transforms (ZOTListQueries.cpp) ----
// Filter (List, Type, Condition): the items of the type that satisfy the condition ("1==1" when
// empty): a parameter item itself, an object item as the object that supports the type. Debug
// recording is off while the condition runs and restored on every way out.
ZOT_LIST_BUILTIN(FilterListMethod);
// Extract (List, Type, TypeOutput, Condition): one output of the output type per item of the
// type, in list order; the outputs made before an error are written.
ZOT_LIST_BUILTIN(_extractquery_);
// Apply (List, Type, Expression): the program on each item of the type, stopping at the first
// item of another type.
ZOT_LIST_BUILTIN(_computeApply_);
// Sort (List, Operator, Type, TypeOutput, Expression): the items ordered by the key the program
// computes for each ("y=x" on the items themselves when empty).
ZOT_LIST_BUILTIN(_sortquery_);

// ---- computations and set operations (ZOTListComputations.cpp) ----
// Compute (List, Operation, Type, Expression, Result out): "+" (sum or concatenation), "min",
// "max" of the formula over the items.
ZOT_LIST_BUILTIN(_compute_);
// List1 + List2: the result parameter becomes List1's items, then List2's.
ZOT_LIST_BUILTIN(_addition_list_);
// Intersect (List1, List2 [, Type [, Expression]]): the items of List1 that List2 locates, then
// filtered by the type and condition when a type is given.
ZOT_LIST_BUILTIN(IntersectListMethod);
// Subtract (List1, List2 [, Type [, Expression]]) and List1 - List2: the items of List1 not in
// their intersection; List1 itself when the intersection is empty.
ZOT_LIST_BUILTIN(SubtractListMethod);
// Junction (List1, List2, TypeList1, TypeList2, Expression): each item of List1 once for every
// item of List2 with which the two-input condition holds.
ZOT_LIST_BUILTIN(JunctionListMethod);
// Split (List1, Type, ReturnType, Expression): the list of distinct outputs, then one list per
// output of the items that gave it.
ZOT_LIST_BUILTIN(SplitListMethod);

// ---- sorting (ZOTListSort.cpp) ----
// AdvancedSort (List1, Type, OperatorList, FormatList, ExpressionList): the items ordered on
// several keys, the first that differs deciding.
ZOT_LIST_BUILTIN(AdvancedSortListMethod);

// One key of an ordering: the key values (parameters) of the keyed items, in the order of
// positions, and the direction (1 ascending, -1 descending).
struct ZOTListSortKey {
  std::vector<ZOTIJubParm_var> values;
  int direction = 1;
};
// The items of list ordered by keys: the items at positions (the keyed ones) by the keys, ties
// keeping list order, then the other items in list order. Every key holds one value per
// position. A String key compares by SortCompare, another by its real value; an unset key (or a
// NaN) comes after every set one in both directions.
std::vector<ZOTBaseUnknown_var> ZOTListOrderByKeys(const ZOTIList_var& list, const std::vector<int>& positions,
                                                   const std::vector<ZOTListSortKey>& keys);

// ---- generators and nested items (ZOTListGenerators.cpp) ----
ZOT_LIST_BUILTIN(GroupListMethod);
ZOT_LIST_BUILTIN(InitListMethod);
ZOT_LIST_BUILTIN(NumbersBetweenListMethod);
ZOT_LIST_BUILTIN(NumbersBetweenByStepListMethod);
ZOT_LIST_BUILTIN(QuickGetItemMethod);
ZOT_LIST_BUILTIN(QuickSetItemMethod);

#undef ZOT_LIST_BUILTIN

// ---- term checks (ZOTListQueriesChecks.cpp) ----
HRESULT CheckTermAdvancedSort(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted);
HRESULT CheckTermApply(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted);
HRESULT CheckTermCompute(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted);
HRESULT CheckTermExtract(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted);
HRESULT CheckTermIntersect(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted);
HRESULT CheckTermJunction(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted);
HRESULT CheckTermSort(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted);
HRESULT CheckTermSplit(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted);
HRESULT CheckTermSubtract(const ZOTIJubTerm_var& term, ZOTJub::Boolean& accepted);

// ---- what the evaluators share (ZOTListQueries.cpp) ----
namespace ZOTListQueries {
// Debug recording off while a call runs; the setting it found is put back on every way out.
class DebugOff {
public:
  explicit DebugOff(const ZOTJubEvalContext* context) : context_(context) {
    if (!context_) return;
    was_ = context_->IsDebugDisabled();
    context_->SetDebugDisabled(true);
  }
  ~DebugOff() {
    if (context_) context_->SetDebugDisabled(was_);
  }
  DebugOff(const DebugOff&) = delete;
  DebugOff& operator=(const DebugOff&) = delete;

private:
  const ZOTJubEvalContext* context_;
  bool was_ = false;
};

// A new empty list of the volatile parameter factory.
ZOTIList_var NewList();
// Valuates result (when given) with list.
void WriteList(const ZOTIJubParm_var& result, const ZOTIList_var& list);
// Whether items are objects (they answer ZOTIJubObject), asked once per class of item: what an
// object answers is what its class answers. One per call.
class ItemKinds {
public:
  bool IsObject(const ZOTBaseUnknown_var& item);

private:
  const std::type_info* class_ = nullptr;
  bool object_ = false;
};
// The item as the parameter handed to a compiled text: a parameter itself, an object in a new
// volatile parameter holding it.
ZOTIJubParm_var ItemParameter(const ZOTBaseUnknown_var& item, bool object);
ZOTIJubParm_var ItemParameter(const ZOTBaseUnknown_var& item);
// The item that stands for itself against type: a parameter (not an object) whose type conforms
// to type, or the object that supports type (ZOTJubSharedServices::IsSupporting); null otherwise.
ZOTBaseUnknown_var ItemOfType(const ZOTBaseUnknown_var& item, bool object, const ZOTIJubType_var& type);
// Whether the verdict of a condition just evaluated is true.
bool Verdict(const ZOTIJubEvaluator_var& condition);
}  // namespace ZOTListQueries

// ---- registration (ZOTListQueriesRows.cpp) ----
// The row of "+" or "-" on two lists (name), at its row number in their table, before the basic
// list rows, and those from Compute to Group after them, in the current package.
void ZOTJubRegisterListOperatorRows(ZOTJubDicoRows::Registrar& registrar, const ZOTIJubType_var& list,
                                    std::string_view name);
void ZOTJubRegisterListQueryRows(ZOTJubDicoRows::Registrar& registrar, const ZOTIJubType_var& list);
// Init in "ZOTPackageMethodList", QuickSetItem and QuickGetItem in no package.
void ZOTJubRegisterListItemRows(ZOTJubDicoRows::Registrar& registrar, const ZOTIJubType_var& list);
