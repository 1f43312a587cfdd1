// Filter, Extract, Apply and Sort, and what the list built-ins that run texts share.
#include "ZOTListQueries.h"

#include "ZOTFatalError.h"
#include "ZOTIJubEvalFunction.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubStream.h"
#include "ZOTListMethods.h"
#include "ZOTParmDictionary.h"
#include "ZOTWibBuiltinArguments.h"
#include "ZOTWibSubExpressions.h"

namespace {

using ZOTWibBuiltins::Parm;
using ZOTWibBuiltins::TextOf;
using namespace ZOTListQueries;

constexpr const char* kSource = "ZOTListQueries";
constexpr const char* kWib = ZOTGoxEvaluationError::ZOTWibEvaluationErrors_CatalogName;
constexpr int kRun = 0;

ZOTUnicodeString Number(int value) { return ZOTUnicodeString::BuildFromNum(value, "%d"); }

bool Tracing() { return ZOTJubExprFactory::Current().EvaluationTrace() == 1; }

// The first count arguments as parameters, or the broken invariant named by condition.
std::vector<ZOTIJubParm_var> Required(ZOTListValZOTBaseUnknown_var* arguments, int count, const char* condition) {
  std::vector<ZOTIJubParm_var> parms;
  for (int i = 1; i <= count; ++i) {
    // Arguments are numbered from 1 but the vector from 0, so a[0] in the callers is the first
    // argument of the built-in.
    parms.push_back(Parm(arguments, i));
    if (!parms.back()) ZOTFatalError(condition, kSource, __LINE__);
  }
  return parms;
}

// The kept items of Filter's condition over list, into kept.
void FilterItems(const ZOTIList_var& list, const ZOTIType_var& type, const ZOTIJubEvaluator_var& condition,
                 const ZOTIList_var& kept, const ZOTJubEvalContext* context) {
  const ZOTIJubType_var wanted(type);
  // One instance serves the whole loop, so a run of items of the same class is asked only once
  // whether they are objects.
  ItemKinds kinds;
  for (int i = 1; i <= list->Size(); ++i) {
    ZOTBaseUnknown_var item;
    // Failed reads and empty positions are both passed over without an error, unlike in Apply,
    // which reports each.
    if (ReadListItem(list, i, item) != 0) continue;
    const bool object = kinds.IsObject(item);
    // For an object this may be another handle than the item read, namely the one that supports
    // the type. Items of another type give null and are skipped, and the loop goes on.
    const ZOTBaseUnknown_var standing = ItemOfType(item, object, wanted);
    if (!standing) continue;
    const ZOTIJubParm_var x = ItemParameter(standing, object);
    // The one evaluator is used for all items, so x must be assigned before each Evaluate;
    // otherwise the verdict would be that of the previous item.
    condition->Assign(0, x);
    if (object && Tracing())
      ZOTJubOStream::out << ">> Execution of Filter criteria on the " << i << " nth element of the list " << x->Show()
                         << myendl;
    condition->Evaluate(context);
    const bool verdict = Verdict(condition);
    if (object && Tracing())
      ZOTJubOStream::out << ">> Result of Filter criteria on the " << i << " nth element of the list " << x->Show()
                         << (verdict ? " : OK " : " : KO ") << myendl;
    // Position 0 adds at the end, which keeps list order. What is added is the standing item and
    // not x, since for an object x is only a temporary parameter around it.
    if (verdict) kept->SetItem(0, standing);
  }
}

}  // namespace

// ---- shared --------------------------------------------------------------------------------------

namespace ZOTListQueries {

ZOTIList_var NewList() { return ZOTParmDictionary::GetVolatileFactory()->CreateList(ZOTUnicodeString()); }

// Passes on the value held by the list's parameter side. With a null result or list nothing is
// written and the result keeps what it had.
void WriteList(const ZOTIJubParm_var& result, const ZOTIList_var& list) {
  if (result && list) result->Valuate(ZOTIJubParm_var(list)->Value());
}

// Remembers only the last class seen: items of classes A, A, B, A cause three questions, not two.
// Comparing type_info addresses is enough, because a second address for the same class costs one
// more question but never a wrong answer.
bool ItemKinds::IsObject(const ZOTBaseUnknown_var& item) {
  if (!item) return false;
  const std::type_info* kind = &typeid(*item->GetImpl(0));
  if (kind != class_) {
    class_ = kind;
    object_ = !ZOTIJubObject_var(item).IsNull();
  }
  return object_;
}

// The flag must be what ItemKinds or the ZOTIJubObject test says of this item. An item flagged as
// no object that is no parameter either is still wrapped, like an object.
ZOTIJubParm_var ItemParameter(const ZOTBaseUnknown_var& item, bool object) {
  if (!object)
    if (ZOTIJubParm_var parm(item); parm) return parm;
  return ZOTParmDictionary::GetVolatileFactory()->CreateObjectParm(nullptr, ZOTUnicodeString(), item);
}

// For callers that keep no ItemKinds: the item is asked afresh at each call.
ZOTIJubParm_var ItemParameter(const ZOTBaseUnknown_var& item) {
  return ItemParameter(item, !ZOTIJubObject_var(item).IsNull());
}

// A parameter passes when its type is the wanted one or derives from it, and is returned
// unchanged. A null item or type gives null, so callers need only test the result.
ZOTBaseUnknown_var ItemOfType(const ZOTBaseUnknown_var& item, bool object, const ZOTIJubType_var& type) {
  if (!item || !type) return nullptr;
  if (!object) {
    const ZOTIJubParm_var parm(item);
    const ZOTIJubType_var own = parm ? parm->Type() : nullptr;
    return own && own->IsaKindOf(type) == ZOTJub::True ? item : nullptr;
  }
  return ZOTJubSharedServices::IsSupporting(item, type);
}

// A condition that left no result, or a result without a value, counts as false, so its item is
// not kept.
bool Verdict(const ZOTIJubEvaluator_var& condition) {
  const ZOTIJubParm_var verdict = condition->Result();
  const ZOTIJubInst_var value = verdict ? verdict->Value() : nullptr;
  return value && value->AsBoolean() == ZOTJub::True;
}

}  // namespace ZOTListQueries

// ---- Filter --------------------------------------------------------------------------------------

void FilterListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                      const ZOTJubEvalContext* context) {
  const ZOTIList_var list = ListOfArgument(Parm(arguments, 1));
  const ZOTUnicodeString typeName = TextOf(Parm(arguments, 2));
  ZOTUnicodeString condition = TextOf(Parm(arguments, 3));
  // Made before anything can fail: a null list, an unknown type or a condition that does not
  // compile all lead to WriteList with this list still empty.
  const ZOTIList_var kept = NewList();
  {
    // The inner block ends before WriteList, so the debug setting is already restored when the
    // result is written. The type is looked up before recording is turned off.
    const ZOTIType_var type = FindTypeOrReport(kRun, typeName, "FilterError1", context);
    const DebugOff debug(context);
    if (list && type) {
      // An always-true condition lets an empty text take the same path as any other, so the type
      // alone decides which items are kept.
      if (condition.IsEmpty()) condition = "1==1";
      ZOTIJubExpression_var compiled;
      ZOTIJubEvaluator_var evaluator;
      if (CreateConditionSubExpression(kRun, type, condition, "FilterError2", context, compiled, false))
        evaluator = ZOTBaseUnknown_var(compiled);
      // The evaluator is null when the condition did not compile and the error was kept; the items
      // are then not visited at all.
      if (evaluator) FilterItems(list, type, evaluator, kept, context);
    }
  }
  WriteList(result, kept);
}

// ---- Extract -------------------------------------------------------------------------------------

void _extractquery_(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                    const ZOTJubEvalContext* context) {
  const auto a = Required(arguments, 4, "listeIn != NULL_var && typeParm != NULL_var && typeRetour != NULL_var && "
                                        "expression != NULL_var");
  const ZOTIList_var list = ListOfArgument(a[0]);
  const ZOTIList_var outputs = NewList();
  // The return code is not looked at, because whatever reached outputs before an error is written
  // all the same.
  if (list) RunListProgramOnItems(list, TextOf(a[1]), TextOf(a[2]), TextOf(a[3]), outputs, 1, 0, context);
  WriteList(result, outputs);
}

// ---- Apply ---------------------------------------------------------------------------------------

void _computeApply_(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&, const ZOTJubEvalContext* context) {
  const auto a = Required(arguments, 3, "listeIn != NULL_var && typeParm != NULL_var && expression != NULL_var");
  const ZOTIList_var list = ListOfArgument(a[0]);
  const ZOTUnicodeString program = TextOf(a[2]);
  // An argument that holds no list ends the call silently, whereas an existing but empty list is
  // reported just below.
  if (!list) return;
  const int size = list->Size();
  if (size <= 0) {
    RaiseSubExpressionError(kRun, kWib, "ListEmpty", {}, context);
    return;
  }
  const ZOTIType_var type = FindTypeOrReport(kRun, TextOf(a[1]), "ApplyError1", context);
  // The program is tested only after the type lookup, so an unknown type is reported even when the
  // program is empty.
  if (program.IsEmpty() || !type) return;
  ZOTIJubExpression_var compiled;
  if (!CreateProgramSubExpression(kRun, type, nullptr, program, "ErrorInApplyAccess", context, compiled, false)) return;
  ZOTIJubEvaluator_var evaluator;
  evaluator = ZOTBaseUnknown_var(compiled);
  if (!evaluator) return;
  // The bound is the size taken before the first run, whatever the program does to the list
  // meanwhile.
  for (int i = 1; i <= size; ++i) {
    ZOTBaseUnknown_var item;
    // When a scope keeps the error, a failed read or an empty position is reported and the loop
    // goes on to the next item. Only an item of another type ends it.
    const int read = ReadListItem(list, i, item);
    if (read < 0) {
      RaiseSubExpressionError(kRun, kWib, "UnableToGetItemIndexOutOfRange", {Number(i), Number(size)}, context);
      continue;
    }
    if (read == 1) {
      RaiseSubExpressionError(kRun, kWib, "ListItemNULL", {Number(i)}, context);
      continue;
    }
    if (!IsItemOfType(type, item)) break;   // the items after the first of another type are left
    const ZOTIJubParm_var x = ItemParameter(item);
    // The compiled program sees the item as its argument 0, assigned anew before each run as in
    // Filter.
    evaluator->Assign(0, x);
    if (Tracing())
      ZOTJubOStream::out << ">> Execution of Apply on the " << i << " nth element of the list " << x->Show() << myendl;
    evaluator->Evaluate(context);
    if (Tracing())
      ZOTJubOStream::out << ">> End of Apply on the " << i << " nth element of the list " << x->Show() << myendl;
  }
}

// ---- Sort ----------------------------------------------------------------------------------------

void _sortquery_(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                 const ZOTJubEvalContext* context) {
  const auto a = Required(arguments, 5, "listeIn != NULL_var && typeParm != NULL_var && typeRetour != NULL_var && "
                                        "expression != NULL_var && operatorNameParm!= NULL_var");
  const ZOTIList_var list = ListOfArgument(a[0]);
  // The arguments come as operator, type, output type and program, so the operator stands before
  // the type, unlike in Extract.
  const ZOTUnicodeString op = TextOf(a[1]), typeName = TextOf(a[2]);
  ZOTUnicodeString outputName = TextOf(a[3]), program = TextOf(a[4]);
  // Without a program each item is its own key. The output type then defaults to the item type,
  // but one that was given is kept.
  if (program.IsEmpty()) {
    program = "y=x";
    if (outputName.IsEmpty()) outputName = typeName;
  }
  const ZOTIList_var sorted = NewList();
  // A refused operator kept by a scope: the sort goes on in descending order.
  CheckSortOperator(kRun, op, 0, context);
  ZOTListSortKey key;
  // Only "<" sorts upwards; any other text, including a refused one, gives -1.
  key.direction = op == "<" ? 1 : -1;
  const ZOTIList_var values = NewList();
  // Filled by the run below in step with values: the n-th key belongs to the n-th position, which
  // ZOTListOrderByKeys relies on.
  std::vector<int> positions;
  if (list &&
      SUCCEEDED(RunListProgramOnItems(list, typeName, outputName, program, values, 0, 0, context, &positions))) {
    for (int i = 1; i <= values->Size(); ++i) key.values.emplace_back(values->Item(i));
    // If items 1 and 3 of three have the keys 20 and 10, "<" gives item 3, item 1, then the
    // unkeyed item 2. When the run fails nothing is added, so the result is an empty list and not
    // the unsorted one.
    for (const ZOTBaseUnknown_var& item : ZOTListOrderByKeys(list, positions, {key})) sorted->SetItem(0, item);
  }
  WriteList(result, sorted);
}
