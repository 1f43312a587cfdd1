// Comparisons of the operator evaluator: "==" and "<>" on any pair, the ordered comparisons on
// Integer or Date (signed 32-bit), Real (equal within 1e-8 decides first), String and Feature
// (by the address of the objects' implementations). Unset operands give defined answers.
#include "ZOTJubEvaluatorBaseOps.h"

#include "ZOTJubValueServices.h"
#include "ZOTParmDictionary.h"

#include <cstdint>

namespace ZOTJubOperator {
namespace {
bool IsDate(const ZOTIJubInst_var& value) {
  ZOTIJubType_var type = value->Type();
  return !type.IsNull() && ZOTParmDictionary::DateType == type.get();
}

bool IsEnumAgainstString(const ZOTIJubInst_var& a, const ZOTIJubInst_var& b) {
  return a->Kind() == ZOTJubValueKind::Enum && b->Kind() == ZOTJubValueKind::String;
}

// 1 when the two values are equal: Dates by their seconds, an enumeration value and a text by
// the value's name (the rows of Enum against String exist for that), the rest by the value
// services.
int EqualityTest(const ZOTIJubInst_var& a, const ZOTIJubInst_var& b) {
  if (a.IsNull() || b.IsNull()) return 0;
  if (IsDate(a)) return a->AsInteger() == b->AsInteger() ? 1 : 0;
  if (IsEnumAgainstString(a, b)) return a->AsDisplayString() == b->AsString() ? 1 : 0;
  if (IsEnumAgainstString(b, a)) return b->AsDisplayString() == a->AsString() ? 1 : 0;
  return ZOTJubValueServices::RelativeCompare(a, b);
}

enum Order { Greater, GreaterEqual, Less, LessEqual };

template <class T>
bool Ordered(Order order, const T& a, const T& b) {
  switch (order) {
    case Greater: return a > b;
    case GreaterEqual: return a >= b;
    case Less: return a < b;
    case LessEqual: return a <= b;
  }
  return false;
}

bool OrderedReal(Order order, double a, double b) {
  if (ZOTJubValueServices::RelativeCompare(a, b, 1e-8) == 1) return order == GreaterEqual || order == LessEqual;
  return Ordered(order, a, b);
}

std::uintptr_t ImplAddress(const ZOTBaseUnknown_var& object) {
  return reinterpret_cast<std::uintptr_t>(object->GetImpl());
}

void Write(const ZOTIJubParm_var& result, bool answer) { result->Valuate(ZOTJub::FromBool(answer)); }

// The order an ordered comparison asks for; false for another operation.
bool OrderOf(int id, Order& order) {
  switch (id) {
    case GreaterInteger: case GreaterReal: case GreaterString: case GreaterFeature: order = Greater; return true;
    case GreaterEqualInteger: case GreaterEqualReal: case GreaterEqualString: case GreaterEqualFeature:
      order = GreaterEqual;
      return true;
    case LessInteger: case LessReal: case LessString: case LessFeature: order = Less; return true;
    case LessEqualInteger: case LessEqualReal: case LessEqualString: case LessEqualFeature:
      order = LessEqual;
      return true;
    default: return false;
  }
}
}  // namespace

void DoIntegerOrder(int id, int a, int b, const ZOTIJubParm_var& result) {
  Order order;
  if (OrderOf(id, order)) Write(result, Ordered(order, a, b));
}

void DoRealOrder(int id, double a, double b, const ZOTIJubParm_var& result) {
  Order order;
  if (OrderOf(id, order)) Write(result, OrderedReal(order, a, b));
}

bool DoComparison(int id, const Operands& o, const ZOTIJubParm_var& result) {
  if (id == Equal || id == NotEqual) {
    bool equal;
    if (o.firstTwoUnset) equal = true;
    else if (!o.IsSet(0) || !o.IsSet(1)) equal = false;
    else equal = EqualityTest(o.value[0], o.value[1]) == 1;
    Write(result, id == Equal ? equal : !equal);
    return true;
  }

  Order order;
  if (!OrderOf(id, order)) return false;
  if (o.someUnset) {
    Write(result, false);
    return true;
  }
  const ZOTIJubInst_var& a = o.value[0];
  const ZOTIJubInst_var& b = o.value[1];
  switch (id) {
    case GreaterInteger: case GreaterEqualInteger: case LessInteger: case LessEqualInteger:
      DoIntegerOrder(id, a->AsInteger(), b->AsInteger(), result);
      break;
    case GreaterReal: case GreaterEqualReal: case LessReal: case LessEqualReal:
      DoRealOrder(id, a->AsReal(), b->AsReal(), result);
      break;
    case GreaterString: case GreaterEqualString: case LessString: case LessEqualString:
      Write(result, Ordered(order, a->AsString(), b->AsString()));
      break;
    default: {
      ZOTBaseUnknown_var x = a->AsObject(), y = b->AsObject();
      // A Feature without an object has nothing to compare: no answer rather than an old one.
      if (x.IsNull() || y.IsNull()) result->Unset();
      else Write(result, Ordered(order, ImplAddress(x), ImplAddress(y)));
      break;
    }
  }
  return true;
}
}  // namespace ZOTJubOperator
