// ZOTJubExpr: the composite term's variables, result, evaluation through the signature's
// evaluator, trace lines and execution steps.
#include "ZOTJubExpr.h"

#include "ZOTJubEvalContext.h"
#include "ZOTJubEvaluator.h"
#include "ZOTJubExecutionManager.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubFvar.h"
#include "ZOTJubHTMLTrace.h"
#include "ZOTMsgCatalog.h"
#include "ZOTJubSignature.h"
#include "ZOTJubSignatureWithEvalProxy.h"
#include "ZOTJubStream.h"
#include "ZOTParmDictionary.h"
#include "ZOTWibDebugServices.h"
#include "ZOTWibDebugTreeServices.h"

#include <typeinfo>

ZOT_DEFINE_CLASS(ZOTJubExpr, ZOTMetaClass::Implementation, ZOTJubTerm::MetaObject(), "ZOTNull", "ZOTFormulary")

namespace {

ZOTUnicodeString SignatureName(const ZOTIJubSignature_var& signature) {
  if (!signature) ZOTRaiseNullHandle("ZOTIJubSignature");
  return signature->Name();
}

// The step of one evaluation in the execution-step tree: opened when call terms and relations
// are recorded, closed on every exit of the evaluation (an error included).
class ExecutionStepScope {
public:
  explicit ExecutionStepScope(ZOTIJubTerm* term) {
    if (Recording()) step_ = ZOTJubExecutionManager::RegisterExecutionStep(nullptr, ZOTBaseUnknown_var(term));
  }
  ~ExecutionStepScope() {
    if (step_ && Recording()) ZOTJubExecutionManager::UnregisterExecutionStep(step_);
  }
  ExecutionStepScope(const ExecutionStepScope&) = delete;
  ExecutionStepScope& operator=(const ExecutionStepScope&) = delete;
  // Whether the step was opened and is still recorded.
  bool Open() const { return step_ && Recording(); }

public:
  static bool Recording() {
    return ZOTJubExecutionManager::NeedToRegister(2) && ZOTWibDebugServices::AreRelationsRecorded();
  }
  ZOTJubExecutionStep* step_ = nullptr;
};

// Statements and built-in operators do not show on the call stack.
bool ShowsOnCallStack(const ZOTIJubEvalFunction_var& function) {
  if (!function) return true;
  ZOTBaseUnknown* impl = function->GetImpl(1);
  return !impl->IsAKindOf("ZOTJubEvaluatorSubTerm") && !impl->IsAKindOf("ZOTJubEvaluatorBase");
}

}  // namespace

ZOTJubExpr::ZOTJubExpr(const ZOTIJubSignature_var& signature, const ZOTIJubType_var& type)
    : ZOTJubTerm(type, SignatureName(signature)), signature_(signature) {
  ZOTIJubArg_var returned = signature->ReturnedArg();
  if (!returned) ZOTRaiseNullHandle("ZOTIJubArg");
  ZOTIJubType_var returnedType = returned->Type();
  ZOTUnicodeString returnedName = returned->Name();
  const ZOTIJubArg::Mode returnedMode = returned->GetMode();
  pendingOut_.emplace(PendingOutput{std::move(returned), std::move(returnedType), std::move(returnedName), returnedMode});
  NoteSignature();
}

ZOTJubFvar* ZOTJubExpr::PendingOutputVariable() const {
  if (!pendingOut_) return nullptr;
  const PendingOutput& pending = *pendingOut_;
  ZOTVar<ZOTJubFvar> made =
      ZOTMakeNew<ZOTJubFvar>(pending.argument, 0, ZOTUnicodeString(), pending.type, pending.name, pending.mode);
  outVar_ = ZOTIJubFvar_var(static_cast<ZOTBaseUnknown*>(made.get()));
  outImpl_ = made.get();
  pendingOut_.reset();
  return outImpl_;
}

// A reusable function's proxy answers the function it holds once it holds one (it compiles
// only while it holds none), so its held function is read in place as a plain signature's.
void ZOTJubExpr::NoteSignature() {
  auto* impl = signature_ ? ZOTDynamicCast<ZOTJubSignature>(signature_.get()) : nullptr;
  const bool readInPlace =
      impl && (typeid(*impl) == typeid(ZOTJubSignature) || typeid(*impl) == typeid(ZOTJubSignatureWithEvalProxy));
  plainSignature_ = readInPlace ? impl : nullptr;
}

ZOTIJubArg_var ZOTJubExpr::ReturnedArg() {
  ZOTJubFvar* out = OutputVariable();
  return out ? out->ReturnedArg() : nullptr;
}
ZOTIJubParm_var ZOTJubExpr::Result() {
  ZOTJubFvar* out = OutputVariable();
  return out ? out->Result() : nullptr;
}
int ZOTJubExpr::Layers() {
  ZOTJubFvar* out = OutputVariable();
  return out ? out->Layers() : 0;
}
int ZOTJubExpr::CurrentLayer() {
  ZOTJubFvar* out = OutputVariable();
  return out ? out->CurrentLayer() : 0;
}
ZOTUnicodeString ZOTJubExpr::Content() {
  ZOTJubFvar* out = OutputVariable();
  return out ? out->Content() : ZOTUnicodeString();
}

ZOTJubStream& ZOTJubExpr::Gen(ZOTJubStream& stream, const ZOTIParmPublisher_var& publisher) {
  return GenExpr(ZOTJub::False, stream, publisher);
}

ZOTJub::Boolean ZOTJubExpr::IsaEllipse() {
  return signature_ ? signature_->HasVariableArgNb() : ZOTJub::False;
}

void ZOTJubExpr::SetPrototype(const ZOTIJubSignature_var& signature) {
  signature_ = signature;
  NoteSignature();
  cachedFunction_ = nullptr;
  cachedEvaluator_ = nullptr;
  shapeBy_ = nullptr;
}

void ZOTJubExpr::Add(const ZOTIJubFvar_var& variable) {
  if (!variable || variable->IsConst()) return;
  ZOTBaseUnknown* impl = variable->GetImpl(1);
  for (const ZOTBaseUnknown_var& known : formalVars_)
    if (known && known->GetImpl(1) == impl) return;
  // Room for a few at once: the variables of a term are gathered one by one.
  if (formalVars_.IsEmpty()) formalVars_ = ZOTListValZOTBaseUnknown_var(4);
  formalVars_.Append(ZOTBaseUnknown_var(variable));
  StructureChanged();
}

void ZOTJubExpr::AddVars(const ZOTIJubTerm_var& term) {
  if (!term) return;
  for (int i = 1; i <= formalVars_.Size(); ++i) {
    ZOTIJubFvar_var variable(formalVars_[i]);
    if (variable && variable->IsOutside()) term->Add(variable);
  }
}

void ZOTJubExpr::SetResult(const ZOTIJubInst_var& value) {
  ZOTIJubArg_var returned = ReturnedArg();
  if (!returned || !value) return;
  ZOTIJubType_var returnedType = returned->Type();
  if (ZOTParmDictionary::VoidType == returnedType.get()) return;
  ZOTIJubType_var valueType = value->Type();
  if (ZOTParmDictionary::VoidType == valueType.get()) return;
  if (ZOTIJubParm_var result = Result()) result->Valuate(value);
}

HRESULT ZOTJubExpr::ParseSubExpression(ZOTJub::Boolean& ok) {
  ok = ZOTJub::True;
  if (!signature_ || !(signature_->GetInformation() & ZOTJubSigInfoSubExpr)) return S_OK;
  auto* impl = dynamic_cast<ZOTJubSignature*>(signature_->GetImpl(1));
  if (!impl) return S_OK;
  return impl->ParseSubExpression(ZOTIJubTerm_var(static_cast<ZOTIJubTerm*>(this)), ok);
}

void ZOTJubExpr::Clean() {
  ZOTJubTerm::Clean();
  signature_ = nullptr;
  plainSignature_ = nullptr;
  cachedFunction_ = nullptr;
  cachedEvaluator_ = nullptr;
  shapeBy_ = nullptr;
}

int ZOTJubExpr::EvalTrace() { return ZOTJubExprFactory::Current().EvaluationTrace(); }

// The evaluator cache made or made again (the usual case is Evaluator's, inline).
ZOTIJubEvalTerm* ZOTJubExpr::RenewEvaluator(bool* visible) {
  if (!signature_) return nullptr;
  ZOTIJubEvalFunction_var function = signature_->EvalFunction();
  if (function.get() != cachedFunction_.get()) {
    cachedEvaluator_ = ZOTIJubEvalTerm_var(function);
    cachedVisible_ = ShowsOnCallStack(function);
    cachedFunction_ = std::move(function);
    auto* engine = ZOTDynamicCast<ZOTJubEvaluator>(cachedEvaluator_.get());
    cachedUnwatched_ = engine && engine->EvaluatesUnwatched() ? engine : nullptr;
    // A new evaluator may be made where the old one was: what the old one found goes.
    shapeBy_ = nullptr;
  }
  if (visible) *visible = cachedVisible_;
  return cachedEvaluator_.get();
}

ZOTJub::Boolean ZOTJubExpr::CheckMagnitude(const ZOTJubEvalContext* context) {
  if (!signature_) return ZOTJub::False;
  if (context) context->SetLineno(GetStartLineno());
  ZOTIJubEvalTerm_var evaluator(Evaluator());
  if (!evaluator) return ZOTJub::False;
  return evaluator->CheckMag(ZOTIJubTerm_var(static_cast<ZOTIJubTerm*>(this)), context);
}

// ---- Evaluation ----

void ZOTJubExpr::TraceBefore() {
  ZOTJubStream& out = ZOTJubOStream::out;
  out << "> solving: " << myendl;
  out.AddMargin(2);
  out << Show() << myendl;
  out.AddMargin(-2);
  if (!TraceEvaluator()) return;
  out << "> eval   : " << myendl;
  out.AddMargin(2);
  GenExpr(ZOTJub::True, out, nullptr);
  out << myendl;
  out.AddMargin(-2);
}

void ZOTJubExpr::TraceAfter() {
  ZOTJubStream& out = ZOTJubOStream::out;
  ZOTIJubArg_var returned = signature_ ? signature_->ReturnedArg() : nullptr;
  ZOTIJubType_var type = returned ? returned->Type() : nullptr;
  if (type && !(ZOTParmDictionary::VoidType == type.get())) out << "< output   : " << Content() << myendl;
  else out << "< no output   " << myendl;
  out << myendl;
}

namespace {

// A titled text as a leaf of the execution-step tree.
void RecordDebugInfo(const char* titleKey, const ZOTUnicodeString& text) {
  ZOTVar<ZOTJubDebugInfoExt> info = ZOTMakeNew<ZOTJubDebugInfoExt>(ZOTGetNlsString("ZOTJubDebugInfo", titleKey), 1, 3);
  ZOTJubExecutionStep* step = ZOTJubExecutionManager::RegisterExecutionStep(nullptr, ZOTBaseUnknown_var(info.get()));
  info->SetText(text);
  ZOTJubExecutionManager::UnregisterExecutionStep(step);
}

}  // namespace

// With the inputs and results of call terms recorded: the outside variables used and the
// value computed, as two leaves under the term's step.
void ZOTJubExpr::RecordInputsAndResult() {
  if (!ZOTJubExecutionManager::NeedToRegister(3)) return;
  ZOTIJubParm_var result = Result();
  ZOTIJubType_var type = result ? result->Type() : nullptr;
  if (!type || ZOTParmDictionary::VoidType == type.get() || type->IsaKindOf(ZOTJubContext::DictionnaryType.get()))
    return;
  if (Content().Contains("<unset>")) return;
  ZOTUnicodeString inputs;
  for (const ZOTBaseUnknown_var& element : formalVars_) {
    ZOTIJubFvar_var variable(element);
    if (!variable) continue;
    ZOTIJubInst_var value = variable->Value();
    inputs += variable->Name() + " = " + (value ? value->AsDisplayString() : ZOTUnicodeString()) + "<BR>";
  }
  RecordDebugInfo("ExprInput", inputs);
  RecordDebugInfo("ExprResult", ZOTGetNlsString("ZOTJubDebugInfo", "ExprValue") + result->Show() + "\n" +
                                    ZOTGetNlsString("ZOTJubDebugInfo", "ExprType") + type->DisplayName() + "\n");
}

// Whether anything watches the calls of the walk: the evaluation trace, execution steps, a
// debug session.
bool ZOTJubExpr::Watched() {
  // The one-load tests first.
  return ZOTWibDebugTreeServices::DebugSessionActive() || ExecutionStepScope::Recording() || EvalTrace() == 1;
}

bool ZOTJubExpr::EvalCallUnwatched(const ZOTJubEvalContext* context) {
  bool unwatched = false;
  return EvalCallUnwatched(context, unwatched);
}

bool ZOTJubExpr::EvalCallUnwatched(const ZOTJubEvalContext* context, bool& unwatched) {
  if (!signature_ || (context && context->ShouldJumpInstruction())) return true;
  ZOTJubEvaluator* engine = UnwatchedEvaluator();
  if (!engine) return false;
  if (!unwatched) {
    if (Watched()) return false;
    // A term that shows in no trace did not ask about the trace: the calls around it still do.
    unwatched = ZOTJubExpr::EvalTrace() != 1;
  }
  return engine->EvalUnwatched(*this, context);
}

void ZOTJubExpr::Eval(const ZOTJubEvalContext* context) {
  if (!signature_ || (context && context->ShouldJumpInstruction())) return;
  ZOTIJubEvalTerm* found = Evaluator();
  if (!found) return;
  if (cachedUnwatched_ && found == cachedEvaluator_.get() && !Watched() &&
      cachedUnwatched_->EvalUnwatched(*this, context))
    return;
  // Held for the call: a nested evaluation may replace the cached evaluator.
  ZOTIJubEvalTerm_var evaluator(found);
  ZOTIJubTerm_var self(static_cast<ZOTIJubTerm*>(this));
  const bool tracing = EvalTrace() == 1;
  if (tracing) TraceBefore();
  ExecutionStepScope step(self.get());
  evaluator->Eval(self, context);
  if (tracing) TraceAfter();
  if (step.Open()) RecordInputsAndResult();
}
