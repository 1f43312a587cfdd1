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
#include "ZOTJubUsrAny.h"

#include <optional>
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

// The result parameter of an argument as Result() answers it: read in place from a formal
// variable or a plain call, else asked of the term and kept in the handle keep() gives for the
// time of the call.
template <class Keep>
ZOTIJubParm* ResultOf(const ZOTIJubTerm_var& argument, Keep keep) {
  if (!argument) return nullptr;
  const std::type_info& kind = typeid(*argument);
  if (&kind == &typeid(ZOTJubFvar)) return static_cast<ZOTJubFvar*>(argument.get())->HeldResult().get();
  if (&kind == &typeid(ZOTJubFctExpr)) {
    ZOTJubFvar* out = static_cast<ZOTJubFctExpr*>(argument.get())->OutputVariable();
    return out ? out->HeldResult().get() : nullptr;
  }
  ZOTIJubParm_var& kept = keep();
  kept = argument->Result();
  return kept.get();
}

// A handle that names a parameter without a reference of its own, let go without a release.
class LentParm {
public:
  explicit LentParm(ZOTIJubParm* parm) : handle_(ZOTIJubParm_var::Adopt(parm)) {}
  LentParm(const LentParm&) = delete;
  LentParm& operator=(const LentParm&) = delete;
  ~LentParm() { handle_.Detach(); }
  const ZOTIJubParm_var& get() const { return handle_; }

private:
  ZOTIJubParm_var handle_;
};

// The value a set parameter holds, as Value() answers it: read in place from a parameter of the
// plain class, else asked and kept in the handle keep() gives.
template <class Keep>
ZOTIJubInst* ValueOf(ZOTIJubParm* parm, Keep keep) {
  if (IsPlain(parm)) return static_cast<ZOTJubParm*>(parm)->CachedValue().get();
  ZOTIJubInst_var& kept = keep();
  kept = parm->Value();
  return kept.get();
}

// The operands lent to the operations for the time of one call: the handles of o name the
// parameters and values without a reference of their own (the sub-terms' variables hold them,
// and the operations read them before they write the result), and are let go without a
// release on every way out. What had to be asked for is held meanwhile, in handles made only
// then (the operands of the usual calls are read in place).
class LentOperands {
public:
  LentOperands() = default;
  LentOperands(const LentOperands&) = delete;
  LentOperands& operator=(const LentOperands&) = delete;
  ~LentOperands() {
    // Read lends nothing past the count.
    for (int i = 0; i < o.count; ++i) {
      o.parm[i].Detach();
      o.value[i].Detach();
    }
  }
  // The operands as ReadOperands reads them from the argument list; false where it would raise
  // or a value is of another kind.
  bool Read(ZOTListValZOTIJubTerm_var& arguments) {
    o.count = arguments.Size();
    for (int i = 0; i < o.count; ++i) {
      ZOTIJubParm* parm = ResultOf(arguments[i + 1], [&]() -> ZOTIJubParm_var& { return Kept().parm[i]; });
      o.parm[i] = ZOTIJubParm_var::Adopt(parm);
      if (!parm || parm->IsSet() != ZOTJub::True) {
        if (i == 1 && !o.IsSet(0)) o.firstTwoUnset = true;
        o.someUnset = true;
        continue;
      }
      ZOTIJubInst* value = ValueOf(parm, [&]() -> ZOTIJubInst_var& { return Kept().value[i]; });
      o.value[i] = ZOTIJubInst_var::Adopt(value);
      if (!value || !IsPlainValue(o.value[i])) return false;
    }
    return true;
  }

  Operands o;

private:
  struct Held {
    ZOTIJubParm_var parm[Operands::Max];
    ZOTIJubInst_var value[Operands::Max];
  };
  Held& Kept() {
    if (!kept_) kept_.emplace();
    return *kept_;
  }
  std::optional<Held> kept_;
};

// Whether the division or the power that o asks for would raise.
bool Raises(int id, const Operands& o) {
  if (o.someUnset) return false;
  double r = 0;
  if (id == Divide) return !ZOTJubDivide(o.value[0]->AsReal(), o.value[1]->AsReal(), r);
  if (id == Power) return ZOTJubPower(o.value[0]->AsReal(), o.value[1]->AsReal(), r) != ZOTJubPowerStatus::Ok;
  return false;
}

// The operand's value read in place when it is a number (an Integer or a Real of the value
// class) held by the plain parameter of a formal variable or a plain call; else null.
ZOTJubUsrAny* NumberHeldBy(const ZOTIJubTerm_var& argument) {
  if (!argument) return nullptr;
  const std::type_info& kind = typeid(*argument);
  ZOTIJubParm* parm = nullptr;
  if (&kind == &typeid(ZOTJubFvar)) {
    parm = static_cast<ZOTJubFvar*>(argument.get())->HeldResult().get();
  } else if (&kind == &typeid(ZOTJubFctExpr)) {
    ZOTJubFvar* out = static_cast<ZOTJubFctExpr*>(argument.get())->OutputVariable();
    parm = out ? out->HeldResult().get() : nullptr;
  }
  if (!IsPlain(parm)) return nullptr;
  ZOTIJubInst* value = static_cast<ZOTJubParm*>(parm)->CachedValue().get();
  if (!value || typeid(*value) != typeid(ZOTJubUsrAny)) return nullptr;
  auto* number = static_cast<ZOTJubUsrAny*>(value);
  const ZOTJubValueKind held = number->GetData().kind;
  return held == ZOTJubValueKind::Integer || held == ZOTJubValueKind::Real ? number : nullptr;
}

// The Integer and Real operations over two set numbers, the most frequent calls of loops and
// conditions, computed from the numbers read in place without lending the operands: true when
// done, false (nothing done) for any other operation or operand.
bool ComputedOverTwoNumbers(int id, ZOTListValZOTIJubTerm_var& arguments, const ZOTIJubParm_var& result) {
  const NumberPair pair = ReadsTwoNumbers(id);
  if (pair == NumberPair::None || arguments.Size() != 2) return false;
  ZOTJubUsrAny* a = NumberHeldBy(arguments[1]);
  ZOTJubUsrAny* b = a ? NumberHeldBy(arguments[2]) : nullptr;
  if (!b) return false;
  // Both numbers are read before the result is written.
  if (pair == NumberPair::Integers) DoOverIntegers(id, a->AsInteger(), b->AsInteger(), result);
  else DoOverReals(id, a->AsReal(), b->AsReal(), result);
  return true;
}

// The valuation of a plain target by a plain value that holds a number, when the target's type
// is no String (which takes the number's text): what the expression services' valuation does
// then, without asking the value whether it is set or of which type. False, nothing done,
// otherwise.
bool AssignedNumber(ZOTIJubParm* target, ZOTIJubParm* value) {
  const ZOTIJubInst_var& held = static_cast<ZOTJubParm*>(value)->CachedValue();
  ZOTIJubInst* raw = held.get();
  if (!raw || typeid(*raw) != typeid(ZOTJubUsrAny)) return false;
  const ZOTJubValueKind kind = static_cast<ZOTJubUsrAny*>(raw)->GetData().kind;
  if (kind != ZOTJubValueKind::Integer && kind != ZOTJubValueKind::Real) return false;
  const ZOTIJubType_var type = static_cast<ZOTJubParm*>(target)->Type();
  if (type && type->IsStringType()) return false;
  // A handle of its own: the target may be the value's parameter.
  const ZOTIJubInst_var number(held);
  target->Valuate(number);
  return true;
}

}  // namespace

bool ZOTJubEvaluatorBase::EvaluatesUnwatched() const { return IsUnwatched(id_); }

bool ZOTJubEvaluatorBase::EvalUnwatched(ZOTJubExpr& term, const ZOTJubEvalContext* context) const {
  // The checks of the term's shape, once per structure of the trees.
  const bool shapeKnown = term.ShapeMark(this) == this;
  if (!shapeKnown && (!IsUnwatched(id_) || typeid(term) != typeid(ZOTJubFctExpr))) return false;
  auto* call = static_cast<ZOTJubFctExpr*>(&term);
  if (!shapeKnown && call->CallMode() != 0) return false;
  ZOTListValZOTIJubTerm_var& arguments = *call->SubExpressions();
  if (!shapeKnown && arguments.Size() != NbParameters(id_)) return false;
  if (!shapeKnown) term.SetShapeMark(this, this);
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
    // would keep the target from renewing it in place. The variables of the sub-terms hold
    // both parameters while the valuation writes the target's value.
    ZOTIJubParm_var keepTarget, keepValue;
    ZOTIJubParm* target = ResultOf(arguments[1], [&]() -> ZOTIJubParm_var& { return keepTarget; });
    ZOTIJubParm* value = ResultOf(arguments[2], [&]() -> ZOTIJubParm_var& { return keepValue; });
    if (!IsPlain(target) || !IsPlain(value)) return false;
    if (!AssignedNumber(target, value)) {
      const LentParm lentTarget(target), lentValue(value);
      ZOTJubExprServices::Valuation(lentTarget.get(), lentValue.get(), context);
    }
  } else if (!ComputedOverTwoNumbers(id_, arguments, result)) {
    LentOperands lent;
    if (!lent.Read(arguments) || Raises(id_, lent.o)) return false;
    if (!DoArithmetic(id_, lent.o, result, context) && !DoComparison(id_, lent.o, result))
      return false;   // not reached: every operation above is one of the two
  }
  if (context) {
    ZOTJubEvalContextSimple::From(context)->SetOutputFvar(nullptr);
    ZOTJubExprServices::SetCurrentLineno(context->GetLineno());
  }
  return true;
}
