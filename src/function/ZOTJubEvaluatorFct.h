// Evaluators of the evaluator base that differ only in what Do calls:
//
//   ZOTJubEvaluatorFct           a plain evaluation function and an optional magnitude check
//                                (built-ins registered as plain functions)
//   ZOTJubEvaluatorSubFunction   a reusable function of a library written in the language,
//                                missing optional arguments completed with their defaults
//   ZOTJubEvaluatorSubTerm       a statement function, handed the evaluator itself so that it
//                                evaluates the call's sub-terms when and as often as it wants
//
// Unless WibNoOutputsReset is defined, a function evaluator unsets its result before calling
// the function, so a function that writes nothing leaves it unset.
#pragma once

#include "ZOTIJubFunction.h"
#include "ZOTJubBuiltinFunction.h"
#include "ZOTJubEvaluator.h"

// A control statement: evaluates the call's sub-terms through evaluator; its value (null when
// none) becomes the call's result.
using StatementEvaluationFunction = ZOTIJubInst_var (*)(const ZOTIJubEvalTerm_var& evaluator,
                                                        const ZOTJubEvalContext* context);

class ZOTJubEvaluatorFct : public ZOTJubEvaluator {
  ZOT_DECLARE_CLASS(ZOTJubEvaluatorFct);
  // A null evaluation function raises the null-pointer error.
  ZOTJubEvaluatorFct(BuiltinEvaluationFunction evaluate, BuiltinMagnitudeCheck check = nullptr);

  void Do(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
          const ZOTJubEvalContext* context) const override;
  ZOTJub::Boolean DoCheckMagnitude(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                   const ZOTJubEvalContext* context) override;

protected:
  ~ZOTJubEvaluatorFct() override = default;

private:
  BuiltinEvaluationFunction evaluate_;
  BuiltinMagnitudeCheck check_;
};

class ZOTJubEvaluatorSubFunction : public ZOTJubEvaluator {
  ZOT_DECLARE_CLASS(ZOTJubEvaluatorSubFunction);
  // A null function is a broken invariant.
  explicit ZOTJubEvaluatorSubFunction(const ZOTIJubFunction_var& function);

  // Runs the function. A call of another size than the prototype is completed with the
  // default values of the missing optional arguments when the signature has optional
  // arguments and the call gives at least every argument before them; otherwise
  // "ReusableFunctionSignatureChanged" and the function does not run.
  void Do(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
          const ZOTJubEvalContext* context) const override;
  // Forgets the function.
  void Clean() { function_ = nullptr; }
  const ZOTIJubFunction_var& Function() const { return function_; }

protected:
  ~ZOTJubEvaluatorSubFunction() override = default;

private:
  ZOTIJubFunction_var function_;
};

class ZOTJubEvaluatorSubTerm : public ZOTJubEvaluator {
  ZOT_DECLARE_CLASS(ZOTJubEvaluatorSubTerm);
  // A null statement function raises the null-pointer error.
  explicit ZOTJubEvaluatorSubTerm(StatementEvaluationFunction statement);

  // The parameter of argument index of the call in progress (null-pointer error outside a call).
  ZOTIJubParm_var GetSubTermParm(int index) override;
  // Evaluates sub-term index of the statement in progress, without a reference of its own
  // (the evaluation of the statement holds the term).
  void EvalSubTerm(int index, const ZOTJubEvalContext* context) override;
  void Do(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
          const ZOTJubEvalContext* context) const override;
  // Runs Do with the kept argument list and no result.
  virtual void Evaluate(const ZOTJubEvalContext* context);
  // Keeps arguments (not owned).
  virtual void SetParameters(ZOTListValZOTBaseUnknown_var* arguments) { inputs_ = arguments; }
  // The statement function this evaluator runs.
  StatementEvaluationFunction Statement() const { return statement_; }
  // A block's call unwatched: its statements are the call's arguments, already evaluated, and
  // its statement function does nothing, so that only the end of Eval is left to do.
  bool EvaluatesUnwatched() const override;
  bool EvalUnwatched(ZOTJubExpr& term, const ZOTJubEvalContext* context) const override;

protected:
  ~ZOTJubEvaluatorSubTerm() override = default;
  // The call term in progress (null-pointer error without one).
  ZOTIJubTerm_var Expr() override;

private:
  ZOTListValZOTBaseUnknown_var* inputs_ = nullptr;
  StatementEvaluationFunction statement_;
};
