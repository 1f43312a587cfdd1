// The PLM customization services: proxies made from types and from objects, extended by types
// and disciplines, and a fact's discipline, type and policy propagated into a rule context.
#include "ZOTEnv.h"
#include "ZOTIDynamicAttributes.h"
#include "ZOTJubDescribedType.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubPLMTyping.h"
#include "ZOTJubType.h"
#include "ZOTJubTypeProtectedServices.h"
#include "ZOTParmDictionary.h"
#include "ZOTTestKit.h"
#include "ZOTWibPLMCustomizationServices.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Services = ZOTWibPLMCustomizationServices;

// Fixture for tests that work on throwaway types and proxies. Attribute and WithDefault describe
// attributes, Declare turns them into a type, and Extension supplies the marks that make such a
// type a PLM extension. Attr, Text and Listed then read the results back. The environment switches
// are cached, so a test that changes one has to reset the cache before its next service call.
class PLMCustomization : public ::testing::Test {
protected:
  void SetUp() override {
    ZOTTestEnvironment::Install();
    ZOTCachedSwitch::ResetForTests();
    factory = ZOTParmDictionary::GetVolatileFactory();
  }
  // The switch values read under this test's environment are forgotten, so they can't reach a
  // later test.
  void TearDown() override { ZOTCachedSwitch::ResetForTests(); }

  // The attribute has no default value, so a parameter made from it starts unset unless
  // WithDefault or an initial value fills it.
  static ZOTAttributeInfos Attribute(const char* name, const ZOTJubTypeConstant& type) {
    ZOTAttributeInfos infos;
    infos.type = ZOTIJubType_var(type);
    infos.name = infos.displayName = name;
    infos.flags[2] = 1;
    return infos;
  }
  // The infos are taken by value, so the caller's description keeps its own default and can be
  // reused.
  static ZOTAttributeInfos WithDefault(ZOTAttributeInfos infos, const ZOTIJubParm_var& value) {
    infos.defaultValue = ZOTBaseUnknown_var(value);
    return infos;
  }
  // Gives a default that exists but is unset, which is not the same input as an attribute with no
  // default at all.
  ZOTIJubParm_var UnsetOf(const ZOTJubTypeConstant& type) {
    ZOTIJubParm_var parm = factory->CreateParm(ZOTIJubType_var(type), "");
    parm->Unset();
    return parm;
  }
  // Marks can only be put on a type that was really declared; when the declaration gives null, the
  // null is returned and the marks are dropped.
  static ZOTIType_var Declare(const char* name, const ZOTListValZOTAttributeInfos& attributes,
                              ZOTJubPLMMarks marks = {}, const ZOTIType_var& parent = nullptr) {
    const ZOTIType_var type(ZOTJubDescribedType::Declare(name, ZOTIJubType_var(parent), attributes));
    if (type) ZOTJubAsTypeImpl(type.get())->SetPLMMarks(std::move(marks));
    return type;
  }
  // Related extensions are given by type name, not by type, so two extensions can name each other
  // although one has to be declared first.
  static ZOTJubPLMMarks Extension(ZOTJubPLMMarks::ExtensionKind kind, std::vector<ZOTUnicodeString> related = {}) {
    ZOTJubPLMMarks marks;
    marks.plm = true;
    marks.extension = kind;
    marks.related = std::move(related);
    return marks;
  }
  // Gives null when the instance has no such attribute. Otherwise it is the instance's own
  // parameter, so calling Unset on the result changes the instance.
  static ZOTIJubParm_var Attr(const ZOTIInstance_var& instance, const char* name) {
    return ZOTIJubParm_var(instance->GetValue(name));
  }
  // A missing attribute and an unset one both read as "<unset>", while a string set to the empty
  // text reads as "". A test that must tell missing from unset has to ask GetValue directly.
  static std::string Text(const ZOTIInstance_var& instance, const char* name) {
    const ZOTIJubParm_var parm = Attr(instance, name);
    return parm && parm->IsSet() ? parm->Value()->AsString().ConvertToUTF8() : "<unset>";
  }
  // Joins the names with commas: "A" and "B" give "A,B", and an empty list gives "", which is how
  // the tests check that nothing was recorded.
  static std::string Listed(const ZOTListValZOTUnicodeString& names) {
    std::string out;
    for (const ZOTUnicodeString& n : names) out += (out.empty() ? "" : ",") + n.ConvertToUTF8();
    return out;
  }

  ZOTIJubParmFactory_var factory;
};

// ---- made from a type ---------------------------------------------------------------------------

TEST_F(PLMCustomization, GivesAStringWithAnUnsetDefaultTheEmptyTextUnlessStringsMayBeUnset) {
  struct Case {
    bool canBeUnset;
    const char* name;
    std::string expected;
  };
  // Only the string reacts to the switch: Label goes from "" to "<unset>", while the integer Count
  // stays unset in both settings.
  const Case cases[] = {
      {false, "Label", ""}, {true, "Label", "<unset>"}, {false, "Count", "<unset>"}, {true, "Count", "<unset>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.canBeUnset ? " may be unset" : ""));
    if (c.canBeUnset) ZOTTestEnvironment::Set("JUB_STRING_CAN_BE_UNSET", "1");
    else ZOTTestEnvironment::Unset("JUB_STRING_CAN_BE_UNSET");
    // Without this reset the switch could keep the value cached in the previous case, and the
    // environment change just made would not be seen.
    ZOTCachedSwitch::ResetForTests();
    const ZOTIType_var type =
        Declare("Plate", {WithDefault(Attribute("Label", ZOTParmDictionary::StringType), UnsetOf(ZOTParmDictionary::StringType)),
                          WithDefault(Attribute("Count", ZOTParmDictionary::IntegerType), UnsetOf(ZOTParmDictionary::IntegerType))});
    ZOTIInstance_var proxy;
    ASSERT_EQ(Services::CreateVolatileInstanceFromType(type, proxy, nullptr), S_OK);
    EXPECT_EQ(Text(proxy, c.name), c.expected);
  }
}

TEST_F(PLMCustomization, MakesOneParameterPerAttributeTheFirstOfANameWinning) {
  const ZOTIType_var parent = Declare(
      "Base", {WithDefault(Attribute("Length", ZOTParmDictionary::IntegerType), factory->CreateInteger("", 1)),
               Attribute("Weight", ZOTParmDictionary::IntegerType)});
  // A computed attribute gets no parameter in the proxy.
  ZOTAttributeInfos computed = Attribute("Area", ZOTParmDictionary::IntegerType);
  computed.computed = true;
  ZOTAttributeInfos fixed = WithDefault(Attribute("Code", ZOTParmDictionary::StringType), factory->CreateString("", "A1"));
  // Not being writable must show twice on the parameter: it is constant, and its user access is
  // read-only.
  fixed.writable = false;
  // Length is declared here with 5 and in the parent with 1. The type's own attribute is met
  // first, so the proxy holds 5, while Weight still comes from the parent.
  const ZOTIType_var type = Declare(
      "Beam",
      {WithDefault(Attribute("Length", ZOTParmDictionary::IntegerType), factory->CreateInteger("", 5)), computed, fixed},
      {}, parent);
  ZOTIInstance_var proxy;
  ASSERT_EQ(Services::CreateVolatileInstanceFromType(type, proxy, nullptr), S_OK);
  EXPECT_EQ(Text(proxy, "Length"), "5");
  EXPECT_EQ(Text(proxy, "Weight"), "<unset>");
  // Asked through GetValue because Text would answer "<unset>" for a parameter that exists without
  // a value as well.
  EXPECT_FALSE(proxy->GetValue("Area"));
  const ZOTIJubParm_var code = Attr(proxy, "Code");
  ASSERT_TRUE(code);
  EXPECT_TRUE(code->IsConst());
  EXPECT_EQ(code->UserAccess(), ZOTIJubParm::ReadOnly);
  EXPECT_FALSE(Attr(proxy, "Length")->IsConst());
}

TEST_F(PLMCustomization, TakesInitialValuesByNameAndRefusesAnUnknownName) {
  const ZOTIType_var type = Declare("Bolt", {Attribute("Length", ZOTParmDictionary::IntegerType)});
  ZOTListValZOTIJubParm_var initial;
  ZOTIJubParm_var length = factory->CreateInteger("Length", 12);
  // The access is changed on the caller's parameter to show that the proxy takes it over along
  // with the value 12.
  length->SetUserAccess(ZOTIJubParm::ReadOnly);
  initial.Append(length);
  initial.Append(nullptr);   // skipped
  ZOTIInstance_var proxy;
  ASSERT_EQ(Services::CreateVolatileInstanceFromType(type, proxy, &initial), S_OK);
  EXPECT_EQ(Text(proxy, "Length"), "12");
  EXPECT_EQ(Attr(proxy, "Length")->UserAccess(), ZOTIJubParm::ReadOnly);

  // Length is still in the list and valid, yet the one unknown name refuses the whole creation and
  // leaves the output null.
  initial.Append(factory->CreateInteger("Depth", 3));
  ZOTIInstance_var refused;
  EXPECT_EQ(Services::CreateVolatileInstanceFromType(type, refused, &initial), E_INVALIDARG);
  EXPECT_FALSE(refused);
  // A null type answers E_FAIL, unlike an unknown initial name, which answers E_INVALIDARG.
  EXPECT_EQ(Services::CreateVolatileInstanceFromType(nullptr, refused, nullptr), E_FAIL);
}

// ---- copied from an object ----------------------------------------------------------------------

TEST_F(PLMCustomization, CopiesAnObjectsValuesAndItsUnsetsAsTheSwitchSays) {
  const ZOTIType_var type = Declare(
      "Shaft", {Attribute("Made", ZOTParmDictionary::DateType),
                WithDefault(Attribute("Label", ZOTParmDictionary::StringType), factory->CreateString("", "none")),
                Attribute("Length", ZOTParmDictionary::IntegerType)});
  // The order matters: the switch is set in the second pass and not removed within the loop, so
  // the pass without it has to come first.
  for (bool propagate : {false, true}) {
    SCOPED_TRACE(propagate ? "unsets propagated" : "unsets not propagated");
    if (propagate) ZOTTestEnvironment::Set("JUB_PROPAG_UNSET_FROM_INST", "1");
    ZOTCachedSwitch::ResetForTests();
    ZOTIInstance_var source;
    ASSERT_EQ(Services::CreateVolatileInstanceFromType(type, source, nullptr), S_OK);
    source->SetValue("Length", ZOTIValue_var(factory->CreateInteger("", 40)));
    // Label is unset on the source although its type has the default "none". The copy therefore
    // shows which one wins: the default when unsets are not propagated, the unset when they are.
    Attr(source, "Label")->Unset();
    ZOTIInstance_var copy;
    ASSERT_EQ(Services::CreateVolatileInstanceFromInstance(ZOTBaseUnknown_var(source), nullptr, copy, 0), S_OK);
    EXPECT_EQ(Text(copy, "Length"), "40");
    // Made has neither a value nor a default, so it is unset in the copy whatever the switch says.
    EXPECT_EQ(Text(copy, "Made"), "<unset>");
    EXPECT_EQ(Text(copy, "Label"), propagate ? "<unset>" : "none");
  }
  ZOTIInstance_var none;
  EXPECT_EQ(Services::CreateVolatileInstanceFromInstance(nullptr, nullptr, none, 0), E_FAIL);
}

TEST_F(PLMCustomization, CopiesTheExtensionsOfAnObjectInTheirOrder) {
  const ZOTIType_var deployment =
      Declare("Deployed", {WithDefault(Attribute("Site", ZOTParmDictionary::StringType), factory->CreateString("", "D"))},
              Extension(ZOTJubPLMMarks::Deployment));
  // Both extensions bring a Site, "D" and "A", so its value tells which one supplied it. Step
  // belongs to this extension alone and reveals whether it was copied.
  const ZOTIType_var applicative =
      Declare("Applied", {WithDefault(Attribute("Site", ZOTParmDictionary::StringType), factory->CreateString("", "A")),
                          Attribute("Step", ZOTParmDictionary::IntegerType)},
              Extension(ZOTJubPLMMarks::Applicative));
  const ZOTIType_var type = Declare("Frame", {Attribute("Length", ZOTParmDictionary::IntegerType)});
  ZOTIInstance_var source;
  ASSERT_EQ(Services::CreateVolatileInstanceFromType(type, source, nullptr), S_OK);
  ASSERT_EQ(Services::ExtendProxyWithType(source, deployment, nullptr), S_OK);
  ASSERT_EQ(Services::ExtendProxyWithType(source, applicative, nullptr), S_OK);

  // With 0 the copy keeps the deployment extension only; with 1 it gets the applicative one too,
  // whose "A" does not replace the "D" already there.
  for (int extensions : {0, 1}) {
    SCOPED_TRACE(extensions);
    ZOTIInstance_var copy;
    ASSERT_EQ(Services::CreateVolatileInstanceFromInstance(ZOTBaseUnknown_var(source), nullptr, copy, extensions), S_OK);
    EXPECT_EQ(Text(copy, "Site"), "D");   // the deployment extension comes first
    EXPECT_TRUE(copy->IsSupporting(deployment));
    EXPECT_EQ(copy->IsSupporting(applicative) != 0, extensions != 0);
    EXPECT_EQ(copy->GetValue("Step") != nullptr, extensions != 0);
  }
}

// ---- extensions ---------------------------------------------------------------------------------

TEST_F(PLMCustomization, ExtendsAProxyOnceWithoutRecordingTheExtensionsAttributes) {
  const ZOTIType_var type = Declare("Panel", {Attribute("Length", ZOTParmDictionary::IntegerType)});
  const ZOTIType_var coating =
      Declare("Coating", {WithDefault(Attribute("Layers", ZOTParmDictionary::IntegerType), factory->CreateInteger("", 2))},
              Extension(ZOTJubPLMMarks::Customer));
  ZOTIInstance_var proxy;
  ASSERT_EQ(Services::CreateVolatileInstanceFromType(type, proxy, nullptr), S_OK);
  const ZOTIInstanceModifiedAttributes_var record(proxy);
  // Clears what creating the proxy may have recorded, so the lists read below concern the
  // extension alone.
  record->Flush();
  EXPECT_EQ(Services::ExtendProxyWithType(proxy, coating, nullptr), S_OK);
  EXPECT_EQ(Text(proxy, "Layers"), "2");
  ZOTListValZOTUnicodeString modified;
  record->GetModifiedAttributes(modified, 0);
  EXPECT_EQ(Listed(modified), "");

  // 5 differs from the extension's default of 2, so a second extension that wrote the defaults
  // again would be noticed.
  proxy->SetValue("Layers", ZOTIValue_var(factory->CreateInteger("", 5)));
  record->Flush();
  // S_FALSE says the proxy already had the extension. It is still a success code, so a caller
  // testing with SUCCEEDED does not see the difference.
  EXPECT_EQ(Services::ExtendProxyWithType(proxy, coating, nullptr), S_FALSE);
  EXPECT_EQ(Text(proxy, "Layers"), "5");
  ZOTListValZOTUnicodeString added;
  record->GetAddedAttributes(added, 0);
  EXPECT_EQ(Listed(added), "");
  // The record was flushed after the first extension, so an empty list here means the repeated
  // call added no type.
  ZOTListValZOTIType_var types;
  record->GetAddedExtensionTypes(types, 0);
  EXPECT_EQ(types.Size(), 0);
  EXPECT_EQ(Services::ExtendProxyWithType(nullptr, coating, nullptr), E_INVALIDARG);
  EXPECT_EQ(Services::ExtendProxyWithType(proxy, nullptr, nullptr), E_INVALIDARG);
}

TEST_F(PLMCustomization, FollowsRelatedExtensionsThatNameEachOtherOnce) {
  const ZOTIType_var type = Declare("Door", {});
  // Hinged names Locked and Locked names Hinged, so following the related extensions has to stop
  // at one the proxy already supports, or it would never end.
  const ZOTIType_var first = Declare("Hinged", {Attribute("Hinges", ZOTParmDictionary::IntegerType)},
                                     Extension(ZOTJubPLMMarks::Customer, {"Locked"}));
  const ZOTIType_var second = Declare("Locked", {Attribute("Locks", ZOTParmDictionary::IntegerType)},
                                      Extension(ZOTJubPLMMarks::Customer, {"Hinged"}));
  ZOTIInstance_var proxy;
  ASSERT_EQ(Services::CreateVolatileInstanceFromType(type, proxy, nullptr), S_OK);
  // Only Hinged is asked for. Door has no attributes of its own, so Locks can only come from
  // following the related name.
  EXPECT_EQ(Services::ExtendProxyWithType(proxy, first, nullptr), S_OK);
  EXPECT_TRUE(proxy->IsSupporting(first));
  EXPECT_TRUE(proxy->IsSupporting(second));
  EXPECT_TRUE(proxy->GetValue("Locks"));
}

TEST_F(PLMCustomization, CreatesAnExtendedProxyWithItsDisciplineLeavingTheCallersValues) {
  const ZOTIType_var type = Declare("Pipe", {Attribute(ZOTJubPLMDefinitions::Attribute_Discipline, ZOTParmDictionary::StringType)});
  ZOTJubPLMMarks marks = Extension(ZOTJubPLMMarks::Customer, {"Insulated"});
  marks.discipline = "Piping";
  const ZOTIType_var piping = Declare("PipingExt", {Attribute("Bore", ZOTParmDictionary::IntegerType)}, marks);
  const ZOTIType_var insulated = Declare("Insulated", {Attribute("Thickness", ZOTParmDictionary::IntegerType)},
                                         Extension(ZOTJubPLMMarks::Customer));
  ZOTListValZOTIJubParm_var initial;
  // The caller's discipline conflicts with the extension's on purpose: the proxy must end with
  // "Piping" while this parameter still says "Other".
  initial.Append(factory->CreateString(ZOTJubPLMDefinitions::Attribute_Discipline, "Other"));
  ZOTIInstance_var proxy;
  // The related extension was already followed when the proxy was extended: the last answer is
  // S_FALSE.
  ASSERT_EQ(Services::CreateExtendedVolatileInstanceFromType(type, proxy, &initial, piping, 0), S_FALSE);
  // The discipline is neither appended to the caller's list nor written into its parameter; list
  // indexes start at 1.
  EXPECT_EQ(initial.Size(), 1);
  EXPECT_EQ(initial[1]->Value()->AsString(), "Other");
  EXPECT_EQ(Text(proxy, ZOTJubPLMDefinitions::Attribute_Discipline), "Piping");
  EXPECT_TRUE(proxy->IsSupporting(piping));
  EXPECT_TRUE(proxy->IsSupporting(insulated));
  EXPECT_TRUE(proxy->GetValue("Bore"));
  EXPECT_TRUE(proxy->GetValue("Thickness"));
}

TEST_F(PLMCustomization, RefusesASubDisciplineWhoseModelerTypeDoesNotFit) {
  const ZOTAttributeInfos discipline = Attribute(ZOTJubPLMDefinitions::Attribute_Discipline, ZOTParmDictionary::StringType);
  const ZOTIType_var modeler = Declare("Modeler", {discipline});
  const ZOTIType_var other = Declare("Other", {discipline});
  ZOTJubPLMMarks marks = Extension(ZOTJubPLMMarks::Customer);
  marks.discipline = "Sub";
  marks.subDiscipline = true;
  // The modeler type is matched by name. Both candidate types have the same Discipline attribute,
  // so only their names can decide between them.
  marks.modelerType = "Modeler";
  const ZOTIType_var sub = Declare("SubExt", {}, marks);
  ZOTIInstance_var proxy;
  EXPECT_EQ(Services::CreateExtendedVolatileInstanceFromType(other, proxy, nullptr, sub, 0), E_FAIL);
  // The refusal leaves the output null, so no half-extended proxy is handed out.
  EXPECT_FALSE(proxy);
  EXPECT_EQ(Services::CreateExtendedVolatileInstanceFromType(modeler, proxy, nullptr, sub, 0), S_OK);
  ASSERT_TRUE(proxy);
  EXPECT_EQ(Text(proxy, ZOTJubPLMDefinitions::Attribute_Discipline), "Sub");
}

TEST_F(PLMCustomization, WritesADisciplineOnlyOnAnEmptyDisciplineAttribute) {
  const ZOTIType_var type = Declare("Tank", {Attribute(ZOTJubPLMDefinitions::Attribute_Discipline, ZOTParmDictionary::StringType)});
  ZOTJubPLMMarks marks = Extension(ZOTJubPLMMarks::Customer);
  marks.discipline = "Fluid";
  const ZOTIType_var fluid = Declare("FluidExt", {}, marks);
  const ZOTIType_var plain = Declare("PlainExt", {}, Extension(ZOTJubPLMMarks::Customer));
  struct Case {
    const char* before;
    const char* after;
  };
  // An empty discipline takes "Fluid" and a filled one keeps "Gas". Both answer S_OK, so the
  // result code does not tell whether anything was written.
  for (const Case& c : {Case{"", "Fluid"}, Case{"Gas", "Gas"}}) {
    SCOPED_TRACE(c.before);
    ZOTIInstance_var proxy;
    ASSERT_EQ(Services::CreateVolatileInstanceFromType(type, proxy, nullptr), S_OK);
    proxy->SetValue(ZOTJubPLMDefinitions::Attribute_Discipline, ZOTIValue_var(factory->CreateString("", c.before)));
    // Forgets the SetValue just made; otherwise Discipline could be listed below as modified by
    // the test itself. The empty list then shows that the service's own write is not recorded.
    ZOTIInstanceModifiedAttributes_var(proxy)->Flush();
    EXPECT_EQ(Services::ExtendProxyWithDiscipline(proxy, fluid), S_OK);
    EXPECT_EQ(Text(proxy, ZOTJubPLMDefinitions::Attribute_Discipline), c.after);
    ZOTListValZOTUnicodeString modified;
    ZOTIInstanceModifiedAttributes_var(proxy)->GetModifiedAttributes(modified, 0);
    EXPECT_EQ(Listed(modified), "");
    // An extension whose marks carry no discipline is refused, since there is nothing to write.
    EXPECT_EQ(Services::ExtendProxyWithDiscipline(proxy, plain), E_INVALIDARG);
  }
}

// ---- the rule context ---------------------------------------------------------------------------

TEST_F(PLMCustomization, PropagatesTheFactsDisciplineTypeAndPolicyAsAsked) {
  const ZOTIType_var type = Declare("Valve", {Attribute(ZOTJubPLMDefinitions::Attribute_Discipline, ZOTParmDictionary::StringType),
                                              Attribute(ZOTJubPLMDefinitions::Attribute_Policy, ZOTParmDictionary::StringType)});
  // The fact gets its discipline and policy as initial values, while the third propagated value,
  // CustoType, is the name of its type.
  ZOTListValZOTIJubParm_var initial;
  initial.Append(factory->CreateString(ZOTJubPLMDefinitions::Attribute_Discipline, "Hydraulics"));
  initial.Append(factory->CreateString(ZOTJubPLMDefinitions::Attribute_Policy, "Released"));
  ZOTIInstance_var fact;
  ASSERT_EQ(Services::CreateVolatileInstanceFromType(type, fact, &initial), S_OK);
  struct Case {
    int discipline, custoType, policy;
    const char* expected;
  };
  // Each flag governs one value. With 0, 1, 0 only the type name "Valve" arrives, although the
  // fact has the other two values as well.
  const Case cases[] = {{1, 1, 1, "Hydraulics|Valve|Released"}, {0, 1, 0, "<unset>|Valve|<unset>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // Each case needs a new context, or the values propagated by the first would still be there
    // when the second expects "<unset>".
    const ZOTIInstance_var context = ZOTJubExprServices::CreateInternalVolatileInstance("Parameters", nullptr, 0);
    EXPECT_EQ(Services::PropagateFactAttributeToBRContext(fact, context, c.discipline, c.custoType, c.policy), S_OK);
    EXPECT_EQ(Text(context, "Discipline") + "|" + Text(context, "CustoType") + "|" + Text(context, "Policy"),
              c.expected);
  }
  // The fact is passed as the context only to have a non-null one, so the refusal comes from the
  // null fact.
  EXPECT_EQ(Services::PropagateFactAttributeToBRContext(nullptr, fact, 1, 1, 1), E_INVALIDARG);
}

}  // namespace
