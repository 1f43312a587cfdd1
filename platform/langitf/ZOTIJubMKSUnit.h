// Units: ZOTIJubMKSUnit (a unit as an exponent vector over base dimensions, with a factor),
// ZOTIJubUnit (a named unit of a magnitude) and ZOTIJubMKS (an object that carries a unit).
//
// Base dimensions, numbered from 1 (ZOTJubMKSDimension):
//   1 length (m)   2 mass (kg)   3 time (s)   4 electric current (A)   5 temperature (K)
//   6 amount of substance (mol)  7 luminous intensity (cd)   8 angle (rad)   9 solid angle (sr)
//   10 undetermined
// Angle is a base of its own, so that a length plus an angle is a mismatch. A unit with a
// non-zero exponent on dimension 10 is the undetermined unit "Nothing": it comes from
// operations whose result unit is not known and is the same unit only as another "Nothing".
// A unit with no exponent at all is dimensionless; its name is the empty text.
//
// A unit's factor converts a value in it to the base units: base = value * factor (mm: 0.001).
// Values of magnitude parameters are always held in base units.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTJub.h"
#include "ZOTUnicodeString.h"

enum ZOTJubMKSDimension : int {
  ZOTJubMKSLength = 1,
  ZOTJubMKSMass = 2,
  ZOTJubMKSTime = 3,
  ZOTJubMKSCurrent = 4,
  ZOTJubMKSTemperature = 5,
  ZOTJubMKSAmount = 6,
  ZOTJubMKSLuminous = 7,
  ZOTJubMKSAngle = 8,
  ZOTJubMKSSolidAngle = 9,
  ZOTJubMKSUndetermined = 10,
};
inline constexpr int ZOTJubMKSDimensionCount = 10;

class ZOTIJubMKSUnit : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubMKSUnit);
  // Symbol: a named unit's own name ("mm", "deg"), otherwise a name composed from the base
  // symbols ("m*s-1", "kg*m2*s-2"); "Nothing" for the undetermined unit, "" when dimensionless.
  virtual ZOTUnicodeString Name() const = 0;
  // Same dimension vector (factors are not compared: mm and m are the same unit here).
  virtual ZOTJub::Boolean IsSameUnit(const ZOTIJubMKSUnit* other) const = 0;
  // this * other and this / other into a new unit. False (and a null result) when an exponent
  // leaves the range -99..99; a product or quotient with "Nothing" gives "Nothing".
  virtual ZOTJub::Boolean Product(const ZOTIJubMKSUnit* other, ZOTVar<ZOTIJubMKSUnit>& result) const = 0;
  virtual ZOTJub::Boolean Quotient(const ZOTIJubMKSUnit* other, ZOTVar<ZOTIJubMKSUnit>& result) const = 0;
  // Power by a whole count n into a new unit. A positive (or zero) n is the n-th power; a
  // negative n = -k asks for the k-th root (so -2 is the square root). False when a root does
  // not divide every exponent. Use IntegerPower for an inverse power.
  virtual ZOTJub::Boolean Power(int n, ZOTVar<ZOTIJubMKSUnit>& result) const = 0;
  // The n-th power for any whole n, negative ones included (m to the -1 is 1/m).
  virtual ZOTJub::Boolean IntegerPower(int n, ZOTVar<ZOTIJubMKSUnit>& result) const = 0;
  // The k-th root (k >= 1); false when k does not divide every exponent.
  virtual ZOTJub::Boolean Root(int k, ZOTVar<ZOTIJubMKSUnit>& result) const = 0;

  // Exponent on dimension d (1 to ZOTJubMKSDimensionCount; 0 for any other d).
  virtual int GetExponent(int dimension) const = 0;
  virtual double GetFactor() const = 0;
  virtual ZOTJub::Boolean IsDimensionless() const = 0;
  virtual ZOTJub::Boolean IsUndetermined() const = 0;
  // Conversions between a value in this unit and the base units.
  virtual double ToBase(double valueInUnit) const = 0;
  virtual double FromBase(double valueInBase) const = 0;
};
ZOT_DEFINE_IID(ZOTIJubMKSUnit, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 3)
using ZOTIJubMKSUnit_var = ZOTVar<ZOTIJubMKSUnit>;

class ZOTIJubMagnitude;

// A named unit of a magnitude (mm of Length, deg of Angle). The unit objects of this platform
// answer ZOTIJubMKSUnit as well.
class ZOTIJubUnit : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubUnit);
  virtual ZOTUnicodeString Name() const = 0;
  virtual double GetFactor() const = 0;
  virtual double ToBase(double valueInUnit) const = 0;
  virtual double FromBase(double valueInBase) const = 0;
  // The magnitude whose unit this is; null for units that belong to no magnitude.
  virtual ZOTVar<ZOTIJubMagnitude> GetMagnitude() const = 0;
};
ZOT_DEFINE_IID(ZOTIJubUnit, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 4)
using ZOTIJubUnit_var = ZOTVar<ZOTIJubUnit>;

// An object with a unit: parameters and formal variables.
class ZOTIJubMKS : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubMKS);
  // True when the value comes from outside the expression.
  virtual ZOTJub::Boolean IsOutside() const = 0;
  // Its unit: the one set with SetMKS, else that of its type (dimensionless when untyped).
  virtual ZOTIJubMKSUnit_var GetMKS() const = 0;
  // Sets the unit; a null unit clears it (GetMKS answers the type's unit again).
  virtual HRESULT SetMKS(const ZOTIJubMKSUnit_var& unit) = 0;
};
ZOT_DEFINE_IID(ZOTIJubMKS, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 5)
using ZOTIJubMKS_var = ZOTVar<ZOTIJubMKS>;
