// The PLM proxies: type support with a PLM type, the string check against the values an
// attribute accepts, which unsets reach an attribute, and the host's direct list access.
#include "InstanceTestSupport.h"

#include "ZOTJubDescribedType.h"
#include "ZOTJubPLMProxy.h"
#include "ZOTJubType.h"

namespace {

// Tests which writes a PLM proxy lets through to its attributes and which types it reports. SetUp
// declares a main type that describes Color, with two accepted texts, and Built, a date, then
// makes the proxy with that type and a separate PLM type. The attributes are added afterwards as
// dynamic ones, among them Count, which the type does not describe. Writes go through SetValue,
// where strings are compared with the accepted texts and unset parameters are treated apart.
// LightPLMProxy extends the fixture with a second class of proxy on the same main type.
class PLMProxy : public InstanceTest {
protected:
  void SetUp() override {
    InstanceTest::SetUp();
    ZOTAttributeInfos color;
    color.type = ZOTIJubType_var(ZOTParmDictionary::StringType);
    color.name = color.displayName = "Color";
    color.authorized = {"Red", "Blue"};
    ZOTAttributeInfos built;
    built.type = ZOTIJubType_var(ZOTParmDictionary::DateType);
    built.name = built.displayName = "Built";
    part = ZOTIType_var(ZOTJubDescribedType::Declare("Part", nullptr, ZOTListValZOTAttributeInfos{color, built}));
    plm = ZOTIType_var(ZOTJubDescribedType::Declare("PLMPart", nullptr, ZOTListValZOTAttributeInfos{}));
    extension = ZOTIType_var(ZOTJubDescribedType::Declare("Coating", nullptr, ZOTListValZOTAttributeInfos{}));
    // The steps below need these types. A failed assertion leaves this function at once, and
    // GoogleTest then does not run the test body.
    ASSERT_TRUE(part && plm && extension);
    proxy = ZOTJubExprServices::CreateVolatileInstance("P1", part, nullptr, nullptr, 1, plm, 0);
    ASSERT_TRUE(proxy);
    dynamic = ZOTIDynamicAttributes_var(proxy);
    ASSERT_TRUE(dynamic);
    ASSERT_EQ(dynamic->Add("Color", Type(ZOTParmDictionary::StringType), Value(factory->CreateString("", "Red")), 0),
              S_OK);
    ASSERT_EQ(dynamic->Add("Built", Type(ZOTParmDictionary::DateType), Value(factory->CreateDate("", 1000)), 0), S_OK);
    ASSERT_EQ(dynamic->Add("Count", Type(ZOTParmDictionary::IntegerType), Value(factory->CreateInteger("", 2)), 0),
              S_OK);
  }
  ZOTIJubParm_var Attribute(const ZOTIInstance_var& on, const char* name) {
    return ZOTIJubParm_var(on->GetValue(name));
  }
  std::string Text(const char* name) { return Attribute(proxy, name)->Value()->AsString().ConvertToUTF8(); }
  HRESULT WriteString(const char* name, const char* text) {
    return proxy->SetValue(name, Value(factory->CreateString("", text)));
  }
  // Makes a parameter of the given type and unsets it explicitly, so the result does not depend on
  // the state in which the factory hands it out. A write with it carries a type but no value.
  ZOTIJubParm_var Unset(const ZOTJubTypeConstant& type) {
    ZOTIJubParm_var parm = factory->CreateParm(ZOTIJubType_var(type), "");
    parm->Unset();
    return parm;
  }

  ZOTIType_var part, plm, extension;
  ZOTIInstance_var proxy;
  ZOTIDynamicAttributes_var dynamic;
};

// Keeps the order in which the instance lists its types, because the tests compare that order as
// well.
std::vector<std::string> TypeNames(const ZOTIInstance_var& instance) {
  std::vector<ZOTIType_var> types;
  instance->ListSupportedTypes(types);
  std::vector<std::string> names;
  for (const ZOTIType_var& type : types) names.push_back(type->Name().ConvertToUTF8());
  return names;
}

TEST_F(PLMProxy, RefusesItsPLMTypeAndMainTypeAsExtensionsAndListsThePLMTypeFirst) {
  EXPECT_EQ(dynamic->AddTypeSupport(nullptr), E_FAIL);
  // The proxy already has both types, so neither may come in again as an extension; the list read
  // next must still hold just these two.
  EXPECT_EQ(dynamic->AddTypeSupport(plm), E_FAIL);
  EXPECT_EQ(dynamic->AddTypeSupport(part), E_FAIL);
  EXPECT_EQ(TypeNames(proxy), (std::vector<std::string>{"Part", "PLMPart"}));
  EXPECT_EQ(dynamic->AddTypeSupport(extension), S_OK);
  EXPECT_EQ(TypeNames(proxy), (std::vector<std::string>{"Part", "PLMPart", "Coating"}));
  // The PLM type is listed as supported but does not count as added: the record holds the
  // extension alone.
  ZOTListValZOTIType_var added;
  ASSERT_EQ(ZOTIInstanceModifiedAttributes_var(proxy)->GetAddedExtensionTypes(added, 0), S_OK);
  ASSERT_EQ(added.Size(), 1);
  EXPECT_EQ(added[1]->Name(), "Coating");
}

TEST_F(PLMProxy, ChecksAStringAgainstTheValuesTheAttributeAccepts) {
  struct Case {
    const char* written;
    HRESULT result;
    const char* stored;
  };
  // The cases run on one proxy and depend on their order: the refused Green is expected to leave
  // the Blue stored by the case before it.
  const Case cases[] = {
      {"Blue", S_OK, "Blue"},            // listed
      {"bLUE", S_OK, "Blue"},            // listed in another letter case: corrected
      {"Green", E_INVALIDARG, "Blue"},   // not listed: refused, the old value kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(WriteString("Color", c.written), c.result);
    EXPECT_EQ(Text("Color"), c.stored);
  }
}

TEST_F(PLMProxy, WritesOtherValuesWithoutTheCheck) {
  // Count is no attribute the type describes, and its value no string.
  EXPECT_EQ(proxy->SetValue("Count", Value(factory->CreateInteger("", 7))), S_OK);
  EXPECT_EQ(Attribute(proxy, "Count")->Value()->AsInteger(), 7);
}

TEST_F(PLMProxy, PropagatesOnlyTheUnsetOfADate) {
  EXPECT_EQ(proxy->SetValue("Built", Value(Unset(ZOTParmDictionary::DateType))), S_OK);
  EXPECT_FALSE(Attribute(proxy, "Built")->IsSet());
  // The unset of an integer is dropped, yet the write still reports S_OK. The result alone thus
  // does not tell a caller whether the attribute was unset.
  EXPECT_EQ(proxy->SetValue("Count", Value(Unset(ZOTParmDictionary::IntegerType))), S_OK);
  EXPECT_TRUE(Attribute(proxy, "Count")->IsSet());
  auto* impl = ZOTDynamicCast<ZOTJubPLMProxy>(proxy->GetImpl(1));
  ASSERT_NE(impl, nullptr);
  // With no value to look at, the answer is not to propagate.
  EXPECT_FALSE(impl->WantPropagateUnset(nullptr));
}

TEST_F(PLMProxy, LetsReadOnlyAttributesBeWrittenOnlyWhenAuthorized) {
  // The flag goes in as the last argument when the instance is made; the attribute and the write
  // are the same in both rounds.
  for (unsigned char authorize : {0, 1}) {
    const ZOTIInstance_var made = ZOTJubExprServices::CreateVolatileInstance("", part, nullptr, nullptr, 1, nullptr,
                                                                             authorize);
    ZOTIDynamicAttributes_var(made)->Add("Count", Type(ZOTParmDictionary::IntegerType),
                                         Value(factory->CreateInteger("", 1)), 0);
    Attribute(made, "Count")->SetUserAccess(ZOTIJubParm::ReadOnly);
    // Checks both directions at once: S_OK is required with 1, and some other result with 0.
    EXPECT_EQ(made->SetValue("Count", Value(factory->CreateInteger("", 3))) == S_OK, authorize != 0);
  }
}

// Makes its proxy directly with ZOTMakeNew, not through CreateVolatileInstance. The base SetUp has
// to run first, as it declares the type held in part.
class LightPLMProxy : public PLMProxy {
protected:
  void SetUp() override {
    PLMProxy::SetUp();
    light = ZOTMakeNew<ZOTPLMREJubPLMProxy>("L", part, nullptr, nullptr, 1);
    instance = ZOTIInstance_var(static_cast<ZOTBaseUnknown*>(light.get()));
    ASSERT_TRUE(instance);
  }
  // Keeps the implementation class for the direct list calls; instance is an interface of the same
  // object.
  ZOTVar<ZOTPLMREJubPLMProxy> light;
  ZOTIInstance_var instance;
};

TEST_F(LightPLMProxy, HandsOutItsOwnListsAndRefusesEveryExtension) {
  ZOTListValZOTBaseUnknown_var given;
  // The names of these parameters become the attribute names, which is how Count is found through
  // the instance below.
  given.Append(ZOTBaseUnknown_var(factory->CreateString("Color", "Red")));
  given.Append(ZOTBaseUnknown_var(factory->CreateInteger("Count", 4)));
  EXPECT_EQ(light->SetAttributes(&given), S_OK);
  // Receives a pointer to the list the proxy itself uses. The sizes checked below follow
  // RemoveAttribute without asking for the list again.
  ZOTListValZOTBaseUnknown_var* own = nullptr;
  EXPECT_EQ(light->GetAttributes(own), S_OK);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->Size(), 2);
  EXPECT_EQ(Attribute(instance, "Count")->Value()->AsInteger(), 4);
  // The accepted texts also apply to an attribute that came in through SetAttributes.
  EXPECT_EQ(instance->SetValue("Color", Value(factory->CreateString("", "Green"))), E_INVALIDARG);

  // The answer is 1 when an attribute was removed and 0 when none has the name; it is not an
  // HRESULT.
  EXPECT_EQ(light->RemoveAttribute("Missing"), 0);
  EXPECT_EQ(own->Size(), 2);
  EXPECT_EQ(light->RemoveAttribute("Count"), 1);
  EXPECT_EQ(own->Size(), 1);
  // Count is gone by now, but this proxy does not report the removal as a suppressed attribute.
  ZOTListValZOTUnicodeString suppressed;
  ASSERT_EQ(light->GetSuppressedAttributes(suppressed, 0), S_OK);
  EXPECT_EQ(suppressed.Size(), 0);

  ZOTListValZOTBaseUnknown_var* children = nullptr;
  EXPECT_EQ(light->GetChildrens(children), S_OK);
  // A list is handed out although no child was ever given.
  EXPECT_NE(children, nullptr);
  // The same extension is accepted by the proxy of the base fixture.
  EXPECT_EQ(ZOTIDynamicAttributes_var(instance)->AddTypeSupport(extension), E_FAIL);
}

TEST_F(LightPLMProxy, NeverPropagatesAnUnset) {
  ZOTIDynamicAttributes_var(instance)->Add("Built", Type(ZOTParmDictionary::DateType),
                                           Value(factory->CreateDate("", 1000)), 0);
  // On the other class of proxy this write unsets the date. Here it also reports S_OK, but the
  // attribute stays set.
  EXPECT_EQ(instance->SetValue("Built", Value(Unset(ZOTParmDictionary::DateType))), S_OK);
  EXPECT_TRUE(Attribute(instance, "Built")->IsSet());
}

}  // namespace
