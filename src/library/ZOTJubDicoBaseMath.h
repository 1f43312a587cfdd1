// The type libraries of the built-ins, objects that the type dictionary creates by name:
//
//   "ZOTJubDicoBaseMath"         runs the base library's registrar, then the mathematics one
//   "ZOTJubDicoLibraryUserType"  declares the package of user-defined types
//
// Each answers ZOTIAddTypeLibrary through a forwarding adapter. The library's registration enters
// their rows and creation functions; the method dictionary needs them entered before it loads
// "ZOTJubDicoBaseMath". ZOTJubRegisterTypeLibraries runs the registration (once).
#pragma once

#include "ZOTITypeDictionary.h"
#include "ZOTMetaClass.h"

class ZOTJubDicoBaseMath : public ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTJubDicoBaseMath);
  ZOTJubDicoBaseMath() = default;
  virtual void Add();

protected:
  ~ZOTJubDicoBaseMath() override = default;
};

class ZOTJubDicoLibraryUserType : public ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTJubDicoLibraryUserType);
  ZOTJubDicoLibraryUserType() = default;
  void Add();

protected:
  ~ZOTJubDicoLibraryUserType() override = default;
};

void ZOTJubRegisterTypeLibraries();
// The creation function entered for "ZOTJubDicoBaseMath" (tests re-enter it after replacing it).
ZOTBaseUnknown* (*ZOTJubDicoBaseMathCreator())();
