// The two PLM proxies and their rows.
#include "ZOTJubPLMProxy.h"

#include "ZOTJubInstanceTies.h"
#include "ZOTJubRegistration.h"
#include "ZOTJubSharedServices.h"
#include "ZOTParmDictionary.h"

#include <memory>

// Builds two kinds of in-memory instance on top of ZOTJubInstance. In both, a write passes through
// CheckString, which may refuse the value or swap it for a corrected one, before it reaches the
// base's SetValueInternal. ZOTJubPLMProxy carries a second type beside its main one, lists it
// ahead of the base's types and refuses to add it again. ZOTPLMREJubPLMProxy gives host code
// direct access to the base's attribute and component lists instead.
ZOT_DEFINE_CLASS(ZOTJubPLMProxy, ZOTMetaClass::Implementation, ZOTJubInstance::MetaObject(), "ZOTNull", "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTPLMREJubPLMProxy, ZOTMetaClass::Implementation, ZOTJubInstance::MetaObject(), "ZOTNull",
                 "ZOTFormulary")

void ZOTJubRegisterPLMProxyRows() { ZOTJubRegisterInstanceAdapterRows<ZOTJubPLMProxy>(); }
void ZOTJubRegisterPLMREProxyRows() { ZOTJubRegisterInstanceAdapterRows<ZOTPLMREJubPLMProxy>(); }

namespace {
// Compares the implementations behind the two handles, so different interface pointers to one type
// object count as the same. A null on either side is never the same as anything, so a proxy
// without a PLM type refuses nothing on that account.
bool Same(const ZOTIType_var& a, const ZOTIType_var& b) { return a && b && a->GetImpl(1) == b->GetImpl(1); }

// The string check of both proxies: S_OK and the value to write (the given one or its
// correction), or E_INVALIDARG when the attribute's description refuses it.
HRESULT CheckString(ZOTJubInstance& instance, const ZOTUnicodeString& name, ZOTIValue_var& value) {
  const ZOTIJubParm_var parm(value);
  // Only strings are checked. A value that is no parameter, has no type or is of another kind goes
  // on to the base unchanged.
  if (!parm || !parm->Type() || !parm->Type()->IsaKindOf(ZOTIJubType_var(ZOTParmDictionary::GetStringType()).get()))
    return S_OK;
  ZOTAttributeInfos* found = nullptr;
  ZOTIJubType_var type;
  const ZOTIJubObject_var self(static_cast<ZOTBaseUnknown*>(&instance));
  // S_OK here means that there is no description to check against, so the value is written as
  // given.
  if (FAILED(ZOTJubSharedServices::FindAttributeAndTypeFromNameAndObject(name, self, found, type)) || !found)
    return S_OK;
  // The description found is owned here from this point on, and is freed on each return below.
  const std::unique_ptr<ZOTAttributeInfos> infos(found);
  ZOTIJubParm_var corrected;
  const int answer = ZOTJubSharedServices::CheckValueValidityAndApplyCorrection(
      ZOTBaseUnknown_var(static_cast<ZOTBaseUnknown*>(&instance)), parm, type, infos.get(), corrected, 1);
  // A negative answer refuses the value, and 1 with a corrected parameter replaces it. For
  // example, a listed value written in another letter case comes back as 1 with the listed
  // spelling. Other answers leave the value as it was given.
  if (answer < 0) return E_INVALIDARG;
  if (answer == 1 && corrected) value = ZOTIValue_var(corrected);
  return S_OK;
}
}  // namespace

// ---- ZOTJubPLMProxy -----------------------------------------------------------------------------

ZOTJubPLMProxy::ZOTJubPLMProxy(const ZOTUnicodeString& name, const ZOTIType_var& type,
                               ZOTListValZOTBaseUnknown_var* attributes, ZOTListValZOTBaseUnknown_var* components,
                               unsigned char tracking, const ZOTIType_var& plmType, unsigned char authorizeReadOnly)
    : ZOTJubInstance(name, type, attributes, components, tracking),
      plmType_(plmType),
      authorizeReadOnly_(authorizeReadOnly) {
  ZOTJubRegisterLibrary();
}

HRESULT ZOTJubPLMProxy::AddTypeSupport(const ZOTIType_var& type) {
  if (!type || Same(type, plmType_) || Same(type, TypeInternal())) return E_FAIL;
  return ZOTJubInstance::AddTypeSupport(type);
}

HRESULT ZOTJubPLMProxy::ListSupportedTypesInternal(std::vector<ZOTIType_var>& types) {
  if (plmType_) types.push_back(plmType_);
  return ZOTJubInstance::ListSupportedTypesInternal(types);
}

HRESULT ZOTJubPLMProxy::SetValueInternal(const ZOTUnicodeString& name, const ZOTIValue_var& value) {
  // CheckString may replace the handle it is given, so it works on a copy and the caller's value
  // stays as it was.
  ZOTIValue_var written = value;
  if (const HRESULT checked = CheckString(*this, name, written); FAILED(checked)) return checked;
  return ZOTJubInstance::SetValueInternal(name, written);
}

ZOTJub::Boolean ZOTJubPLMProxy::WantPropagateUnset(const ZOTIJubParm_var& parm) {
  if (!parm || !parm->Type()) return ZOTJub::False;
  const ZOTIJubType_var date(ZOTParmDictionary::DateType);
  // The type object itself must match: a type merely derived from the date type answers False.
  return ZOTJub::FromBool(parm->Type()->GetImpl(1) == date->GetImpl(1));
}

// ---- ZOTPLMREJubPLMProxy ------------------------------------------------------------------------

ZOTPLMREJubPLMProxy::ZOTPLMREJubPLMProxy(const ZOTUnicodeString& name, const ZOTIType_var& type,
                                         ZOTListValZOTBaseUnknown_var* attributes,
                                         ZOTListValZOTBaseUnknown_var* components, unsigned char tracking)
    : ZOTJubInstance(name, type, attributes, components, tracking) {
  ZOTJubRegisterLibrary();
}

HRESULT ZOTPLMREJubPLMProxy::SetValueInternal(const ZOTUnicodeString& name, const ZOTIValue_var& value) {
  ZOTIValue_var written = value;
  if (const HRESULT checked = CheckString(*this, name, written); FAILED(checked)) return checked;
  return ZOTJubInstance::SetValueInternal(name, written);
}

HRESULT ZOTPLMREJubPLMProxy::GetAttributes(ZOTListValZOTBaseUnknown_var*& attributes) {
  attributes = &Attributes();
  return S_OK;
}

HRESULT ZOTPLMREJubPLMProxy::SetAttributes(const ZOTListValZOTBaseUnknown_var* attributes) {
  // A null list is a request to empty the attributes, not an error.
  if (attributes) Attributes() = *attributes;
  else Attributes().RemoveAll();
  return S_OK;
}

HRESULT ZOTPLMREJubPLMProxy::GetChildrens(ZOTListValZOTBaseUnknown_var*& children) {
  children = &Components();
  return S_OK;
}

HRESULT ZOTPLMREJubPLMProxy::RemoveAttribute(const ZOTUnicodeString& name) {
  ZOTListValZOTBaseUnknown_var& attributes = Attributes();
  // List positions start at 1. An entry that is no parameter gives a null handle and is passed
  // over. The loop ends at the first removal, so the shift of later positions does not matter.
  for (int i = 1; i <= attributes.Size(); ++i)
    if (const ZOTIJubParm_var parm(attributes[i]); parm && parm->Name() == name) {
      attributes.RemovePosition(i);
      // Both 1 and 0 count as success for SUCCEEDED, so a caller must look at the value itself to
      // learn whether an attribute went.
      return 1;
    }
  return 0;
}
