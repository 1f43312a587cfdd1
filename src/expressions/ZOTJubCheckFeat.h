// ZOTJubCheckFeat: the expression object of a check (a Boolean constraint): its own parse entry
// (with the automatic includes as include source), result type and copy; Show is the name and
// the parameter text.
#pragma once

#include "ZOTJubExpressionFeat.h"

class ZOTJubCheckFeat : public ZOTJubExpressionFeat {
  ZOT_DECLARE_CLASS(ZOTJubCheckFeat);
  ZOTJubCheckFeat() = default;

  ZOTIJubExpression_var Copy() override;
  // The name, a blank and the stored parameter text.
  virtual ZOTUnicodeString Show();
  ZOTUnicodeString ShowText() override { return Show(); }

protected:
  ~ZOTJubCheckFeat() override = default;
  ZOTIJubTerm_var JustParse() override;
  const ZOTJubTypeConstant& KindType() const override;
  const char* KindSource() const override { return "ZOTJubCheckFeat"; }
};
