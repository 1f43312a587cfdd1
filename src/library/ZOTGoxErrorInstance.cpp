// The evaluation-error objects and their object-modeler row.
#include "ZOTGoxErrorInstance.h"
#include "ZOTWibBuiltinObjects.h"

#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubInstanceTies.h"
#include "ZOTTie.h"

ZOT_DEFINE_CLASS(ZOTGoxErrorInstance, ZOTMetaClass::Implementation, ZOTWibInstanceAdapter::MetaObject(), "ZOTNull",
                 "ZOTFormulary")

ZOT_DEFINE_CREATE_TIE(ZOTIInstance, ZOTGoxErrorInstance, TIEZOTIInstance<ZOTGoxErrorInstance>)
ZOT_DEFINE_CREATE_TIE(ZOTIJubObject, ZOTGoxErrorInstance, TIEZOTIJubObject<ZOTGoxErrorInstance>)

ZOTGoxErrorInstance::ZOTGoxErrorInstance(const ZOTUnicodeString& message, const ZOTUnicodeString& summary,
                                         int lineNumber, const ZOTUnicodeString& severity,
                                         const ZOTUnicodeString& emittingFunction)
    : message_(message),
      summary_(summary),
      lineNumber_(lineNumber),
      severity_(severity),
      emittingFunction_(emittingFunction) {
  ZOTWibRegisterInstanceRow<ZOTGoxErrorInstance>(CreateTIEZOTIInstanceZOTGoxErrorInstance);
  static std::once_flag once;
  std::call_once(once, [] {
    ZOTFillDictionary::RegisterInterface(IID_ZOTIJubObject, "ZOTIJubObject");
    ZOTFillDictionary::RegisterRow(ZOTGoxErrorInstance::MetaObject(), IID_ZOTIJubObject,
                                   CreateTIEZOTIJubObjectZOTGoxErrorInstance, ZOTFillDictionary::TIE);
  });
}

ZOTIType_var ZOTGoxErrorInstance::TypeInternal() { return ZOTWibBuiltinType("EvaluationError"); }

HRESULT ZOTGoxErrorInstance::SetValueInternal(const ZOTUnicodeString&, const ZOTIValue_var&) { return E_FAIL; }

ZOTIValue_var ZOTGoxErrorInstance::GetValueInternal(const ZOTUnicodeString& name) {
  const ZOTIJubParmFactory_var factory = ZOTJubGlobalFunctions::GetVolatileFactory();
  if (!factory) return nullptr;
  ZOTIJubParm_var value;
  if (name == "LineNumber") value = factory->CreateInteger(name, lineNumber_);
  else if (name == "Message") value = factory->CreateString(name, message_);
  else if (name == "Summary") value = factory->CreateString(name, summary_);
  else if (name == "Severity") value = factory->CreateString(name, severity_);
  else if (name == "EmittingFunction") value = factory->CreateString(name, emittingFunction_);
  return ZOTIValue_var(value);
}
