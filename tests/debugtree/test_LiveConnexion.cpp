// The weak link of the debug tree's records to the objects they describe.
#include "DebugTreeTestSupport.h"

using namespace zot_debug_test;

namespace {

class Link : public ZOTWibDebugTreeLiveConnexion {
public:
  using ZOTWibDebugTreeLiveConnexion::ZOTWibDebugTreeLiveConnexion;

protected:
  ~Link() override = default;
};

class LiveConnexion : public DebugTreeTest {};

TEST_F(LiveConnexion, AGoneElementLeavesOnlyTheStrongReference) {
  ZOTIJubParm_var element = Int("x", 1);
  ZOTBaseUnknown* component = element->GetImpl();
  ZOTVar<Link> weak = ZOTMakeNew<Link>(element.get());
  ZOTVar<Link> strong = ZOTMakeNew<Link>(element.get());
  ZOTIJubParm_var other = Int("y", 2);
  strong->SetStrongReference(ZOTBaseUnknown_var(other));
  EXPECT_TRUE(weak->IsAlive());
  EXPECT_EQ(weak->GetConnectedElement().get(), component);
  EXPECT_EQ(weak->GetIdentity(), component);
  element = nullptr;   // the link keeps nothing alive
  EXPECT_FALSE(weak->IsAlive());
  EXPECT_FALSE(weak->GetConnectedElement());
  EXPECT_EQ(weak->GetIdentity(), component);   // kept, never used to reach it
  EXPECT_FALSE(strong->IsAlive());
  EXPECT_EQ(strong->GetConnectedElement().get(), other->GetImpl());
  weak->SetConnectedElement(nullptr);
  EXPECT_EQ(weak->GetIdentity(), nullptr);
}

TEST_F(LiveConnexion, AnAdapterIsFollowedToItsObject) {
  // A light list answers ZOTIJubInst through an adapter: the link holds the list itself, which
  // outlives the adapter.
  ZOTIList_var list = List("L", {});
  ZOTIJubInst_var asValue(list);
  ASSERT_TRUE(asValue);
  ASSERT_NE(static_cast<ZOTBaseUnknown*>(asValue.get()), list->GetImpl());
  ZOTVar<Link> link = ZOTMakeNew<Link>(asValue.get());
  asValue = nullptr;
  EXPECT_TRUE(link->IsAlive());
  EXPECT_EQ(link->GetConnectedElement().get(), list->GetImpl());
}

TEST_F(LiveConnexion, CopiesAndAssignments) {
  ZOTIJubParm_var element = Int("x", 1), kept = Int("k", 0), source = Int("s", 0);
  ZOTVar<Link> live = ZOTMakeNew<Link>(element.get());
  live->SetStrongReference(ZOTBaseUnknown_var(source));
  ZOTVar<Link> copy = ZOTMakeNew<Link>(*live);   // a live source: the link and its strong reference
  EXPECT_TRUE(copy->IsAlive());
  ZOTVar<Link> target = ZOTMakeNew<Link>();
  target->SetStrongReference(ZOTBaseUnknown_var(kept));
  *target = *live;   // the target keeps its own strong reference
  EXPECT_TRUE(target->IsAlive());
  element = nullptr;
  EXPECT_EQ(copy->GetConnectedElement().get(), source->GetImpl());
  EXPECT_EQ(target->GetConnectedElement().get(), kept->GetImpl());
  // Copying from a dead link copies only the identity.
  ZOTVar<Link> late = ZOTMakeNew<Link>(*live);
  EXPECT_FALSE(late->IsAlive());
  EXPECT_FALSE(late->GetConnectedElement());
  EXPECT_EQ(late->GetIdentity(), live->GetIdentity());
  *target = *live;   // from a dead link: cleared, the strong reference stays
  EXPECT_EQ(target->GetConnectedElement().get(), kept->GetImpl());
  *target = *target;
  EXPECT_EQ(target->GetIdentity(), live->GetIdentity());
}

}  // namespace
