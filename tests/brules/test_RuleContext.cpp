// The contexts of business rules: the rule context the execution services generate, the
// NLSMessage objects and BuildDeferredMessageNLS, and the resettable context of consolidation.
#include "ZOTBRUtilities.h"
#include "ZOTBRuleImplementation.h"
#include "ZOTIDynamicAttributes.h"
#include "ZOTISetupDataGlobalFunctions.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubInstance.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTParmDictionary.h"
#include "ZOTResettableInstanceVolatile.h"
#include "ZOTWibDeferredMessage.h"
#include "ZOTZefOnlineOfflineSwitch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Stands in for the setup data with a fixed user, "jdoe", and the security text given to the
// constructor, so that a test decides what the generated context is built from.
class SecurityFrom : public ZOTISetupDataGlobalFunctions {
public:
  explicit SecurityFrom(const char* context) : context_(context) {}
  HRESULT GetUserAndSecurityContext(ZOTUnicodeString& user, ZOTUnicodeString& securityContext) override {
    user = "jdoe";
    securityContext = context_;
    return S_OK;
  }

private:
  ZOTUnicodeString context_;
};

class RuleContexts : public ::testing::Test {
protected:
  // The method dictionary is global, so it is dropped before the libraries are registered and
  // loaded; otherwise a test could start with types an earlier one declared.
  void SetUp() override {
    ZOTJubMethodDictionary::DeleteStaticMethodDictionary();
    ZOTJubRegisterTypeLibraries();
    ZOTJubMethodDictionary::GetMethodDictionary()->Methods();   // loads the library and its types
    factory = ZOTParmDictionary::GetVolatileFactory();
  }
  // Undoes the global settings a test may have changed. Without this, the test that expects an
  // empty UserID could still see "jdoe", and a later context could still read as offline.
  void TearDown() override {
    ZOTParmDictionary::SetSetupDataGlobalFunctions(nullptr);
    ZOTZefOnlineOfflineSwitch::ResetForTests();
    ZOTJubMethodDictionary::DeleteStaticMethodDictionary();
  }
  static void Security(const char* context) {
    ZOTParmDictionary::SetSetupDataGlobalFunctions(ZOTISetupDataGlobalFunctions_var(ZOTMakeNew<SecurityFrom>(context).get()));
  }
  // Uses EXPECT because gtest's fatal ASSERT macros only compile in functions returning void. The
  // result can therefore be null after a failure, and callers assert on it before reading.
  static ZOTIInstance_var Generate(const ZOTListValZOTIJubParm_var& extra = {}) {
    const ZOTIBRExecutionServices_var services = ZOTBRGlobalFunctions::GetBRExecutionServicesLevel1();
    EXPECT_TRUE(services);
    ZOTIInstance_var context;
    if (services) {
      EXPECT_EQ(services->GenerateBRContext("Parameters", "", extra, context), S_OK);
    }
    return context;
  }
  static ZOTIJubParm_var Attr(const ZOTIInstance_var& instance, const char* name) {
    return ZOTIJubParm_var(instance->GetValue(name));
  }
  static std::string Text(const ZOTIInstance_var& instance, const char* name) {
    const ZOTIJubParm_var parm = Attr(instance, name);
    return parm && parm->IsSet() ? parm->Value()->AsString().ConvertToUTF8() : "<none>";
  }
  // Keeps the order in which the instance lists its attributes, so that a test can check positions
  // as well as presence.
  static std::vector<std::string> Names(const ZOTIInstance_var& instance) {
    ZOTListValZOTAttributeInfos listed;
    ZOTIAttributesDescription_var(instance)->List(&listed, 0);
    std::vector<std::string> names;
    for (const ZOTAttributeInfos& infos : listed) names.push_back(infos.name.ConvertToUTF8());
    return names;
  }

  ZOTIJubParmFactory_var factory;
};

TEST_F(RuleContexts, SplitsASecurityContextOfExactlyThreeParts) {
  struct Case {
    const char* security;
    const char* role;
    const char* organization;
    const char* project;
  };
  // Only the first text has three parts. Two parts or four leave role, organization and project
  // all empty; nothing is filled in from the parts that are there.
  const Case cases[] = {
      {"Designer.Company.Bike", "Designer", "Company", "Bike"},
      {"Designer.Company", "", "", ""},
      {"Designer.Company.Bike.Extra", "", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.security);
    Security(c.security);
    const ZOTIInstance_var context = Generate();
    ASSERT_TRUE(context);
    EXPECT_EQ(Text(context, ZOTBRUtilities::BRID_INFRABL_UserID), "jdoe");
    // The whole text is kept as given even when it cannot be split, for example
    // "Designer.Company".
    EXPECT_EQ(Text(context, ZOTBRUtilities::BRID_INFRABL_SecurityContext), c.security);
    EXPECT_EQ(Text(context, ZOTBRUtilities::BRID_INFRABL_Role), c.role);
    EXPECT_EQ(Text(context, ZOTBRUtilities::BRID_INFRABL_Organization), c.organization);
    EXPECT_EQ(Text(context, ZOTBRUtilities::BRID_INFRABL_Project), c.project);
  }
}

TEST_F(RuleContexts, StartsWithAnEmptyMessageSeverityOneAndTheExtrasAfterTheTen) {
  // Switched before the context is generated, as IsSessionOffline is expected to hold the state
  // found at that moment.
  ZOTZefOnlineOfflineSwitch::SetOffline(true);
  ZOTListValZOTIJubParm_var extra;
  extra.Append(factory->CreateString("Condition", "Steel"));
  // A null entry between two valid ones must be skipped: the names below go straight from
  // Condition to Count.
  extra.Append(nullptr);
  extra.Append(factory->CreateInteger("Count", 3));
  const ZOTIInstance_var context = Generate(extra);   // no security parameters: empty texts
  ASSERT_TRUE(context);
  // Comparing the whole vector fixes the order and the count: ten built-in names, then the two
  // non-null extras in the order they were appended.
  EXPECT_EQ(Names(context),
            (std::vector<std::string>{"UserID", "SecurityContext", "Role", "Organization", "Project", "Message",
                                      "Severity", "NLSMessage", "IsSessionOffline", "FormerTyping", "Condition",
                                      "Count"}));
  EXPECT_EQ(Text(context, "UserID"), "");
  EXPECT_EQ(Text(context, "Message"), "");
  EXPECT_EQ(Attr(context, "Severity")->Value()->AsInteger(), 1);
  EXPECT_EQ(Attr(context, "IsSessionOffline")->Value()->AsBoolean(), ZOTJub::True);
  EXPECT_EQ(Attr(context, "FormerTyping")->Value()->AsBoolean(), ZOTJub::False);
  EXPECT_EQ(Text(context, "Condition"), "Steel");
  EXPECT_EQ(context->Type()->Name(), "RuleContext");

  // NLSMessage holds an object, not a text, so it is taken out as an instance and its own
  // attributes are read in turn.
  const ZOTIInstance_var message(Attr(context, "NLSMessage")->Value()->AsObject());
  ASSERT_TRUE(message);
  EXPECT_EQ(message->Type()->Name(), "NLSMessage");
  EXPECT_EQ(Text(message, "Catalog"), "");
  EXPECT_EQ(Text(message, "Key"), "");
  EXPECT_TRUE(Attr(message, "Arguments"));
}

TEST_F(RuleContexts, IsMadeByTheTypesInstantiationOnlyWithoutFather) {
  ZOTIJubObject_var made;
  // The second argument becomes the name of the new object, and the null father is what lets the
  // call succeed.
  EXPECT_EQ(ZOTJubInstance::InstanciateRuleContext(nullptr, "Ctx", made), S_OK);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->Name(), "Ctx");
  ZOTIJubObject_var refused;
  // Passes the context just made as father. The call must fail and leave the output null, not hand
  // back a half-made object.
  EXPECT_EQ(ZOTJubInstance::InstanciateRuleContext(made, "Ctx2", refused), E_FAIL);
  EXPECT_FALSE(refused);
}

TEST_F(RuleContexts, BuildsADeferredMessageWithItsCatalogKeyAndArguments) {
  // The order carries the meaning: catalog first, key second, and whatever follows becomes the
  // arguments of the message.
  ZOTListValZOTBaseUnknown_var arguments;
  for (const ZOTIJubParm_var& parm : {factory->CreateString("", "ZOTCatalog"), factory->CreateString("", "TooLong"),
                                      factory->CreateInteger("", 25), factory->CreateString("", "mm")})
    arguments.Append(ZOTBaseUnknown_var(parm));
  ZOTIType_var type;
  ZOTGlobalFunctions::GetTypeDictionary()->FindType("NLSMessage", type);
  ASSERT_TRUE(type);
  // The result parameter has to exist beforehand with the type NLSMessage; the method then gives
  // it its value.
  const ZOTIJubParm_var result = factory->CreateParm(ZOTIJubType_var(type), "r");
  BuildDeferredMessageNLSMethod(&arguments, result, nullptr);
  ASSERT_TRUE(result->IsSet());
  const ZOTIInstance_var message(result->Value()->AsObject());
  ASSERT_TRUE(message);
  EXPECT_EQ(Text(message, "Catalog"), "ZOTCatalog");
  EXPECT_EQ(Text(message, "Key"), "TooLong");
  const ZOTIList_var items(Attr(message, "Arguments"));
  ASSERT_TRUE(items);
  // Four arguments went in, and catalog and key take the first two, which leaves 25 and "mm".
  ASSERT_EQ(items->Size(), 2);

  // One argument cannot supply both catalog and key, so the method must leave the result unset.
  const ZOTIJubParm_var untouched = factory->CreateParm(ZOTIJubType_var(type), "r");
  ZOTListValZOTBaseUnknown_var one;
  one.Append(arguments[1]);
  BuildDeferredMessageNLSMethod(&one, untouched, nullptr);
  EXPECT_FALSE(untouched->IsSet());
}

TEST_F(RuleContexts, AResettableContextKeepsItsWritesUntilTheResetAndNeverWritesTheWrapped) {
  const ZOTIInstance_var wrapped = Generate();
  ASSERT_TRUE(wrapped);
  const auto resettable = ZOTMakeNew<ZOTResettableInstanceVolatile>(wrapped);
  // Both names reach the same object: values are read and written through instance, while Reset
  // and LocalValues are called through resettable.
  const ZOTIInstance_var instance(static_cast<ZOTBaseUnknown*>(resettable.get()));
  ASSERT_TRUE(instance);
  EXPECT_EQ(instance->Type()->Name(), "RuleContext");

  // Reading an unknown name gives null and must leave no local entry behind, which the size of 0
  // checks.
  EXPECT_FALSE(instance->GetValue("Missing"));
  EXPECT_EQ(resettable->LocalValues().Size(), 0);

  EXPECT_EQ(instance->SetValue("Message", ZOTIValue_var(factory->CreateString("", "first rule"))), S_OK);
  // "Total" does not exist in the wrapped context. The write is still accepted and creates the
  // value locally, so the wrapped context goes on answering null for it.
  EXPECT_EQ(instance->SetValue("Total", ZOTIValue_var(factory->CreateInteger("", 4))), S_OK);
  EXPECT_EQ(Text(instance, "Message"), "first rule");
  EXPECT_EQ(Text(instance, "Total"), "4");
  EXPECT_EQ(Text(wrapped, "Message"), "");
  EXPECT_FALSE(wrapped->GetValue("Total"));

  // Dropping the local values uncovers the wrapped ones: Message reads "" again, and Total, which
  // existed only locally, is gone.
  resettable->Reset();
  EXPECT_EQ(Text(instance, "Message"), "");
  EXPECT_FALSE(instance->GetValue("Total"));
  // A value that is no parameter is refused.
  const ZOTIValue_var notParm(ZOTIValue_var(ZOTJubExprServices::CreateInternalVolatileInstance("x", nullptr, 0)));
  EXPECT_EQ(instance->SetValue("Message", notParm), E_FAIL);
}

}  // namespace
