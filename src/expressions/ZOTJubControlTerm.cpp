// ZOTJubControlTerm: break, continue and exit.
#include "ZOTJubControlTerm.h"

#include "ZOTGoxEvaluationError.h"
#include "ZOTJubContext.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExprRegistration.h"
#include "ZOTJubStream.h"

// Evaluating a control term transfers no control itself: Eval marks the evaluation context, and
// terms evaluated afterwards, such as ZOTJubExpr's, test ShouldJumpInstruction and return at once.
// Gen writes what Content returns, so the two text forms cannot differ.
ZOT_DEFINE_CLASS(ZOTJubControlTerm, ZOTMetaClass::Implementation, ZOTJubTerm::MetaObject(), "ZOTNull", "ZOTFormulary")

ZOTJubControlTerm::ZOTJubControlTerm(int kind) : ZOTJubTerm(ZOTJubContext::ExprType, ZOTUnicodeString()), kind_(kind) {
  ZOTJubRegisterLibrary();
}

ZOTUnicodeString ZOTJubControlTerm::Content() {
  // The constructor accepts any int unchecked, so a kind such as 3 lands in default: empty text
  // here, and no effect in Eval.
  switch (kind_) {
    case Break: return "Break";
    case Continue: return "Continue";
    case Exit: return "Exit";
    default: return ZOTUnicodeString();
  }
}

ZOTJubStream& ZOTJubControlTerm::Gen(ZOTJubStream& stream, const ZOTIParmPublisher_var&) {
  return stream << Content();
}

void ZOTJubControlTerm::Eval(const ZOTJubEvalContext* context) {
  // The null test must precede every use of the context. A Continue reached while a Break is
  // pending returns here, leaving the Break in force.
  if (!context || context->ShouldJumpInstruction()) return;
  ZOTJubEvalContextSimple* loops = ZOTJubEvalContextSimple::From(context);
  switch (kind_) {
    case Break:
      // Outside a loop BreakLoop is not called; only the error is raised.
      if (loops->IsLooping()) loops->BreakLoop();
      else
        ZOTGoxEvaluationError::RaiseEvaluationError(ZOTGoxEvaluationError::ZOTGoxEvaluationErrors_CatalogName,
                                                    "BreakOutsideLoop", nullptr, context);
      break;
    case Continue:
      if (loops->IsLooping()) loops->ContinueLoop();
      else
        ZOTGoxEvaluationError::RaiseEvaluationError(ZOTGoxEvaluationError::ZOTGoxEvaluationErrors_CatalogName,
                                                    "ContinueOutsideLoop", nullptr, context);
      break;
    case Exit: loops->CallExit(); break;
    default: break;
  }
}
