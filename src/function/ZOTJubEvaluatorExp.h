// ZOTJubEvaluatorExp: the evaluator of a function or expression written in the language.
//
// Its procedure term (the body, with one formal variable per prototype argument) is bound to
// the caller's argument parameters, evaluated, and its returned value copied into the caller's
// result. Every value operation forwards to the procedure term, which keeps one value layer per
// recursion level. It answers ZOTIJubEvaluator itself and ZOTIJubEvalFunction through a
// forwarding adapter (Do); it is not an evaluator of the evaluator base.
#pragma once

#include "ZOTIJubEvalFunction.h"
#include "ZOTIJubMKSUnit.h"
#include "ZOTJubTerm.h"

class ZOTJubEvaluatorExp : public ZOTIJubEvaluator {
  ZOT_DECLARE_CLASS(ZOTJubEvaluatorExp);

  // term: the procedure term, not referenced (null: the null-pointer error).
  explicit ZOTJubEvaluatorExp(ZOTJubTerm* term);

  // Called when the body declares "ToReturn": the returned value is the body's first result.
  void SetWithToReturn(bool withToReturn) { withToReturn_ = withToReturn; }
  // Whether Do gives the body's "ToReturn" parameter as the last argument for the time of a call
  // (a reusable function with a result).
  bool WithToReturn() const { return withToReturn_; }

  ZOTJub::Boolean IsRunnable() override { return ZOTJub::True; }
  void SelectLayer(int layer) override { Expr()->SelectLayer(layer); }
  void RemoveLayer(int layer) override { Expr()->RemoveLayer(layer); }
  void NewLayer(int layer) override { Expr()->NewLayer(layer); }
  void DeleteLayers() override { Expr()->DeleteLayers(); }
  int Layers() const override { return Expr()->Layers(); }
  int CurrentLayer() const override { return Expr()->CurrentLayer(); }
  // The number of the term's argument parameters.
  int ParmNumber() const override;
  // Binds argument index (0-based) to parameter.
  void Assign(int index, const ZOTIJubParm_var& parameter) override;
  // Binds every argument; a list of another size raises the bound error and binds nothing.
  void SetParameters(ZOTListValZOTBaseUnknown_var* arguments) override;
  ZOTIJubParm_var GetParm(int index) const override;
  // The body's result: the result of the term's first sub-expression.
  ZOTIJubParm_var Result() const override;
  // Arguments are bound only by Assign and SetParameters: the invalid-type error.
  [[noreturn]] void Push(const ZOTIJubParm_var& parameter) override;
  void Clear() override { if (term_) term_->Clear(); }
  void Evaluate(const ZOTJubEvalContext* context) override { Expr()->Eval(context); }
  ZOTJub::Boolean CheckMagnitude(ZOTIJubMKSUnit_var& unit, const ZOTJubEvalContext* context) override;
  void Do(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
          const ZOTJubEvalContext* context) const;
  // The procedure term (not referenced), or null.
  ZOTJubTerm* Procedure() const { return term_; }

protected:
  // The evaluator forgets the term without releasing it.
  ~ZOTJubEvaluatorExp() override = default;

private:
  ZOTJubTerm* Expr() const;
  void Bind(int position, const ZOTBaseUnknown_var& parameter) const;

  ZOTJubTerm* term_;
  bool withToReturn_ = false;
};
