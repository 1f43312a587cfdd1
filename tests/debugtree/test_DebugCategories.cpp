// Debug categories and options: read once from a resource catalog, by the rules of the table's
// keys; the environment switches; the host's own catalog.
#include "ZOTEnv.h"
#include "ZOTMsgCatalog.h"
#include "ZOTWibDebugTreeLowLevelServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

using LLS = ZOTWibDebugTreeLowLevelServices;

class DebugCategories : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's catalog.
    folder_ = std::filesystem::temp_directory_path() / ("zot_categories_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    saved_ = ZOTMsgCatalog::GetSearchPath();
    ZOTMsgCatalog::SetSearchPath(ZOTUnicodeString(folder_.string() + "/"));
  }
  void TearDown() override {
    // The provider and the search path are put back before the reset, so that a later read of the
    // catalog does not meet this test's settings. The folder goes last, when nothing points to it
    // any more.
    ZOTSetEnvProvider({});
    ZOTMsgCatalog::SetSearchPath(saved_);
    LLS::ResetForTests();
    std::filesystem::remove_all(folder_);
  }
  // A catalog of these entries, read by the next question; env gives the switches.
  void Use(const char* lines, std::map<std::string, std::string> env = {}) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before anything reads it. Opening it also drops the entries of an earlier Use in the same
    // test.
    std::ofstream(folder_ / "TestDebugCategories.nls") << lines;
    // Without this a second Use could be answered from the cached entries of the first.
    ZOTMsgCatalog::ResetCache();
    ZOTSetEnvProvider(ZOTMapEnvProvider(std::move(env)));
    LLS::ResetForTests("TestDebugCategories");
  }
  static std::string Joined(const ZOTListValZOTUnicodeString& names) {
    std::string out;
    for (const ZOTUnicodeString& n : names) out += (out.empty() ? "" : ",") + n.ConvertToUTF8();
    return out;
  }

  std::filesystem::path folder_;
  ZOTUnicodeString saved_;
};

TEST_F(DebugCategories, OptionsStopAtTheFirstWithoutStateAndHonourTheExpertLimit) {
  // Option1 is limited to expert mode, Option2 has a state that is neither TRUE nor FALSE, and
  // both are passed over. Option3 is taken. Option4 has no state and ends the reading, so Option5
  // is not reached although it is complete.
  Use("Option1 = \"Exp\";\nOption1.IsEnabled = \"TRUE\";\nOption1.LimitToExpert = \"TRUE\";\n"
      "Option2 = \"Odd\";\nOption2.IsEnabled = \"MAYBE\";\nOption2.LimitToExpert = \"FALSE\";\n"
      "Option3 = \"Kept\";\nOption3.IsEnabled = \"FALSE\";\n"
      "Option4 = \"Cut\";\n"
      "Option5 = \"Never\";\nOption5.IsEnabled = \"TRUE\";\n");
  // An option that is off is still listed; the list holds the options known, not those enabled.
  EXPECT_EQ(Joined(LLS::GetListOfOptions()), "Kept");
  EXPECT_FALSE(LLS::IsOptionEnabled("Exp"));
  EXPECT_FALSE(LLS::IsOptionEnabled("Odd"));
  LLS::SetOptionState("Odd", 1);
  LLS::SetOptionState("Kept", 1);
  // Setting the state of an option that was not taken from the catalog does not add it.
  EXPECT_EQ(Joined(LLS::GetListOfOptions()), "Kept");
  EXPECT_TRUE(LLS::IsOptionEnabled("Kept"));
  LLS::SetOptionState("Kept", 2);   // anything but 1 is off
  EXPECT_FALSE(LLS::IsOptionEnabled("Kept"));

  Use("Option1 = \"Exp\";\nOption1.IsEnabled = \"TRUE\";\nOption1.LimitToExpert = \"TRUE\";\n",
      {{"PLMKnowledgeDebugTreeExpert", "1"}});
  EXPECT_TRUE(LLS::IsOptionEnabled("Exp"));
}

// Category2 has no default visibility, yet the categories after it are read: a gap does not end
// the reading as it does for options. The empty piece in "A,,B" and the list of the disabled
// category are there for the inheritance checks.
constexpr const char* kCategories =
    "Category1 = \"EXP\";\nCategory1.VisibilityDefault = \"E_ENABLED\";\nCategory1.Internal = \"FALSE\";\n"
    "Category1.InheritanceCategories = \"A,,B\";\n"
    "Category2 = \"NoDefault\";\nCategory2.Internal = \"FALSE\";\n"
    "Category3 = \"Off\";\nCategory3.VisibilityDefault = \"E_DISABLED\";\nCategory3.Internal = \"FALSE\";\n"
    "Category3.InheritanceCategories = \"C\";\n"
    "Category4 = \"Secret\";\nCategory4.VisibilityDefault = \"E_ENABLED\";\nCategory4.Internal = \"TRUE\";\n"
    "Category5 = \"Limited\";\nCategory5.VisibilityDefault = \"E_INHERITS\";\nCategory5.Internal = \"FALSE\";\n"
    "Category5.LimitVisibility = \"TRUE\";\n";

TEST_F(DebugCategories, CategoriesTakeTheirStatesByTheRules) {
  Use(kCategories);
  // The catalog says E_ENABLED, but this category names others to inherit from and so becomes
  // E_INHERITS. "Off" has such a list too and stays disabled.
  EXPECT_EQ(LLS::GetCategoryVisibilityString("EXP"), "E_INHERITS");
  EXPECT_EQ(LLS::GetCategoryVisibilityString("NoDefault"), "");
  EXPECT_EQ(LLS::GetCategoryVisibilityString("Off"), "E_DISABLED");
  // An internal category is disabled whatever its default says, unless the internal switch is on,
  // as at the end of this test.
  EXPECT_EQ(LLS::GetCategoryVisibilityString("Secret"), "E_DISABLED");
  EXPECT_EQ(LLS::GetCategoryVisibilityString("Limited"), "E_INHERITS");
  // An original visibility is recorded for the category with LimitVisibility; "EXP" has none and
  // gives an empty text.
  EXPECT_EQ(LLS::GetCategoryOriginalVisibilityString("Limited"), "E_INHERITS");
  EXPECT_EQ(LLS::GetCategoryOriginalVisibilityString("EXP"), "");
  for (const char* c : {"A", "B", "C"}) EXPECT_TRUE(LLS::IsEXPEnabledUnderCategory(c)) << c;
  // The empty piece between the two commas of "A,,B" does not count as a category name.
  EXPECT_FALSE(LLS::IsEXPEnabledUnderCategory(""));
  EXPECT_FALSE(LLS::IsEXPEnabledUnderCategory("EXP"));

  Use(kCategories, {{"PLMKnowledgeDebugTreeInternal", "1yes"}});
  EXPECT_EQ(LLS::GetCategoryVisibilityString("Secret"), "E_ENABLED");
}

TEST_F(DebugCategories, OnlyKnownOrQEXCategoriesChange) {
  Use(kCategories);
  LLS::SetCategoryVisibilityString("Off", "E_ENABLED");
  // Not in the catalog, but accepted for its QEX prefix. "Other" has neither and its setting is
  // dropped without an error.
  LLS::SetCategoryVisibilityString("QEXNew", "E_ENABLED");
  LLS::SetCategoryVisibilityString("Other", "E_ENABLED");
  EXPECT_EQ(LLS::GetCategoryVisibilityString("Off"), "E_ENABLED");
  EXPECT_EQ(LLS::GetCategoryVisibilityString("QEXNew"), "E_ENABLED");
  EXPECT_EQ(LLS::GetCategoryVisibilityString("Other"), "");
  // The catalog is not read again.
  std::ofstream(folder_ / "TestDebugCategories.nls") << "";
  // With the cache emptied as well, a second read would find an empty file and "EXP" would have no
  // state. The answer below can only come from what was read before.
  ZOTMsgCatalog::ResetCache();
  EXPECT_EQ(LLS::GetCategoryVisibilityString("EXP"), "E_INHERITS");
}

TEST_F(DebugCategories, SwitchesAreOnWhenTheyBeginWithOneAndAreReadAtEveryQuestion) {
  const std::pair<const char*, bool> cases[] = {{"1", true}, {"1x", true}, {"0", false}, {"", false}, {"01", false}};
  for (const auto& [value, on] : cases) {
    // There is no reset between the cases, so each answer must come from the environment at that
    // moment and not from a stored state.
    ZOTSetEnvProvider(ZOTMapEnvProvider({{"PLMKnowledgeDebugTreeExpert", value},
                                         {"PLMKnowledgeDebugTreeStackTrace", value}}));
    EXPECT_EQ(LLS::IsExpertMode(), on) << value;
    EXPECT_EQ(LLS::IsStackTraceActivated(), on) << value;
  }
  ZOTSetEnvProvider(ZOTMapEnvProvider({}));
  EXPECT_FALSE(LLS::IsExpertMode());
}

TEST_F(DebugCategories, TheHostCatalogAndTheAllowFlag) {
  ZOTSetEnvProvider(ZOTMapEnvProvider({}));
  // A reset without a name selects the host's own catalog in place of the test one.
  LLS::ResetForTests();
  EXPECT_EQ(LLS::IsDebuggingAllowed(), 0);
  EXPECT_EQ(LLS::GetCategoryVisibilityString("RYL_EXP"), "E_INHERITS");
  EXPECT_EQ(LLS::GetCategoryVisibilityString("RYL_OTHER"), "E_ENABLED");
  EXPECT_EQ(LLS::GetCategoryVisibilityString("RYL_BR"), "E_ENABLED");
  EXPECT_TRUE(LLS::IsEXPEnabledUnderCategory("RYL_OTHER"));
  EXPECT_TRUE(LLS::IsEXPEnabledUnderCategory("RYL_BR"));
  EXPECT_FALSE(LLS::IsOptionEnabled("MemoryFootPrint"));   // limited to expert mode
  LLS::AllowDebugging(1);
  EXPECT_EQ(LLS::IsDebuggingAllowed(), 1);
  ZOTSetEnvProvider(ZOTMapEnvProvider({{"PLMKnowledgeDebugTreeExpert", "1"}}));
  // The switch is set before the reset, so that the catalog is read again with expert mode on. The
  // reset also withdraws the permission given by AllowDebugging.
  LLS::ResetForTests();
  EXPECT_EQ(LLS::IsDebuggingAllowed(), 0);
  EXPECT_TRUE(LLS::IsOptionEnabled("MemoryFootPrint"));
}

}  // namespace
