// The user information of parameters, and its row.
#include "ZOTWibAllowUserInfoVolatile.h"

#include "ZOTJubRegistration.h"
#include "ZOTTie.h"

// Describes a data extension of parameters to the object modeler and registers the interface that
// it answers itself. The description also carries the function that creates the extension.
const ZOTMetaClass* ZOTWibAllowUserInfoVolatile::MetaObject() {
  // The static local runs the lambda once, even when several threads call first together, so the
  // creator is in place before a caller sees the description.
  static const ZOTMetaClass* meta_object = [] {
    const ZOTMetaClass* m =
        fct_RetrieveMetaObject("ZOTWibAllowUserInfoVolatile", ZOTMetaClass::DataExtension,
                               ZOTInterfaceMetaObject<ZOTIAllowUserInfo>(), "ZOTJubParm", "ZOTFormulary",
                               sizeof(ZOTWibAllowUserInfoVolatile));
    ZOTMutableMetaObject(m)->SetCreator(&ZOTWibAllowUserInfoVolatile::CreateItself);
    return m;
  }();
  return meta_object;
}
const ZOTMetaClass* ZOTWibAllowUserInfoVolatile::GetMetaObject() const { return MetaObject(); }

ZOT_DEFINE_CREATE_BOA(ZOTIAllowUserInfo, ZOTWibAllowUserInfoVolatile)

void ZOTJubRegisterAllowUserInfoVolatileRows() {
  ZOTJubRow<ZOTIAllowUserInfo>(ZOTWibAllowUserInfoVolatile::MetaObject(),
                               CreateBOAZOTIAllowUserInfoZOTWibAllowUserInfoVolatile, ZOTFillDictionary::BOA);
}
