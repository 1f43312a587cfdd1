// The object built-ins that make, extend, delete and update objects: new, newInit,
// AddExtension, RemoveExtension, Delete, Update and IsUpToDate, called directly and from
// programs; their rows in the registration order.
#include "StructureFixture.h"

#include "ZOTIDynamicAttributes.h"
#include "ZOTIInstanciation.h"
#include "ZOTIJubModelServices.h"
#include "ZOTJubInstance.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubType.h"
#include "ZOTWibObjectFunctions.h"

using namespace zotlib;

namespace {

// The in-memory instance a creation looks at while it runs, and whether it found it locked.
ZOTBaseUnknown_var& Watched() {
  // This holder and LockedSeen carry state between a test and MakeAndRaise, whose signature is
  // fixed by the creation callback and has no room for extra arguments. Both outlive a single
  // test, so the fixture resets them.
  static ZOTBaseUnknown_var watched;
  return watched;
}
int& LockedSeen() {
  // -1 means no creation has looked yet, or that it found no in-memory instance to look at; 0
  // means it found the instance unlocked, 1 locked.
  static int seen = -1;
  return seen;
}

// Makes a volatile instance under the father.
HRESULT MakeVolatile(const ZOTIJubObject_var& father, const ZOTUnicodeString& name, ZOTIJubObject_var& object) {
  return ZOTJubInstance::InstanciateVolatileInstance(father, name, object);
}
// Notes whether the watched instance is locked, then raises past its caller.
HRESULT MakeAndRaise(const ZOTIJubObject_var&, const ZOTUnicodeString&, ZOTIJubObject_var&) {
  // The lock is probed through a modifying call: a locked instance answers E_FAIL, while an
  // unlocked one without that tag answers S_FALSE. When nothing is watched, AsInstance gives null
  // and LockedSeen keeps its -1.
  if (ZOTJubInstance* watched = ZOTJubInstance::AsInstance(Watched()))
    LockedSeen() = watched->RemoveModifiedTagOnAttribute("Any") == E_FAIL ? 1 : 0;
  // The position is noted first because the next call throws. No HRESULT is ever returned from
  // here, so the caller can only tidy up while the exception passes through it.
  ZOTJubRaiseExc::Locate("test", __LINE__);
  ZOTJubRaiseExc::RaiseAssertFailed();
}

// The names of the objects a visit meets.
class NameRecorder : public ZOTIVisitor {
public:
  HRESULT Visit(const ZOTBaseUnknown_var& object) override {
    // The conversion gives null for an object without the naming interface. It is recorded as "?"
    // rather than skipped, so the list still has one entry for each object visited.
    const ZOTIJubObject_var named(object);
    names.push_back(named ? named->Name().ConvertToUTF8() : "?");
    return S_OK;
  }
  std::vector<std::string> names;
};

// The tests share the fixture's small tree, in which A holds B and B holds C. Two extra types
// differ only in their creation function: LifeBox really makes an instance, LifeRaising throws
// halfway through making one.
class ObjectLife : public StructureTest {
protected:
  void SetUp() override {
    StructureTest::SetUp();
    box = Declare("LifeBox", MakeVolatile);
    raising = Declare("LifeRaising", MakeAndRaise);
    LockedSeen() = -1;
  }
  void TearDown() override {
    // The check is a global switch that one test turns off. Restoring it here rather than in that
    // test also covers an ASSERT that leaves the test early; otherwise later tests would get
    // duplicates from new.
    ZOTJubExprServices::SetNewFunctionCheckPreexisting(true);
    // The static holder would keep the watched model alive beyond the test, so it is released
    // before the base fixture takes its structure down.
    Watched() = nullptr;
    StructureTest::TearDown();
  }
  // The types live as long as the process: a second declaration finds the first.
  static ZOTIType_var Declare(const char* name, ZOTJubInstantiateFunction make) {
    ZOTIType_var type;
    const ZOTITypeDictionary_var dictionary = ZOTGlobalFunctions::GetTypeDictionary();
    // A type found in the dictionary is returned as it is and make is then ignored, so a name
    // keeps the creation function of its first declaration. Use a new name for a different
    // function.
    if (FAILED(dictionary->FindType(name, type)) || !type)
      dictionary->CreateType(name, name, ZOTIType_var(ZOTParmDictionary::FeatureType), type, nullptr, make);
    return type;
  }
  // fn over the arguments without context, in a kept-errors scope: the result and the keys raised.
  ZOTIJubParm_var Run(BuiltinEvaluationFunction fn, std::initializer_list<ZOTIJubParm_var> parms,
                      const ZOTJubTypeConstant& resultType, std::vector<Recorded>* raised = nullptr) {
    // The result starts unset, which lets a test tell a built-in that wrote nothing from one that
    // wrote a value.
    ZOTIJubParm_var result = Unset(resultType);
    ZOTListValZOTBaseUnknown_var args = Args(parms);
    // The scope has to be open before the call and still open when KeptErrors is read: the errors
    // raised by fn are collected in it instead of reaching the test.
    ZOTGoxErrorScope scope;
    fn(&args, result, nullptr);
    // Errors are appended and the vector is not cleared first. A test that passes the same vector
    // to several runs must clear it in between, or count the errors of all of them together.
    if (raised)
      for (const ZOTWIBError_var& e : scope.Manager()->KeptErrors()) {
        Recorded r;
        // Catalog and key are joined by a colon, as in "ZOTWibEvaluationErrors:NewError1", so a
        // test also notices a key raised from the wrong catalog.
        r.key = std::string(e->GetCatalog().str()) + ":" + e->GetKey().str();
        for (const ZOTUnicodeString& p : e->GetParameters()) r.parameters.push_back(p.ConvertToUTF8());
        raised->push_back(r);
      }
    return result;
  }
  static ZOTIJubParm_var ParmOf(const ZOTIInstance_var& instance) { return ObjectParm(ZOTBaseUnknown_var(instance)); }
  static ZOTBaseUnknown_var ObjectIn(const ZOTIJubParm_var& parm) {
    // A missing parameter, an unset one and one without a value all give null, so
    // EXPECT_FALSE(ObjectIn(r)) does not tell these cases apart.
    return parm && parm->IsSet() && parm->Value() ? parm->Value()->AsObject() : nullptr;
  }
  static std::vector<std::string> ComponentNames(const ZOTIInstance_var& instance) {
    const ZOTVar<NameRecorder> recorder = ZOTMakeNew<NameRecorder>();
    // Called with 0, the visit stays at the direct components: A yields just B, although B holds
    // C.
    ZOTIChildrenAccess_var(instance)->VisitComponents(ZOTIVisitor_var(recorder.get()), 0);
    return recorder->names;
  }
  ZOTIType_var box, raising;
};

// ---- new --------------------------------------------------------------------------------------------

TEST_F(ObjectLife, NewGivesTheComponentOfThatNameUnlessTheCheckIsOff) {
  // The arguments are type, name and father. With the check on, new looks for a component of that
  // name under the father first and hands back B itself, so A still has one component.
  const ZOTIJubParm_var found = Run(NewObjectMethod, {Text("VolatileInstance"), Text("B"), ParmOf(a)},
                                    ZOTParmDictionary::FeatureType);
  EXPECT_EQ(Impl(ObjectIn(found)), Impl(ZOTBaseUnknown_var(b)));
  EXPECT_EQ(ComponentNames(a), (std::vector<std::string>{"B"}));

  // With the check off the same call makes a second object. Names need not be unique under a
  // father, so A then lists B twice and only the identity tells the two apart.
  ZOTJubExprServices::SetNewFunctionCheckPreexisting(false);
  const ZOTBaseUnknown_var made = ObjectIn(Run(NewObjectMethod, {Text("VolatileInstance"), Text("B"), ParmOf(a)},
                                               ZOTParmDictionary::FeatureType));
  ASSERT_TRUE(made);
  EXPECT_NE(Impl(made), Impl(ZOTBaseUnknown_var(b)));
  EXPECT_EQ(NameOf(made), "B");
  EXPECT_EQ(ComponentNames(a), (std::vector<std::string>{"B", "B"}));
}

TEST_F(ObjectLife, NewRaisesWhatKeepsItFromMakingTheObject) {
  struct Case {
    const char* type;
    const char* key;
  };
  // The two keys separate two failures: LifeNowhere is not a known type at all, while Hole is
  // known but has no way to be created.
  const Case cases[] = {{"LifeNowhere", "ZOTWibEvaluationErrors:NewError1"},
                        {"Hole", "ZOTWibEvaluationErrors:NewError2"}};   // nothing makes a Hole
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::vector<Recorded> raised;
    const ZOTIJubParm_var r =
        Run(NewObjectMethod, {Text(c.type), Text("X"), ParmOf(a)}, ZOTParmDictionary::FeatureType, &raised);
    EXPECT_FALSE(ObjectIn(r));
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].key, c.key);
    // The parameters are the type asked for, the father's name and the father's type, in that
    // order. For the first case that gives LifeNowhere, A, VolatileInstance.
    EXPECT_EQ(raised[0].parameters, (std::vector<std::string>{c.type, "A", "VolatileInstance"}));
  }
  EXPECT_EQ(ComponentNames(a), (std::vector<std::string>{"B"}));
}

TEST_F(ObjectLife, AProgramMakesAnObjectAndDeletesIt) {
  const ZOTIJubParm_var father = ParmOf(b);
  const ZOTIJubParm_var made = Unset(ZOTParmDictionary::FeatureType);
  const ZOTIJubParm_var before = Unset(ZOTParmDictionary::StringType);
  // B starts with C. The first new adds Scratch, the second finds the existing C and adds nothing,
  // and Delete takes Scratch off again, which leaves C alone. The name is read before the
  // deletion, while x still holds the object.
  RunProgram("(f : #In Feature, r : #Out Feature, n : #Out String) : #Void",
             "let x (Feature)\n"
             "x = new(\"VolatileInstance\", \"Scratch\", f)\n"
             "r = new(\"VolatileInstance\", \"C\", f, f, 3, \"more\")\n"
             "n = x.Name()\n"
             "x.Delete()",
             {father, made, before});
  // The component named C (new takes further arguments after the father).
  EXPECT_EQ(Impl(ObjectIn(made)), Impl(ZOTBaseUnknown_var(c)));
  EXPECT_EQ(before->Value()->AsString(), "Scratch");
  EXPECT_EQ(ComponentNames(b), (std::vector<std::string>{"C"}));
}

// ---- extensions ------------------------------------------------------------------------------------

TEST_F(ObjectLife, AddExtensionExtendsAnInMemoryInstanceInPlace) {
  std::vector<Recorded> raised;
  // Success shows on the instance, not in the result: the Feature result stays empty and A itself
  // supports the type afterwards. Code that needs the extended object must go on using the
  // argument.
  const ZOTIJubParm_var r = Run(AddExtensionMethod, {ParmOf(a), Text("LifeBox")}, ZOTParmDictionary::FeatureType,
                                &raised);
  EXPECT_TRUE(raised.empty());
  EXPECT_FALSE(ObjectIn(r));
  EXPECT_TRUE(a->IsSupporting(box));
  const ZOTIJubParm_var supports =
      Run(IsSupportingMethod, {ParmOf(a), Text("LifeBox")}, ZOTParmDictionary::BooleanType);
  EXPECT_EQ(supports->Value()->AsBoolean(), ZOTJub::True);
  // A type nothing adds.
  raised.clear();
  Run(AddExtensionMethod, {ParmOf(a), Text("Slot")}, ZOTParmDictionary::FeatureType, &raised);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].key, "ZOTWibEvaluationErrors:AddExtensionError2");
  EXPECT_FALSE(a->IsSupporting(ZOTIType_var(slotType)));
}

TEST_F(ObjectLife, RemoveExtensionTakesOffOnlyExtensionsThatMayGo) {
  const ZOTIType_var custom = Declare("LifeCustomer", nullptr);
  ZOTJubPLMMarks marks;
  marks.extension = ZOTJubPLMMarks::Customer;
  // The customer mark is what allows RemoveExtension to take the type off. It sits on the type,
  // which lives as long as the process, so this type has a name no other test here uses.
  ZOTJubAsTypeImpl(custom.get())->SetPLMMarks(marks);
  const ZOTIDynamicAttributes_var dynamic(a);
  // Both types are added through the instance's own interface rather than AddExtension, so the
  // test depends on the removal alone.
  ASSERT_EQ(dynamic->AddTypeSupport(custom), S_OK);
  ASSERT_EQ(dynamic->AddTypeSupport(box), S_OK);
  std::vector<Recorded> raised;
  // Not a customer extension: refused, kept.
  ZOTIJubParm_var r = Run(RemoveExtensionMethod, {ParmOf(a), Text("LifeBox")}, ZOTParmDictionary::IntegerType,
                          &raised);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].key, "ZOTWibEvaluationErrors:RemoveExtensionError1");
  EXPECT_TRUE(a->IsSupporting(box));
  raised.clear();
  r = Run(RemoveExtensionMethod, {ParmOf(a), Text("LifeCustomer")}, ZOTParmDictionary::IntegerType, &raised);
  EXPECT_TRUE(raised.empty());
  EXPECT_FALSE(a->IsSupporting(custom));
  EXPECT_FALSE(r->IsSet());   // the Integer is never written
}

TEST_F(ObjectLife, RemoveExtensionNeverDeletesAHostObject) {
  const ZOTModelObject_var bracket = ZOTMakeNew<ZOTModelObject>("Bracket", ZOTIType_var(holeType));
  const ZOTModelObject_var pin = ZOTMakeNew<ZOTModelObject>("Pin", ZOTIType_var(holeType));
  ASSERT_EQ(bracket->AddComponent(Of(pin)), S_OK);
  std::vector<Recorded> raised;
  // Hole is the type pin was made with, and pin is a host object, not an in-memory instance. The
  // call raises nothing, yet bracket must still own the very same pin.
  Run(RemoveExtensionMethod, {ObjectParm(Of(pin)), Text("Hole")}, ZOTParmDictionary::IntegerType, &raised);
  EXPECT_TRUE(raised.empty());
  ASSERT_EQ(bracket->Children().size(), 1u);
  EXPECT_EQ(Impl(bracket->Children()[0]), Impl(Of(pin)));
}

// ---- Delete ----------------------------------------------------------------------------------------

TEST_F(ObjectLife, DeleteUnsetsTheArgumentOrRaisesDeleteImpossible) {
  // The parameter is kept in a variable because Delete changes its argument: once the object is
  // gone the parameter is unset, so it no longer refers to the deleted component.
  const ZOTIJubParm_var component = ParmOf(c);
  std::vector<Recorded> raised;
  Run(DeleteObjectMethod, {component}, ZOTParmDictionary::VoidType, &raised);
  EXPECT_TRUE(raised.empty());
  EXPECT_FALSE(component->IsSet());
  EXPECT_TRUE(ComponentNames(b).empty());

  // A has no owner to take it off: refused, and its parameter still holds it.
  const ZOTIJubParm_var top = ParmOf(a);
  // The vector can be reused without clearing because the first deletion was just shown to leave
  // it empty.
  Run(DeleteObjectMethod, {top}, ZOTParmDictionary::VoidType, &raised);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].key, "ZOTGoxEvaluationErrors:DeleteImpossible");
  EXPECT_EQ(raised[0].parameters, (std::vector<std::string>{"A"}));
  EXPECT_EQ(Impl(ObjectIn(top)), Impl(ZOTBaseUnknown_var(a)));
  EXPECT_EQ(ComponentNames(a), (std::vector<std::string>{"B"}));
  // An unset argument: the unset error (raised in an evaluation), nothing deleted.
  ZOTListValZOTBaseUnknown_var unset = Args({Unset(ZOTParmDictionary::FeatureType)});
  ZOTJubEvalContextSimple context;
  EXPECT_EQ(KeptKey([&] { DeleteObjectMethod(&unset, nullptr, &context); }), "UnsetValueInOperation");
  EXPECT_EQ(ComponentNames(a), (std::vector<std::string>{"B"}));
}

// ---- Update and IsUpToDate -------------------------------------------------------------------------

TEST_F(ObjectLife, APartIsUpToDateOnceUpdated) {
  // Each call wraps the part in a new parameter, so a changed answer can only come from the part
  // itself and not from something kept in the argument.
  const auto upToDate = [&](std::vector<Recorded>* raised = nullptr) {
    return Run(IsUpToDateMethod, {ObjectParm(Of(part1))}, ZOTParmDictionary::BooleanType, raised);
  };
  std::vector<Recorded> raised;
  ZOTIJubParm_var r = upToDate(&raised);
  ASSERT_TRUE(r->IsSet());
  EXPECT_EQ(r->Value()->AsBoolean(), ZOTJub::False);
  Run(UpdateObjectMethod, {ObjectParm(Of(part1))}, ZOTParmDictionary::VoidType, &raised);
  r = upToDate();
  EXPECT_EQ(r->Value()->AsBoolean(), ZOTJub::True);
  // The vector holds what the first question and the update raised; the last question was asked
  // without it.
  EXPECT_TRUE(raised.empty());
}

TEST_F(ObjectLife, AnObjectThatCannotUpdateSaysSo) {
  struct Case {
    BuiltinEvaluationFunction fn;
    const char* key;
    ZOTBaseUnknown_var object;
    const char* name;
  };
  const ZOTBaseUnknown_var nameless(ZOTIJubParm_var(Factory()->CreateReal("x", 1.0)));
  const Case cases[] = {
      {IsUpToDateMethod, "ZOTWibEvaluationErrors:CannotInterrogateOnUpdateStatus", Of(holes[1]), "Hole.2"},
      {IsUpToDateMethod, "ZOTWibEvaluationErrors:CannotInterrogateOnUpdateStatus", nameless, "???"},
      // The update is handed the object as something that updates: none, so no name either.
      {UpdateObjectMethod, "ZOTWibEvaluationErrors:SolveFailedNotImpl", Of(holes[1]), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    std::vector<Recorded> raised;
    // The Boolean result serves both functions. None of the cases may write it, so it has to stay
    // unset along with exactly one error.
    const ZOTIJubParm_var r = Run(c.fn, {ObjectParm(c.object)}, ZOTParmDictionary::BooleanType, &raised);
    EXPECT_FALSE(r->IsSet());
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].key, c.key);
    EXPECT_EQ(raised[0].parameters, (std::vector<std::string>{c.name}));
  }
}

TEST_F(ObjectLife, AProgramUpdatesAPart) {
  const ZOTIJubParm_var before = Unset(ZOTParmDictionary::BooleanType);
  const ZOTIJubParm_var after = Unset(ZOTParmDictionary::BooleanType);
  RunProgram("(p : #In Feature, x : #Out Boolean, y : #Out Boolean) : #Void",
             "x = p.IsUpToDate()\np.Update()\ny = p.IsUpToDate()", {ObjectParm(Of(part1)), before, after});
  EXPECT_EQ(before->Value()->AsBoolean(), ZOTJub::False);
  EXPECT_EQ(after->Value()->AsBoolean(), ZOTJub::True);
}

// ---- newInit ---------------------------------------------------------------------------------------

TEST_F(ObjectLife, NewInitWithoutAnInitialisationObjectMakesNothing) {
  // The initialisation object can be lacking in two ways, as a third argument that is unset or as
  // no third argument at all. Both must end the same way, with nothing made under A.
  const ZOTIJubParm_var unvalued = Unset(ZOTParmDictionary::FeatureType);
  for (bool third : {false, true}) {
    SCOPED_TRACE(third);
    ZOTIJubParm_var r = Unset(ZOTParmDictionary::FeatureType);
    r->ValuateObject(ZOTBaseUnknown_var(b));   // whatever it held before
    ZOTListValZOTBaseUnknown_var args =
        third ? Args({Text("x"), ParmOf(a), unvalued}) : Args({Text("x"), ParmOf(a)});
    // The call is written out instead of going through Run, because Run starts with an unset
    // result and this test needs one that already holds B, to show that it is emptied.
    ZOTGoxErrorScope scope;
    NewInitMethod(&args, r, nullptr);
    EXPECT_FALSE(ObjectIn(r));
    EXPECT_EQ(ComponentNames(a), (std::vector<std::string>{"B"}));
  }
}

TEST_F(ObjectLife, NewInitMakesAnObjectOfTheInitialisationObjectsType) {
  // newInit is given no type name. It takes the type from the model, here LifeBox, so MakeVolatile
  // creates the object under A, which then has B and the new one.
  const ZOTIInstance_var model = ZOTJubExprServices::CreateInternalVolatileInstance("Model", box, 0);
  const ZOTIJubParm_var r = Run(NewInitMethod, {Text("x"), ParmOf(a), ParmOf(model)}, ZOTParmDictionary::FeatureType);
  EXPECT_TRUE(ObjectIn(r));
  EXPECT_EQ(ComponentNames(a).size(), 2u);
  // With a context, the objects handed over are recorded as used; the result parameter still
  // receives the object.
  ZOTJubEvalContextSimple context;
  ZOTListValZOTBaseUnknown_var args = Args({Text("x"), ParmOf(a), ParmOf(model), ParmOf(c)});
  const ZOTIJubParm_var withContext = Unset(ZOTParmDictionary::FeatureType);
  NewInitMethod(&args, withContext, &context);
  EXPECT_TRUE(ObjectIn(withContext));
  // What is recorded starts at the third argument: the model and the extra object C are marked as
  // used, the father A is not.
  EXPECT_TRUE(context.HasAlreadyBeenUsedProxy(ZOTBaseUnknown_var(model)));
  EXPECT_TRUE(context.HasAlreadyBeenUsedProxy(ZOTBaseUnknown_var(c)));
  EXPECT_FALSE(context.HasAlreadyBeenUsedProxy(ZOTBaseUnknown_var(a)));
}

TEST_F(ObjectLife, NewInitUnlocksTheInstancesItHandsOverAlsoWhenTheCreationRaises) {
  const ZOTIInstance_var model = ZOTJubExprServices::CreateInternalVolatileInstance("Model", raising, 1);
  // The model must be watched before the call, since MakeAndRaise looks at it in the middle of the
  // creation. It is also the object newInit is given and locks.
  Watched() = ZOTBaseUnknown_var(model);
  ZOTJubInstance* instance = ZOTJubInstance::AsInstance(ZOTBaseUnknown_var(model));
  ASSERT_TRUE(instance);
  // The depth is taken before the call, to compare with afterwards: a scope left open by the
  // exception would go on collecting errors raised later.
  const int depth = ZOTGoxErrorManager::Instance()->ScopeDepth();
  ZOTListValZOTBaseUnknown_var args = Args({Text("x"), ParmOf(a), ParmOf(model)});
  ZOTIJubParm_var r = Unset(ZOTParmDictionary::FeatureType);
  // newInit locks the model and calls the creation function of its type, LifeRaising. That one
  // sees the lock, turns LockedSeen from -1 to 1 and throws; the lock must be undone as the
  // exception leaves newInit.
  EXPECT_ANY_THROW(NewInitMethod(&args, r, nullptr));
  EXPECT_EQ(LockedSeen(), 1);   // locked while the creation ran
  EXPECT_EQ(instance->RemoveModifiedTagOnAttribute("Any"), S_FALSE);   // no longer locked
  // The error collection the creation opened is closed again.
  EXPECT_EQ(ZOTGoxErrorManager::Instance()->ScopeDepth(), depth);
}

// ---- rows ------------------------------------------------------------------------------------------

TEST_F(ObjectLife, FlagsOfTheRows) {
  struct Flags {
    const char* name;
    int notation;
    bool internal, hidden, variable;
  };
  // Notation 2 stands on the rows called on an object, as in x.Delete(), and 1 on those called
  // like a function, as in new(...). Only the two creating functions take a variable number of
  // arguments.
  const Flags rows[] = {
      {"Update", 2, true, false, false},        {"IsUpToDate", 2, true, false, false},
      {"AddExtension", 2, true, false, false},  {"RemoveExtension", 2, false, false, false},
      {"new", 1, true, false, true},            {"Delete", 2, true, false, false},
      {"newInit", 1, false, true, true},
  };
  for (const Flags& f : rows) {
    SCOPED_TRACE(f.name);
    const ZOTIJubSignature_var s = FindSignature("ZOTPackageMethodObject", f.name);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Notation(), f.notation);
    EXPECT_EQ(ZOTJubSigInfoHas(s->GetInformation(), ZOTJubSigInfoInternal), f.internal);
    EXPECT_EQ(s->IsUserVisible() != ZOTJub::True, f.hidden);
    EXPECT_EQ(s->HasVariableArgNb() == ZOTJub::True, f.variable);
  }
  // These lists count from 1, so [1] is the first argument. Its name is compared letter by letter
  // and differs between the two rows.
  EXPECT_EQ(ZOTIJubArg_var((*FindSignature("ZOTPackageMethodObject", "AddExtension")->Prototype())[1])->Name(),
            "extentedObject");
  EXPECT_EQ(ZOTIJubArg_var((*FindSignature("ZOTPackageMethodObject", "RemoveExtension")->Prototype())[1])->Name(),
            "extendedObject");
}

TEST_F(ObjectLife, EveryKeyRaisedHasAText) {
  // Each text is built with three parameters, as many as NewError2 is raised with. The key is
  // printed on failure, so the loop reports every key that lacks a text.
  const char* const wib[] = {"NewError2", "NewError3", "AddExtensionError2", "AddExtensionError3",
                             "AddExtensionCannotExtend", "RemoveExtensionError1", "SolveFailed",
                             "SolveFailedNotImpl", "CannotInterrogateOnUpdateStatus"};
  for (const char* key : wib)
    EXPECT_FALSE(ZOTMsgCatalog::BuildMessage("ZOTWibEvaluationErrors", key, {"a", "b", "c"}, "").IsEmpty()) << key;
  // This key belongs to the other catalog and takes a single parameter, the name of the object
  // that could not be deleted.
  EXPECT_FALSE(ZOTMsgCatalog::BuildMessage("ZOTGoxEvaluationErrors", "DeleteImpossible", {"a"}, "").IsEmpty());
}

}  // namespace
