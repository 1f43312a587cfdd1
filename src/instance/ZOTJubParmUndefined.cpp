// The undefined-type parameter and its rows.
#include "ZOTJubParmUndefined.h"

#include "ZOTJubRegistration.h"
#include "ZOTTie.h"


// Implements a parameter whose reported type follows its content. Type, IsSet and
// IdentifyParameter each work out their answer from the value cached by the base at the time of
// the call. No copy of that state is kept here, so a change of the value shows in all three at
// once.
ZOT_DEFINE_CLASS(ZOTJubParmUndefined, ZOTMetaClass::Implementation, ZOTJubParmSpec::MetaObject(), "ZOTNull",
                 "ZOTFormulary")

// A parameter of the platform answers its interfaces itself.
ZOT_DEFINE_CREATE_BOA(ZOTIJubParm, ZOTJubParmUndefined)
ZOT_DEFINE_CREATE_BOA(ZOTIParmVariable, ZOTJubParmUndefined)

void ZOTJubRegisterParmUndefinedRows() {
  ZOTJubRow<ZOTIJubParm>(ZOTJubParmUndefined::MetaObject(), CreateBOAZOTIJubParmZOTJubParmUndefined,
                         ZOTFillDictionary::BOA);
  ZOTJubRow<ZOTIParmVariable>(ZOTJubParmUndefined::MetaObject(), CreateBOAZOTIParmVariableZOTJubParmUndefined,
                              ZOTFillDictionary::BOA);
}

ZOTJubParmUndefined::ZOTJubParmUndefined(const ZOTIJubType_var& type, const ZOTUnicodeString& name)
    : ZOTJubParmSpec(type, name, ZOTJub::True, ZOTJub::False) {
  ZOTJubRegisterLibrary();
}

ZOTIJubType_var ZOTJubParmUndefined::Type() const {
  const ZOTIJubInst_var& held = CachedValue();
  if (held) {
    // A held value may itself report no type; the declared type then answers, as it does for an
    // empty parameter.
    if (ZOTIJubType_var own = held->Type()) return own;
  }
  return ZOTJubParmSpec::Type();
}

ZOTJub::Boolean ZOTJubParmUndefined::IsSet() const { return ZOTJub::FromBool(!CachedValue().IsNull()); }

HRESULT ZOTJubParmUndefined::IdentifyParameter(ParameterIdentification& identification) const {
  const ZOTIJubInst_var& held = CachedValue();
  // The condition is the whole || test. A held value whose AsObject is null, such as a plain
  // number, gives Datum.
  identification = !held || held->AsObject() ? ObjectReference : Datum;
  return S_OK;
}
