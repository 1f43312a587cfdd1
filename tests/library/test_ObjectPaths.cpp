// Objects by path: the walk down components and the product structure, the typed last segment,
// publications, segments passed over, the back-quoted retry, attribute searches, and Access.
#include "StructureFixture.h"

#include "ZOTIDynamicAttributes.h"
#include "ZOTKnowledgeRepServices.h"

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
