// The host's rules run, validate and consolidate: a fact made from a type or copied from an
// object of the model, a rule context with the call's conditions and parameters, one call of
// the execution services, and what the rules wrote.
#include "ZOTKlRulesOptions.h"

#include "ZOTKlCommands.h"
#include "ZOTKlModel.h"

#include "ZOTBRuleImplementation.h"
#include "ZOTIDynamicAttributes.h"
#include "ZOTJubPLMTyping.h"
#include "ZOTJubTypeProtectedServices.h"
#include "ZOTParmDictionary.h"
#include "ZOTResettableInstanceVolatile.h"
#include "ZOTSession.h"
#include "ZOTTestKit.h"
#include "ZOTWibPLMCustomizationServices.h"

#include <memory>

namespace {

using json = nlohmann::json;
using Text = ZOTUnicodeString;

// Turns one set of command options into one call of the execution services and collects what came
// of it. ZOTKlExecuteRules has MakeFact and Extras build the inputs, generates the context from
// them, and flushes the change records of both fact and context before the call, so that Writes
// can later list the run's own changes. A consolidation is recorded visit by visit through
// ConsolidationRecorder instead. One outcome object passes through these steps: a helper that
// fails has already filled in its error, and the caller only has to return.
std::string Utf8(const Text& s) { return s.ConvertToUTF8(); }

// Returns false in every case, so a bool helper can report and leave in one statement. The error
// is replaced whole, which keeps a line, file or key of an earlier error from surviving next to
// the new message.
bool HostError(ZOTKlRulesOutcome& r, const std::string& message) {
  r.ok = false;
  r.error = ZOTKlError();
  r.error.kind = ZOTKlError::Host;
  r.error.message = message;
  return false;
}

ZOTIType_var FindType(const std::string& name) {
  ZOTIType_var type;
  ZOTGlobalFunctions::GetTypeDictionary()->FindType(Text(name), type);
  return type;
}

// The type of --fact-type T[:SUPER...]: a known type, or the chain declared as the selection does.
ZOTIType_var FactTypeOf(const std::string& text) {
  // The whole text is tried as one name first, colons included; only an unknown name is split into
  // a chain.
  if (const ZOTIType_var known = FindType(text)) return known;
  std::vector<Text> chain;
  std::size_t from = 0;
  // "A::B" gives the chain A, B, since empty pieces are dropped. The last piece is the one where
  // at is npos: it is added before the break, so from is never computed from npos.
  for (std::size_t at = text.find(':');; from = at + 1, at = text.find(':', from)) {
    const std::string piece = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
    if (!piece.empty()) chain.emplace_back(piece);
    if (at == std::string::npos) break;
  }
  return ZOTTestTypes::DeclareChain(chain);
}

// The fact: copied from the model's object and extended, or made from the fact type; null
// without either. False after a host error.
bool MakeFact(const ZOTKlRulesOptions& o, const ZOTModel& model, ZOTIInstance_var& fact, ZOTKlRulesOutcome& r) {
  // Names are resolved before any fact is created, so an unknown extension ends the run even when
  // there is neither an object nor a fact type to extend.
  std::vector<ZOTIType_var> extensions;
  for (const std::string& name : o.extensions) {
    const ZOTIType_var type = FindType(name);
    if (!type) return HostError(r, "--extension " + name + ": no such type");
    extensions.push_back(type);
  }
  // An object takes precedence: when it is given, the fact type is not looked at.
  if (o.object) {
    const ZOTBaseUnknown_var object = model.Find(Text(*o.object));
    if (!object) return HostError(r, "--object " + *o.object + ": the model has no such object");
    if (FAILED(ZOTWibPLMCustomizationServices::CreateVolatileInstanceFromInstance(object, nullptr, fact, 0)) || !fact)
      return HostError(r, "--object " + *o.object + ": no proxy can be made of it");
    // A type that yields a discipline attribute has to be added as a discipline, any other as a
    // plain type extension. The first one refused ends the run.
    for (const ZOTIType_var& type : extensions) {
      Text discipline;
      const bool isDiscipline = SUCCEEDED(ZOTJubTypeProtectedServices::GetDisciplineAttribute(type, discipline));
      const HRESULT extended = isDiscipline ? ZOTWibPLMCustomizationServices::ExtendProxyWithDiscipline(fact, type)
                                            : ZOTWibPLMCustomizationServices::ExtendProxyWithType(fact, type, nullptr);
      if (FAILED(extended)) return HostError(r, "--extension " + Utf8(type->Name()) + ": the fact cannot take it");
    }
    return true;
  }
  if (o.factType.empty()) return true;
  const ZOTIType_var type = FactTypeOf(o.factType);
  if (!type) return HostError(r, "--fact-type " + o.factType + ": no such type");
  // The creation call takes a single extension, so the first goes in here and the loop below
  // starts at index 1: of three extensions, [0] is passed at creation, [1] and [2] are added
  // afterwards.
  const HRESULT made =
      extensions.empty()
          ? ZOTWibPLMCustomizationServices::CreateVolatileInstanceFromType(type, fact, nullptr)
          : ZOTWibPLMCustomizationServices::CreateExtendedVolatileInstanceFromType(type, fact, nullptr, extensions[0], 0);
  if (FAILED(made) || !fact) return HostError(r, "--fact-type " + o.factType + ": no proxy can be made of it");
  for (std::size_t i = 1; i < extensions.size(); ++i)
    ZOTWibPLMCustomizationServices::ExtendProxyWithType(fact, extensions[i], nullptr);
  return true;
}

// The context's extra parameters: the conditions (texts), then the --param values.
bool Extras(const ZOTKlRulesOptions& o, const ZOTModel& model, ZOTListValZOTIJubParm_var& extras,
            ZOTKlRulesOutcome& r) {
  const ZOTIJubParmFactory_var parms = ZOTParmDictionary::GetVolatileFactory();
  for (const auto& [name, value] : o.conditions) extras.Append(parms->CreateString(Text(name), Text(value)));
  for (const std::string& text : o.params) {
    ZOTKlParam param;
    std::string error;
    // Decoding comes first because the object lookup works on the decoded value; whichever of the
    // two fails leaves its reason in error.
    if (!ZOTKlDecodeParam(text, param, error) || !ZOTKlResolveObject(model, param.value, error))
      return HostError(r, "--param " + text + ": " + error);
    extras.Append(ZOTKlMakeParm(param));
  }
  return true;
}

// The test on record lets this be called for the null fact of a run without --object and
// --fact-type.
void Flush(const ZOTIInstance_var& instance) {
  if (const ZOTIInstanceModifiedAttributes_var record(instance); record) record->Flush();
}

// "PREFIX.NAME = VALUE" for each attribute the rules added or modified on instance.
void Writes(const ZOTIInstance_var& instance, const char* prefix, ZOTKlRulesOutcome& r, json& outputs) {
  const ZOTIInstanceModifiedAttributes_var record(instance);
  if (!record) return;
  ZOTListValZOTUnicodeString added, modified;
  record->GetAddedAttributes(added, 0);
  record->GetModifiedAttributes(modified, 0);
  // Added names are listed before modified ones, in the text lines and in the JSON alike.
  for (const ZOTListValZOTUnicodeString* names : {&added, &modified})
    for (const Text& name : *names) {
      const ZOTIJubParm_var parm(instance->GetValue(name));
      if (!parm) continue;
      ZOTKlValue value = ZOTKlValueOf(parm);
      value.name = std::string(prefix) + "." + Utf8(name);
      r.out.push_back(value.name + " = " + value.text);
      outputs.push_back(ZOTKlToJson(value));
    }
}

// What each consolidation script left in the copy of the context: "[n] Parameters.NAME = VALUE".
class ConsolidationRecorder : public ZOTIVisitor {
public:
  explicit ConsolidationRecorder(ZOTKlRulesOutcome& r) : r_(r) {}
  // The number advances even for a null or unrecognised object, and an array, possibly empty, is
  // pushed each time. The lines marked "[2]" therefore always match runs[1].
  HRESULT Visit(const ZOTBaseUnknown_var& object) override {
    ++run_;
    json locals = json::array();
    auto* copy = object ? ZOTDynamicCast<ZOTResettableInstanceVolatile>(object->GetImpl(1)) : nullptr;
    if (copy)
      for (const ZOTBaseUnknown_var& entry : copy->LocalValues()) {
        const ZOTIJubParm_var parm(entry);
        if (!parm) continue;
        ZOTKlValue value = ZOTKlValueOf(parm);
        value.name = "Parameters." + Utf8(parm->Name());
        r_.out.push_back("[" + std::to_string(run_) + "] " + value.name + " = " + value.text);
        locals.push_back(ZOTKlToJson(value));
      }
    runs.push_back(locals);
    return S_OK;
  }
  json runs = json::array();

private:
  // Held by reference: the outcome must outlive the recorder.
  ZOTKlRulesOutcome& r_;
  int run_ = 0;
};

// The error of a failed call: the first parse (1) or evaluation (2) error of the report, else
// the selection's (4).
ZOTKlError FailureOf(const ZOTGoxBRError& errors, const std::string& opening) {
  // Errors are numbered from 1, so the bound is inclusive. Errors of other kinds are passed over,
  // even when they come first.
  for (int i = 1; i <= errors.getNbErrors(); ++i) {
    const ZOTGoxBRError::ZOTGoxBRError_Simple& e = *errors.getError(i);
    const int kind = e.getErrorType();
    if (kind != ZOTGoxBRError::ZOTGoxBRError_Simple::Parse && kind != ZOTGoxBRError::ZOTGoxBRError_Simple::Evaluation)
      continue;
    ZOTKlError error;
    error.kind = kind == ZOTGoxBRError::ZOTGoxBRError_Simple::Parse ? ZOTKlError::Parse : ZOTKlError::Evaluation;
    error.catalog = e.getOrigin().catalog;
    error.key = e.getOrigin().key;
    for (const Text& p : e.getOrigin().parameters) error.parameters.push_back(Utf8(p));
    // A parse error carries its line itself, while an evaluation error takes it from its origin.
    error.line = kind == ZOTGoxBRError::ZOTGoxBRError_Simple::Parse ? e.getLineNumber() : e.getOrigin().line;
    error.message = Utf8(e.getMessage());
    error.file = Utf8(e.getRuleFileName());
    return error;
  }
  return ZOTKlNothingChosen(errors, opening);
}

}  // namespace

// Nothing here sets r.ok to true: success is the value already in the outcome, left alone because
// no step cleared it.
void ZOTKlExecuteRules(const ZOTKlRulesOptions& o, ZOTKlRulesOutcome& r) {
  if (!ZOTKlPrepareSelection(o, r)) return;
  const ZOTIBRExecutionServices_var services = ZOTBRGlobalFunctions::GetBRExecutionServicesLevel1();
  // The implementation is needed besides the interface because the error report is read from it
  // after the call.
  auto* impl = services ? ZOTDynamicCast<ZOTBRuleImplementation>(services->GetImpl(1)) : nullptr;
  if (!impl) {
    HostError(r, "no business-rule execution services");
    return;
  }
  ZOTModel model;
  std::string error;
  if (o.model && !ZOTKlLoadModelFile(*o.model, model, error)) {
    HostError(r, "--model " + *o.model + ": " + error);
    return;
  }
  ZOTIInstance_var fact, context;
  ZOTListValZOTIJubParm_var extras;
  if (!MakeFact(o, model, fact, r) || !Extras(o, model, extras, r)) return;
  const Text opening(o.opening);
  services->GenerateBRContext("Parameters", opening, extras, context);
  if (!context) {
    HostError(r, "no rule context can be made");
    return;
  }
  if (o.propagate && fact) ZOTWibPLMCustomizationServices::PropagateFactAttributeToBRContext(fact, context, 1, 1, 1);
  // Has to follow the propagation and precede the service call. Flushed earlier, the propagated
  // attributes would be listed as written by the rules; flushed later, the rules' own changes
  // would be lost.
  Flush(fact);
  Flush(context);

  const ZOTIJubObject_var factObject(fact);
  HRESULT result = E_FAIL;
  ZOTWibInteractiveEnvironment* environment = ZOTSession::GetPtrSession()->GetInteractiveEnvironment();
  // Emptied before the run so that the popup read at the end cannot be one left from before it.
  environment->Clear();
  std::unique_ptr<ConsolidationRecorder> recorder;
  unsigned char valid = 0;
  switch (o.command) {
    case ZOTKlRulesOptions::Validate:
      result = services->ExecuteValidationService(opening, factObject, context, valid, 0, 0);
      break;
    case ZOTKlRulesOptions::Consolidate: {
      // The local pointer keeps the recorder alive past the call, since its runs are read
      // afterwards.
      auto visitor = ZOTMakeNew<ConsolidationRecorder>(r);
      result = services->ExecuteConsolidationService(opening, factObject, context, ZOTIVisitor_var(visitor.get()));
      r.members["runs"] = visitor->runs;
      break;
    }
    default: {
      // An unknown privileged type ends the run before any service is called, so the outcome then
      // has no report and no outputs.
      const ZOTIType_var privileged = o.privileged ? FindType(*o.privileged) : nullptr;
      if (o.privileged && !privileged) {
        HostError(r, "--privileged " + *o.privileged + ": no such type");
        return;
      }
      if (privileged)
        result = o.computation
                     ? services->ExecuteComputationServiceOnPrivilegedAxis(opening, privileged, factObject, context, 0)
                     : services->ExecuteRuleServiceOnPrivilegedAxis(opening, privileged, factObject, context, 0);
      else
        result = o.computation ? services->ExecuteComputationService(opening, factObject, context, 0)
                               : services->ExecuteRuleService(opening, factObject, context, 0);
    }
  }
  // Report and outputs are stored before the result is tested, so a failed run still shows what
  // was written up to the failure.
  r.members["report"] = ZOTKlRulesReport(impl->Errors(), r.err);
  json outputs = json::array();
  if (o.command != ZOTKlRulesOptions::Consolidate) {
    if (fact) Writes(fact, "ThisObject", r, outputs);
    Writes(context, "Parameters", r, outputs);
    r.members["outputs"] = outputs;
  }
  if (FAILED(result)) {
    r.ok = false;
    r.error = FailureOf(impl->Errors(), o.opening);
    return;
  }
  if (o.command == ZOTKlRulesOptions::Validate) {
    // Starts at 1, the value reported if the call leaves it untouched.
    int severity = 1;
    services->GetValidationSeverity(context, severity);
    r.out.push_back(std::string("Validation = ") + (valid ? "true" : "false"));
    r.out.push_back("Severity = " + std::to_string(severity));
    r.members["valid"] = valid != 0;
    r.members["severity"] = severity;
    if (!valid) {
      services->PopupMessage(Text(), fact, context);
      // The message reaches the host through the environment's popup list. The last entry is
      // taken, and the test is needed because back() on an empty list is undefined.
      if (!environment->Popups().empty()) {
        const ZOTPopup& popup = environment->Popups().back();
        r.err.push_back(Utf8(popup.kind.ToLower()) + ": " + Utf8(popup.title) + ": " + Utf8(popup.message));
        r.members["popup"] = {{"kind", Utf8(popup.kind)}, {"title", Utf8(popup.title)}, {"message", Utf8(popup.message)}};
      }
    }
  }
}
