// ZOTBRuleImplementation: the existence tests of openings, the last message and its severity,
// the popup of a rule context's message, the proxies and the preloading of customer rules.
#include "ZOTBRuleImplementation.h"

#include "ZOTBRExecutionStructures.h"
#include "ZOTBRUtilities.h"
#include "ZOTJubBLTraces.h"
#include "ZOTJubStream.h"
#include "ZOTMsgCatalog.h"
#include "ZOTSession.h"
#include "ZOTWibPLMCustomizationServices.h"

namespace {

using Text = ZOTUnicodeString;
// Answers whether an opening has a script, gives out the last error record, shows a context's
// message to the user, and forwards proxy creation and preloading. The typed TestOpening performs
// a real selection through LoadScript, while the other tests ask ZOTBRFamily whether something
// exists. The severity and the valuation failures are both read from the copy that GetLastMessage
// makes, so the record in errors_ is not changed by reading it.
constexpr const char* kCatalog = ZOTBRInternalServices::ZOTGoxBRulesErrors_CatalogName;

Text Catalog(const char* key, const std::vector<Text>& params = {}) {
  return ZOTMsgCatalog::BuildMessage(kCatalog, key, params, Text());
}

// "=> " and the success or failure text on the engine's output stream, with traces on.
void TraceTest(const ZOTBRInternalServices& services, const Text& opening, bool found) {
  // Leaving here also spares the catalog lookup when traces are off.
  if (services.BusinessRulesTrace() < 1) return;
  ZOTJubOStream::out << "=> "
                     << Catalog(found ? "ZOTGoxBRTestingOpeningSuccess" : "ZOTGoxBRTestingOpeningFailure", {opening})
                     << myendl;
}

void TraceExists(const ZOTBRInternalServices& services, const Text& opening, HRESULT result) {
  // Any success code counts as found, S_FALSE included.
  if (services.BusinessRulesTrace() >= 1)
    ZOTBRTraceLine(Catalog(SUCCEEDED(result) ? "ZOTGoxBRTestingOpeningSuccess" : "ZOTGoxBRTestingOpeningFailure",
                           {opening}));
}

const char* WithOrWithout(bool with) { return with ? "with " : "without "; }

}  // namespace

// ---- openings ------------------------------------------------------------------------------------

unsigned char ZOTBRuleImplementation::TestOpening(const Text& opening, const ZOTIType_var& type,
                                                 const ZOTIInstance_var& context) {
  // The record is not reset: what the selection records joins the previous call's errors.
  ZOTBRInternalServices services(opening, nullptr, context, type, ZOTBRInternalServices::Execution, nullptr);
  // An empty opening, a null type or a null context answers 0 with no selection made, and is still
  // traced as a failure.
  bool found = false;
  if (!opening.IsEmpty() && type && context) {
    execution_structure_single receiver;
    // Both tests are needed: a selection can succeed and still leave no script in the receiver.
    found = SUCCEEDED(LoadScript(services, type, receiver)) && receiver.script();
  }
  TraceTest(services, opening, found);
  return found ? 1 : 0;
}

unsigned char ZOTBRuleImplementation::TestOpening(const Text& opening, const ZOTIInstance_var& context) {
  ZOTBRInternalServices services(opening, nullptr, context, nullptr, ZOTBRInternalServices::Execution, nullptr);
  ZOTBRFamily family(&services);
  // The type is null and the context is not tested. The opening alone is looked up, and errors_ is
  // not handed to the family, so this form leaves the record as it was.
  const unsigned char found = family.Exists(opening);
  TraceTest(services, opening, found != 0);
  return found;
}

HRESULT ZOTBRuleImplementation::HasOpening(const Text& opening, const ZOTIType_var& type,
                                           const ZOTIInstance_var& context) {
  ZOTBRTraceLine(Text("Testing BL ") + WithOrWithout(type) + "type, " + WithOrWithout(context) + "context ...");
  const ZOTBRTraceIndent indent;
  // Refused before InitTraces, so that InitTraces and ExitTraces stay paired; the line announcing
  // the test is already written by then.
  if (!type) return E_INVALIDARG;
  ZOTBRInternalServices services(opening, nullptr, context, type, ZOTBRInternalServices::HasOpening, nullptr);
  services.InitTraces();
  ZOTBRFamily family(&services);
  // The family's own result code is returned to the caller, not reduced to S_OK or E_FAIL.
  const HRESULT result = family.Exists();
  TraceExists(services, opening, result);
  services.ExitTraces();
  return result;
}

HRESULT ZOTBRuleImplementation::HasOpening(const Text& opening, const ZOTIInstance_var& context) {
  ZOTBRTraceLine(Text("Testing BL without type, ") + WithOrWithout(context) + "context ...");
  const ZOTBRTraceIndent indent;
  // Without a type the test goes ahead instead of being refused as in the typed form.
  ZOTBRInternalServices services(opening, nullptr, context, nullptr, ZOTBRInternalServices::HasOpening, nullptr);
  ZOTBRFamily family(&services);
  const HRESULT result = family.Exists();
  TraceExists(services, opening, result);
  return result;
}

// ---- messages ------------------------------------------------------------------------------------

Text ZOTBRuleImplementation::StandardErrorMessage() { return Catalog("ZOTGoxBRStandardMessage"); }

// The caller owns the clone and must release it, as the two methods below do with Adopt. Null
// means that no error is recorded.
ZOTGoxError* ZOTBRuleImplementation::GetLastMessage() { return errors_.getNbErrors() > 0 ? errors_.Clone() : nullptr; }

HRESULT ZOTBRuleImplementation::GetLastMessageSeverity(int& severity) {
  const ZOTGoxError_var copy = ZOTGoxError_var::Adopt(GetLastMessage());
  // The severity is left unwritten when there is no error.
  if (!copy) return E_FAIL;
  severity = copy->GetSeverity();
  return S_OK;
}

HRESULT ZOTBRuleImplementation::GetAttributeValuationFalingInformation(
    ZOTListValZOTJubAttributeValuationFailing& failings) {
  // Emptied first, so that S_FALSE for "no error recorded" comes with an empty list.
  failings.RemoveAll();
  // The downcast holds because GetLastMessage clones errors_, which is a ZOTGoxBRError.
  const ZOTVar<ZOTGoxBRError> copy = ZOTVar<ZOTGoxBRError>::Adopt(static_cast<ZOTGoxBRError*>(GetLastMessage()));
  if (!copy) return S_FALSE;
  return copy->GetAttributeValuationFalingInformation(failings);
}

HRESULT ZOTBRuleImplementation::PopupMessage(const Text&, const ZOTIInstance_var& object,
                                             const ZOTIInstance_var& context) {
  ZOTWibInteractiveEnvironment* environment = ZOTSession::GetPtrSession()->GetInteractiveEnvironment();
  // Without an interactive environment, as in a batch session, there is nowhere to show the popup.
  if (!environment || !context) return E_FAIL;
  const ZOTIJubParm_var read(context->GetValue(ZOTBRUtilities::BRID_INFRABL_Message));
  // The text shown comes from the context, not from the first argument. A missing attribute, an
  // unset one and a null value all give an empty text, which brings in the default message below.
  Text message = read && read->IsSet() && read->Value() ? read->Value()->AsString() : Text();
  int severity = 1;
  // The result is ignored on purpose of the preset: a context without Severity keeps 1 and is
  // shown as a warning. Severity 2, for example, gives the error title and popup.
  GetValidationSeverity(context, severity);
  const bool warning = severity == 1;
  const Text title = Catalog(warning ? "ZOTGoxBRPopUpWarningTitle" : "ZOTGoxBRPopUpErrorTitle");
  // The default message names the object, or carries an empty name when there is none.
  if (message.IsEmpty())
    message = Catalog(warning ? "ZOTGoxBRPopUpWarningMessage" : "ZOTGoxBRPopUpErrorMessage",
                      {object ? object->GetLogicalName() : Text()});
  if (warning) environment->WarningPopup(message, title, "Warning");
  else environment->ErrorPopup(message, title, "Error");
  return S_OK;
}

// ---- proxies and preloading ----------------------------------------------------------------------

HRESULT ZOTBRuleImplementation::CreateVolatileInstanceFromInstance(const ZOTBaseUnknown_var& instance,
                                                                   const ZOTIType_var& type, ZOTIInstance_var& made) {
  return ZOTWibPLMCustomizationServices::CreateVolatileInstanceFromInstance(instance, type, made, 0);
}

HRESULT ZOTBRuleImplementation::CreateVolatileInstanceFromType(const ZOTIType_var& type, ZOTIInstance_var& made,
                                                               const ZOTListValZOTIJubParm_var* parameters) {
  return ZOTWibPLMCustomizationServices::CreateVolatileInstanceFromType(type, made, parameters);
}

HRESULT ZOTBRuleImplementation::preLoadPLMResources(const ZOTListValZOTUnicodeString& openings) {
  ZOTBRTraceLine("Pre-loading resources");
  const ZOTBRTraceIndent indent;
  // Preloading belongs to no single opening or context, so the family works without a services
  // object.
  ZOTBRFamily family(nullptr);
  return family.UpdatesPLMCache(openings);
}
