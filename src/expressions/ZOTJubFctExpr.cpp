// ZOTJubFctExpr, ZOTJubFctExprBool, ZOTJubInstr: arguments, modes, layers and evaluation of
// call terms. The text forms are in ZOTJubCallText.cpp.
#include "ZOTJubExpr.h"

#include "ZOTJubExprAttr.h"

#include "ZOTJubControlTerm.h"

#include "ZOTJubClause.h"

#include "ZOTJubCallToReusable.h"

#include "ZOTGoxErrorManager.h"
#include "ZOTJubTermAnalysisTie.h"
#include "ZOTIList.h"
#include "ZOTJubCppParseType.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExpressionContextForShow.h"
#include "ZOTJubFvar.h"
#include "ZOTJubParseErrors.h"
#include "ZOTJubTypeGeneration.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubRegistration.h"
#include "ZOTJubUsrFactory.h"
#include "ZOTMsgCatalog.h"
#include "ZOTParmDictionary.h"
#include "ZOTTie.h"
#include "ZOTWibDebugTreeServices.h"

#include <typeinfo>
#include <optional>

ZOT_DEFINE_CLASS(ZOTJubFctExpr, ZOTMetaClass::Implementation, ZOTJubTerm::MetaObject(), "ZOTNull", "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTJubFctExprBool, ZOTMetaClass::Implementation, ZOTJubFctExpr::MetaObject(), "ZOTNull",
                 "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTJubInstr, ZOTMetaClass::Implementation, ZOTJubFctExpr::MetaObject(), "ZOTNull", "ZOTFormulary")

ZOT_DEFINE_CREATE_TIE(ZOTIJubTermAnalysis, ZOTJubFctExpr, TIEZOTIJubTermAnalysis<ZOTJubFctExpr>)

void ZOTJubRegisterFctExprRows() {
  ZOTJubRow<ZOTIJubTermAnalysis>(ZOTJubFctExpr::MetaObject(), CreateTIEZOTIJubTermAnalysisZOTJubFctExpr,
                                 ZOTFillDictionary::TIE);
}

namespace {

const ZOTUnicodeString& DebugCategory() {
  static const ZOTUnicodeString category("RYL_EXP");
  return category;
}

// The debug-tree node of one call, with the error manager's collecting scope around it. Both
// are closed on every exit: an error that leaves the call ends the node with E_FAIL.
class CallDebugNode {
public:
  CallDebugNode(ZOTIJubTerm* term, const ZOTJubEvalContext* context, bool testDebugable, bool mayStop) {
    // One load of a global when no debug session is open.
    if (!ZOTWibDebugTreeServices::DebugSessionActive()) return;
    if (!term || !ZOTWibDebugTreeServices::IsDebugEnabled(DebugCategory(), context)) return;
    if (testDebugable && !term->IsDebugable()) return;
    on_ = true;
    term_ = term;
    context_ = context;
    scope_.emplace(ZOTGoxErrorManager::CloseForward);
    ZOTIJubSignature_var signature = term->Signature();
    node_ = signature ? signature->Name() : ZOTUnicodeString();
    ZOTWibDebugTreeServices::Start(DebugCategory(), context, ZOTBaseUnknown_var(term), node_,
                                   "I_WibDebugTreeKLGeneric", false);
    ZOTWibDebugTreeServices::SetNodeMetaInfo(
        "BODY", ZOTWibDebugTreeServices::FormalVarsNameDeref(term->Show(), ZOTIJubTerm_var(term)));
    ZOTWibDebugTreeServices::SetLineNumbers(term->GetStartLineno(), term->GetLineno());
    if (mayStop) ZOTWibDebugTreeServices::StopEvaluationIfRequested(context);
  }
  ~CallDebugNode() { End(E_FAIL); }
  CallDebugNode(const CallDebugNode&) = delete;
  CallDebugNode& operator=(const CallDebugNode&) = delete;

  bool On() const { return on_; }
  void LogInputs() {
    if (on_) ZOTWibDebugTreeServices::LogAllInputVars(ZOTIJubTerm_var(term_));
  }
  // An error left an argument: it goes to the node, which ends.
  void ArgumentFailed(const ZOTErrorException& e) {
    if (!on_ || ended_) return;
    LogInputs();
    ZOTWibDebugTreeServices::SendMessageW(e.Error() ? e.Error()->GetMessage() : ZOTUnicodeString(), DebugCategory(),
                                          context_);
    End(E_FAIL);
  }
  // The call went through: its output and the errors collected meanwhile go to the node.
  void Succeeded() {
    if (!on_ || ended_) return;
    ZOTIJubParm_var result = term_->Result();
    ZOTIJubType_var type = result ? result->Type() : nullptr;
    if (type && !(ZOTParmDictionary::VoidType == type.get()))
      ZOTWibDebugTreeServices::DebugTreeAddAttribute(ZOTBaseUnknown_var(result), nullptr, 2, "");
    std::vector<ZOTWIBError_var> errors;
    if (ZOTGoxErrorManager* manager = scope_->Manager()) manager->GetKeptErrors(errors, "ZOTWIBError");
    // An error already shown by the node of the evaluator is not shown again.
    ZOTJubEvalContextSimple* simple = ZOTJubEvalContextSimple::From(context_);
    for (const ZOTWIBError_var& error : errors) {
      if (simple && simple->HasAlreadyBeenLogged(error.get())) continue;
      if (simple) simple->AddToLoggedErrors(error.get());
      ZOTWibDebugTreeServices::DebugTreeAddMessage(
          nullptr, ZOTGetNlsString("ZOTEvaluatorDebugTree", "ErrEvalExp") + error->ToString(), false);
    }
    End(errors.empty() ? S_OK : E_FAIL);
  }

private:
  void End(HRESULT status) {
    if (!on_ || ended_) return;
    ended_ = true;
    ZOTWibDebugTreeServices::DebugTreeEnd(node_, status);
    scope_.reset();
  }

  bool on_ = false;
  bool ended_ = false;
  ZOTIJubTerm* term_ = nullptr;
  const ZOTJubEvalContext* context_ = nullptr;
  ZOTUnicodeString node_;
  std::optional<ZOTGoxErrorScope> scope_;
};

// The frame of one call on the context's call stack, popped on every exit. The name is the
// call term's own (a call term answers its stored name), which outlives the call.
class CallFrame {
public:
  CallFrame(const ZOTJubEvalContext* context, const ZOTUnicodeString& name, bool visible, int line,
            ZOTIWibFunctionsProvider* library = nullptr)
      : context_(ZOTJubEvalContextSimple::From(context)), visible_(visible) {
    if (context_) context_->StartCall(name, visible, line, library);
  }
  ~CallFrame() {
    if (context_) context_->EndFunction(visible_);
  }
  CallFrame(const CallFrame&) = delete;
  CallFrame& operator=(const CallFrame&) = delete;

private:
  ZOTJubEvalContextSimple* context_;
  bool visible_;
};

bool Skipping(const ZOTJubEvalContext* context) { return context && context->ShouldJumpInstruction(); }

}  // namespace

ZOTJubFctExpr* ZOTJubFctExprImpl(const ZOTBaseUnknown* object) {
  if (!object) return nullptr;
  return ZOTDynamicCast<ZOTJubFctExpr>(const_cast<ZOTBaseUnknown*>(object)->GetImpl(1));
}

// ---- Construction ----

ZOTJubFctExpr::ZOTJubFctExpr(const ZOTIJubSignature_var& signature, const ZOTIJubType_var& type, int callMode)
    : ZOTJubExpr(signature, type), callMode_(callMode) {
  ZOTJubRegisterLibrary();
  if (!type || !type->IsaKindOf(ZOTJubContext::ExprType.get())) {
    ZOTJubRaiseExc::Locate("ZOTJubFctExpr", 91);
    ZOTJubRaiseExc::RaiseInvalidType();
  }
}

ZOTJubFctExprBool::ZOTJubFctExprBool(const ZOTIJubSignature_var& signature)
    : ZOTJubFctExpr(signature, ZOTJubContext::PredicateType, 0) {}

ZOTJubInstr::ZOTJubInstr(const ZOTIJubSignature_var& signature, const ZOTIJubType_var& type)
    : ZOTJubFctExpr(signature, type, 0) {
  if (!type->IsaKindOf(ZOTJubContext::InstructionType.get())) {
    ZOTJubRaiseExc::Locate("ZOTJubInstr", 39);
    ZOTJubRaiseExc::RaiseInvalidType();
  }
}

// ---- Arguments ----

void ZOTJubFctExpr::AddSubExpr(const ZOTIJubTerm_var& term) {
  ZOTIJubSignature_var signature = Signature();
  if (!signature) ZOTRaiseNullHandle("ZOTIJubSignature");
  if (!term) ZOTRaiseNullHandle("ZOTIJubTerm");
  const int n = signature->PrototypeSize();
  const int i = IsaEllipse() ? 0 : arguments_.Size();
  if (i >= n) {
    ZOTJubRaiseExc::Locate("ZOTJubFctExpr", 620);
    ZOTJubRaiseExc::RaiseBoundError(0, n, i);
  }
  // An argument the callee writes must be writable: not a constant, not an input argument of
  // the enclosing function (both have an own argument of mode out).
  ZOTIJubArg_var declared((*signature->Prototype())[i + 1]);
  if (declared && declared->GetMode() == ZOTIJubArg::Out) {
    ZOTIJubArg_var returned = term->ReturnedArg();
    if (returned && returned->GetMode() == ZOTIJubArg::Out) {
      ZOTVar<ZOTJubConstantModified> error = ZOTMakeNew<ZOTJubConstantModified>("", "", 0, 0);
      ZOTThrowError(error.get());
    }
  }
  // Room for every declared argument at once.
  if (arguments_.IsEmpty() && n > 1) arguments_ = ZOTListValZOTIJubTerm_var(n);
  arguments_.Append(term);
  StructureChanged();
  term->AddVars(ZOTIJubTerm_var(static_cast<ZOTIJubTerm*>(this)));
}

ZOTIJubTerm_var ZOTJubFctExpr::GetSubExpr(int index) {
  if (index < 0 || index >= arguments_.Size()) {
    ZOTJubRaiseExc::Locate("ZOTJubFctExpr", 120);
    ZOTJubRaiseExc::RaiseBoundError(0, arguments_.Size(), index);
  }
  return arguments_[index + 1];
}

// The sub-term evaluated in place, as EvalArgument does; out of range, GetSubExpr raises.
void ZOTJubFctExpr::EvalSubTerm(int index, const ZOTJubEvalContext* context) {
  if (index < 0 || index >= arguments_.Size()) {
    if (ZOTIJubTerm_var term = GetSubExpr(index)) term->Eval(context);
    return;
  }
  if (const ZOTIJubTerm_var& term = arguments_[index + 1]) term->Eval(context);
}

void ZOTJubFctExpr::FillInterface(ZOTListValZOTBaseUnknown_var& list) {
  list.RemoveAll();
  const int n = arguments_.Size();
  const int plain = callMode_ && n > 0 ? n - 1 : n;
  for (int i = 1; i <= plain; ++i) {
    const ZOTIJubTerm_var& argument = arguments_[i];
    // The list takes over the reference of the result handle.
    ZOTIJubParm_var result = argument ? argument->Result() : nullptr;
    list.Append(ZOTBaseUnknown_var::Adopt(result ? static_cast<ZOTBaseUnknown*>(result.Detach()) : nullptr));
  }
  if (plain == n) return;
  // The last argument's list is spread into separate parameters.
  ZOTIList_var items(arguments_[n] ? arguments_[n]->Result() : nullptr);
  if (!items) return;
  for (int p = 1; p <= items->Size(); ++p) {
    ZOTBaseUnknown_var item;
    if (FAILED(items->GetItem(p, item)) || !item) continue;
    if (ZOTIJubParm_var(item)) list.Append(item);
    else list.Append(ZOTBaseUnknown_var(ZOTJubUsrFactory::Current()->CreateObjectReference(item)));
  }
}

ZOTListValZOTBaseUnknown_var* ZOTJubFctExpr::Interface() {
  auto* list = new ZOTListValZOTBaseUnknown_var(arguments_.Size());
  FillInterface(*list);
  return list;
}

// ---- Modes ----

ZOTIJubArg::Mode ZOTJubFctExpr::ArgumentMode(int index) {
  ZOTIJubSignature_var signature = Signature();
  if (!signature) ZOTRaiseNullHandle("ZOTIJubSignature");
  const int n = signature->PrototypeSize();
  if (signature->HasVariableArgNb() && index > n - 1) index = n - 1;
  if (index < 0 || index > n - 1) {
    ZOTJubRaiseExc::Locate("ZOTJubFctExpr", 582);
    ZOTJubRaiseExc::RaiseBoundError(0, n, index);
  }
  ZOTIJubArg_var declared((*signature->Prototype())[index + 1]);
  return declared ? declared->GetMode() : ZOTIJubArg::Mode(0);
}

ZOTIJubArg::Mode ZOTJubFctExpr::CheckMode(const ZOTIJubFvar_var& variable, ZOTIJubArg::Mode mode) {
  if (!variable) return mode;
  ZOTBaseUnknown* target = variable->GetImpl(1);
  bool known = false;
  for (const ZOTBaseUnknown_var& v : *FormalVars())
    if (v && v->GetImpl(1) == target) {
      known = true;
      break;
    }
  if (!known) return mode;
  ZOTIJubArg::Mode current = mode;
  for (int i = 0; i < arguments_.Size(); ++i) {
    const ZOTIJubTerm_var& argument = arguments_[i + 1];
    if (!argument) continue;
    // The identity first: the type is asked of the variable's own argument only.
    bool isVariable = false;
    if (argument->GetImpl(1) == target) {
      ZOTIJubType_var type = argument->Type();
      isVariable = type && type->IsaKindOf(ZOTJubContext::FormalVarType.get());
    }
    ZOTIJubArg::Mode used = isVariable ? ArgumentMode(i) : argument->CheckMode(variable, current);
    current = Union(current, used);
    if (current == ZOTIJubArg::InOut) return ZOTIJubArg::InOut;
  }
  return current;
}

// ---- Layers, Clear, checks ----

namespace {

// Whether a type is a kind of the expression type, remembered for the last types asked: the
// terms of a tree have a handful of types (held here, so that their answers stay theirs).
bool IsExpressionKind(const ZOTIJubType_var& type) {
  struct Known {
    ZOTIJubType_var type;
    unsigned generation = 0;
    bool answer = false;
  };
  thread_local Known known[8];
  thread_local unsigned next = 0;
  const unsigned generation = ZOTJubTypeGenerationSlot();
  for (const Known& k : known)
    if (k.type.get() == type.get() && k.generation == generation) return k.answer;
  const bool answer = type->IsaKindOf(ZOTJubContext::ExprType.get()) != ZOTJub::False;
  known[next] = Known{type, generation, answer};
  next = (next + 1) % 8;
  return answer;
}

template <class Op>
void ForNestedCalls(ZOTListValZOTIJubTerm_var& arguments, Op op) {
  for (const ZOTIJubTerm_var& argument : arguments) {
    if (!argument) continue;
    ZOTIJubType_var type = argument->Type();
    if (type && IsExpressionKind(type)) op(argument);
  }
}

}  // namespace

// The output variable (OutVar, the handle of OutputVariable) through its implementation when it
// is one of ours: the same operation as through its adapter, without the adapter's call.
namespace {
template <class Op>
void ForOutVar(ZOTJubFctExpr& call, Op op) {
  if (ZOTJubFvar* out = call.OutputVariable()) op(out);
  else if (ZOTIJubFvar_var out = call.OutVar()) op(out.get());
}
}  // namespace

namespace {
void AddOnce(std::vector<ZOTJubFvar*>& variables, ZOTJubFvar* variable) {
  if (variable->IsConst()) return;
  for (ZOTJubFvar* known : variables)
    if (known == variable) return;
  variables.push_back(variable);
}
}  // namespace

bool ZOTJubCollectLayered(ZOTIJubTerm* term, std::vector<ZOTJubFvar*>& variables) {
  const std::type_info& kind = typeid(*term);
  if (kind == typeid(ZOTJubFvar)) {
    AddOnce(variables, static_cast<ZOTJubFvar*>(term));
    return true;
  }
  if (kind == typeid(ZOTJubClause)) return dynamic_cast<ZOTJubClause&>(*term).CollectLayered(variables);
  if (kind == typeid(ZOTJubFctExpr) || kind == typeid(ZOTJubFctExprBool) || kind == typeid(ZOTJubInstr) ||
      kind == typeid(ZOTJubCallToReusable) || kind == typeid(ZOTJubExprAttr))
    return dynamic_cast<ZOTJubFctExpr&>(*term).CollectLayered(variables);
  return kind == typeid(ZOTJubControlTerm);   // the term's layer operations do nothing
}

// As NewLayer goes: the nested calls among the arguments, then the output variable.
bool ZOTJubFctExpr::CollectLayered(std::vector<ZOTJubFvar*>& variables) {
  bool known = true;
  ForNestedCalls(arguments_, [&](const ZOTIJubTerm_var& t) { known = known && ZOTJubCollectLayered(t.get(), variables); });
  if (!known) return false;
  if (ZOTJubFvar* out = OutputVariable()) AddOnce(variables, out);
  else if (OutVar()) return false;
  return true;
}

void ZOTJubFctExpr::NewLayer(int layer) {
  ForNestedCalls(arguments_, [layer](const ZOTIJubTerm_var& t) { t->NewLayer(layer); });
  ForOutVar(*this, [layer](auto* out) { out->NewLayer(layer); });
}

void ZOTJubFctExpr::DeleteLayers() {
  ForNestedCalls(arguments_, [](const ZOTIJubTerm_var& t) { t->DeleteLayers(); });
  ForOutVar(*this, [](auto* out) { out->DeleteLayers(); });
}

void ZOTJubFctExpr::RemoveLayer(int layer) {
  ForNestedCalls(arguments_, [layer](const ZOTIJubTerm_var& t) { t->RemoveLayer(layer); });
  ForOutVar(*this, [layer](auto* out) { out->RemoveLayer(layer); });
}

void ZOTJubFctExpr::SelectLayer(int layer) {
  ForNestedCalls(arguments_, [layer](const ZOTIJubTerm_var& t) { t->SelectLayer(layer); });
  ForOutVar(*this, [layer](auto* out) { out->SelectLayer(layer); });
}

void ZOTJubFctExpr::Clear() {
  for (const ZOTIJubTerm_var& argument : arguments_)
    if (argument) argument->Clear();
  if (ZOTIJubFvar_var out = OutVar()) out->Clear();
}

ZOTJub::Boolean ZOTJubFctExpr::CheckMagnitude(const ZOTJubEvalContext* context) {
  for (const ZOTIJubTerm_var& argument : arguments_)
    if (argument && !argument->CheckMagnitude(context)) return ZOTJub::False;
  return ZOTJubExpr::CheckMagnitude(context);
}

HRESULT ZOTJubFctExpr::ParseSubExpression(ZOTJub::Boolean& ok) {
  ok = ZOTJub::True;
  for (const ZOTIJubTerm_var& argument : arguments_) {
    if (!argument) continue;
    ZOTJub::Boolean flag = ZOTJub::True;
    argument->ParseSubExpression(flag);
    if (!flag) ok = ZOTJub::False;
  }
  ZOTJub::Boolean flag = ZOTJub::True;
  ZOTJubExpr::ParseSubExpression(flag);
  if (!flag) ok = ZOTJub::False;
  return S_OK;
}

// ---- Out-of-expression analysis ----

bool ZOTJubFctExpr::IsLiteralTyped() {
  ZOTIJubArg_var returned = ReturnedArg();
  ZOTIJubType_var type = returned ? returned->Type() : nullptr;
  return type && type->IsaKindOf(ZOTParmDictionary::LiteralType);
}

namespace {
template <class Test>
bool AnyArgument(ZOTListValZOTIJubTerm_var& arguments, Test test) {
  for (const ZOTIJubTerm_var& argument : arguments) {
    ZOTIJubTermAnalysis_var analysis(argument);
    if (analysis && test(analysis)) return true;
  }
  return false;
}
}  // namespace

bool ZOTJubFctExpr::CantBeOutOfExpression() {
  if (!ZOTJubExpressionContextForShow::showExpression) return false;
  return AnyArgument(arguments_, [](const ZOTIJubTermAnalysis_var& a) { return a->CantBeOutOfExpression(); });
}

bool ZOTJubFctExpr::NeedToBeOutOfExpression() {
  if (!ZOTJubExpressionContextForShow::showExpression) return false;
  return AnyArgument(arguments_,
                     [](const ZOTIJubTermAnalysis_var& a) { return a->PropagateNeedToBeOutOfExpression(); }) &&
         IsLiteralTyped() && !CantBeOutOfExpression();
}

bool ZOTJubFctExpr::PropagateNeedToBeOutOfExpression() {
  if (!ZOTJubExpressionContextForShow::showExpression) return false;
  return AnyArgument(arguments_,
                     [](const ZOTIJubTermAnalysis_var& a) { return a->PropagateNeedToBeOutOfExpression(); }) &&
         !IsLiteralTyped() && !CantBeOutOfExpression();
}

// ---- Evaluation ----

void ZOTJubFctExpr::EvalArgument(int index, const ZOTJubEvalContext* context) {
  if (Skipping(context)) return;
  if (const ZOTIJubTerm_var& argument = arguments_[index + 1]) argument->Eval(context);
}

namespace {

// The frame of a call on the call stack, shown when its evaluator's calls show and it is named.
[[gnu::always_inline]] inline CallFrame FrameOf(ZOTJubFctExpr& call, const ZOTJubEvalContext* context) {
  bool visible = false;
  call.Evaluator(&visible);
  const ZOTUnicodeString& name = call.StoredName();
  visible = visible && !name.IsEmpty();
  return CallFrame(context, name, visible, call.GetLineno(), visible ? call.CalledLibrary() : nullptr);
}

// An argument whose evaluation reads nothing of the call's frame: a formal variable evaluates
// to itself, and a plain call pushes its own frame before it runs anything.
bool NeedsNoFrame(const ZOTIJubTerm_var& argument) {
  if (!argument) return false;
  const std::type_info& kind = typeid(*argument);
  // The addresses: the names of the two kinds are not compared.
  return &kind == &typeid(ZOTJubFvar) || &kind == &typeid(ZOTJubFctExpr);
}

}  // namespace

// Only the call stack would read the frame, and the unwatched computation neither fails nor
// calls out: the frame is pushed only when the evaluator does not take the call. An argument
// computed unwatched leaves nothing that watches changed, so that one test of what watches
// serves the arguments, the call and the calls around it.
template <class Test>
bool ZOTJubFctExpr::EveryArgumentKept(std::uint64_t& at, Test test) {
  const std::uint64_t now = StructureGeneration() + 1;
  if (at == now) return true;
  for (const ZOTIJubTerm_var& argument : arguments_)
    if (!test(argument)) return false;
  at = now;
  return true;
}

bool ZOTJubFctExpr::EvalWithoutFrame(const ZOTJubEvalContext* context, bool& unwatched) {
  if (!KeptUnwatched() || !UnwatchedEvaluator() || !EveryArgumentKept(framelessAt_, NeedsNoFrame)) return false;
  for (const ZOTIJubTerm_var& argument : arguments_) {
    if (&typeid(*argument) == &typeid(ZOTJubFvar) || Skipping(context)) continue;
    // A plain call (NeedsNoFrame): its Eval, with what is known of what watches.
    if (unwatched || !ZOTWibDebugTreeServices::DebugSessionActive())
      static_cast<ZOTJubFctExpr*>(argument.get())->EvalUndebugged(context, unwatched);
    else
      argument->Eval(context);
  }
  if (EvalCallUnwatched(context, unwatched)) return true;
  // Eval tries the unwatched computation again, which leaves nothing when it cannot.
  unwatched = false;
  CallFrame frame = FrameOf(*this, context);
  ZOTJubExpr::Eval(context);
  return true;
}

bool ZOTJubFctExpr::EvalOverVariablesUnwatched(const ZOTJubEvalContext* context, bool& unwatched) {
  if ((!unwatched && ZOTWibDebugTreeServices::DebugSessionActive()) || !KeptUnwatched() || !UnwatchedEvaluator())
    return false;
  const auto isVariable = [](const ZOTIJubTerm_var& argument) {
    return argument && &typeid(*argument) == &typeid(ZOTJubFvar);
  };
  if (!EveryArgumentKept(variablesAt_, isVariable)) return false;
  // The computation leaves nothing when it cannot: Eval would try it first too.
  return EvalCallUnwatched(context, unwatched);
}

void ZOTJubFctExpr::EvalUndebugged(const ZOTJubEvalContext* context, bool& unwatched) {
  if (EvalWithoutFrame(context, unwatched)) return;
  unwatched = false;
  CallFrame frame = FrameOf(*this, context);
  for (const ZOTIJubTerm_var& argument : arguments_) {
    // A formal variable (a constant too) evaluates to itself: there is nothing to run, so
    // nothing to ask the context either.
    if (!argument || &typeid(*argument) == &typeid(ZOTJubFvar) || Skipping(context)) continue;
    argument->Eval(context);
  }
  ZOTJubExpr::Eval(context);
}

void ZOTJubFctExpr::Eval(const ZOTJubEvalContext* context) {
  // Without a debug session the call has no debug-tree node: the arguments and the call alone.
  // (ZOTJubExpr::Eval asks first whether the context skips the rest.)
  if (!ZOTWibDebugTreeServices::DebugSessionActive()) {
    bool unwatched = false;
    EvalUndebugged(context, unwatched);
    return;
  }
  CallFrame frame = FrameOf(*this, context);
  CallDebugNode debug(this, context, true, true);
  try {
    for (int i = 0; i < arguments_.Size(); ++i) EvalArgument(i, context);
  } catch (const ZOTErrorException& e) {
    debug.ArgumentFailed(e);
    throw;
  }
  debug.LogInputs();
  if (!Skipping(context)) ZOTJubExpr::Eval(context);
  debug.Succeeded();
}

void ZOTJubFctExprBool::Eval(const ZOTJubEvalContext* context) {
  CallFrame frame(context, StoredName(), false, -1);
  CallDebugNode debug(this, context, false, false);
  try {
    if (arguments_.Size() > 0) {
      EvalArgument(0, context);
      ZOTIJubParm_var first = arguments_[1] ? arguments_[1]->Result() : nullptr;
      ZOTIJubInst_var value = first ? first->Value() : nullptr;
      if (first && arguments_.Size() > 1) {
        const ZOTUnicodeString name = Name();
        bool decided = true;
        if (name == ZOTJubCppParseType::getStringsPool(ZOTJubCppParseType::OpAnd)) decided = !(value && value->AsBoolean());
        else if (name == ZOTJubCppParseType::getStringsPool(ZOTJubCppParseType::OpOr)) decided = !(value && !value->AsBoolean());
        if (!decided && arguments_[2]) arguments_[2]->Eval(context);
      }
    }
  } catch (const ZOTErrorException& e) {
    debug.ArgumentFailed(e);
    throw;
  }
  debug.LogInputs();
  if (!Skipping(context)) ZOTJubExpr::Eval(context);
  debug.Succeeded();
}
