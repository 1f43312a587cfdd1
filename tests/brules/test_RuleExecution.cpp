// The rule service: the signature texts, one compiled program per signature, the check of a
// script that does not parse, the errors of a run, and the queries of the last message.
#include "BRulesTestSupport.h"

#include "ZOTBRuleImplementation.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTIDynamicAttributes.h"
#include "ZOTJubDescribedType.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubType.h"
#include "ZOTJubTypeProtectedServices.h"
#include "ZOTParmDictionary.h"
#include "ZOTSession.h"
#include "ZOTWibPLMCustomizationServices.h"
#include "../debugtree/DebugTreeRecording.h"

namespace {

using namespace brules_test;

// Holds what a run needs: a fact of type Part, a rule context and the service. The implementation
// behind the service is kept too, because the recorded errors are read from it.
class RuleExecution : public BRulesTest {
protected:
  // The order matters: the dictionary is emptied and reloaded before Part is declared, and Part
  // must exist before the fact is created from it.
  void SetUp() override {
    BRulesTest::SetUp();
    ZOTJubMethodDictionary::DeleteStaticMethodDictionary();
    ZOTJubRegisterTypeLibraries();
    ZOTJubMethodDictionary::GetMethodDictionary()->Methods();
    part = ZOTIType_var(ZOTJubDescribedType::Declare(
        "Part", nullptr, {{ZOTIJubType_var(ZOTParmDictionary::LengthType), "Length", "Length"}}));
    services = ZOTBRGlobalFunctions::GetBRExecutionServicesLevel1();
    ASSERT_TRUE(services);
    // The tests need the concrete class for Errors and for the query on failed attribute
    // valuations, which they call on impl and not on services.
    impl = ZOTDynamicCast<ZOTBRuleImplementation>(services->GetImpl(1));
    ASSERT_NE(impl, nullptr);
    ASSERT_EQ(services->CreateVolatileInstanceFromType(part, fact, nullptr), S_OK);
    ASSERT_EQ(services->GenerateBRContext("Parameters", "", {}, context), S_OK);
  }
  // The interactive environment belongs to the session and outlives the test. Popups left in it
  // would upset the test that expects exactly two.
  void TearDown() override {
    ZOTSession::GetPtrSession()->GetInteractiveEnvironment()->Clear();
    ZOTJubMethodDictionary::DeleteStaticMethodDictionary();
  }
  // The family of opening O: the script R for facts of Part (untyped when typed is false).
  void Rule(const std::string& body, bool typed = true) {
    // Family file and script go into the same folder K, and the search path is set to it once both
    // are written.
    const std::string k = knowledge.Folder("K");
    knowledge.WriteFamilyFile(k, "Family",
                              Scripts(Script(std::string("OpeningID=\"O\" ScriptName=\"R\"") +
                                             (typed ? " Type=\"Part\"" : ""))));
    knowledge.WriteScript(k, "R", body);
    knowledge.UsePath({k});
  }
  // Runs opening O on the shared fact. Only the context varies, since its type is the part of the
  // signature the tests change.
  HRESULT Run(const ZOTIInstance_var& on) {
    return services->ExecuteRuleService("O", ZOTIJubObject_var(fact), on, 0);
  }
  // Reads through Show, so a length comes back with its unit, as "25mm". "<unset>" tells a missing
  // or unset parameter from an empty text.
  std::string Text(const ZOTIInstance_var& instance, const char* name) {
    const ZOTIJubParm_var parm(instance->GetValue(name));
    return parm && parm->IsSet() ? parm->Show().ConvertToUTF8() : "<unset>";
  }
  // Returns a reference to the errors the implementation holds, not a copy, so look at it before
  // starting another run.
  const ZOTGoxBRError& Errors() const { return impl->Errors(); }

  ZOTIType_var part;
  ZOTIBRExecutionServices_var services;
  ZOTBRuleImplementation* impl = nullptr;
  ZOTIInstance_var fact, context;
};

// The uneven blanks are part of the expected text: one before the colon after ThisObject, none
// after Parameters, and one at the very end. An empty fact type drops ThisObject altogether, and
// the flag adds the Validation output.
TEST(RuleSignature, IsWrittenByteForByte) {
  EXPECT_EQ(ZOTBRuleImplementation::SignatureText("Part", "RuleContext", false).ConvertToUTF8(),
            "(ThisObject : #In \"Part\", Parameters: #In \"RuleContext\" ) : void ");
  EXPECT_EQ(ZOTBRuleImplementation::SignatureText("", "RuleContext", false).ConvertToUTF8(),
            "(Parameters: #In \"RuleContext\" ) : void ");
  EXPECT_EQ(ZOTBRuleImplementation::SignatureText("Part", "RuleContext", true).ConvertToUTF8(),
            "(ThisObject : #In \"Part\", Parameters: #In \"RuleContext\" , Validation: #Out Boolean ) : void ");
}

TEST_F(RuleExecution, RunsTheScriptOnTheFactAndTheContextAndLeavesNoMessage) {
  // The script reaches the fact as ThisObject and the context as Parameters, so one run shows that
  // writes arrive in both.
  Rule("ThisObject.Length = 25mm\nParameters.Message = \"checked\"");
  ASSERT_EQ(Run(context), S_OK);
  EXPECT_EQ(Text(fact, "Length"), "25mm");
  EXPECT_EQ(Text(context, "Message"), "checked");
  EXPECT_EQ(services->GetLastMessage(), nullptr);
  int severity = 0;
  // After a run without errors there is no severity to report, so the query fails. The query on
  // failed valuations answers S_FALSE instead, so callers cannot treat the two alike.
  EXPECT_EQ(services->GetLastMessageSeverity(severity), E_FAIL);
  ZOTListValZOTJubAttributeValuationFailing failings;
  EXPECT_EQ(impl->GetAttributeValuationFalingInformation(failings), S_FALSE);
}

TEST_F(RuleExecution, AnUntypedFamilyRunsWithTheContextAlone) {
  Rule("Parameters.Message = \"untyped\"", false);
  // With no Type in the family and a null fact, the script can only use Parameters.
  ASSERT_EQ(services->ExecuteRuleService("O", ZOTIJubObject_var(), context, 0), S_OK);
  EXPECT_EQ(Text(context, "Message"), "untyped");
}

TEST_F(RuleExecution, CompilesOnceForEachSignatureAndAgainAfterAFlush) {
  Rule("Parameters.Message = \"run\"");
  // The first run compiles the script, so the selection after it can find a compiled expression to
  // compare with.
  ASSERT_EQ(Run(context), S_OK);
  execution_structure_single first;
  ASSERT_EQ(Select("O", part, context, first), S_OK);
  ASSERT_TRUE(first.script());
  // The address serves as identity: if the second run compiled again, the script would hold a
  // different object.
  const ZOTBaseUnknown* compiled = first.script()->GetCompiledExpression().get();
  ASSERT_NE(compiled, nullptr);
  ASSERT_EQ(Run(context), S_OK);
  EXPECT_EQ(first.script()->GetCompiledExpression().get(), compiled);

  // Another context type: a program of its own, both right.
  const ZOTIType_var other = ZOTIType_var(ZOTJubDescribedType::Declare(
      "OtherContext", nullptr, {{ZOTIJubType_var(ZOTParmDictionary::StringType), "Message", "Message"}}));
  // The context now has the type OtherContext, so the signature differs from the first one
  // although the opening, the fact and the script are the same.
  const ZOTIInstance_var plain = ZOTJubExprServices::CreateInternalVolatileInstance("Parameters", other, 0);
  // Gives the instance the Message parameter that the rule writes to.
  ZOTIDynamicAttributes_var(plain)->Add("Message", ZOTIType_var(ZOTParmDictionary::StringType),
                                        ZOTIValue_var(ZOTParmDictionary::GetVolatileFactory()->CreateString("", "")), 0);
  EXPECT_EQ(Run(plain), S_OK);
  EXPECT_EQ(Text(plain, "Message"), "run");
  // Goes back to the first signature to show that compiling for the second did not spoil its
  // program.
  EXPECT_EQ(Run(context), S_OK);

  // After the flush the method dictionary is loaded again before the next run, as in SetUp.
  ZOTJubExprServices::FlushDictionaries();
  ZOTJubMethodDictionary::GetMethodDictionary()->Methods();
  ASSERT_EQ(Run(context), S_OK);
  execution_structure_single again;
  ASSERT_EQ(Select("O", part, context, again), S_OK);
  ASSERT_TRUE(again.script());
  // The flush must also renew the script object. Getting the old one back would mean that the
  // selection still used an entry from before it.
  EXPECT_NE(again.script(), first.script());
  EXPECT_TRUE(again.script()->GetCompiledExpression());
}

TEST_F(RuleExecution, AScriptThatDoesNotParseGivesOneParseErrorAtItsLine) {
  // The first two lines are correct and the doubled equals sign stands on the third, so the
  // reported line must be 3 and not simply the first line.
  Rule("Parameters.Message = \"a\"\nParameters.Severity = 2\nParameters.Message = = 3");
  // Opens an error scope as a caller would. The depth is compared around the run because a failing
  // run must still close the scopes it opened, or later errors would land in the wrong one.
  ZOTGoxErrorScope caller;
  const int depth = ZOTGoxErrorManager::Instance()->ScopeDepth();
  EXPECT_EQ(Run(context), E_FAIL);
  EXPECT_EQ(ZOTGoxErrorManager::Instance()->ScopeDepth(), depth);
  ASSERT_EQ(Errors().getNbErrors(), 1);
  const auto* error = Errors().getError(1);
  EXPECT_EQ(error->getErrorType(), ZOTGoxBRError::ZOTGoxBRError_Simple::Parse);
  EXPECT_EQ(error->getLineNumber(), 3);
  EXPECT_EQ(error->getRuleFileName(), "R");
  // The message is returned with a reference that the caller owns, hence the Release at the end.
  ZOTGoxError* last = services->GetLastMessage();
  ASSERT_NE(last, nullptr);
  last->Release();
}

TEST_F(RuleExecution, FailsWithoutOpeningScriptOrTypedContextAndRecordsNothing) {
  Rule("Parameters.Message = \"x\"");
  // An empty opening fails before anything is recorded: no error is counted, and the opening held
  // with the errors is empty.
  EXPECT_EQ(services->ExecuteRuleService("", ZOTIJubObject_var(fact), context, 0), E_FAIL);
  EXPECT_EQ(Errors().getNbErrors(), 0);
  EXPECT_EQ(Errors().getOpenindId(), "");
  // Three more refusals: an opening that no family declares, a null context, which has no type to
  // put in the signature, and the overload taking a list of facts, which answers E_NOTIMPL.
  EXPECT_EQ(services->ExecuteRuleService("Nowhere", ZOTIJubObject_var(fact), context, 0), E_FAIL);
  EXPECT_EQ(services->ExecuteRuleService("O", ZOTIJubObject_var(fact), nullptr, 0), E_FAIL);
  ZOTListValZOTBaseUnknown_var list;
  EXPECT_EQ(services->ExecuteRuleService("O", list, context, 0), E_NOTIMPL);
}

TEST_F(RuleExecution, TestsAndHasOpenings) {
  Rule("Parameters.Message = \"x\"");
  EXPECT_EQ(services->TestOpening("O", part, context), 1);
  // The family is typed by Part, so asking without a type finds nothing.
  EXPECT_EQ(services->TestOpening("O", nullptr, context), 0);
  EXPECT_EQ(services->TestOpening("", part, context), 0);
  // With the opening alone, types play no part: the typed rule counts as found.
  EXPECT_EQ(services->TestOpening("O"), 1);
  EXPECT_EQ(services->TestOpening("Nowhere"), 0);
  // A null type is an invalid argument here, while TestOpening just answers 0 for it. Callers of
  // HasOpening have to test for failure.
  EXPECT_EQ(services->HasOpening("O", nullptr, context), E_INVALIDARG);
  EXPECT_TRUE(SUCCEEDED(services->HasOpening("O", part, context)));
}

TEST_F(RuleExecution, PopsUpTheContextsMessageOrTheCatalogsText) {
  ZOTWibInteractiveEnvironment* environment = ZOTSession::GetPtrSession()->GetInteractiveEnvironment();
  const ZOTIJubParmFactory_var parms = ZOTParmDictionary::GetVolatileFactory();
  // With neither a text nor a context there is nothing to show. The call fails and adds no popup,
  // as the count of two further down confirms.
  EXPECT_EQ(services->PopupMessage("", nullptr, nullptr), E_FAIL);
  context->SetValue("Message", ZOTIValue_var(parms->CreateString("", "Too long")));
  context->SetValue("Severity", ZOTIValue_var(parms->CreateInteger("", 2)));
  EXPECT_EQ(services->PopupMessage("", nullptr, context), S_OK);
  // Emptying the message makes the service fall back on the catalog's text, and severity 1 turns
  // the popup from an error into a warning.
  context->SetValue("Message", ZOTIValue_var(parms->CreateString("", "")));
  context->SetValue("Severity", ZOTIValue_var(parms->CreateInteger("", 1)));
  EXPECT_EQ(services->PopupMessage("", nullptr, context), S_OK);
  ASSERT_EQ(environment->Popups().size(), 2u);
  EXPECT_EQ(environment->Popups()[0].message, "Too long");
  EXPECT_EQ(environment->Popups()[0].title, "Error");
  EXPECT_EQ(environment->Popups()[0].kind, "Error");
  // The expected text ends in a blank, which belongs to the comparison.
  EXPECT_EQ(environment->Popups()[1].message, "A rule warns about ");
  EXPECT_EQ(environment->Popups()[1].kind, "Warning");
}

}  // namespace

namespace {

// Counts its visits and keeps what the context read at each.
class Recorder : public ZOTIVisitor {
public:
  // Reads Severity during the visit and stores the number, not the context, whose values change
  // from one script to the next. A missing or unset value is stored as -1, so the visit still
  // counts.
  HRESULT Visit(const ZOTBaseUnknown_var& object) override {
    const ZOTIInstance_var context(object);
    const ZOTIJubParm_var total(context ? context->GetValue("Severity") : nullptr);
    seen.push_back(total && total->IsSet() ? total->Value()->AsInteger() : -1);
    return S_OK;
  }
  std::vector<int> seen;
};

// Reuses the fact, the context and the service of RuleExecution, and adds families of several
// scripts and a fact that supports a second type.
class ValidationAndConsolidation : public RuleExecution {
protected:
  // The validation family of opening V: one script per (type, body), in order.
  void Validations(const std::vector<std::pair<std::string, std::string>>& scripts, const char* opening = "V") {
    // Scripts are named S1, S2 and so on, in the order of the list. The family file names them in
    // that same order, which the tests rely on when they expect one script to run before another.
    const std::string k = knowledge.Folder("K");
    std::string family;
    int n = 0;
    for (const auto& [type, body] : scripts) {
      const std::string name = "S" + std::to_string(++n);
      family += Script(std::string("OpeningID=\"") + opening + "\" ScriptName=\"" + name + "\"" +
                       (type.empty() ? "" : " Type=\"" + type + "\""));
      knowledge.WriteScript(k, name, body);
    }
    knowledge.WriteFamilyFile(k, "Family", Scripts(family));
    knowledge.UsePath({k});
  }
  // The customer extension "Coating" (an Integer "Layers", 2 by default), given to the fact.
  ZOTIType_var Coat() {
    ZOTAttributeInfos layers;
    layers.type = ZOTIJubType_var(ZOTParmDictionary::IntegerType);
    layers.name = layers.displayName = "Layers";
    layers.flags[2] = 1;
    layers.defaultValue = ZOTBaseUnknown_var(ZOTParmDictionary::GetVolatileFactory()->CreateInteger("", 2));
    const ZOTIType_var coating(ZOTJubDescribedType::Declare("Coating", nullptr, ZOTListValZOTAttributeInfos{layers}));
    // The marks make the type a customer extension and are set before the fact is extended with
    // it. They are moved into the type, so the local variable must not be read afterwards.
    ZOTJubPLMMarks marks;
    marks.plm = true;
    marks.extension = ZOTJubPLMMarks::Customer;
    ZOTJubAsTypeImpl(coating.get())->SetPLMMarks(std::move(marks));
    // Changes the shared fact itself: Part stays its main type, and Coating joins the types it
    // supports.
    EXPECT_EQ(ZOTWibPLMCustomizationServices::ExtendProxyWithType(fact, coating, nullptr), S_OK);
    return coating;
  }
  // Asks for opening V in every case, so a family written under another opening is not found. The
  // tests start valid at 9, which is neither answer, so that a value left alone would show.
  HRESULT Validate(const ZOTIJubObject_var& on, unsigned char& valid) {
    return services->ExecuteValidationService("V", on, context, valid, 0, 0);
  }
};

TEST_F(ValidationAndConsolidation, WithoutFactValidatesAgainstTheUntypedFamiliesOnly) {
  // The two scripts disagree on purpose. Had the one typed by Part run without a fact, the answer
  // would be 0 and not 1.
  Validations({{"", "Validation = true"}, {"Part", "Validation = false"}});
  unsigned char valid = 9;
  EXPECT_EQ(Validate(nullptr, valid), S_OK);
  EXPECT_EQ(valid, 1);
}

TEST_F(ValidationAndConsolidation, AFirstFalseStopsEveryLaterScript) {
  // The second script would turn both the answer and the message around. Finding 0 and "first"
  // shows that it did not run.
  Validations({{"Part", "Validation = false\nParameters.Message = \"first\""},
               {"Part", "Validation = true\nParameters.Message = \"second\""}});
  unsigned char valid = 9;
  EXPECT_EQ(Validate(ZOTIJubObject_var(fact), valid), S_OK);
  EXPECT_EQ(valid, 0);
  EXPECT_EQ(Text(context, "Message"), "first");
}

// The fact's main type has no validation; an extension it supports has one, which reads the
// extension's own attribute through ThisObject.
TEST_F(ValidationAndConsolidation, RunsTheScriptsOfALaterSupportedTypeWhenTheFirstHasNone) {
  const ZOTIType_var coating = Coat();
  // The main type comes first and the extension second, so the service meets Part, which has no
  // script here, before Coating.
  const std::vector<ZOTIJubType_var> supported = ZOTJubSharedServices::ListSupportedTypes(ZOTBaseUnknown_var(fact));
  ASSERT_EQ(supported.size(), 2u);
  EXPECT_EQ(supported[1]->Name(), "Coating");

  // Layers has its default of 2, so 2 > 5 is false and valid becomes 0. The message proves that
  // this answer came from the script.
  Validations({{"Coating", "Validation = ThisObject.Layers > 5\nParameters.Message = \"coated\""}});
  unsigned char valid = 9;
  EXPECT_EQ(Validate(ZOTIJubObject_var(fact), valid), S_OK);
  EXPECT_EQ(valid, 0);
  EXPECT_EQ(Text(context, "Message"), "coated");
  // Only the selection's note that Part has no script of the opening's name.
  ASSERT_EQ(Errors().getNbErrors(), 1);
  EXPECT_EQ(Errors().getError(1)->getErrorType(), ZOTGoxBRError::ZOTGoxBRError_Simple::NoFile);
}

// A rule on the privileged axis of the extension runs with ThisObject typed by it.
TEST_F(ValidationAndConsolidation, RunsARuleOfAnExtensionOnItsPrivilegedAxis) {
  const ZOTIType_var coating = Coat();
  Validations({{"Coating", "Parameters.Message = ToString(ThisObject.Layers)"}}, "R");
  // The axis is given by the caller, so the selection starts at Coating. Unlike the validation of
  // a coated fact, it leaves no note about Part.
  EXPECT_EQ(services->ExecuteRuleServiceOnPrivilegedAxis("R", coating, ZOTIJubObject_var(fact), context, 0), S_OK);
  EXPECT_EQ(Text(context, "Message"), "2");
  EXPECT_EQ(Errors().getNbErrors(), 0);
}

// An argument takes an instance of its main type, of a type it derives from, or of an
// extension it supports; any other type is refused.
TEST_F(ValidationAndConsolidation, AnInstanceIsOfEveryTypeItSupports) {
  const ZOTIType_var coating = Coat();
  const ZOTIType_var other(ZOTJubDescribedType::Declare("Other", nullptr, ZOTListValZOTAttributeInfos{}));
  ZOTIInstance_var plain;
  ASSERT_EQ(services->CreateVolatileInstanceFromType(part, plain, nullptr), S_OK);
  const ZOTIJubParmFactory_var parms = ZOTParmDictionary::GetVolatileFactory();
  struct Case {
    const char* label;
    ZOTIInstance_var instance;
    ZOTIType_var type;
    int expected;
  };
  // The plain instance is a Part that was not extended, so it shows that support for Coating
  // belongs to the single instance and not to its type. Part counts as FeatureType although it was
  // declared with a null father.
  const Case cases[] = {
      {"main type", fact, part, 1},
      {"a type it derives from", fact, ZOTIType_var(ZOTParmDictionary::FeatureType), 1},
      {"its extension", fact, coating, 1},
      {"another type", fact, other, 0},
      {"an extension it lacks", plain, coating, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const ZOTIJubParm_var held = parms->CreateObjectParm(nullptr, "", ZOTBaseUnknown_var(c.instance));
    EXPECT_EQ(ZOTJubSharedServices::IsaKindOf(held, ZOTIJubType_var(c.type), 0), c.expected);
  }
}

TEST_F(ValidationAndConsolidation, FailsWhenNoTypeHasAScript) {
  // The script sits under opening W while Validate asks for V, so no supported type has anything
  // to run.
  Validations({{"Part", "Validation = true"}}, "W");
  unsigned char valid = 9;
  EXPECT_EQ(Validate(ZOTIJubObject_var(fact), valid), E_FAIL);
  // The answer reads as valid although the call failed. A caller must therefore check the return
  // code before trusting the flag.
  EXPECT_EQ(valid, 1);   // set before the types are tried
}

TEST_F(ValidationAndConsolidation, ReadsTheSeverityAValidationLeft) {
  int severity = 0;
  // Without a context the call fails, yet it still sets the severity to 1, overwriting the 0 it
  // was given.
  EXPECT_EQ(services->GetValidationSeverity(nullptr, severity), E_FAIL);
  EXPECT_EQ(severity, 1);
  // The severity is read back from the context the validation ran on, so the 2 written by the
  // script must still be there afterwards.
  Validations({{"Part", "Validation = false\nParameters.Severity = 2"}});
  unsigned char valid = 9;
  EXPECT_EQ(Validate(ZOTIJubObject_var(fact), valid), S_OK);
  EXPECT_EQ(services->GetValidationSeverity(context, severity), S_OK);
  EXPECT_EQ(severity, 2);
}

TEST_F(ValidationAndConsolidation, RunsEveryScriptOnAFreshCopyOfTheContext) {
  // The context starts with severity 1. Each script starts from that value again, which gives 1 +
  // 3 = 4, 1 + 10 = 11 and then 7. Were the writes carried over, the second script would give 4 +
  // 10 = 14.
  Validations({{"Part", "Parameters.Severity = Parameters.Severity + 3"},
               {"Part", "Parameters.Severity = Parameters.Severity + 10"},
               {"Part", "Parameters.Severity = 7"}},
              "C");
  const auto recorder = ZOTMakeNew<Recorder>();
  EXPECT_EQ(services->ExecuteConsolidationService("C", ZOTIJubObject_var(fact), context,
                                                  ZOTIVisitor_var(recorder.get())),
            S_OK);
  EXPECT_EQ(recorder->seen, (std::vector<int>{4, 11, 7}));
  EXPECT_EQ(Text(context, "Severity"), "1");   // the context itself is never written
}

// The opening's own script, named by its family too, runs once.
TEST_F(ValidationAndConsolidation, RunsTheOpeningsOwnScriptOnceWhenItsFamilyNamesIt) {
  // Written by hand because Validations names its scripts S1, S2 and so on, while here the script
  // must bear the name of the opening.
  const std::string k = knowledge.Folder("K");
  knowledge.WriteFamilyFile(k, "Family", Scripts(Script("OpeningID=\"C\" ScriptName=\"C\" Type=\"Part\"")));
  knowledge.WriteScript(k, "C", "Parameters.Severity = Parameters.Severity + 3");
  knowledge.UsePath({k});
  const auto recorder = ZOTMakeNew<Recorder>();
  EXPECT_EQ(services->ExecuteConsolidationService("C", ZOTIJubObject_var(fact), context,
                                                  ZOTIVisitor_var(recorder.get())),
            S_OK);
  // One visit with 1 + 3 = 4. A second run would start from a fresh copy and add another 4 to the
  // list, so the length of the list tells the two cases apart.
  EXPECT_EQ(recorder->seen, (std::vector<int>{4}));
}

}  // namespace

namespace {

TEST_F(RuleExecution, RecordsOneDebugNodePerRunEndedWithItsStatus) {
  // The recording has to exist before the run, or the node would be opened without being captured.
  DebugTreeRecording recording;
  Rule("Parameters.Message = \"debugged\"");
  EXPECT_EQ(Run(context), S_OK);
  EXPECT_TRUE(recording.Closed());
  // The start, the context's and the fact's attributes as inputs, the rule's assignment under
  // the node; the rule context tracks no changes, so no outputs.
  EXPECT_EQ(recording.Text({"IsRelation", "OpeningID", "BROnType", "UserCategory"}),
            "O on Part IsRelation=TRUE OpeningID=O BROnType=Part UserCategory=BusinessRule"
            " \"Start of the business rule O on Part\" <UserID> <SecurityContext> <Role> <Organization>"
            " <Project> <Message> <Severity> <NLSMessage> <IsSessionOffline> <FormerTyping> <Length>\n"
            "  =\n"
            "    =\n");
}

TEST_F(RuleExecution, ADebugNodeRecordsTheChangesOfAContextThatTracksThem) {
  const ZOTIType_var type = ZOTIType_var(ZOTJubDescribedType::Declare(
      "DebugContext", nullptr, {{ZOTIJubType_var(ZOTParmDictionary::StringType), "Message", "Message"}}));
  // An instance made this way tracks its modified attributes, unlike the rule context of the
  // fixture, so its node can have outputs.
  const ZOTIInstance_var tracking = ZOTJubExprServices::CreateInternalVolatileInstance("Parameters", type, 0);
  ZOTIDynamicAttributes_var(tracking)->Add("Message", ZOTIType_var(ZOTParmDictionary::StringType),
                                           ZOTIValue_var(ZOTParmDictionary::GetVolatileFactory()->CreateString("", "")),
                                           0);
  ZOTListValZOTUnicodeString before;
  // Called to clear the list of changes before the run; the names put into before are not looked
  // at.
  ZOTIInstanceModifiedAttributes_var(tracking)->GetModifiedAttributes(before, 1);   // the addition is no change
  DebugTreeRecording recording;
  Rule("Parameters.Message = \"seen\"");
  ASSERT_EQ(Run(tracking), S_OK);
  const std::string text = recording.Text();
  // Inputs: the context's Message, the fact's Length; output: the Message the rule wrote.
  EXPECT_EQ(text.substr(0, text.find('\n')), "O on Part \"Start of the business rule O on Part\" <Message> <Length> <Message>");
}

TEST_F(RuleExecution, ADebugNodeRecordsEachErrorOfTheRunAndEndsFailed) {
  DebugTreeRecording recording;
  // Severity is 1 in a generated context, so the divisor is 1 - 1 = 0. The script parses, and the
  // error arises only during the run.
  Rule("Parameters.Severity = 1 / (Parameters.Severity - 1)");
  EXPECT_EQ(Run(context), E_FAIL);
  // The node must be closed even though the run failed.
  EXPECT_TRUE(recording.Closed());
  ASSERT_EQ(Errors().getNbErrors(), 1);
  const std::string message = Errors().getError(1)->getMessage().ConvertToUTF8();
  EXPECT_NE(message.find("Division by zero"), std::string::npos) << message;
  // The node's start and inputs, then the error's text (the node's children follow).
  const std::string text = recording.Text();
  // Cuts the text before the first input, leaving the title and the start message. The exclamation
  // mark, absent after a run that succeeds, shows the failed end.
  EXPECT_EQ(text.substr(0, text.find(" <")), "O on Part ! \"Start of the business rule O on Part\"");
  // The error text must follow the last input, Length, and end the line of the node. It is
  // compared with the message taken from Errors, so both records have to agree.
  EXPECT_NE(text.find(" <Length> \"" + message + "\"\n"), std::string::npos) << text;
}

}  // namespace
