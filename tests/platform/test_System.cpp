// Notifications and callback managers, exit hooks, files.
#include "ZOTEventSubscriber.h"
#include "ZOTSysSetting.h"
#include "ZOTSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

// Two sibling classes, so that a subscription to one can be shown to ignore the other.
class ZOTTestEvt : public ZOTNotification {
  ZOT_DECLARE_CLASS(ZOTTestEvt);
};
class ZOTTestOtherEvt : public ZOTNotification {
  ZOT_DECLARE_CLASS(ZOTTestOtherEvt);
};

}  // namespace

// Naming ZOTNotification as the base is what lets a subscription to "ZOTNotification" receive both
// classes.
ZOT_DEFINE_CLASS(ZOTTestEvt, 1, ZOTNotification::MetaObject(), "ZOTNull", "ZOTTest")
ZOT_DEFINE_CLASS(ZOTTestOtherEvt, 1, ZOTNotification::MetaObject(), "ZOTNull", "ZOTTest")

namespace {

TEST(Notifications, DispatchByNotificationClass) {
  ZOTVar<ZOTCallbackManager> mgr = ZOTMakeNew<ZOTCallbackManager>();
  std::vector<std::string> seen;
  int idAll = mgr->Subscribe("ZOTNotification", [&](ZOTCallbackManager*, ZOTNotification* n) { seen.push_back(std::string("all:") + n->IsA()); });
  // Declared before the subscription and captured by reference: the callback needs the id that
  // Subscribe has yet to return, and reads it only when it runs.
  int idOnce = 0;
  idOnce = mgr->Subscribe("ZOTTestEvt", [&](ZOTCallbackManager* m, ZOTNotification*) {
    seen.push_back("once");
    m->Unsubscribe(idOnce);   // unsubscribing during the dispatch is safe
  });
  EXPECT_NE(idAll, 0);
  ZOTVar<ZOTTestEvt> evt = ZOTMakeNew<ZOTTestEvt>();
  ZOTVar<ZOTTestOtherEvt> other = ZOTMakeNew<ZOTTestOtherEvt>();
  // Dispatch returns how many callbacks ran: two at first, then one because the second has removed
  // itself. The other class reaches only the general subscription, and a null notification reaches
  // none.
  EXPECT_EQ(mgr->Dispatch(evt), 2);
  EXPECT_EQ(mgr->Dispatch(evt), 1);
  EXPECT_EQ(mgr->Dispatch(other), 1);
  EXPECT_EQ(mgr->Dispatch(nullptr), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"all:ZOTTestEvt", "once", "all:ZOTTestEvt", "all:ZOTTestOtherEvt"}));
  EXPECT_EQ(mgr->Unsubscribe(idAll), 1);
  EXPECT_EQ(mgr->Unsubscribe(idAll), 0);
  // Nothing is left, since the one-time callback had already unsubscribed.
  EXPECT_EQ(mgr->SubscriptionCount(), 0);
}

TEST(Notifications, ControllerClassChain) {
  ZOTVar<ZOTSysSettingController> ctrl = ZOTMakeNew<ZOTSysSettingController>("KnowledgeLanguage");
  EXPECT_STREQ(ctrl->IsA(), "ZOTSysSettingController");
  EXPECT_TRUE(ctrl->IsAKindOf("ZOTCallbackManager"));
  EXPECT_TRUE(ctrl->IsAKindOf("ZOTEventSubscriber"));
  // This test has no fixture to clean up after it, so it resets the repositories itself.
  ZOTSysSettingRepository::ResetAllForTests();
}

// Hooks are plain functions without captures, so they record their runs in a global.
std::vector<int> g_hookRuns;
void HookA() { g_hookRuns.push_back(1); }
void HookB() { g_hookRuns.push_back(2); }
void HookC() { g_hookRuns.push_back(3); }

TEST(System, ExitHooksRunByOrderOnce) {
  g_hookRuns.clear();
  ZOTCallOnExit(&HookA, 3);
  ZOTCallOnExit(&HookB, 1);
  // The lower number runs first, and equal numbers run in the order of registration: B with 1,
  // then A and C with 3, which gives 2, 1, 3. The null hook is ignored.
  ZOTCallOnExit(&HookC, 3);
  ZOTCallOnExit(nullptr, 0);
  ZOTRunExitHooksForTests();
  EXPECT_EQ(g_hookRuns, (std::vector<int>{2, 1, 3}));
  // The first run used up the hooks, so a second adds nothing.
  ZOTRunExitHooksForTests();
  EXPECT_EQ(g_hookRuns.size(), 3u);
  EXPECT_NE(ZOTGetProcessId(), 0u);
}

// The ticks are milliseconds: a pause of 120 ms moves them by about that much (the clock is
// coarse, a few milliseconds; the upper bound only allows for a loaded machine).
TEST(System, ClockTicksCountMilliseconds) {
  const int before = ZOTClockTicks();
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  const int elapsed = ZOTClockTicks() - before;
  EXPECT_GE(elapsed, 100);
  EXPECT_LT(elapsed, 60000);
}

TEST(System, FilesWithBackslashPaths) {
  // The process id in the name keeps test runs at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("zot_files_" + std::to_string(ZOTGetProcessId()));
  std::filesystem::create_directories(dir);
  std::string path = dir.string() + "\\out.txt";   // written as the texts write it
  std::FILE* f = nullptr;
  ASSERT_EQ(ZOTFOpen(path.c_str(), "wb", &f), S_OK);
  EXPECT_EQ(ZOTFPuts(f, "line 1\n"), S_OK);
  EXPECT_EQ(ZOTFWrite(f, "line 2\n", 7), S_OK);
  EXPECT_EQ(ZOTFFlush(f), S_OK);
  EXPECT_EQ(ZOTFClose(f), S_OK);
  // Checks through the standard library that the backslash became a folder separator and not part
  // of a file name.
  EXPECT_TRUE(std::filesystem::exists(dir / "out.txt"));
  ASSERT_EQ(ZOTFOpen(path.c_str(), "rb", &f), S_OK);
  char buf[64];
  // Lines keep their line feed. The end of the file answers S_FALSE, apart from the E_FAIL for a
  // buffer of 1, which has room for the terminator only.
  EXPECT_EQ(ZOTFGets(f, buf, sizeof buf), S_OK);
  EXPECT_STREQ(buf, "line 1\n");
  EXPECT_EQ(ZOTFGets(f, buf, sizeof buf), S_OK);
  EXPECT_EQ(ZOTFGets(f, buf, sizeof buf), S_FALSE);
  EXPECT_EQ(ZOTFGets(f, buf, 1), E_FAIL);
  ZOTFClose(f);
  EXPECT_EQ(ZOTFOpen((dir.string() + "/missing/x.txt").c_str(), "rb", &f), E_FAIL);
  // The variable still held the closed stream; a failed open must replace it with null.
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(ZOTFOpen("", "rb", &f), E_FAIL);
  EXPECT_EQ(ZOTFOpen("x", "rb", nullptr), E_INVALIDARG);
  EXPECT_EQ(ZOTFPuts(nullptr, "x"), E_FAIL);
  std::filesystem::remove_all(dir);
}

TEST(System, FileAccessAndFolders) {
  auto dir = std::filesystem::temp_directory_path() / ("zot_access_" + std::to_string(ZOTGetProcessId()));
  // The first check expects the folder to be absent, so remains of an earlier run have to go.
  std::filesystem::remove_all(dir);
  const std::string folder = dir.string(), sub = folder + "\\sub";   // backslashes as texts write them
  EXPECT_EQ(_ZOTFileAccess(folder.c_str(), 0, 0), -1);
  EXPECT_EQ(_ZOTCreateDirectory(folder.c_str()), 0);
  EXPECT_EQ(_ZOTCreateDirectory(folder.c_str()), 0);   // there already: no failure
  EXPECT_EQ(_ZOTCreateDirectory(sub.c_str()), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "sub"));
  EXPECT_EQ(_ZOTFileAccess(sub.c_str(), 0, 0), 0);
  // Mode 0 asks only whether the path exists, 2 whether it can be written, and 6 whether it can be
  // both read and written.
  EXPECT_EQ(_ZOTFileAccess(sub.c_str(), 2, 0), 0);
  EXPECT_EQ(_ZOTFileAccess(sub.c_str(), 6, 0), 0);
  // Only the last level is created; a missing parent is a failure.
  EXPECT_EQ(_ZOTCreateDirectory((folder + "/missing/deeper").c_str()), -1);
  EXPECT_EQ(_ZOTFileAccess("", 0, 0), -1);
  EXPECT_EQ(_ZOTFileAccess(nullptr, 0, 0), -1);
  EXPECT_EQ(_ZOTCreateDirectory(nullptr), -1);
  if (::geteuid() != 0) {   // the superuser writes everywhere
    // Takes away nothing but the right to write, so mode 0 must still succeed while mode 2 fails.
    std::filesystem::permissions(dir / "sub", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(_ZOTFileAccess(sub.c_str(), 0, 0), 0);
    EXPECT_EQ(_ZOTFileAccess(sub.c_str(), 2, 0), -1);
    std::filesystem::permissions(dir / "sub", std::filesystem::perms::owner_all);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// Fractions of a millisecond are cut off: 999 ticks at a million per second give 0. Negative ticks
// or a rate of 0 give -1. The last case takes whole seconds and the remainder apart, 9223372036854
// * 1000 + 775, so that no step overflows.
TEST(ProcessorTime, MillisecondsWhateverTheTickRate) {
  const struct {
    std::int64_t ticks, perSecond, milliseconds;
  } cases[] = {
      {0, 1000000, 0},          {1500000, 1000000, 1500}, {999, 1000000, 0},  {3, 1000, 3},
      {250, 100, 2500},         {-1, 1000000, -1},        {5, 0, -1},
      // Past 2^63 / 1000 ticks a product would overflow; the answer stays exact.
      {INT64_MAX, 1000000, INT64_MAX / 1000000 * 1000 + INT64_MAX % 1000000 / 1000},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ZOTProcessorTicksToMilliseconds(c.ticks, c.perSecond), c.milliseconds) << c.ticks << "/" << c.perSecond;
  EXPECT_GE(ZOTProcessorTimeMilliseconds(), 0);
  ZOTSetProcessorTimeSource([] { return std::int64_t{42}; });
  EXPECT_EQ(ZOTProcessorTimeMilliseconds(), 42);
  // Removes the fixed source, or later tests would go on reading 42.
  ZOTSetProcessorTimeSource(nullptr);
}

TEST(Files, TextLinesEndWithALineFeedAlone) {
  const std::string path = ::testing::TempDir() + "zotkl_crlf_" + std::to_string(::getpid());
  {
    // Written with the standard library in binary mode, so the file holds exactly these carriage
    // returns and line feeds.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("one\r\ntwo\nab\r\nx\r", f);
    std::fclose(f);
  }
  std::FILE* f = nullptr;
  ASSERT_EQ(ZOTFOpen(path.c_str(), "r", &f), S_OK);
  char buffer[8];
  // A size of 4 leaves three characters for each piece. "one" fills it, so its CR LF follows as a
  // separate "\n", and the plain LF after "two" does the same.
  std::vector<std::string> lines;
  while (ZOTFGetsText(f, buffer, 4) == S_OK) lines.push_back(buffer);
  ZOTFClose(f);
  std::remove(path.c_str());
  // "ab\r" fills the buffer of 4: its LF still ends the line. A CR at the end of the file stays.
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "\n", "two", "\n", "ab\n", "x\r"}));
}

}  // namespace
