// ZOTIJubMagnitude: a magnitude type (Length, Angle, TIME, Mass, Area, Volume, ...).
//
// The type object of a magnitude answers it beside ZOTIJubType. A magnitude has a dimension (its
// base unit, factor 1), named units, and an own unit in which values are shown and plain
// numbers are read: mm for Length, deg for Angle, s for TIME. Values are held in base units.
#pragma once

#include "ZOTIJubMKSUnit.h"

#include <vector>

// The scale of a model: 1 is the normal scale; the platform has one set of units for all.
using ZOTJubScale = int;

class ZOTIJubMagnitude : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubMagnitude);
  virtual ZOTUnicodeString Name() const = 0;
  // The dimension: the base unit (m for Length, rad for Angle).
  virtual ZOTIJubMKSUnit_var GetMKSUnit() const = 0;
  // The unit the magnitude gives as its own (mm, deg, s, ...).
  virtual ZOTIJubUnit_var GetUnit() const = 0;
  // The unit for a scale; every scale gives the own unit here.
  virtual ZOTIJubUnit_var GetUnitForScale(ZOTJubScale scale) const = 0;
  virtual std::vector<ZOTIJubUnit_var> ListUnits() const = 0;
  // A unit of this magnitude by name (exact case), or null.
  virtual ZOTIJubUnit_var FindUnit(const ZOTUnicodeString& name) const = 0;
  // Reads a text ("12", "12mm", "1.5 in", "-3e-2 m") into a value in base units; a number
  // without unit is in the own unit. False (value left at 0) when the text is not a number or
  // its unit is not one of this magnitude.
  virtual ZOTJub::Boolean TextToValue(const ZOTUnicodeString& text, double& valueInBase) const = 0;
  // The text of a base-unit value in a unit of this magnitude (the own unit when null): the
  // shortest round-trip number followed by the unit name, as "12mm".
  virtual ZOTUnicodeString ValueToText(double valueInBase, const ZOTIJubUnit* unit = nullptr) const = 0;
};
ZOT_DEFINE_IID(ZOTIJubMagnitude, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 6)
using ZOTIJubMagnitude_var = ZOTVar<ZOTIJubMagnitude>;
