// The current date of the rule context.
#include "ZOTBRAttributeAccess.h"

#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubRegistration.h"
#include "ZOTTie.h"
#include "ZOTTime.h"

// Answers a read of one attribute with a newly made date parameter; the registration below files
// the class both as an interface row and under its name.
ZOT_DEFINE_CLASS(ZOTBRAttributeAccess, ZOTMetaClass::Implementation, ZOTInterfaceMetaObject<ZOTIAttributeAccess>(),
                 "ZOTNull", "ZOTFormulary")
ZOT_DEFINE_CREATE_BOA(ZOTIAttributeAccess, ZOTBRAttributeAccess)

ZOTBaseUnknown* CreateZOTBRAttributeAccess() { return new ZOTBRAttributeAccess(); }

void ZOTBRRegisterAttributeAccessRows() {
  ZOTJubRow<ZOTIAttributeAccess>(ZOTBRAttributeAccess::MetaObject(), CreateBOAZOTIAttributeAccessZOTBRAttributeAccess,
                                 ZOTFillDictionary::BOA);
  ZOTFillDictionary::RegisterFunctionCreation("ZOTBRAttributeAccess", &CreateZOTBRAttributeAccess);
}

ZOTIValue_var ZOTBRAttributeAccess::Read(const ZOTBaseUnknown_var& instance, const ZOTUnicodeString& name) {
  // The instance must be non-null, but nothing is read from it: the date does not depend on it.
  if (!instance || name != "CurrentDate") return nullptr;
  const ZOTIJubParmFactory_var factory = ZOTJubGlobalFunctions::GetVolatileFactory();
  // Without a factory the result is null, just as for an unknown attribute, so callers cannot tell
  // the two apart.
  if (!factory) return nullptr;
  return ZOTIValue_var(factory->CreateDate("", static_cast<int>(ZOTTime().Gettime_t())));
}
