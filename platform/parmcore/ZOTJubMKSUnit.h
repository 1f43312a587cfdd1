// ZOTJubMKSUnit: the platform's unit object (answers ZOTIJubMKSUnit and ZOTIJubUnit) and the
// table of named units.
//
// Named units (name, dimension, factor to base units, magnitude):
//   Length  m 1, mm 0.001, cm 0.01, dm 0.1, km 1000, in 0.0254, ft 0.3048
//   Angle   rad 1, deg pi/180
//   TIME    s 1, ms 0.001, min 60, h 3600
//   Mass    kg 1, g 0.001
//   Area    m2 1, mm2 1e-6, cm2 1e-4
//   Volume  m3 1, mm3 1e-9, cm3 1e-6, l 0.001
//   and "Nothing", the undetermined unit (no magnitude).
// A unit made by the algebra takes the name of the first named unit with the same dimension
// and factor, else a name built from the base symbols (factor 1) or from its operands.
#pragma once

#include "ZOTIJubMagnitude.h"
#include "ZOTMetaClass.h"

#include <array>

class ZOTJubMKSUnit : public ZOTIJubMKSUnit, public ZOTIJubUnit {
  ZOT_DECLARE_CLASS(ZOTJubMKSUnit);
  using Exponents = std::array<int, ZOTJubMKSDimensionCount>;   // index d-1 for dimension d

  ZOTJubMKSUnit() { exps_.fill(0); }
  ZOTJubMKSUnit(const Exponents& exps, double factor, const ZOTUnicodeString& name,
                const ZOTUnicodeString& magnitudeName = {});

  // Units of the algebra; a new object each time (one reference held by the handle).
  static ZOTVar<ZOTJubMKSUnit> Make(const Exponents& exps, double factor, const ZOTUnicodeString& fallbackName = {});
  static ZOTVar<ZOTJubMKSUnit> Dimensionless();
  static ZOTVar<ZOTJubMKSUnit> Nothing();
  // Exponent on one dimension (a dimension outside 1..10 gives a dimensionless unit).
  static ZOTVar<ZOTJubMKSUnit> OnDimension(int dimension, int exponent);
  // A named unit of the table, or null.
  static ZOTVar<ZOTJubMKSUnit> FindNamed(const ZOTUnicodeString& name);
  // The named units of a magnitude, in table order.
  static std::vector<ZOTVar<ZOTJubMKSUnit>> NamedUnitsOf(const ZOTUnicodeString& magnitudeName);

  // ZOTIJubMKSUnit and ZOTIJubUnit
  ZOTUnicodeString Name() const override { return name_; }
  ZOTJub::Boolean IsSameUnit(const ZOTIJubMKSUnit* other) const override;
  ZOTJub::Boolean Product(const ZOTIJubMKSUnit* other, ZOTIJubMKSUnit_var& result) const override;
  ZOTJub::Boolean Quotient(const ZOTIJubMKSUnit* other, ZOTIJubMKSUnit_var& result) const override;
  ZOTJub::Boolean Power(int n, ZOTIJubMKSUnit_var& result) const override;
  ZOTJub::Boolean IntegerPower(int n, ZOTIJubMKSUnit_var& result) const override;
  ZOTJub::Boolean Root(int k, ZOTIJubMKSUnit_var& result) const override;
  int GetExponent(int dimension) const override;
  double GetFactor() const override { return factor_; }
  ZOTJub::Boolean IsDimensionless() const override;
  ZOTJub::Boolean IsUndetermined() const override { return exps_[ZOTJubMKSUndetermined - 1] != 0; }
  double ToBase(double valueInUnit) const override { return valueInUnit * factor_; }
  double FromBase(double valueInBase) const override { return valueInBase / factor_; }
  ZOTIJubMagnitude_var GetMagnitude() const override;

  const Exponents& GetExponents() const { return exps_; }
  // The unit written in base symbols, whatever its own name: "m*s-1", "kg*m2" ("" when
  // dimensionless). A value of the unit in base units is written with it.
  ZOTUnicodeString BaseUnitName() const;
  const ZOTUnicodeString& MagnitudeName() const { return magnitude_; }

protected:
  ~ZOTJubMKSUnit() override = default;

private:
  ZOTJub::Boolean Combine(const ZOTIJubMKSUnit* other, int sign, ZOTIJubMKSUnit_var& result) const;
  Exponents exps_;
  double factor_ = 1.0;
  ZOTUnicodeString name_;
  ZOTUnicodeString magnitude_;
};
using ZOTJubMKSUnit_var = ZOTVar<ZOTJubMKSUnit>;

// The platform unit behind a unit interface (null when it is not one of this platform's).
const ZOTJubMKSUnit* ZOTJubAsMKSUnit(const ZOTBaseUnknown* unit);
