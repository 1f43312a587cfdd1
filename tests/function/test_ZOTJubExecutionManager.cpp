// The execution-step tree and its manager.
#include "ZOTJubExecutionManager.h"
#include "ZOTWibDebugServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A plain object standing for an evaluated source.
class Source : public virtual ZOTBaseUnknown {
public:
  explicit Source(std::string n) : name(std::move(n)) {}
  std::string name;
};

std::string NameOf(const ZOTJubExecutionStep* step) {
  ZOTIType_var type;
  ZOTBaseUnknown_var source;
  step->GetSource(type, source);
  auto* s = dynamic_cast<Source*>(source.get());
  return s ? s->name : "<none>";
}

// Stands in for the host: it can veto a step before it is opened, and it writes down each opening
// and closing in the order the manager reports them.
class RecordingController : public ZOTJubExecutionController {
public:
  std::vector<std::string> events;
  bool refuse = false;
  ZOTJub::Boolean ValidExecutionStep(const ZOTIType_var&, const ZOTBaseUnknown_var&) override {
    return ZOTJub::FromBool(!refuse);
  }
  void RegisterExecutionStep(ZOTJubExecutionStep* step) override { events.push_back("open " + NameOf(step)); }
  void UnregisterExecutionStep(ZOTJubExecutionStep* step) override {
    // The status is read during the notification, so the number shows that the manager sets it
    // before calling: 1 for Ended, 2 for Interrupted.
    events.push_back("close " + NameOf(step) + " " + std::to_string(step->GetStatus()));
  }
  ZOTUnicodeString GetNewRegisterNotification() override { return "Notification"; }
  ZOTUnicodeString GetTrace() override { return ""; }
  void RazTrace() override {}
};

class ExecutionManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The manager's state is static and Start keeps a tree and controller that already exist, so
    // anything left by an earlier test has to be flushed first.
    ZOTJubExecutionManagerInternal::Flush();
    controller = ZOTMakeNew<RecordingController>();
    ZOTJubExecutionManagerInternal::Start(0, controller.get());
    // Start was given level 0, at which Open returns null; level 2 lets the tests record.
    ZOTJubExecutionManagerInternal::SetLevelOfdetails(2);
  }
  void TearDown() override { ZOTJubExecutionManagerInternal::Flush(); }

  // The returned pointer is borrowed from the tree and dies with Flush. Adopt takes over the count
  // of the new object, so once the call returns only the step holds the source.
  ZOTJubExecutionStep* Open(const char* name) {
    return ZOTJubExecutionManager::RegisterExecutionStep(nullptr, ZOTBaseUnknown_var::Adopt(new Source(name)));
  }
  ZOTVar<RecordingController> controller;
};

// A closed step stays current until the next opening. B is opened under A and closed, so C becomes
// B's brother with A as father, at depth 2, while A is still running.
TEST_F(ExecutionManagerTest, ClosedStepGetsItsNextStepAsBrother) {
  ZOTJubExecutionStep* a = Open("A");
  ZOTJubExecutionStep* b = Open("B");
  ZOTJubExecutionManager::UnregisterExecutionStep(b);
  ZOTJubExecutionStep* c = Open("C");
  ASSERT_TRUE(a && b && c);

  ZOTJubExecutionStep* root = ZOTJubExecutionManagerInternal::RootStep();
  EXPECT_EQ(root->GetSon(), a);
  EXPECT_EQ(a->GetFather(), root);
  EXPECT_EQ(a->GetSon(), b);
  EXPECT_EQ(b->GetBrother(), c);
  EXPECT_EQ(c->GetFather(), a);
  EXPECT_EQ(b->GetStatus(), ZOTJubExecutionStep::Ended);
  EXPECT_EQ(c->GetStatus(), ZOTJubExecutionStep::Running);
  EXPECT_EQ(a->GetStatus(), ZOTJubExecutionStep::Running);
  EXPECT_EQ(root->GetDepth(), 0);
  EXPECT_EQ(a->GetDepth(), 1);
  EXPECT_EQ(c->GetDepth(), 2);
  EXPECT_EQ(ZOTJubExecutionManagerInternal::CurrentStep(), c);
}

TEST_F(ExecutionManagerTest, ClosingAnAncestorInterruptsTheOpenStepsBelow) {
  ZOTJubExecutionStep* a = Open("A");
  ZOTJubExecutionStep* b = Open("B");
  // Drops the two "open" events so that the comparison below sees the closings alone.
  controller->events.clear();
  ZOTJubExecutionManager::UnregisterExecutionStep(a);
  EXPECT_EQ(b->GetStatus(), ZOTJubExecutionStep::Interrupted);
  EXPECT_EQ(a->GetStatus(), ZOTJubExecutionStep::Ended);
  // The climb goes from the current step up to the one being closed, so the innermost step is
  // reported first: B as interrupted, then A as ended.
  EXPECT_EQ(controller->events, (std::vector<std::string>{"close B 2", "close A 1"}));
  EXPECT_EQ(ZOTJubExecutionManagerInternal::CurrentStep(), a);
  // The next step is A's brother.
  ZOTJubExecutionStep* d = Open("D");
  EXPECT_EQ(a->GetBrother(), d);
}

TEST_F(ExecutionManagerTest, UnbalancedCloseStopsRecordingUntilFlush) {
  ZOTJubExecutionStep* a = Open("A");
  ZOTJubExecutionManager::UnregisterExecutionStep(a);
  ZOTJubExecutionStep* b = Open("B");   // brother of A
  ZOTJubExecutionManager::UnregisterExecutionStep(b);
  // A is no ancestor of the current step B: the climb passes the root.
  EXPECT_EQ(ZOTJubExecutionManager::UnregisterExecutionStep(a), S_OK);
  // A null current step is the state in which nothing more is recorded. The close still answers
  // S_OK, so a caller learns of it only when the next opening returns null.
  EXPECT_EQ(ZOTJubExecutionManagerInternal::CurrentStep(), nullptr);
  EXPECT_EQ(Open("C"), nullptr);
  ZOTJubExecutionManagerInternal::Flush();
  ZOTJubExecutionManagerInternal::Start(1, controller.get());
  EXPECT_NE(Open("C"), nullptr);
}

// NeedToRegister(n) holds while n does not exceed the level set: at level 2 it accepts 2 and
// refuses 3, and at level 1 it refuses 2.
TEST_F(ExecutionManagerTest, NothingIsRecordedWithoutLevelCurrentStepOrConsent) {
  EXPECT_FALSE(ZOTJubExecutionManager::NeedToRegister(3));
  EXPECT_TRUE(ZOTJubExecutionManager::NeedToRegister(2));
  ZOTJubExecutionManagerInternal::SetLevelOfdetails(1);
  EXPECT_FALSE(ZOTJubExecutionManager::NeedToRegister(2));
  ZOTJubExecutionManagerInternal::SetLevelOfdetails(3);
  EXPECT_TRUE(ZOTJubExecutionManager::NeedToRegister(2));

  controller->refuse = true;
  EXPECT_EQ(Open("A"), nullptr);
  controller->refuse = false;
  ZOTJubExecutionManagerInternal::SetLevelOfdetails(0);
  EXPECT_EQ(Open("A"), nullptr);
  // Callers pass on whatever the opening returned, so closing null has to succeed and notify
  // nobody.
  EXPECT_EQ(ZOTJubExecutionManager::UnregisterExecutionStep(nullptr), S_OK);
  EXPECT_TRUE(controller->events.empty());
}

TEST_F(ExecutionManagerTest, StartKeepsTheFirstControllerAndTree) {
  Open("A");
  ZOTJubExecutionStep* root = ZOTJubExecutionManagerInternal::RootStep();
  auto other = ZOTMakeNew<RecordingController>();
  ZOTJubExecutionManagerInternal::Start(0, other.get());
  EXPECT_EQ(ZOTJubExecutionManagerInternal::RootStep(), root);
  EXPECT_EQ(ZOTJubExecutionManagerInternal::Controller(), controller.get());
  // The second Start keeps the tree and the controller but does take its level, which falls from 2
  // to 0.
  EXPECT_EQ(ZOTJubExecutionManagerInternal::LevelOfDetails(), 0);
}

TEST_F(ExecutionManagerTest, FlushDestroysRunningStepsAndReleasesSources) {
  auto source = ZOTBaseUnknown_var::Adopt(new Source("S"));
  ZOTJubExecutionManager::RegisterExecutionStep(nullptr, source);
  Open("inner");
  // One count is held by the handle here and one by the step; Flush has to give back the second
  // even though the step was never closed.
  EXPECT_EQ(source->RefCount(), 2u);
  ZOTJubExecutionManagerInternal::Flush();
  EXPECT_EQ(source->RefCount(), 1u);
  EXPECT_EQ(ZOTJubExecutionManagerInternal::RootStep(), nullptr);
  EXPECT_EQ(ZOTJubExecutionManagerInternal::Controller(), nullptr);
  EXPECT_FALSE(ZOTJubExecutionManager::NeedToRegister(1));
}

TEST_F(ExecutionManagerTest, LongChainsAndDeepNestingAreDestroyedWithoutRecursion) {
  // A loop of many iterations (brothers) and a deep recursion (sons) both stay cheap.
  for (int i = 0; i < 200000; ++i) ZOTJubExecutionManager::UnregisterExecutionStep(Open("it"));
  // The last "it" is closed at depth 1, so the first "nested" becomes its brother at depth 1 and
  // the 200000th lies at depth 200000.
  for (int i = 0; i < 200000; ++i) Open("nested");
  EXPECT_EQ(ZOTJubExecutionManagerInternal::CurrentStep()->GetDepth(), 200000);
  ZOTJubExecutionManagerInternal::Flush();
  EXPECT_EQ(ZOTJubExecutionManagerInternal::RootStep(), nullptr);
}

TEST(ExecutionStep, StatusChangesOnlyWhileRunningAndNullCutsChains) {
  auto* root = new ZOTJubExecutionStep(nullptr, nullptr, nullptr);
  auto* a = new ZOTJubExecutionStep(root, nullptr, nullptr);
  auto* b = new ZOTJubExecutionStep(root, nullptr, nullptr);
  auto* c = new ZOTJubExecutionStep(root, nullptr, nullptr);
  root->SetSon(a);
  a->SetBrother(b);
  // With a son already present, SetSon walks to the end of the brothers and appends: a, b, then c.
  // The father owns the chain, so deleting the root is enough.
  root->SetSon(c);
  EXPECT_EQ(b->GetBrother(), c);

  b->SetStatus(ZOTJubExecutionStep::Ended);
  // Ended is final: a later Interrupted is ignored, not reported.
  b->SetStatus(ZOTJubExecutionStep::Interrupted);
  EXPECT_EQ(b->GetStatus(), ZOTJubExecutionStep::Ended);

  a->SetBrother(nullptr);   // b and c destroyed
  EXPECT_EQ(a->GetBrother(), nullptr);
  auto* d = new ZOTJubExecutionStep(root, nullptr, nullptr);
  root->SetSon(d);          // appended after a, the new last son
  EXPECT_EQ(a->GetBrother(), d);
  // Null drops the whole chain of sons, so a and d must not be used from here on.
  root->SetSon(nullptr);
  EXPECT_EQ(root->GetSon(), nullptr);
  delete root;
}

TEST(WibDebugServices, ErrorTraceObjectsHoldEachObjectOnce) {
  ZOTWibDebugServices::ResetForTests();
  auto o1 = ZOTBaseUnknown_var::Adopt(new Source("1"));
  auto o2 = ZOTBaseUnknown_var::Adopt(new Source("2"));
  ZOTWibDebugServices::AddErrorTracesObjects(o1);
  ZOTWibDebugServices::AddErrorTracesObjects(o2);
  // Adding o1 again neither lengthens the list nor moves it: it stays at position 1, and o2 at 2.
  ZOTWibDebugServices::AddErrorTracesObjects(o1);
  ZOTListValZOTBaseUnknown_var copy = ZOTWibDebugServices::GetErrorTracesObjects();
  ASSERT_EQ(copy.Size(), 2);
  EXPECT_EQ(copy[1].get(), o1.get());
  EXPECT_EQ(copy[2].get(), o2.get());
  ZOTWibDebugServices::ResetErrorTracesObjects();
  EXPECT_EQ(ZOTWibDebugServices::GetErrorTracesObjects().Size(), 0);
  EXPECT_EQ(copy.Size(), 2);   // the copy is the caller's
}

}  // namespace
