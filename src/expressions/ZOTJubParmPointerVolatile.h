// ZOTJubParmPointerVolatile: the parameter of the built-in types "Pointer" and "ValuePointer",
// holding an object (or another parameter) as its value; and the registration of those two
// types with their attributes (ZOTJubRegisterPointerTypes).
#pragma once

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

// One attribute description of a type: its type, name, display name, three flag bytes and the
// name of an access implementation (usually empty).
struct ZOTAttributeInfos {
  ZOTIJubType_var type;
  ZOTUnicodeString name;
  ZOTUnicodeString displayName;
  unsigned char flags[3] = {0, 0, 0};
  ZOTUnicodeString access;
};

// The attribute descriptions handed to the type dictionary with a type.
class ZOTJubAttributeInfosList : public virtual ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTJubAttributeInfosList);
  ZOTJubAttributeInfosList() = default;
  std::vector<ZOTAttributeInfos> items;
protected:
  ~ZOTJubAttributeInfosList() override = default;
};

// Creates the types "Pointer" (under Feature) and "ValuePointer" (under Pointer) in the package
// "Standard" of the type dictionary, and sets ZOTJubExprServices::PointerType and
// ValuePointerType. Types that exist already are kept.
void ZOTJubRegisterPointerTypes();
