// The manipulator and the tolerance of a parameter.
//
//   ZOTIParmManipulator   its range (inferior bound and kind, superior bound and kind; kind 0 a
//                         bound not set, 1 a bound set) and its authorized values, as texts or as
//                         reals; bounds and reals in the host's stored units (millimetres for a
//                         length, degrees for an angle)
//   ZOTIParmTolerance     a minimum and a maximum, in the same units; only a parameter given a
//                         tolerance answers it
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTListVal.h"
#include "ZOTUnicodeString.h"

class ZOTIParmManipulator : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIParmManipulator);
  virtual void GetRange(double& inferior, int& inferiorKind, double& superior, int& superiorKind) const = 0;
  virtual void SetRange(double inferior, int inferiorKind, double superior, int superiorKind) = 0;
  virtual void GetAuthorizedValues(ZOTListValZOTUnicodeString& texts) const = 0;
  virtual void SetAuthorizedValues(const ZOTListValZOTUnicodeString& texts) = 0;
  virtual void GetAuthorizedValues(ZOTRawColldouble& reals) const = 0;
  virtual void SetAuthorizedValues(const ZOTRawColldouble& reals) = 0;
};
ZOT_DEFINE_IID(ZOTIParmManipulator, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x24)
using ZOTIParmManipulator_var = ZOTVar<ZOTIParmManipulator>;

class ZOTIParmTolerance : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIParmTolerance);
  virtual double GetMinimum() const = 0;
  virtual void SetMinimum(double minimum) = 0;
  virtual double GetMaximum() const = 0;
  virtual void SetMaximum(double maximum) = 0;
};
ZOT_DEFINE_IID(ZOTIParmTolerance, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x25)
using ZOTIParmTolerance_var = ZOTVar<ZOTIParmTolerance>;

