// The String built-ins of the operator evaluator: the methods Search, Extract, Length,
// NormalizedLength, ToReal and ToDimension, the functions ToString and DimToString. Each writes
// a defined result when an argument is unset (ToDimension and DimToString excepted on errors).
#include "ZOTJubEvaluatorBaseOps.h"

#include "ZOTGoxEvaluationError.h"
#include "ZOTJubContext.h"
#include "ZOTJubDictionary.h"
#include "ZOTJubValueServices.h"
#include "ZOTParmDictionary.h"

namespace ZOTJubOperator {
namespace {
using Raise = ZOTGoxEvaluationError;

void RaiseGox(const char* key, const ZOTUnicodeString& parameter, const ZOTJubEvalContext* context) {
  std::vector<ZOTUnicodeString> params{parameter};
  Raise::RaiseEvaluationError(Raise::ZOTGoxEvaluationErrors_CatalogName, key, &params, context);
}

int ArgumentCount(const ZOTListValZOTBaseUnknown_var* arguments) { return arguments ? arguments->Size() : 0; }

// NbParameters counts two operands for Search, so someUnset speaks for the text and the sought
// text alone. An unset third or fourth argument does not lead to -1; it keeps its default.
void DoSearch(const Operands& o, const ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result) {
  if (o.someUnset) {
    result->Valuate(-1);
    return;
  }
  int start = 0, mode = 1;
  if (ArgumentCount(arguments) >= 3) {
    ZOTIJubParm_var index = ArgumentParm(arguments, 3);
    if (!index.IsNull() && index->IsSet() == ZOTJub::True) start = index->Value()->AsInteger();
  }
  if (ArgumentCount(arguments) >= 4) {
    // The mode changes to 2 only for a fourth argument that is set and false; missing, unset or
    // true all leave it at 1.
    ZOTIJubParm_var forward = ArgumentParm(arguments, 4);
    if (!forward.IsNull() && forward->IsSet() == ZOTJub::True && forward->Value()->AsBoolean() == ZOTJub::False)
      mode = 2;
  }
  result->Valuate(o.value[0]->AsString().SearchSubString(o.value[1]->AsString(), start, mode));
}

void DoToReal(const Operands& o, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  if (o.someUnset) {
    result->Valuate(0.0);
    return;
  }
  ZOTUnicodeString text = o.value[0]->AsString();
  // The text is tested before the conversion, so AtoR gets only texts that comply with the Real
  // type. A text that fails is reported, and the result is then 0.0, as for an unset operand.
  if (ZOTJubValueServices::TypeIsCompliant(text, ZOTParmDictionary::RealType) == ZOTJub::True) {
    result->Valuate(ZOTJubContext::AtoR(text));
    return;
  }
  RaiseGox("StringNotAReal", text, context);
  result->Valuate(0.0);
}

// Shows a value in the unit named by the second operand. Both error exits leave the result as it
// was; only an unset operand gives the empty text.
void DoDimToString(const Operands& o, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  if (o.someUnset) {
    result->Valuate(ZOTUnicodeString());
    return;
  }
  ZOTIJubMagnitude_var magnitude;
  magnitude = o.value[0]->Type();
  ZOTIJubParm_var shown;
  ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  // shown stays null for a value whose type is not a magnitude; the last test before the result is
  // written catches that.
  if (!magnitude.IsNull() && !factory.IsNull())
    shown = factory->CreateParmFromValue(o.value[0]->Type(), ZOTUnicodeString(), o.value[0]);

  ZOTUnicodeString unitName = o.value[1]->AsString();
  ZOTIJubUnit_var unit;
  ZOTIJubMagnitude_var unitMagnitude;
  if (!unitName.IsEmpty()) {
    ZOTJubDictionary::GetDictionary()->FindUnit(unitName, unit, unitMagnitude);
  } else {
    // An empty name means the unit of the value's own magnitude, so the magnitude comparison below
    // holds by itself. If the value has no magnitude, unit stays null and "NotMagnitude" is
    // raised.
    unitMagnitude = magnitude;
    if (!magnitude.IsNull()) unit = magnitude->GetUnit();
  }
  if (unit.IsNull()) {
    RaiseGox("NotMagnitude", unitName, context);
    return;
  }
  // The magnitudes are compared by object, not by name: a unit that exists but belongs to another
  // magnitude than the value's is refused here.
  if (unitMagnitude.get() != magnitude.get() || shown.IsNull()) {
    RaiseGox("NotGoodMagnitude", unitName, context);
    return;
  }
  result->Valuate(shown->ShowReal(unit));
}
}  // namespace

bool DoString(int id, const Operands& o, const ZOTListValZOTBaseUnknown_var* arguments,
              const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  switch (id) {
    case Search: DoSearch(o, arguments, result); return true;
    case Extract:
      if (o.someUnset) result->Valuate(ZOTUnicodeString());
      else result->Valuate(o.value[0]->AsString().SubString(o.value[1]->AsInteger(), o.value[2]->AsInteger()));
      return true;
    case Length:
      result->Valuate(o.someUnset ? 0 : o.value[0]->AsString().GetLengthInChar());
      return true;
    case NormalizedLength:
      // Counts the size of the UTF-8 form, where Length counts characters: a precomposed "é" has
      // Length 1 but takes 2 bytes here.
      result->Valuate(o.someUnset ? 0 : static_cast<int>(o.value[0]->AsString().ConvertToUTF8().size()));
      return true;
    case ToString:
      result->Valuate(o.someUnset ? ZOTUnicodeString() : o.value[0]->AsDisplayString());
      return true;
    case ToReal: DoToReal(o, result, context); return true;
    case ToDimension: DoToDimension(o, result, context); return true;
    case DimToString: DoDimToString(o, result, context); return true;
    default: return false;
  }
}
}  // namespace ZOTJubOperator
