// The evaluators of the basic list built-ins.
#include "ZOTListMethods.h"

#include "ZOTFatalError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTIJubMKSUnit.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTParmDictionary.h"
#include "ZOTWIBError.h"

namespace {

constexpr const char* kWib = ZOTGoxEvaluationError::ZOTWibEvaluationErrors_CatalogName;
constexpr const char* kSource = "ZOTListMethods";

ZOTUnicodeString Number(int value) { return ZOTUnicodeString::BuildFromNum(value, "%d"); }

// When the error manager keeps the error instead of throwing it, control comes back here and then
// to the evaluator. That is why each call is followed by an explicit return, break or continue
// wherever the evaluator must not go on.
void Raise(const char* key, std::vector<ZOTUnicodeString> params, const ZOTJubEvalContext* context) {
  ZOTGoxEvaluationError::RaiseEvaluationError(kWib, key, params, context);
}

// The argument parameter at position (1-based), null when missing.
ZOTIJubParm_var Arg(ZOTListValZOTBaseUnknown_var* arguments, int position) {
  // The null test comes first because the size is read from the same pointer. With two arguments,
  // positions 1 and 2 are read, while 0 and 3 give null.
  if (!arguments || position < 1 || position > arguments->Size()) return nullptr;
  return ZOTIJubParm_var((*arguments)[position]);
}

// The first count arguments, or the broken invariant of the evaluator (its text and line).
std::vector<ZOTIJubParm_var> Args(ZOTListValZOTBaseUnknown_var* arguments, int count, const char* condition,
                                  int line) {
  std::vector<ZOTIJubParm_var> parms;
  for (int i = 1; i <= count; ++i) {
    parms.push_back(Arg(arguments, i));
    // Tested right after each argument is read, so the first missing one is reported with the text
    // of the whole condition. The evaluators index the returned vector and dereference its handles
    // without testing them again, so count must cover every position they use.
    if (!parms.back()) ZOTFatalError(condition, kSource, line);
  }
  return parms;
}

// These texts are passed on as the condition of the fatal error. Some differ only in their
// parentheses, so merging two of them would change what an evaluator reports.
constexpr const char* kOne = "parm != NULL_var";
constexpr const char* kTwo = "parm != NULL_var && parm2 != NULL_var";
constexpr const char* kTwoParenthesized = "(parm != NULL_var) && (parm2 != NULL_var)";
constexpr const char* kThree = "(parm != NULL_var) && (parm2 != NULL_var) && (parm3 != NULL_var)";
constexpr const char* kThreePlain = "parm != NULL_var && parm2 != NULL_var && parm3 != NULL_var";

ZOTIList_var ListOf(const ZOTIJubParm_var& parm) { return ListOfArgument(parm); }

// A parameter without a value reads as 0. For an index this matters: AddToListMethod takes 0 as an
// append, while the evaluators that forbid zero in CheckIndexForList raise their index error. The
// parameter itself must not be null.
int IntegerOf(const ZOTIJubParm_var& parm) {
  const ZOTIJubInst_var value = parm->Value();
  return value ? value->AsInteger() : 0;
}

// Temporary geometry going into a list the host stores: raised with the list's name.
bool RaisesTemporaryGeometry(const ZOTIList_var& list, const ZOTBaseUnknown_var& item, const ZOTJubEvalContext* context) {
  // Both conditions are needed: temporary geometry may go into a volatile list, and other items
  // may go into a stored one. True means that the error was raised and came back; the caller
  // decides whether that stops it, as it does for append and set but not for add and insert.
  if (!IsTemporaryGeometry(item) || !IsPersistentList(list)) return false;
  Raise("TempGeometryInPersistentList", {ListDisplayName(list)}, context);
  return true;
}

}  // namespace

void SizeListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                    const ZOTJubEvalContext*) {
  const auto a = Args(arguments, 1, kOne, 817);
  const ZOTIList_var list = ListOf(a[0]);
  // Without a list the result is left as it was, not set to 0.
  if (list && result) result->Valuate(list->Size());
}

// 0 and Size + 1 append, 1 to Size replace; temporary geometry into a stored list is raised
// before the index is looked at and does not stop the call when the raise comes back.
void AddToListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&, const ZOTJubEvalContext* context) {
  const auto a = Args(arguments, 3, kThree, 332);
  const ZOTIList_var list = ListOf(a[0]);
  if (!list) return;
  const ZOTBaseUnknown_var item = PrepareItemForList(list, a[1], context);
  // A null item means that PrepareItemForList has already raised its error, for instance for a
  // list added to itself, so nothing more is raised here.
  if (!item) return;
  RaisesTemporaryGeometry(list, item, context);
  const int index = IntegerOf(a[2]);
  // The range is tested here with 0 allowed. For a list of 3 items, 2 replaces the second, 0 and 4
  // append, and -1 or 5 raises the error with the index and the size 3.
  if (index < 0 || index > list->Size() + 1) {
    Raise("UnableToAddItemToListBecauseOfIndex", {Number(index), Number(list->Size())}, context);
    return;
  }
  if (FAILED(list->SetItem(index, item))) Raise("UnableToAddItemToList", {Number(index)}, context);
}

// Before the item at Index, 1 to Size + 1; temporary geometry into a stored list is raised
// after it was inserted, and stays inserted.
void InsertToListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&,
                        const ZOTJubEvalContext* context) {
  const auto a = Args(arguments, 3, kThree, 380);
  const ZOTIList_var list = ListOf(a[0]);
  if (!list) return;
  const ZOTBaseUnknown_var item = PrepareItemForList(list, a[1], context);
  if (!item) return;
  const int index = IntegerOf(a[2]);
  // A nonzero answer means that the error has already been raised. With 3 items the accepted
  // indices are 1 to 4, and 4 puts the item after the last one.
  if (CheckIndexForList(index, true, list, "UnableToInsertItemToListBecauseOfIndex", context)) return;
  if (FAILED(list->InsertItem(index, item))) Raise("UnableToInsertItemToList", {Number(index)}, context);
  RaisesTemporaryGeometry(list, item, context);
}

// Temporary geometry into a stored list is refused: nothing is appended.
void AppendToListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&,
                        const ZOTJubEvalContext* context) {
  const auto a = Args(arguments, 2, kTwoParenthesized, 424);
  const ZOTIList_var list = ListOf(a[0]);
  if (!list) return;
  const ZOTBaseUnknown_var item = PrepareItemForList(list, a[1], context);
  if (!item || RaisesTemporaryGeometry(list, item, context)) return;
  // Position 0 tells SetItem to append, so no size has to be read and no index checked.
  if (FAILED(list->SetItem(0, item))) Raise("UnableToAppendItemToList", {}, context);
}

// 1 to Size replace, Size + 1 appends; temporary geometry into a stored list is refused.
void SetItemMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&, const ZOTJubEvalContext* context) {
  const auto a = Args(arguments, 3, kThree, 464);
  const ZOTIList_var list = ListOf(a[0]);
  if (!list) return;
  const ZOTBaseUnknown_var item = PrepareItemForList(list, a[1], context);
  // This comes before the index is read: a call with both temporary geometry and a bad index
  // reports the geometry only.
  if (!item || RaisesTemporaryGeometry(list, item, context)) return;
  const int index = IntegerOf(a[2]);
  if (CheckIndexForList(index, true, list, "UnableToSetItemToListBecauseOfIndex", context)) return;
  if (FAILED(list->SetItem(index, item))) Raise("UnableToSetItemToList", {Number(index)}, context);
}

// 1 to Size + 1 pass the index check; Size + 1 then fails to be removed. An empty list stops
// at its error.
void RemoveFromListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&,
                          const ZOTJubEvalContext* context) {
  const auto a = Args(arguments, 2, kTwo, 508);
  const ZOTIList_var list = ListOf(a[0]);
  if (!list) return;
  // An empty list must be caught before the index check. With size 0, index 1 equals Size + 1 and
  // would pass that check, then be reported as a failed removal instead of an empty list.
  if (list->Size() == 0) {
    Raise("ListEmpty", {}, context);
    return;
  }
  const int index = IntegerOf(a[1]);
  if (CheckIndexForList(index, true, list, "UnableToRemoveItemFromListBecauseOfIndex", context)) return;
  if (FAILED(list->RemovePosition(index))) Raise("UnableToRemoveItem", {Number(index)}, context);
}

void RemoveAllMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&, const ZOTJubEvalContext* context) {
  const auto a = Args(arguments, 1, kOne, 550);
  const ZOTIList_var list = ListOf(a[0]);
  // A failure is raised only for a real list; an argument that gives none is passed over silently.
  if (list && FAILED(list->RemoveAll())) Raise("UnableToRemoveAllItems", {}, context);
}

// The first occurrence of each item stays, in place.
void RemoveDuplicatesMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&,
                            const ZOTJubEvalContext*) {
  const auto a = Args(arguments, 1, kOne, 606);
  const ZOTIList_var list = ListOf(a[0]);
  if (!list) return;
  // The size is read again on each pass because the inner loop shortens the list. For the items 5,
  // 7, 5, 5 the pass at i = 1 keeps 7, removes position 3 twice and leaves 5, 7.
  for (int i = 1; i <= list->Size() - 1; ++i) {
    ZOTBaseUnknown_var first;
    if (FAILED(list->GetItem(i, first))) continue;
    for (int j = i + 1; j <= list->Size();) {
      ZOTBaseUnknown_var other;
      // All three conditions must hold before j stays where it is. If the removal fails, j still
      // advances, so the loop ends. Positions holding nothing are never equal to each other, so
      // they all stay.
      if (SUCCEEDED(list->GetItem(j, other)) && AreListItemsEqual(first, other) && SUCCEEDED(list->RemovePosition(j)))
        continue;   // the next item moved into j
      ++j;
    }
  }
}

// With a context the item goes to the call's output (the result parameter is not touched).
void GetFromListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                       const ZOTJubEvalContext* context) {
  const auto a = Args(arguments, 2, kTwo, 661);
  const ZOTIList_var list = ListOf(a[0]);
  if (!list) return;
  const int index = IntegerOf(a[1]);
  ZOTBaseUnknown_var item;
  // The answer has three cases: a failure for an index out of range, S_FALSE for a position
  // holding nothing, and success with an item. S_FALSE is a success code, so the FAILED test does
  // not catch it and it needs its own test below.
  const HRESULT read = list->GetItem(index, item);
  if (FAILED(read)) {
    if (list->Size() < 1) Raise("ListEmpty", {}, context);
    else Raise("UnableToGetItemIndexOutOfRange", {Number(index), Number(list->Size())}, context);
    return;
  }
  const ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  if (read == S_FALSE) {
    // An empty position is written to the result as the value of an object parameter without an
    // object. This happens before the context is looked at, so it goes to the result parameter
    // even when there is a context.
    if (result) result->Valuate(factory->CreateObjectParm(nullptr, "", nullptr)->Value());
    return;
  }
  if (context) {
    context->ValuateResult(item, false);
    return;
  }
  if (!result) return;
  // Reached only without a context. A list with no declared type gives the item itself as the
  // value; for a typed list the item is first wrapped in an object parameter and the value of that
  // is used.
  if (list->ListType().IsEmpty()) result->Valuate(ZOTIJubInst_var(item));
  else result->Valuate(factory->CreateObjectParm(nullptr, "", item)->Value());
}

void ReorderListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&,
                       const ZOTJubEvalContext* context) {
  const auto a = Args(arguments, 3, kThreePlain, 750);
  const ZOTIList_var list = ListOf(a[0]);
  if (!list) return;
  const int current = IntegerOf(a[1]), target = IntegerOf(a[2]);
  // The positions are not checked here: MoveItem judges them, and its failure is reported with
  // both numbers.
  if (FAILED(list->MoveItem(current, target))) Raise("UnableToReorder", {Number(current), Number(target)}, context);
}

void SwapListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&, const ZOTJubEvalContext* context) {
  const auto a = Args(arguments, 3, kThreePlain, 779);
  const ZOTIList_var list = ListOf(a[0]);
  if (!list) return;
  const int i = IntegerOf(a[1]), j = IntegerOf(a[2]);
  // Equal indices end the call before the range test, so swapping 9 with 9 in a list of 3 items
  // raises nothing.
  if (i == j) return;
  const int size = list->Size();
  if (i < 1 || i > size || j < 1 || j > size) {
    Raise("UnableToSwap", {Number(i), Number(j)}, context);
    return;
  }
  // Both items are read before either is written; writing position j first would lose the item
  // that has to go to i.
  ZOTBaseUnknown_var first, second;
  list->GetItem(i, first);
  list->GetItem(j, second);
  list->SetItem(j, first);
  list->SetItem(i, second);
}

// The result list holds the same items in a list of its own.
void CopyListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
  const auto a = Args(arguments, 1, kOne, 835);
  // The list is looked up only as a test that the argument gives one; what the result receives is
  // the argument's value.
  if (ListOf(a[0]) && result) result->Valuate(a[0]->Value());
}

// A copy of each argument, in order; the result is valuated also after a failure, with the
// items added before it.
void CreateListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                      const ZOTJubEvalContext* context) {
  // The number of arguments is free here, so Args, which needs a fixed count, is not used and the
  // list and the result are tested directly.
  if (!arguments || !result) ZOTFatalError("(iList != NULL) && (oResult != NULL_var)", kSource, 846);
  const ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  const ZOTIList_var made = factory->CreateList("");
  // Without arguments the call ends here and the result is not valuated, unlike after a failure in
  // the loop.
  if (arguments->Size() == 0) {
    Raise("NoItemToAddToNewList", {}, context);
    return;
  }
  for (int position = 1; position <= arguments->Size(); ++position) {
    const ZOTIJubParm_var argument = Arg(arguments, position);
    // At each turn the new list holds position - 1 items, so position is Size + 1 and SetItem
    // appends. The break keeps this true: going on after a failure would leave the next position
    // beyond the end. If the third argument fails, the result holds the first two.
    if (!argument || FAILED(made->SetItem(position, ZOTBaseUnknown_var(factory->CopyParm(argument, ZOTJub::False))))) {
      Raise("UnableToAddItemToNewList", {Number(position)}, context);
      break;
    }
  }
  result->Valuate(ZOTIJubParm_var(made)->Value());
}

ZOTJub::Boolean CheckMagnitudeSumList(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                      const ZOTJubEvalContext* context) {
  const auto a = Args(arguments, 1, kOne, 1171);
  const ZOTIList_var list = ListOf(a[0]);
  if (!list) return ZOTJub::False;
  const int size = list->Size();
  if (size == 0) {
    Raise("ListEmpty", {}, context);
    return ZOTJub::False;
  }
  // Stands in for the unit of an item that carries none, so such items are compared like the
  // others instead of being skipped.
  const ZOTIJubMKSUnit_var fallback = ZOTParmDictionary::GetVolatileFactory()->CreateMKSUnit();
  ZOTIJubMKSUnit_var first, last;
  for (int position = 1; position <= size; ++position) {
    ZOTBaseUnknown_var item;
    const int read = ReadListItem(list, position, item);
    if (read < 0) {
      Raise("UnableToGetItemIndexOutOfRange", {Number(position), Number(size)}, context);
      return ZOTJub::False;
    }
    if (read == 1) {
      Raise("ListItemNULL", {Number(position)}, context);
      return ZOTJub::False;
    }
    const ZOTIJubMKS_var mks(item);
    last = mks ? mks->GetMKS() : fallback;
    if (!last) last = fallback;
    // The first item sets the reference, and each later one is compared with it, not with its
    // neighbour. The check stops at the first difference.
    if (!first) {
      first = last;
    } else if (first->IsSameUnit(last.get()) != ZOTJub::True) {
      if (ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance()) {
        ZOTWIBError* error = new ZOTJubCompareMKS(first->Name(), ZOTUnicodeString("SumList"), last->Name());
        manager->ErrorThrow(error);
        error->Release();
      }
      return ZOTJub::False;
    }
  }
  // Reached only when all units agree, so a mismatch or a missing item leaves the unit of the
  // result untouched. A result that cannot carry a unit is passed over.
  if (const ZOTIJubMKS_var carrier(result); carrier) carrier->SetMKS(first);
  return ZOTJub::True;
}

// In internal units; the unit is the one the check gave the result.
void SumListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                   const ZOTJubEvalContext* context) {
  const auto a = Args(arguments, 1, kOne, 1100);
  const ZOTIList_var list = ListOf(a[0]);
  if (!list) return;
  // Runs before the sum so that the result has its unit when the value is set. Its answer is not
  // used: when its error comes back, the items are still summed.
  CheckMagnitudeSumList(arguments, result, context);
  const int size = list->Size();
  if (size == 0) {
    Raise("ListEmpty", {}, context);
    return;
  }
  double sum = 0.0;
  // Tells a list whose items add up to 0 from one in which no item could be read.
  int counted = 0;
  for (int position = 1; position <= size; ++position) {
    ZOTBaseUnknown_var item;
    const int read = ReadListItem(list, position, item);
    if (read < 0) {
      Raise("UnableToGetItemIndexOutOfRange", {Number(position), Number(size)}, context);
      // The position is left out and the sum goes on: for 2, an empty position and 3, the error
      // for position 2 is raised and, if it comes back, the result is 5.
      continue;
    }
    if (read == 1) {
      Raise("ListItemNULL", {Number(position)}, context);
      continue;
    }
    sum += ZOTIJubParm_var(item)->AsReal();   // an item that is no parameter: the null-handle error
    ++counted;
  }
  if (counted == 0) {
    // The list has positions but none gave an item. The result is set to 0 so that it does not
    // keep an earlier value.
    Raise("SumIsNull", {}, context);
    if (result) result->Valuate(0.0);
    return;
  }
  if (result) result->Valuate(sum);
}

void IndexOfListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                       const ZOTJubEvalContext*) {
  const auto a = Args(arguments, 3, "listeParm != NULL_var && eltParm != NULL_var && indexParm != NULL_var", 2142);
  const ZOTIList_var list = ListOf(a[0]);
  if (!result) return;
  // The sought element is passed as the parameter itself, not as its value, and the index goes to
  // Locate unchecked. Without a list the answer is 0.
  result->Valuate(list ? list->Locate(ZOTBaseUnknown_var(a[1]), IntegerOf(a[2])) : 0);
}

void OptimizeComputationPerformancesMethod(ZOTListValZOTBaseUnknown_var*, const ZOTIJubParm_var&,
                                           const ZOTJubEvalContext* context) {
  // Only a context that From recognises as a ZOTJubEvalContextSimple is acted on; for another one
  // the call has no effect.
  if (ZOTJubEvalContextSimple* simple = ZOTJubEvalContextSimple::From(context)) simple->OptimizeComputationPerformance();
}
