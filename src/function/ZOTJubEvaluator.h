// ZOTJubEvaluator: the base of the evaluator objects that signatures hold to evaluate their
// call terms; ZOTJubStopEvaluationError, the error that ends an evaluation at once.
//
// One evaluator serves every call term of its signature and calls nest, so the evaluator keeps
// only the state of the call in progress (current term, lines) and restores the previous state
// on every exit of a call. Eval reads the arguments and the output parameter of the term, keeps
// the current line, refuses a method called on an unset object, records the call in the debug
// tree when debugging, calls Do, and turns any error escaping Do into a located evaluation
// error naming the call ("EvaluationError.ComingFrom" term "." "EvaluationError.DueTo" inner
// message, catalog "ZOTWibGeneralMessages"); the stop-evaluation error passes unchanged.
//
// Answers ZOTIJubEvalTerm itself and ZOTIJubEvalFunction through a forwarding adapter (Do).
#pragma once

#include "ZOTError.h"
#include "ZOTIJubEvalTerm.h"
#include "ZOTMetaClass.h"
#include "ZOTTie.h"

class ZOTJubStopEvaluationError : public ZOTError {
  ZOT_DECLARE_CLASS(ZOTJubStopEvaluationError);
  static const char* ClassName() { return "ZOTJubStopEvaluationError"; }
  explicit ZOTJubStopEvaluationError(int interactiveStop = 0) : interactiveStop_(interactiveStop) {}
  ZOTJubStopEvaluationError(const ZOTString& catalog, const ZOTString& key) : ZOTError(catalog, key) {}
  ZOTJubStopEvaluationError(const ZOTJubStopEvaluationError&) = default;
  ZOTJubStopEvaluationError* Clone() const override { return new ZOTJubStopEvaluationError(*this); }
  ZOTJubStopEvaluationError* CloneSelf() const { return Clone(); }
  int GetInteractiveStop() const { return interactiveStop_; }

protected:
  ~ZOTJubStopEvaluationError() override = default;

private:
  int interactiveStop_ = 0;
};

class ZOTJubExpr;

class ZOTJubEvaluator : public ZOTIJubEvalTerm {
  ZOT_DECLARE_CLASS(ZOTJubEvaluator);
  static constexpr const char* NLS_FILE = "ZOTWibGeneralMessages";

  ZOTJubEvaluator();

  // ---- ZOTIJubEvalTerm ----
  void EvalSubTerm(int index, const ZOTJubEvalContext* context) override;
  int NbTerms() override;
  void Eval(const ZOTIJubTerm_var& term, const ZOTJubEvalContext* context) override;
  ZOTJub::Boolean CheckMag(const ZOTIJubTerm_var& term, const ZOTJubEvalContext* context) override;
  // Only the sub-term evaluator has sub-term parameters (a broken invariant here).
  ZOTIJubParm_var GetSubTermParm(int index) override;

  // The evaluation proper: argument parameters (1-based list) in, result (may be null) out.
  virtual void Do(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                  const ZOTJubEvalContext* context) const = 0;
  virtual ZOTJub::Boolean DoCheckMagnitude(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                           const ZOTJubEvalContext* context);
  // Whether EvalUnwatched may compute some calls (asked once per evaluator a term keeps).
  virtual bool EvaluatesUnwatched() const { return false; }
  // The call of term computed without Eval's bookkeeping (the state saved for nested calls,
  // the lines, the output variable, the argument list), when nothing watches the walk (no
  // trace, no execution step, no debug session: the caller checked) and the computation can
  // neither fail nor be seen before it ends: it leaves exactly what Eval would leave. False,
  // with nothing done, when Eval must run.
  virtual bool EvalUnwatched(ZOTJubExpr& term, const ZOTJubEvalContext* context) const;

  int GetLineNumber() const { return line_; }
  void SetLineNumber(int line) { line_ = line; }
  int GetStartLineNumber() const { return startLine_; }
  void SetStartLineNumber(int line) { startLine_ = line; }
  // The call term being evaluated or checked (null between calls).
  const ZOTIJubTerm_var& CurrentTerm() const { return currentTerm_; }

  // This evaluator's evaluation-function interface.
  ZOTIJubEvalFunction_var Self() const;

protected:
  ~ZOTJubEvaluator() override = default;
  // Entry index + 1 of the list as a parameter; null when it is none or there is no list.
  static ZOTIJubParm_var GetParm(int index, ZOTListValZOTBaseUnknown_var* arguments);
  // The call term of the sub-terms (a broken invariant here).
  virtual ZOTIJubTerm_var Expr();

private:
  friend class ZOTJubEvaluatorCall;
  ZOTIJubTerm_var currentTerm_;
  int line_ = -1;
  int startLine_ = -1;
};

// The forwarding adapter through which evaluators answer ZOTIJubEvalFunction: its Do is the
// evaluator's.
template <class T>
class TIEZOTIJubEvalFunction : public ZOTTie<ZOTIJubEvalFunction, T> {
public:
  using ZOTTie<ZOTIJubEvalFunction, T>::ZOTTie;
  void Do(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
          const ZOTJubEvalContext* context) override {
    this->Impl()->Do(arguments, result, context);
  }
};


