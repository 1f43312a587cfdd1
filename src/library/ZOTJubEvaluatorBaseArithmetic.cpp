// Arithmetic of the operator evaluator: Integer (wrapping), Real (with the snapping of "+" and
// "-"), power, division, String concatenation, repetition and removal, Date arithmetic.
//
// An unset operand writes no value and raises nothing; the result parameter is unset so that
// a call evaluated again (in a loop) cannot hand on the value of its previous evaluation.
#include "ZOTJubEvaluatorBaseOps.h"

#include "ZOTGoxEvaluationError.h"
#include "ZOTJubMathRules.h"
#include "ZOTJubUsrAny.h"
#include "ZOTJubValueServices.h"

#include <string>

namespace ZOTJubOperator {
namespace {
using Raise = ZOTGoxEvaluationError;

// A repeated text longer than this is refused rather than allocated.
constexpr long long MaxRepeatedBytes = 256LL * 1024 * 1024;

// Raises an error by its key in the Wib catalogue; params fills in the message where it needs
// values. The call can return, when a silencing scope holds the error, so callers must still leave
// the result in a defined state.
void RaiseWib(const char* key, const ZOTJubEvalContext* context, const std::vector<ZOTUnicodeString>* params = nullptr) {
  Raise::RaiseEvaluationError(Raise::ZOTWibEvaluationErrors_CatalogName, key, params, context);
}

// These three readers expect a set operand. DoArithmetic tests someUnset before any path that
// reaches them.
int Int(const Operands& o, int i) { return o.value[i]->AsInteger(); }
double Real(const Operands& o, int i) { return o.value[i]->AsReal(); }
ZOTUnicodeString Text(const Operands& o, int i) { return o.value[i]->AsString(); }

// a + b made at its final size: a loop that grows a text copies it once a step.
ZOTUnicodeString Concatenate(const ZOTUnicodeString& a, const ZOTUnicodeString& b) {
  std::string out;
  out.reserve(a.GetLengthInByteOfUTF8() + b.GetLengthInByteOfUTF8());
  out.append(a.ConvertToUTF8()).append(b.ConvertToUTF8());
  return ZOTUnicodeString(std::move(out));
}

// Text operands + text operands, reading the text a value holds in place.
ZOTUnicodeString Concatenate(const Operands& o) {
  // The direct path needs both operands to be ZOTJubUsrAny values of kind String. If either is
  // not, both are read through AsString instead, with the same joining afterwards.
  const auto* left = ZOTDynamicCast<const ZOTJubUsrAny>(o.value[0].get());
  const auto* right = ZOTDynamicCast<const ZOTJubUsrAny>(o.value[1].get());
  if (left && right && left->Kind() == ZOTJubValueKind::String && right->Kind() == ZOTJubValueKind::String)
    return Concatenate(left->GetData().text, right->GetData().text);
  return Concatenate(Text(o, 0), Text(o, 1));
}

void DoPower(const Operands& o, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  double r = 0;
  // Success returns from inside the switch; the three error cases leave it and share the Unset
  // below, reached when the raise returns.
  switch (ZOTJubPower(Real(o, 0), Real(o, 1), r)) {
    case ZOTJubPowerStatus::Ok: result->Valuate(r); return;
    case ZOTJubPowerStatus::ZeroToNegativeWhole: RaiseWib("OperatorPowErrorCase1", context); break;
    case ZOTJubPowerStatus::NegativeToPositiveFraction: RaiseWib("OperatorPowErrorCase2", context); break;
    case ZOTJubPowerStatus::NonPositiveToNegativeFraction: RaiseWib("OperatorPowErrorCase3", context); break;
  }
  // A silencing scope kept the error.
  result->Unset();
}

void DoDivide(const Operands& o, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  double r = 0;
  if (ZOTJubDivide(Real(o, 0), Real(o, 1), r)) {
    result->Valuate(r);
    return;
  }
  // The result is written before the error is raised, so it is in place whether or not the raise
  // returns. Negative zero also compares equal to 0 and takes the first branch.
  if (r == 0) result->Valuate(0);
  else result->Valuate(r);
  Raise::RaiseEvaluationError(Raise::ZOTGoxEvaluationErrors_CatalogName, "DividedBy0", nullptr, context);
}

// Date - TIME: truncated toward zero, never below the Date 0.
void DoDateMinusTime(const Operands& o, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  // The difference is made in double, so it cannot overflow an int. The time is rounded first:
  // Date 100 minus 2.5 becomes 100 - 3 = 97.
  double d = static_cast<double>(Int(o, 0)) - RoundHalfAwayFromZero(Real(o, 1));
  int seconds = 0;
  // A negative difference skips the conversion and leaves seconds at 0, so Date 10 minus 15 gives
  // 0. Subtracting a negative time can exceed the int range: 2147483640 minus -100 is 2147483740,
  // which raises the error and unsets the result.
  if (!(d < 0) && !ZOTJubDoubleToInt(d, seconds)) {
    RaiseWib("IntegerOverflowError", context);
    result->Unset();
    return;
  }
  result->Valuate(seconds);
}
}  // namespace

void RepeatText(const ZOTUnicodeString& text, int count, const ZOTIJubParm_var& result,
              const ZOTJubEvalContext* context) {
  // A zero or negative count is not an error: the result is a set but empty text, not an unset
  // one.
  if (count <= 0 || text.IsEmpty()) {
    result->Valuate(ZOTUnicodeString());
    return;
  }
  const std::string& bytes = text.ConvertToUTF8();
  // Computed in long long before anything is allocated. A text of 1000 bytes repeated 300000 times
  // needs 300000000 bytes, over the limit of 268435456, and is refused; a total of exactly the
  // limit is accepted. Sizes are in UTF-8 bytes, not characters.
  long long total = static_cast<long long>(bytes.size()) * count;
  if (total > MaxRepeatedBytes) {
    std::vector<ZOTUnicodeString> params{ZOTUnicodeString::BuildFromNum(total),
                                         ZOTUnicodeString::BuildFromNum(MaxRepeatedBytes)};
    RaiseWib("StringRepetitionTooLong", context, &params);
    result->Unset();
    return;
  }
  std::string out;
  out.reserve(static_cast<std::size_t>(total));
  for (int i = 0; i < count; ++i) out += bytes;
  result->Valuate(ZOTUnicodeString(out));
}

// Works on bare numbers, without operands or context, so it can raise no evaluation error. Signed
// overflow is undefined in C++, hence the service functions instead of plain operators. Any other
// id is handed to DoIntegerOrder as a comparison.
void DoOverIntegers(int id, int a, int b, const ZOTIJubParm_var& result) {
  switch (id) {
    case PlusInteger: result->Valuate(ZOTJubValueServices::IntegerAdd(a, b)); break;
    case MinusInteger: result->Valuate(ZOTJubValueServices::IntegerSub(a, b)); break;
    case TimesInteger: result->Valuate(ZOTJubValueServices::IntegerMul(a, b)); break;
    default: DoIntegerOrder(id, a, b, result); break;
  }
}

// Sum and difference go through their own helpers, which do the snapping; the product is the plain
// one. Other ids go to DoRealOrder.
void DoOverReals(int id, double a, double b, const ZOTIJubParm_var& result) {
  switch (id) {
    case PlusReal: result->Valuate(ZOTJubRealSum(a, b)); break;
    case MinusReal: result->Valuate(ZOTJubRealDifference(a, b)); break;
    case TimesReal: result->Valuate(a * b); break;
    default: DoRealOrder(id, a, b, result); break;
  }
}

// Tells whether an operation can run through DoOverIntegers or DoOverReals, so the lists must
// match what those two handle. Power and Divide also read two Reals but give None: they need the
// context to raise errors, which DoOverReals does not take.
NumberPair ReadsTwoNumbers(int id) {
  switch (id) {
    case PlusInteger: case MinusInteger: case TimesInteger: case GreaterInteger: case GreaterEqualInteger:
    case LessInteger: case LessEqualInteger:
      return NumberPair::Integers;
    case PlusReal: case MinusReal: case TimesReal: case GreaterReal: case GreaterEqualReal: case LessReal:
    case LessEqualReal:
      return NumberPair::Reals;
    default:
      return NumberPair::None;
  }
}

// Returns whether the id is an arithmetic one, not whether it succeeded: true also covers unset
// operands and raised errors. On false the result is untouched. A new operation belongs in both
// switches: missing from the first it is refused, missing from the second it returns true without
// writing a result.
bool DoArithmetic(int id, const Operands& o, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  switch (id) {
    case Power: case PlusInteger: case PlusReal: case PlusString: case PlusStringReal: case PlusRealString:
    case PlusStringBoolean: case PlusBooleanString: case TimesIntegerString: case TimesStringInteger:
    case MinusInteger: case MinusReal: case MinusString: case NegateInteger: case NegateReal:
    case TimesInteger: case TimesReal: case Divide: case PlusDateTime: case MinusDateTime: case MinusDateDate:
      break;
    default:
      return false;
  }
  // Comes after the first switch, so an id that is not arithmetic still returns false when an
  // operand is unset.
  if (o.someUnset) {
    result->Unset();
    return true;
  }
  switch (id) {
    case Power: DoPower(o, result, context); break;
    case Divide: DoDivide(o, result, context); break;
    case PlusInteger: case MinusInteger: case TimesInteger: DoOverIntegers(id, Int(o, 0), Int(o, 1), result); break;
    // Both Dates are read as Integers and the result is their difference: 1000 minus 400 gives
    // 600.
    case MinusDateDate: result->Valuate(ZOTJubValueServices::IntegerSub(Int(o, 0), Int(o, 1))); break;
    case NegateInteger: result->Valuate(ZOTJubValueServices::IntegerNeg(Int(o, 0))); break;
    case PlusReal: case MinusReal: case TimesReal: DoOverReals(id, Real(o, 0), Real(o, 1), result); break;
    case NegateReal: result->Valuate(-Real(o, 0)); break;
    case PlusString: result->Valuate(Concatenate(o)); break;
    // The operand that is not text is added in its displayed form, and the operands keep their
    // order. The right one is shown through its parameter, the left one below through its value.
    case PlusStringReal:
    case PlusStringBoolean: result->Valuate(Text(o, 0) + o.parm[1]->Show()); break;
    case PlusRealString:
    case PlusBooleanString: result->Valuate(o.value[0]->AsDisplayString() + Text(o, 1)); break;
    // RepeatText takes the text first, so the operands are swapped here: 3 * "ab" and "ab" * 3
    // both give "ababab".
    case TimesIntegerString: RepeatText(Text(o, 1), Int(o, 0), result, context); break;
    case TimesStringInteger: RepeatText(Text(o, 0), Int(o, 1), result, context); break;
    // Removal is replacement by an empty text: the right operand is taken out of the left one.
    case MinusString: result->Valuate(Text(o, 0).ReplaceAll(Text(o, 1), ZOTUnicodeString())); break;
    // The sum is handed over as a double: Date 100 plus 2.5 gives 100 + 3 = 103.
    case PlusDateTime:
      result->Valuate(static_cast<double>(Int(o, 0)) + RoundHalfAwayFromZero(Real(o, 1)));
      break;
    case MinusDateTime: DoDateMinusTime(o, result, context); break;
    default: break;
  }
  return true;
}
}  // namespace ZOTJubOperator
