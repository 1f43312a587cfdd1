// ZOTIJubEvalFunction: the evaluation function of a signature, and ZOTIJubEvaluator, the
// evaluator object that most evaluation functions are.
#pragma once

#include "ZOTIJubParm.h"
#include "ZOTListVal.h"

class ZOTJubEvalContext;
class ZOTIJubMKSUnit;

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

  // The value operations of an evaluator whose signature is an expression of the language
  // (value layers, argument binding, result). An evaluator without values keeps these neutral
  // answers. Its Do is the evaluation-function interface's.
  virtual void SelectLayer(int) {}
  virtual void RemoveLayer(int) {}
  virtual void NewLayer(int) {}
  virtual void DeleteLayers() {}
  virtual int Layers() const { return 0; }
  virtual int CurrentLayer() const { return 0; }
  virtual int ParmNumber() const { return 0; }
  // Binds argument index (0-based) to parameter.
  virtual void Assign(int, const ZOTIJubParm_var&) {}
  virtual void SetParameters(ZOTListValZOTBaseUnknown_var*) {}
  virtual ZOTIJubParm_var GetParm(int) const { return nullptr; }
  virtual ZOTIJubParm_var Result() const { return nullptr; }
  virtual void Push(const ZOTIJubParm_var&) {}
  virtual void Clear() {}
  virtual void Evaluate(const ZOTJubEvalContext*) {}
  virtual ZOTJub::Boolean CheckMagnitude(ZOTVar<ZOTIJubMKSUnit>&, const ZOTJubEvalContext*) { return ZOTJub::False; }
};
ZOT_DEFINE_IID(ZOTIJubEvaluator, 0x5a4f5445, 0x0004, 0x0000, 0, 0, 0, 0, 0, 0, 0, 4)
using ZOTIJubEvaluator_var = ZOTVar<ZOTIJubEvaluator>;
