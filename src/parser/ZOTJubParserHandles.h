// Handles of the expression model that the parser carries without looking inside: terms, types
// and expression objects. The grammar moves them from one parse-context call to the next.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTIJubTerm.h"
#include "ZOTIType.h"
#include "ZOTUnicodeString.h"

// The expression object made by a concept formula; the expression model gives it its operations.
#if !defined(ZOT_HAS_IJUBEXPRESSION)
class ZOTIJubExpression : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubExpression);
};
ZOT_DEFINE_IID(ZOTIJubExpression, 0x5a4f544a, 0x0803, 0x0000, 0, 0, 0, 0, 0, 0, 0, 1)
using ZOTIJubExpression_var = ZOTVar<ZOTIJubExpression>;
#endif
