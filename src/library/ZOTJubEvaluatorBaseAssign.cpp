// The assignments "=", "set", "let" and the cast. They read the argument list themselves:
// the target (the result parameter for the cast), then the value.
//
// The plain assignment copies the value, or unsets the target for an unset value; the checked
// ones ("set", "let", "cast") copy a value of a kind the target accepts and unset the target
// otherwise.
#include "ZOTJubEvaluatorBaseOps.h"

#include "ZOTJubValueServices.h"

namespace ZOTJubOperator {
namespace {
void Assign(const ZOTIJubParm_var& target, const ZOTIJubParm_var& value) {
  if (target.IsNull()) return;
  if (value.IsNull() || value->IsSet() != ZOTJub::True) {
    target->Unset();
    return;
  }
  target->Valuate(value->Value());
}

void AssignChecked(const ZOTIJubParm_var& target, const ZOTIJubParm_var& value) {
  if (target.IsNull()) return;
  if (value.IsNull() || value->IsSet() != ZOTJub::True || value->Value().IsNull()) {
    target->Unset();
    return;
  }
  ZOTIJubType_var declared = target->Type();
  ZOTIParmVariable_var variable;
  variable = target;
  if (!variable.IsNull() && !variable->VariableType().IsNull()) declared = variable->VariableType();
  if (ZOTJubValueServices::IsValuationCompatible(value->Value()->Type(), declared) == ZOTJub::True)
    target->Valuate(value->Value());
  else
    target->Unset();
}
}  // namespace

void DoAffectation(int id, const ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                   const ZOTJubEvalContext*) {
  switch (id) {
    case Affect: Assign(ArgumentParm(arguments, 1), ArgumentParm(arguments, 2)); break;
    case AffectSet: case AffectLet: AssignChecked(ArgumentParm(arguments, 1), ArgumentParm(arguments, 2)); break;
    case Cast: AssignChecked(result, ArgumentParm(arguments, 1)); break;
    default: break;
  }
}
}  // namespace ZOTJubOperator
