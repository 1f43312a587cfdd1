// Objects by path: the walk down components and the product structure, the typed last segment,
// publications, segments passed over, the back-quoted retry, attribute searches, the host's
// instances the session's path-element services give, Access, and AccessResource with the
// session's open manager.
#include "StructureFixture.h"

#include "ZOTIDynamicAttributes.h"
#include "ZOTKnowledgeRepServices.h"
#include "ZOTSession.h"

#include <map>
#include <vector>

using namespace zotlib;

namespace {

class ObjectPaths : public StructureTest {
protected:
  // The name of the type whose sorts make a search for an attribute.
  static ZOTUnicodeString Atom() { return ZOTIJubType_var(ZOTJubContext::AtomType)->Name(); }
  std::string Resolve(const ZOTBaseUnknown_var& start, const char* path, const ZOTUnicodeString& type = "",
                      bool retry = true) {
    return NameOf(ResolveObjectPath(start, path, type, retry));
  }
};

TEST_F(ObjectPaths, WalksTheProductStructure) {
  struct Case {
    const char* path;
    const char* type;
    const char* found;
  };
  const Case cases[] = {
      {"Prd1", "", "Prd1"},
      {"Prd1\\Rep1\\Hole.2", "", "Hole.2"},
      {"Prd1\\Rep1\\Hole.2", "Hole", "Hole.2"},
      {"Prd1\\Rep1\\Hole.2", "VolatileInstance", ""},   // another known type
      {"Prd1\\Rep1\\Hole.2", "NoSuchType", "Hole.2"},   // names no type: by name only
      {"Prd1\\MainHole", "", "Hole.3"},                 // a publication of the reference
      {"Prd1\\Rep1\\Part1", "", ""},                    // past Rep1 the walk is in Part1
      {"Prd2\\Rep1\\Hole.1", "", "Hole.1"},
      {"Prd1\\Nope", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Resolve(Of(root), c.path, c.type), c.found) << c.path << " " << c.type;
  EXPECT_EQ(Impl(ResolveObjectPath(Of(root), "", "", true)), Impl(Of(root)));
}

TEST_F(ObjectPaths, RemembersWhatTheWalkMet) {
  const ZOTWibPathVisitor_var visitor(ZOTMakeNew<ZOTWibPathVisitor>(nullptr, "Prd1\\Rep1\\Hole.2", Of(root)));
  ZOTBaseUnknown_var found;
  ASSERT_EQ(visitor->Find(found), S_OK);
  EXPECT_EQ(NameOf(found), "Hole.2");
  ASSERT_EQ(visitor->GetInstancesOnPath().Size(), 1);
  EXPECT_EQ(Impl(visitor->GetInstancesOnPath()[1]), Impl(Of(prd1)));
  EXPECT_EQ(Impl(visitor->GetPrd()), Impl(Of(prd1)));
  EXPECT_EQ(Impl(visitor->GetRepInstance()), Impl(Of(rep1)));
  EXPECT_EQ(visitor->GetCurrentName(), "Hole.2");
  EXPECT_EQ(ZOTWibPathVisitor::SegmentCounter(), 2);   // -1, then one per segment
  ZOTUnicodeString corrected;
  EXPECT_EQ(visitor->CorrectPath(corrected, found), S_OK);
  EXPECT_EQ(corrected, "Prd1\\Rep1\\Hole.2");
  EXPECT_EQ(visitor->CorrectPath(corrected, Of(holes[0])), E_FAIL);
  EXPECT_FALSE(visitor->GetPublication());
  // The representation reached was prepared for the walk.
  bool prepared = false;
  for (const ZOTBaseUnknown_var& object : ZOTProductStructure::Prepared()) prepared |= Impl(object) == Impl(Of(rep1Ref));
  EXPECT_TRUE(prepared);
}

TEST_F(ObjectPaths, UnmatchedSegmentsArePassedOverOnlyOutsideInstances) {
  EXPECT_EQ(Resolve(Of(part1), "X\\Hole.2"), "Hole.2");
  EXPECT_EQ(Resolve(ZOTBaseUnknown_var(a), "B\\C"), "C");
  EXPECT_EQ(Resolve(ZOTBaseUnknown_var(a), "X\\B"), "");   // A is an instance
  EXPECT_EQ(Resolve(Of(part1), "Hole.2\\X"), "");          // an unmatched last segment
}

TEST_F(ObjectPaths, TheChildrenListMatchesAndTheWalkGoesOn) {
  // C is reached through A's "Children" list (A has no component C); D under it after that.
  const ZOTIInstance_var d = ZOTJubExprServices::CreateInternalVolatileInstance("D", nullptr, 0);
  ZOTIChildrenAccess_var(c)->AddComponent(ZOTBaseUnknown_var(d));
  const ZOTIInstance_var holder = ZOTJubExprServices::CreateInternalVolatileInstance("H", nullptr, 0);
  const ZOTIList_var children = ZOTJubExprServices::CreateLightList("Children");
  children->InsertItem(1, ZOTBaseUnknown_var(c));
  ASSERT_EQ(ZOTIDynamicAttributes_var(holder)->Add("Children", ZOTIType_var(ZOTParmDictionary::ListType),
                                                    ZOTIValue_var(ZOTIJubParm_var(children)), 0),
            S_OK);
  EXPECT_EQ(Resolve(ZOTBaseUnknown_var(holder), "C\\D"), "D");
  EXPECT_EQ(Resolve(ZOTBaseUnknown_var(holder), "C"), "C");
  EXPECT_EQ(Resolve(ZOTBaseUnknown_var(holder), "C", "Hole"), "");   // the type test applies there too
}

TEST_F(ObjectPaths, BackQuotedRetry) {
  EXPECT_EQ(Resolve(Of(part1), "Hole 4"), "`Hole 4`");
  EXPECT_EQ(Resolve(Of(part1), "Hole 4", "", false), "");
  EXPECT_EQ(Resolve(Of(part1), "`Nope"), "");
}

TEST_F(ObjectPaths, AttributeSearches) {
  EXPECT_EQ(Resolve(Of(part1), "Mass", Atom()), "Mass");
  const ZOTIJubParm_var depth(ResolveObjectPath(Of(root), "Prd1\\Rep1\\Hole.2\\Diameter", Atom(), false));
  ASSERT_TRUE(depth);
  EXPECT_DOUBLE_EQ(depth->Value()->AsReal(), 0.006);
  EXPECT_EQ(Resolve(Of(part1), "Nope", Atom()), "");
}

TEST_F(ObjectPaths, AccessGivesTheObjectOrAnEmptyValue) {
  ZOTListValZOTBaseUnknown_var args = Args({ObjectParm(Of(root)), Text("Prd1\\Nope"), Text("")});
  ZOTIJubParm_var none = Factory()->CreateObjectParm(ZOTParmDictionary::FeatureType, "r", Of(root));
  EXPECT_EQ(RaisedKey([&] { AccessObjectMethod(&args, none, nullptr); }), "");
  EXPECT_FALSE(none->IsSet());
}

TEST_F(ObjectPaths, AccessInAProgram) {
  ZOTIJubParm_var start = ObjectParm(Of(root));
  RunProgram("(s : #In Feature) : #Void",
             "let h (Hole)\nh = s->Access(\"Prd1\\Rep1\\Hole.2\", \"Hole\")\nh->Depth = 12mm", {start});
  EXPECT_DOUBLE_EQ(holes[1]->Attribute("Depth")->Value()->AsReal(), 0.012);
}

}  // namespace

namespace {

TEST_F(ObjectPaths, ComponentsByNameAndProductStructureTests) {
  // Two components of one name: the first; with a type, the first that supports it.
  const ZOTModelObject_var other = ZOTMakeNew<ZOTModelObject>("Twin", nullptr);
  const ZOTModelObject_var twin = ZOTMakeNew<ZOTModelObject>("Twin", ZOTIType_var(holeType));
  part1->AddFeature(Of(other));
  part1->AddFeature(Of(twin));
  ZOTIJubObject_var found;
  EXPECT_EQ(ZOTJubExprServices::FindComponent(Of(part1), "Twin", found), 1);
  EXPECT_EQ(Impl(ZOTBaseUnknown_var(found)), Impl(Of(other)));
  EXPECT_EQ(ZOTJubExprServices::FindComponentOfType(Of(part1), "Twin", ZOTIType_var(holeType), found), 1);
  EXPECT_EQ(Impl(ZOTBaseUnknown_var(found)), Impl(Of(twin)));
  EXPECT_EQ(ZOTJubExprServices::FindComponent(Of(holes[0]), "Twin", found), 0);
  EXPECT_FALSE(found);

  const ZOTVar<IpxMemVYXRepReference> draft = ZOTMakeNew<IpxMemVYXRepReference>("D", "Pellucine", "Draft");
  const ZOTVar<IpxMemVYXRepReference> spec = ZOTMakeNew<IpxMemVYXRepReference>("S", "Pellucine", "Specification");
  EXPECT_FALSE(ZOTJubExprServices::IsATechnoRep(Of(draft)));
  EXPECT_TRUE(ZOTJubExprServices::IsATechnoRep(Of(spec)));
  EXPECT_FALSE(ZOTJubExprServices::IsaProduct(nullptr));
  EXPECT_TRUE(ZOTJubExprServices::IsaProduct(Of(prd1)));
  EXPECT_TRUE(ZOTJubExprServices::IsaProductRepInstance(Of(rep1)));
  EXPECT_TRUE(ZOTJubExprServices::IsaMechanicalPart(Of(part1)));
  EXPECT_TRUE(ZOTJubExprServices::IsAPLMInstanceOrReference(Of(rep1Ref)));
  EXPECT_FALSE(ZOTJubExprServices::IsAPLMInstanceOrReference(Of(part1)));

  // A parameter of a part stands for the part.
  const ZOTIJubParm_var mass = ZOTJubValueServices::FindAttributeValue(Of(part1), "Mass", 0);
  EXPECT_EQ(Impl(ZOTBaseUnknown_var(ZOTJubExprServices::GetPLMComponentFromLinkable(ZOTBaseUnknown_var(mass)))),
            Impl(Of(part1)));
  EXPECT_FALSE(ZOTJubExprServices::GetPLMComponentFromLinkable(ZOTBaseUnknown_var(Real(1))));
}

TEST_F(ObjectPaths, NoInstanceUnderItsOwnDescendant) {
  // The components would be a cycle: recursive visits and searches up the owners never end.
  EXPECT_EQ(ZOTIChildrenAccess_var(c)->AddComponent(ZOTBaseUnknown_var(a)), E_FAIL);
  EXPECT_EQ(ZOTIChildrenAccess_var(c)->AddComponent(ZOTBaseUnknown_var(c)), E_FAIL);
  EXPECT_EQ(prd1Ref->AddComponent(Of(prd1)), E_FAIL);   // an instance of the reference itself
}

}  // namespace

namespace {

TEST_F(ObjectPaths, RepresentationNavigation) {
  // Up: from the representation instance or its reference, through Prd1Ref's first instance.
  EXPECT_EQ(Impl(ZOTBaseUnknown_var(ZOTKnowledgeRepServices::FromRepToTopReference(Of(rep1)))), Impl(Of(root)));
  EXPECT_EQ(Impl(ZOTBaseUnknown_var(ZOTKnowledgeRepServices::FromRepToTopReference(Of(rep1Ref)))), Impl(Of(root)));
  EXPECT_EQ(Impl(ZOTBaseUnknown_var(ZOTKnowledgeRepServices::FromRepToTopReference(Of(root)))), Impl(Of(root)));
  EXPECT_FALSE(ZOTKnowledgeRepServices::FromRepToTopReference(Of(part1)));
  EXPECT_FALSE(ZOTKnowledgeRepServices::FromRepToTopReference(nullptr));
  // Down: the first representation below the reference, with or without a usage filter.
  ZOTListValZOTUnicodeString other1;
  other1.Append("Other");
  EXPECT_EQ(Impl(ZOTBaseUnknown_var(ZOTKnowledgeRepServices::RecoverRepRefFromRoot(Of(root), other1, 0))),
            Impl(Of(rep1Ref)));
  EXPECT_FALSE(ZOTKnowledgeRepServices::RecoverRepRefFromRoot(Of(root), other1, 1));
  const ZOTVar<IpxMemVYXRepReference> other = ZOTMakeNew<IpxMemVYXRepReference>("Rep2Ref", "Design", "Shape", "Other");
  const ZOTVar<IpxMemVYXRepInstance> rep2 = ZOTMakeNew<IpxMemVYXRepInstance>("Rep2", Of(other));
  prd1Ref->AddComponent(Of(rep2));
  ZOTListValZOTUnicodeString usages;
  EXPECT_EQ(Impl(ZOTBaseUnknown_var(ZOTKnowledgeRepServices::RecoverRepRefFromRoot(Of(prd1Ref), usages, 1))),
            Impl(Of(rep1Ref)));
  usages.Append("Other");
  EXPECT_EQ(Impl(ZOTBaseUnknown_var(ZOTKnowledgeRepServices::RecoverRepRefFromRoot(Of(prd1Ref), usages, 1))),
            Impl(Of(other)));
  EXPECT_EQ(Impl(ZOTBaseUnknown_var(ZOTKnowledgeRepServices::RecoverRepRefFromRoot(Of(prd1Ref), usages, 0))),
            Impl(Of(rep1Ref)));
  EXPECT_EQ(Impl(ZOTBaseUnknown_var(ZOTKnowledgeRepServices::RecoverRepRefFromRoot(Of(root), usages, 1))),
            Impl(Of(other)));
  EXPECT_FALSE(ZOTKnowledgeRepServices::RecoverRepRefFromRoot(Of(part1), usages, 1));
  EXPECT_EQ(Impl(ZOTBaseUnknown_var(ZOTKnowledgeRepServices::RecoverRepRefFromRoot(Of(rep1Ref), usages, 1))),
            Impl(Of(rep1Ref)));
}

}  // namespace

namespace {

// The host's path-element services: the instances some objects stand for, and what was asked.
class ScriptedPathElements : public ZOTIPathElementServices {
public:
  HRESULT ConvertToInstance(const ZOTBaseUnknown_var& object, ZOTBaseUnknown_var& instance) override {
    asked.push_back(object ? object->GetImpl(0) : nullptr);
    const auto it = instances.find(object ? object->GetImpl(0) : nullptr);
    instance = it == instances.end() ? nullptr : it->second;
    return instance ? S_OK : E_FAIL;
  }
  std::map<const ZOTBaseUnknown*, ZOTBaseUnknown_var> instances;
  std::vector<const ZOTBaseUnknown*> asked;
};

// The host's open manager: the references it opened with their settings; each opening leaves an
// object of its own in the caller's bag.
class ScriptedOpenManager : public ZOTIWibOpenManager {
public:
  struct Opening {
    const ZOTBaseUnknown* reference;
    int first, second;
  };
  HRESULT Open(const ZOTBaseUnknown_var& reference, int first, int second, ZOTQibLifeCycleRootsBag& roots) override {
    openings.push_back({reference ? reference->GetImpl(0) : nullptr, first, second});
    const ZOTModelObject_var loaded = ZOTMakeNew<ZOTModelObject>("Loaded", nullptr);
    roots.Insert(ZOTBaseUnknown_var(static_cast<ZOTIJubObject*>(loaded.get())));
    lastLoaded = ZOTBaseUnknown_WR(loaded.get());
    return S_OK;
  }
  std::vector<Opening> openings;
  ZOTBaseUnknown_WR lastLoaded;
};

// Resources by identifier: "Catalog>" followed by the name of an object of the structure.
class StructureResources : public ZOTIResourceManagementServices {
public:
  ZOTBaseUnknown_var GetResource(const ZOTUnicodeString& identifier, const ZOTUnicodeString&,
                                 ZOTUnicodeString& message, const ZOTJubEvalContext*) override {
    const auto it = objects.find(identifier.ConvertToUTF8());
    if (it != objects.end()) return it->second;
    message = "no resource " + identifier;
    return nullptr;
  }
  std::map<std::string, ZOTBaseUnknown_var> objects;
};

class SessionServices : public ObjectPaths {
protected:
  void SetUp() override {
    ObjectPaths::SetUp();
    resources = ZOTMakeNew<StructureResources>();
    resources->objects = {{"Catalog>Prd1Ref", Of(prd1Ref)}, {"Catalog>Part1", Of(part1)}};
    ZOTGlobalFunctions2::SetResourceManagementServices(ZOTIResourceManagementServices_var(resources.get()));
  }
  void TearDown() override {
    ZOTSession::SetPathElementServices(nullptr);
    ZOTSession::SetOpenManager(nullptr);
    ZOTGlobalFunctions2::SetResourceManagementServices(nullptr);
    ObjectPaths::TearDown();
  }
  // AccessResource (identifier): the object it gives, and the message of the error it raised.
  ZOTBaseUnknown_var AccessResource(const char* identifier, std::string* raised = nullptr) {
    ZOTIJubParm_var result = Factory()->CreateObjectParm(ZOTParmDictionary::FeatureType, "r", nullptr);
    ZOTListValZOTBaseUnknown_var args = Args({Text(identifier), Text("")});
    try {
      AccessResourceMethod(&args, result, nullptr);
    } catch (const ZOTErrorException& e) {
      if (raised) *raised = e.Error()->GetMessage().ConvertToUTF8();
      return nullptr;
    }
    return result->IsSet() ? result->Value()->AsObject() : nullptr;
  }
  ZOTVar<StructureResources> resources;
};

TEST_F(SessionServices, TheSessionHasNoServicesUntilAHostInstallsThem) {
  EXPECT_FALSE(ZOTIPathElementServices_var(ZOTSession::GetPtrSession()));
  EXPECT_FALSE(ZOTIWibOpenManager_var(ZOTSession::GetPtrSession()));
  const ZOTVar<ScriptedPathElements> elements = ZOTMakeNew<ScriptedPathElements>();
  const ZOTVar<ScriptedOpenManager> manager = ZOTMakeNew<ScriptedOpenManager>();
  ZOTSession::SetPathElementServices(ZOTIPathElementServices_var(elements.get()));
  ZOTSession::SetOpenManager(ZOTIWibOpenManager_var(manager.get()));
  EXPECT_EQ(ZOTIPathElementServices_var(ZOTSession::GetPtrSession()).get(), elements.get());
  EXPECT_EQ(ZOTIWibOpenManager_var(ZOTSession::GetPtrSession()).get(), manager.get());
  ZOTSession::SetPathElementServices(nullptr);
  EXPECT_FALSE(ZOTIPathElementServices_var(ZOTSession::GetPtrSession()));
  EXPECT_TRUE(ZOTIWibOpenManager_var(ZOTSession::GetPtrSession()));
}

TEST_F(SessionServices, AnObjectFoundGivesWayToTheHostInstanceItStandsFor) {
  const ZOTVar<ScriptedPathElements> elements = ZOTMakeNew<ScriptedPathElements>();
  elements->instances[Impl(Of(holes[1]))] = ZOTBaseUnknown_var(a);        // an instance: taken
  elements->instances[Impl(Of(holes[2]))] = Of(part1);                     // no instance: not taken
  struct Case {
    const char* path;
    bool installed;
    const char* found;
    int asked;   // how often the services were asked
  };
  const Case cases[] = {
      {"Prd1\\Rep1\\Hole.2", false, "Hole.2", 0}, {"Prd1\\Rep1\\Hole.2", true, "A", 1},
      {"Prd1\\MainHole", true, "Hole.3", 1},      {"Prd1\\Rep1\\Hole.1", true, "Hole.1", 1},
      {"Prd1\\Nope", true, "", 0},                {"", true, "Root", 0},   // the start itself
  };
  for (const Case& c : cases) {
    elements->asked.clear();
    ZOTSession::SetPathElementServices(c.installed ? ZOTIPathElementServices_var(elements.get()) : nullptr);
    EXPECT_EQ(Resolve(Of(root), c.path), c.found) << c.path;
    EXPECT_EQ(static_cast<int>(elements->asked.size()), c.asked) << c.path;
  }
  // The object the walk found is what the services are given, after the back-quoted retry too.
  elements->asked.clear();
  EXPECT_EQ(Resolve(Of(part1), "Hole 4"), "`Hole 4`");
  ASSERT_EQ(elements->asked.size(), 1u);
  EXPECT_EQ(elements->asked[0], Impl(Of(hole4)));
  // Access in a program gets the instance.
  ZOTIJubParm_var start = ObjectParm(Of(root));
  RunProgram("(s : #In Feature) : #Void",
             "let v (VolatileInstance)\nv = s->Access(\"Prd1\\Rep1\\Hole.2\", \"\")\nv->SetAttributeReal(\"W\", 1.5)",
             {start});
  const ZOTIJubParm_var written = ZOTJubValueServices::FindAttributeValue(ZOTBaseUnknown_var(a), "W", 0);
  ASSERT_TRUE(written);
  EXPECT_DOUBLE_EQ(written->Value()->AsReal(), 1.5);
}

TEST_F(SessionServices, AccessResourceOpensAReferenceThroughTheOpenManager) {
  const ZOTVar<ScriptedOpenManager> manager = ZOTMakeNew<ScriptedOpenManager>();
  // Without an open manager the resource is given as it is.
  EXPECT_EQ(NameOf(AccessResource("Catalog>Prd1Ref")), "Prd1Ref");
  ZOTSession::SetOpenManager(ZOTIWibOpenManager_var(manager.get()));
  EXPECT_EQ(NameOf(AccessResource("Catalog>Prd1Ref")), "Prd1Ref");
  ASSERT_EQ(manager->openings.size(), 1u);
  EXPECT_EQ(manager->openings[0].reference, Impl(Of(prd1Ref)));
  EXPECT_EQ(manager->openings[0].first, 1);
  EXPECT_EQ(manager->openings[0].second, 1);
  EXPECT_FALSE(manager->lastLoaded.Lock());   // the bag lived for the call only
  bool prepared = false;
  for (const ZOTBaseUnknown_var& object : ZOTProductStructure::Prepared()) prepared |= Impl(object) == Impl(Of(prd1Ref));
  EXPECT_TRUE(prepared);
  // A resource that is no reference is not opened; a missing one raises the message it got.
  EXPECT_EQ(NameOf(AccessResource("Catalog>Part1")), "Part1");
  EXPECT_EQ(manager->openings.size(), 1u);
  std::string raised;
  EXPECT_FALSE(AccessResource("Catalog>Nope", &raised));
  EXPECT_NE(raised.find("no resource Catalog>Nope"), std::string::npos) << raised;
  EXPECT_EQ(manager->openings.size(), 1u);
}

}  // namespace
