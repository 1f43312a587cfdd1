// Setting repositories, controllers and trace channels.
#include "ZOTSysSetting.h"
#include "ZOTTrace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Repositories are found by name through static calls and outlive a single test, so they are reset
// on both sides: no test sees values left by another, and none are left for other suites.
class Settings : public ::testing::Test {
protected:
  void SetUp() override { ZOTSysSettingRepository::ResetAllForTests(); }
  void TearDown() override { ZOTSysSettingRepository::ResetAllForTests(); }
};

TEST_F(Settings, RepositoryIsNamedAndTyped) {
  // The same name gives the same object, with or without the second argument, and an empty name
  // gives none.
  ZOTSysSettingRepository* r = ZOTSysSettingRepository::GetRepository("PartDocument", 0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r, ZOTSysSettingRepository::GetRepository("PartDocument"));
  EXPECT_NE(r, ZOTSysSettingRepository::GetRepository("KnowledgeLanguage"));
  EXPECT_EQ(ZOTSysSettingRepository::GetRepository(""), nullptr);
  int level = -1;
  EXPECT_EQ(r->ReadSetting("KnowledgeInHybridDesignMode", &level), S_FALSE);
  EXPECT_EQ(level, -1);   // absent: the starting value stays
  // Writes answer 1 or 0, not an HRESULT: 1 when the value was stored, 0 when it was refused, as
  // for the empty name below or a locked attribute.
  EXPECT_EQ(r->WriteSetting("KnowledgeInHybridDesignMode", 2), 1);
  EXPECT_EQ(r->ReadSetting("KnowledgeInHybridDesignMode", &level), S_OK);
  EXPECT_EQ(level, 2);
  ZOTUnicodeString text("kept");
  EXPECT_EQ(r->ReadSetting("KnowledgeInHybridDesignMode", &text), E_INVALIDARG);   // wrong type
  EXPECT_EQ(text, "kept");
  double real = 0;
  EXPECT_EQ(r->ReadSetting("KnowledgeInHybridDesignMode", &real), S_OK);   // an int reads as a real
  EXPECT_EQ(real, 2.0);
  EXPECT_EQ(r->WriteSetting("", 1), 0);
  EXPECT_EQ(r->ReadSetting(nullptr, &level), S_FALSE);
}

TEST_F(Settings, LocksInfoListingAndAdminValues) {
  ZOTSysSettingRepository* r = ZOTSysSettingRepository::GetRepository("R");
  r->WriteSetting("b", ZOTUnicodeString("x"));
  r->WriteSetting("a", 1.5);
  // An admin value alone is enough for the attribute to be listed, although "c" is never written.
  r->SetAdminValue("c", 7);
  EXPECT_EQ(r->Lock("a"), S_OK);
  EXPECT_EQ(r->WriteSetting("a", 9.0), 0);
  ZOTSettingInfo info;
  EXPECT_EQ(r->GetInfo("a", &info), S_OK);
  EXPECT_TRUE(info.locked);
  EXPECT_EQ(r->GetInfo("zz", &info), E_FAIL);
  std::vector<std::string> names;
  // NextAttribute moves the position itself. The names come back sorted, not in the order b, a, c
  // in which they were set.
  int pos = 0;
  ZOTString name;
  while (r->NextAttribute(pos, name) == S_OK) names.push_back(name.str());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(r->ResetToAdminValues(), S_OK);
  EXPECT_FALSE(r->HasAttribute("b"));   // no admin value: gone
  EXPECT_TRUE(r->HasAttribute("a"));    // locked: kept
  int c = 0;
  EXPECT_EQ(r->ReadSetting("c", &c), S_OK);
  EXPECT_EQ(c, 7);
  EXPECT_EQ(r->Unlock("a"), S_OK);
  // The same write that was refused under the lock now succeeds.
  EXPECT_EQ(r->WriteSetting("a", 9.0), 1);
}

// The controller reads its pending values first, while the repository sees nothing before Commit.
// Each step therefore checks both sides, or reads through the one that must have changed.
TEST_F(Settings, ControllerWritesStayPendingUntilCommit) {
  ZOTVar<ZOTSysSettingController> ctrl = ZOTMakeNew<ZOTSysSettingController>("KnowledgeLanguage");
  ZOTSysSettingRepository* repo = ctrl->GetRepository();
  int all = 1;
  EXPECT_EQ(ctrl->ReadAttr("AllPackages", &all), S_FALSE);
  EXPECT_EQ(ctrl->WriteAttr("AllPackages", 0), 1);
  EXPECT_EQ(ctrl->ReadAttr("AllPackages", &all), S_OK);
  EXPECT_EQ(all, 0);
  EXPECT_FALSE(repo->HasAttribute("AllPackages"));   // nothing committed yet
  EXPECT_TRUE(ctrl->HasPendingChanges());
  EXPECT_NE(ctrl->Dump().ConvertToUTF8().find("AllPackages = 0 (pending)"), std::string::npos);
  EXPECT_EQ(ctrl->Rollback(0), S_OK);
  // A value unlike the earlier 0 and 1 shows that the read after the rollback leaves the variable
  // alone.
  all = 5;
  EXPECT_EQ(ctrl->ReadAttr("AllPackages", &all), S_FALSE);
  EXPECT_EQ(all, 5);
  ctrl->WriteAttr("LoadPackage", ZOTUnicodeString("A;B"));
  EXPECT_EQ(ctrl->Commit(0), S_OK);
  ZOTUnicodeString packages;
  EXPECT_EQ(repo->ReadSetting("LoadPackage", &packages), S_OK);
  EXPECT_EQ(packages, "A;B");
  EXPECT_EQ(ctrl->Lock("LoadPackage"), S_OK);
  // A lock set through the controller makes its own writes answer 0 as well.
  EXPECT_EQ(ctrl->WriteAttr("LoadPackage", ZOTUnicodeString("C")), 0);
  EXPECT_EQ(ctrl->SaveRepository(), S_OK);
  EXPECT_EQ(ctrl->ReadAllAttributes(), S_OK);
}

TEST(Trace, ActiveChannelWritesLinesInPieces) {
  std::vector<std::string> lines;
  // The sink is shared by all channels and refers to the local vector, so it must be removed
  // before the test ends.
  ZOTTrace::SetSinkForTests([&](const ZOTTrace& t, std::string_view line) { lines.push_back(t.GetName() + ":" + std::string(line)); });
  ZOTTrace on("JUB_BL", "Traces for Jub Core Services", true, "STDERR", 4);
  ZOTTrace off("JUB_OFF", "", false);
  // With a size of 4 the ten characters leave as 4, 4 and 2. An empty line still makes one call of
  // the sink, and the inactive channel makes none.
  on.TraceLine("abcdefghij");
  on.TraceLine("");
  off.TraceLine("never");
  ZOTTrace::SetSinkForTests(nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"JUB_BL:abcd", "JUB_BL:efgh", "JUB_BL:ij", "JUB_BL:"}));
  EXPECT_EQ(on.GetTitle(), "Traces for Jub Core Services");
  EXPECT_EQ(on.GetSize(), 4);
  EXPECT_EQ(off.GetOutput(), "STDERR");
  // A size of 0 falls back to 1024.
  EXPECT_EQ(ZOTTrace("x", "", true, "STDOUT", 0).GetSize(), 1024);
}

// Pieces written one after the other make one line, however long, and a switched-off channel
// forgets what it was given.
TEST(Trace, PiecesOfALineAreWrittenWholeAtItsEnd) {
  std::vector<std::string> lines;
  ZOTTrace::SetSinkForTests([&](const ZOTTrace&, std::string_view line) { lines.emplace_back(line); });
  ZOTTrace on("JUB_BL", "", true, "STDERR", 4);
  // Unlike TraceLine, Write does not cut at the size of 4: the pieces are collected until EndLine
  // sends them as one line.
  on.Write("[    BL]");
  on.Write("> ");
  on.Write("a text longer than the size");
  on.EndLine();
  on.EndLine();
  ZOTTrace off("JUB_OFF", "", false);
  // Dropped at once because the channel is off. Switching it on afterwards does not bring the text
  // back, so its EndLine gives the last empty line; the one before comes from the second EndLine
  // of the other channel.
  off.Write("lost");
  off.SetActive(true);
  off.EndLine();
  ZOTTrace::SetSinkForTests(nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"[    BL]> a text longer than the size", "", ""}));
}

}  // namespace
