// The preference and setting objects and their object-modeler rows.
#include "ZOTJubPreferenceInstance.h"

#include "ZOTFatalError.h"
#include "ZOTITypeDictionary.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubInstanceTies.h"
#include "ZOTJubRegistration.h"
#include "ZOTParmDictionary.h"

#include <cstdint>

// The declared base is the publisher interface, as for every instance class of the library's
// registration table.
ZOT_DEFINE_CLASS(ZOTJubPreferenceInstance, ZOTMetaClass::Implementation, ZOTInterfaceMetaObject<ZOTIParmPublisher>(),
                 "ZOTNull", "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTJubSettingInstance, ZOTMetaClass::Implementation, ZOTInterfaceMetaObject<ZOTIParmPublisher>(),
                 "ZOTNull", "ZOTFormulary")

ZOT_DEFINE_CREATE_TIE(ZOTIAlias, ZOTJubPreferenceInstance, TIEZOTIAlias<ZOTJubPreferenceInstance>)
ZOT_DEFINE_CREATE_TIE(ZOTIDynamicAttributes, ZOTJubPreferenceInstance, TIEZOTIDynamicAttributes<ZOTJubPreferenceInstance>)
ZOT_DEFINE_CREATE_TIE(ZOTIInstance, ZOTJubPreferenceInstance, TIEZOTIInstance<ZOTJubPreferenceInstance>)
ZOT_DEFINE_CREATE_TIE(ZOTIAlias, ZOTJubSettingInstance, TIEZOTIAlias<ZOTJubSettingInstance>)
ZOT_DEFINE_CREATE_TIE(ZOTIDynamicAttributes, ZOTJubSettingInstance, TIEZOTIDynamicAttributes<ZOTJubSettingInstance>)
ZOT_DEFINE_CREATE_TIE(ZOTIInstance, ZOTJubSettingInstance, TIEZOTIInstance<ZOTJubSettingInstance>)
ZOT_DEFINE_CREATE_TIE(ZOTIJubObject, ZOTJubPreferenceInstance, TIEZOTIJubObject<ZOTJubPreferenceInstance>)
ZOT_DEFINE_CREATE_TIE(ZOTIJubObject, ZOTJubSettingInstance, TIEZOTIJubObject<ZOTJubSettingInstance>)

// ZOTIJubObject is outside the library's table: a program's attribute writes reach an object
// through it.

void ZOTJubRegisterPreferenceInstanceRows() {
  // Each row pairs one interface with the function that makes its adapter for one class, and the
  // eight share this adapter kind. An interface added to either class needs a tie definition above
  // and a row here.
  const ZOTFillDictionary::Adapter tie = ZOTFillDictionary::TIE;
  ZOTJubRow<ZOTIAlias>(ZOTJubPreferenceInstance::MetaObject(), CreateTIEZOTIAliasZOTJubPreferenceInstance, tie);
  ZOTJubRow<ZOTIDynamicAttributes>(ZOTJubPreferenceInstance::MetaObject(),
                                   CreateTIEZOTIDynamicAttributesZOTJubPreferenceInstance, tie);
  ZOTJubRow<ZOTIInstance>(ZOTJubPreferenceInstance::MetaObject(), CreateTIEZOTIInstanceZOTJubPreferenceInstance, tie);
  ZOTJubRow<ZOTIAlias>(ZOTJubSettingInstance::MetaObject(), CreateTIEZOTIAliasZOTJubSettingInstance, tie);
  ZOTJubRow<ZOTIDynamicAttributes>(ZOTJubSettingInstance::MetaObject(),
                                   CreateTIEZOTIDynamicAttributesZOTJubSettingInstance, tie);
  ZOTJubRow<ZOTIInstance>(ZOTJubSettingInstance::MetaObject(), CreateTIEZOTIInstanceZOTJubSettingInstance, tie);
  ZOTJubRow<ZOTIJubObject>(ZOTJubPreferenceInstance::MetaObject(), CreateTIEZOTIJubObjectZOTJubPreferenceInstance, tie);
  ZOTJubRow<ZOTIJubObject>(ZOTJubSettingInstance::MetaObject(), CreateTIEZOTIJubObjectZOTJubSettingInstance, tie);
}

namespace {

// The language's type of a declared type name; null for a name outside the four.
ZOTIJubType_var TypeOfDeclaredName(const ZOTUnicodeString& typeName) {
  // The names are compared as exact text. A Boolean entry is declared as "short", so "bool" or
  // "Boolean" would give null.
  if (typeName == "ZOTUnicodeString") return ZOTParmDictionary::StringType;
  if (typeName == "int") return ZOTParmDictionary::IntegerType;
  if (typeName == "double") return ZOTParmDictionary::RealType;
  if (typeName == "short") return ZOTParmDictionary::BooleanType;
  return nullptr;
}

bool IsKindOf(const ZOTIJubType_var& type, const ZOTJubTypeConstant& of) {
  // A null type is of no kind. Callers can therefore test a type they have not checked and simply
  // fall to their next case.
  return type && type->IsaKindOf(ZOTIJubType_var(of)) == ZOTJub::True;
}

}  // namespace

template <class Traits>
ZOTJubRepositoryInstance<Traits>::ZOTJubRepositoryInstance(const ZOTUnicodeString& group) : group_(group) {
  // This runs for every instance built, so an object can be made before anything else has asked
  // for the registration.
  ZOTJubRegisterLibrary();
}

template <class Traits>
HRESULT ZOTJubRepositoryInstance<Traits>::Add(const ZOTUnicodeString& name, const ZOTIType_var&,
                                              const ZOTIValue_var& value, int) {
  // The given type and the aggregate flag are ignored. The write is decided by the value's own
  // type, in SetValueInternal.
  return SetValueInternal(name, value);
}

template <class Traits>
HRESULT ZOTJubRepositoryInstance<Traits>::Remove(const ZOTUnicodeString&) {
  return E_FAIL;
}

template <class Traits>
ZOTIType_var ZOTJubRepositoryInstance<Traits>::TypeInternal() {
  const ZOTITypeDictionary_var dictionary = ZOTGlobalFunctions::GetTypeDictionary();
  ZOTIType_var type;
  // A missing dictionary or a failed search is an ordinary null answer. A search that succeeds but
  // gives no type is treated as a broken dictionary, and the next line stops on it.
  if (!dictionary || FAILED(dictionary->FindType(Traits::TypeName, type))) return nullptr;
  if (type.IsNull()) ZOTFatalError("ptype != NULL", __FILE__, __LINE__);
  return type;
}

template <class Traits>
HRESULT ZOTJubRepositoryInstance<Traits>::DeclaredType(const ZOTUnicodeString& name, ZOTIJubType_var& type) const {
  // Cleared first, so that a failure never leaves the caller with the type of an earlier lookup.
  type = nullptr;
  typename Traits::Repository* repository = Traits::Get(group_);
  if (!repository) return E_FAIL;
  ZOTUnicodeString entry, typeName;
  int more = 0;
  // The last argument is 1 on the first call and 0 on the later ones, so each lookup begins its
  // own listing. The bound ends the loop even if the repository goes on reporting entries, and a
  // name listed after it counts as undeclared.
  for (int call = 0; call < MaxListing; ++call) {
    if (FAILED(repository->NextAttribute(entry, typeName, more, call == 0 ? 1 : 0)) || !more) break;
    if (entry != name) continue;
    // A matching name with an unknown type name does not end the search, as a later entry of the
    // same name may still carry one of the four.
    if ((type = TypeOfDeclaredName(typeName))) return S_OK;
  }
  return E_FAIL;
}

template <class Traits>
ZOTIValue_var ZOTJubRepositoryInstance<Traits>::GetValueInternal(const ZOTUnicodeString& name) {
  const typename Traits::Repository* repository = Traits::Get(group_);
  const ZOTIJubParmFactory_var factory = ZOTJubGlobalFunctions::GetVolatileFactory();
  ZOTIJubType_var declared;
  // The listing acts as a gate: an entry that would read but is not declared with one of the four
  // type names gives null, and no read is tried.
  if (!repository || !factory || FAILED(DeclaredType(name, declared))) return nullptr;
  const char* entry = name.c_str();
  ZOTIJubParm_var value;
  ZOTUnicodeString text;
  std::int16_t shortValue = 0;
  std::int32_t intValue = 0;
  double realValue = 0;
  // The order of these attempts decides the kind of the result, because the first read that
  // answers at least 1 wins. Moving one changes the type a program sees for any entry that can be
  // read in more than one way.
  if (Traits::Read(*repository, entry, &text) >= 1) {
    value = factory->CreateString(name, text);
  } else if (Traits::Read(*repository, entry, &shortValue) >= 1) {
    // Only 1 is true here, while the 32-bit branch takes anything but 0: a stored 2 reads as false
    // from 16 bits and as true from 32 bits.
    value = factory->CreateBoolean(name, ZOTJub::FromBool(shortValue == 1));
  } else if (Traits::Read(*repository, entry, &intValue) >= 1) {
    // The one branch where the declared type shapes the value. In the others it has only let the
    // read go ahead.
    value = IsKindOf(declared, ZOTParmDictionary::BooleanType) ? factory->CreateBoolean(name, ZOTJub::FromBool(intValue != 0))
                                                                : factory->CreateInteger(name, intValue);
  } else if (Traits::Read(*repository, entry, &realValue) >= 1) {
    value = factory->CreateReal(name, realValue);
  }
  // When no kind could be read, value is still null and the caller gets a null handle, as for an
  // undeclared entry.
  return ZOTIValue_var(value);
}

template <class Traits>
HRESULT ZOTJubRepositoryInstance<Traits>::SetValueInternal(const ZOTUnicodeString& name, const ZOTIValue_var& value) {
  typename Traits::Repository* repository = Traits::Get(group_);
  const ZOTIJubParm_var parm(value);
  // An unset parameter has no value to write.
  const ZOTIJubInst_var held = parm ? parm->Value() : nullptr;
  if (!repository || !parm || !held) return E_FAIL;
  // The type comes from the value and not from DeclaredType, so a write does not need the entry to
  // be listed, whereas a read does.
  const ZOTIJubType_var type = parm->Type();
  ZOTSysEntryValue written;
  if (IsKindOf(type, ZOTParmDictionary::BooleanType))
    written = static_cast<std::int16_t>(held->AsBoolean() == ZOTJub::True ? 1 : 0);
  else if (IsKindOf(type, ZOTParmDictionary::StringType))
    written = held->AsString();
  else if (IsKindOf(type, ZOTParmDictionary::IntegerType))
    written = static_cast<std::int32_t>(held->AsInteger());
  else if (IsKindOf(type, ZOTParmDictionary::RealType))
    written = held->AsReal();
  else
    return E_FAIL;
  // The repository answers with an integer, and any answer but 0 counts as success.
  return Traits::Write(*repository, name.c_str(), written) ? S_OK : E_FAIL;
}

// The member definitions are in this source and not in the header, so both instantiations must be
// made here. A third traits class would need its own line, or its users would not link.
template class ZOTJubRepositoryInstance<ZOTJubPreferenceRepositoryTraits>;
template class ZOTJubRepositoryInstance<ZOTJubSettingRepositoryTraits>;
