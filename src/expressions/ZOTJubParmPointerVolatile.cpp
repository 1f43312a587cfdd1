// ZOTJubParmPointerVolatile and the types "Pointer" and "ValuePointer".
#include "ZOTJubParmPointerVolatile.h"

#include "ZOTITypeDictionary.h"
#include "ZOTJubContext.h"
#include "ZOTJubExprServices.h"
#include "ZOTMsgCatalog.h"
#include "ZOTJubParmTies.h"
#include "ZOTJubRegistration.h"
#include "ZOTParmDictionary.h"

// Wires a volatile pointer parameter to its interfaces and creates the types it is used with. The
// constructor hands the object to the base class, and IdentifyParameter later tells the two
// pointer kinds apart by comparing the parameter's type with the shared PointerType. That handle,
// like ValuePointerType, is filled by ZOTJubRegisterPointerTypes, which has to run before the
// comparison can succeed. The same function describes the attributes of both types in lists and
// passes them to the type dictionary, making Pointer first because ValuePointer derives from it.
ZOT_DEFINE_CLASS(ZOTJubParmPointerVolatile, ZOTMetaClass::Implementation, ZOTJubParmSpec::MetaObject(), "ZOTNull",
                 "ZOTFormulary")
ZOT_DEFINE_CREATE_TIE(ZOTIJubMKS, ZOTJubParmPointerVolatile, TIEZOTIJubMKS<ZOTJubParmPointerVolatile>)
ZOT_DEFINE_CREATE_TIE(ZOTIJubParm, ZOTJubParmPointerVolatile, TIEZOTIJubParm<ZOTJubParmPointerVolatile>)
ZOT_DEFINE_CREATE_TIE(ZOTIParmAsStored, ZOTJubParmPointerVolatile, TIEZOTIParmAsStored<ZOTJubParmPointerVolatile>)
ZOT_DEFINE_CREATE_TIE(ZOTIParmEvents, ZOTJubParmPointerVolatile, TIEZOTIParmEvents<ZOTJubParmPointerVolatile>)
ZOT_DEFINE_CREATE_TIE(ZOTIParmVariable, ZOTJubParmPointerVolatile, TIEZOTIParmVariable<ZOTJubParmPointerVolatile>)

void ZOTJubRegisterParmPointerVolatileRows() {
  const ZOTMetaClass* meta = ZOTJubParmPointerVolatile::MetaObject();
  // Each row pairs the class with one interface and the function that creates its tie, so another
  // interface needs both a creation macro above and a row here.
  ZOTJubRow<ZOTIJubMKS>(meta, CreateTIEZOTIJubMKSZOTJubParmPointerVolatile, ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIJubParm>(meta, CreateTIEZOTIJubParmZOTJubParmPointerVolatile, ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIParmAsStored>(meta, CreateTIEZOTIParmAsStoredZOTJubParmPointerVolatile, ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIParmEvents>(meta, CreateTIEZOTIParmEventsZOTJubParmPointerVolatile, ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIParmVariable>(meta, CreateTIEZOTIParmVariableZOTJubParmPointerVolatile, ZOTFillDictionary::TIE);
}

ZOTJubParmPointerVolatile::ZOTJubParmPointerVolatile(const ZOTIJubType_var& type, const ZOTBaseUnknown_var& object,
                                                     const ZOTUnicodeString& name)
    : ZOTJubParmSpec(type, name, ZOTJub::False, ZOTJub::False) {
  ZOTJubRegisterLibrary();
  // The qualified name calls the base version directly, so no override takes part while the object
  // is being built.
  ZOTJubParmSpec::ValuateObject(object);
}

HRESULT ZOTJubParmPointerVolatile::IdentifyParameter(ParameterIdentification& identification) const {
  ZOTIType_var type(Type());
  // Implementation objects are compared rather than handles, since two handles may reach one type
  // through different interfaces. Only Pointer itself matches: a type derived from it, a null
  // type, or any type while PointerType is still null is reported as ValuePointer.
  const bool pointer = type && ZOTJubExprServices::PointerType &&
                       type->GetImpl(1) == ZOTJubExprServices::PointerType->GetImpl(1);
  identification = pointer ? Pointer : ValuePointer;
  return S_OK;
}

namespace {

ZOTUnicodeString Display(const char* key) {
  return ZOTMsgCatalog::BuildMessage("ZOTKnowledgeDruvaneSearchNLS", key, {}, ZOTUnicodeString());
}

void AddAttribute(ZOTJubAttributeInfosList& list, const ZOTIJubType_var& type, const char* name, const char* key,
                  unsigned char first) {
  ZOTAttributeInfos infos;
  infos.type = type;
  infos.name = name;
  infos.displayName = Display(key);
  // Only the first flag varies: passing 1 gives 1, 0, 1 as for Pointed, and passing 0 gives 0, 0,
  // 1 as for AllowedType.
  infos.flags[0] = first;
  infos.flags[1] = 0;
  infos.flags[2] = 1;
  list.items.push_back(infos);
}

ZOTIType_var CreateType(const char* name, const char* displayKey, const ZOTIType_var& parent,
                        const ZOTVar<ZOTJubAttributeInfosList>& attributes) {
  ZOTITypeDictionary_var dictionary = ZOTGlobalFunctions::GetTypeDictionary();
  // Stays null unless the dictionary fills it, so a failed creation reaches the caller as a null
  // type and the package step is skipped.
  ZOTIType_var type;
  dictionary->CreateType(name, Display(displayKey), parent, type, ZOTBaseUnknown_var(attributes.get()), nullptr);
  if (type) dictionary->AddTypeToPackage(type, "Standard", 1);
  return type;
}

}  // namespace

void ZOTJubRegisterPointerTypes() {
  auto pointerAttributes = ZOTMakeNew<ZOTJubAttributeInfosList>();
  AddAttribute(*pointerAttributes, ZOTJubContext::UndefinedType, "Pointed", "JubWibPointer.Pointed", 1);
  AddAttribute(*pointerAttributes, ZOTParmDictionary::StringType, "AllowedType", "JubWibPointer.AllowedType", 0);
  // Stored before ValuePointer is created below, where this handle is passed as the parent.
  ZOTJubExprServices::PointerType = CreateType("Pointer", "JubWibPointer", ZOTParmDictionary::FeatureType, pointerAttributes);

  // Positioned3DObject: no attribute descriptions, made through the dictionary's internal side.
  const ZOTITypeDictionaryInternal_var internal(ZOTGlobalFunctions::GetTypeDictionary());
  ZOTIType_var positioned;
  // The type is created only when the lookup fails, so one already in the dictionary is neither
  // remade nor added to the package here. The tests run left to right, and the package step needs
  // a successful creation and a non-null type.
  if (internal && FAILED(internal->FindType("Positioned3DObject", positioned)) &&
      SUCCEEDED(internal->CreateType("Positioned3DObject", Display("Positioned3DObject"),
                                     ZOTIType_var(ZOTParmDictionary::FeatureType), positioned, nullptr)) &&
      positioned)
    ZOTGlobalFunctions::GetTypeDictionary()->AddTypeToPackage(positioned, "Standard", 1);

  // Holds only what ValuePointer adds; Pointed and AllowedType are described on its parent.
  auto valueAttributes = ZOTMakeNew<ZOTJubAttributeInfosList>();
  AddAttribute(*valueAttributes, ZOTParmDictionary::RealType, "InferiorRange", "JubWibValuePointer.InferiorRange", 1);
  AddAttribute(*valueAttributes, ZOTParmDictionary::RealType, "SuperiorRange", "JubWibValuePointer.SuperiorRange", 1);
  AddAttribute(*valueAttributes, ZOTParmDictionary::RealType, "ToleranceMin", "JubWibValuePointer.ToleranceMin", 1);
  AddAttribute(*valueAttributes, ZOTParmDictionary::RealType, "ToleranceMax", "JubWibValuePointer.ToleranceMax", 1);
  AddAttribute(*valueAttributes, ZOTParmDictionary::BooleanType, "Constant", "JubWibValuePointer.Constant", 1);
  AddAttribute(*valueAttributes, ZOTParmDictionary::ListType, "AuthorizedValues", "JubWibValuePointer.AuthorizedValues", 1);
  AddAttribute(*valueAttributes, ZOTJubContext::AtomType, "Value", "JubWibValuePointer.Value", 1);
  ZOTJubExprServices::ValuePointerType =
      CreateType("ValuePointer", "ValuePointer", ZOTJubExprServices::PointerType, valueAttributes);
}
