// The regular-expression objects and their object-modeler rows.
#include "ZOTWibRegexInstance.h"
#include "ZOTWibBuiltinObjects.h"

#include "ZOTFillDictionary.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTTie.h"

#include <mutex>

ZOT_DEFINE_CLASS(ZOTWibRegexInstance, ZOTMetaClass::Implementation, ZOTWibInstanceAdapter::MetaObject(), "ZOTNull",
                 "ZOTFormulary")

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

ZOTWibRegexInstance::ZOTWibRegexInstance() {
  static std::once_flag once;
  std::call_once(once, [] {
    ZOTFillDictionary::RegisterInterface(IID_ZOTIAlias, "ZOTIAlias");
    ZOTFillDictionary::RegisterRow(ZOTWibRegexInstance::MetaObject(), IID_ZOTIAlias,
                                   CreateTIEZOTIAliasZOTWibRegexInstance, ZOTFillDictionary::TIE);
  });
  ZOTWibRegisterInstanceRow<ZOTWibRegexInstance>(CreateTIEZOTIInstanceZOTWibRegexInstance);
}

ZOTIType_var ZOTWibRegexInstance::TypeInternal() { return ZOTWibBuiltinType("Regex"); }

ZOTWibRegexInstance* RegexInstanceFromArgument(const ZOTIJubParm_var& argument) {
  return ZOTDynamicCast<ZOTWibRegexInstance>(ZOTWibObjectOfKind(argument, ZOTWibRegexInstance::MetaObject()));
}
