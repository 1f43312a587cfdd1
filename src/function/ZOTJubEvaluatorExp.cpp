// ZOTJubEvaluatorExp: binding the arguments of a user function and evaluating its body.
#include "ZOTJubEvaluatorExp.h"

#include "ZOTFatalError.h"
#include "ZOTIJubFvar.h"
#include "ZOTJubEvaluator.h"
#include "ZOTJubFvar.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubRegistration.h"
#include "ZOTTie.h"

#include <memory>

// Runs a function written in the language by working directly on its procedure term. Do binds the
// arguments to the term's formal variables, evaluates the term, then copies the value of its first
// sub-expression into the caller's result. The bindings live in the term, not in the evaluator, so
// they must be in place before Evaluate, and Result is meaningful only after it.
ZOT_DEFINE_CLASS(ZOTJubEvaluatorExp, ZOTMetaClass::Implementation, ZOTInterfaceMetaObject<ZOTIJubEvaluator>(),
                 "ZOTNull", "ZOTFormulary")

ZOT_DEFINE_CREATE_BOA(ZOTIJubEvaluator, ZOTJubEvaluatorExp)
ZOT_DEFINE_CREATE_TIE(ZOTIJubEvalFunction, ZOTJubEvaluatorExp, TIEZOTIJubEvalFunction<ZOTJubEvaluatorExp>)

void ZOTJubRegisterEvaluatorExpRows() {
  ZOTJubRow<ZOTIJubEvalFunction>(ZOTJubEvaluatorExp::MetaObject(), CreateTIEZOTIJubEvalFunctionZOTJubEvaluatorExp,
                                 ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIJubEvaluator>(ZOTJubEvaluatorExp::MetaObject(), CreateBOAZOTIJubEvaluatorZOTJubEvaluatorExp,
                              ZOTFillDictionary::BOA);
}

ZOTJubEvaluatorExp::ZOTJubEvaluatorExp(ZOTJubTerm* term) : term_(term) {
  ZOTJubRegisterLibrary();
  if (!term_) {
    ZOTJubRaiseExc::Locate("ZOTJubEvaluatorExp", 40);
    ZOTJubRaiseExc::RaiseNullPtrAccess();
  }
}

ZOTJubTerm* ZOTJubEvaluatorExp::Expr() const {
  if (!term_) {
    ZOTJubRaiseExc::Locate("ZOTJubEvaluatorExp", 48);
    ZOTJubRaiseExc::RaiseNullPtrAccess();
  }
  return term_;
}

int ZOTJubEvaluatorExp::ParmNumber() const { return Expr()->InterfaceSize(); }

ZOTIJubParm_var ZOTJubEvaluatorExp::GetParm(int index) const {
  // The term hands over a list that is deleted here; the returned handle is made before that
  // happens.
  std::unique_ptr<ZOTListValZOTBaseUnknown_var> list(Expr()->Interface());
  if (!list || index < 0 || index >= list->Size()) return nullptr;
  return ZOTIJubParm_var((*list)[index + 1]);
}

ZOTIJubParm_var ZOTJubEvaluatorExp::Result() const {
  ZOTIJubTerm_var body = Expr()->GetSubExpr(0);
  return body ? body->Result() : nullptr;
}

void ZOTJubEvaluatorExp::Push(const ZOTIJubParm_var&) {
  ZOTJubRaiseExc::Locate("ZOTJubEvaluatorExp", 101);
  ZOTJubRaiseExc::RaiseInvalidType();
}

// Formal variable position (1-based) of the term takes parameter.
void ZOTJubEvaluatorExp::Bind(int position, const ZOTBaseUnknown_var& parameter) const {
  ZOTListValZOTBaseUnknown_var* variables = Expr()->FormalVars();
  // A position past the last formal variable is ignored without an error, so callers check the
  // count themselves.
  if (!variables || position > variables->Size()) return;
  const ZOTBaseUnknown_var& element = (*variables)[position];
  if (ZOTJubFvar* own = ZOTJubFvarImpl(element.get())) {
    own->Assign(ZOTIJubParm_var(parameter));
    return;
  }
  // An element of another implementation is reached through its interface; one that doesn't answer
  // it is left unbound.
  ZOTIJubFvar_var variable(element);
  if (variable) variable->Assign(ZOTIJubParm_var(parameter));
}

void ZOTJubEvaluatorExp::Assign(int index, const ZOTIJubParm_var& parameter) {
  const int n = ParmNumber();
  // With three parameters, indexes 0 to 2 pass, and index 2 binds formal variable 3.
  if (index < 0 || index >= n) {
    ZOTJubRaiseExc::Locate("ZOTJubEvaluatorExp", 121);
    ZOTJubRaiseExc::RaiseBoundError(0, n, index);
  }
  Bind(index + 1, ZOTBaseUnknown_var(parameter));
}

void ZOTJubEvaluatorExp::SetParameters(ZOTListValZOTBaseUnknown_var* arguments) {
  if (!arguments) ZOTFatalError("l", "ZOTJubEvaluatorExp", 131);
  const int n = ParmNumber();
  // Checked before the first Bind, so a refused list leaves the earlier bindings whole.
  if (arguments->Size() != n) {
    ZOTJubRaiseExc::Locate("ZOTJubEvaluatorExp", 134);
    ZOTJubRaiseExc::RaiseBoundError(0, n, arguments->Size());
  }
  for (int i = 1; i <= n; ++i) Bind(i, (*arguments)[i]);
}

ZOTJub::Boolean ZOTJubEvaluatorExp::CheckMagnitude(ZOTIJubMKSUnit_var& unit, const ZOTJubEvalContext* context) {
  // The caller gets no unit from this check, only the term's answer.
  unit = nullptr;
  return Expr()->CheckMagnitude(context);
}

void ZOTJubEvaluatorExp::Do(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                            const ZOTJubEvalContext* context) const {
  auto* self = const_cast<ZOTJubEvaluatorExp*>(this);
  // "ToReturn" is bound like an argument for the time of the call; the caller's list is given
  // back as it came on every exit.
  struct ToReturnEntry {
    ZOTListValZOTBaseUnknown_var* list = nullptr;
    ~ToReturnEntry() {
      if (list && list->Size() > 0) list->RemovePosition(list->Size());
    }
  } entry;
  if (withToReturn_ && arguments) {
    // The appended entry counts in the size SetParameters compares: if the term has three
    // parameters, the caller passes two.
    arguments->Append(ZOTBaseUnknown_var(Result()));
    // Set only after Append succeeds, so the destructor never removes one of the caller's own
    // arguments, even when binding or evaluation throws.
    entry.list = arguments;
  }
  self->SetParameters(arguments);
  self->Evaluate(context);
  ZOTIJubParm_var value = Result();
  // Without a value, the caller's result keeps what it held.
  if (result && value) result->Valuate(value->Value());
}
