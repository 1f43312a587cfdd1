// Nodes of the debug tree: made by their late-type name, their paths and depths, children by
// position and by identity, node infos as clones, and a parent that is gone.
#include "DebugTreeTestSupport.h"

#include "ZOTFillDictionary.h"
#include "ZOTIWibDebugTreeNode.h"
#include "ZOTJubRegistration.h"
#include "ZOTWibDebugTreeLiveConnexion.h"

using namespace zot_debug_test;

namespace {

// Checks nodes made through the component registry: a new node is a root, and AddChild hangs
// further nodes under it. A parent holds its children, while a child's link back does not keep the
// parent alive, so handles and RemoveChild decide what survives. Path and depth are taken when the
// parent is set and stored in the node. Children and node infos are read by positions that start
// at 1. The helpers make the node or info that the tests then work on.
class DebugTreeNodes : public DebugTreeTest {
protected:
  // The library is registered first so that the late-type name can be found. The interface id and
  // the cast must name the same interface, because the result comes back as a void pointer. Adopt
  // takes over the reference handed out, without adding one.
  static ZOTIWibDebugTreeNode_var MakeNode() {
    ZOTJubRegisterLibrary();
    void* out = nullptr;
    EXPECT_EQ(ZOTInstantiateComponent("ZOTWibDebugTreeNodeImpl", IID_ZOTIWibDebugTreeNode, &out), S_OK);
    return ZOTIWibDebugTreeNode_var::Adopt(static_cast<ZOTIWibDebugTreeNode*>(out));
  }
  // Makes an info that already holds one message, so a clone of it can be told from the original
  // by its message count.
  static ZOTIWibDebugTreeNodeInfoDPC_var MakeInfo(const char* message) {
    void* out = nullptr;
    EXPECT_EQ(ZOTInstantiateComponent("ZOTWibNodeInfoDPCImpl", IID_ZOTIWibDebugTreeNodeInfoDPC, &out), S_OK);
    auto info = ZOTIWibDebugTreeNodeInfoDPC_var::Adopt(static_cast<ZOTIWibDebugTreeNodeInfoDPC*>(out));
    info->addMessage(ZOTWibMessageDebugInfo(message));
    return info;
  }
};

TEST_F(DebugTreeNodes, ANewNodeIsTheRootAndAnswersAsALiveConnexion) {
  ZOTIWibDebugTreeNode_var root = MakeNode();
  ASSERT_TRUE(root);
  EXPECT_TRUE(root->GetImpl()->IsAKindOf("ZOTWibDebugTreeLiveConnexion"));
  EXPECT_EQ(root->getNodeName(), "DTRoot");
  EXPECT_EQ(root->getAsolutePath(), "DTRoot");
  EXPECT_EQ(root->getPathDepth(), 0);
  // The ending status reads as a failure until one is set;
  // ANodeKeepsItsRecordsAfterItsElementIsGone sets S_OK.
  EXPECT_EQ(root->getEndingStatus(), E_FAIL);
  EXPECT_EQ(root->GetVisibilityAttribute(), "E_INHERITS");
  EXPECT_FALSE(root->getParentNode());
  EXPECT_EQ(root->getMetaInfo("Never"), "");
  // Setting a key twice replaces the value, and an unknown key reads as an empty text.
  root->setMetaInfo("K", "1");
  root->setMetaInfo("K", "2");
  EXPECT_EQ(root->getMetaInfo("K"), "2");
}

TEST_F(DebugTreeNodes, PathsFollowTheParentAtCreationAndStayOnRenaming) {
  ZOTIWibDebugTreeNode_var root = MakeNode();
  ZOTIJubParm_var x = Int("x", 1);
  ZOTIWibDebugTreeNode_var a = root->AddChild("A", ZOTBaseUnknown_var(x));
  ASSERT_TRUE(a);
  ZOTIWibDebugTreeNode_var b = a->AddChild("B", nullptr);
  EXPECT_EQ(a->getAsolutePath(), "DTRoot:A");
  EXPECT_EQ(a->getPathDepth(), 1);
  EXPECT_EQ(b->getAsolutePath(), "DTRoot:A:B");
  EXPECT_EQ(b->getPathDepth(), 2);
  EXPECT_EQ(b->getParentNode()->GetImpl(), a->GetImpl());
  // The node is itself the link to the element it was added with. The link is compared with the
  // component behind x, not with the interface pointer that was passed.
  auto* connexion = ZOTDynamicCast<ZOTWibDebugTreeLiveConnexion>(a->GetImpl());
  ASSERT_TRUE(connexion);
  EXPECT_EQ(connexion->GetConnectedElement().get(), x->GetImpl());
  // Renaming touches the name alone: the stored path of the node and that of its child still say
  // A.
  a->setNodeName("Renamed");
  EXPECT_EQ(a->getNodeName(), "Renamed");
  EXPECT_EQ(a->getAsolutePath(), "DTRoot:A");
  EXPECT_EQ(b->getAsolutePath(), "DTRoot:A:B");
  b->setParentNode(a.get());   // the same parent again: the new name now enters the path
  EXPECT_EQ(b->getAsolutePath(), "DTRoot:A:B");
  // Detaching clears the parent but not the depth, which stays at 2 as computed under A.
  b->setParentNode(nullptr);
  EXPECT_EQ(b->getPathDepth(), 2);
  EXPECT_FALSE(b->getParentNode());
}

TEST_F(DebugTreeNodes, ChildrenByPositionAndRemovedByIdentity) {
  ZOTIWibDebugTreeNode_var root = MakeNode();
  // Both children carry one name on purpose, so that a removal by name could not tell them apart.
  ZOTIWibDebugTreeNode_var first = root->AddChild("Same", nullptr);
  ZOTIWibDebugTreeNode_var second = root->AddChild("Same", nullptr);
  ZOTIWibDebugTreeNode_var stranger = MakeNode();
  EXPECT_EQ(root->getNumberOfChildren(), 2u);
  // With two children the valid positions are 1 and 2, so 0 and 3 lie just outside and give null.
  EXPECT_FALSE(root->getChildAtIndex(0));
  EXPECT_FALSE(root->getChildAtIndex(3));
  EXPECT_EQ(root->getChildAtIndex(1)->GetImpl(), first->GetImpl());
  EXPECT_EQ(root->RemoveChild(nullptr), E_FAIL);
  // A node that is not a child is no error: the call succeeds and the count stays at 2. Null, in
  // contrast, fails.
  EXPECT_EQ(root->RemoveChild(stranger), S_OK);
  EXPECT_EQ(root->getNumberOfChildren(), 2u);
  EXPECT_EQ(root->RemoveChild(second), S_OK);
  ASSERT_EQ(root->getNumberOfChildren(), 1u);
  EXPECT_EQ(root->getChildAtIndex(1)->GetImpl(), first->GetImpl());
  // The removed child lives on in its handle and still reads its parent.
  EXPECT_EQ(second->getParentNode()->GetImpl(), root->GetImpl());
}

TEST_F(DebugTreeNodes, AGoneParentReadsNull) {
  ZOTIWibDebugTreeNode_var root = MakeNode();
  ZOTIWibDebugTreeNode_var a = root->AddChild("A", nullptr);
  ZOTIWibDebugTreeNode_var b = a->AddChild("B", nullptr);
  // The root must let go of A first; otherwise its list of children would keep A alive after the
  // handle is cleared.
  EXPECT_EQ(root->RemoveChild(a), S_OK);
  a = nullptr;   // the last reference on A: A goes, B lives in its handle
  EXPECT_FALSE(b->getParentNode());
  // B still has its full path although A is gone, since the path is stored in B and not rebuilt
  // through the parents.
  EXPECT_EQ(b->getAsolutePath(), "DTRoot:A:B");
  root = nullptr;
  EXPECT_EQ(b->getNodeName(), "B");
}

TEST_F(DebugTreeNodes, NodeInfosAreClonesAndNullAddsNothing) {
  ZOTIWibDebugTreeNode_var node = MakeNode();
  node->AddNodeInfo(nullptr);
  EXPECT_EQ(node->getNumberOfNodeInfos(), 0u);
  ZOTIWibDebugTreeNodeInfoDPC_var info = MakeInfo("one");
  // Adding the same info twice gives two entries with separate objects behind them. Both were
  // cloned before "later" was added, so the first clone has 1 message while the original has 2.
  node->AddNodeInfo(info.get());
  node->AddNodeInfo(info.get());
  info->addMessage(ZOTWibMessageDebugInfo("later"));
  ASSERT_EQ(node->getNumberOfNodeInfos(), 2u);
  EXPECT_FALSE(node->getNodeInfoAtIndex(0));
  EXPECT_FALSE(node->getNodeInfoAtIndex(3));
  ZOTIWibDebugTreeNodeInfoDPC_var first(node->getNodeInfoAtIndex(1));
  ZOTIWibDebugTreeNodeInfoDPC_var second(node->getNodeInfoAtIndex(2));
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->GetImpl(), second->GetImpl());
  EXPECT_EQ(first->getListOfMessageInfo().Size(), 1);
  EXPECT_EQ(info->getListOfMessageInfo().Size(), 2);
}

TEST_F(DebugTreeNodes, ANodeKeepsItsRecordsAfterItsElementIsGone) {
  ZOTIWibDebugTreeNode_var root = MakeNode();
  ZOTIJubParm_var x = Int("x", 1);
  ZOTIWibDebugTreeNode_var a = root->AddChild("A", ZOTBaseUnknown_var(x));
  a->setMetaInfo("Category", "RYL_EXP");
  a->setEndingStatus(S_OK);
  // This drops the last reference to the parameter, as the node holds it weakly. The meta info and
  // the ending status belong to the node and stay readable.
  x = nullptr;
  auto* connexion = ZOTDynamicCast<ZOTWibDebugTreeLiveConnexion>(a->GetImpl());
  EXPECT_FALSE(connexion->IsAlive());
  EXPECT_EQ(a->getMetaInfo("Category"), "RYL_EXP");
  EXPECT_EQ(a->getEndingStatus(), S_OK);
}

}  // namespace
