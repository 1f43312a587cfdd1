// ZOTJubLightFormulaFactory: host code turns a bare body text into a working formula, check or
// rule without writing a signature. The free names of the text are matched against candidate
// host parameters; the matched ones become the arguments of a deduced signature ("#1_", "#2_",
// ... in the order of first use) and the caller gets back, in that order, the parameters to pass
// when it evaluates the in-memory expression made.
//
// Every operation answers S_OK when the text parsed and the expression was made; S_FALSE when the
// text does not parse (no expression, the used-parameter list empty); E_INVALIDARG, with the
// outputs untouched, for a null candidate list, a null output list or (formulas) a null type.
// Static operations only, no state.
#pragma once

#include "ZOTIJubExpression.h"
#include "ZOTIType.h"
#include "ZOTListVal.h"

class ZOTJubLightFormulaFactory {
public:
  static HRESULT CreateFormula(ZOTListValZOTBaseUnknown_var*& candidates, const ZOTIType_var& expectedType,
                               const ZOTUnicodeString& body, ZOTIJubExpression_var& expression,
                               ZOTListValZOTBaseUnknown_var*& usedParameters);
  static HRESULT CreateCheck(ZOTListValZOTBaseUnknown_var*& candidates, const ZOTUnicodeString& body,
                             ZOTIJubExpression_var& expression, ZOTListValZOTBaseUnknown_var*& usedParameters);
  static HRESULT CreateRule(ZOTListValZOTBaseUnknown_var*& candidates, const ZOTUnicodeString& body,
                            ZOTIJubExpression_var& expression, ZOTListValZOTBaseUnknown_var*& usedParameters);
};
