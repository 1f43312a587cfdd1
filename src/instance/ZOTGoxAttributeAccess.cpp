// The generic attributes of instances, and the rows of both providers.
#include "ZOTGoxAttributeAccess.h"

#include "ZOTFatalError.h"
#include "ZOTIJubExpression.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubPLMTyping.h"
#include "ZOTJubRegistration.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubTypeAsInstance.h"
#include "ZOTJubTypeProtectedServices.h"
#include "ZOTTie.h"
#include "ZOTWibListServices.h"

// Both providers derive from the interface they serve, so they are registered as BOA, without the
// forwarding adapter that a TIE needs.
ZOT_DEFINE_CLASS(ZOTGoxAttributeAccess, ZOTMetaClass::Implementation, ZOTInterfaceMetaObject<ZOTIAttributeAccess>(),
                 "ZOTNull", "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTGoxComputedAttribute, ZOTMetaClass::Implementation,
                 ZOTInterfaceMetaObject<ZOTIAttributeComputed>(), "ZOTNull", "ZOTFormulary")
ZOT_DEFINE_CREATE_BOA(ZOTIAttributeAccess, ZOTGoxAttributeAccess)
ZOT_DEFINE_CREATE_BOA(ZOTIAttributeComputed, ZOTGoxComputedAttribute)

void ZOTJubRegisterAttributeAccessRows() {
  ZOTJubRow<ZOTIAttributeAccess>(ZOTGoxAttributeAccess::MetaObject(),
                                 CreateBOAZOTIAttributeAccessZOTGoxAttributeAccess, ZOTFillDictionary::BOA);
  ZOTJubRow<ZOTIAttributeComputed>(ZOTGoxComputedAttribute::MetaObject(),
                                   CreateBOAZOTIAttributeComputedZOTGoxComputedAttribute, ZOTFillDictionary::BOA);
  // Lets the providers be made from their names alone; these texts must stay equal to the ones
  // callers ask for.
  ZOTFillDictionary::RegisterFunctionCreation("ZOTGoxAttributeAccess", &ZOTGoxAttributeAccess::CreateItself);
  ZOTFillDictionary::RegisterFunctionCreation("ZOTGoxComputedAttribute", &ZOTGoxComputedAttribute::CreateItself);
}

namespace {

using Text = ZOTUnicodeString;

ZOTIValue_var StringParm(const Text& text) {
  // Without a factory the read answers null, which a caller cannot tell from an attribute that has
  // no value.
  const ZOTIJubParmFactory_var factory = ZOTJubGlobalFunctions::GetVolatileFactory();
  return factory ? ZOTIValue_var(factory->CreateString("", text)) : nullptr;
}

// A new object parameter holding object.
ZOTIValue_var ObjectParm(const ZOTBaseUnknown_var& object) {
  const ZOTIJubParmFactory_var factory = ZOTJubGlobalFunctions::GetVolatileFactory();
  return factory ? ZOTIValue_var(factory->CreateObjectParm(nullptr, "", object)) : nullptr;
}

// A type shown as an instance, held by a new object parameter; null for no type.
ZOTIValue_var TypeAsInstance(const ZOTIType_var& type) {
  if (!type) return nullptr;
  // The wrapper is what gives a type the face of an instance, so that it can travel as an ordinary
  // object value.
  const ZOTVar<ZOTJubTypeAsInstance> shown = ZOTMakeNew<ZOTJubTypeAsInstance>(type);
  const ZOTIInstance_var typeAsInstance(ZOTBaseUnknown_var(shown.get()));
  // Null already means "no type" here, so a wrapper that does not answer ZOTIInstance is reported
  // as a fatal error instead of being returned as null.
  if (!typeAsInstance) ZOTFatalError("typeAsInstance != NULL_var", __FILE__, __LINE__);
  return ObjectParm(ZOTBaseUnknown_var(typeAsInstance));
}

ZOTIValue_var Children(const ZOTBaseUnknown_var& instance) {
  const ZOTIJubParmFactory_var factory = ZOTJubGlobalFunctions::GetVolatileFactory();
  const ZOTIList_var list = factory ? factory->CreateList("") : nullptr;
  if (!list) return nullptr;
  ZOTListValZOTBaseUnknown_var components;
  // Only components that answer ZOTIJubObject are collected; the others are left out of the list.
  // With none found the list stays empty, while null is kept for a missing factory or list.
  ZOTJubExprServices::VisitComponents<ZOTIJubObject>(instance, components, 0);
  ZOTWibListServices::FillListFromCollection(components, list, 1);
  return ZOTIValue_var(list);
}

ZOTIValue_var Owner(const ZOTBaseUnknown_var& instance) {
  const ZOTIInstance_var owner = ZOTJubSharedServices::GetOwner(instance);
  if (!owner) return nullptr;
  // An owner that is itself a value is answered directly; wrapping it would hide it behind an
  // object parameter. Only an owner that is not a value gets the wrapper.
  if (ZOTIValue_var value(owner); value) return value;
  return ObjectParm(ZOTBaseUnknown_var(owner));
}

// The value read as a text, given to apply when it reads as one: the reading's answer.
template <class Apply>
HRESULT WithText(const ZOTIValue_var& value, Apply apply) {
  // The status returned is that of the reading alone: what apply does is not reported, and a
  // failed reading leaves the instance untouched.
  Text text;
  const HRESULT read = value->ReadAsString(text);
  if (SUCCEEDED(read)) apply(text);
  return read;
}

}  // namespace

ZOTIValue_var ZOTGoxAttributeAccess::Read(const ZOTBaseUnknown_var& instance, const ZOTUnicodeString& name) {
  if (!instance) return nullptr;
  if (name == "Name") {
    // The handle's construction asks the instance for the interface and stays null when it is not
    // answered, so an unsuitable instance reads null.
    const ZOTIInstance_var named(instance);
    return named ? StringParm(named->GetLogicalName()) : nullptr;
  }
  if (name == "Children") return Children(instance);
  if (name == "Owner") return Owner(instance);
  if (name == "UserInfoComment") {
    const ZOTIAllowUserInfo_var info(instance);
    return info ? StringParm(info->GetComment()) : nullptr;
  }
  if (name == "PrimaryType") return TypeAsInstance(ZOTJubObjectTypeAccessProtectedServices::GetPrimaryType(instance));
  if (name == "ModelerType") {
    const ZOTIType_var primary = ZOTJubObjectTypeAccessProtectedServices::GetPrimaryType(instance);
    ZOTIType_var modeler;
    // Two cases end in null here: an instance without a primary type, and a primary type for which
    // the search finds no delivered type.
    if (!primary || FAILED(ZOTJubTypeProtectedServices::FindFirstVNDType(primary, modeler))) return nullptr;
    return TypeAsInstance(modeler);
  }
  return nullptr;
}

HRESULT ZOTGoxAttributeAccess::Write(const ZOTBaseUnknown_var& instance, const ZOTUnicodeString& name,
                                     const ZOTIValue_var& value) {
  // Checked before the name, so a null value written to "Owner" gives E_FAIL and not
  // E_ACCESSDENIED.
  if (!instance || !value) return E_FAIL;
  if (name == "Name") {
    const ZOTIInstance_var named(instance);
    if (!named) return E_FAIL;
    // The rename comes before the advice, so whoever is told of the change already finds the new
    // name. Both wait for a successful reading, so a value without a text form neither renames nor
    // advises.
    return WithText(value, [&](const Text& text) {
      named->SetLogicalName(text);
      named->AdviseAttributeChanged("Name", value);
    });
  }
  if (name == "Owner") return E_ACCESSDENIED;
  if (name == "UserInfoComment") {
    // An instance without user information takes no comment: a failure, not the null handle.
    const ZOTIAllowUserInfo_var info(instance);
    if (!info) return E_FAIL;
    return WithText(value, [&](const Text& text) { info->SetComment(text); });
  }
  // "Children", "PrimaryType" and "ModelerType" end here too: they can be read, but a write is
  // answered like an unknown name. Only "Owner" has a refusal of its own.
  return E_INVALIDARG;
}
