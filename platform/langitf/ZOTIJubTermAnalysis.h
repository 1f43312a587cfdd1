// ZOTIJubTermAnalysis: whether a term of an expression shown in an editor must be taken out of
// the expression text (its top-level variables are edited outside it).
#pragma once

#include "ZOTBaseUnknown.h"

class ZOTIJubTermAnalysis : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubTermAnalysis);
  // The term itself is spliced out of the text.
  virtual bool NeedToBeOutOfExpression() = 0;
  // The term needs the enclosing call to be taken out instead.
  virtual bool PropagateNeedToBeOutOfExpression() = 0;
  // The term must stay in the text.
  virtual bool CantBeOutOfExpression() = 0;
};
ZOT_DEFINE_IID(ZOTIJubTermAnalysis, 0x5a4f5445, 0x0004, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x40)
using ZOTIJubTermAnalysis_var = ZOTVar<ZOTIJubTermAnalysis>;
