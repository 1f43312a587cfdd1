// ZOTJubEvaluatorFct and ZOTJubEvaluatorSubTerm: plain evaluation functions and statements.
#include "ZOTJubEvaluatorFct.h"

#include "ZOTEnv.h"
#include "ZOTFatalError.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExpr.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubRegistration.h"
#include "ZOTJubStatements.h"

#include <memory>

ZOT_DEFINE_CLASS(ZOTJubEvaluatorFct, ZOTMetaClass::Implementation, ZOTJubEvaluator::MetaObject(), "ZOTNull",
                 "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTJubEvaluatorSubTerm, ZOTMetaClass::Implementation, ZOTJubEvaluator::MetaObject(), "ZOTNull",
                 "ZOTFormulary")

// Each evaluator of the dictionary answers the evaluation-function interface through a
// forwarding adapter and the sub-term interface itself (rows 18 to 23).
ZOT_DEFINE_CREATE_TIE(ZOTIJubEvalFunction, ZOTJubEvaluatorFct, TIEZOTIJubEvalFunction<ZOTJubEvaluatorFct>)
ZOT_DEFINE_CREATE_BOA(ZOTIJubEvalTerm, ZOTJubEvaluatorFct)
ZOT_DEFINE_CREATE_TIE(ZOTIJubEvalFunction, ZOTJubEvaluatorSubFunction,
                      TIEZOTIJubEvalFunction<ZOTJubEvaluatorSubFunction>)
ZOT_DEFINE_CREATE_BOA(ZOTIJubEvalTerm, ZOTJubEvaluatorSubFunction)
ZOT_DEFINE_CREATE_TIE(ZOTIJubEvalFunction, ZOTJubEvaluatorSubTerm, TIEZOTIJubEvalFunction<ZOTJubEvaluatorSubTerm>)
ZOT_DEFINE_CREATE_BOA(ZOTIJubEvalTerm, ZOTJubEvaluatorSubTerm)

void ZOTJubRegisterFunctionEvaluatorRows() {
  ZOTJubRow<ZOTIJubEvalFunction>(ZOTJubEvaluatorFct::MetaObject(), CreateTIEZOTIJubEvalFunctionZOTJubEvaluatorFct,
                                 ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIJubEvalTerm>(ZOTJubEvaluatorFct::MetaObject(), CreateBOAZOTIJubEvalTermZOTJubEvaluatorFct,
                             ZOTFillDictionary::BOA);
  ZOTJubRow<ZOTIJubEvalFunction>(ZOTJubEvaluatorSubFunction::MetaObject(),
                                 CreateTIEZOTIJubEvalFunctionZOTJubEvaluatorSubFunction, ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIJubEvalTerm>(ZOTJubEvaluatorSubFunction::MetaObject(), CreateBOAZOTIJubEvalTermZOTJubEvaluatorSubFunction,
                             ZOTFillDictionary::BOA);
  ZOTJubRow<ZOTIJubEvalFunction>(ZOTJubEvaluatorSubTerm::MetaObject(),
                                 CreateTIEZOTIJubEvalFunctionZOTJubEvaluatorSubTerm, ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIJubEvalTerm>(ZOTJubEvaluatorSubTerm::MetaObject(), CreateBOAZOTIJubEvalTermZOTJubEvaluatorSubTerm,
                             ZOTFillDictionary::BOA);
}

ZOTJubEvaluatorFct::ZOTJubEvaluatorFct(BuiltinEvaluationFunction evaluate, BuiltinMagnitudeCheck check)
    : evaluate_(evaluate), check_(check) {
  if (!evaluate_) {
    ZOTJubRaiseExc::Locate("ZOTJubEvaluatorFct", 30);
    ZOTJubRaiseExc::RaiseNullPtrAccess();
  }
}

void ZOTJubEvaluatorFct::Do(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                            const ZOTJubEvalContext* context) const {
  if (result && !ZOTCachedSwitch::IsDefined("WibNoOutputsReset")) result->Unset();
  evaluate_(arguments, result, context);
}

ZOTJub::Boolean ZOTJubEvaluatorFct::DoCheckMagnitude(ZOTListValZOTBaseUnknown_var* arguments,
                                                     const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  return check_ ? check_(arguments, result, context) : ZOTJub::True;
}

ZOTJubEvaluatorSubTerm::ZOTJubEvaluatorSubTerm(StatementEvaluationFunction statement) : statement_(statement) {
  if (!statement_) {
    ZOTJubRaiseExc::Locate("ZOTJubEvaluatorSubTerm", 45);
    ZOTJubRaiseExc::RaiseNullPtrAccess();
  }
}

ZOTIJubTerm_var ZOTJubEvaluatorSubTerm::Expr() {
  if (!CurrentTerm()) {
    ZOTJubRaiseExc::Locate("ZOTJubEvaluatorSubTerm", 53);
    ZOTJubRaiseExc::RaiseNullPtrAccess();
  }
  return CurrentTerm();
}

void ZOTJubEvaluatorSubTerm::EvalSubTerm(int index, const ZOTJubEvalContext* context) {
  ZOTIJubTerm* term = CurrentTerm().get();
  if (!term) {
    ZOTJubRaiseExc::Locate("ZOTJubEvaluatorSubTerm", 53);
    ZOTJubRaiseExc::RaiseNullPtrAccess();
  }
  term->EvalSubTerm(index, context);
}

bool ZOTJubEvaluatorSubTerm::EvaluatesUnwatched() const { return statement_ == _fexec_; }

bool ZOTJubEvaluatorSubTerm::EvalUnwatched(ZOTJubExpr& term, const ZOTJubEvalContext* context) const {
  if (statement_ != _fexec_) return false;
  // A call term of ours with plain arguments, whose argument list Eval would make and drop:
  // checked once per structure of the trees.
  if (term.ShapeMark(this) != this) {
    auto* call = ZOTDynamicCast<ZOTJubFctExpr>(&term);
    if (!call || call->CallMode() != 0) return false;
    term.SetShapeMark(this, this);
  }
  // Eval would refuse a method's call on an unset object first (a block is none).
  ZOTIJubSignature* signature = term.SignaturePtr();
  if (!signature || signature->Notation() == ZOTIJubSignature::MethodMode) return false;
  // What every call leaves: the output variable of the context cleared and the expression
  // services' line set to the context's.
  if (context) {
    ZOTJubEvalContextSimple::From(context)->SetOutputFvar(nullptr);
    ZOTJubExprServices::SetCurrentLineno(context->GetLineno());
  }
  return true;
}

ZOTIJubParm_var ZOTJubEvaluatorSubTerm::GetSubTermParm(int index) {
  ZOTIJubTerm_var term = Expr();
  // A call term of ours lists its arguments' results in order (without a spread last argument):
  // the one asked for, without the list.
  auto* call = ZOTDynamicCast<ZOTJubFctExpr>(term.get());
  if (call && call->CallMode() == 0) {
    ZOTListValZOTIJubTerm_var& arguments = *call->SubExpressions();
    if (index < 0 || index >= arguments.Size()) return nullptr;
    const ZOTIJubTerm_var& argument = arguments[index + 1];
    return argument ? argument->Result() : nullptr;
  }
  std::unique_ptr<ZOTListValZOTBaseUnknown_var> list(term->Interface());
  return GetParm(index, list.get());
}

void ZOTJubEvaluatorSubTerm::Evaluate(const ZOTJubEvalContext* context) {
  if (!inputs_) ZOTFatalError("_inputs", "ZOTJubEvaluatorSubTerm", 66);
  Do(inputs_, nullptr, context);
}

void ZOTJubEvaluatorSubTerm::Do(ZOTListValZOTBaseUnknown_var*, const ZOTIJubParm_var& result,
                                const ZOTJubEvalContext* context) const {
  ZOTIJubEvalTerm_var self(static_cast<ZOTIJubEvalTerm*>(const_cast<ZOTJubEvaluatorSubTerm*>(this)));
  ZOTIJubInst_var value = statement_(self, context);
  if (!result) return;
  if (value) result->Valuate(value);
  // A conditional value whose chosen branch has none gives none: the result would otherwise
  // hand on what its previous evaluation gave, in an earlier run with other arguments.
  else if (statement_ == _single_line_if_else_) result->Unset();
}
