// The expression object's evaluation: every value operation forwards to the evaluator of its
// signature; around each evaluation the object counts nested evaluations of itself against a
// limit, opens a value layer for a recursive call, installs its includes for sub-expressions and
// turns foreign errors into located evaluation errors. The count, the layer and the includes are
// restored on every path out of an evaluation, errors included.
//
// An outermost Run first tries the compiled plan of the tree (ZOTJubPlan.h) when nothing
// observes the walk: the plan reads the input parameters, and on completion leaves what the
// walk leaves (bound formal variables, outputs, results, the process's line and current
// function); on a refusal or a bail the walk runs from the start.
#include "ZOTJubExpressionFeat.h"

#include "ZOTEnv.h"
#include "ZOTFatalError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTIWibUIServices.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubEvaluator.h"
#include "ZOTJubEvaluatorExp.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExecutionManager.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubFvar.h"
#include "ZOTJubHTMLTrace.h"
#include "ZOTJubParm.h"
#include "ZOTJubPlan.h"
#include "ZOTJubProc.h"
#include "ZOTJubUsrAny.h"
#include "ZOTJubStream.h"
#include "ZOTJubTermFactory.h"
#include "ZOTMsgCatalog.h"
#include "ZOTWibDebugServices.h"
#include "ZOTWibVersions.h"

#include <optional>
#include <typeinfo>

// ---- guards of the process-wide state ----------------------------------------------------------

ZOTJubLanguageVersionGuard::ZOTJubLanguageVersionGuard(int version) { ZOTJubExprServices::LanguageVersion = version; }
ZOTJubLanguageVersionGuard::~ZOTJubLanguageVersionGuard() {
  ZOTJubExprServices::LanguageVersion = ZOTWibVersions::GetWibParserVersion();
}

ZOTJubParseOptionGuard::ZOTJubParseOptionGuard(std::uint32_t options) { ZOTJubTermFactory::ParseOption_ = options; }
ZOTJubParseOptionGuard::~ZOTJubParseOptionGuard() { ZOTJubTermFactory::ParseOption_ = 0; }

ZOTJubSubExpressionIncludesGuard::ZOTJubSubExpressionIncludesGuard(const ZOTListValZOTUnicodeString& names,
                                                                   const ZOTListValZOTBaseUnknown_var& providers) {
  if (ZOTJubExprServices::IncludesForSubExpressionAre(names, providers)) return;
  changed_ = true;
  ZOTJubExprServices::GetIncludesForSubExpression(savedNames_, savedProviders_);
  ZOTJubExprServices::SetIncludesForSubExpression(names, providers);
}
ZOTJubSubExpressionIncludesGuard::~ZOTJubSubExpressionIncludesGuard() {
  if (changed_) ZOTJubExprServices::SetIncludesForSubExpression(savedNames_, savedProviders_);
}

// ---- the evaluator ------------------------------------------------------------------------------

ZOTIJubEvaluator_var ZOTJubExpressionFeat::GetEvaluatorToUseIt() {
  if (!CanBeEvaluated()) RaiseNotEvaluable();
  return sig_ ? sig_->Evaluator() : nullptr;
}

// ---- layers ------------------------------------------------------------------------------------

const std::vector<ZOTJubFvar*>* ZOTJubExpressionFeat::LayeredVariables(const ZOTIJubEvaluator_var& evaluator) {
  ZOTIJubEvaluator* e = evaluator.get();
  if (!e || typeid(*e) != typeid(ZOTJubEvaluatorExp) || !root_) return nullptr;
  ZOTJubTerm* procedure = static_cast<ZOTJubEvaluatorExp*>(e)->Procedure();
  if (!procedure || procedure != root_.get() || typeid(*procedure) != typeid(ZOTJubProc)) return nullptr;
  const std::uint64_t generation = ZOTJubTerm::StructureGeneration();
  if (layerRoot_ != procedure || layerGeneration_ != generation) {
    layerRoot_ = procedure;
    layerGeneration_ = generation;
    layered_.clear();
    layerKnown_ = static_cast<ZOTJubProc*>(procedure)->CollectLayered(layered_);
  }
  return layerKnown_ ? &layered_ : nullptr;
}

void ZOTJubExpressionFeat::SelectLayer(int layer) {
  if (ZOTIJubEvaluator_var e = GetEvaluatorToUseIt()) {
    if (const std::vector<ZOTJubFvar*>* layered = LayeredVariables(e)) {
      for (ZOTJubFvar* variable : *layered) variable->SelectLayer(layer);
    } else {
      e->SelectLayer(layer);
    }
  }
  pushedCount_ = 0;
}

void ZOTJubExpressionFeat::RemoveLayer(int layer) {
  if (ZOTIJubEvaluator_var e = GetEvaluatorToUseIt()) {
    if (const std::vector<ZOTJubFvar*>* layered = LayeredVariables(e)) {
      for (ZOTJubFvar* variable : *layered) variable->RemoveLayer(layer);
    } else {
      e->RemoveLayer(layer);
    }
  }
}

// Each variable is left alone by the others' layer operations (they are listed once each), so
// that one pass does both for each in turn.
void ZOTJubExpressionFeat::LeaveLayer(int layer, int caller) {
  if (ZOTIJubEvaluator_var e = GetEvaluatorToUseIt()) {
    if (const std::vector<ZOTJubFvar*>* layered = LayeredVariables(e)) {
      ZOTJubFvar::LeaveLayers(*layered, layer, caller);
    } else {
      e->RemoveLayer(layer);
      e->SelectLayer(caller);
    }
  }
  pushedCount_ = 0;
}

void ZOTJubExpressionFeat::NewLayer(int) {
  if (ZOTIJubEvaluator_var e = GetEvaluatorToUseIt()) OpenLayer(e, e->CurrentLayer());
  pushedCount_ = 0;
}

int ZOTJubExpressionFeat::OpenLayer(const ZOTIJubEvaluator_var& e, int caller) {
  const int layer = caller + 1;
  if (const std::vector<ZOTJubFvar*>* layered = LayeredVariables(e)) {
    ZOTJubFvar::OpenLayers(*layered, layer);
  } else {
    e->NewLayer(layer);
  }
  return e->CurrentLayer();
}

void ZOTJubExpressionFeat::DeleteLayers() {
  if (ZOTIJubEvaluator_var e = GetEvaluatorToUseIt()) e->DeleteLayers();
  pushedCount_ = 0;
}

int ZOTJubExpressionFeat::Layers() {
  ZOTIJubEvaluator_var e = GetEvaluatorToUseIt();
  return e ? e->Layers() : 0;
}

int ZOTJubExpressionFeat::CurrentLayer() {
  ZOTIJubEvaluator_var e = GetEvaluatorToUseIt();
  return e ? e->CurrentLayer() : 0;
}

int ZOTJubExpressionFeat::ParmNumber() {
  ZOTIJubEvaluator_var e = GetEvaluatorToUseIt();
  return e ? e->ParmNumber() : 0;
}

void ZOTJubExpressionFeat::Assign(int index, const ZOTIJubParm_var& parameter) {
  if (ZOTIJubEvaluator_var e = GetEvaluatorToUseIt()) e->Assign(index, parameter);
}

void ZOTJubExpressionFeat::SetParameters(ZOTListValZOTBaseUnknown_var* parameters) {
  if (ZOTIJubEvaluator_var e = GetEvaluatorToUseIt()) e->SetParameters(parameters);
}

ZOTIJubParm_var ZOTJubExpressionFeat::GetParm(int index) {
  ZOTIJubEvaluator_var e = GetEvaluatorToUseIt();
  if (!e) ZOTFatalError("0", "ZOTJubExpressionFeat", __LINE__);
  return e->GetParm(index);
}

ZOTIJubParm_var ZOTJubExpressionFeat::Result() {
  ZOTIJubEvaluator_var e = GetEvaluatorToUseIt();
  return e ? e->Result() : nullptr;
}

void ZOTJubExpressionFeat::Push(const ZOTIJubParm_var& parameter) {
  if (ZOTIJubEvaluator_var e = GetEvaluatorToUseIt()) e->Assign(pushedCount_, parameter);
  ++pushedCount_;
}

void ZOTJubExpressionFeat::Clear() {
  // JUB_NO_CLEAR is read once per process (the cached switches' reset is for tests).
  const bool noClear = ZOTCachedSwitch::IsDefined("JUB_NO_CLEAR");
  ZOTIJubEvaluator_var e = GetEvaluatorToUseIt();
  if (e && !noClear) e->Clear();
  pushedCount_ = 0;
}

ZOTJub::Boolean ZOTJubExpressionFeat::CheckMagnitude(ZOTIJubMKSUnit_var& unit, const ZOTJubEvalContext* context) {
  ZOTIJubEvaluator_var e = GetEvaluatorToUseIt();
  return e ? e->CheckMagnitude(unit, context) : ZOTJub::False;
}

// ---- evaluation entries -------------------------------------------------------------------------

void ZOTJubExpressionFeat::Evaluate(const ZOTJubEvalContext* context) {
  if (evaluationCount_ == 0 && RunPlan(nullptr, nullptr, context)) return;
  InternalEvaluation(false, nullptr, nullptr, context);
}

void ZOTJubExpressionFeat::Run(ZOTListValZOTBaseUnknown_var* inputs, const ZOTIJubParm_var& output,
                               const ZOTJubEvalContext* context) {
  // An outermost evaluation may run the plan; nested ones (layers) always walk.
  if (evaluationCount_ == 0 && inputs) {
    RunOutermost(inputs, output, context);
    return;
  }
  RunByWalk(inputs, output, context);
}

void ZOTJubExpressionFeat::RunByWalk(ZOTListValZOTBaseUnknown_var* inputs, const ZOTIJubParm_var& output,
                                     const ZOTJubEvalContext* context) {
  // The evaluator is asked once for the caller's layer and the new one.
  int caller = 0;
  int opened = -1;
  const ZOTIJubEvaluator_var e = GetEvaluatorToUseIt();
  if (e) {
    caller = e->CurrentLayer();
    if (evaluationCount_ != 0) opened = OpenLayer(e, caller);
  }
  const bool tracing = ZOTJubExprFactory::Current().EvaluationTrace() != 0;
  if (evaluationCount_ != 0) {
    if (opened < 0) opened = 0;   // no evaluator: no layer, as CurrentLayer answers
    pushedCount_ = 0;
    if (tracing)
      ZOTJubOStream::out << "Recursivity: creation of layer " << opened << " (starting from " << caller << ")" << myendl;
  }
  // The caller's layer is selected again on every path, so that an error of a nested call
  // leaves the outer evaluation with its own values.
  auto closeLayer = [&] {
    if (opened < 0) return;
    LeaveLayer(opened, caller);
    if (tracing)
      ZOTJubOStream::out << "Suppression of layer " << opened << " (returning to " << caller << ")" << myendl;
  };
  try {
    InternalEvaluation(true, inputs, output, context, &e);
  } catch (...) {
    closeLayer();
    throw;
  }
  closeLayer();
}

namespace {

// The count of evaluations in progress, lowered on every path.
struct CountGuard {
  explicit CountGuard(int& count) : count_(count) { ++count_; }
  ~CountGuard() { --count_; }
  CountGuard(const CountGuard&) = delete;
  CountGuard& operator=(const CountGuard&) = delete;
  int& count_;
};

bool RelationsRecorded() {
  return ZOTJubExecutionManager::NeedToRegister(1) && ZOTWibDebugServices::AreRelationsRecorded();
}

// A titled text as a step of its own: the parameters of a relation. The text is given before
// the step opens, as the trace writes the body of an information when its step opens.
void RecordParameters(const char* titleKey, const ZOTUnicodeString& text) {
  ZOTVar<ZOTJubDebugInfoExt> info = ZOTMakeNew<ZOTJubDebugInfoExt>(ZOTGetNlsString("ZOTJubDebugInfo", titleKey), 0, 2);
  info->SetText(text);
  ZOTJubExecutionStep* step = ZOTJubExecutionManager::RegisterExecutionStep(nullptr, ZOTBaseUnknown_var(info.get()));
  ZOTJubExecutionManager::UnregisterExecutionStep(step);
}

// "name = value" lines of the named parameters of list (by their names relative to no
// publisher when relative is set).
ZOTUnicodeString ParameterLines(const ZOTListValZOTBaseUnknown_var& list, bool relative) {
  ZOTUnicodeString text;
  for (const ZOTBaseUnknown_var& item : list) {
    ZOTIJubParm_var parm = item;
    if (!parm) continue;
    const ZOTUnicodeString name = relative ? parm->RelativeName(nullptr) : parm->Name();
    if (!name.IsEmpty()) text += name + " = " + parm->Show() + "\n";
  }
  return text;
}

// The execution step of one evaluation when relations are recorded, closed on every path, and
// for a relation evaluated the steps of its input and output parameters.
struct RelationRecording {
  RelationRecording(ZOTJubExpressionFeat* expression, const ZOTJubEvalContext* context) : expression_(expression) {
    if (!RelationsRecorded()) return;
    if (context)
      if (ZOTIJubNaming_var source = const_cast<ZOTJubEvalContext*>(context)->Source()) {
        ZOTWibDebugServices::AddErrorTracesObjects(ZOTBaseUnknown_var(source));
        relation_ = source;
      }
    step_ = ZOTJubExecutionManager::RegisterExecutionStep(nullptr, ZOTBaseUnknown_var(expression));
    if (!relation_) return;
    const ZOTListValZOTBaseUnknown_var inputs = relation_->InputParameters(), outputs = relation_->OutputParameters();
    if (!inputs.IsEmpty()) RecordParameters("ExpressionInParm", ParameterLines(inputs, false));
    if (!outputs.IsEmpty()) RecordParameters("ExpressionOutParm", ParameterLines(outputs, false));
  }
  // After an evaluation that returns: the relation's outputs as they are now; a formula shows
  // its first output with the expression's result.
  void RecordOutputs() {
    if (!step_ || !relation_ || !RelationsRecorded()) return;
    const ZOTListValZOTBaseUnknown_var outputs = relation_->OutputParameters();
    if (outputs.IsEmpty()) return;
    ZOTIJubType_var type = relation_->RelationType();
    if (!type || !type->IsaKindOf(ZOTJubContext::RelationExpFctType.get())) {
      RecordParameters("ExpressionOutParm", ParameterLines(outputs, true));
      return;
    }
    ZOTIJubParm_var first = outputs[1];
    ZOTIJubParm_var result = expression_->Result();
    RecordParameters("ExpressionOutParm",
                     first && result ? first->RelativeName(nullptr) + " = " + result->Show() + "\n" : ZOTUnicodeString());
  }
  ~RelationRecording() {
    if (step_) ZOTJubExecutionManager::UnregisterExecutionStep(step_);
  }
  RelationRecording(const RelationRecording&) = delete;
  RelationRecording& operator=(const RelationRecording&) = delete;
  ZOTJubExpressionFeat* expression_;
  ZOTIJubRelation_var relation_;
  ZOTJubExecutionStep* step_ = nullptr;
};

ZOTIJubNaming_var SourceOf(const ZOTJubEvalContext* context) {
  return context ? const_cast<ZOTJubEvalContext*>(context)->Source() : nullptr;
}

}  // namespace

void ZOTJubExpressionFeat::InternalEvaluation(bool doFlag, ZOTListValZOTBaseUnknown_var* inputs,
                                              const ZOTIJubParm_var& output, const ZOTJubEvalContext* context,
                                              const ZOTIJubEvaluator_var* known) {
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  RelationRecording recording(this, context);
  // Errors kept during the evaluation go on to the caller's scope when it closes.
  ZOTGoxErrorScope scope(ZOTGoxErrorManager::CloseForward);
  const int limit = context && context->GetSourceKind() == 17 ? NestingLimitKind17 : NestingLimit;
  if (evaluationCount_ > limit) {
    // Nothing is evaluated; the count was not raised, so it is not lowered either.
    const ZOTUnicodeString message =
        ZOTGetNlsString(ZOTGoxEvaluationError::ZOTGoxEvaluationErrors_CatalogName, "EvaluationCycle");
    ZOTGoxEvaluationError_var cycle =
        ZOTMakeNew<ZOTGoxEvaluationError>(SourceOf(context), message, ZOTWIBErrorSeverity::Error, 0, -1);
    cycle->SetCatalogAndKey(ZOTGoxEvaluationError::ZOTGoxEvaluationErrors_CatalogName, "EvaluationCycle");
    // The calls that led here, but the refused one: the current line is that of its call.
    cycle->KeepCallStack(context, 1);
    cycle->Throw();
    // The run ends here, as after "exit": the levels above would otherwise go on calling, and a
    // function that calls itself twice would make some 2^30 calls before the error reached them.
    if (context) context->CallExit();
    return;
  }
  CountGuard count(evaluationCount_);
  // A context of its own only when the caller gave none.
  std::optional<ZOTJubEvalContextSimple> local;
  if (!context) local.emplace(0, 0, 0);
  const ZOTJubEvalContext* used = context ? context : &*local;
  // The included libraries are usually those set already (a recursion, a loop of calls): they
  // are compared in place. Else they are read only while the guard is made: one pair of lists
  // per thread serves every call, emptied at once so that they hold no library past the guard.
  thread_local ZOTListValZOTUnicodeString names;
  thread_local ZOTListValZOTBaseUnknown_var providers;
  std::optional<ZOTJubSubExpressionIncludesGuard> includes;
  if (!IncludedLibsAre(ZOTJubExprServices::IncludeNamesForSubExpression(),
                       ZOTJubExprServices::IncludeProvidersForSubExpression())) {
    struct Emptied {
      ~Emptied() {
        names.RemoveAll();
        providers.RemoveAll();
      }
    } emptied;
    GetIncludedLibs(names, providers);
    includes.emplace(names, providers);
  }
  try {
    ZOTIJubEvaluator_var asked;
    const ZOTIJubEvaluator_var& evaluator = known ? *known : (asked = GetEvaluatorToUseIt());
    if (ZOTIJubEvaluator* raw = evaluator.get()) {
      if (doFlag && typeid(*raw) == typeid(ZOTJubEvaluatorExp)) {
        // A function written in the language: its evaluation function is the evaluator's own Do,
        // called without asking for the interface that forwards to it.
        static_cast<ZOTJubEvaluatorExp*>(raw)->Do(inputs, output, used);
      } else if (doFlag) {
        ZOTIJubEvalFunction_var function;
        function = ZOTBaseUnknown_var(evaluator);
        if (function) function->Do(inputs, output, used);
      } else {
        evaluator->Evaluate(used);
      }
    }
  } catch (const ZOTErrorException& e) {
    ZOTError* error = e.Error();
    if (!error || error->IsAKindOf(ZOTJubStopEvaluationError::ClassName())) throw;
    std::vector<ZOTWIBError_var> recorded;
    // Evaluation errors recorded in the scope tell the caller already: the evaluation ends quietly.
    if (manager && manager->GetKeptErrors(recorded, ZOTGoxEvaluationError::ClassName()) > 0) {
      recording.RecordOutputs();
      return;
    }
    ZOTIJubNaming_var source = SourceOf(context);
    ZOTUnicodeString message = ZOTGetNlsString(NLS_FILE, "EvaluationError.Title");
    if (source) message += source->Name() + ".";
    ZOTJubOstrStream text;
    if (root_) root_->Gen(text, nullptr);
    const ZOTUnicodeString why = error->GetMessage();
    ZOTGoxEvaluationError_var wrapped =
        ZOTMakeNew<ZOTGoxEvaluationError>(source, message, ZOTWIBErrorSeverity::Error, 0, -1);
    wrapped->SetCatalogAndKey(NLS_FILE, "EvaluationError.Title");
    wrapped->SetParameters({text.str(), why});
    wrapped->SetSummary(message + ZOTGetNlsString(NLS_FILE, "EvaluationError.ComingFrom") + text.str() + "." +
                        ZOTGetNlsString(NLS_FILE, "EvaluationError.DueTo") + why);
    ZOTThrowError(wrapped.get());
  }
  recording.RecordOutputs();
}

// ---- the compiled plan --------------------------------------------------------------------------

void ZOTJubExpressionFeat::DropPlan() {
  plan_.reset();
  planRoot_ = nullptr;
  planSig_ = nullptr;
  planBody_ = nullptr;
  planOut_ = nullptr;
  planBodyIsVariable_ = false;
  planAliased_ = false;
  planSteady_ = false;
  planChecked_ = false;
  planWrites_ = false;
  planReturns_ = false;
  planFast_ = nullptr;
  planInputs_.clear();
}

std::shared_ptr<ZOTJubPlan::Plan> ZOTJubExpressionFeat::CompiledPlan() {
  if (parseLevel_ != 2 || !root_) return nullptr;
  if (plan_ && planRoot_.get() == root_.get() && planSig_.get() == sig_.get()) return plan_;
  DropPlan();
  planRoot_ = root_;
  planSig_ = sig_;
  // Made before its body compiles, so that a recursive call finds it.
  std::shared_ptr<ZOTJubPlan::Plan> plan = plan_ = std::make_shared<ZOTJubPlan::Plan>();
  bool compiled = false;
  if ((flags_ & EvaluableBit) && sig_ && root_->Signature().get() == sig_.get()) {
    plan->compiling = true;
    try {
      compiled = ZOTJubPlan::CompileProcedure(root_.get(), *plan);
    } catch (const ZOTErrorException&) {
      compiled = false;   // whatever raised is the walk's to report
    }
    plan->compiling = false;
  }
  ZOTJubPlan::Stats& stats = ZOTJubPlan::Counters();
  if (compiled) {
    ++stats.compiled;
    planBody_ = ZOTDynamicCast<ZOTJubProc>(root_->GetImpl(1))->Body().get();
    planBodyIsVariable_ = ZOTJubFvarImpl(planBody_) != nullptr;
    auto* expression = planBodyIsVariable_ ? nullptr : ZOTDynamicCast<ZOTJubExpr>(planBody_->GetImpl(1));
    planOut_ = expression ? expression->OutputVariable() : nullptr;
    planInputs_.assign(static_cast<std::size_t>(plan->argumentCount), ZOTJubPlanInput());
    for (const ZOTJubPlan::Binding& binding : plan->arguments) planWrites_ = planWrites_ || binding.out;
    // The last argument of a function with a result is its "ToReturn" variable, which a call
    // through the evaluator does not give.
    const ZOTJubPlan::Binding* last = plan->arguments.empty() ? nullptr : &plan->arguments.back();
    planReturns_ = last && last->variable && !last->variable->Argument() && last->variable->Name() == "ToReturn";
  } else {
    ++stats.refused;
    plan->code.clear();
  }
  plan->ready = compiled;
  return plan;
}

std::shared_ptr<ZOTJubPlan::Plan> ZOTJubPlan::PlanOf(ZOTJubExpressionFeat* feat) {
  return feat ? feat->CompiledPlan() : nullptr;
}

namespace {

// The value a parameter holds, read without a handle where its class keeps it in place; the
// cast of its implementation is remembered for the next value of the same class.
const ZOTJubUsrAny* HeldValue(ZOTJubPlanInput& input, ZOTIJubInst_var& keep) {
  ZOTIJubInst* raw = input.plain ? input.parm->CachedValue().get() : (keep = input.parm->Value()).get();
  if (!raw) return nullptr;
  const void* vtable = zot_cast::VtableOf(raw);
  const auto at = reinterpret_cast<std::uintptr_t>(raw);
  if (vtable == input.valueVtable)
    return reinterpret_cast<const ZOTJubUsrAny*>(at + static_cast<std::uintptr_t>(input.valueDelta));
  const ZOTJubUsrAny* value = ZOTDynamicCast<const ZOTJubUsrAny>(raw);
  if (value) {
    input.valueVtable = vtable;
    input.valueDelta = static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(value) - at);
  }
  return value;
}

// An input into its register: false unless the value is set and of the register's kind.
bool ReadInput(ZOTJubPlanInput& input, const ZOTJubPlan::Binding& binding, ZOTJubPlan::Slot* numbers,
               ZOTUnicodeString* strings) {
  using ZOTJubPlan::Kind;
  // The common case first, in a few loads: a Real held in place, of the class read last time.
  if (input.plain && binding.reg.kind == Kind::Real) {
    ZOTIJubInst* raw = input.parm->CachedValue().get();
    if (raw && zot_cast::VtableOf(raw) == input.valueVtable) {
      const auto* value = reinterpret_cast<const ZOTJubUsrAny*>(reinterpret_cast<std::uintptr_t>(raw) +
                                                                static_cast<std::uintptr_t>(input.valueDelta));
      const ZOTJubUsrAny::Data& data = value->GetData();
      if (data.kind != ZOTJubValueKind::Real) return false;
      numbers[binding.reg.index].r = data.real;
      return true;
    }
  }
  ZOTIJubInst_var keep;
  const ZOTJubUsrAny* value = HeldValue(input, keep);
  if (!value) return false;
  const ZOTJubUsrAny::Data& data = value->GetData();
  ZOTJubPlan::Slot& slot = numbers[binding.reg.index];
  switch (binding.reg.kind) {
    case Kind::Integer:
      if (data.kind != ZOTJubValueKind::Integer) return false;
      slot.i = data.integer;
      return true;
    case Kind::Real:
      if (data.kind != ZOTJubValueKind::Real) return false;
      slot.r = data.real;
      return true;
    case Kind::Boolean:
      if (data.kind != ZOTJubValueKind::Boolean) return false;
      slot.i = data.integer != 0;
      return true;
    case Kind::String:
      if (data.kind != ZOTJubValueKind::String) return false;
      strings[binding.reg.index] = data.text;
      return true;
  }
  return false;
}

// A steady input's Real, held in place by the class read last time, into its register; false
// for anything else.
inline bool ReadHeldReal(const ZOTJubPlanInput& input, ZOTJubPlan::Slot* numbers) {
  ZOTIJubInst* raw = input.parm->CachedValue().get();
  if (!raw || zot_cast::VtableOf(raw) != input.valueVtable) return false;
  const auto* value = reinterpret_cast<const ZOTJubUsrAny*>(reinterpret_cast<std::uintptr_t>(raw) +
                                                            static_cast<std::uintptr_t>(input.valueDelta));
  const ZOTJubUsrAny::Data& data = value->GetData();
  if (data.kind != ZOTJubValueKind::Real) return false;
  numbers[input.reg].r = data.real;
  return true;
}

// The entry of a run given the parameters of the last one, each steady (planSteady_) and holding
// a Real in place by the class read last time: the registers in a few loads an input. False at
// the first input that is anything else; the general reading then reads them all. bound tells whether every formal
// variable holds its parameter already (a run does not change that).
bool ReadSteadyInputs(const ZOTBaseUnknown_var* items, const ZOTJubPlanInput* seen, int count,
                      ZOTJubPlan::Slot* numbers, bool& bound) {
  bool all = true;
  for (int at = 0; at < count; ++at) {
    const ZOTJubPlanInput& input = seen[at];
    if (items[at].get() != input.element.get() || !ReadHeldReal(input, numbers)) return false;
    all = all && input.variable->HeldResult().get() == input.parm;
  }
  bound = all;
  return true;
}

// A register into a parameter, as the operations of the library write their results.
void WriteAny(ZOTIJubParm* parm, ZOTJubPlan::Reg reg, const ZOTJubPlan::Slot* numbers, const ZOTUnicodeString* strings) {
  using ZOTJubPlan::Kind;
  switch (reg.kind) {
    case Kind::Integer: parm->Valuate(static_cast<int>(numbers[reg.index].i)); break;
    case Kind::Real: parm->Valuate(numbers[reg.index].r); break;
    case Kind::Boolean: parm->Valuate(ZOTJub::FromBool(numbers[reg.index].i != 0)); break;
    case Kind::String: parm->Valuate(strings[reg.index]); break;
  }
}

// The same, a Real going first to the parameter's own renewal in place when its class is the
// plain one (whose Valuate would do that first). The classes' identities are compared alone: a
// class found another (a copy of its type information in another module) takes Valuate.
[[gnu::always_inline]] inline void Write(ZOTIJubParm* parm, ZOTJubPlan::Reg reg, const ZOTJubPlan::Slot* numbers,
                  const ZOTUnicodeString* strings) {
  if (reg.kind == ZOTJubPlan::Kind::Real) {
    const std::type_info* type = &typeid(*parm);
    if ((type == &typeid(ZOTJubParm) || type == &typeid(ZOTJubParmSpec)) &&
        static_cast<ZOTJubParm*>(parm)->RenewReal(numbers[reg.index].r))
      return;
  }
  WriteAny(parm, reg, numbers, strings);
}

// Whether two arguments, one of them written, were given the same parameter.
bool Aliased(const ZOTJubPlan::Plan& plan, const std::vector<ZOTJubPlanInput>& inputs) {
  const std::vector<ZOTJubPlan::Binding>& bindings = plan.arguments;
  for (std::size_t i = 0; i < bindings.size(); ++i)
    for (std::size_t j = i + 1; j < bindings.size(); ++j) {
      if (!bindings[i].out && !bindings[j].out) continue;
      const ZOTJubParm* a = inputs[static_cast<std::size_t>(bindings[i].position)].parm;
      if (a && a == inputs[static_cast<std::size_t>(bindings[j].position)].parm) return true;
    }
  return false;
}

}  // namespace

// inputs null: the arguments are those the formal variables hold (Evaluate).
bool ZOTJubExpressionFeat::RunPlan(ZOTListValZOTBaseUnknown_var* inputs, const ZOTIJubParm_var& output,
                                   const ZOTJubEvalContext* context) {
  if (!ZOTJubPlan::Enabled() || parseLevel_ != 2 || !(flags_ & EvaluableBit) || !root_) return false;
  if (!plan_ || planRoot_.get() != root_.get() || planSig_.get() != sig_.get()) CompiledPlan();
  ZOTJubPlan::Plan* plan = plan_.get();
  if (!plan || !plan->ready || ZOTJubPlan::Observed()) return false;
  // The walk's loops refresh the host's display.
  if (plan->loops && ZOTGlobalFunctions2::GetUIServices()) return false;
  if (context && context->ShouldJumpInstruction()) return false;
  if (inputs && !plan->result.Valid() &&
      ((planReturns_ && inputs->Size() == plan->argumentCount - 1) || (output && inputs->Size() == plan->argumentCount)))
    return RunPlanAsEvaluatorCall(*plan, inputs, output, context);
  if ((inputs && inputs->Size() != plan->argumentCount) || (output && !plan->result.Valid())) return false;
  // A self-contained plan runs on the registers of its last outermost run; any other on a
  // fresh copy of its image.
  if (plan->selfContained) return RunPlanOn(*plan, plan->runFrame.data(), nullptr, inputs, output, context);
  return RunPlanOnFreshFrame(*plan, inputs, output, context);
}

// A call as the function's evaluator makes it, which is how the walk calls a library function:
// a reusable function with a result gets the body's own "ToReturn" parameter as its last
// argument for the time of the call, and the caller's result then takes the value of the body's
// result parameter. A procedure's body leaves that parameter unset: one set already is left to
// the walk.
bool ZOTJubExpressionFeat::RunPlanAsEvaluatorCall(ZOTJubPlan::Plan& plan, ZOTListValZOTBaseUnknown_var* inputs,
                                                  const ZOTIJubParm_var& output, const ZOTJubEvalContext* context) {
  ZOTIJubEvaluator_var evaluator = sig_->Evaluator();
  auto* function = evaluator ? ZOTDynamicCast<ZOTJubEvaluatorExp>(evaluator.get()) : nullptr;
  if (!function) return false;
  const bool appends = function->WithToReturn();
  if (inputs->Size() != plan.argumentCount - (appends ? 1 : 0)) return false;
  ZOTIJubParm_var value = function->Result();
  if (appends ? !value : value && value->IsSet()) return false;
  // The caller's list is given back as it came on every way out.
  struct Given {
    ZOTListValZOTBaseUnknown_var* list = nullptr;
    ~Given() {
      if (list) list->RemovePosition(list->Size());
    }
  };
  bool completed;
  {
    Given given;
    if (appends) {
      inputs->Append(ZOTBaseUnknown_var(value));
      given.list = inputs;
    }
    completed = plan.selfContained ? RunPlanOn(plan, plan.runFrame.data(), nullptr, inputs, nullptr, context)
                                   : RunPlanOnFreshFrame(plan, inputs, nullptr, context);
  }
  if (completed && output && value) output->Valuate(value->Value());
  return completed;
}

bool ZOTJubExpressionFeat::RunPlanOnFreshFrame(const ZOTJubPlan::Plan& plan, ZOTListValZOTBaseUnknown_var* inputs,
                                               const ZOTIJubParm_var& output, const ZOTJubEvalContext* context) {
  ZOTJubPlan::Frame frame(plan);
  return RunPlanOn(plan, frame.Numbers(), frame.Strings(), inputs, output, context);
}

[[gnu::always_inline]] inline void ZOTJubExpressionFeat::LeaveRun(const ZOTJubPlan::Plan& plan, const ZOTJubPlan::Slot* numbers,
                                    const ZOTUnicodeString* strings, const ZOTIJubParm_var& output,
                                    const ZOTJubEvalContext* context) {
  if (plan.result.Valid()) {
    if (planOut_)
      if (ZOTIJubParm* result = planOut_->HeldResult().get()) Write(result, plan.result, numbers, strings);
    if (output) Write(output.get(), plan.result, numbers, strings);
  }
  // The line and the current function of the process are the caller's again, as the calls of
  // the walk leave them.
  if (!planBodyIsVariable_) {
    if (context) ZOTJubEvalContextSimple::From(context)->SetOutputFvar(nullptr);
    ZOTJubExprServices::SetCurrentFunctionRef(nullptr);
    ZOTJubExprServices::SetCurrentLineno(context ? context->GetLineno() : -1);
  }
}

bool ZOTJubExpressionFeat::RunPlanOn(const ZOTJubPlan::Plan& planned, ZOTJubPlan::Slot* numbers,
                                     ZOTUnicodeString* strings, ZOTListValZOTBaseUnknown_var* inputs,
                                     const ZOTIJubParm_var& output, const ZOTJubEvalContext* context) {
  const ZOTJubPlan::Plan* plan = &planned;
  ZOTJubPlan::Stats& stats = ZOTJubPlan::Counters();
  // The list's items in place: every position is below the size checked above.
  const ZOTBaseUnknown_var* items = inputs && plan->argumentCount ? &(*inputs)[1] : nullptr;
  ZOTJubPlanInput* seen = planInputs_.data();
  bool bound = false;
  const bool steady = items && planSteady_ && ReadSteadyInputs(items, seen, plan->argumentCount, numbers, bound);
  for (std::size_t at = steady ? plan->arguments.size() : 0; at < plan->arguments.size(); ++at) {
    const ZOTJubPlan::Binding& binding = plan->arguments[at];
    // Given, or (Evaluate) bound to the formal variable already.
    ZOTBaseUnknown* element = items ? items[binding.position].get()
                              : binding.variable ? binding.variable->HeldResult().get()
                                                 : nullptr;
    ZOTJubPlanInput& input = seen[binding.position];
    if (element != input.element.get()) {
      // The list is checked again once every input is read, in this run or a later one.
      planChecked_ = false;
      planSteady_ = false;
      planFast_ = nullptr;
      // A parameter not seen before: its class and its type are checked once, and it is held.
      input = ZOTJubPlanInput();
      auto* parm = element ? ZOTDynamicCast<ZOTJubParm>(element) : nullptr;
      if (parm && parm->Type().get() == binding.type) {
        input.element = ZOTBaseUnknown_var(element);
        input.parm = parm;
        input.plain = typeid(*parm) == typeid(ZOTJubParm) || typeid(*parm) == typeid(ZOTJubParmSpec);
        input.steady = input.plain && binding.in && binding.reg.kind == ZOTJubPlan::Kind::Real;
        input.reg = binding.reg.index;
        input.variable = binding.variable;
      }
    }
    if (!input.parm || (binding.in && !ReadInput(input, binding, numbers, strings))) {
      ++stats.bails;   // inputs the plan does not take: the walk decides
      return false;
    }
  }
  // One parameter given for two arguments of which one is written: the walk writes it through
  // both, the plan's registers would not see each other.
  if (!planChecked_) {
    planAliased_ = Aliased(*plan, planInputs_);
    planSteady_ = !planAliased_;
    for (const ZOTJubPlanInput& input : planInputs_) planSteady_ = planSteady_ && input.steady && input.variable;
    planChecked_ = true;
  }
  if (planAliased_) {
    ++stats.bails;
    return false;
  }
  if (!plan->calls.empty())
    ZOTJubPlan::CurrentNestingLimit() = context && context->GetSourceKind() == 17 ? NestingLimitKind17 : NestingLimit;
  ZOTJubPlan::Status status;
  {
    CountGuard count(evaluationCount_);
    status = ZOTJubPlan::Execute(*plan, numbers, strings);
  }
  if (status != ZOTJubPlan::Status::Completed) {
    ++stats.bails;
    return false;
  }
  ++stats.runs;
  // Every input was read into its register in this run (before the writes below, which may
  // change one of them: its count then moves on).
  if (plan->inputsKept && numbers == plan->runFrame.data())
    for (ZOTJubPlanInput& input : planInputs_) input.changes = input.parm ? input.parm->Changes() : ZOTJubPlanInput::NotRead;

  // What the walk leaves: the formal variables bound to the parameters, the outputs written,
  // the body's result, and the caller's result valuated with the same number.
  // (The parameters are distinct where one is written, so that the order of the two is free.)
  if (items && !bound)
    for (int at = 0; at < plan->argumentCount; ++at) {
      const ZOTJubPlanInput& input = seen[at];
      if (input.variable && input.variable->HeldResult().get() != input.parm)
        input.variable->Assign(ZOTIJubParm_var(items[at]));
    }
  planBound_ = ZOTJubFvar::HandleChanges();
  if (planWrites_)
    for (const ZOTJubPlan::Binding& binding : plan->arguments)
      if (binding.out) Write(seen[binding.position].parm, binding.reg, numbers, strings);
  LeaveRun(*plan, numbers, strings, output, context);
  // The next run given the same may take the steady entry.
  const bool fast = items && plan->selfContained && numbers == plan->runFrame.data() && planSteady_ &&
                    !planWrites_ && plan->calls.empty() && !plan->loops && plan->result.Valid() &&
                    planInputs_.size() == static_cast<std::size_t>(plan->argumentCount);
  planFast_ = fast ? const_cast<ZOTJubPlan::Plan*>(plan) : nullptr;
  return true;
}

// Every check of RunPlan and of the steady reading, in the order of their cost; the general
// entry decides whenever one fails, before anything was changed.
// Inline into its one caller, which runs it on every outermost run.
[[gnu::always_inline]] inline ZOTJubExpressionFeat::Steady ZOTJubExpressionFeat::RunSteady(ZOTListValZOTBaseUnknown_var* inputs,
                                                             const ZOTIJubParm_var& output,
                                                             const ZOTJubEvalContext* context) {
  ZOTJubPlan::Plan* plan = planFast_;
  if (!plan || planRoot_.get() != root_.get() || planSig_.get() != sig_.get() || parseLevel_ != 2 ||
      !(flags_ & EvaluableBit))
    return Steady::No;
  if (!ZOTJubPlan::Enabled() || ZOTJubPlan::Observed() || (context && context->ShouldJumpInstruction()))
    return Steady::No;
  const int count = plan->argumentCount;
  if (inputs->Size() != count) return Steady::No;
  ZOTJubPlan::Slot* numbers = plan->runFrame.data();
  ZOTJubPlanInput* seen = planInputs_.data();
  const ZOTBaseUnknown_var* items = count ? &(*inputs)[1] : nullptr;   // the size is checked above
  const bool kept = plan->inputsKept;
  // No variable took another parameter since they were all seen bound: the bindings need no look.
  const std::uint64_t handles = ZOTJubFvar::HandleChanges();
  const bool bound = handles == planBound_;
  for (int at = 0; at < count; ++at) {
    ZOTJubPlanInput& input = seen[at];
    if (items[at].get() != input.element.get() || (!bound && input.variable->HeldResult().get() != input.parm))
      return Steady::No;
    const std::uint64_t changes = input.parm->Changes();
    if (kept && changes == input.changes) continue;
    if (!ReadHeldReal(input, numbers)) return Steady::No;
    input.changes = changes;
  }
  planBound_ = handles;
  ZOTJubPlan::Status status;
  {
    CountGuard guard(evaluationCount_);
    status = ZOTJubPlan::Execute(*plan, numbers, nullptr);
  }
  ZOTJubPlan::Stats& stats = ZOTJubPlan::Counters();
  if (status != ZOTJubPlan::Status::Completed) {
    ++stats.bails;
    return Steady::Bailed;
  }
  ++stats.runs;
  LeaveRun(*plan, numbers, nullptr, output, context);
  return Steady::Ran;
}

void ZOTJubExpressionFeat::RunOutermost(ZOTListValZOTBaseUnknown_var* inputs, const ZOTIJubParm_var& output,
                                        const ZOTJubEvalContext* context) {
  const Steady steady = RunSteady(inputs, output, context);
  if (steady == Steady::Ran) return;
  if (steady == Steady::No && RunPlan(inputs, output, context)) return;
  RunByWalk(inputs, output, context);
}
