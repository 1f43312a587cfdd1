// The deferred message, its built-in, and the types NLSMessage and RuleContext.
#include "ZOTWibDeferredMessage.h"

#include "ZOTBRUtilities.h"
#include "ZOTIAttributesDescription.h"
#include "ZOTIDynamicAttributes.h"
#include "ZOTIJubExpression.h"
#include "ZOTJubContext.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubInstance.h"
#include "ZOTJubLanguageServices.h"
#include "ZOTMsgCatalog.h"
#include "ZOTParmDictionary.h"

namespace {

using namespace ZOTJubDicoRows;
using Text = ZOTUnicodeString;

// The status of the lookup is dropped, so the handle that comes back is all a caller learns about
// success. Both callers here ask for "NLSMessage", which must be registered by then for them to
// get the type.
ZOTIType_var FindType(const char* name) {
  ZOTIType_var type;
  ZOTGlobalFunctions::GetTypeDictionary()->FindType(name, type);
  return type;
}

// Type names and attribute keys such as "RuleContext.Role" are looked up in this one catalog. A
// new type or attribute takes its shown name from an entry under the same key there.
Text Display(const char* key) {
  return ZOTMsgCatalog::BuildMessage("ZOTKnowledgeDruvaneSearchNLS", key, {}, Text());
}

// A type under the feature type with these attributes (flags 0, 0, 1), in the package "Standard".
ZOTIType_var CreateStandardType(const char* name, const ZOTListValZOTAttributeInfos& attributes,
                                ZOTJubInstantiateFunction instantiate) {
  const ZOTITypeDictionary_var dictionary = ZOTGlobalFunctions::GetTypeDictionary();
  // The dictionary takes the attributes as one object, so the descriptions are repacked into a
  // list, in the order given.
  auto list = ZOTMakeNew<ZOTJubAttributeInfosList>();
  for (const ZOTAttributeInfos& attribute : attributes) list->Add(attribute);
  ZOTIType_var type;
  // name serves twice, as the identifier of the type and as the catalog key of its shown name. The
  // status of the call is not kept; type tells whether the creation worked.
  dictionary->CreateType(name, Display(name), ZOTIType_var(ZOTParmDictionary::FeatureType), type,
                         ZOTBaseUnknown_var(list.get()), instantiate);
  // Without a type nothing joins the package and the empty handle goes back to the caller, as
  // ZOTJubRegisterDeferredMessageRows expects when it tests for it.
  if (type) dictionary->AddTypeToPackage(type, "Standard", 1);
  return type;
}

// Fields not set here keep the defaults of ZOTAttributeInfos. The display key is separate from the
// name because it carries the type as well: "Key" is shown through "NLSMessage.Key".
ZOTAttributeInfos Described(const char* name, const ZOTIJubType_var& type, const Text& displayKey) {
  ZOTAttributeInfos infos;
  infos.type = type;
  infos.name = name;
  infos.displayName = Display(displayKey.c_str());
  infos.flags[2] = 1;
  return infos;
}

}  // namespace

// Registered with the type as its instantiation function. The attributes are added one by one to
// the new instance, so their names must stay the same as those the type describes and those
// BuildDeferredMessageNLSMethod sets.
HRESULT InstanciateNLSMessage(const ZOTIJubObject_var&, const Text& name, ZOTIJubObject_var& object) {
  // Clears what the caller passed in, so that an old object cannot be taken for the new one.
  object = nullptr;
  const ZOTIJubExpressionFactory_var factory(ZOTJubGlobalFunctions::GetVolatileExpressionFactory());
  // Without a factory the instance is null, and the test of the dynamic attributes below turns
  // that into E_FAIL.
  const ZOTIInstance_var made = factory ? factory->CreateInternalVolatileInstance(name, FindType("NLSMessage"), 0) : nullptr;
  object = ZOTIJubObject_var(made);
  const ZOTIDynamicAttributes_var dynamic(made);
  if (!dynamic) return E_FAIL;
  const ZOTIJubParmFactory_var parms = ZOTJubGlobalFunctions::GetVolatileFactory();
  const ZOTIType_var text(ZOTParmDictionary::GetStringType());
  dynamic->Add("Catalog", text, ZOTIValue_var(parms->CreateString("", "")), 0);
  dynamic->Add("Key", text, ZOTIValue_var(parms->CreateString("", "")), 0);
  dynamic->Add("Arguments", ZOTIType_var(ZOTParmDictionary::ListType),
               ZOTIValue_var(parms->CreateParm(ZOTIJubType_var(ZOTParmDictionary::ListType), "")), 0);
  return S_OK;
}

void BuildDeferredMessageNLSMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                   const ZOTJubEvalContext* context) {
  // Two arguments are enough: the loop over the values, which starts at 3, then does not run and
  // the message gets an empty list.
  if (!arguments || arguments->Size() < 2 || !result) return;
  ZOTIJubObject_var message;
  ZOTJubLanguageServices::New(!ZOTJubExprServices::DoesNewFunctionCheckPreexising(), true, "NLSMessage", Text(),
                              nullptr, message, "New", nullptr, nullptr, nullptr);
  // The result receives the object before its attributes are filled, so when the test below ends
  // the method early the result has already been given the new message.
  result->ValuateObject(ZOTBaseUnknown_var(message));
  ZOTJubExprServices::MarkParmSpecAsPropagatingPointerOnDatumIfNeeded(result, result);
  // The argument list counts from 1. Its items are untyped, so each conversion has to be tested
  // before use.
  const ZOTIJubParm_var catalog((*arguments)[1]), key((*arguments)[2]);
  // The object is read back from the result instead of taken from message, so the attributes are
  // set on what the result really holds.
  const ZOTBaseUnknown_var object = result->Value() ? result->Value()->AsObject() : nullptr;
  if (!catalog || !key || !ZOTIInstance_var(object)) return;
  ZOTJub::Boolean unchanged = ZOTJub::False;
  ZOTJubExprServices::SetAttributeValue(object, "Catalog", catalog, ZOTJub::False, context, unchanged, nullptr);
  ZOTJubExprServices::SetAttributeValue(object, "Key", key, ZOTJub::False, context, unchanged, nullptr);
  const ZOTIJubParmFactory_var parms = ZOTJubGlobalFunctions::GetVolatileFactory();
  const ZOTIList_var items = parms->CreateList("l1");
  // The values start at argument 3: a call with five arguments puts numbers 3, 4 and 5 in the
  // list.
  for (int i = 3; i <= arguments->Size(); ++i) items->SetItem(0, (*arguments)[i]);
  ZOTJubExprServices::SetAttributeValue(object, "Arguments", ZOTIJubParm_var(items), ZOTJub::False, context,
                                        unchanged, nullptr);
}

// Must run before the other two registrations: the row of the built-in needs the returned type as
// its return type, and RuleContext has an attribute of that type.
ZOTIType_var ZOTJubRegisterDeferredMessageType() {
  const ZOTIJubType_var text(ZOTParmDictionary::StringType), list(ZOTParmDictionary::ListType);
  return CreateStandardType("NLSMessage",
                            {Described("Key", text, "NLSMessage.Key"), Described("Catalog", text, "NLSMessage.Catalog"),
                             Described("Arguments", list, "NLSMessage.Arguments")},
                            InstanciateNLSMessage);
}

void ZOTJubRegisterDeferredMessageRows(Registrar& r, const ZOTIType_var& type) {
  if (!type) return;
  const ZOTIJubType_var text(ZOTParmDictionary::StringType);
  Flags flags;
  // Lets a call pass more values than the three declared arguments; the method picks up whatever
  // comes from the third one on.
  flags.variableArguments = true;
  EnterFunctionRow(r, "BuildDeferredMessageNLS", ZOTIJubType_var(type), BuildDeferredMessageNLSMethod, nullptr,
                   ZOTIJubSignature::FunctionMode,
                   {{"MessageCatalog", text, "", ""},
                    {"MessageKey", text, "", ""},
                    {"argument", ZOTIJubType_var(ZOTJubContext::AtomType), "", ""}},
                   flags, true);
}

// The type of the NLSMessage attribute is looked up while the list is being built, so it is
// settled at this moment and a later registration of "NLSMessage" does not change it.
void ZOTJubRegisterRuleContextType() {
  const ZOTIJubType_var text(ZOTParmDictionary::StringType), integer(ZOTParmDictionary::IntegerType);
  const ZOTIJubType_var date = ZOTJubGlobalFunctions::GetParmDictionary()->GetDateType();
  ZOTAttributeInfos current = Described("CurrentDate", date, "RuleContext.CurrentDate");
  // CurrentDate is the one attribute with an access name, which Described does not set; that is
  // why it is built apart and added at the end of the list.
  current.access = "ZOTBRAttributeAccess";
  CreateStandardType("RuleContext",
                     {Described(ZOTBRUtilities::BRID_INFRABL_UserID, text, "RuleContext.UserID"),
                      Described(ZOTBRUtilities::BRID_INFRABL_SecurityContext, text, "RuleContext.SecurityContext"),
                      Described(ZOTBRUtilities::BRID_INFRABL_Role, text, "RuleContext.Role"),
                      Described(ZOTBRUtilities::BRID_INFRABL_Project, text, "RuleContext.Project"),
                      Described(ZOTBRUtilities::BRID_INFRABL_Organization, text, "RuleContext.Organization"),
                      Described(ZOTBRUtilities::BRID_INFRABL_Message, text, "RuleContext.Message"),
                      Described(ZOTBRUtilities::BRID_INFRABL_NLSMessage, ZOTIJubType_var(FindType("NLSMessage")),
                                "RuleContext.NLSMessage"),
                      Described(ZOTBRUtilities::BRID_INFRABL_Severity, integer, "RuleContext.Severity"), current},
                     ZOTJubInstance::InstanciateRuleContext);
}
