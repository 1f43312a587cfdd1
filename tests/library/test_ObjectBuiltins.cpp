// The object built-ins that name objects and test their types, find types and owners and read
// the naming of types; the rows of the object, attribute and pointer packages in their order.
#include "StructureFixture.h"

#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubInstanceFederation.h"
#include "ZOTJubParmPointerVolatile.h"
#include "ZOTJubTypeAsInstance.h"
#include "ZOTJubTypeProtectedServices.h"
#include "ZOTIWibPLMTypeAttrServices2.h"
#include "ZOTJubType.h"
#include "ZOTModelFederation.h"
#include "ZOTWibObjectFunctions.h"

using namespace zotlib;

namespace {

// Adds to the structure fixture the means to run a built-in directly and look at both its result
// and the errors it raised. The objects and types used below, such as holes, part1 and holeType,
// come from the base class.
class ObjectBuiltins : public StructureTest {
protected:
  // Dynamic properties are shared by the whole process. They are cleared before the base class
  // tears down, so an abbreviation set by one test does not reach the next.
  void TearDown() override {
    ZOTJubTypeProtectedServices::ResetForTests();
    StructureTest::TearDown();
  }
  // The result of fn over the arguments, and the keys it raised, in a kept-errors scope.
  ZOTIJubParm_var Run(BuiltinEvaluationFunction fn, std::initializer_list<ZOTIJubParm_var> parms,
                      const ZOTJubTypeConstant& resultType, std::vector<std::string>* keys = nullptr) {
    // Starts unset, so a test can tell a result that the built-in wrote from one it never touched.
    ZOTIJubParm_var result = Unset(resultType);
    ZOTListValZOTBaseUnknown_var args = Args(parms);
    // Errors raised while this scope is open are kept in it, so a refusal can be examined next to
    // the result that was still written.
    ZOTGoxErrorScope scope;
    fn(&args, result, nullptr);
    // Keys are appended and the vector is not emptied first; callers that reuse it have to clear
    // it between runs.
    if (keys)
      for (const ZOTWIBError_var& e : scope.Manager()->KeptErrors()) keys->push_back(e->GetKey().str());
    return result;
  }
  // Expects the built-in to write a boolean in every case, also after an error. If it did not, the
  // failure is recorded and false is returned without reading the missing value.
  bool Test(BuiltinEvaluationFunction fn, const ZOTBaseUnknown_var& object, const char* type,
            std::vector<std::string>* keys = nullptr) {
    const ZOTIJubParm_var r = Run(fn, {ObjectParm(object), Text(type)}, ZOTParmDictionary::BooleanType, keys);
    EXPECT_TRUE(r->IsSet());
    return r->IsSet() && r->Value()->AsBoolean();
  }
  // Gives null for a missing parameter and for one without a value, so the tests can check for "no
  // object" without taking these cases apart.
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
  // DeepHole is declared under Hole, which makes the chain DeepHole, Hole, Feature. An object
  // answers true for its own type and for those above it, and a plain hole answers false for
  // DeepHole below it.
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
  // An unknown type name is told apart from a type that does not match: both give false, but only
  // the unknown name raises an error, with a key of its own for each built-in.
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
  // Set on Feature and read further down from Hole: the abbreviation is inherited along the
  // supertypes.
  ZOTJubTypeProtectedServices::SetDynamicProperty("Feature", ZOTJubPropertiesKeysPrivate::Abbreviation, "H");
  const ZOTIInstance_var hole(ObjectIn(Run(FindTypeMethod, {Text("Hole")}, ZOTParmDictionary::FeatureType)));
  ASSERT_TRUE(hole);
  EXPECT_EQ(ZOTIAlias_var(hole)->GetAlias(), "Hole");
  // The instance stands for the type Hole, so its alias is "Hole" while its own type is called
  // "Type".
  EXPECT_EQ(hole->Type()->Name(), "Type");
  EXPECT_EQ(ZOTIJubParm_var(hole->GetValue("Abbreviation"))->Value()->AsString(), "H");
  EXPECT_TRUE(ZOTIJubParm_var(hole->GetValue("UserName")));
  // A type seen as an instance can be read but not changed through it; the attempt fails with
  // E_FAIL.
  EXPECT_EQ(hole->SetValue("UserName", ZOTIValue_var(Text("x"))), E_FAIL);
  // No such type: the result holds no object.
  EXPECT_FALSE(ObjectIn(Run(FindTypeMethod, {Text("Nope")}, ZOTParmDictionary::FeatureType)));
}

TEST_F(ObjectBuiltins, TheOwnerOfAParameter) {
  const ZOTIJubParm_var mass = ZOTJubValueServices::FindAttributeValue(Of(part1), "Mass", 0);
  ASSERT_TRUE(mass);
  // The owner is the object the parameter was looked up on. The free-standing Real on the next
  // line has none, and its result holds no object.
  EXPECT_EQ(NameOf(ObjectIn(Run(GetPLMOwnerMethod, {mass}, ZOTParmDictionary::FeatureType))), "Part1");
  EXPECT_FALSE(ObjectIn(Run(GetPLMOwnerMethod, {Real(1.0)}, ZOTParmDictionary::FeatureType)));
}

TEST_F(ObjectBuiltins, NamingParameters) {
  ZOTJubTypeProtectedServices::SetDynamicProperty("Feature", ZOTJubPropertiesKeysPrivate::Abbreviation, "H");
  // Calls a naming built-in with a type name and a number of output parameters, then returns the
  // texts of the outputs. The list and the vector refer to the same parameters, so what the
  // built-in writes can be read back through the vector.
  const auto naming = [](BuiltinEvaluationFunction fn, const char* type, int outputs) {
    std::vector<ZOTIJubParm_var> parms = {Text(type)};
    // The outputs start as "old", so one that was never written cannot be taken for one that was
    // emptied.
    for (int i = 0; i < outputs; ++i) parms.push_back(Text("old"));
    ZOTListValZOTBaseUnknown_var args;
    for (const ZOTIJubParm_var& p : parms) args.Append(ZOTBaseUnknown_var(p));
    ZOTJubEvalContextSimple context;
    fn(&args, nullptr, &context);
    std::vector<std::string> out;
    // Index 0 holds the type name, so the outputs run from 1 to the number asked for.
    for (int i = 1; i <= outputs; ++i) out.push_back(parms[i]->Value()->AsString().ConvertToUTF8());
    return out;
  };
  // With an empty type name the outputs are still overwritten, with empty texts.
  EXPECT_EQ(naming(RetrieveNamingParametersMethod, "", 3), (std::vector<std::string>{"", "", ""}));
  // The type has no naming of its own, so the inherited abbreviation takes the first place and the
  // other two stay empty.
  EXPECT_EQ(naming(RetrieveNamingParametersMethod, "Hole", 3), (std::vector<std::string>{"H", "", ""}));
  // The longer form adds the separator and the name of the type that supplied the naming: Feature,
  // where the abbreviation was set, and not Hole, which was asked for.
  EXPECT_EQ(naming(RetrieveNamingParametersWithSeparatorMethod, "Hole", 5),
            (std::vector<std::string>{"H", "", "", "-", "Feature"}));
  EXPECT_EQ(naming(RetrieveNamingParametersWithSeparatorMethod, "Pointer", 5),
            (std::vector<std::string>{"H", "", "", "-", "Feature"}));
  // Takes the abbreviation away in the middle of the test. The first output is then empty, the
  // separator is still "-", and the type reported is the one asked for.
  ZOTJubTypeProtectedServices::ResetForTests();
  EXPECT_EQ(naming(RetrieveNamingParametersWithSeparatorMethod, "Hole", 5),
            (std::vector<std::string>{"", "", "", "-", "Hole"}));
  // A type given a PLM naming: the host's naming wins over the abbreviation, separator included.
  ZOTJubTypeProtectedServices::SetDynamicProperty("Feature", ZOTJubPropertiesKeysPrivate::Abbreviation, "H");
  // Declared under Hole, so it inherits the abbreviation "H" as well; this lets the checks show
  // which of the two namings wins.
  const ZOTIJubType_var named = ZOTJubDescribedType::Declare("NamedBore", ZOTIType_var(holeType), {});
  ZOTJubPLMMarks marks;
  marks.named = true;
  marks.prefix = "B";
  marks.interfix = "mid";
  marks.suffix = "end";
  marks.separator = "_";
  // The marks are set after the type is declared, and on this type alone.
  ZOTJubAsTypeImpl(named.get())->SetPLMMarks(marks);
  EXPECT_EQ(naming(RetrieveNamingParametersMethod, "NamedBore", 3), (std::vector<std::string>{"B", "mid", "end"}));
  EXPECT_EQ(naming(RetrieveNamingParametersWithSeparatorMethod, "NamedBore", 5),
            (std::vector<std::string>{"B", "mid", "end", "_", "NamedBore"}));
  // The naming is the type's own: its parent still falls back on the abbreviation.
  EXPECT_EQ(naming(RetrieveNamingParametersWithSeparatorMethod, "Hole", 5),
            (std::vector<std::string>{"H", "", "", "-", "Feature"}));
  // The dictionary answers 1 for a type without naming, 0 with one.
  const ZOTIWibPLMTypeAttrServices2_var services(ZOTGlobalFunctions::GetTypeDictionary());
  ASSERT_TRUE(services);
  ZOTUnicodeString p, i, x, sep;
  EXPECT_NE(services->GetNamingParameters(ZOTIType_var(holeType), p, i, x, sep), 0);
  EXPECT_EQ(services->GetNamingParameters(ZOTIType_var(named), p, i, x, sep), 0);
}

// ---- the rows -------------------------------------------------------------------------------------

std::vector<std::string> Names(const char* package) {
  std::vector<std::string> names;
  for (const ZOTIJubSignature_var& s : Signatures(package)) names.push_back(s->Name().ConvertToUTF8());
  return names;
}

TEST_F(ObjectBuiltins, PackagesListTheirRowsInOrder) {
  // The vectors are compared element by element, so the position of each row counts. A new
  // built-in has to be entered here at the place where its package lists it.
  EXPECT_EQ(Names("ZOTPackageMethodObject"),
            (std::vector<std::string>{"Name", "IsSupporting", "AttributeType", "ListAttributeNames",
                                      "ListAttributesValuePointers", "Update", "IsUpToDate", "HasAttribute",
                                      "GetAttributeInteger", "GetAttributeReal", "GetAttributeString",
                                      "GetAttributeBoolean", "GetAttributeObject", "GetAttributeValuePointer",
                                      "GetAttributeDate", "SetAttributeInteger", "SetAttributeReal",
                                      "SetAttributeString", "SetAttributeBoolean", "SetAttributeDimension",
                                      "SetAttributeObject", "SetAttributeDate", "FindType", "RemoveAttribute",
                                      "IsASortOf", "AccessFederatedExtension", "RetrieveNamingParameters", "RetrieveNamingParametersWithSeparator",
                                      "AddExtension", "RemoveExtension", "new", "Delete", "newInit"}));
  EXPECT_EQ(Names("ZOTPackageMethodAttribute"),
            (std::vector<std::string>{"ToleranceMin", "ToleranceMax", "InferiorRange", "SuperiorRange", "Constant", "Show",
                                      "AuthorizedValues", "UserInfoComment"}));
  EXPECT_EQ(Names("ZOTPackageMethodPointer"), (std::vector<std::string>{"ValuatePointer", "SetValue"}));
}

TEST_F(ObjectBuiltins, RowFlags) {
  // An ASSERT inside a lambda leaves only the lambda: a row that is not found fails its own check,
  // and the rows after it are still tested.
  const auto check = [](const char* package, const char* name, int notation, bool internal, bool hidden) {
    SCOPED_TRACE(name);
    const ZOTIJubSignature_var s = FindSignature(package, name);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Notation(), notation);
    EXPECT_EQ(ZOTJubSigInfoHas(s->GetInformation(), ZOTJubSigInfoInternal), internal);
    // The sense is turned round here: the last argument of check is true for a row that users do
    // not see.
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
  // Six arguments: the type name, then the five outputs that the naming test above reads. The
  // prototype counts from 1, so argument 1 is the input and argument 6 the last output.
  ASSERT_EQ(naming->PrototypeSize(), 6);
  EXPECT_EQ(ZOTIJubArg_var((*naming->Prototype())[1])->GetMode(), ZOTIJubArg::In);
  EXPECT_EQ(ZOTIJubArg_var((*naming->Prototype())[6])->GetMode(), ZOTIJubArg::Out);
}

TEST_F(ObjectBuiltins, Positioned3DObjectComesBetweenThePointerTypes) {
  std::vector<std::string> names;
  for (const ZOTIType_var& t : ZOTGlobalFunctions::GetTypeDictionary()->ListTypesOfPackage("Standard"))
    names.push_back(t->Name().ConvertToUTF8());
  // Gives the position of the name, or the size of the list when it is not there.
  const auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  // Makes sure that ValuePointer was really found; otherwise the position compared below could be
  // the end of the list.
  ASSERT_LT(at("ValuePointer"), static_cast<long>(names.size()));
  EXPECT_EQ(at("Positioned3DObject"), at("Pointer") + 1);
  EXPECT_EQ(at("ValuePointer"), at("Pointer") + 2);
  ZOTIType_var positioned, parent;
  ASSERT_EQ(ZOTGlobalFunctions::GetTypeDictionary()->FindType("Positioned3DObject", positioned), S_OK);
  ASSERT_EQ(positioned->GetSuperType(parent), S_OK);
  EXPECT_EQ(parent->Name(), "Feature");
}

// ---- federations ---------------------------------------------------------------------------------

class Federations : public ObjectBuiltins {
protected:
  void SetUp() override {
    // The base class has to run first, since the accessor registered below needs holeType.
    ObjectBuiltins::SetUp();
    costView = ZOTIType_var(ZOTJubDescribedType::Declare("CostView", nullptr, {}));
    // The accessor is registered under a fixed prefix followed by the name of the federating type,
    // here CostView. Its map gives the outer attribute name first and the wrapped one second: Cost
    // on the view is Depth on the hole.
    ZOTWibAccessorsMgt::SetAccessor("ZOTInstanceFederationCostView",
                                    ZOTIAttributeComputed_var(ZOTMakeNew<ZOTModelFederationAccessor>(
                                        ZOTIType_var(holeType), std::map<ZOTUnicodeString, ZOTUnicodeString>{
                                                                    {"Cost", "Depth"}}).get()));
  }
  void TearDown() override {
    // Registered accessors are shared by the whole process, so they are removed here before the
    // base class tears down.
    ZOTWibAccessorsMgt::ResetForTests();
    ObjectBuiltins::TearDown();
  }
  ZOTIType_var costView;
};

TEST_F(Federations, AFederationReadsAndWritesTheWrappedInstance) {
  holes[1]->Attribute("Depth")->Valuate(0.004);
  std::vector<std::string> keys;
  // The view is made from the hole and the name of the federating type. The built-in finds its way
  // through the accessor that SetUp registered.
  const ZOTIInstance_var view(ObjectIn(Run(AccessFederatedExtensionMethod, {ObjectParm(Of(holes[1])), Text("CostView")},
                                           ZOTParmDictionary::FeatureType, &keys)));
  EXPECT_TRUE(keys.empty());
  ASSERT_TRUE(view);
  EXPECT_EQ(view->Type()->Name(), "CostView");
  // Reading Cost reaches the hole's Depth, set to 0.004 above. The next line shows that only
  // mapped names are visible: Depth itself cannot be read through the view.
  EXPECT_DOUBLE_EQ(ZOTIJubParm_var(view->GetValue("Cost"))->Value()->AsReal(), 0.004);
  EXPECT_FALSE(view->GetValue("Depth"));
  EXPECT_EQ(view->SetValue("Cost", ZOTIValue_var(Factory()->CreateDimension(
                                       ZOTIJubMagnitude_var(ZOTParmDictionary::LengthType), "", 0.009))),
            S_OK);
  // The write went through to the wrapped hole; the view keeps no value of its own.
  EXPECT_DOUBLE_EQ(holes[1]->Attribute("Depth")->Value()->AsReal(), 0.009);
  // The alias also comes from the wrapped instance.
  EXPECT_EQ(ZOTIAlias_var(view)->GetAlias(), "Hole.2");
  const ZOTIVolatileInstance_var volatileView(view);
  ASSERT_TRUE(volatileView);
  // The view reports that it needs no protection, and it refuses both ways of changing a protected
  // attribute, even for the mapped name Cost.
  EXPECT_EQ(volatileView->ShouldBeProtected(), 0);
  EXPECT_EQ(volatileView->ForceAttributeModification("Cost"), E_INVALIDARG);
  EXPECT_EQ(volatileView->SetValueOnProtectedAttribute("Cost", "abc", nullptr), E_INVALIDARG);
}

TEST_F(Federations, RefusalsOfTheBuiltinAndOfTheFactory) {
  std::vector<std::string> keys;
  // Two refusals with different keys: "Nope" is not a type at all, while Slot is a type for which
  // no federation accessor was registered.
  EXPECT_FALSE(ObjectIn(Run(AccessFederatedExtensionMethod, {ObjectParm(Of(holes[1])), Text("Nope")},
                            ZOTParmDictionary::FeatureType, &keys)));
  EXPECT_EQ(keys, (std::vector<std::string>{"AccessFederatedExtensionNotExisting"}));
  keys.clear();
  EXPECT_FALSE(ObjectIn(Run(AccessFederatedExtensionMethod, {ObjectParm(Of(holes[1])), Text("Slot")},
                            ZOTParmDictionary::FeatureType, &keys)));
  EXPECT_EQ(keys, (std::vector<std::string>{"AccessFederatedExtensionNotImpl"}));

  ZOTIInstance_var federation;
  const ZOTIInstance_var hole(Of(holes[1]));
  EXPECT_EQ(ZOTJubExpressionVolatileFactory::CreateInstanceFederation(hole, nullptr, federation), E_INVALIDARG);
  EXPECT_EQ(ZOTJubExpressionVolatileFactory::CreateInstanceFederation(nullptr, costView, federation), E_INVALIDARG);
  // The type exists but has no accessor, so this is a failure and not an invalid argument as in
  // the two calls before.
  EXPECT_EQ(ZOTJubExpressionVolatileFactory::CreateInstanceFederation(hole, ZOTIType_var(slotType), federation), E_FAIL);
  // S_FALSE is a success code among HRESULTs, so a test for failure alone would miss this refusal.
  // A caller has to compare with S_OK or look at the handle, which stays empty.
  EXPECT_EQ(ZOTJubExpressionVolatileFactory::CreateInstanceFederation(ZOTIInstance_var(Of(hole4)), costView, federation),
            S_FALSE);
  // One handle was passed to all four refused calls, so this checks that none of them filled it.
  EXPECT_FALSE(federation);
  EXPECT_EQ(ZOTJubExpressionVolatileFactory::CreateInstanceFederation(hole, costView, federation), S_OK);
  EXPECT_TRUE(federation);
}

TEST_F(Federations, WithoutTypeAFederationIsAFeatureAndRenamesWhatItWraps) {
  // The null type is accepted here, while CreateInstanceFederation refuses it: the constructor
  // falls back on Feature.
  const ZOTVar<ZOTJubInstanceFederation> plain = ZOTMakeNew<ZOTJubInstanceFederation>(a, nullptr);
  const ZOTIInstance_var federation(ZOTBaseUnknown_var(plain.get()));
  ASSERT_TRUE(federation);
  EXPECT_EQ(federation->Type()->Name(), "Feature");
  // The new alias goes to the wrapped object, so the object itself is renamed and not only the
  // view of it.
  ZOTIAlias_var(federation)->SetAlias("Renamed");
  EXPECT_EQ(ZOTIAlias_var(a)->GetAlias(), "Renamed");
  // Over something without alias: nothing, and an empty alias.
  const ZOTVar<ZOTJubInstanceFederation> overType =
      ZOTMakeNew<ZOTJubInstanceFederation>(ZOTIInstance_var(ZOTBaseUnknown_var(ZOTMakeNew<ZOTPathElementAsInstance>(
                                               Of(holes[0]), ZOTIType_var(holeType)).get())),
                                           nullptr);
  // The wrapped instance has no alias to set. The call must pass without effect, and reading the
  // alias back gives an empty text.
  ZOTIAlias_var(ZOTBaseUnknown_var(overType.get()))->SetAlias("x");
  EXPECT_EQ(ZOTIAlias_var(ZOTBaseUnknown_var(overType.get()))->GetAlias(), "");
}

TEST_F(Federations, AFederationOrAValuePointerUnderAnInstanceGetsNoOwner) {
  // Wraps b, which is then added under a, so that an owner set by mistake would show.
  const ZOTVar<ZOTJubInstanceFederation> made = ZOTMakeNew<ZOTJubInstanceFederation>(b, costView);
  const ZOTIInstance_var federation(ZOTBaseUnknown_var(made.get()));
  const ZOTIJubParm_var mass = ZOTJubValueServices::FindAttributeValue(Of(part1), "Mass", 0);
  const ZOTVar<ZOTJubParmPointerVolatile> pointer = ZOTMakeNew<ZOTJubParmPointerVolatile>(
      ZOTIJubType_var(ZOTJubExprServices::ValuePointerType), ZOTBaseUnknown_var(mass), "vp");
  const ZOTIInstance_var pointerInstance{ZOTBaseUnknown_var(static_cast<ZOTIJubParm*>(pointer.get()))};
  ASSERT_TRUE(federation && pointerInstance);
  const ZOTIChildrenAccess_var children(a);
  ASSERT_TRUE(children);
  // Success is reported although no owner is set, so the return code does not tell whether the
  // component was attached.
  EXPECT_EQ(children->AddComponent(ZOTBaseUnknown_var(federation)), S_OK);
  EXPECT_FALSE(federation->GetOwner());
  children->AddComponent(ZOTBaseUnknown_var(pointerInstance));
  EXPECT_FALSE(pointerInstance->GetOwner());
  // What they show is untouched.
  EXPECT_EQ(ZOTIAlias_var(federation)->GetAlias(), "B");
  // The pointer refers to the Mass parameter of part1, whose value has to be the same after the
  // pointer was added under a.
  EXPECT_DOUBLE_EQ(mass->Value()->AsReal(), 2.5);
}

}  // namespace
