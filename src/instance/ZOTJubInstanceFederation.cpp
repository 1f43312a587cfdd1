// Instance federations and their rows.
#include "ZOTJubInstanceFederation.h"

#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubInstanceTies.h"
#include "ZOTJubRegistration.h"
#include "ZOTParmDictionary.h"

ZOT_DEFINE_CLASS(ZOTJubInstanceFederation, ZOTMetaClass::Implementation, ZOTInterfaceMetaObject<ZOTIParmPublisher>(),
                 "ZOTNull", "ZOTFormulary")
ZOT_DEFINE_CREATE_TIE(ZOTIAlias, ZOTJubInstanceFederation, TIEZOTIAlias<ZOTJubInstanceFederation>)
ZOT_DEFINE_CREATE_TIE(ZOTIInstance, ZOTJubInstanceFederation, TIEZOTIInstance<ZOTJubInstanceFederation>)
ZOT_DEFINE_CREATE_TIE(ZOTIVolatileInstance, ZOTJubInstanceFederation, TIEZOTIVolatileInstance<ZOTJubInstanceFederation>)

void ZOTJubRegisterInstanceFederationRows() {
  // Each row pairs an interface with the creation function that the macros above define for it. A
  // further interface needs both its macro and its row.
  const ZOTMetaClass* meta = ZOTJubInstanceFederation::MetaObject();
  ZOTJubRow<ZOTIAlias>(meta, CreateTIEZOTIAliasZOTJubInstanceFederation, ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIInstance>(meta, CreateTIEZOTIInstanceZOTJubInstanceFederation, ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIVolatileInstance>(meta, CreateTIEZOTIVolatileInstanceZOTJubInstanceFederation, ZOTFillDictionary::TIE);
}

ZOTJubInstanceFederation::ZOTJubInstanceFederation(const ZOTIInstance_var& wrapped, const ZOTIType_var& type)
    : wrapped_(wrapped), type_(type ? type : ZOTIType_var(ZOTParmDictionary::FeatureType)) {
  // Requested at every construction, so no federation exists without the registration having been
  // asked for.
  ZOTJubRegisterLibrary();
}

// The federation passes itself as the object addressed and the wrapped instance as the last
// argument. It stores no value of its own and returns the answer unchanged.
HRESULT ZOTJubInstanceFederation::SetValueInternal(const ZOTUnicodeString& name, const ZOTIValue_var& value) {
  return SetValueThroughAccessGlobal(Self(), name, value, ZOTBaseUnknown_var(wrapped_));
}

ZOTIValue_var ZOTJubInstanceFederation::GetValueInternal(const ZOTUnicodeString& name) {
  return GetValueThroughAccessGlobal(Self(), name, ZOTBaseUnknown_var(wrapped_));
}

// The alias is the wrapped instance's. An empty text can mean an empty alias or a wrapped instance
// without the alias interface.
ZOTUnicodeString ZOTJubInstanceFederation::GetAlias() {
  const ZOTIAlias_var alias(wrapped_);
  return alias ? alias->GetAlias() : ZOTUnicodeString();
}

void ZOTJubInstanceFederation::SetAlias(const ZOTUnicodeString& text) {
  // Without that interface the text is dropped silently.
  if (const ZOTIAlias_var alias(wrapped_); alias) alias->SetAlias(text);
}

HRESULT ZOTJubObjectAttrReadServices::RetrieveInstanceUsedForFederation(const ZOTIInstance_var& instance,
                                                                       const ZOTIType_var& type,
                                                                       ZOTIInstance_var& federation) {
  // Cleared first, so an instance the caller left in the variable cannot pass for the result.
  federation = nullptr;
  const HRESULT made = ZOTJubExpressionVolatileFactory::CreateInstanceFederation(instance, type, federation);
  // Only S_OK counts as made. A code such as S_FALSE becomes E_FAIL, and the result is cleared
  // again, so E_FAIL comes with a null federation.
  if (made == S_OK) return S_OK;
  federation = nullptr;
  return E_FAIL;
}
