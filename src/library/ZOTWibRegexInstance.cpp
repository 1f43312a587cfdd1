// The regular-expression objects and their object-modeler rows.
#include "ZOTWibRegexInstance.h"
#include "ZOTWibBuiltinObjects.h"

#include "ZOTFillDictionary.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTJubRegistration.h"
#include "ZOTTie.h"


// The declared base is the publisher interface, as for every instance class of the library's
// registration table (the adapter base is an implementation detail of the platform).
ZOT_DEFINE_CLASS(ZOTWibRegexInstance, ZOTMetaClass::Implementation, ZOTInterfaceMetaObject<ZOTIParmPublisher>(),
                 "ZOTNull", "ZOTFormulary")

namespace {
template <class T>
class TIEZOTIAlias : public ZOTTie<ZOTIAlias, T> {
public:
  using ZOTTie<ZOTIAlias, T>::ZOTTie;
  ZOTUnicodeString GetAlias() override { return this->Impl()->GetAlias(); }
  void SetAlias(const ZOTUnicodeString& alias) override { this->Impl()->SetAlias(alias); }
};
}  // namespace

ZOT_DEFINE_CREATE_TIE(ZOTIAlias, ZOTWibRegexInstance, TIEZOTIAlias<ZOTWibRegexInstance>)
ZOT_DEFINE_CREATE_TIE(ZOTIInstance, ZOTWibRegexInstance, TIEZOTIInstance<ZOTWibRegexInstance>)

void ZOTJubRegisterRegexInstanceRows() {
  ZOTJubRow<ZOTIAlias>(ZOTWibRegexInstance::MetaObject(), CreateTIEZOTIAliasZOTWibRegexInstance, ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIInstance>(ZOTWibRegexInstance::MetaObject(), CreateTIEZOTIInstanceZOTWibRegexInstance,
                          ZOTFillDictionary::TIE);
}

ZOTWibRegexInstance::ZOTWibRegexInstance() { ZOTJubRegisterLibrary(); }

ZOTIType_var ZOTWibRegexInstance::TypeInternal() { return ZOTWibBuiltinType("Regex"); }

ZOTWibRegexInstance* RegexInstanceFromArgument(const ZOTIJubParm_var& argument) {
  return ZOTDynamicCast<ZOTWibRegexInstance>(ZOTWibObjectOfKind(argument, ZOTWibRegexInstance::MetaObject()));
}
