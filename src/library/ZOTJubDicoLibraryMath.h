// ZOTJubDicoLibraryMath: the registrar of the mathematics library: the package
// "ZOTPackageMethodMath" with the mathematical functions, then the package
// "ZOTPackageMethodConstants" with the constants PI, E, PHI and NULL and the random functions.
// Created on the stack for one call of Add, after the base library.
#pragma once

#include "ZOTJubBuiltinFunction.h"
#include "ZOTJubContext.h"

class ZOTJubDicoLibraryMath : public ZOTJubContext {
public:
  ZOTJubDicoLibraryMath() = default;
  ZOTJubDicoLibraryMath(const ZOTJubDicoLibraryMath&) = default;
  ~ZOTJubDicoLibraryMath() override = default;

  void Add() const;

  // The value of E: this decimal constant, not the full value of e.
  static constexpr double E = 2.71828;
};
