// The ordering of items by computed keys, shared by Sort and AdvancedSort, and AdvancedSort.
//
// Every key value stays with the position of its item: the ordering never looks an item up in
// the list again, so equal items, and items equal to others by value, keep their own keys. The
// order is stable: items whose keys are all equal keep the order they had in the list.
#include "ZOTListQueries.h"

#include "ZOTGoxEvaluationError.h"
#include "ZOTListMethods.h"
#include "ZOTParmDictionary.h"
#include "ZOTWibBuiltinArguments.h"
#include "ZOTWibSubExpressions.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

using ZOTWibBuiltins::Parm;
using ZOTWibBuiltins::TextOf;

constexpr const char* kWib = ZOTGoxEvaluationError::ZOTWibEvaluationErrors_CatalogName;
constexpr int kRun = 0;

// A key value read once: a text, a number, or nothing (unset, no parameter, NaN), which comes
// after every value in both directions.
struct KeyValue {
  enum Kind { Text, Number, Nothing } kind = Nothing;
  ZOTUnicodeString text;
  double number = 0.0;
};

KeyValue Read(const ZOTIJubParm_var& parm) {
  KeyValue key;
  const ZOTIJubInst_var value = parm && parm->IsSet() == ZOTJub::True ? parm->Value() : nullptr;
  if (!value) return key;
  const ZOTIJubType_var type = parm->Type();
  if (type && type->IsaKindOf(ZOTParmDictionary::StringType) == ZOTJub::True) {
    key.kind = KeyValue::Text;
    key.text = value->AsString();
    return key;
  }
  key.number = value->AsReal();
  if (!std::isnan(key.number)) key.kind = KeyValue::Number;
  return key;
}

// Negative, zero or positive, in ascending order.
int Compare(const KeyValue& a, const KeyValue& b) {
  if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
  switch (a.kind) {
    case KeyValue::Text: return a.text.SortCompare(b.text);
    case KeyValue::Number: return a.number < b.number ? -1 : b.number < a.number ? 1 : 0;
    case KeyValue::Nothing: return 0;
  }
  return 0;
}

int Direction(const ZOTUnicodeString& op) { return op == "<" ? 1 : -1; }

}  // namespace

std::vector<ZOTBaseUnknown_var> ZOTListOrderByKeys(const ZOTIList_var& list, const std::vector<int>& positions,
                                                   const std::vector<ZOTListSortKey>& keys) {
  std::vector<std::vector<KeyValue>> values(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k)
    for (std::size_t i = 0; i < positions.size(); ++i)
      values[k].push_back(i < keys[k].values.size() ? Read(keys[k].values[i]) : KeyValue());
  std::vector<std::size_t> order(positions.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    for (std::size_t k = 0; k < keys.size(); ++k) {
      const KeyValue &ka = values[k][a], &kb = values[k][b];
      int c = Compare(ka, kb);
      // A missing value stays last whatever the direction.
      if (ka.kind != KeyValue::Nothing && kb.kind != KeyValue::Nothing) c *= keys[k].direction;
      if (c != 0) return c < 0;
    }
    return false;
  });
  std::vector<ZOTBaseUnknown_var> items;
  std::vector<bool> keyed(static_cast<std::size_t>(list->Size()) + 1, false);
  for (std::size_t i : order) {
    const int position = positions[i];
    if (position < 1 || position > list->Size()) continue;
    keyed[static_cast<std::size_t>(position)] = true;
    if (ZOTBaseUnknown_var item = list->Item(position)) items.push_back(item);
  }
  for (int position = 1; position <= list->Size(); ++position)
    if (!keyed[static_cast<std::size_t>(position)])
      if (ZOTBaseUnknown_var item = list->Item(position)) items.push_back(item);
  return items;
}

// AdvancedSort: a key is accepted when its program ran on every item; a key whose program found
// items of other types has fewer values than the list has items and takes no part in the order.
void AdvancedSortListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                            const ZOTJubEvalContext* context) {
  const ZOTIList_var list = ListOfArgument(Parm(arguments, 1));
  const ZOTUnicodeString typeName = TextOf(Parm(arguments, 2));
  const ZOTIList_var operators = ListOfArgument(Parm(arguments, 3)), formats = ListOfArgument(Parm(arguments, 4)),
                     programs = ListOfArgument(Parm(arguments, 5));
  const int n = operators ? operators->Size() : 0, m = formats ? formats->Size() : 0,
            e = programs ? programs->Size() : 0;
  if (n < 1 || m < 1 || e < 1) {
    RaiseSubExpressionError(kRun, kWib, "AdvancedSortListEmpty", {}, context);
    return;
  }
  if (n != m || n != e) {
    RaiseSubExpressionError(kRun, kWib, "AdvancedSortDifferentSize", {}, context);
    return;
  }
  const ZOTIList_var sorted = ZOTListQueries::NewList();
  if (!list) {
    ZOTListQueries::WriteList(result, sorted);
    return;
  }
  std::vector<ZOTListSortKey> keys;
  int accepted = 0;
  for (int k = 1; k <= n; ++k) {
    const ZOTIJubParm_var op(operators->Item(k)), format(formats->Item(k)), program(programs->Item(k));
    if (!op || !format || !program) continue;
    CheckSortOperator(kRun, op->Content(), 1, context);   // kept by a scope: descending
    ZOTListSortKey key;
    key.direction = Direction(op->Content());
    const ZOTIList_var values = ZOTListQueries::NewList();
    if (FAILED(RunListProgramOnItems(list, typeName, format->Content(), program->Content(), values, 0, 1, context)))
      continue;
    ++accepted;
    if (values->Size() != list->Size()) continue;
    for (int i = 1; i <= values->Size(); ++i) key.values.emplace_back(values->Item(i));
    keys.push_back(std::move(key));
  }
  if (accepted == n) {
    std::vector<int> positions(static_cast<std::size_t>(list->Size()));
    std::iota(positions.begin(), positions.end(), 1);
    for (const ZOTBaseUnknown_var& item : ZOTListOrderByKeys(list, positions, keys)) sorted->SetItem(0, item);
  }
  ZOTListQueries::WriteList(result, sorted);
}
