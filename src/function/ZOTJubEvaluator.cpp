// ZOTJubEvaluator: the evaluation of one call term (state saved and restored so that calls
// nest, method on an unset object, debug node, located errors) and its magnitude check.
#include "ZOTJubEvaluator.h"

#include "ZOTEnv.h"
#include "ZOTFatalError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTIJubRelationExp.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExpr.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubFvar.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubRegistration.h"
#include "ZOTJubStream.h"
#include "ZOTMsgCatalog.h"
#include "ZOTParmDictionary.h"
#include "ZOTTie.h"
#include "ZOTWibDebugTreeServices.h"

#include <memory>
#include <optional>
#include <vector>

ZOT_DEFINE_CLASS(ZOTJubEvaluator, ZOTMetaClass::Implementation, ZOTIJubEvalTerm::MetaObject(), "ZOTNull",
                 "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTJubStopEvaluationError, ZOTMetaClass::Implementation, ZOTError::MetaObject(), "ZOTNull",
                 "ZOTFormulary")


namespace {

const ZOTUnicodeString& Category() {
  static const ZOTUnicodeString category("RYL_EXP");
  return category;
}

using ArgumentList = ZOTListValZOTBaseUnknown_var;

// Argument lists of calls in progress, reused from call to call so that a call does not
// allocate its list (calls nest, so each call takes its own).
class ArgumentLists {
public:
  static ArgumentList* Take() {
    std::vector<std::unique_ptr<ArgumentList>>& free = Free();
    if (free.empty()) return new ArgumentList(8);
    ArgumentList* list = free.back().release();
    free.pop_back();
    return list;
  }
  static void Give(ArgumentList* list) {
    list->RemoveAll();
    std::vector<std::unique_ptr<ArgumentList>>& free = Free();
    if (free.size() < 64) free.emplace_back(list);
    else delete list;
  }

private:
  static std::vector<std::unique_ptr<ArgumentList>>& Free() {
    thread_local std::vector<std::unique_ptr<ArgumentList>> lists;
    return lists;
  }
};

// The argument parameters of one call: a reused list for our call terms, the term's own new
// list for any other term.
class CallArguments {
public:
  explicit CallArguments(const ZOTIJubTerm_var& term) {
    ZOTIJubTerm* t = term.get();
    call_ = ZOTDynamicCast<ZOTJubFctExpr>(t);
    ZOTJubFctExpr* call = call_;
    if (!call) {
      list_ = term->Interface();
      return;
    }
    list_ = ArgumentLists::Take();
    pooled_ = true;
    try {
      call->FillInterface(*list_);
    } catch (...) {
      ArgumentLists::Give(list_);
      throw;
    }
  }
  ~CallArguments() {
    if (pooled_) ArgumentLists::Give(list_);
    else delete list_;
  }
  CallArguments(const CallArguments&) = delete;
  CallArguments& operator=(const CallArguments&) = delete;
  ArgumentList* get() const { return list_; }
  // The call term when it is one of ours.
  ZOTJubFctExpr* Call() const { return call_; }

private:
  ArgumentList* list_ = nullptr;
  ZOTJubFctExpr* call_ = nullptr;
  bool pooled_ = false;
};

// A call term shows its end line as start line when it spans two lines (not statements).
bool IsPlainCall(const ZOTIJubTerm_var& term) {
  ZOTBaseUnknown* impl = term->GetImpl(1);
  return impl->IsAKindOf("ZOTJubFctExpr") && !impl->IsAKindOf("ZOTJubInstr") && !impl->IsAKindOf("ZOTJubClause");
}

// The debug node of one call with its kept-errors scope; both closed on every exit.
class EvalDebugNode {
public:
  EvalDebugNode(const ZOTIJubTerm_var& term, const ZOTJubEvalContext* context) {
    if (!ZOTWibDebugTreeServices::DebugSessionActive()) return;
    if (!ZOTWibDebugTreeServices::IsDebugEnabled(Category(), context) || !term->IsDebugable()) return;
    on_ = true;
    scope_.emplace(ZOTGoxErrorManager::CloseForward);
    ZOTIJubSignature_var signature = term->Signature();
    node_ = signature ? signature->Name() : ZOTUnicodeString();
    ZOTWibDebugTreeServices::Start(Category(), context, ZOTBaseUnknown_var(term), node_, "I_WibDebugTreeKLGeneric",
                                   false);
    int start = term->GetStartLineno();
    const int end = term->GetLineno();
    if (start == end - 1 && IsPlainCall(term)) start = end;
    ZOTWibDebugTreeServices::SetNodeMetaInfo("LineNumber", ZOTUnicodeString::BuildFromNum(start, "%d"));
    ZOTWibDebugTreeServices::SetNodeMetaInfo("EndLineNumber", ZOTUnicodeString::BuildFromNum(end, "%d"));
  }
  ~EvalDebugNode() { End(E_FAIL); }
  EvalDebugNode(const EvalDebugNode&) = delete;
  EvalDebugNode& operator=(const EvalDebugNode&) = delete;

  void End(HRESULT status) {
    if (!on_ || ended_) return;
    ended_ = true;
    ZOTWibDebugTreeServices::DebugTreeEnd(node_, status);
    scope_.reset();
  }

  // The output and the errors kept during the call go to the node, each error once per context.
  void Succeeded(const ZOTIJubParm_var& result, ZOTJubEvalContextSimple* context) {
    if (!on_ || ended_) return;
    ZOTWibDebugTreeServices::DebugTreeAddAttribute(ZOTBaseUnknown_var(result), nullptr, 2, "");
    std::vector<ZOTWIBError_var> errors;
    if (ZOTGoxErrorManager* manager = scope_->Manager()) manager->GetKeptErrors(errors, "ZOTWIBError", nullptr);
    for (const ZOTWIBError_var& error : errors) {
      if (context && context->HasAlreadyBeenLogged(error.get())) continue;
      if (context) context->AddToLoggedErrors(error.get());
      ZOTWibDebugTreeServices::DebugTreeAddMessage(
          nullptr, ZOTGetNlsString("ZOTEvaluatorDebugTree", "ErrEvalExp") + error->ToString(), true);
    }
    End(errors.empty() ? S_OK : E_FAIL);
  }

private:
  bool on_ = false;
  bool ended_ = false;
  ZOTUnicodeString node_;
  std::optional<ZOTGoxErrorScope> scope_;
};

// Whether a failing call is reported: not when the context's relation says it does not report
// evaluation errors.
bool ReportsErrors(const ZOTJubEvalContext* context) {
  if (!context) return true;
  ZOTIJubRelationExp_var relation(const_cast<ZOTJubEvalContext*>(context)->Relation());
  return !relation || relation->ReportsEvaluationErrors() != 0;
}

bool KeepsOutputs() { return ZOTCachedSwitch::IsDefined("WibNoOutputsReset"); }

}  // namespace

// The per-call state of an evaluator, saved at entry and given back on every exit.
class ZOTJubEvaluatorCall {
public:
  explicit ZOTJubEvaluatorCall(ZOTJubEvaluator& evaluator)
      : evaluator_(evaluator),
        term_(std::move(evaluator.currentTerm_)),
        line_(evaluator.line_),
        startLine_(evaluator.startLine_) {}
  ~ZOTJubEvaluatorCall() {
    RestoreLines();
    RestoreTerm();
  }
  ZOTJubEvaluatorCall(const ZOTJubEvaluatorCall&) = delete;
  ZOTJubEvaluatorCall& operator=(const ZOTJubEvaluatorCall&) = delete;

  void RestoreLines() {
    evaluator_.line_ = line_;
    evaluator_.startLine_ = startLine_;
  }
  void RestoreTerm() {
    if (termRestored_) return;
    termRestored_ = true;
    evaluator_.currentTerm_ = std::move(term_);
  }

private:
  ZOTJubEvaluator& evaluator_;
  ZOTIJubTerm_var term_;
  int line_;
  int startLine_;
  bool termRestored_ = false;
};

ZOTJubEvaluator::ZOTJubEvaluator() { ZOTJubRegisterLibrary(); }

ZOTIJubEvalFunction_var ZOTJubEvaluator::Self() const {
  ZOTIJubEvalFunction_var self(static_cast<ZOTBaseUnknown*>(const_cast<ZOTJubEvaluator*>(this)));
  return self;
}

ZOTIJubParm_var ZOTJubEvaluator::GetParm(int index, ZOTListValZOTBaseUnknown_var* arguments) {
  if (!arguments || index < 0 || index >= arguments->Size()) return nullptr;
  return ZOTIJubParm_var((*arguments)[index + 1]);
}

ZOTIJubParm_var ZOTJubEvaluator::GetSubTermParm(int) { ZOTFatalError("NULL", "ZOTJubEvaluator", 146); }
ZOTIJubTerm_var ZOTJubEvaluator::Expr() { ZOTFatalError("NULL", "ZOTJubEvaluator", 152); }

void ZOTJubEvaluator::EvalSubTerm(int index, const ZOTJubEvalContext* context) {
  Expr()->EvalSubTerm(index, context);
}

int ZOTJubEvaluator::NbTerms() {
  ZOTListValZOTIJubTerm_var* terms = Expr()->SubExpressions();
  return terms ? terms->Size() : 0;
}

bool ZOTJubEvaluator::EvalUnwatched(ZOTJubExpr&, const ZOTJubEvalContext*) const { return false; }

ZOTJub::Boolean ZOTJubEvaluator::DoCheckMagnitude(ZOTListValZOTBaseUnknown_var*, const ZOTIJubParm_var&,
                                                  const ZOTJubEvalContext*) {
  return ZOTJub::True;
}

namespace {

// A method applied to an unset or missing object ("ValuatePointer" excepted): raises the
// method-on-null-object error. True when the call must not run (the raise was kept).
bool RefuseMethodOnNothing(const ZOTIJubTerm_var& term, ZOTListValZOTBaseUnknown_var* arguments,
                           const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  if (!arguments || arguments->Size() == 0) return false;
  ZOTIJubSignature_var signature = term->Signature();
  if (!signature || signature->Notation() != ZOTIJubSignature::MethodMode) return false;
  ZOTIJubParm_var object((*arguments)[1]);
  if (object && object->IsSet()) return false;
  const ZOTUnicodeString name = signature->Name();
  if (name == "ValuatePointer") return false;
  ZOTGoxEvaluationError::RaiseMethodOnNullObject(name, object, context);
  if (!KeepsOutputs() && result) result->Unset();
  return true;
}

// The located error of a call: what failed, where, and why.
ZOTGoxEvaluationError_var LocatedError(const ZOTIJubTerm_var& term, const ZOTError* cause,
                                       const ZOTJubEvalContext* context) {
  ZOTJubOstrStream text;
  if (term) term->Gen(text, context ? context->Root() : nullptr);
  const ZOTUnicodeString why = cause->GetMessage();
  ZOTUnicodeString message = ZOTGetNlsString(ZOTJubEvaluator::NLS_FILE, "EvaluationError.ComingFrom") + text.str() +
                             "." + ZOTGetNlsString(ZOTJubEvaluator::NLS_FILE, "EvaluationError.DueTo") + why;
  ZOTIJubNaming_var naming = context ? const_cast<ZOTJubEvalContext*>(context)->Source() : nullptr;
  ZOTGoxEvaluationError_var error =
      ZOTMakeNew<ZOTGoxEvaluationError>(naming, message, ZOTWIBErrorSeverity::Error, 0, -1);
  error->SetCatalogAndKey(ZOTJubEvaluator::NLS_FILE, "EvaluationError.ComingFrom");
  error->SetParameters({text.str(), why});
  return error;
}

}  // namespace

void ZOTJubEvaluator::Eval(const ZOTIJubTerm_var& term, const ZOTJubEvalContext* context) {
  if (!term) {
    ZOTJubRaiseExc::Locate("ZOTJubEvaluator", 214);
    ZOTJubRaiseExc::RaiseNullPtrAccess();
  }
  ZOTJubEvaluatorCall call(*this);
  EvalDebugNode debug(term, context);
  line_ = term->GetLineno();
  startLine_ = term->GetStartLineno();
  CallArguments arguments(term);
  ZOTIJubParm_var result = term->Result();
  currentTerm_ = term;
  ZOTJubEvalContextSimple* simple = ZOTJubEvalContextSimple::From(context);
  int contextLine = -1;
  try {
    if (context) {
      if (ZOTJubFctExpr* call = arguments.Call()) {
        simple->SetOutputFvar(call->OutputVariable());
      } else if (ZOTIJubFvar_var out = term->OutVar()) {
        simple->SetOutputFvar(ZOTJubFvarImpl(out.get()));
      }
      contextLine = context->GetLineno();
      context->SetLineno(line_);
      ZOTJubExprServices::SetCurrentLineno(line_);
    }
    if (!RefuseMethodOnNothing(term, arguments.get(), result, context)) Do(arguments.get(), result, context);
    call.RestoreLines();
  } catch (const ZOTErrorException& e) {
    ZOTError* error = e.Error();
    if (!error) throw;
    call.RestoreLines();
    if (error->IsAKindOf(ZOTJubStopEvaluationError::ClassName())) {
      debug.End(E_FAIL);
      throw;
    }
    if (simple) simple->SetOutputFvar(nullptr);
    if (ReportsErrors(context)) {
      ZOTGoxEvaluationError_var located = LocatedError(currentTerm_, error, context);
      // The node and its kept-errors scope close before the raise, so that the located error
      // reaches the caller. Only an error-silencing scope of the context keeps it; the scopes
      // that debug nodes open around calls only collect.
      debug.End(E_FAIL);
      call.RestoreTerm();
      if (simple && simple->OpenSilencingScopes() == 0) ZOTThrowError(located.get());
      located->Throw();
      throw;   // kept by a silencing scope: the caught error goes on
    }
    debug.End(E_FAIL);   // dropped: the evaluation goes on as after a normal call
  }
  call.RestoreTerm();
  if (context) {
    simple->SetOutputFvar(nullptr);
    context->SetLineno(contextLine);
    ZOTJubExprServices::SetCurrentLineno(contextLine);
  }
  debug.Succeeded(result, simple);
}

ZOTJub::Boolean ZOTJubEvaluator::CheckMag(const ZOTIJubTerm_var& term, const ZOTJubEvalContext* context) {
  if (!term) {
    ZOTJubRaiseExc::Locate("ZOTJubEvaluator", 301);
    ZOTJubRaiseExc::RaiseNullPtrAccess();
  }
  CallArguments arguments(term);
  if (!arguments.get()) return ZOTJub::True;
  // An argument of the type "Magnitude" itself is checked by the callee.
  if (ZOTIJubType_var magnitude = ZOTParmDictionary::GetParmDictionary()->FindType("Magnitude")) {
    for (const ZOTBaseUnknown_var& item : *arguments.get()) {
      ZOTIJubParm_var parm(item);
      if (parm && parm->Type().get() == magnitude.get()) return ZOTJub::True;
    }
  }
  struct ClearTerm {
    ZOTIJubTerm_var& term;
    ~ClearTerm() { term = nullptr; }
  } clear{currentTerm_};
  currentTerm_ = term;
  ZOTIJubParm_var result = term->Result();
  if (!context) return DoCheckMagnitude(arguments.get(), result, context);
  const_cast<ZOTJubEvalContext*>(context)->SetSignature(term->Signature());
  // The check runs at the term's line, so that a unit error it reports names that line; as after
  // an evaluation error, a failed check leaves the context there for the caller to read.
  const int contextLine = context->GetLineno();
  context->SetLineno(term->GetLineno());
  const ZOTJub::Boolean fits = DoCheckMagnitude(arguments.get(), result, context);
  if (fits != ZOTJub::False) context->SetLineno(contextLine);
  return fits;
}
