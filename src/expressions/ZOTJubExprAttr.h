// ZOTJubExprAttr: the attribute term, a call of an attribute's signature whose output variable
// holds an attribute parameter (ZOTJubParmAttr). Evaluating it evaluates the object argument and
// binds the object, the signature and the context into that parameter; the attribute is read or
// written later, through the parameter, when the enclosing call uses it. Clear unbinds it.
#pragma once

#include "ZOTJubExpr.h"

class ZOTJubExprAttr : public ZOTJubFctExpr {
  ZOT_DECLARE_CLASS(ZOTJubExprAttr);
  explicit ZOTJubExprAttr(const ZOTIJubSignature_var& signature);

  void Eval(const ZOTJubEvalContext* context) override;
  void Clear() override;

protected:
  ~ZOTJubExprAttr() override = default;
};
