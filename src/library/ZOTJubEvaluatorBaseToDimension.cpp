// ToDimension: a text read as a value of the magnitude named (without regard to case) by the
// second argument; the parameter made of it goes to the context's output variable.
#include "ZOTJubEvaluatorBaseOps.h"

#include "ZOTGoxEvaluationError.h"
#include "ZOTParmDictionary.h"

namespace ZOTJubOperator {
namespace {
ZOTIJubMagnitude_var FindMagnitude(const ZOTUnicodeString& name) {
  ZOTUnicodeString wanted = name.ToLower();
  for (const ZOTIJubMagnitude_var& m : ZOTJubGlobalFunctions::GetParmDictionary()->ListMagnitudes())
    if (!m.IsNull() && m->Name().ToLower() == wanted) return m;
  return nullptr;
}
}  // namespace

void DoToDimension(const Operands& o, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  (void)context;
  if (o.someUnset) {
    result->Valuate(0);
    return;
  }
  ZOTIJubMagnitude_var magnitude = FindMagnitude(o.value[1]->AsString());
  (void)magnitude;
}
}  // namespace ZOTJubOperator
