// ZOTIJubEvalTerm: the library's own interface through which a composite term hands itself to
// its signature's evaluator. The evaluator objects of the method dictionary and of the built-in
// library answer it.
#pragma once

#include "ZOTIJubTerm.h"

class ZOTMetaClass;

class ZOTIJubEvalTerm : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubEvalTerm);
  // Evaluates the sub-term of 0-based index of the term being evaluated.
  virtual void EvalSubTerm(int index, const ZOTJubEvalContext* context) = 0;
  // Number of sub-terms of the term being evaluated.
  virtual int NbTerms() = 0;
  // Evaluates the call term: its argument parameters in, its result parameter out.
  virtual void Eval(const ZOTIJubTerm_var& term, const ZOTJubEvalContext* context) = 0;
  // Checks the units of the call before evaluation.
  virtual ZOTJub::Boolean CheckMag(const ZOTIJubTerm_var& term, const ZOTJubEvalContext* context) = 0;
  // The result parameter of a sub-term.
  virtual ZOTIJubParm_var GetSubTermParm(int index) = 0;

  // The interface's descriptor, made on first use (the registration enters it by identifier).
  static const ZOTMetaClass* MetaObject();
};
// {7DF57F80-47D4-0000-0280-020A5C000000}
ZOT_DEFINE_IID(ZOTIJubEvalTerm, 0x7DF57F80, 0x47D4, 0x0000, 0x02, 0x80, 0x02, 0x0A, 0x5C, 0x00, 0x00, 0x00)
using ZOTIJubEvalTerm_var = ZOTVar<ZOTIJubEvalTerm>;
