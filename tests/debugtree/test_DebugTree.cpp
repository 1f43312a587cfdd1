// The debug tree: nodes opened and closed as evaluations nest, its first failure written once,
// visibilities, the meta-info keys of expert mode, what it relays to a live debug context, Reset.
#include "DebugTreeTestSupport.h"

#include "ZOTEnv.h"
#include "ZOTFillDictionary.h"
#include "ZOTIWibDebugTree.h"
#include "ZOTJubRegistration.h"
#include "ZOTJubStream.h"
#include "ZOTMsgCatalog.h"
#include "ZOTWibDebugAdapters.h"
#include "ZOTWibDebugTreeLowLevelServices.h"
#include "ZOTWibRecordingDebugContext.h"

using namespace zot_debug_test;

namespace {

using LLS = ZOTWibDebugTreeLowLevelServices;

// An element whose identifier is a fixed text.
class Relation : public ZOTWibDebugIDAdapter {
public:
  explicit Relation(const char* did) : did_(did) {}
  ZOTWibDID GetDID() override { return ZOTWibDID(did_); }

protected:
  // Protected, so a Relation cannot stand on the stack or be deleted directly; the tests hand each
  // new one to an adopting pointer.
  ~Relation() override = default;

private:
  ZOTUnicodeString did_;
};

// Each test gets a tree of its own, seen through two interfaces of the same object: it records
// through tree_ and reads back through viewer_.
class DebugTree : public DebugTreeTest {
protected:
  // The environment, the low-level services and the output are put in a known state before the
  // tree is made, so that the tree starts from them.
  void SetUp() override {
    DebugTreeTest::SetUp();
    ZOTSetEnvProvider(ZOTMapEnvProvider({}));
    LLS::ResetForTests();
    ZOTJubOStream::out.Redirect(&output_);
    tree_ = Make();
    viewer_ = ZOTIWibDebugTreeForViewer_var(tree_);
    // A fatal failure in SetUp makes the framework skip the test body, so the tests use both
    // pointers without checking them.
    ASSERT_TRUE(tree_ && viewer_);
  }
  void TearDown() override {
    // The stream has to let go of output_, since output_ is a member and dies with the fixture
    // while the stream lives on.
    ZOTJubOStream::out.Redirect(nullptr);
    ZOTWibRecordingDebugContext::Unregister();
    ZOTSetEnvProvider({});
    LLS::ResetForTests();
    DebugTreeTest::TearDown();
  }
  static ZOTIWibDebugTree_var Make() {
    ZOTJubRegisterLibrary();
    void* out = nullptr;
    EXPECT_EQ(ZOTInstantiateComponent("ZOTWibDebugTreeImpl", IID_ZOTIWibDebugTree, &out), S_OK);
    return ZOTIWibDebugTree_var::Adopt(static_cast<ZOTIWibDebugTree*>(out));
  }
  // Registers the recording context first, then creates the client through the services and gets
  // back its recording type. Calls made while setting up are cleared, so a test sees just what its
  // own steps send. The pointer returned is a plain one and holds no reference.
  ZOTWibRecordingDebugContext* Live(bool connected = false) {
    ZOTWibRecordingDebugContext::Register();
    ZOTIWibDebugContext_var context;
    EXPECT_EQ(ZOTWibDebugTreeServices::CreateDebugContextClient(context, "peer"), S_OK);
    ZOTWibRecordingDebugContext* recording = ZOTWibRecordingDebugContext::From(context);
    recording->SetConnected(connected);
    recording->ClearCalls();
    return recording;
  }
  // Joins the calls by name, each cut at " |". A call without that mark stays whole, because find
  // then gives npos and substr takes everything: "EndRelation" becomes "EndRelation;".
  static std::string Calls(ZOTWibRecordingDebugContext* live) {
    std::string out;
    for (const std::string& call : live->Calls()) out += call.substr(0, call.find(" |")) + ";";
    return out;
  }
  ZOTIWibDebugTreeNode_var Current() { return viewer_->getCurrentNode(); }
  std::string Text(const char* key) { return ZOTGetNlsString("ZOTTessmarkDebugTree", key).ConvertToUTF8(); }

  ZOTJubOstrStream output_;
  ZOTIWibDebugTree_var tree_;
  ZOTIWibDebugTreeForViewer_var viewer_;
};

TEST_F(DebugTree, NodesNestAndKeepTheirStatuses) {
  ZOTIWibDebugTreeNode_var root = viewer_->getRootNode();
  EXPECT_EQ(root->getEndingStatus(), S_OK);
  EXPECT_FALSE(root->getMetaInfo("StartTime").IsEmpty());
  tree_->Start("A", nullptr, "RYL_OTHER");
  tree_->Start("B", nullptr, "RYL_EXP");
  EXPECT_EQ(Current()->getAsolutePath(), "DTRoot:A:B");
  EXPECT_EQ(Current()->getMetaInfo("Category"), "RYL_EXP");
  EXPECT_EQ(Current()->GetVisibilityAttribute(), "E_ENABLED");   // inherits A's
  tree_->End("B", E_FAIL);
  tree_->End("A", S_FALSE);
  EXPECT_EQ(Current()->GetImpl(), root->GetImpl());
  // Child indexes start at 1, so this is A, the root's first child; B hangs under it in the same
  // way.
  ZOTIWibDebugTreeNode_var a = root->getChildAtIndex(1);
  EXPECT_EQ(a->getEndingStatus(), S_FALSE);
  EXPECT_EQ(a->getChildAtIndex(1)->getEndingStatus(), E_FAIL);
  EXPECT_FALSE(a->getMetaInfo("EndTimeMsec").IsEmpty());
  EXPECT_TRUE(viewer_->isTreeValid());
  EXPECT_EQ(output_.bytes(), "");
  tree_->Start("C", nullptr, "NotACategory");
  EXPECT_EQ(Current()->GetVisibilityAttribute(), "");
}

TEST_F(DebugTree, TheFirstFailureIsWrittenOnceAndTheTreeRecordsOn) {
  tree_->Start("A", nullptr, "RYL_OTHER");
  tree_->Start("B", nullptr, "RYL_OTHER");
  // B is current, so closing X is a mismatch: the text goes out with both names, the tree turns
  // invalid and B stays open.
  tree_->End("X", S_OK);
  EXPECT_EQ(output_.bytes(), Text("DebugTreeIndicator") + Text("StartEndMismatch") +
                                 "\ncurrentNode: B\nAttempting to end:  X\n");
  EXPECT_FALSE(viewer_->isTreeValid());
  EXPECT_EQ(viewer_->getDescription().ConvertToUTF8(), Text("StartEndMismatch"));
  EXPECT_EQ(Current()->getNodeName(), "B");
  // Y is a second mismatch, but just the first failure is written; ending B and A then works as
  // usual and leaves the root current.
  tree_->End("Y", S_OK);
  tree_->End("B", S_OK);
  tree_->End("A", S_OK);
  tree_->End("DTRoot", E_FAIL);   // the root takes the status, then has no parent
  EXPECT_EQ(viewer_->getRootNode()->getEndingStatus(), E_FAIL);
  EXPECT_EQ(output_.bytes(), Text("DebugTreeIndicator") + Text("StartEndMismatch") +
                                 "\ncurrentNode: B\nAttempting to end:  X\n");
  EXPECT_EQ(viewer_->getDescription().ConvertToUTF8(), Text("StartEndMismatch"));
  // Reset also forgets the first failure. The same End on the root, silent before, now counts as
  // the first one and gives the description.
  EXPECT_EQ(viewer_->Reset(), S_OK);
  EXPECT_TRUE(viewer_->isTreeValid());
  EXPECT_EQ(viewer_->getDescription(), "");
  EXPECT_EQ(viewer_->getRootNode()->getNumberOfChildren(), 0u);
  tree_->End("DTRoot", S_OK);
  EXPECT_EQ(viewer_->getDescription().ConvertToUTF8(), Text("NullParent"));
}

TEST_F(DebugTree, RecursiveEndClosesTheOpenChain) {
  tree_->Start("A", nullptr, "RYL_OTHER");
  tree_->Start("B", nullptr, "RYL_OTHER");
  tree_->Start("C", nullptr, "RYL_OTHER");
  ZOTIWibDebugTreeNode_var c = Current();
  // One call closes C, B and A with the same status and stops at the root, which stays current.
  tree_->RecursiveEnd("C", S_FALSE);
  EXPECT_EQ(Current()->getNodeName(), "DTRoot");
  ZOTIWibDebugTreeNode_var a = viewer_->getRootNode()->getChildAtIndex(1);
  EXPECT_EQ(a->getEndingStatus(), S_FALSE);
  EXPECT_EQ(a->getChildAtIndex(1)->getEndingStatus(), S_FALSE);
  EXPECT_EQ(c->getEndingStatus(), S_FALSE);
  EXPECT_TRUE(viewer_->isTreeValid());
}

TEST_F(DebugTree, HiddenNodesStoreNothingCallersAddAndCountersFollowAddInfo) {
  LLS::SetCategoryVisibilityString("QEXHide", "E_HIDE_CHILDREN");
  tree_->Start("H", nullptr, "QEXHide");
  tree_->Start("I", nullptr, "RYL_EXP");
  EXPECT_EQ(Current()->GetVisibilityAttribute(), "E_HIDE_CHILDREN");
  tree_->setMetaInfo("Key", "v");
  tree_->AddInfo(nullptr);
  EXPECT_EQ(Current()->getMetaInfo("Key"), "");
  EXPECT_EQ(Current()->getNumberOfNodeInfos(), 0u);
  EXPECT_EQ(Current()->getMetaInfo("Category"), "RYL_EXP");   // what the tree writes stays
  tree_->End("I", S_OK);
  tree_->End("H", S_OK);
  tree_->Start("J", nullptr, "RYL_OTHER");
  void* out = nullptr;
  ASSERT_EQ(ZOTInstantiateComponent("ZOTWibNodeInfoDPCImpl", IID_ZOTIWibDebugTreeNodeInfoDPC, &out), S_OK);
  auto info = ZOTIWibDebugTreeNodeInfoDPC_var::Adopt(static_cast<ZOTIWibDebugTreeNodeInfoDPC*>(out));
  tree_->AddInfo(nullptr);   // counts, adds nothing
  tree_->AddInfo(info.get());
  ASSERT_EQ(Current()->getNumberOfNodeInfos(), 1u);
  // The single info stored carries number 1, not 0, since the null call before it used up a
  // number.
  EXPECT_EQ(Current()->getNodeInfoAtIndex(1)->GetMetaInfo("NodeInfoCounter"), "1");
}

TEST_F(DebugTree, ExpertModeListsTheKeysOnTheRoot) {
  // Set after SetUp made the tree and still obeyed, so the option is not fixed when the tree is
  // created.
  ZOTSetEnvProvider(ZOTMapEnvProvider({{"PLMKnowledgeDebugTreeExpert", "1"}}));
  tree_->Start("A", nullptr, "RYL_OTHER");
  tree_->setMetaInfo("LineNumber", "1");
  tree_->setMetaInfo("LineNumber", "2");
  tree_->setMetaInfo("BODY", "x");
  // Each key is listed once, in the order first used and with a space before it, so the second
  // LineNumber adds nothing. The list is kept on the root, though the keys were set on A.
  EXPECT_EQ(viewer_->getRootNode()->getMetaInfo("ALL_META_INFO"), " LineNumber BODY");
  EXPECT_FALSE(Current()->getMetaInfo("StartMemory").IsEmpty());   // the memory option is read in expert mode
}

TEST_F(DebugTree, RelationsAreSentOnceTheirBodyIsKnownAndLeaveTheStackWhenTheyEnd) {
  LLS::AllowDebugging(1);
  ZOTWibRecordingDebugContext* live = Live();
  ZOTBaseUnknown_var first = ZOTBaseUnknown_var::Adopt(new Relation("<DID Name=\"F\"/>"));
  tree_->Start("F", first, "RYL_OTHER");
  tree_->setMetaInfo("IsRelation", "TRUE");
  EXPECT_EQ(Calls(live), "");
  tree_->setMetaInfo("BODY", "a+b");
  tree_->setMetaInfo("BODY", "a+b");
  EXPECT_EQ(Calls(live), "PushDID;");
  tree_->setMetaInfo("LineNumber", "3");
  EXPECT_EQ(Calls(live), "PushDID;SetCurrentLineNo;");
  live->ClearCalls();
  ZOTBaseUnknown_var second = ZOTBaseUnknown_var::Adopt(new Relation("<DID Name=\"G\"/>"));
  tree_->Start("G", second, "RYL_OTHER");
  // For G the order is turned round: the body waits until the node is marked, and that mark sends
  // it.
  tree_->setMetaInfo("BODY", "c");
  tree_->setMetaInfo("IsRelation", "TRUE");
  tree_->setMetaInfo("IsRelation", "TRUE");   // pushed twice, sent twice
  EXPECT_EQ(Calls(live), "PushDID;PushDID;");
  live->ClearCalls();
  // G was pushed twice, so its end has to take both entries off; one left behind would catch the
  // next line number. The debugger still gets a single EndRelation.
  tree_->End("G", S_OK);
  tree_->setMetaInfo("LineNumber", "4");   // goes to F, not to the ended G
  ASSERT_EQ(live->Calls().size(), 2u);
  EXPECT_EQ(live->Calls()[0], "EndRelation");
  EXPECT_NE(live->Calls()[1].find("F"), std::string::npos) << live->Calls()[1];
  tree_->End("F", S_OK);
  live->ClearCalls();
  tree_->setMetaInfo("LineNumber", "5");   // no relation open any more
  EXPECT_EQ(Calls(live), "");
}

TEST_F(DebugTree, AHiddenRelationAndADisallowedEndLeaveNoEntry) {
  LLS::AllowDebugging(1);
  ZOTWibRecordingDebugContext* live = Live();
  LLS::SetCategoryVisibilityString("QEXHide", "E_HIDE_CHILDREN");
  ZOTBaseUnknown_var outer = ZOTBaseUnknown_var::Adopt(new Relation("<DID Name=\"O\"/>"));
  tree_->Start("O", outer, "RYL_OTHER");
  tree_->setMetaInfo("IsRelation", "TRUE");
  tree_->Start("H", ZOTBaseUnknown_var::Adopt(new Relation("<DID Name=\"H\"/>")), "QEXHide");
  tree_->setMetaInfo("IsRelation", "TRUE");   // pushed, though nothing is stored on H
  // H must come off the stack although it stored nothing, not even its IsRelation mark; otherwise
  // the line number set under X would go to H instead of O.
  tree_->End("H", S_OK);
  tree_->Start("X", nullptr, "RYL_EXP");
  live->ClearCalls();
  tree_->setMetaInfo("LineNumber", "2");
  ASSERT_EQ(live->Calls().size(), 1u);
  EXPECT_NE(live->Calls()[0].find("\"O\""), std::string::npos) << live->Calls()[0];
  tree_->End("X", S_OK);
  // O ends while debugging is disallowed. Its entry has to go all the same, or the line number set
  // under Y, once debugging is allowed again, would be sent for O.
  LLS::AllowDebugging(0);
  tree_->End("O", S_OK);
  LLS::AllowDebugging(1);
  tree_->Start("Y", nullptr, "RYL_EXP");
  live->ClearCalls();
  tree_->setMetaInfo("LineNumber", "2");
  EXPECT_EQ(Calls(live), "");
}

TEST_F(DebugTree, InfosRelayLiveMessagesAndTheAttributesOfTheOpenRelation) {
  LLS::AllowDebugging(1);
  ZOTWibRecordingDebugContext* live = Live();
  // With messages accepted, a ShowMessage absent from the first pass below can be put down to the
  // info's level.
  live->SetAcceptsMessages(true);
  tree_->Start("F", ZOTBaseUnknown_var::Adopt(new Relation("<DID Name=\"F\"/>")), "RYL_OTHER");
  tree_->setMetaInfo("IsRelation", "TRUE");
  void* out = nullptr;
  ASSERT_EQ(ZOTInstantiateComponent("ZOTWibNodeInfoDPCImpl", IID_ZOTIWibDebugTreeNodeInfoDPC, &out), S_OK);
  auto info = ZOTIWibDebugTreeNodeInfoDPC_var::Adopt(static_cast<ZOTIWibDebugTreeNodeInfoDPC*>(out));
  info->addMessage(ZOTWibMessageDebugInfo("shown"));
  ZOTWibAttributeDebugInfoBase_var x = ZOTWibDebugTreeServices::CreateAttInfo(ZOTBaseUnknown_var(Int("x", 1)), nullptr);
  ZOTWibAttributeDebugInfoBase_var hidden =
      ZOTWibDebugTreeServices::CreateAttInfo(ZOTBaseUnknown_var(Int("h", 2)), nullptr);
  // Marks this attribute to be kept from the debugger, which is why two attributes give one
  // AddOrUpdateAttribute below.
  hidden->SetMetaInfo("HiddenInDebugger", "TRUE");
  info->addAttributeInfo(x.get());
  info->addAttributeInfo(hidden.get());
  live->ClearCalls();
  tree_->AddInfo(info.get());   // level 1: the message stays in the tree
  EXPECT_EQ(Calls(live), "AddOrUpdateAttribute;");
  info->setInfoLevel(ZOTIWibDebugTreeNodeInfoGeneric::E_LIVEMESSAGES);
  live->ClearCalls();
  tree_->AddInfo(info.get());
  EXPECT_EQ(Calls(live), "ShowMessage;AddOrUpdateAttribute;");
}

TEST_F(DebugTree, AConnectedDebuggerTakesEndedNodesOut) {
  LLS::AllowDebugging(1);
  Live(true);
  tree_->Start("A", nullptr, "RYL_OTHER");
  // Held before the end: the node is then taken from the root, and this handle is what still
  // reaches it to show that its status was set.
  ZOTIWibDebugTreeNode_var a = Current();
  tree_->End("A", S_OK);
  EXPECT_EQ(viewer_->getRootNode()->getNumberOfChildren(), 0u);
  EXPECT_EQ(a->getEndingStatus(), S_OK);
}

TEST_F(DebugTree, StackTracesAtStartAndEnd) {
  ZOTSetEnvProvider(ZOTMapEnvProvider({{"PLMKnowledgeDebugTreeStackTrace", "1"}}));
  tree_->Start("A", nullptr, "RYL_OTHER");
  tree_->End("A", S_OK);
  ZOTIWibDebugTreeNode_var a = viewer_->getRootNode()->getChildAtIndex(1);
  ASSERT_EQ(a->getNumberOfNodeInfos(), 2u);
  ZOTIWibDebugTreeNodeInfoDPC_var start(a->getNodeInfoAtIndex(1));
  EXPECT_EQ(start->getInfoLevel(), ZOTIWibDebugTreeNodeInfoGeneric::E_STACKTRACE);
  // Searching backwards from position 0 asks whether the text starts this way. What follows the
  // heading is the trace itself, which differs between machines and builds.
  EXPECT_EQ(start->getListOfMessageInfo()[1]->getMessage().ConvertToUTF8().rfind("START of A, Stack trace: \n", 0), 0u);
}

}  // namespace
