// The evaluation-error objects and their object-modeler row.
#include "ZOTGoxErrorInstance.h"
#include "ZOTWibBuiltinObjects.h"

#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubInstanceTies.h"
#include "ZOTJubRegistration.h"
#include "ZOTTie.h"

// The declared base is the publisher interface, as for every instance class of the library's
// registration table.
ZOT_DEFINE_CLASS(ZOTGoxErrorInstance, ZOTMetaClass::Implementation, ZOTInterfaceMetaObject<ZOTIParmPublisher>(),
                 "ZOTnull", "ZOTFormulary")

ZOT_DEFINE_CREATE_TIE(ZOTIInstance, ZOTGoxErrorInstance, TIEZOTIInstance<ZOTGoxErrorInstance>)
ZOT_DEFINE_CREATE_TIE(ZOTIJubObject, ZOTGoxErrorInstance, TIEZOTIJubObject<ZOTGoxErrorInstance>)

// ZOTIJubObject is outside the library's table: a program's attribute accesses (e.Severity)
// reach an object through it.
void ZOTJubRegisterErrorInstanceRows() {
  // The creator functions named in these rows come from the two ZOT_DEFINE_CREATE_TIE lines above,
  // so an interface added to this class needs both a tie and a row.
  ZOTJubRow<ZOTIInstance>(ZOTGoxErrorInstance::MetaObject(), CreateTIEZOTIInstanceZOTGoxErrorInstance,
                          ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIJubObject>(ZOTGoxErrorInstance::MetaObject(), CreateTIEZOTIJubObjectZOTGoxErrorInstance,
                           ZOTFillDictionary::TIE);
}

// The fields are const and filled only here, so an error object keeps its content for life. The
// severity text is stored unchecked.
ZOTGoxErrorInstance::ZOTGoxErrorInstance(const ZOTUnicodeString& message, const ZOTUnicodeString& summary,
                                         int lineNumber, const ZOTUnicodeString& severity,
                                         const ZOTUnicodeString& emittingFunction)
    : message_(message),
      summary_(summary),
      lineNumber_(lineNumber),
      severity_(severity),
      emittingFunction_(emittingFunction) {
  // Runs for every error object built, before its creator can ask it for an interface.
  ZOTJubRegisterLibrary();
}

// Looked up by name at each call; nothing is kept in the object.
ZOTIType_var ZOTGoxErrorInstance::TypeInternal() { return ZOTWibBuiltinType("EvaluationError"); }

// Refuses before looking at either argument, so known and unknown names fail alike.
HRESULT ZOTGoxErrorInstance::SetValueInternal(const ZOTUnicodeString&, const ZOTIValue_var&) { return E_FAIL; }

// Each read builds a new parameter named after the attribute, so changing the answer leaves the
// error untouched. With lineNumber_ at 12, "LineNumber" gives an Integer parameter holding 12.
ZOTIValue_var ZOTGoxErrorInstance::GetValueInternal(const ZOTUnicodeString& name) {
  const ZOTIJubParmFactory_var factory = ZOTJubGlobalFunctions::GetVolatileFactory();
  // Without a factory the answer is null, the same as for an unknown name.
  if (!factory) return nullptr;
  ZOTIJubParm_var value;
  if (name == "LineNumber") value = factory->CreateInteger(name, lineNumber_);
  else if (name == "Message") value = factory->CreateString(name, message_);
  else if (name == "Summary") value = factory->CreateString(name, summary_);
  else if (name == "Severity") value = factory->CreateString(name, severity_);
  else if (name == "EmittingFunction") value = factory->CreateString(name, emittingFunction_);
  // An unmatched name leaves value null, and that null is what the caller receives.
  return ZOTIValue_var(value);
}
