// Group, Init, NumbersBetween, NumbersBetweenByStep, QuickGetItem and QuickSetItem: lists made or
// filled without a sub-expression, and items of nested lists reached through several indices.
#include "ZOTListQueries.h"

#include "ZOTGoxEvaluationError.h"
#include "ZOTIWibResources.h"
#include "ZOTJubExprServices.h"
#include "ZOTListMethods.h"
#include "ZOTParmDictionary.h"
#include "ZOTWibBuiltinArguments.h"
#include "ZOTWibListServices.h"

#include <cmath>

namespace {

using ZOTWibBuiltins::IntegerOf;
using ZOTWibBuiltins::Parm;
using ZOTWibBuiltins::RealOf;

// More values than a list of generated numbers may hold: a bound or a step that would give more
// is refused instead of exhausting the memory.
constexpr double kMostNumbers = 10000000.0;

ZOTUnicodeString Number(int value) { return ZOTUnicodeString::BuildFromNum(value, "%d"); }

void Raise(const char* key, const std::vector<ZOTUnicodeString>& params, const ZOTJubEvalContext* context) {
  ZOTWibBuiltins::Raise(key, params, context);
}

ZOTIJubParmFactory_var Factory() { return ZOTParmDictionary::GetVolatileFactory(); }

// The flag of an optional Boolean argument: true when it is left out; otherwise true only for
// the value true.
bool FlagOrTrue(const ZOTIJubParm_var& parm) {
  if (!parm) return true;
  const ZOTIJubInst_var value = parm->IsSet() == ZOTJub::True ? parm->Value() : nullptr;
  return value && value->AsBoolean() == ZOTJub::True;
}

// The type of the generated numbers: that of the bound's parameter (a length gives lengths), Real
// for an integer bound (the values are reals).
ZOTIJubType_var NumbersType(const ZOTIJubParm_var& bound) {
  const ZOTIJubType_var type = bound ? bound->Type() : nullptr;
  if (!type || type->IsaKindOf(ZOTParmDictionary::RealType) != ZOTJub::True ||
      type->IsaKindOf(ZOTParmDictionary::IntegerType) == ZOTJub::True)
    return ZOTParmDictionary::RealType;
  return type;
}

void AppendNumber(const ZOTIList_var& list, const ZOTIJubType_var& type, double value) {
  ZOTIJubParm_var number = Factory()->CreateParm(type, ZOTUnicodeString());
  if (!number) return;
  number->Valuate(value);
  list->SetItem(0, ZOTBaseUnknown_var(number));
}

// The result list of a generator, emptied; null when the result is no list.
ZOTIList_var EmptiedResult(const ZOTIJubParm_var& result) {
  ZOTIList_var list(result);
  if (list) list->RemoveAll();
  return list;
}

// The indices after the first skipped arguments (those that are parameters).
std::vector<int> Indices(ZOTListValZOTBaseUnknown_var* arguments, int skipped) {
  std::vector<int> indices;
  for (int i = skipped + 1; i <= ZOTWibBuiltins::Count(arguments); ++i)
    if (const ZOTIJubParm_var index = Parm(arguments, i)) indices.push_back(IntegerOf(index));
  return indices;
}

// One step down nested lists: the list at index of current; null after raising when index is not
// a position of current or the item there is no list.
ZOTIList_var Descend(const ZOTIList_var& current, int index, const ZOTJubEvalContext* context) {
  const int size = current->Size();
  if (index < 1 || index > size) {
    if (size == 0) Raise("ListEmpty", {}, context);
    else Raise("UnableToGetItemIndexOutOfRange", {Number(index), Number(size)}, context);
    return nullptr;
  }
  const ZOTIList_var inner(current->Item(index));
  if (!inner) Raise("QuickSet", {}, context);
  return inner;
}

// Whether target may take value in place: a plain value of a type value's fits, or a list given
// a list.
bool TakesInPlace(const ZOTIJubParm_var& target, const ZOTIJubParm_var& value) {
  ZOTIParmVariable::ParameterIdentification id = ZOTIParmVariable::Volatile;
  if (FAILED(ZOTJubExprServices::IdentifyParameter(target, id))) return false;
  const bool list = !ZOTIList_var(target).IsNull();
  if (list) return id == ZOTIParmVariable::Volatile && ListOfArgument(value);
  if (id != ZOTIParmVariable::Datum && id != ZOTIParmVariable::Volatile) return false;
  const ZOTIJubType_var own = target->Type(), given = value->Type();
  return own && given && given->IsaKindOf(own) == ZOTJub::True;
}

}  // namespace

// ---- Group ---------------------------------------------------------------------------------------

void GroupListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
  const ZOTIList_var list = ListOfArgument(Parm(arguments, 1));
  if (!list || !ZOTWibBuiltins::AreParms(arguments, 4)) return;
  const ZOTIList_var groups = EmptiedResult(result);
  if (!groups) return;
  const int nb = IntegerOf(Parm(arguments, 2)), size = list->Size();
  const bool adjacent = FlagOrTrue(Parm(arguments, 3)), loop = FlagOrTrue(Parm(arguments, 4));
  if (nb < 1 || size < 1) return;
  const bool chained = adjacent && nb != 1;
  int start = 1;
  bool ended = false;
  while (!ended) {
    const ZOTIList_var group = Factory()->CreateList(ZOTUnicodeString());
    for (int index = start; index - start < nb; ++index) {
      if (index > size) {
        ended = true;
        break;
      }
      group->SetItem(0, list->Item(index));
    }
    if (!chained) start += nb;
    else if (loop || start + nb - 1 != size) start += nb - 1;
    else start += nb;
    if (ended && loop) group->SetItem(0, list->Item(1));
    if (group->Size() > 0) groups->SetItem(0, ZOTBaseUnknown_var(group));
  }
}

// ---- Init ----------------------------------------------------------------------------------------

void InitListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&, const ZOTJubEvalContext* context) {
  if (!ZOTWibBuiltins::AreParms(arguments, 3)) return;
  const ZOTIList_var list = ListOfArgument(Parm(arguments, 1));
  if (!list) return;
  if (ZOTILinkableObject_var(list)) {
    Raise("InitPersist", {}, context);
    return;
  }
  const int count = IntegerOf(Parm(arguments, 2));
  const ZOTIJubParm_var value = Parm(arguments, 3);
  const ZOTIList_var valueList = ListOfArgument(value);
  list->RemoveAll();
  for (int i = 0; i < count; ++i) {
    if (valueList) {
      ZOTIList_var copy;
      if (SUCCEEDED(ZOTWibListServices::CreateVolatileListCopy(valueList, copy)) && copy)
        list->SetItem(0, ZOTBaseUnknown_var(copy));
    } else if (ZOTIJubParm_var copy = Factory()->CopyParm(value, ZOTJub::False)) {
      list->SetItem(0, ZOTBaseUnknown_var(copy));
    }
  }
}

// ---- NumbersBetween, NumbersBetweenByStep --------------------------------------------------------

void NumbersBetweenListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                              const ZOTJubEvalContext* context) {
  if (!ZOTWibBuiltins::AreParms(arguments, 3)) return;
  const ZOTIList_var numbers = EmptiedResult(result);
  if (!numbers) return;
  double a = RealOf(Parm(arguments, 1)), b = RealOf(Parm(arguments, 2));
  const int n = IntegerOf(Parm(arguments, 3));
  const bool included = FlagOrTrue(Parm(arguments, 4));
  if (n < 0 || n > kMostNumbers) {
    Raise("NumbersBetweenWrongNumber", {}, context);
    return;
  }
  if (n == 0) return;
  if (!included) {
    const double d = (b - a) / (n + 1);
    a += d;
    b -= d;
  }
  const double step = n == 1 ? 0.0 : (b - a) / (n - 1);
  const ZOTIJubType_var type = NumbersType(Parm(arguments, 2));
  for (int k = 0; k < n; ++k) {
    double v = a + k * step;
    if (k == n - 1 && ((step >= 0 && v > b) || (step < 0 && v < b))) v = b;
    AppendNumber(numbers, type, v);
  }
}

// The step goes the way from the lower bound to the upper bound whatever its sign.
void NumbersBetweenByStepListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                    const ZOTJubEvalContext* context) {
  if (!ZOTWibBuiltins::AreParms(arguments, 3)) return;
  const ZOTIList_var numbers = EmptiedResult(result);
  if (!numbers) return;
  double a = RealOf(Parm(arguments, 1)), b = RealOf(Parm(arguments, 2)), s = RealOf(Parm(arguments, 3));
  const bool included = FlagOrTrue(Parm(arguments, 4));
  if (s == 0.0 || !std::isfinite(a) || !std::isfinite(b) || !std::isfinite(s)) {
    Raise("NumbersBetweenWrongStep", {}, context);
    return;
  }
  if (std::fabs(s) > std::fabs(a - b)) return;
  s = b > a ? std::fabs(s) : -std::fabs(s);
  if (!included) {
    a += s;
    b -= s;
  }
  const double range = std::fabs(b - a);
  if (range / std::fabs(s) >= kMostNumbers) {
    Raise("NumbersBetweenWrongStep", {}, context);
    return;
  }
  const ZOTIJubType_var type = NumbersType(Parm(arguments, 1));
  for (int k = 0;; ++k) {
    const double v = a + k * s;
    if (std::fabs(v - a) > range) break;
    AppendNumber(numbers, type, v);
  }
}

// ---- QuickGetItem, QuickSetItem ------------------------------------------------------------------

void QuickGetItemMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext* context) {
  if (ZOTWibBuiltins::Count(arguments) == 2) return GetFromListMethod(arguments, result, context);
  ZOTIList_var current = ListOfArgument(Parm(arguments, 1));
  const std::vector<int> indices = Indices(arguments, 1);
  if (!current || indices.empty()) return;
  for (std::size_t j = 0; j + 1 < indices.size(); ++j)
    if (!(current = Descend(current, indices[j], context))) return;
  const int index = indices.back(), size = current->Size();
  ZOTBaseUnknown_var item;
  const int read = ReadListItem(current, index, item);
  if (read < 0) {
    if (size > 0) Raise("UnableToGetItemIndexOutOfRange", {Number(index), Number(size)}, context);
    else Raise("ListEmpty", {}, context);
    return;
  }
  if (read == 1) {
    Raise("ListItemNULL", {Number(index)}, context);
    return;
  }
  if (context) context->ValuateResult(item, false);
}

// The last index names the item replaced (1 to Size) or appended (Size + 1). An item that is a
// parameter takes the value in place when it can; otherwise the list stores what SetItem would.
void QuickSetItemMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext* context) {
  if (ZOTWibBuiltins::Count(arguments) == 3) return SetItemMethod(arguments, result, context);
  ZOTIList_var current = ListOfArgument(Parm(arguments, 1));
  const ZOTIJubParm_var value = Parm(arguments, 2);
  const std::vector<int> indices = Indices(arguments, 2);
  if (!current || !value || indices.empty()) return;
  for (std::size_t j = 0; j + 1 < indices.size(); ++j)
    if (!(current = Descend(current, indices[j], context))) return;
  const int index = indices.back(), size = current->Size();
  if (index < 1 || index > size + 1) {
    Raise("UnableToSetItemToListBecauseOfIndex", {Number(index), Number(size)}, context);
    return;
  }
  if (index <= size) {
    const ZOTIJubParm_var target(current->Item(index));
    if (target && TakesInPlace(target, value)) {
      target->Valuate(value->Value());
      return;
    }
  }
  const ZOTBaseUnknown_var stored = PrepareItemForList(current, value, context);
  if (stored && FAILED(current->SetItem(index, stored))) Raise("UnableToSetItemToList", {Number(index)}, context);
}
