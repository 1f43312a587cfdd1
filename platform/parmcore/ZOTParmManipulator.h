// What a host parameter carries beside its value (its interfaces: ZOTIParmManipulator.h):
//
//   ZOTParmStoredUnits    the units in which all of these are stored: millimetres for a kind of
//                         Length, degrees for a kind of Angle, the language's own units otherwise
//   ZOTParmTolerance      the tolerance of a parameter given one (ZOTJubParm::GiveTolerance)
//   ZOTParmManipulator    the manipulator a parameter hands out
//   ZOTJubParmLimits      what a parameter keeps of them; its manipulator is a view on it, so
//                         that dropping the manipulator (SetManipulator with an empty handle)
//                         drops only the view and keeps the range and the authorized values
#pragma once

#include "ZOTIJubParm.h"
#include "ZOTMetaClass.h"

#include <memory>

namespace ZOTParmStoredUnits {
// The factor from the language's units to the stored units of type: 1000 for a kind of Length,
// 1 / 0.01745329251993889 for a kind of Angle (as the host converts degrees), 1 otherwise.
double ToStored(const ZOTIJubType_var& type, double value);
double FromStored(const ZOTIJubType_var& type, double value);
bool IsLength(const ZOTIJubType_var& type);
bool IsAngle(const ZOTIJubType_var& type);
}  // namespace ZOTParmStoredUnits

// The tolerance of one parameter, in stored units.
class ZOTParmTolerance : public ZOTIParmTolerance {
  ZOT_DECLARE_CLASS(ZOTParmTolerance);
  ZOTParmTolerance(double minimum, double maximum) : minimum_(minimum), maximum_(maximum) {}
  double GetMinimum() const override { return minimum_; }
  void SetMinimum(double minimum) override { minimum_ = minimum; }
  double GetMaximum() const override { return maximum_; }
  void SetMaximum(double maximum) override { maximum_ = maximum; }

protected:
  ~ZOTParmTolerance() override = default;

private:
  double minimum_, maximum_;
};

struct ZOTJubParmLimits {
  bool hasInferior = false, hasSuperior = false;
  double inferior = 0, superior = 0;   // stored units
  ZOTListValZOTUnicodeString texts;
  ZOTRawColldouble reals;              // stored units
  ZOTVar<ZOTParmTolerance> tolerance;  // null: the parameter has none
};

// The manipulator handed out by a parameter: a view on its limits.
class ZOTParmManipulator : public ZOTIParmManipulator {
  ZOT_DECLARE_CLASS(ZOTParmManipulator);
  explicit ZOTParmManipulator(std::shared_ptr<ZOTJubParmLimits> limits) : limits_(std::move(limits)) {}
  void GetRange(double& inferior, int& inferiorKind, double& superior, int& superiorKind) const override;
  void SetRange(double inferior, int inferiorKind, double superior, int superiorKind) override;
  void GetAuthorizedValues(ZOTListValZOTUnicodeString& texts) const override { texts = limits_->texts; }
  void SetAuthorizedValues(const ZOTListValZOTUnicodeString& texts) override { limits_->texts = texts; }
  void GetAuthorizedValues(ZOTRawColldouble& reals) const override { reals = limits_->reals; }
  void SetAuthorizedValues(const ZOTRawColldouble& reals) override { limits_->reals = reals; }

protected:
  ~ZOTParmManipulator() override = default;

private:
  std::shared_ptr<ZOTJubParmLimits> limits_;
};

// Enters the row through which a parameter given a tolerance answers ZOTIParmTolerance (when
// it is not there yet: a reset of the object modeler drops it).
void ZOTJubParmRegisterToleranceRow();
