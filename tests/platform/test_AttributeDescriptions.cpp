// Types that describe attributes, their subtypes, and the host instances whose attribute values
// the shared services read and write.
#include <gtest/gtest.h>

#include "ZOTIAttributesDescription.h"
#include "ZOTEnv.h"
#include "ZOTJubDescribedType.h"
#include "ZOTJubObjectServices.h"
#include "ZOTJubHostInstance.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubUsrFactory.h"
#include "ZOTParmDictionary.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Text = ZOTUnicodeString;

// Each test starts from an emptied dictionary that holds Box (Width:Length, Label:String) and its
// subtype Crate (Label:Integer, Depth:Length). The tests query the descriptions directly, then
// reach the same data through the shared services, and finally through host instances built on
// Crate or Box. The redeclared Label is what tells the subtype's own attributes from the inherited
// ones, so changing its type here changes the expectations of nearly every test below.
class AttributeDescriptions : public ::testing::Test {
protected:
  void SetUp() override {
    ZOTParmDictionary::ResetForTests();
    // Each row is the attribute's type, its name and its display name. Box has to exist before
    // Crate, which takes the handle as its parent.
    box = ZOTJubDescribedType::Declare("Box", nullptr,
                                       {{ZOTParmDictionary::LengthType, "Width", "Largeur"},
                                        {ZOTParmDictionary::StringType, "Label", "Etiquette"}});
    // The subtype redeclares Label as an Integer and adds Depth.
    crate = ZOTJubDescribedType::Declare("Crate", box,
                                         {{ZOTParmDictionary::IntegerType, "Label", "Numero"},
                                          {ZOTParmDictionary::LengthType, "Depth", "Profondeur"}});
  }
  // Flattens a description into "name:type" strings in the order List gives them. With inherited
  // at 0 only the type's own attributes come back, with 1 those of its parents follow.
  static std::vector<std::string> Names(const ZOTIJubType_var& type, int inherited) {
    ZOTListValZOTAttributeInfos list;
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
    // void.
    EXPECT_EQ(ZOTIAttributesDescription_var(type)->List(&list, inherited), S_OK);
    std::vector<std::string> names;
    for (const ZOTAttributeInfos& infos : list) names.push_back(infos.name.ConvertToUTF8() + ":" + infos.type->Name().ConvertToUTF8());
    return names;
  }
  ZOTIJubType_var box, crate;
};

// Being described is a property of the ancestry: Pallet gets it from Box, whereas Plain, created
// beside Box under the same super type, does not.
TEST_F(AttributeDescriptions, OnlyTypesCreatedWithDescriptionsOrUnderOneDescribeAttributes) {
  ASSERT_TRUE(box);
  ASSERT_TRUE(crate);
  ZOTIType_var plain, under;
  ZOTITypeDictionary_var dictionary = ZOTGlobalFunctions::GetTypeDictionary();
  ASSERT_EQ(dictionary->CreateType("Plain", "Plain", ZOTIType_var(box->SuperType()), plain, nullptr, nullptr), S_OK);
  ASSERT_EQ(dictionary->CreateType("Pallet", "Pallet", ZOTIType_var(box), under, nullptr, nullptr), S_OK);
  EXPECT_FALSE(ZOTIAttributesDescription_var(plain));
  // A built-in value type has no description either, so the conversion to the description handle
  // gives null.
  EXPECT_FALSE(ZOTIAttributesDescription_var(ZOTIJubType_var(ZOTParmDictionary::RealType)));
  EXPECT_TRUE(ZOTIAttributesDescription_var(box));
  // A subtype created without descriptions of its own describes what it inherits.
  EXPECT_EQ(Names(ZOTIJubType_var(under), 1), (std::vector<std::string>{"Width:Length", "Label:String"}));
  // An empty list is still a success: Names expects S_OK from List here too, so callers can't take
  // "no attributes of its own" for a failure.
  EXPECT_TRUE(Names(ZOTIJubType_var(under), 0).empty());
  // Declaring again answers the type already there.
  EXPECT_EQ(ZOTJubDescribedType::Declare("Box", nullptr, {}).get(), box.get());
}

// The full list keeps both Labels. Hiding happens in the lookup by name, which answers the
// subtype's entry; this is why own attributes must come before inherited ones.
TEST_F(AttributeDescriptions, ASubtypeListsItsOwnAttributesFirstAndHidesRedeclaredOnes) {
  EXPECT_EQ(Names(crate, 0), (std::vector<std::string>{"Label:Integer", "Depth:Length"}));
  EXPECT_EQ(Names(crate, 1),
            (std::vector<std::string>{"Label:Integer", "Depth:Length", "Width:Length", "Label:String"}));
  // A null list is refused with E_FAIL and not dereferenced.
  EXPECT_EQ(ZOTIAttributesDescription_var(crate)->List(nullptr, 1), E_FAIL);

  // Each row is looked up on Crate, either by name or by display name. The two keys never stand in
  // for each other: "Largeur" finds Width only as a display name, and "Width" is not found as one.
  struct Case {
    const char* wanted;
    bool byDisplayName;
    const char* name;   // null: not found
    const char* type;
  } cases[] = {
      {"Width", false, "Width", "Length"},      // inherited
      {"Label", false, "Label", "Integer"},     // the subtype's own
      {"Largeur", true, "Width", "Length"},
      {"Numero", true, "Label", "Integer"},
      {"Etiquette", true, "Label", "String"},   // the parent's display name is still reachable
      {"Largeur", false, nullptr, nullptr},     // a display name is no name
      {"Width", true, nullptr, nullptr},
      {"Height", false, nullptr, nullptr},
  };
  ZOTIAttributesDescription_var description(crate);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wanted);
    // Starts from a non-null junk address, so that a failing lookup which forgets to write its
    // output is caught by the null check below. The address is never dereferenced.
    ZOTAttributeInfos* raw = reinterpret_cast<ZOTAttributeInfos*>(&description);   // must be overwritten
    const HRESULT hr = c.byDisplayName ? description->FindByNLSName(c.wanted, raw) : description->FindByName(c.wanted, raw);
    // The caller owns the infos a lookup returns. Ownership is taken only where a find is
    // expected, since in the other cases raw could still be the junk address, and deleting that
    // would crash.
    std::unique_ptr<ZOTAttributeInfos> found(c.name ? raw : nullptr);
    if (!c.name) {
      EXPECT_EQ(hr, E_FAIL);
      EXPECT_EQ(raw, nullptr);
      continue;
    }
    EXPECT_EQ(hr, S_OK);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, c.name);
    EXPECT_EQ(found->type->Name(), c.type);
  }
}

// The lookup climbs from the given type to its parents and never down: Depth is found from Crate
// but not from Box, although a subtype of Box has it.
TEST_F(AttributeDescriptions, TheSharedServicesFindTheAttributeOfADescribedType) {
  ZOTAttributeInfos* infos = nullptr;
  // Set to Box beforehand so that the test can see the successful call clear it.
  ZOTIJubType_var precise = box;
  EXPECT_EQ(ZOTJubSharedServices::FindAttributeAndPreciseTypeFromNameAndType("Depth", crate, infos, precise), S_OK);
  // Takes ownership but leaves the address in infos, so the failing call below has a stale pointer
  // to reset to null.
  std::unique_ptr<ZOTAttributeInfos> owned(infos);
  ASSERT_TRUE(owned);
  EXPECT_EQ(owned->type->Name(), "Length");
  EXPECT_FALSE(precise);
  EXPECT_EQ(ZOTJubSharedServices::FindAttributeAndPreciseTypeFromNameAndType("Depth", box, infos, precise), E_FAIL);
  EXPECT_EQ(infos, nullptr);
  // A type without a description fails the same way as an unknown attribute name.
  EXPECT_EQ(ZOTJubSharedServices::FindAttributeAndPreciseTypeFromNameAndType(
                "Width", ZOTParmDictionary::RealType, infos, precise),
            E_FAIL);
}

// Follows an attribute from creation through write, read, transfer between instances and refusal.
// Crate lists four entries but yields one parameter per distinct name, so there is a single Label.
TEST_F(AttributeDescriptions, AHostInstanceHoldsOneUnsetParameterPerDescribedAttribute) {
  auto instance = ZOTMakeNew<ZOTJubHostInstance>("Crate.1", ZOTIType_var(crate));
  const ZOTBaseUnknown_var object(instance.get());
  // The service answers the very type object the instance was built with, hence the comparison of
  // pointers.
  EXPECT_EQ(ZOTJubSharedServices::Type(object).get(), crate.get());
  EXPECT_EQ(ZOTIAlias_var(object)->GetAlias(), "Crate.1");
  // The redeclared Label is the subtype's Integer; the parent's String one is hidden.
  ZOTIJubParm_var label = instance->Attribute("Label");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->Type()->Name(), "Integer");
  EXPECT_FALSE(label->IsSet());

  // Written and read back through the shared services, as the attribute evaluation does.
  const ZOTIJubInst_var width = ZOTJubUsrFactory::Current()->Bind(ZOTParmDictionary::LengthType, 0.25);
  EXPECT_EQ(ZOTJubSharedServices::SetValue(object, "Width", ZOTIValue_var(width)), S_OK);
  ZOTIJubParm_var read(ZOTJubSharedServices::GetValue(object, "Width"));
  ASSERT_TRUE(read);
  // The read hands out the instance's own parameter and not a copy. Whoever keeps the result
  // therefore sees later writes to the attribute.
  EXPECT_EQ(read.get(), instance->Attribute("Width").get());
  EXPECT_DOUBLE_EQ(read->Value()->AsReal(), 0.25);

  // An attribute parameter of another instance hands over its value, an unset one unsets.
  auto other = ZOTMakeNew<ZOTJubHostInstance>("Crate.2", ZOTIType_var(crate));
  const ZOTBaseUnknown_var otherObject(other.get());
  EXPECT_EQ(ZOTJubSharedServices::SetValue(otherObject, "Width", ZOTJubSharedServices::GetValue(object, "Width")), S_OK);
  EXPECT_DOUBLE_EQ(other->Attribute("Width")->Value()->AsReal(), 0.25);
  // Depth was never written on the first instance, so its parameter exists but is unset. Writing
  // it succeeds and takes away the 0.25 stored just before.
  EXPECT_EQ(ZOTJubSharedServices::SetValue(otherObject, "Width", ZOTJubSharedServices::GetValue(object, "Depth")), S_OK);
  EXPECT_FALSE(other->Attribute("Width")->IsSet());

  // Refusals leave the attribute as it was.
  struct Refusal {
    const char* name;
    ZOTIValue_var value;
  } refusals[] = {
      {"Height", ZOTIValue_var(width)},                                          // not described
      {"Label", ZOTIValue_var(ZOTJubUsrFactory::Current()->Bind(Text("x")))},   // a text is no Integer
      {"Label", nullptr},
  };
  // Gives Label a known value first; without it, a refused write that cleared or changed the
  // attribute could go unnoticed.
  instance->Attribute("Label")->Valuate(7);
  // The three refusals differ: an unknown name, a value of the wrong type, and a null value. Null
  // is not a way to unset an attribute; an unset parameter is, as shown above.
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(ZOTJubSharedServices::SetValue(object, r.name, r.value), E_FAIL);
    EXPECT_EQ(instance->Attribute("Label")->Value()->AsInteger(), 7);
  }
  EXPECT_FALSE(ZOTJubSharedServices::GetValue(object, "Height"));
}

// What the business rules read of instances and types: an attribute's text (failing while it
// is unset), the dump of the attributes, the fact type and the super types.
TEST_F(AttributeDescriptions, BusinessRulesReadTextsDumpsAndSuperTypes) {
  auto instance = ZOTMakeNew<ZOTJubHostInstance>("Crate.1", ZOTIType_var(crate));
  const ZOTBaseUnknown_var object(instance.get());
  // Filled beforehand to show that a failing read empties the text, so callers can't go on with an
  // old value.
  Text text = "old";
  EXPECT_EQ(ZOTIValue_var(instance->Attribute("Label"))->ReadAsString(text), E_FAIL);
  EXPECT_EQ(text, "");
  instance->Attribute("Label")->Valuate(7);
  EXPECT_EQ(ZOTIValue_var(instance->Attribute("Label"))->ReadAsString(text), S_OK);
  EXPECT_EQ(text, "7");
  EXPECT_EQ(ZOTIValue_var(ZOTJubUsrFactory::Current()->Bind(Text("Steel")))->ReadAsString(text), S_OK);
  EXPECT_EQ(text, "Steel");

  // The dump has one line per attribute, each with the given indent, own attributes before
  // inherited ones and no line break at the end. Unset attributes keep their line with nothing
  // after the equals sign, and the parent's hidden Label does not appear.
  EXPECT_EQ(ZOTJubInspectObject::InspectObject(object, text, "  "), S_OK);
  EXPECT_EQ(text, "  Label = 7\n  Depth = \n  Width = ");
  // A type is no instance, so there is nothing to dump, and the text of the previous dump is
  // cleared.
  EXPECT_EQ(ZOTJubInspectObject::InspectObject(ZOTBaseUnknown_var(crate), text, ""), E_FAIL);
  EXPECT_EQ(text, "");

  EXPECT_EQ(ZOTJubObjectTypeAccessServices::GetBusinessRulesPolymorphismType(object).get(), ZOTIType_var(crate).get());
  EXPECT_FALSE(ZOTJubObjectTypeAccessServices::GetBusinessRulesPolymorphismType(nullptr));
  EXPECT_EQ(ZOTJubTypeServices::RetrieveRealSuperType(ZOTIType_var(crate)).get(), ZOTIType_var(box).get());
  // Box was declared with a null parent, which places it under Feature and not at the root.
  EXPECT_EQ(ZOTJubTypeServices::RetrieveRealSuperType(ZOTIType_var(box))->Name(), "Feature");
  EXPECT_FALSE(ZOTJubTypeServices::RetrieveRealSuperType(nullptr));
}

// A defined value that is no number still switches the traces on: "yes" gives level 1, while "11"
// gives 11 and an undefined variable gives 0.
TEST(BusinessRulesTrace, TheLevelIsTheSwitchReadAsANumber) {
  const struct {
    const char* value;   // null: undefined
    int level;
  } cases[] = {{nullptr, 0}, {"2", 2}, {"11", 11}, {"yes", 1}, {"", 1}};
  for (const auto& c : cases) {
    std::map<std::string, std::string> env;
    if (c.value) env["JUB_CUSTO_TRACES"] = c.value;
    ZOTSetEnvProvider(ZOTMapEnvProvider(env));
    // The switch keeps its first reading. Without this reset, each case would get the answer of
    // the case before it.
    ZOTCachedSwitch::ResetForTests();
    EXPECT_EQ(ZOTJubSharedServices::BusinessRulesTrace(), c.level) << (c.value ? c.value : "undefined");
  }
  // A level the host sets answers instead, until it hands the answer back.
  ZOTJubSharedServices::SetBusinessRulesTrace(0);
  EXPECT_EQ(ZOTJubSharedServices::BusinessRulesTrace(), 0);
  ZOTJubSharedServices::SetBusinessRulesTrace(-1);
  // Level -1 is no level but the sign to follow the environment again, here that of the last case
  // in the table.
  EXPECT_EQ(ZOTJubSharedServices::BusinessRulesTrace(), 1);
  // The provider and the cached switch outlive the test, so both are put back for the tests that
  // follow.
  ZOTSetEnvProvider({});
  ZOTCachedSwitch::ResetForTests();
}

// An access installed by the instance layer answers before the instance itself.
TEST_F(AttributeDescriptions, AnInstalledAccessAnswersFirst) {
  auto instance = ZOTMakeNew<ZOTJubHostInstance>("Box.1", ZOTIType_var(box));
  const ZOTBaseUnknown_var object(instance.get());
  // The replacements answer null and E_NOTIMPL, which the instance itself would not give for
  // Width, so the checks below can tell who answered.
  ZOTJubSharedServices::SetAttributeAccess(
      [](const ZOTBaseUnknown_var&, const Text&) -> ZOTIValue_var { return nullptr; },
      [](const ZOTBaseUnknown_var&, const Text&, const ZOTIValue_var&) -> HRESULT { return E_NOTIMPL; });
  // The null answer is final: the service does not fall back on the instance, which does have a
  // Width.
  EXPECT_FALSE(ZOTJubSharedServices::GetValue(object, "Width"));
  EXPECT_EQ(ZOTJubSharedServices::SetValue(object, "Width", nullptr), E_NOTIMPL);
  // The access is shared by the whole process. Left installed, it would answer for the instances
  // of later tests as well.
  ZOTJubSharedServices::SetAttributeAccess(nullptr, nullptr);
  // True means only that the parameter was found; Width has never been given a value here.
  EXPECT_TRUE(ZOTJubSharedServices::GetValue(object, "Width"));
}

}  // namespace
