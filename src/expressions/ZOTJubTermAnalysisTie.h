// The forwarding adapter through which formal variables and call terms answer
// ZOTIJubTermAnalysis.
#pragma once

#include "ZOTIJubTermAnalysis.h"
#include "ZOTTie.h"

template <class T>
class TIEZOTIJubTermAnalysis : public ZOTTie<ZOTIJubTermAnalysis, T> {
public:
  using ZOTTie<ZOTIJubTermAnalysis, T>::ZOTTie;
  bool NeedToBeOutOfExpression() override { return this->Impl()->NeedToBeOutOfExpression(); }
  bool PropagateNeedToBeOutOfExpression() override { return this->Impl()->PropagateNeedToBeOutOfExpression(); }
  bool CantBeOutOfExpression() override { return this->Impl()->CantBeOutOfExpression(); }
};
