// ZOTJubEvaluatorBase: the evaluator of the language's operators, comparisons, assignments, the
// cast, the matrix initialisation and eight String built-ins. One object per signature; its
// operation number (Id, fixed at construction) selects what Do computes. The operations
// themselves are in ZOTJubEvaluatorBaseOps.h, one source file per concern.
//
// Answers ZOTIJubEvalTerm itself and ZOTIJubEvalFunction through a forwarding adapter.
#pragma once

#include "ZOTJubEvaluator.h"
#include "ZOTJubEvaluatorBaseOps.h"

class ZOTJubEvaluatorBase : public ZOTJubEvaluator {
  ZOT_DECLARE_CLASS(ZOTJubEvaluatorBase);
  using Id = ZOTJubOperator::Id;

  explicit ZOTJubEvaluatorBase(int id);

  // Rows and columns of a "matrixInit" evaluator, set once right after construction.
  void SetMatrixSize(int rows, int columns);
  int GetId() const { return id_; }
  int GetMatrixRows() const { return rows_; }
  int GetMatrixColumns() const { return columns_; }

  void Do(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
          const ZOTJubEvalContext* context) const override;
  ZOTJub::Boolean DoCheckMagnitude(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                   const ZOTJubEvalContext* context) override;
  // The arithmetic, the comparisons and "=" on values that raise nothing, read from the
  // results of the call's sub-terms; the result and "="'s parameters of the plain class.
  bool EvaluatesUnwatched() const override;
  bool EvalUnwatched(ZOTJubExpr& term, const ZOTJubEvalContext* context) const override;

protected:
  ~ZOTJubEvaluatorBase() override = default;

private:
  int NbParameters(int id) const { return ZOTJubOperator::NbParameters(id); }
  int id_;
  int rows_ = 0;
  int columns_ = 0;
};
using ZOTJubEvaluatorBase_var = ZOTVar<ZOTJubEvaluatorBase>;
