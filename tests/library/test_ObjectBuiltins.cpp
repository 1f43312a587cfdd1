// The object built-ins that name objects and test their types, find types and owners and read
// the naming of types; the rows of the object, attribute and pointer packages in their order.
#include "StructureFixture.h"

#include "ZOTJubTypeProtectedServices.h"
#include "ZOTWibObjectFunctions.h"

using namespace zotlib;

namespace {

class ObjectBuiltins : public StructureTest {
protected:
  void TearDown() override {
    ZOTJubTypeProtectedServices::ResetForTests();
    StructureTest::TearDown();
  }
  // The result of fn over the arguments, and the keys it raised, in a kept-errors scope.
  ZOTIJubParm_var Run(BuiltinEvaluationFunction fn, std::initializer_list<ZOTIJubParm_var> parms,
                      const ZOTJubTypeConstant& resultType, std::vector<std::string>* keys = nullptr) {
    ZOTIJubParm_var result = Unset(resultType);
    ZOTListValZOTBaseUnknown_var args = Args(parms);
    ZOTGoxErrorScope scope;
    fn(&args, result, nullptr);
    if (keys)
      for (const ZOTWIBError_var& e : scope.Manager()->KeptErrors()) keys->push_back(e->GetKey().str());
    return result;
  }
  bool Test(BuiltinEvaluationFunction fn, const ZOTBaseUnknown_var& object, const char* type,
            std::vector<std::string>* keys = nullptr) {
    const ZOTIJubParm_var r = Run(fn, {ObjectParm(object), Text(type)}, ZOTParmDictionary::BooleanType, keys);
    EXPECT_TRUE(r->IsSet());
    return r->IsSet() && r->Value()->AsBoolean();
  }
  static ZOTBaseUnknown_var ObjectIn(const ZOTIJubParm_var& parm) {
    return parm && parm->Value() ? parm->Value()->AsObject() : nullptr;
  }
};

TEST_F(ObjectBuiltins, NameOfALanguageObject) {
  EXPECT_EQ(Run(NameObjectMethod, {ObjectParm(Of(holes[1]))}, ZOTParmDictionary::StringType)->Value()->AsString(),
            "Hole.2");
  EXPECT_EQ(Run(NameObjectMethod, {ObjectParm(ZOTBaseUnknown_var(a))}, ZOTParmDictionary::StringType)->Value()->AsString(),
            "A");
}

TEST_F(ObjectBuiltins, TypeTests) {
  const ZOTIJubType_var deep = ZOTJubDescribedType::Declare("DeepHole", ZOTIType_var(holeType), {});
  const ZOTModelObject_var deepHole = ZOTMakeNew<ZOTModelObject>("D.1", ZOTIType_var(deep));
  for (BuiltinEvaluationFunction fn : {IsSupportingMethod, IsASortOfMethod}) {
    EXPECT_TRUE(Test(fn, Of(holes[0]), "Hole"));
    EXPECT_TRUE(Test(fn, Of(deepHole), "Hole"));
    EXPECT_TRUE(Test(fn, Of(deepHole), "Feature"));
    EXPECT_FALSE(Test(fn, Of(holes[0]), "Slot"));
    EXPECT_FALSE(Test(fn, Of(holes[0]), "DeepHole"));
  }
  std::vector<std::string> keys;
  EXPECT_FALSE(Test(IsASortOfMethod, Of(holes[0]), "Nope", &keys));
  EXPECT_EQ(keys, (std::vector<std::string>{"IsASortOfError"}));
  keys.clear();
  EXPECT_FALSE(Test(IsSupportingMethod, Of(holes[0]), "Nope", &keys));
  EXPECT_EQ(keys, (std::vector<std::string>{"IsSupportingError"}));
  // Missing arguments: false is still written.
  const ZOTIJubParm_var alone = Run(IsASortOfMethod, {ObjectParm(Of(holes[0]))}, ZOTParmDictionary::BooleanType);
  ASSERT_TRUE(alone->IsSet());
  EXPECT_FALSE(alone->Value()->AsBoolean());
}

TEST_F(ObjectBuiltins, FindTypeGivesTheTypeAsAnInstance) {
  ZOTJubTypeProtectedServices::SetDynamicProperty("Feature", ZOTJubPropertiesKeysPrivate::Abbreviation, "H");
  const ZOTIInstance_var hole(ObjectIn(Run(FindTypeMethod, {Text("Hole")}, ZOTParmDictionary::FeatureType)));
  ASSERT_TRUE(hole);
  EXPECT_EQ(ZOTIAlias_var(hole)->GetAlias(), "Hole");
  EXPECT_EQ(hole->Type()->Name(), "Type");
  EXPECT_EQ(ZOTIJubParm_var(hole->GetValue("Abbreviation"))->Value()->AsString(), "H");
  EXPECT_TRUE(ZOTIJubParm_var(hole->GetValue("UserName")));
  EXPECT_EQ(hole->SetValue("UserName", ZOTIValue_var(Text("x"))), E_FAIL);
  // No such type: the result holds no object.
  EXPECT_FALSE(ObjectIn(Run(FindTypeMethod, {Text("Nope")}, ZOTParmDictionary::FeatureType)));
}

TEST_F(ObjectBuiltins, TheOwnerOfAParameter) {
  const ZOTIJubParm_var mass = ZOTJubValueServices::FindAttributeValue(Of(part1), "Mass", 0);
  ASSERT_TRUE(mass);
  EXPECT_EQ(NameOf(ObjectIn(Run(GetPLMOwnerMethod, {mass}, ZOTParmDictionary::FeatureType))), "Part1");
  EXPECT_FALSE(ObjectIn(Run(GetPLMOwnerMethod, {Real(1.0)}, ZOTParmDictionary::FeatureType)));
}

TEST_F(ObjectBuiltins, NamingParameters) {
  ZOTJubTypeProtectedServices::SetDynamicProperty("Feature", ZOTJubPropertiesKeysPrivate::Abbreviation, "H");
  const auto naming = [](BuiltinEvaluationFunction fn, const char* type, int outputs) {
    std::vector<ZOTIJubParm_var> parms = {Text(type)};
    for (int i = 0; i < outputs; ++i) parms.push_back(Text("old"));
    ZOTListValZOTBaseUnknown_var args;
    for (const ZOTIJubParm_var& p : parms) args.Append(ZOTBaseUnknown_var(p));
    ZOTJubEvalContextSimple context;
    fn(&args, nullptr, &context);
    std::vector<std::string> out;
    for (int i = 1; i <= outputs; ++i) out.push_back(parms[i]->Value()->AsString().ConvertToUTF8());
    return out;
  };
  EXPECT_EQ(naming(RetrieveNamingParametersMethod, "", 3), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(naming(RetrieveNamingParametersMethod, "Hole", 3), (std::vector<std::string>{"H", "", ""}));
  EXPECT_EQ(naming(RetrieveNamingParametersWithSeparatorMethod, "Hole", 5),
            (std::vector<std::string>{"H", "", "", "-", "Feature"}));
  EXPECT_EQ(naming(RetrieveNamingParametersWithSeparatorMethod, "Pointer", 5),
            (std::vector<std::string>{"H", "", "", "-", "Feature"}));
  ZOTJubTypeProtectedServices::ResetForTests();
  EXPECT_EQ(naming(RetrieveNamingParametersWithSeparatorMethod, "Hole", 5),
            (std::vector<std::string>{"", "", "", "-", "Hole"}));
}

// ---- the rows -------------------------------------------------------------------------------------

std::vector<std::string> Names(const char* package) {
  std::vector<std::string> names;
  for (const ZOTIJubSignature_var& s : Signatures(package)) names.push_back(s->Name().ConvertToUTF8());
  return names;
}

TEST_F(ObjectBuiltins, PackagesListTheirRowsInOrder) {
  EXPECT_EQ(Names("ZOTPackageMethodObject"),
            (std::vector<std::string>{"Name", "IsSupporting", "AttributeType", "ListAttributeNames", "HasAttribute",
                                      "GetAttributeInteger", "GetAttributeReal", "GetAttributeString",
                                      "GetAttributeBoolean", "GetAttributeObject", "GetAttributeValuePointer",
                                      "GetAttributeDate", "SetAttributeInteger", "SetAttributeReal",
                                      "SetAttributeString", "SetAttributeBoolean", "SetAttributeDimension",
                                      "SetAttributeObject", "SetAttributeDate", "FindType", "RemoveAttribute",
                                      "IsASortOf", "RetrieveNamingParameters", "RetrieveNamingParametersWithSeparator"}));
  EXPECT_EQ(Names("ZOTPackageMethodAttribute"),
            (std::vector<std::string>{"ToleranceMin", "ToleranceMax", "InferiorRange", "SuperiorRange", "Constant", "Show",
                                      "AuthorizedValues", "UserInfoComment"}));
  EXPECT_EQ(Names("ZOTPackageMethodPointer"), (std::vector<std::string>{"ValuatePointer", "SetValue"}));
}

TEST_F(ObjectBuiltins, RowFlags) {
  const auto check = [](const char* package, const char* name, int notation, bool internal, bool hidden) {
    SCOPED_TRACE(name);
    const ZOTIJubSignature_var s = FindSignature(package, name);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Notation(), notation);
    EXPECT_EQ(ZOTJubSigInfoHas(s->GetInformation(), ZOTJubSigInfoInternal), internal);
    EXPECT_EQ(s->IsUserVisible() != ZOTJub::True, hidden);
  };
  check("ZOTPackageMethodObject", "Name", 2, true, true);
  check("ZOTPackageMethodObject", "IsSupporting", 2, true, true);
  check("ZOTPackageMethodObject", "IsASortOf", 2, true, false);
  check("ZOTPackageMethodObject", "FindType", 1, true, false);
  check("ZOTPackageMethodObject", "RetrieveNamingParameters", 1, false, false);
  check("ZOTPackageMethodAttribute", "InferiorRange", 5, true, false);
  check("ZOTPackageMethodPointer", "ValuatePointer", 2, true, false);
  check("ZOTPackageMethodString", "GetPLMOwner", 1, true, false);
  // The naming built-ins give their results through outputs.
  const ZOTIJubSignature_var naming = FindSignature("ZOTPackageMethodObject", "RetrieveNamingParametersWithSeparator");
  ASSERT_EQ(naming->PrototypeSize(), 6);
  EXPECT_EQ(ZOTIJubArg_var((*naming->Prototype())[1])->GetMode(), ZOTIJubArg::In);
  EXPECT_EQ(ZOTIJubArg_var((*naming->Prototype())[6])->GetMode(), ZOTIJubArg::Out);
}

TEST_F(ObjectBuiltins, Positioned3DObjectComesBetweenThePointerTypes) {
  std::vector<std::string> names;
  for (const ZOTIType_var& t : ZOTGlobalFunctions::GetTypeDictionary()->ListTypesOfPackage("Standard"))
    names.push_back(t->Name().ConvertToUTF8());
  const auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  ASSERT_LT(at("ValuePointer"), static_cast<long>(names.size()));
  EXPECT_EQ(at("Positioned3DObject"), at("Pointer") + 1);
  EXPECT_EQ(at("ValuePointer"), at("Pointer") + 2);
  ZOTIType_var positioned, parent;
  ASSERT_EQ(ZOTGlobalFunctions::GetTypeDictionary()->FindType("Positioned3DObject", positioned), S_OK);
  ASSERT_EQ(positioned->GetSuperType(parent), S_OK);
  EXPECT_EQ(parent->Name(), "Feature");
}

}  // namespace
