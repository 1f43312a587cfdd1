// ZOTJubDicoLibraryBase: the registrar of the base library: the packages, the operators,
// comparisons and assignments, the String built-ins evaluated by the operator evaluator, the
// basic list built-ins (ZOTListMethods.h), the type VolatileInstance, the system services
// (ZOTWibSystemFunctions.h) and, last, the compliancy row (ZOTWibCompliancyFunctions.h).
// Created on the stack for one call of Add, by the type library "ZOTJubDicoBaseMath".
//
// Add makes the packages and the library's types at once, in their registration order, and hands
// the rows to the method dictionary in blocks (ZOTJubDicoLibraryNames.h names what each enters),
// which it enters in their order on first need, all sharing one registration run.
//
//   ZOTJubDicoLibraryBase.cpp    packages, operators, the String methods of the operator evaluator
//   ZOTJubDicoLibraryTexts.cpp   the rows of the string, date, regular-expression and message
//                                built-ins bound to evaluation functions, and the type Regex
//   ZOTJubDicoLibrarySystem.cpp  the system-service rows and their types, the compliancy row
#pragma once

#include "ZOTJubContext.h"

namespace ZOTJubDicoRows {
class Registrar;
}

class ZOTJubDicoLibraryBase : public ZOTJubContext {
public:
  // The packages, in the order they are declared.
  static constexpr const char* Packages[] = {
      "ZOTPackageMethodString", "Regex", "ZOTPackageMethodRegex", "ZOTPackageMethodDT", "ZOTPackageMethodMessage",
      "ZOTPackageMethodFind", "ZOTPackageMethodAttribute", "ZOTPackageMethodObject", "ZOTPackageMethodLaw",
      "ZOTPackageMethodList", "ZOTPackageMethodOperators", "ZOTPackageMethodPointer", "SystemServices",
      "ZOTPackageMethodSystemServices", "Error", "ZOTPackageEvents", "ZOTPackageMethodCompliancy"};

  ZOTJubDicoLibraryBase() = default;
  ZOTJubDicoLibraryBase(const ZOTJubDicoLibraryBase&) = default;
  ~ZOTJubDicoLibraryBase() override = default;

  // Once per process, before the mathematics library. Missing platform objects end the
  // process; without a function factory nothing is registered.
  void Add() const;

private:
  // After the String methods: the string and date functions, the functions of Regex, the
  // message functions.
  static void AddTextRows(ZOTJubDicoRows::Registrar& r);
  // The type Regex, made with the library's other types.
  static void CreateRegexType();
};
