// ZOTWIBGoxLoopDetected: the error that reports a loop met while relations (formulas, rules,
// checks that valuate parameters) are evaluated: two relations in conflict, a true loop, a
// measured constraint or a relation that activates itself. The engine never raises it; the
// host's relation evaluation does, with the relation being evaluated as the error's source, the
// relation that causes the loop as its reason, the kind of loop and the parameters already
// valuated when the loop was found.
//
// The message is that of the catalog "ZOTWIBGoxLoopDetected" under the key of the kind (a kind
// outside the four reads as "MeasuredConstraint"), with the names of the two relations as /P1
// and /P2 (empty for a missing relation). Without the catalog or the key it stays one blank.
#pragma once

#include "ZOTIJubNaming.h"
#include "ZOTListVal.h"
#include "ZOTWIBError.h"

class ZOTWIBGoxLoopDetected : public ZOTGoxError {
  ZOT_DECLARE_CLASS(ZOTWIBGoxLoopDetected);
  static const char* ClassName() { return "ZOTWIBGoxLoopDetected"; }
  static constexpr const char* CatalogName = "ZOTWIBGoxLoopDetected";

  // A fixed underlying type: a host may pass any number, read as "MeasuredConstraint" past the four.
  enum KindOfLoop : int { Conflict = 0, Loop = 1, MeasuredConstraint = 2, SelfActivity = 3 };
  // The message key of a kind.
  static const char* KeyOf(int kind);

  ZOTWIBGoxLoopDetected(const ZOTIJubRelation_var& current, KindOfLoop kind, const ZOTIJubRelation_var& reason);
  ZOTWIBGoxLoopDetected(const ZOTWIBGoxLoopDetected& other) = default;
  // Copies the base error, the reason and the kind; the already-valuated parameters become
  // those of other.
  ZOTWIBGoxLoopDetected& operator=(const ZOTWIBGoxLoopDetected& other) = default;

  // A new copy that the caller owns.
  ZOTWIBGoxLoopDetected* Clone() const override;
  // Made by name: nothing is made (null).
  static ZOTBaseUnknown* CreateItself() { return nullptr; }

  KindOfLoop Kind() const { return kind_; }
  ZOTIJubRelation_var Reason() const { return reason_; }
  // A copy of the parameters already valuated when the loop was found.
  ZOTListValZOTBaseUnknown_var GetAlreadyValuatedParameters() const { return alreadyValuated_; }
  // Appends the items of parameters to those already there.
  void SetAlreadyValuatedParameters(const ZOTListValZOTBaseUnknown_var& parameters);

protected:
  ~ZOTWIBGoxLoopDetected() override = default;

private:
  ZOTIJubRelation_var reason_;
  KindOfLoop kind_;
  ZOTListValZOTBaseUnknown_var alreadyValuated_;
};
using ZOTWIBGoxLoopDetected_var = ZOTVar<ZOTWIBGoxLoopDetected>;
