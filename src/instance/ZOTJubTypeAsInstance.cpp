// Types and path elements seen as instances, and their rows.
#include "ZOTJubTypeAsInstance.h"

#include "ZOTFatalError.h"
#include "ZOTITypeDictionary.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubInstanceTies.h"
#include "ZOTJubRegistration.h"
#include "ZOTJubTypeProtectedServices.h"

// Wraps things that are not instances so that instance code can use them. The type adapter answers
// attribute reads from the type it shows, first by one fixed name and then from dynamic
// properties, and looks up its own type in the dictionary at each call. The path element adapter
// pairs an object with a type given at construction.
ZOT_DEFINE_CLASS(ZOTJubTypeAsInstance, ZOTMetaClass::Implementation, ZOTInterfaceMetaObject<ZOTIParmPublisher>(),
                 "ZOTNull", "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTPathElementAsInstance, ZOTMetaClass::Implementation, ZOTInterfaceMetaObject<ZOTIParmPublisher>(),
                 "ZOTNull", "ZOTFormulary")
ZOT_DEFINE_CREATE_TIE(ZOTIAlias, ZOTJubTypeAsInstance, TIEZOTIAlias<ZOTJubTypeAsInstance>)
ZOT_DEFINE_CREATE_TIE(ZOTIInstance, ZOTJubTypeAsInstance, TIEZOTIInstance<ZOTJubTypeAsInstance>)
ZOT_DEFINE_CREATE_TIE(ZOTIInstance, ZOTPathElementAsInstance, TIEZOTIInstance<ZOTPathElementAsInstance>)

void ZOTJubRegisterPathElementRows() {
  ZOTJubRow<ZOTIInstance>(ZOTPathElementAsInstance::MetaObject(), CreateTIEZOTIInstanceZOTPathElementAsInstance,
                          ZOTFillDictionary::TIE);
}

void ZOTJubRegisterTypeAsInstanceRows() {
  ZOTJubRow<ZOTIAlias>(ZOTJubTypeAsInstance::MetaObject(), CreateTIEZOTIAliasZOTJubTypeAsInstance, ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIInstance>(ZOTJubTypeAsInstance::MetaObject(), CreateTIEZOTIInstanceZOTJubTypeAsInstance,
                          ZOTFillDictionary::TIE);
}

// ---- a type as an instance ----------------------------------------------------------------------

ZOTJubTypeAsInstance::ZOTJubTypeAsInstance(const ZOTIType_var& type) : type_(type) {
  // The type is checked once, here, because GetAlias and GetValueInternal use type_ without a test
  // of their own.
  if (!type_) ZOTFatalError("_Type != NULL_var", __FILE__, __LINE__);
  ZOTJubRegisterLibrary();
}

ZOTIType_var ZOTJubTypeAsInstance::TypeInternal() {
  const ZOTITypeDictionary_var dictionary = ZOTGlobalFunctions::GetTypeDictionary();
  ZOTIType_var found;
  // A missing dictionary or a failed search is an ordinary null answer. A search that reports
  // success but yields no type is treated as a broken invariant.
  if (!dictionary || FAILED(dictionary->FindType("Type", found))) return nullptr;
  if (!found) ZOTFatalError("ptype != NULL", __FILE__, __LINE__);
  return found;
}

ZOTIValue_var ZOTJubTypeAsInstance::GetValueInternal(const ZOTUnicodeString& name) {
  // This name is tested first, so a dynamic property also called "UserName" is not reached.
  if (name == "UserName")
    return ZOTIValue_var(ZOTJubGlobalFunctions::GetVolatileFactory()->CreateString("UserName", type_->DisplayName()));
  ZOTIValue_var property;
  // The method has no error code to return, so a failed search shows to the caller as a null
  // value.
  if (FAILED(ZOTJubTypeProtectedServices::ReadDynamicPropertyWithInheritance(type_, name, property))) return nullptr;
  return property;
}

// ---- a path element -----------------------------------------------------------------------------

ZOTPathElementAsInstance::ZOTPathElementAsInstance(const ZOTBaseUnknown_var& object, const ZOTIType_var& type)
    : object_(object), type_(type) {
  // Only the type is required. A null object is accepted, and GetUnderlyingObject then gives back
  // null.
  if (!type_) ZOTFatalError("type != NULL_var", __FILE__, __LINE__);
  ZOTJubRegisterLibrary();
}
