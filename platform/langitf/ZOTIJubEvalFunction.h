// ZOTIJubEvalFunction: the evaluation function of a signature, and ZOTIJubEvaluator, the
// evaluator object that most evaluation functions are.
#pragma once

#include "ZOTIJubParm.h"
#include "ZOTListVal.h"

class ZOTJubEvalContext;

class ZOTIJubEvalFunction : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubEvalFunction);
  // Runs one call: the argument parameters in, the result parameter (may be null) out.
  virtual void Do(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                  const ZOTJubEvalContext* context) = 0;
};
ZOT_DEFINE_IID(ZOTIJubEvalFunction, 0x5a4f5445, 0x0004, 0x0000, 0, 0, 0, 0, 0, 0, 0, 3)
using ZOTIJubEvalFunction_var = ZOTVar<ZOTIJubEvalFunction>;

class ZOTIJubEvaluator : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubEvaluator);
  // Whether the evaluator can run its signature's calls.
  virtual ZOTJub::Boolean IsRunnable() = 0;
};
ZOT_DEFINE_IID(ZOTIJubEvaluator, 0x5a4f5445, 0x0004, 0x0000, 0, 0, 0, 0, 0, 0, 0, 4)
using ZOTIJubEvaluator_var = ZOTVar<ZOTIJubEvaluator>;
