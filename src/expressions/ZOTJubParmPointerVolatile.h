// ZOTJubParmPointerVolatile: the parameter of the built-in types "Pointer" and "ValuePointer",
// holding an object (or another parameter) as its value; and the registration of those two
// types with their attributes (ZOTJubRegisterPointerTypes).
#pragma once

#include "ZOTIAttributesDescription.h"
#include "ZOTJubParm.h"

#include <vector>

class ZOTJubParmPointerVolatile : public ZOTJubParmSpec {
  ZOT_DECLARE_CLASS(ZOTJubParmPointerVolatile);
  ZOTJubParmPointerVolatile(const ZOTIJubType_var& type, const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name);
  ZOTJubParmPointerVolatile(const ZOTJubParmPointerVolatile&) = default;

  // Pointer (2) for a parameter of the "Pointer" type, ValuePointer (3) otherwise.
  HRESULT IdentifyParameter(ParameterIdentification& identification) const override;

protected:
  ~ZOTJubParmPointerVolatile() override = default;
};

// Creates the types "Pointer" (under Feature), "Positioned3DObject" (under Feature, without
// attributes) and "ValuePointer" (under Pointer) in the package "Standard" of the type
// dictionary, and sets ZOTJubExprServices::PointerType and ValuePointerType. Types that exist
// already are kept.
void ZOTJubRegisterPointerTypes();
