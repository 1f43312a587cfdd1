// ZOTBRuleImplementation: the rule context, the class's descriptor and row, and the getter of the
// execution services.
#include "ZOTBRuleImplementation.h"

#include "ZOTBRInternalServices.h"
#include "ZOTBRUtilities.h"
#include "ZOTFatalError.h"
#include "ZOTIDynamicAttributes.h"
#include "ZOTIJubExpression.h"
#include "ZOTJubBLTraces.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubLanguageServices.h"
#include "ZOTJubPLMTyping.h"
#include "ZOTJubRegistration.h"
#include "ZOTMsgCatalog.h"
#include "ZOTParmDictionary.h"
#include "ZOTTie.h"
#include "ZOTToken.h"
#include "ZOTZefOnlineOfflineSwitch.h"

// Builds the "RuleContext" instance that a rule script receives as its Parameters argument, and
// makes the implementation class reachable through the object modeler. A caller asks
// ZOTBRGlobalFunctions for the services, gets the tie, and the tie passes each call on to
// ZOTBRuleImplementation. GenerateBRContext takes the user and security context from the setup
// data, lets GenerateContextInternal make the instance and its fixed attributes, then adds the
// caller's extra parameters. GenerateContext enters the same path with a user and security context
// chosen by the caller. The context can be null although the result is S_OK, so callers test the
// instance itself.
ZOT_DEFINE_CREATABLE_CLASS(ZOTBRuleImplementation, ZOTMetaClass::DataExtension, ZOTBaseUnknownMetaObject(),
                           "ZOTJubUsrFactory", "ZOTFormulary")

namespace {

// ZOTBRuleImplementation does not derive from the interface, so these forwarders are what joins
// the two. Arguments and results pass through unchanged, and overload resolution on the list or
// object argument picks the implementation's method. The override keyword turns a signature that
// drifts from the interface into a compile error.
template <class T>
class TIEZOTIBRExecutionServices : public ZOTTie<ZOTIBRExecutionServices, T> {
public:
  using ZOTTie<ZOTIBRExecutionServices, T>::ZOTTie;
  using Text = ZOTUnicodeString;
  using Objects = ZOTListValZOTBaseUnknown_var;
  using Flag = ZOTIBRExecutionServices::Flag;
  // The list form ends in the overload that answers E_NOTIMPL, with the list left as it was.
  HRESULT ExecuteComputationService(const Text& o, Objects& l, const ZOTIInstance_var& c, Flag f) override {
    return this->Impl()->ExecuteComputationService(o, l, c, f);
  }
  // The object form runs the rule service with execution 0, which means computation mode and a run
  // that may not modify objects.
  HRESULT ExecuteComputationService(const Text& o, const ZOTIJubObject_var& x, const ZOTIInstance_var& c,
                                    Flag f) override {
    return this->Impl()->ExecuteComputationService(o, x, c, f);
  }
  HRESULT ExecuteRuleService(const Text& o, Objects& l, const ZOTIInstance_var& c, Flag f) override {
    return this->Impl()->ExecuteRuleService(o, l, c, f);
  }
  // Same path as the computation form but with execution 1, so the script may modify objects.
  HRESULT ExecuteRuleService(const Text& o, const ZOTIJubObject_var& x, const ZOTIInstance_var& c, Flag f) override {
    return this->Impl()->ExecuteRuleService(o, x, c, f);
  }
  // Answers E_NOTIMPL without writing v, so the flag means nothing unless the result is a success.
  HRESULT ExecuteValidationService(const Text& o, Objects& l, const ZOTIInstance_var& c, Flag& v, int t,
                                   Flag f) override {
    return this->Impl()->ExecuteValidationService(o, l, c, v, t, f);
  }
  HRESULT ExecuteValidationService(const Text& o, const ZOTIJubObject_var& x, const ZOTIInstance_var& c, Flag& v,
                                   int t, Flag f) override {
    return this->Impl()->ExecuteValidationService(o, x, c, v, t, f);
  }
  Text StandardErrorMessage() override { return this->Impl()->StandardErrorMessage(); }
  ZOTGoxError* GetLastMessage() override { return this->Impl()->GetLastMessage(); }
  Flag TestOpening(const Text& o, const ZOTIType_var& t, const ZOTIInstance_var& c) override {
    return this->Impl()->TestOpening(o, t, c);
  }
  Flag TestOpening(const Text& o, const ZOTIInstance_var& c) override { return this->Impl()->TestOpening(o, c); }
  Flag TestOpening(const Text& o) override { return this->Impl()->TestOpening(o); }
  HRESULT HasOpening(const Text& o, const ZOTIType_var& t, const ZOTIInstance_var& c) override {
    return this->Impl()->HasOpening(o, t, c);
  }
  HRESULT HasOpening(const Text& o, const ZOTIInstance_var& c) override { return this->Impl()->HasOpening(o, c); }
  HRESULT CreateVolatileInstanceFromInstance(const ZOTBaseUnknown_var& i, const ZOTIType_var& t,
                                             ZOTIInstance_var& m) override {
    return this->Impl()->CreateVolatileInstanceFromInstance(i, t, m);
  }
  HRESULT CreateVolatileInstanceFromType(const ZOTIType_var& t, ZOTIInstance_var& m,
                                         const ZOTListValZOTIJubParm_var* p) override {
    return this->Impl()->CreateVolatileInstanceFromType(t, m, p);
  }
  HRESULT PopupMessage(const Text& t, const ZOTIInstance_var& o, const ZOTIInstance_var& c) override {
    return this->Impl()->PopupMessage(t, o, c);
  }
  HRESULT GetLastMessageSeverity(int& s) override { return this->Impl()->GetLastMessageSeverity(s); }
  HRESULT GetValidationSeverity(const ZOTIInstance_var& c, int& s) override {
    return this->Impl()->GetValidationSeverity(c, s);
  }
  // The type p travels as the privileged argument of the common rule service; the plain forms pass
  // null there.
  HRESULT ExecuteRuleServiceOnPrivilegedAxis(const Text& o, const ZOTIType_var& p, const ZOTIJubObject_var& x,
                                             const ZOTIInstance_var& c, Flag f) override {
    return this->Impl()->ExecuteRuleServiceOnPrivilegedAxis(o, p, x, c, f);
  }
  HRESULT preLoadPLMResources(const ZOTListValZOTUnicodeString& o) override {
    return this->Impl()->preLoadPLMResources(o);
  }
  HRESULT ExecuteComputationServiceOnPrivilegedAxis(const Text& o, const ZOTIType_var& p, const ZOTIJubObject_var& x,
                                                    const ZOTIInstance_var& c, Flag f) override {
    return this->Impl()->ExecuteComputationServiceOnPrivilegedAxis(o, p, x, c, f);
  }
  HRESULT ExecuteConsolidationService(const Text& o, const ZOTIJubObject_var& x, const ZOTIInstance_var& c,
                                      const ZOTIVisitor_var& v) override {
    return this->Impl()->ExecuteConsolidationService(o, x, c, v);
  }
  HRESULT GenerateBRContext(const ZOTUnicodeString& name, const ZOTUnicodeString& opening,
                            const ZOTListValZOTIJubParm_var& extra, ZOTIInstance_var& context) override {
    return this->Impl()->GenerateBRContext(name, opening, extra, context);
  }
};

// The three parts of "Role.Organization.Project"; three empty texts unless there are three.
std::vector<ZOTUnicodeString> SecurityParts(const ZOTUnicodeString& securityContext) {
  // "Designer.Acme.Wing" gives the parts "Designer", "Acme" and "Wing". The loop ends at the first
  // empty token.
  ZOTToken tokens(securityContext);
  std::vector<ZOTUnicodeString> parts;
  for (ZOTUnicodeString part = tokens.GetNextToken("."); !part.IsEmpty(); part = tokens.GetNextToken("."))
    parts.push_back(part);
  // Callers index parts 0 to 2 without a test, so the size must be three on return.
  // "Designer.Acme" has two parts and both are dropped: a partial security context is never spread
  // over Role, Organization and Project.
  if (parts.size() != 3) parts.assign(3, ZOTUnicodeString());
  return parts;
}

}  // namespace

// Defines the creation function that the registration below hands to the dictionary.
ZOT_DEFINE_CREATE_TIE(ZOTIBRExecutionServices, ZOTBRuleImplementation,
                      TIEZOTIBRExecutionServices<ZOTBRuleImplementation>)

void ZOTBRRegisterExecutionServicesRows() {
  // Binds the interface to the class's descriptor together with the function that makes its tie.
  ZOTJubRow<ZOTIBRExecutionServices>(ZOTBRuleImplementation::MetaObject(),
                                     CreateTIEZOTIBRExecutionServicesZOTBRuleImplementation, ZOTFillDictionary::TIE);
}

ZOTIBRExecutionServices_var ZOTBRGlobalFunctions::GetBRExecutionServicesLevel1() {
  // The conversion asks the function factory for the interface, which the class provides as an
  // extension of that factory.
  return ZOTIBRExecutionServices_var(ZOTJubGlobalFunctions::GetFunctionFactory());
}

ZOTIType_var ZOTBRuleImplementation::GetBRContextType() {
  const ZOTITypeDictionary_var dictionary = ZOTGlobalFunctions::GetTypeDictionary();
  // A missing dictionary is fatal, while a missing "RuleContext" type is not: the result of
  // FindType is not tested and the caller gets a null type.
  if (!dictionary) ZOTFatalError("dico != NULL_var", "ZOTBRuleImplementation", 1);
  ZOTIType_var type;
  dictionary->FindType("RuleContext", type);
  return type;
}

HRESULT ZOTBRuleImplementation::GenerateBRContext(const ZOTUnicodeString& name, const ZOTUnicodeString& opening,
                                                  const ZOTListValZOTIJubParm_var& extra, ZOTIInstance_var& context) {
  // Cleared first so that an instance from an earlier call cannot be taken for the new one.
  context = nullptr;
  ZOTUnicodeString user, securityContext;
  const ZOTISetupDataGlobalFunctions_var setup = ZOTParmDictionary::GetSetupDataGlobalFunctions();
  // The null test comes first, so the setup data is asked only when it exists.
  if (!setup || FAILED(setup->GetUserAndSecurityContext(user, securityContext))) {
    // A failed call may have written one of the two texts; both are emptied so that the context
    // never carries half an identity.
    user = securityContext = ZOTUnicodeString();
    // This object serves only to read the trace level; the failure does not stop the context from
    // being made.
    const ZOTBRInternalServices services(opening, ZOTListValZOTBaseUnknown_var(), nullptr, nullptr,
                                         ZOTBRInternalServices::Validation);
    if (services.BusinessRulesTrace() >= 1)
      ZOTBRTraceLine(ZOTMsgCatalog::BuildMessage(ZOTBRInternalServices::ZOTGoxBRulesErrors_CatalogName,
                                                 "ZOTGoxBRNoSecurityParameters", {}, ZOTUnicodeString()));
  }
  const HRESULT result = GenerateContextInternal(name, user, securityContext, context, opening);
  // A null context gives a null dynamic, and the extra parameters are then skipped. They come
  // after the fixed attributes, each under its own name and type.
  if (const ZOTIDynamicAttributes_var dynamic(context); dynamic)
    for (const ZOTIJubParm_var& parm : extra)
      if (parm) dynamic->Add(parm->Name(), ZOTIType_var(parm->Type()), ZOTIValue_var(parm), 0);
  return result;
}

HRESULT ZOTBRuleImplementation::GenerateContext(const ZOTUnicodeString& name, const ZOTUnicodeString& user,
                                                const ZOTUnicodeString& securityContext, ZOTIInstance_var& context,
                                                const ZOTUnicodeString& opening) {
  // User and security context are the caller's here: nothing is read from the setup data and no
  // extra parameters are added.
  return GenerateContextInternal(name, user, securityContext, context, opening);
}

HRESULT ZOTBRuleImplementation::GenerateContextInternal(const ZOTUnicodeString& name, const ZOTUnicodeString& user,
                                                        const ZOTUnicodeString& securityContext,
                                                        ZOTIInstance_var& context, const ZOTUnicodeString&) {
  context = nullptr;
  const ZOTIJubExpressionFactory_var factory(ZOTJubGlobalFunctions::GetVolatileExpressionFactory());
  // The instance is volatile and typed by the dictionary's "RuleContext"; without a factory the
  // context stays null.
  if (factory) context = factory->CreateInternalVolatileInstance(name, GetBRContextType(), 0);
  // Not a failure for the caller: S_OK with a null context is how "no instance" is reported.
  if (!context) return S_OK;
  const ZOTIDynamicAttributes_var dynamic(context);
  // The fixed attributes are added dynamically, so an instance that cannot take them is fatal
  // rather than returned half filled.
  if (!dynamic) ZOTFatalError("dyn != NULL_var", "ZOTBRuleImplementation", 2);
  const ZOTIJubParmFactory_var parms = ZOTJubGlobalFunctions::GetVolatileFactory();
  const ZOTIType_var text(ZOTParmDictionary::GetStringType());
  const ZOTIType_var integer(ZOTParmDictionary::IntegerType), boolean(ZOTParmDictionary::BooleanType);
  // The type is passed beside the value, so an attribute can be declared even when its value is
  // null.
  const auto add = [&](const char* attribute, const ZOTIType_var& type, const ZOTIJubParm_var& value) {
    dynamic->Add(attribute, type, ZOTIValue_var(value), 0);
  };
  const std::vector<ZOTUnicodeString> parts = SecurityParts(securityContext);
  // The order of these calls is the attribute order promised in the header. The names are the
  // shared constants of ZOTBRUtilities, which PopupMessage also uses to read the message back, so
  // both sides must keep to them.
  add(ZOTBRUtilities::BRID_INFRABL_UserID, text, parms->CreateString("", user));
  // The whole text is kept even when it does not split into three parts and the next three
  // attributes are empty.
  add(ZOTBRUtilities::BRID_INFRABL_SecurityContext, text, parms->CreateString("", securityContext));
  add(ZOTBRUtilities::BRID_INFRABL_Role, text, parms->CreateString("", parts[0]));
  add(ZOTBRUtilities::BRID_INFRABL_Organization, text, parms->CreateString("", parts[1]));
  add(ZOTBRUtilities::BRID_INFRABL_Project, text, parms->CreateString("", parts[2]));
  add(ZOTBRUtilities::BRID_INFRABL_Message, text, parms->CreateString("", ""));
  // PopupMessage treats 1 as a warning, so a script that leaves Severity alone gets a warning
  // popup.
  add(ZOTBRUtilities::BRID_INFRABL_Severity, integer, parms->CreateInteger("", 1));

  ZOTIType_var nlsType;
  // The dictionary needs no test here: a context exists only after GetBRContextType has been
  // through its own check.
  ZOTGlobalFunctions::GetTypeDictionary()->FindType("NLSMessage", nlsType);
  ZOTIJubObject_var message;
  ZOTJubLanguageServices::New(false, true, "NLSMessage", ZOTUnicodeString(), nullptr, message, nullptr, nullptr,
                              nullptr, nullptr);
  // If no NLSMessage could be made the attribute is still added, with a null value, so its place
  // in the context does not change.
  add(ZOTBRUtilities::BRID_INFRABL_NLSMessage, nlsType,
      message ? parms->CreateObjectParm(ZOTIJubType_var(nlsType), "", ZOTBaseUnknown_var(message)) : nullptr);

  // The state is sampled when the context is made; a context kept across a switch between online
  // and offline still shows the old value.
  add(ZOTBRUtilities::BRID_INFRABL_IsSessionOffline, boolean,
      parms->CreateBoolean("", ZOTJub::FromBool(ZOTZefOnlineOfflineSwitch::IsOffline())));
  // The value is the negation of the typing switch: with new typing on, FormerTyping is false.
  add(ZOTBRUtilities::BRID_INFRABL_FormerTyping, boolean,
      parms->CreateBoolean("", ZOTJub::FromBool(!ZOTJubTypeServices::IsNewTypingOn())));
  return S_OK;
}
