// The operator evaluator's unwatched calls: the operations that raise nothing on the values they
// are given, computed by the same functions as Do, with the operands read from the results of
// the call's sub-terms instead of an argument list. Nothing reads the bookkeeping of Eval while
// they run (they call out to no one but the plain parameters they write), so that what they
// leave is what Eval leaves: the output variable of the context cleared and the expression
// services' line set to the context's, as every call ends.
#include "ZOTJubEvaluatorBase.h"

#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExpr.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubFvar.h"
#include "ZOTJubMathRules.h"
#include "ZOTJubParm.h"

#include <typeinfo>

namespace {

using namespace ZOTJubOperator;

bool IsUnwatched(int id) {
  switch (id) {
    case Affect:
    case Power: case PlusInteger: case PlusReal: case PlusString: case PlusStringReal: case PlusRealString:
    case PlusStringBoolean: case PlusBooleanString: case MinusInteger: case MinusReal: case NegateInteger:
    case NegateReal: case TimesInteger: case TimesReal: case Divide:
    case Equal: case NotEqual: case GreaterInteger: case GreaterReal: case GreaterString: case GreaterEqualInteger:
    case GreaterEqualReal: case GreaterEqualString: case LessInteger: case LessReal: case LessString:
    case LessEqualInteger: case LessEqualReal: case LessEqualString:
      return true;
    default:
      return false;
  }
}

bool IsPlain(const ZOTIJubParm* parm) { return parm && typeid(*parm) == typeid(ZOTJubParm); }

// A value the operations read without raising: a number, a Boolean or a text.
bool IsPlainValue(const ZOTIJubInst_var& value) {
  switch (value->Kind()) {
    case ZOTJubValueKind::Integer: case ZOTJubValueKind::Real: case ZOTJubValueKind::Boolean:
    case ZOTJubValueKind::String:
      return true;
    default:
      return false;
  }
}

// The operands as ReadOperands reads them from the argument list; false where it would raise
// or a value is of another kind.
bool ReadFrom(ZOTListValZOTIJubTerm_var& arguments, Operands& o) {
  o.count = arguments.Size();
  for (int i = 0; i < o.count; ++i) {
    const ZOTIJubTerm_var& argument = arguments[i + 1];
    if (argument) o.parm[i] = argument->Result();
    if (o.parm[i].IsNull() || o.parm[i]->IsSet() != ZOTJub::True) {
      if (i == 1 && !o.IsSet(0)) o.firstTwoUnset = true;
      o.someUnset = true;
      continue;
    }
    o.value[i] = o.parm[i]->Value();
    if (o.value[i].IsNull() || !IsPlainValue(o.value[i])) return false;
  }
  return true;
}

// Whether the division or the power that o asks for would raise.
bool Raises(int id, const Operands& o) {
  if (o.someUnset) return false;
  double r = 0;
  if (id == Divide) return !ZOTJubDivide(o.value[0]->AsReal(), o.value[1]->AsReal(), r);
  if (id == Power) return ZOTJubPower(o.value[0]->AsReal(), o.value[1]->AsReal(), r) != ZOTJubPowerStatus::Ok;
  return false;
}

}  // namespace

bool ZOTJubEvaluatorBase::EvaluatesUnwatched() const { return IsUnwatched(id_); }

bool ZOTJubEvaluatorBase::EvalUnwatched(ZOTJubExpr& term, const ZOTJubEvalContext* context) const {
  if (!IsUnwatched(id_) || typeid(term) != typeid(ZOTJubFctExpr)) return false;
  auto* call = static_cast<ZOTJubFctExpr*>(&term);
  if (call->CallMode() != 0) return false;
  ZOTListValZOTIJubTerm_var& arguments = *call->SubExpressions();
  if (arguments.Size() != NbParameters(id_)) return false;
  // A method's call on an unset object is refused first (none of these is one).
  ZOTIJubSignature* signature = call->SignaturePtr();
  if (!signature || signature->Notation() == ZOTIJubSignature::MethodMode) return false;
  // The result parameter, as Result() answers it, held by the output variable for the call.
  ZOTJubFvar* out = call->OutputVariable();
  if (!out) return false;
  const ZOTIJubParm_var& result = out->HeldResult();
  if (!IsPlain(result.get())) return false;
  if (id_ == Affect) {
    // The two parameters alone, as Do hands them over: a reference to the target's value
    // would keep the target from renewing it in place.
    ZOTIJubParm_var target = arguments[1] ? arguments[1]->Result() : nullptr;
    ZOTIJubParm_var value = arguments[2] ? arguments[2]->Result() : nullptr;
    if (!IsPlain(target.get()) || !IsPlain(value.get())) return false;
    ZOTJubExprServices::Valuation(target, value, context);
  } else {
    Operands o;
    if (!ReadFrom(arguments, o) || Raises(id_, o)) return false;
    if (!DoArithmetic(id_, o, result, context) && !DoComparison(id_, o, result))
      return false;   // not reached: every operation above is one of the two
  }
  if (context) {
    ZOTJubEvalContextSimple::From(context)->SetOutputFvar(nullptr);
    ZOTJubExprServices::SetCurrentLineno(context->GetLineno());
  }
  return true;
}
