// ToDimension: a text read as a value of the magnitude named (without regard to case) by the
// second argument; the parameter made of it goes to the context's output variable.
#include "ZOTJubEvaluatorBaseOps.h"

#include "ZOTGoxEvaluationError.h"
#include "ZOTIJubFunctionFactory.h"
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

// The result parameter handed to Do is not written: the value goes to the output variable.
void DoToDimension(const Operands& o, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  if (o.someUnset) {
    result->Valuate(0);
    return;
  }
  ZOTUnicodeString text = o.value[0]->AsString();
  ZOTIJubMagnitude_var magnitude = FindMagnitude(o.value[1]->AsString());
  ZOTIJubFunctionFactory_var functions;
  functions = ZOTJubGlobalFunctions::GetFunctionFactory();
  if (functions.IsNull()) return;
  ZOTIJubInst_var value = functions->ParseAndEval(text, magnitude, 1);
  if (value.IsNull()) {
    std::vector<ZOTUnicodeString> params{text};
    ZOTGoxEvaluationError::RaiseEvaluationError(ZOTGoxEvaluationError::ZOTGoxEvaluationErrors_CatalogName,
                                                "StringNotAReal", &params, context);
    return;
  }
  ZOTIJubType_var type;
  type = magnitude;
  if (type.IsNull()) type = value->Type();
  ZOTIJubParm_var parm = ZOTParmDictionary::GetVolatileFactory()->CreateParmFromValue(type, ZOTUnicodeString(), value);
  if (context && !parm.IsNull()) context->ValuateResult(ZOTBaseUnknown_var(parm), false);
}
}  // namespace ZOTJubOperator
