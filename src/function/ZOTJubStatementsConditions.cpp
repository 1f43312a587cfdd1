// Conditions and blocks: _and_, _or_, _if_then_d_, _if_then_else_, _do_, _fexec_ and
// _single_line_if_else_.
#include "ZOTJubStatements.h"

#include "ZOTJubEvalContext.h"
#include "ZOTJubStatementsDebug.h"
#include "ZOTJubUsrFactory.h"

namespace {

// The Boolean reading of a sub-term's result; a result without value raises the null-handle
// error.
bool Read(const ZOTIJubParm_var& parm) { return parm->Value()->AsBoolean() != ZOTJub::False; }

ZOTIJubInst_var Bind(bool value) { return ZOTJubUsrFactory::Current()->Bind(ZOTJub::FromBool(value)); }

// A jump pending once a condition is evaluated: a call in it ended the run (beyond the nesting
// limit, or by an exit). Nothing more is evaluated, and the condition is not read: it holds no
// value of this evaluation, at most one of an earlier run.
bool Jumping(const ZOTJubEvalContext* context) { return context && context->ShouldJumpInstruction(); }

}  // namespace

// The operands were evaluated by the predicate term that carries the call; only the needed
// ones are read.
ZOTIJubInst_var _and_(const ZOTIJubEvalTerm_var& evaluator, const ZOTJubEvalContext*) {
  if (!evaluator) return nullptr;
  if (!Read(evaluator->GetSubTermParm(0))) return Bind(false);
  return Bind(Read(evaluator->GetSubTermParm(1)));
}

ZOTIJubInst_var _or_(const ZOTIJubEvalTerm_var& evaluator, const ZOTJubEvalContext*) {
  if (!evaluator) return nullptr;
  if (Read(evaluator->GetSubTermParm(0))) return Bind(true);
  return Bind(Read(evaluator->GetSubTermParm(1)));
}

// An implication: both sides are always evaluated.
ZOTIJubInst_var _if_then_d_(const ZOTIJubEvalTerm_var& evaluator, const ZOTJubEvalContext* context) {
  if (!evaluator) return nullptr;
  ZOTJubStatementNode node(evaluator, context, "If_Then", "I_WibDebugTreeKLGeneric");
  ZOTIJubParm_var condition = evaluator->GetSubTermParm(0);
  ZOTIJubParm_var consequence = evaluator->GetSubTermParm(1);
  evaluator->EvalSubTerm(0, context);
  evaluator->EvalSubTerm(1, context);
  if (Jumping(context)) return nullptr;
  bool result = !(Read(condition) && !Read(consequence));
  node.End(S_OK);
  return Bind(result);
}

ZOTIJubInst_var _if_then_else_(const ZOTIJubEvalTerm_var& evaluator, const ZOTJubEvalContext* context) {
  if (!evaluator) return nullptr;
  ZOTJubStatementNode node(evaluator, context, "If_Then_Else", "I_WibDebugTreeKLIfThenElse");
  ZOTIJubParm_var condition = evaluator->GetSubTermParm(0);
  evaluator->EvalSubTerm(0, context);
  if (Jumping(context)) return nullptr;
  if (Read(condition)) {
    ZOTJubStatementNode branch(evaluator, context, "If", "I_WibDebugTreeKLIf");
    evaluator->EvalSubTerm(1, context);
  } else if (evaluator->NbTerms() == 3) {
    ZOTJubStatementNode branch(evaluator, context, "Else", "I_WibDebugTreeKLElse");
    evaluator->EvalSubTerm(2, context);
  }
  return nullptr;
}

ZOTIJubInst_var _do_(const ZOTIJubEvalTerm_var& evaluator, const ZOTJubEvalContext* context) {
  if (!evaluator) return nullptr;
  evaluator->EvalSubTerm(0, context);
  return nullptr;
}

// The block term runs its statements itself before it calls the evaluator.
ZOTIJubInst_var _fexec_(const ZOTIJubEvalTerm_var&, const ZOTJubEvalContext*) { return nullptr; }

ZOTIJubInst_var _single_line_if_else_(const ZOTIJubEvalTerm_var& evaluator, const ZOTJubEvalContext* context) {
  if (!evaluator) return nullptr;
  ZOTJubStatementNode node(evaluator, context, "Single_Line_If_Then_Else", "I_WibDebugTreeKLSingleLineIfThenElse");
  ZOTIJubParm_var condition = evaluator->GetSubTermParm(0);
  evaluator->EvalSubTerm(0, context);
  ZOTIJubInst_var result;
  if (Jumping(context)) return result;
  if (Read(condition)) {
    ZOTJubStatementNode branch(evaluator, context, "SingleLineIf", "I_WibDebugTreeKLSingleLineIf");
    ZOTIJubParm_var value = evaluator->GetSubTermParm(1);
    evaluator->EvalSubTerm(1, context);
    result = value->Value();
  } else if (evaluator->NbTerms() == 3) {
    ZOTJubStatementNode branch(evaluator, context, "SingleLineElse", "I_WibDebugTreeKLSingleLineElse");
    ZOTIJubParm_var value = evaluator->GetSubTermParm(2);
    evaluator->EvalSubTerm(2, context);
    result = value->Value();
  }
  return result;
}
