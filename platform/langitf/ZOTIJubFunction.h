// ZOTIJubFunction: a signature seen as something the host can run.
#pragma once

#include "ZOTIJubSignature.h"

// Joins a signature's description with the means to run it: GetDescription tells which arguments
// are expected, IsRunnable whether a run is possible, and Run takes arguments, result parameter
// and context.
class ZOTIJubFunction : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubFunction);
  virtual ZOTIJubSignature_var GetDescription() = 0;
  virtual ZOTJub::Boolean IsRunnable() = 0;
  virtual void Run(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                   const ZOTJubEvalContext* context) = 0;
};
ZOT_DEFINE_IID(ZOTIJubFunction, 0x5a4f5445, 0x0004, 0x0000, 0, 0, 0, 0, 0, 0, 0, 6)
using ZOTIJubFunction_var = ZOTVar<ZOTIJubFunction>;
