// The providers of attributes: the generic attributes of any instance, the current date of the
// rule context, and the attributes computed and written by business rules; each asked directly
// and through the attribute read and write by name, which makes the provider an attribute
// description names.
#include "BRulesTestSupport.h"

#include "ZOTBRAttributeAccess.h"
#include "ZOTBRUtilities.h"
#include "ZOTBRuleImplementation.h"
#include "ZOTFillDictionary.h"
#include "ZOTGoxAttributeAccess.h"
#include "ZOTIChildrenAccess.h"
#include "ZOTIJubExpression.h"
#include "ZOTJubDescribedType.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubType.h"
#include "ZOTParmDictionary.h"
#include "ZOTSession.h"
#include "ZOTTime.h"
#include "ZOTWibAccessorsMgt.h"

#include <string>
#include <vector>

namespace {

using namespace brules_test;

// What the listeners of an instance are told of its attributes.
class ChangeListener : public ZOTIInstanceListener {
public:
  void Notify(ZOTIInstance*, const ZOTInstanceNotice& notice) override {
    if (notice.kind == ZOTInstanceNotice::AttributeChanged) changed.push_back(notice.name.ConvertToUTF8());
  }
  std::vector<std::string> changed;

protected:
  ~ChangeListener() override = default;
};

// A host object with user information: a comment and nothing else.
class CommentedObject : public ZOTUserInfoWithoutLinks<ZOTIAllowUserInfo>, public ZOTIInstance {
public:
  ZOTIType_var Type() override { return ZOTIType_var(ZOTParmDictionary::FeatureType); }
  ZOTIValue_var GetValue(const ZOTUnicodeString&) override { return nullptr; }
  HRESULT SetValue(const ZOTUnicodeString&, const ZOTIValue_var&) override { return E_NOTIMPL; }
  ZOTUnicodeString GetComment() override { return comment; }
  void SetComment(const ZOTUnicodeString& text) override { comment = text; }
  ZOTUnicodeString comment = "first";

protected:
  ~CommentedObject() override = default;
};

class AttributeProviders : public BRulesTest {
protected:
  void SetUp() override {
    BRulesTest::SetUp();
    ZOTJubMethodDictionary::DeleteStaticMethodDictionary();
    ZOTJubRegisterTypeLibraries();
    ZOTJubMethodDictionary::GetMethodDictionary()->Methods();
    services = ZOTBRGlobalFunctions::GetBRExecutionServicesLevel1();
    ASSERT_TRUE(services);
    factory = ZOTParmDictionary::GetVolatileFactory();
  }
  void TearDown() override {
    ZOTSetCurrentTimeSource(nullptr);
    ZOTSession::GetPtrSession()->GetInteractiveEnvironment()->Clear();
    ZOTJubMethodDictionary::DeleteStaticMethodDictionary();
  }

  // The provider of that name, made as the object modeler makes it.
  template <class I>
  static ZOTVar<I> Provider(const char* name) {
    void* made = nullptr;
    EXPECT_EQ(ZOTInstantiateComponent(name, I::ClassIID(), &made), S_OK) << name;
    return ZOTVar<I>::Adopt(static_cast<I*>(made));
  }
  static ZOTIInstance_var Volatile(const char* name, const ZOTIType_var& type = nullptr) {
    return ZOTJubExprServices::CreateInternalVolatileInstance(name, type, 0);
  }
  static std::string Shown(const ZOTIValue_var& value) {
    const ZOTIJubParm_var parm(value);
    if (!value) return "<null>";
    if (!parm) return "<no parameter>";
    return parm->IsSet() ? parm->Show().ConvertToUTF8() : "<unset>";
  }
  // The object an object parameter holds, as an instance.
  static ZOTIInstance_var Held(const ZOTIValue_var& value) {
    const ZOTIJubParm_var parm(value);
    return parm && parm->IsSet() ? ZOTIInstance_var(parm->Value()->AsObject()) : nullptr;
  }
  ZOTIValue_var String(const char* text) { return ZOTIValue_var(factory->CreateString("", text)); }
  ZOTIValue_var Real(double value) { return ZOTIValue_var(factory->CreateReal("", value)); }

  // The type Panel: two lengths and Ratio, computed by the rules; the fact of that type.
  ZOTIInstance_var Panel() {
    ZOTListValZOTAttributeInfos attributes;
    for (const char* name : {"Width", "Height", "Ratio"}) {
      ZOTAttributeInfos infos;
      infos.type = ZOTIJubType_var(ZOTParmDictionary::RealType);
      infos.name = infos.displayName = name;
      infos.flags[2] = 1;
      if (std::string(name) == "Ratio") infos.access = "ZOTGoxComputedAttribute";
      attributes.push_back(infos);
    }
    panelType = ZOTIType_var(ZOTJubDescribedType::Declare("Panel", nullptr, attributes));
    ZOTIInstance_var panel;
    EXPECT_EQ(services->CreateVolatileInstanceFromType(panelType, panel, nullptr), S_OK);
    if (panel) {
      EXPECT_EQ(panel->SetValue("Width", Real(6)), S_OK);
      EXPECT_EQ(panel->SetValue("Height", Real(4)), S_OK);
    }
    return panel;
  }
  // The family of the computed attributes of Panel: the scripts of the openings given.
  void Rules(const std::vector<std::pair<std::string, std::string>>& scripts) {
    const std::string k = knowledge.Folder("K");
    std::string family;
    for (const auto& [opening, body] : scripts) {
      family += Script("OpeningID=\"" + opening + "\" ScriptName=\"" + opening + "Rule\" Type=\"Panel\"");
      knowledge.WriteScript(k, opening + "Rule", body);
    }
    knowledge.WriteFamilyFile(k, "Family", Scripts(family));
    knowledge.UsePath({k});
    // The families read so far go with the dictionaries.
    ZOTJubExprServices::FlushDictionaries();
    ZOTJubMethodDictionary::GetMethodDictionary()->Methods();
  }

  ZOTIBRExecutionServices_var services;
  ZOTIJubParmFactory_var factory;
  ZOTIType_var panelType;
};

// ---- the generic attributes -----------------------------------------------------------------

TEST_F(AttributeProviders, GenericAttributesOfAnInstanceWithoutOwnerComponentsOrUserInformation) {
  const ZOTIAttributeAccess_var access = Provider<ZOTIAttributeAccess>("ZOTGoxAttributeAccess");
  ASSERT_TRUE(access);
  const ZOTBaseUnknown_var lone(Volatile("Lone"));
  EXPECT_EQ(access->Read(lone, "Owner"), nullptr);
  EXPECT_EQ(access->Write(lone, "Owner", String("x")), E_ACCESSDENIED);
  // No components: an empty list, not null.
  const ZOTIList_var children(access->Read(lone, "Children"));
  ASSERT_TRUE(children);
  EXPECT_EQ(children->Size(), 0);
  // No user information: no comment to read, and a write that fails instead of throwing.
  EXPECT_EQ(access->Read(lone, "UserInfoComment"), nullptr);
  EXPECT_EQ(access->Write(lone, "UserInfoComment", String("note")), E_FAIL);
  // Names the provider does not serve, and missing arguments.
  EXPECT_EQ(access->Read(lone, "Colour"), nullptr);
  EXPECT_EQ(access->Write(lone, "Colour", String("red")), E_INVALIDARG);
  EXPECT_EQ(access->Read(nullptr, "Name"), nullptr);
  EXPECT_EQ(access->Write(nullptr, "Name", String("x")), E_FAIL);
  EXPECT_EQ(access->Write(lone, "Name", nullptr), E_FAIL);
}

TEST_F(AttributeProviders, WritingNameRenamesAndNotifiesTheChangeOfName) {
  const ZOTIAttributeAccess_var access = Provider<ZOTIAttributeAccess>("ZOTGoxAttributeAccess");
  ASSERT_TRUE(access);
  const ZOTIInstance_var box = Volatile("Box");
  const ZOTVar<ChangeListener> listener = ZOTMakeNew<ChangeListener>();
  ASSERT_EQ(box->AddInstanceListener(ZOTIInstanceListener_var(listener.get())), S_OK);
  EXPECT_EQ(access->Write(ZOTBaseUnknown_var(box), "Name", String("Crate")), S_OK);
  EXPECT_EQ(box->GetLogicalName().ConvertToUTF8(), "Crate");
  EXPECT_EQ(Shown(access->Read(ZOTBaseUnknown_var(box), "Name")), "Crate");
  EXPECT_EQ(listener->changed, std::vector<std::string>{"Name"});
  // A value that does not read as a text renames nothing and tells no one.
  EXPECT_TRUE(FAILED(access->Write(ZOTBaseUnknown_var(box), "Name", ZOTIValue_var(factory->CreateParm(
                                                                  ZOTParmDictionary::StringType, "")))));
  EXPECT_EQ(box->GetLogicalName().ConvertToUTF8(), "Crate");
  EXPECT_EQ(listener->changed.size(), 1u);
  box->RemoveInstanceListener(ZOTIInstanceListener_var(listener.get()));
}

TEST_F(AttributeProviders, ChildrenOwnerAndCommentOfInstancesThatHaveThem) {
  const ZOTIAttributeAccess_var access = Provider<ZOTIAttributeAccess>("ZOTGoxAttributeAccess");
  ASSERT_TRUE(access);
  const ZOTIInstance_var father = Volatile("Father"), child = Volatile("Child");
  ASSERT_EQ(ZOTIChildrenAccess_var(father)->AddComponent(ZOTBaseUnknown_var(child)), S_OK);
  const ZOTIList_var children(access->Read(ZOTBaseUnknown_var(father), "Children"));
  ASSERT_TRUE(children);
  ASSERT_EQ(children->Size(), 1);
  ZOTBaseUnknown_var item;
  ASSERT_EQ(children->GetItem(1, item), S_OK);
  EXPECT_EQ(ZOTIInstance_var(item).get(), child.get());
  // The child's owner is its father, handed out as the value it answers or in an object parameter.
  const ZOTIValue_var owner = access->Read(ZOTBaseUnknown_var(child), "Owner");
  ASSERT_TRUE(owner);
  const ZOTIInstance_var ownerInstance = Held(owner) ? Held(owner) : ZOTIInstance_var(owner);
  EXPECT_EQ(ownerInstance.get(), father.get());

  const ZOTVar<CommentedObject> commented = ZOTMakeNew<CommentedObject>();
  const ZOTBaseUnknown_var object(static_cast<ZOTIInstance*>(commented.get()));
  EXPECT_EQ(Shown(access->Read(object, "UserInfoComment")), "first");
  EXPECT_EQ(access->Write(object, "UserInfoComment", String("second")), S_OK);
  EXPECT_EQ(commented->comment.ConvertToUTF8(), "second");
}

TEST_F(AttributeProviders, PrimaryAndModelerTypesShownAsInstances) {
  const ZOTIAttributeAccess_var access = Provider<ZOTIAttributeAccess>("ZOTGoxAttributeAccess");
  ASSERT_TRUE(access);
  const ZOTIJubType_var vendor = ZOTJubDescribedType::Declare("VendorPart", nullptr, {});
  const ZOTIJubType_var custom = ZOTJubDescribedType::Declare("CustomPart", vendor, {});
  ASSERT_TRUE(vendor && custom);
  const ZOTIInstance_var part = Volatile("P", ZOTIType_var(custom));
  // Without a delivered type above it, no modeler type.
  EXPECT_EQ(access->Read(ZOTBaseUnknown_var(part), "ModelerType"), nullptr);
  ZOTJubPLMMarks marks;
  marks.delivered = true;
  ZOTJubAsTypeImpl(vendor.get())->SetPLMMarks(marks);

  const ZOTIInstance_var primary = Held(access->Read(ZOTBaseUnknown_var(part), "PrimaryType"));
  const ZOTIInstance_var modeler = Held(access->Read(ZOTBaseUnknown_var(part), "ModelerType"));
  ASSERT_TRUE(primary && modeler);
  EXPECT_EQ(ZOTIAlias_var(primary)->GetAlias().ConvertToUTF8(), "CustomPart");
  EXPECT_EQ(ZOTIAlias_var(modeler)->GetAlias().ConvertToUTF8(), "VendorPart");
  // A delivered type is its own modeler type.
  const ZOTIInstance_var delivered = Volatile("V", ZOTIType_var(vendor));
  EXPECT_EQ(ZOTIAlias_var(Held(access->Read(ZOTBaseUnknown_var(delivered), "ModelerType")))->GetAlias().ConvertToUTF8(),
            "VendorPart");
}

TEST_F(AttributeProviders, AnAttributeDescriptionThatNamesTheProviderIsReadAndWrittenThroughIt) {
  ZOTAttributeInfos name;
  name.type = ZOTIJubType_var(ZOTParmDictionary::StringType);
  name.name = name.displayName = "Name";
  name.access = "ZOTGoxAttributeAccess";
  ZOTAttributeInfos broken = name;
  broken.name = broken.displayName = "Broken";
  broken.access = "NoSuchProvider";
  const ZOTIType_var type(ZOTJubDescribedType::Declare("Labelled", nullptr, ZOTListValZOTAttributeInfos{name, broken}));
  const ZOTIInstance_var labelled = Volatile("Tag", type);
  const ZOTBaseUnknown_var object(labelled);
  // A volatile instance has no logical name until it is given one.
  EXPECT_EQ(Shown(ZOTJubSharedServices::GetValue(object, "Name")), "");
  EXPECT_EQ(ZOTJubSharedServices::SetValue(object, "Name", String("Label")), S_OK);
  EXPECT_EQ(labelled->GetLogicalName().ConvertToUTF8(), "Label");
  EXPECT_EQ(Shown(ZOTJubSharedServices::GetValue(object, "Name")), "Label");
  // A provider that cannot be made serves nothing.
  EXPECT_EQ(ZOTJubSharedServices::GetValue(object, "Broken"), nullptr);
  EXPECT_EQ(ZOTJubSharedServices::SetValue(object, "Broken", String("x")), E_FAIL);
}

// ---- the current date of the rule context ------------------------------------------------------

TEST_F(AttributeProviders, EachReadOfCurrentDateIsANewDateOfTheMomentOfTheRead) {
  ZOTIInstance_var context;
  ASSERT_EQ(services->GenerateBRContext("Parameters", "", {}, context), S_OK);
  std::int64_t now = 1700000000;
  ZOTSetCurrentTimeSource([&now] { return now; });
  const ZOTIValue_var first = ZOTJubSharedServices::GetValue(ZOTBaseUnknown_var(context), "CurrentDate");
  now += 90;
  const ZOTIValue_var second = ZOTJubSharedServices::GetValue(ZOTBaseUnknown_var(context), "CurrentDate");
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(first->Kind(), ZOTJubValueKind::Date);
  EXPECT_EQ(first->AsTime(), 1700000000);
  EXPECT_EQ(second->AsTime(), 1700000090);
  // On the clock itself the second is not earlier.
  ZOTSetCurrentTimeSource(nullptr);
  const ZOTIValue_var third = ZOTJubSharedServices::GetValue(ZOTBaseUnknown_var(context), "CurrentDate");
  const ZOTIValue_var fourth = ZOTJubSharedServices::GetValue(ZOTBaseUnknown_var(context), "CurrentDate");
  ASSERT_TRUE(third && fourth);
  EXPECT_GE(fourth->AsTime(), third->AsTime());
  // It cannot be written; the provider serves nothing else.
  EXPECT_EQ(ZOTJubSharedServices::SetValue(ZOTBaseUnknown_var(context), "CurrentDate", first), E_INVALIDARG);
  const ZOTIAttributeAccess_var access = Provider<ZOTIAttributeAccess>("ZOTBRAttributeAccess");
  ASSERT_TRUE(access);
  EXPECT_EQ(access->Read(ZOTBaseUnknown_var(context), "Message"), nullptr);
  EXPECT_EQ(access->Read(nullptr, "CurrentDate"), nullptr);
}

// ---- computed attributes ------------------------------------------------------------------------

TEST_F(AttributeProviders, ComputingWithoutARuleGivesNull) {
  const ZOTIInstance_var panel = Panel();
  ASSERT_TRUE(panel);
  Rules({});
  const ZOTIAttributeComputed_var computed = Provider<ZOTIAttributeComputed>("ZOTGoxComputedAttribute");
  ASSERT_TRUE(computed);
  EXPECT_EQ(computed->Compute(ZOTBaseUnknown_var(panel), "Ratio", ZOTParmDictionary::RealType), nullptr);
  EXPECT_EQ(ZOTJubSharedServices::GetValue(ZOTBaseUnknown_var(panel), "Ratio"), nullptr);
  EXPECT_EQ(computed->Compute(nullptr, "Ratio", ZOTParmDictionary::RealType), nullptr);
  EXPECT_EQ(computed->Compute(ZOTBaseUnknown_var(panel), "Ratio", nullptr), nullptr);
}

TEST_F(AttributeProviders, ARuleThatSetsTheComputedValueGivesAParameterOfTheAttributesType) {
  const ZOTIInstance_var panel = Panel();
  ASSERT_TRUE(panel);
  Rules({{ZOTBRUtilities::BRID_INFRAComputedAttribute,
          "if Parameters->GetAttributeString(\"AttributeName\") == \"Ratio\" {\n"
          "  Parameters->SetAttributeReal(\"ComputedValue\", ThisObject.Width / ThisObject.Height)\n}"}});
  const ZOTIValue_var ratio = ZOTJubSharedServices::GetValue(ZOTBaseUnknown_var(panel), "Ratio");
  const ZOTIJubParm_var parm(ratio);
  ASSERT_TRUE(parm);
  EXPECT_TRUE(parm->Type()->Isa(ZOTIJubType_var(ZOTParmDictionary::RealType)));
  ASSERT_TRUE(parm->IsSet());
  EXPECT_DOUBLE_EQ(ratio->AsReal(), 1.5);
  // Computed again at each read, never kept.
  ASSERT_EQ(panel->SetValue("Height", Real(3)), S_OK);
  EXPECT_DOUBLE_EQ(ZOTJubSharedServices::GetValue(ZOTBaseUnknown_var(panel), "Ratio")->AsReal(), 2.0);
  // The rule was asked for another attribute: the output stays unvalued.
  const ZOTIAttributeComputed_var computed = Provider<ZOTIAttributeComputed>("ZOTGoxComputedAttribute");
  const ZOTIJubParm_var other(computed->Compute(ZOTBaseUnknown_var(panel), "Area", ZOTParmDictionary::RealType));
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->IsSet());
}

TEST_F(AttributeProviders, ARuleThatReadsTheAttributeItComputesGetsNullInsteadOfComputingForever) {
  const ZOTIInstance_var panel = Panel();
  ASSERT_TRUE(panel);
  Rules({{ZOTBRUtilities::BRID_INFRAComputedAttribute, "Parameters->SetAttributeReal(\"ComputedValue\", ThisObject.Ratio + 1)"}});
  const ZOTIValue_var ratio = ZOTJubSharedServices::GetValue(ZOTBaseUnknown_var(panel), "Ratio");
  // The inner read fails the rule; the outer computation answers null, and nothing is left running.
  EXPECT_EQ(ratio, nullptr);
  Rules({{ZOTBRUtilities::BRID_INFRAComputedAttribute, "Parameters->SetAttributeReal(\"ComputedValue\", 7)"}});
  const ZOTIValue_var again = ZOTJubSharedServices::GetValue(ZOTBaseUnknown_var(panel), "Ratio");
  ASSERT_TRUE(again);
  EXPECT_DOUBLE_EQ(again->AsReal(), 7.0);
}

TEST_F(AttributeProviders, WritingAComputedAttributeRunsTheWriteRuleOrFails) {
  const ZOTIInstance_var panel = Panel();
  ASSERT_TRUE(panel);
  Rules({{ZOTBRUtilities::BRID_INFRAComputedAttribute, "Parameters->SetAttributeReal(\"ComputedValue\", 1)"}});
  const ZOTBaseUnknown_var object(panel);
  // No write rule.
  EXPECT_EQ(ZOTJubSharedServices::SetValue(object, "Ratio", Real(2)), E_INVALIDARG);
  const ZOTIAttributeComputed_var computed = Provider<ZOTIAttributeComputed>("ZOTGoxComputedAttribute");
  ASSERT_TRUE(computed);
  EXPECT_EQ(computed->Write(object, "Ratio", ZOTParmDictionary::RealType, nullptr), E_FAIL);
  EXPECT_EQ(computed->Write(nullptr, "Ratio", ZOTParmDictionary::RealType, Real(2)), E_FAIL);

  // A write rule that keeps the height and sets the width from the ratio written.
  Rules({{ZOTBRUtilities::BRID_INFRAComputedAttributeWrite,
          "if Parameters->GetAttributeString(\"AttributeName\") == \"Ratio\" {\n"
          "  ThisObject.Width = Parameters->GetAttributeReal(\"InputValue\") * ThisObject.Height\n}"}});
  EXPECT_EQ(ZOTJubSharedServices::SetValue(object, "Ratio", Real(2)), S_OK);
  EXPECT_DOUBLE_EQ(panel->GetValue("Width")->AsReal(), 8.0);
  // A write rule that fails answers E_INVALIDARG.
  Rules({{ZOTBRUtilities::BRID_INFRAComputedAttributeWrite, "ThisObject.Width = = 1"}});
  EXPECT_EQ(ZOTJubSharedServices::SetValue(object, "Ratio", Real(3)), E_INVALIDARG);
}

}  // namespace
