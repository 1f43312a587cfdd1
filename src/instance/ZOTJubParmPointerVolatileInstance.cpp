// A pointer parameter seen as an instance of what it designates, and its rows.
#include "ZOTJubParmPointerVolatileInstance.h"

#include "ZOTIList.h"
#include "ZOTJubAuthorizedValues.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubInstanceTies.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubRegistration.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubTypeAsInstance.h"
#include "ZOTParmDictionary.h"

// Lets a pointer parameter be read and written as an instance whose attributes describe the
// parameter it points to. Reads and writes start from Designated, which goes from the extended
// object to its value and on to the object held there. The target is therefore looked up afresh at
// each call, and nothing is cached here. Reads build new volatile parameters through Factory,
// while writes act on the designated parameter or its manipulator.
ZOT_DEFINE_CREATABLE_CLASS(ZOTJubParmPointerVolatileInstance, ZOTMetaClass::DataExtension,
                           ZOTInterfaceMetaObject<ZOTIParmPublisher>(), "ZOTJubParmPointerVolatile", "ZOTFormulary")
ZOT_DEFINE_CREATE_TIE(ZOTIInstance, ZOTJubParmPointerVolatileInstance, TIEZOTIInstance<ZOTJubParmPointerVolatileInstance>)
ZOT_DEFINE_CREATE_TIE(ZOTIVolatileInstance, ZOTJubParmPointerVolatileInstance,
                      TIEZOTIVolatileInstance<ZOTJubParmPointerVolatileInstance>)

void ZOTJubRegisterParmPointerVolatileInstanceRows() {
  const ZOTMetaClass* meta = ZOTJubParmPointerVolatileInstance::MetaObject();
  ZOTJubRow<ZOTIInstance>(meta, CreateTIEZOTIInstanceZOTJubParmPointerVolatileInstance, ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIVolatileInstance>(meta, CreateTIEZOTIVolatileInstanceZOTJubParmPointerVolatileInstance,
                                  ZOTFillDictionary::TIE);
}

namespace {

ZOTIJubParmFactory_var Factory() { return ZOTParmDictionary::GetVolatileFactory(); }

ZOTIValue_var AsValue(const ZOTIJubParm_var& parm) { return parm ? ZOTIValue_var(parm) : nullptr; }

ZOTIJubParm_var NewReal() { return Factory()->CreateParm(ZOTIJubType_var(ZOTParmDictionary::RealType), ""); }

// Whether the authorized values of parm are texts: a String parameter, or a list of Strings.
bool HoldsTexts(const ZOTIJubParm_var& parm) {
  const ZOTIJubType_var type = parm->Type();
  if (!type) return false;
  // Types are compared by pointer, and a list counts only when its element type is exactly
  // "String". ReadAuthorized and WriteAuthorized both rely on this answer, so that texts or reals
  // are chosen alike in both directions.
  if (type.get() == ZOTParmDictionary::StringType.get()) return true;
  const ZOTIList_var list(parm);
  return type.get() == ZOTParmDictionary::ListType.get() && list && list->ListType() == "String";
}

ZOTIValue_var ReadAuthorized(const ZOTIJubParm_var& parm) {
  const ZOTIList_var list = Factory()->CreateList(ZOTUnicodeString());
  // Without a manipulator the list stays empty, so the reader gets an empty list and not null.
  if (const ZOTIParmManipulator_var manipulator = ZOTJubAuthorizedValues::FreshManipulator(parm); manipulator)
    ZOTJubAuthorizedValues::Fill(manipulator, HoldsTexts(parm), parm->Type(), list);
  return ZOTIValue_var(ZOTBaseUnknown_var(list));
}

void WriteAuthorized(const ZOTIJubParm_var& parm, const ZOTIJubParm_var& value) {
  const ZOTIParmManipulator_var manipulator = ZOTJubAuthorizedValues::FreshManipulator(parm);
  // Reading can do without a manipulator, but here there would be nowhere to put the values, so
  // the write raises.
  if (!manipulator) {
    ZOTJubRaiseExc::Locate(__FILE__, __LINE__);
    ZOTJubRaiseExc::RaiseAssertFailed();
  }
  const ZOTIJubInst_var held = value->Value();
  // A value that holds nothing reaches Take as a null list.
  ZOTJubAuthorizedValues::Take(manipulator, HoldsTexts(parm), parm->Type(), ZOTIList_var(held ? held->AsObject() : nullptr));
}

}  // namespace

// This object is a data extension, so the pointer parameter is the object it extends, reached
// through GetImpl(0).
ZOTIJubParm_var ZOTJubParmPointerVolatileInstance::Pointer() { return ZOTIJubParm_var(GetImpl(0)); }

ZOTIJubParm_var ZOTJubParmPointerVolatileInstance::Designated() {
  const ZOTIJubParm_var pointer = Pointer();
  // Each step passes a null on: no pointer, no value, no object or an object that is no parameter
  // all end in a null result. Callers need only test that result.
  const ZOTIJubInst_var held = pointer ? pointer->Value() : nullptr;
  return ZOTIJubParm_var(held ? held->AsObject() : nullptr);
}

ZOTIType_var ZOTJubParmPointerVolatileInstance::TypeInternal() {
  const ZOTIJubParm_var pointer = Pointer();
  return pointer ? ZOTIType_var(pointer->Type()) : nullptr;
}

ZOTIValue_var ZOTJubParmPointerVolatileInstance::GetValueInternal(const ZOTUnicodeString& name) {
  const ZOTIJubParm_var q = Designated();
  if (!q) return nullptr;
  if (name == "InferiorRange" || name == "SuperiorRange") {
    const ZOTIJubParm_var bound = NewReal();
    // The first flag picks the bound and the second the direction, True for reading.
    // "SuperiorRange" thus passes False, True to read the upper bound into the new real, and
    // SetValueInternal passes False, False to write it. The tolerance calls work the same way.
    ZOTJubExprServices::ReadOrValuateRange(ZOTJub::FromBool(name == "InferiorRange"), ZOTJub::True, q, bound, nullptr);
    return AsValue(bound);
  }
  if (name == "ToleranceMin" || name == "ToleranceMax") {
    const ZOTIJubParm_var bound = NewReal();
    ZOTJubExprServices::ReadOrValuateTolerance(ZOTJub::FromBool(name == "ToleranceMin"), ZOTJub::True, q, bound, nullptr);
    return AsValue(bound);
  }
  if (name == "Constant") return AsValue(Factory()->CreateBoolean("", q->IsConst()));
  if (name == "AuthorizedValues") return ReadAuthorized(q);
  // Changing the copy leaves the designated parameter as it is; a change has to come through
  // SetValueInternal under "Value".
  if (name == "Pointed" || name == "Value") return AsValue(Factory()->CopyParm(q, ZOTJub::False));
  if (name == "Name") return AsValue(Factory()->CreateString("", q->Name()));
  if (name == "PrimaryType") {
    const ZOTIType_var type(q->Type());
    // This test must come first, because the constructor of ZOTJubTypeAsInstance treats a null
    // type as a fatal error.
    if (!type) return nullptr;
    const ZOTVar<ZOTJubTypeAsInstance> shown = ZOTMakeNew<ZOTJubTypeAsInstance>(type);
    // The adapter is asked for ZOTIInstance, which it answers through the tie that its own rows
    // register.
    return AsValue(Factory()->CreateObjectParm(ZOTParmDictionary::FeatureType, "",
                                               ZOTBaseUnknown_var(ZOTIInstance_var(ZOTBaseUnknown_var(shown.get())))));
  }
  return nullptr;
}

HRESULT ZOTJubParmPointerVolatileInstance::SetValueInternal(const ZOTUnicodeString& name, const ZOTIValue_var& value) {
  const ZOTIJubParm_var q = Designated(), v(value);
  // The target and the value are tested before the name, so the branches below can use both
  // freely.
  if (!q || !v) return E_FAIL;
  if (name == "InferiorRange" || name == "SuperiorRange")
    return ZOTJubExprServices::ReadOrValuateRange(ZOTJub::FromBool(name == "InferiorRange"), ZOTJub::False, q, v, nullptr);
  if (name == "ToleranceMin" || name == "ToleranceMax")
    return ZOTJubExprServices::ReadOrValuateTolerance(ZOTJub::FromBool(name == "ToleranceMin"), ZOTJub::False, q, v,
                                                      nullptr);
  if (name == "Constant") {
    const ZOTIJubInst_var held = v->Value();
    // A value that holds nothing clears the constant flag.
    q->SetConst(ZOTJub::FromBool(held && held->AsBoolean()));
    return S_OK;
  }
  if (name == "AuthorizedValues") {
    WriteAuthorized(q, v);
    // WriteAuthorized returns no code and reports a lacking manipulator by raising, so coming back
    // from it counts as success.
    return S_OK;
  }
  if (name == "Value") {
    // A pointer writes no more than the attribute's own writers would.
    if (ZOTJubSharedServices::ReadParmAsAttributeReadOnlyStatus(q)) return E_ACCESSDENIED;
    return ZOTJubExprServices::ValuationSet(q, v, nullptr, 0);
  }
  return E_FAIL;
}

int ZOTJubParmPointerVolatileInstance::ShouldBeProtected() {
  const ZOTIJubParm_var pointer = Pointer();
  const ZOTIJubInst_var held = pointer ? pointer->Value() : nullptr;
  const ZOTIParmVariable_var variable(held ? held->AsObject() : nullptr);
  // The whole && test is the condition of the ?: operator, so a missing pointer, an empty value or
  // an object that is no variable gives 0.
  return variable && !variable->IsVolatile() ? 1 : 0;
}
