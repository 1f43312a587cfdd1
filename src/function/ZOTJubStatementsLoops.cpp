// Loops: the for-each loop over a list (_for_) and the counting while-loops (_forwhile_,
// _forwhilewithinit_) with their engine _forwhile_loop_; the host refresh rule.
//
// Each loop keeps the loop state of the context (StartLoop ... EndLoop) and the process-wide
// loop level of the expression services balanced on every way out, errors included, so that a
// context that goes on after a kept error is not left "inside" a loop that has ended.
#include "ZOTJubStatements.h"

#include "ZOTEnv.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTJubClause.h"
#include "ZOTIList.h"
#include "ZOTIWibUIServices.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubEvaluator.h"
#include "ZOTJubExpr.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubParm.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubStatementsDebug.h"
#include "ZOTJubValueServices.h"
#include "ZOTSystem.h"
#include "ZOTWibDebugTreeServices.h"

#include <typeinfo>


namespace {

constexpr const char* kLoopIcon = "I_WibDebugTreeKLLoop";

// The loop state of one running loop: raised at construction, lowered at destruction.
class LoopState {
public:
  explicit LoopState(const ZOTJubEvalContext* context, bool contextFirst) : context_(ZOTJubEvalContextSimple::From(context)) {
    if (contextFirst && context_) context_->StartLoop();
    ZOTJubExprServices::IncreaseLoopLevel();
    if (!contextFirst && context_) context_->StartLoop();
  }
  ~LoopState() {
    ZOTJubExprServices::DecreaseLoopLevel();
    if (context_) context_->EndLoop();
  }
  LoopState(const LoopState&) = delete;
  LoopState& operator=(const LoopState&) = delete;
  ZOTJubEvalContextSimple* Context() const { return context_; }

private:
  ZOTJubEvalContextSimple* context_;
};

// A kept-errors scope around a loop condition, closed (forwarding its errors) on every way out.
class ConditionScope {
public:
  explicit ConditionScope(ZOTGoxErrorManager* manager) : manager_(manager) {
    if (manager_) id_ = manager_->BeginErrorScope();
  }
  ~ConditionScope() {
    // The scope opened here, and the collecting scopes the condition left open inside it.
    if (manager_) manager_->CloseErrorScope(id_, ZOTGoxErrorManager::CloseForward);
  }
  ConditionScope(const ConditionScope&) = delete;
  ConditionScope& operator=(const ConditionScope&) = delete;

  // Whether an error of severity 2 was kept while the condition ran.
  bool KeptSevereError() const {
    if (!manager_ || !manager_->HasKeptErrors()) return false;
    std::vector<ZOTWIBError_var> errors;
    manager_->GetKeptErrors(errors, "ZOTWIBError");
    for (const ZOTWIBError_var& error : errors)
      if (error->GetSeverity() == ZOTWIBErrorSeverity::Error) return true;
    return false;
  }

private:
  ZOTGoxErrorManager* manager_;
  int id_ = 0;
};

// The loop variable's Integer; a parameter without value raises the null-handle error. A plain
// parameter's value is read in place.
int ReadInteger(const ZOTIJubParm_var& parm) {
  if (parm && typeid(*parm) == typeid(ZOTJubParm)) {
    if (const ZOTIJubInst_var& value = static_cast<ZOTJubParm*>(parm.get())->CachedValue()) return value->AsInteger();
  }
  return parm->Value()->AsInteger();
}

// The condition and the body of a counting loop as the loop term holds them, found once per
// run, so that a pass that nothing watches evaluates them in place rather than through the
// evaluator's current term; null where the loop term is not one of ours (then every pass goes
// through the evaluator).
struct LoopTerms {
  ZOTIJubTerm_var condition;
  ZOTIJubTerm_var body;
  // The condition when it is a plain call (an operator over formal variables may be computed in
  // place), else null.
  ZOTJubFctExpr* plainCondition = nullptr;
  // The body when it is a block (or a plain call), whose statements may be computed unwatched,
  // else null.
  ZOTJubClause* block = nullptr;
  ZOTJubFctExpr* plainBody = nullptr;
};

LoopTerms FindLoopTerms(const ZOTIJubEvalTerm_var& evaluator, int w) {
  LoopTerms terms;
  auto* engine = ZOTDynamicCast<ZOTJubEvaluator>(evaluator.get());
  ZOTJubFctExpr* loop = engine ? ZOTJubFctExprImpl(engine->CurrentTerm().get()) : nullptr;
  if (!loop || loop->CallMode() != 0 || loop->NbArguments() != 3 + w) return terms;
  ZOTListValZOTIJubTerm_var& arguments = *loop->SubExpressions();
  terms.condition = arguments[2 + w];
  terms.body = arguments[3 + w];
  if (terms.condition && typeid(*terms.condition) == typeid(ZOTJubFctExpr))
    terms.plainCondition = static_cast<ZOTJubFctExpr*>(terms.condition.get());
  if (terms.body && typeid(*terms.body) == typeid(ZOTJubClause))
    terms.block = static_cast<ZOTJubClause*>(terms.body.get());
  else if (terms.body && typeid(*terms.body) == typeid(ZOTJubFctExpr))
    terms.plainBody = static_cast<ZOTJubFctExpr*>(terms.body.get());
  return terms;
}

// Evaluates the loop's condition, as its sub-term or in place, and reads it. A condition
// computed in place by the unwatched operator raises and keeps nothing: it needs no error scope.
// unwatched as ZOTJubFctExpr::EvalUndebugged's.
bool ConditionHolds(const ZOTIJubEvalTerm_var& evaluator, const LoopTerms& terms, const ZOTIJubParm_var& condition,
                    int index, const ZOTJubEvalContext* context, bool& unwatched) {
  if (!terms.plainCondition || !terms.plainCondition->EvalOverVariablesUnwatched(context, unwatched)) {
    unwatched = false;
    ConditionScope scope(ZOTGoxErrorManager::Instance());
    if (terms.condition) terms.condition->Eval(context);
    else evaluator->EvalSubTerm(index, context);
    // A condition whose evaluation failed (the error kept) reads as false.
    if (scope.KeptSevereError()) condition->Valuate(ZOTJub::False);
  }
  return condition->Value()->AsBoolean() != ZOTJub::False;
}

// Evaluates the loop's body, as its sub-term or as its Eval would; a block (or a plain call)
// with what the condition found of what watches, so that its statements computed unwatched do
// not ask it again.
void RunBody(const ZOTIJubEvalTerm_var& evaluator, const LoopTerms& terms, int index,
             const ZOTJubEvalContext* context, bool& unwatched) {
  const bool undebugged = unwatched || !ZOTWibDebugTreeServices::DebugSessionActive();
  if (terms.block && undebugged)
    terms.block->EvalUndebugged(context, unwatched);
  else if (terms.plainBody && undebugged)
    terms.plainBody->EvalUndebugged(context, unwatched);
  else if (terms.body)
    terms.body->Eval(context);
  else
    evaluator->EvalSubTerm(index, context);
}

// Without a host's UI services there is nothing to refresh, and the loop step does not read
// the process clock (a system call).
void Commit(const ZOTJubEvalContext* context, int& last) {
  if (!context || !ZOTGlobalFunctions2::GetUIServices()) return;
  _commit_visu_events_(ZOTBaseUnknown_var(ZOTJubEvalContextSimple::From(context)->Source()), last);
}

}  // namespace

void _commit_visu_events_(const ZOTBaseUnknown_var& source, int& last) {
  // Read once and cached by the switch reader.
  if (ZOTCachedSwitch::IsDefined("WibNoVisuEventsCommit")) return;
  int now = ZOTClockTicks();
  // The difference of two 32-bit tick counts, computed so that a wrap of the clock cannot overflow.
  int elapsed = static_cast<int>(static_cast<unsigned>(now) - static_cast<unsigned>(last));
  if (elapsed <= 2000) return;
  last = now;
  ZOTIWibUIServices_var services = ZOTGlobalFunctions2::GetUIServices();
  if (services) services->CommitVisuEvents(source);
}

ZOTIJubInst_var _for_(const ZOTIJubEvalTerm_var& evaluator, const ZOTJubEvalContext* context) {
  if (!evaluator) return nullptr;
  ZOTIJubParm_var variable = evaluator->GetSubTermParm(0);
  ZOTIJubParm_var listParm = evaluator->GetSubTermParm(1);
  evaluator->EvalSubTerm(0, context);
  evaluator->EvalSubTerm(1, context);
  if (!variable) {
    ZOTJubRaiseExc::Locate(__FILE__, __LINE__);
    ZOTJubRaiseExc::RaiseAssertFailed();
  }
  ZOTIList_var list(listParm->Value()->AsObject());
  if (!list) {
    ZOTJubRaiseExc::Locate(__FILE__, __LINE__);
    ZOTJubRaiseExc::RaiseAssertFailed();
  }
  const int count = list->Size();

  LoopState loop(context, true);
  ZOTJubStatementNode iterations(evaluator, context, "Iterations", kLoopIcon);
  int last = ZOTClockTicks();
  for (int i = 1; i <= count; ++i) {
    ZOTJubExprServices::SetCurrentLoopIteration(i);
    ZOTJubStatementNode node(evaluator, context, "For_Each_Loop", kLoopIcon);
    if (node.Open())
      node.SetMetaInfo("Iteration", ZOTUnicodeString::BuildFromNum(i) + "/" + ZOTUnicodeString::BuildFromNum(count));
    ZOTBaseUnknown_var item;
    list->GetItem(i, item);
    // A parameter item gives its value; another object is taken when it is of the variable's type.
    if (ZOTJubExprServices::ValuationSetWithObject(variable, item, context) == S_OK) {
      {
        ZOTJubStatementStep step("ExprIteration", i);
        evaluator->EvalSubTerm(2, context);
      }
      if (loop.Context()) {
        if (loop.Context()->IsLoopBroken()) {
          node.End(S_OK);
          break;
        }
        loop.Context()->EndLoopIteration();
      }
      node.End(S_OK);
    } else {
      if (context) {
        ZOTIJubType_var itemType = ZOTJubExprServices::MainType(item);
        ZOTIJubType_var variableType = variable->Type();
        ZOTGoxEvaluationError::RaiseEvaluationError(
            ZOTGoxEvaluationError::ZOTGoxEvaluationErrors_CatalogName, "BadAssignementInLoop",
            {ZOTUnicodeString::BuildFromNum(i), itemType ? itemType->Name() : ZOTUnicodeString(),
             variableType ? variableType->Name() : ZOTUnicodeString()},
            context);
      }
      // The error was kept (or there is no context): the item is skipped.
      node.End(E_FAIL);
    }
    Commit(context, last);
  }
  iterations.End(S_OK);
  return nullptr;
}

ZOTIJubInst_var _forwhile_loop_(const ZOTIJubEvalTerm_var& evaluator, const ZOTJubEvalContext* context, int withInit) {
  if (!evaluator) return nullptr;
  const int w = withInit ? 1 : 0;
  ZOTIJubParm_var variable, condition;
  if (w == 0) {
    variable = evaluator->GetSubTermParm(0);
    condition = evaluator->GetSubTermParm(1);
    if (!variable) {
      ZOTJubRaiseExc::Locate(__FILE__, __LINE__);
      ZOTJubRaiseExc::RaiseAssertFailed();
    }
    evaluator->EvalSubTerm(0, context);
  } else {
    condition = evaluator->GetSubTermParm(2);
    evaluator->EvalSubTerm(1, context);
    variable = evaluator->GetSubTermParm(0);
  }
  int counter = ReadInteger(variable);

  LoopState loop(context, false);
  int last = ZOTClockTicks();
  ZOTJubStatementNode iterations(evaluator, context, "Iterations", kLoopIcon);
  const LoopTerms terms = FindLoopTerms(evaluator, w);
  for (;;) {
    ZOTJubExprServices::SetCurrentLoopIteration(counter);
    ZOTJubStatementNode node(evaluator, context, "For_While_Loop", kLoopIcon);
    if (node.Open()) node.SetMetaInfo("Iteration", ZOTUnicodeString::BuildFromNum(counter));
    bool holds;
    // Whether the pass found that nothing watches, and ran nothing since that may change it.
    bool unwatched = false;
    {
      ZOTJubStatementStep step("ExprCondition", counter);
      holds = ConditionHolds(evaluator, terms, condition, 1 + w, context, unwatched);
    }
    if (!holds || (loop.Context() && loop.Context()->IsLoopBroken())) {
      node.End(S_OK);
      break;
    }
    {
      ZOTJubStatementStep step("ExprIteration", counter);
      RunBody(evaluator, terms, 2 + w, context, unwatched);
    }
    // The body may have set the variable itself; otherwise the counter steps by one.
    int value = ReadInteger(variable);
    if (value == counter) {
      counter = ZOTJubValueServices::IntegerAdd(counter, 1);
      variable->Valuate(counter);
    } else {
      counter = value;
    }
    node.End(S_OK);
    if (loop.Context()) loop.Context()->EndLoopIteration();
    Commit(context, last);
  }
  iterations.End(S_OK);
  return nullptr;
}

ZOTIJubInst_var _forwhile_(const ZOTIJubEvalTerm_var& evaluator, const ZOTJubEvalContext* context) {
  return _forwhile_loop_(evaluator, context, 0);
}

ZOTIJubInst_var _forwhilewithinit_(const ZOTIJubEvalTerm_var& evaluator, const ZOTJubEvalContext* context) {
  return _forwhile_loop_(evaluator, context, 1);
}
