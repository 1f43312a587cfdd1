// The instance and value faces of light lists, and their rows.
#include "ZOTJubListInstance.h"

#include "ZOTIList.h"
#include "ZOTJubRegistration.h"
#include "ZOTJubSharedServices.h"
#include "ZOTParmDictionary.h"


// Both extend the light list's class as well as their own late type; the value is the one
// list-value extension.
ZOT_DEFINE_CREATABLE_CLASS_EXTENDING(ZOTJubListInstance, ZOTMetaClass::DataExtension,
                                     ZOTInterfaceMetaObject<ZOTIParmPublisher>(), "ZOTJubList", "ZOTFormulary",
                                     "ZOTWibLightList")
ZOT_DEFINE_CREATABLE_CLASS_EXTENDING(ZOTJubListValue, ZOTMetaClass::ListValueExtension,
                                     ZOTInterfaceMetaObject<ZOTIValue>(), "ZOTJubList", "ZOTFormulary",
                                     "ZOTWibLightList")

ZOT_DEFINE_CREATE_TIE(ZOTIInstance, ZOTJubListInstance, TIEZOTIInstance<ZOTJubListInstance>)
ZOT_DEFINE_CREATE_BOA(ZOTIValue, ZOTJubListValue)

void ZOTJubRegisterListInstanceRows() {
  // ZOTJubListInstance does not derive from ZOTIInstance, so the row carries the function that
  // builds its forwarding adapter, and the kind TIE to match.
  ZOTJubRow<ZOTIInstance>(ZOTJubListInstance::MetaObject(), CreateTIEZOTIInstanceZOTJubListInstance,
                          ZOTFillDictionary::TIE);
}

void ZOTJubRegisterListValueRows() {
  // ZOTJubListValue derives from ZOTIValue and answers it itself, hence BOA. The kind and the
  // creation function must be changed together.
  ZOTJubRow<ZOTIValue>(ZOTJubListValue::MetaObject(), CreateBOAZOTIValueZOTJubListValue, ZOTFillDictionary::BOA);
}

// ---- the list as an instance --------------------------------------------------------------------

ZOTIType_var ZOTJubListInstance::TypeInternal() { return ZOTIType_var(ZOTParmDictionary::ListType); }

ZOTIValue_var ZOTJubListInstance::GetValueInternal(const ZOTUnicodeString& name) {
  // The extension keeps no data; GetImpl(0) leads back to the light list it extends, whose list
  // face is asked for here.
  const ZOTIList_var list(GetImpl(0));
  if (!list) return nullptr;
  const ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  // Each read makes a new parameter holding the number of that moment: with three items it holds
  // 3, and it still does after a fourth is appended.
  if (name == "Size") return ZOTIValue_var(factory->CreateInteger("", list->Size()));
  if (name == "ListType") return ZOTIValue_var(factory->CreateString("", list->ListType()));
  if (name == "Duplication") return ZOTIValue_var(factory->CreateBoolean("", list->Duplication()));
  // Names other than these three give null, as a missing list does.
  return nullptr;
}

// ---- the list as a value ------------------------------------------------------------------------

ZOTIJubParm_var ZOTJubListValue::List() const {
  // GetImpl is not const while the reading operations are, hence the cast. The operations below
  // use the result without a null test, so they depend on the extended list having a parameter
  // face.
  return ZOTIJubParm_var(const_cast<ZOTJubListValue*>(this)->GetImpl(0));
}

// The state of the list (set, constant, its shown text) is asked of the parameter itself; the kind
// and the As... readers go one step further, to the parameter's value.
ZOTJub::Boolean ZOTJubListValue::IsSet() const { return List()->IsSet(); }
void ZOTJubListValue::Unset() { List()->Unset(); }
ZOTJub::Boolean ZOTJubListValue::IsReadOnly() const {
  // The shared service answers with a number; comparing it with 0 turns any nonzero status into
  // True.
  return ZOTJub::FromBool(ZOTJubSharedServices::ReadParmAsAttributeReadOnlyStatus(List()) != 0);
}
void ZOTJubListValue::SetReadOnly(ZOTJub::Boolean readOnly) {
  // Writes the user access only, whereas IsReadOnly asks the shared service for the attribute's
  // status, so the two are not a plain setter and getter of one field.
  List()->SetUserAccess(readOnly ? ZOTIJubParm::ReadOnly : ZOTIJubParm::ReadWrite);
}
ZOTJub::Boolean ZOTJubListValue::IsConst() const { return List()->IsConst(); }
void ZOTJubListValue::SetConst(ZOTJub::Boolean isConst) { List()->SetConst(isConst); }
ZOTUnicodeString ZOTJubListValue::Show() const { return List()->Show(); }
// Value() is called afresh for each reader, so nothing is cached between calls.
ZOTJubValueKind ZOTJubListValue::Kind() const { return List()->Value()->Kind(); }
int ZOTJubListValue::AsInteger() const { return List()->Value()->AsInteger(); }
double ZOTJubListValue::AsReal() const { return List()->Value()->AsReal(); }
ZOTUnicodeString ZOTJubListValue::AsString() const { return List()->Value()->AsString(); }
ZOTJub::Boolean ZOTJubListValue::AsBoolean() const { return List()->Value()->AsBoolean(); }
ZOTBaseUnknown_var ZOTJubListValue::AsObject() const { return List()->Value()->AsObject(); }

ZOTJub::Boolean ZOTJubListValue::IsEqual(const ZOTIValue* other) const {
  if (!other) return ZOTJub::False;
  // The handle takes a non-const pointer, hence the cast; other is only asked for its parameter
  // face and read.
  const ZOTIJubParm_var parm(const_cast<ZOTIValue*>(other));
  if (!parm) return ZOTJub::False;
  const ZOTIJubInst_var theirs = parm->Value();
  // Compares values, not parameters, so two different parameters can be equal. The handle theirs
  // holds the other value while its raw pointer is in use, and a parameter without a value gives
  // False.
  return theirs ? List()->Value()->IsEqual(theirs.get()) : ZOTJub::False;
}
