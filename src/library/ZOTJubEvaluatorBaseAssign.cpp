// The assignments "=", "set", "let" and the cast. They read the argument list themselves (the
// target, then the value; the cast's target is the result parameter) and hand over to the
// expression services' valuations; the status those return is not examined.
#include "ZOTJubEvaluatorBaseOps.h"

#include "ZOTJubExprServices.h"

namespace ZOTJubOperator {
void DoAffectation(int id, const ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                   const ZOTJubEvalContext* context) {
  switch (id) {
    case Affect: ZOTJubExprServices::Valuation(ArgumentParm(arguments, 1), ArgumentParm(arguments, 2), context); break;
    case AffectSet:
      ZOTJubExprServices::ValuationSet(ArgumentParm(arguments, 1), ArgumentParm(arguments, 2), context, 0);
      break;
    case AffectLet:
      ZOTJubExprServices::ValuationSet(ArgumentParm(arguments, 1), ArgumentParm(arguments, 2), context, 1);
      break;
    case Cast: ZOTJubExprServices::ValuationSet(result, ArgumentParm(arguments, 1), context, 0); break;
    default: break;
  }
}
}  // namespace ZOTJubOperator
