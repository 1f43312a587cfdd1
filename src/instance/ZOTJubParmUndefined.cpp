// The undefined-type parameter and its rows.
#include "ZOTJubParmUndefined.h"

#include "ZOTTie.h"

#include <mutex>

ZOT_DEFINE_CLASS(ZOTJubParmUndefined, ZOTMetaClass::Implementation, ZOTJubParmSpec::MetaObject(), "ZOTNull",
                 "ZOTFormulary")

// A parameter of the platform answers its interfaces itself.
ZOT_DEFINE_CREATE_BOA(ZOTIJubParm, ZOTJubParmUndefined)
ZOT_DEFINE_CREATE_BOA(ZOTIParmVariable, ZOTJubParmUndefined)

void ZOTJubRegisterParmUndefinedRows() {
  static std::once_flag once;
  std::call_once(once, [] {
    ZOTFillDictionary::RegisterInterface(IID_ZOTIJubParm, "ZOTIJubParm");
    ZOTFillDictionary::RegisterInterface(IID_ZOTIParmVariable, "ZOTIParmVariable");
    ZOTFillDictionary::RegisterRow(ZOTJubParmUndefined::MetaObject(), IID_ZOTIJubParm,
                                   CreateBOAZOTIJubParmZOTJubParmUndefined, ZOTFillDictionary::BOA);
    ZOTFillDictionary::RegisterRow(ZOTJubParmUndefined::MetaObject(), IID_ZOTIParmVariable,
                                   CreateBOAZOTIParmVariableZOTJubParmUndefined, ZOTFillDictionary::BOA);
  });
}

ZOTJubParmUndefined::ZOTJubParmUndefined(const ZOTIJubType_var& type, const ZOTUnicodeString& name)
    : ZOTJubParmSpec(type, name, ZOTJub::True, ZOTJub::False) {
  ZOTJubRegisterParmUndefinedRows();
}

ZOTIJubType_var ZOTJubParmUndefined::Type() const {
  const ZOTIJubInst_var& held = CachedValue();
  if (held) {
    if (ZOTIJubType_var own = held->Type()) return own;
  }
  return ZOTJubParmSpec::Type();
}

ZOTJub::Boolean ZOTJubParmUndefined::IsSet() const { return ZOTJub::FromBool(!CachedValue().IsNull()); }

HRESULT ZOTJubParmUndefined::IdentifyParameter(ParameterIdentification& identification) const {
  const ZOTIJubInst_var& held = CachedValue();
  identification = !held || held->AsObject() ? ObjectReference : Datum;
  return S_OK;
}
