// ZOTJubEvaluatorMath: the evaluator of the mathematical functions bound to an operation number
// (trigonometry, logarithms, roundings, remainder, "not", rounding in a unit). The operations
// are in ZOTJubEvaluatorMathOps.h; the numeric rules (RoundHalfAwayFromZero,
// SnapToPlusMinusOne) in ZOTJubMathRules.h.
//
// Answers ZOTIJubEvalTerm itself and ZOTIJubEvalFunction through a forwarding adapter.
#pragma once

#include "ZOTJubEvaluator.h"
#include "ZOTJubEvaluatorMathOps.h"
#include "ZOTJubMathRules.h"

class ZOTJubEvaluatorMath : public ZOTJubEvaluator {
  ZOT_DECLARE_CLASS(ZOTJubEvaluatorMath);
  explicit ZOTJubEvaluatorMath(int id);
  int GetId() const { return id_; }

  void Do(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
          const ZOTJubEvalContext* context) const override;
  ZOTJub::Boolean DoCheckMagnitude(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                   const ZOTJubEvalContext* context) override;

protected:
  ~ZOTJubEvaluatorMath() override = default;

private:
  int id_;
};
using ZOTJubEvaluatorMath_var = ZOTVar<ZOTJubEvaluatorMath>;
