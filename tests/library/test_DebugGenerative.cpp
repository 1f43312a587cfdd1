// The debug-generative spy: installation, replacement, forwarding.
#include "ZOTJubDebugGenerative.h"

#include <gtest/gtest.h>

namespace {
// What a spy records, kept outside it so that a test can still read the counts after the spy is
// deleted.
struct Log {
  int deleted = 0;
  // Indexed by the number each override passes to Note: 0 new, 1 add extension, 2 delete, 3 remove
  // extension.
  int calls[4] = {};
  int lastFlag = 0;
};

// Writes to the Log it was given by reference, even from its destructor, so that Log must outlive
// the spy.
class Spy : public ZOTJubDebugGenerative {
public:
  explicit Spy(Log& log) : log_(log) {}
  ~Spy() override { ++log_.deleted; }
  HRESULT OnNew(const ZOTIJubObject_var&, const ZOTIJubObject_var&, int f) override { return Note(0, f); }
  HRESULT OnAddExtension(const ZOTIJubObject_var&, const ZOTIJubObject_var&, int f) override { return Note(1, f); }
  HRESULT OnDelete(const ZOTIJubObject_var&, const ZOTIJubObject_var&, int f) override { return Note(2, f); }
  HRESULT OnRemoveExtension(const ZOTIJubObject_var&, const ZOTIJubObject_var&, int f) override { return Note(3, f); }

private:
  HRESULT Note(int i, int flag) {
    ++log_.calls[i];
    log_.lastFlag = flag;
    // Deletion alone answers S_FALSE, so a test can see that the spy's own result comes back
    // through the Register call and not a fixed S_OK.
    return i == 2 ? S_FALSE : S_OK;
  }
  Log& log_;
};

class DebugGenerative : public ::testing::Test {
protected:
  // The installed spy is shared by all tests of the process; one left behind would break the test
  // that expects none.
  void TearDown() override { ZOTJubDebugGenerative::ResetForTests(); }
  // Members outlive TearDown, which deletes the last spy.
  Log log, first, second;
};

TEST_F(DebugGenerative, WithoutSpyEveryRegisterFails) {
  EXPECT_FALSE(ZOTJubDebugGenerative::IsDebugSpyActive());
  EXPECT_EQ(ZOTJubDebugGenerative::RegisterNew(nullptr, nullptr, 0), E_FAIL);
  EXPECT_EQ(ZOTJubDebugGenerative::RegisterAddExtension(nullptr, nullptr, 0), E_FAIL);
  EXPECT_EQ(ZOTJubDebugGenerative::RegisterDelete(nullptr, nullptr, 0), E_FAIL);
  EXPECT_EQ(ZOTJubDebugGenerative::RegisterRemoveExtension(nullptr, nullptr, 0), E_FAIL);
}

TEST_F(DebugGenerative, RegistersForwardToTheInstalledSpy) {
  // The spy is handed over with its ownership: the tests never delete one themselves.
  ZOTJubDebugGenerative::SetCurrentDebugSpy(new Spy(log));
  EXPECT_TRUE(ZOTJubDebugGenerative::IsDebugSpyActive());
  EXPECT_EQ(ZOTJubDebugGenerative::RegisterNew(nullptr, nullptr, 7), S_OK);
  EXPECT_EQ(log.lastFlag, 7);
  EXPECT_EQ(ZOTJubDebugGenerative::RegisterAddExtension(nullptr, nullptr, 1), S_OK);
  EXPECT_EQ(ZOTJubDebugGenerative::RegisterDelete(nullptr, nullptr, 2), S_FALSE);
  EXPECT_EQ(ZOTJubDebugGenerative::RegisterRemoveExtension(nullptr, nullptr, 3), S_OK);
  // Four calls in all, one of them in the deletion slot, so no Register call was forwarded twice.
  EXPECT_EQ(log.calls[0] + log.calls[1] + log.calls[2] + log.calls[3], 4);
  EXPECT_EQ(log.calls[2], 1);
}

TEST_F(DebugGenerative, ReplacingDeletesThePreviousSpyAndNullUninstalls) {
  ZOTJubDebugGenerative::SetCurrentDebugSpy(new Spy(first));
  ZOTJubDebugGenerative::SetCurrentDebugSpy(new Spy(second));
  // The first spy is already gone here, before any event reaches the second.
  EXPECT_EQ(first.deleted, 1);
  ZOTJubDebugGenerative::RegisterNew(nullptr, nullptr, 0);
  EXPECT_EQ(first.calls[0], 0);
  EXPECT_EQ(second.calls[0], 1);
  ZOTJubDebugGenerative::SetCurrentDebugSpy(nullptr);
  EXPECT_EQ(second.deleted, 1);
  EXPECT_FALSE(ZOTJubDebugGenerative::IsDebugSpyActive());
}

// Installing the installed spy again must not delete it while it stays installed.
TEST_F(DebugGenerative, InstallingTheInstalledSpyIsIgnored) {
  Spy* spy = new Spy(log);
  ZOTJubDebugGenerative::SetCurrentDebugSpy(spy);
  ZOTJubDebugGenerative::SetCurrentDebugSpy(spy);
  // Read from the Log and not from the spy, so the check holds even if the spy had been deleted.
  EXPECT_EQ(log.deleted, 0);
  EXPECT_EQ(ZOTJubDebugGenerative::RegisterNew(nullptr, nullptr, 0), S_OK);   // a live spy (ASan would tell)
  EXPECT_EQ(log.calls[0], 1);
}
}  // namespace
