// ZOTIJubRelationExp: a relation of the language (formula, rule, check) as the evaluators see
// it: whether the failures of its evaluation are reported.
#pragma once

#include "ZOTBaseUnknown.h"

class ZOTIJubRelationExp : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubRelationExp);
  // 0: a failing call is dropped and the evaluation goes on.
  virtual int ReportsEvaluationErrors() = 0;
};
ZOT_DEFINE_IID(ZOTIJubRelationExp, 0x5a4f5445, 0x0004, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x41)
using ZOTIJubRelationExp_var = ZOTVar<ZOTIJubRelationExp>;
