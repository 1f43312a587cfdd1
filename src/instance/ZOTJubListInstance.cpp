// The instance and value faces of light lists, and their rows.
#include "ZOTJubListInstance.h"

#include "ZOTIList.h"
#include "ZOTJubSharedServices.h"
#include "ZOTParmDictionary.h"

#include <mutex>

ZOT_DEFINE_CREATABLE_CLASS(ZOTJubListInstance, ZOTMetaClass::DataExtension, ZOTInterfaceMetaObject<ZOTIParmPublisher>(),
                           "ZOTJubList", "ZOTFormulary")
ZOT_DEFINE_CREATABLE_CLASS(ZOTJubListValue, ZOTMetaClass::CodeExtension, ZOTInterfaceMetaObject<ZOTIValue>(),
                           "ZOTJubList", "ZOTFormulary")

ZOT_DEFINE_CREATE_TIE(ZOTIInstance, ZOTJubListInstance, TIEZOTIInstance<ZOTJubListInstance>)
ZOT_DEFINE_CREATE_BOA(ZOTIValue, ZOTJubListValue)

// Both extend the light list's class as well as their own late type.
void ZOTJubRegisterListInstanceRows() {
  static std::once_flag once;
  std::call_once(once, [] {
    ZOTFillDictionary::RegisterInterface(IID_ZOTIInstance, "ZOTIInstance");
    ZOTMutableMetaObject(ZOTJubListInstance::MetaObject())->SetExtensionOf("ZOTWibLightList");
    ZOTFillDictionary::RegisterRow(ZOTJubListInstance::MetaObject(), IID_ZOTIInstance,
                                   CreateTIEZOTIInstanceZOTJubListInstance, ZOTFillDictionary::TIE);
  });
}

void ZOTJubRegisterListValueRows() {
  static std::once_flag once;
  std::call_once(once, [] {
    ZOTFillDictionary::RegisterInterface(IID_ZOTIValue, "ZOTIValue");
    ZOTMutableMetaObject(ZOTJubListValue::MetaObject())->SetExtensionOf("ZOTWibLightList");
    ZOTFillDictionary::RegisterRow(ZOTJubListValue::MetaObject(), IID_ZOTIValue, CreateBOAZOTIValueZOTJubListValue,
                                   ZOTFillDictionary::BOA);
  });
}

// ---- the list as an instance --------------------------------------------------------------------

ZOTIType_var ZOTJubListInstance::TypeInternal() { return ZOTIType_var(ZOTParmDictionary::ListType); }

ZOTIValue_var ZOTJubListInstance::GetValueInternal(const ZOTUnicodeString& name) {
  const ZOTIList_var list(GetImpl(0));
  if (!list) return nullptr;
  const ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  if (name == "Size") return ZOTIValue_var(factory->CreateInteger("", list->Size()));
  if (name == "ListType") return ZOTIValue_var(factory->CreateString("", list->ListType()));
  if (name == "Duplication") return ZOTIValue_var(factory->CreateBoolean("", list->Duplication()));
  return nullptr;
}

// ---- the list as a value ------------------------------------------------------------------------

ZOTIJubParm_var ZOTJubListValue::List() const {
  return ZOTIJubParm_var(const_cast<ZOTJubListValue*>(this)->GetImpl(0));
}

ZOTJub::Boolean ZOTJubListValue::IsSet() const { return List()->IsSet(); }
void ZOTJubListValue::Unset() { List()->Unset(); }
ZOTJub::Boolean ZOTJubListValue::IsReadOnly() const {
  return ZOTJub::FromBool(ZOTJubSharedServices::ReadParmAsAttributeReadOnlyStatus(List()) != 0);
}
void ZOTJubListValue::SetReadOnly(ZOTJub::Boolean readOnly) {
  List()->SetUserAccess(readOnly ? ZOTIJubParm::ReadOnly : ZOTIJubParm::ReadWrite);
}
ZOTJub::Boolean ZOTJubListValue::IsConst() const { return List()->IsConst(); }
void ZOTJubListValue::SetConst(ZOTJub::Boolean isConst) { List()->SetConst(isConst); }
ZOTUnicodeString ZOTJubListValue::Show() const { return List()->Show(); }
ZOTJubValueKind ZOTJubListValue::Kind() const { return List()->Value()->Kind(); }
int ZOTJubListValue::AsInteger() const { return List()->Value()->AsInteger(); }
double ZOTJubListValue::AsReal() const { return List()->Value()->AsReal(); }
ZOTUnicodeString ZOTJubListValue::AsString() const { return List()->Value()->AsString(); }
ZOTJub::Boolean ZOTJubListValue::AsBoolean() const { return List()->Value()->AsBoolean(); }
ZOTBaseUnknown_var ZOTJubListValue::AsObject() const { return List()->Value()->AsObject(); }

ZOTJub::Boolean ZOTJubListValue::IsEqual(const ZOTIValue* other) const {
  if (!other) return ZOTJub::False;
  const ZOTIJubParm_var parm(const_cast<ZOTIValue*>(other));
  if (!parm) return ZOTJub::False;
  const ZOTIJubInst_var theirs = parm->Value();
  return theirs ? List()->Value()->IsEqual(theirs.get()) : ZOTJub::False;
}
