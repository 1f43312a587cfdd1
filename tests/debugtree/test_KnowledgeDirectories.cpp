// The knowledge folders: the build path and the knowledge path variable, their lists and their
// concatenation, the sub-folders, and the folder tree made under the first one.
#include "ZOTKnowledgeDirectoryServices.h"

#include "ZOTEnv.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTSysSetting.h"
#include "ZOTYolLanguageSheetSettingCtrl.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using KDS = ZOTKnowledgeDirectoryServices;
using Text = ZOTUnicodeString;

// Checks how the list of knowledge folders is put together from two sources: the build path of the
// settings, placed first, and the pieces of the ZOTKnowledgePath variable. The tests call Use to
// set both sources, then ask the services for lists, a joined text or a folder tree on disk. The
// services keep what they have read, so Use resets them before a new value can be seen. Return
// codes tell complete results (S_OK), partial or empty ones (S_FALSE) and failures (E_FAIL) apart.
std::vector<std::string> Texts(const ZOTListValZOTUnicodeString& list) {
  std::vector<std::string> out;
  for (const Text& t : list) out.push_back(t.ConvertToUTF8());
  return out;
}

class KnowledgeDirectories : public ::testing::Test {
protected:
  // The process id and the test name go into the folder name, so tests running at the same time do
  // not share a folder. The setting classes are registered here because Use instantiates one by
  // name.
  void SetUp() override {
    root = fs::temp_directory_path() / ("zotkl_kds_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root);
    ZOTYolLanguageSheetSettingCtrl::RegisterClasses();
  }
  // The provider, the kept variable, the settings and the errors are state of the process, so they
  // are put back here or the next test would start with them.
  void TearDown() override {
    fs::remove_all(root);
    ZOTSetEnvProvider({});
    KDS::ResetForTests();
    ZOTYolLanguageSheetSettingCtrl::ResetForTests();
    ZOTSysSettingRepository::ResetAllForTests();
    ZOTGoxErrorManager::ResetForTests();
  }
  // The variable (unset when null) and the build path of the settings.
  void Use(const char* variable, const Text& buildPath = Text()) {
    std::map<std::string, std::string> env;
    // Null leaves the variable out of the environment, while an empty text defines it with no
    // content; the tests use both.
    if (variable) env["ZOTKnowledgePath"] = variable;
    ZOTSetEnvProvider(ZOTMapEnvProvider(env));
    // Without this reset a second Use within a test would still get the variable read after the
    // first one.
    KDS::ResetForTests();
    void* out = nullptr;
    // A failed assertion leaves this helper, not the calling test, which then goes on without the
    // build path.
    ASSERT_EQ(ZOTInstantiateComponent("ZOTYolLanguageSheetSettingCtrl", IID_ZOTIYolLanguageSheetSettingAtt, &out), S_OK);
    auto settings = ZOTIYolLanguageSheetSettingAtt_var::Adopt(static_cast<ZOTIYolLanguageSheetSettingAtt*>(out));
    settings->SetKnowledgeBuildPath(buildPath);
  }
  std::string Made(const char* name) {
    fs::create_directories(root / name);
    return (root / name).string();
  }
  // The errors reported for an empty variable since the start of the test.
  static int EmptyVariableReports() {
    int n = 0;
    // Each comparison adds 1 or 0, so errors with another key or from another catalog are not
    // counted.
    for (const ZOTWIBError_var& e : ZOTGoxErrorManager::Instance()->LastErrors())
      n += e->GetKey() == "ZOTKnowledgePathVariableEmpty" && e->GetCatalog() == KDS::_errorsCatalogName;
    return n;
  }
  fs::path root;
};

TEST_F(KnowledgeDirectories, TheBuildPathComesFirstThenTheVariable) {
  Use("D:\\A;E:\\B", "C:\\K");
  ZOTListValZOTUnicodeString folders;
  // With the first flag at 0 the missing folders are still listed; S_FALSE alone says that
  // something is missing.
  EXPECT_EQ(KDS::GetListOfKnowledgePathes(folders, 0, 0), S_FALSE);   // none of them exists
  EXPECT_EQ(Texts(folders), (std::vector<std::string>{"C:\\K", "D:\\A", "E:\\B"}));
  Text joined;
  EXPECT_EQ(KDS::GetConcatenationOfKnowledgePathes(joined), S_OK);
  EXPECT_EQ(joined, "C:\\K;D:\\A;E:\\B");
  EXPECT_EQ(KDS::GetSeparator(), ";");
  EXPECT_EQ(KDS::GetSlash(), "\\");

  // Without a build path the variable alone; an existing build path is resolved.
  Use("D:\\A");
  EXPECT_EQ(KDS::GetConcatenationOfKnowledgePathes(joined), S_OK);
  EXPECT_EQ(joined, "D:\\A");
  const std::string built = Made("built");
  Use(nullptr, Text(built));
  EXPECT_EQ(KDS::GetConcatenationOfKnowledgePathes(joined), S_OK);
  // The expected text is made canonical too, since the temporary folder may itself be reached
  // through a symbolic link.
  EXPECT_EQ(joined, fs::canonical(built).string());
  Use(nullptr);
  EXPECT_EQ(KDS::GetConcatenationOfKnowledgePathes(joined), E_FAIL);
}

// A variable that cannot be read fails the lists, with or without a build path.
TEST_F(KnowledgeDirectories, AVariableThatCannotBeReadFailsTheLists) {
  // A separator at the start or the end makes the variable unreadable without a report; an unset
  // or empty variable is reported. In both situations the build path, when there is one, stays in
  // the list although the call fails.
  const struct {
    const char* variable;
    const char* buildPath;
    std::vector<std::string> folders;
    int reports;
  } cases[] = {
      {"D:\\A;", "", {}, 0},
      {";D:\\A", "C:\\K", {"C:\\K"}, 0},
      {nullptr, "", {}, 1},
      {"", "C:\\K", {"C:\\K"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variable ? c.variable : "(unset)");
    ZOTGoxErrorManager::ResetForTests();
    Use(c.variable, c.buildPath);
    ZOTListValZOTUnicodeString folders;
    EXPECT_EQ(KDS::GetContentOfZOTKnowledgePathVariable(folders, 0, 0), E_FAIL);
    folders.RemoveAll();
    EXPECT_EQ(KDS::GetListOfKnowledgePathes(folders, 0, 0), E_FAIL);
    EXPECT_EQ(Texts(folders), c.folders);
    EXPECT_EQ(KDS::GetListOfKnowledgeResourcesPathes(folders, 0), E_FAIL);
    // The three calls above each read the variable again, so a failed reading is not kept: an
    // unset variable gives 3 reports and "D:\\A;" gives 0.
    EXPECT_EQ(EmptyVariableReports(), 3 * c.reports);   // one report at each reading
  }
}

TEST_F(KnowledgeDirectories, OnlyExistingFoldersAndSubFolders) {
  const std::string a = Made("A");
  fs::create_directories(root / "A" / "knowledgeTypesVND");
  const std::string missing = (root / "missing").string();
  Use((a + ";" + missing).c_str());
  ZOTListValZOTUnicodeString folders;
  // The flag 1 drops the missing folder from the list, but the result still says S_FALSE.
  EXPECT_EQ(KDS::GetContentOfZOTKnowledgePathVariable(folders, 1, 0), S_FALSE);
  EXPECT_EQ(Texts(folders), (std::vector<std::string>{a}));
  // The same list is passed again and ends with two entries, not three: the call refills it
  // instead of appending.
  EXPECT_EQ(KDS::GetContentOfZOTKnowledgePathVariable(folders, 0, 0), S_FALSE);
  EXPECT_EQ(Texts(folders), (std::vector<std::string>{a, missing}));
  // Unlike a separator at either end, an empty piece in the middle does not fail the reading. The
  // folder named twice is listed twice.
  Use((a + ";;" + a).c_str());   // an empty piece is a missing folder
  EXPECT_EQ(KDS::GetContentOfZOTKnowledgePathVariable(folders, 1, 0), S_FALSE);
  EXPECT_EQ(Texts(folders), (std::vector<std::string>{a, a}));
  Use(a.c_str());
  EXPECT_EQ(KDS::GetContentOfZOTKnowledgePathVariable(folders, 0, 0), S_OK);

  Use((a + ";" + missing).c_str());
  // For sub-folders the result follows what was found: one hit under the first folder is enough
  // for S_OK, and none gives S_FALSE with an empty list.
  EXPECT_EQ(KDS::GetListOfKnowledgeTypesVNDPathes(folders, 1), S_OK);
  EXPECT_EQ(Texts(folders), (std::vector<std::string>{a + "\\knowledgeTypesVND"}));
  EXPECT_EQ(KDS::GetListOfKnowledgeTypesCustomPathes(folders, 1), S_FALSE);
  EXPECT_TRUE(folders.IsEmpty());
  Use("D:\\A");
  // With the flag at 0 the sub-folder is listed without being on disk.
  EXPECT_EQ(KDS::GetListOfKnowledgeResourcesCatalogsPathes(folders, 0), S_OK);
  EXPECT_EQ(Texts(folders), (std::vector<std::string>{"D:\\A\\knowledgeResourcesCatalogs"}));
}

TEST_F(KnowledgeDirectories, TheTreeIsMadeUnderTheFirstFolder) {
  const fs::path first = root / "first";
  Use((first.string() + ";" + Made("second")).c_str());
  // With the flag at 1 a missing first folder is left alone and the call still succeeds; with 0
  // the folder and its tree are made.
  EXPECT_EQ(KDS::CreateKnowledgeTreeifNecessary(1), S_OK);   // a first folder that cannot be accessed
  EXPECT_FALSE(fs::exists(first));
  EXPECT_EQ(KDS::CreateKnowledgeTreeifNecessary(0), S_OK);
  for (const char* sub : {"knowledgeResources", "knowledgeResourcesCatalogs", "knowledgeTypesCustom",
                          "knowledgeTypesVND", "workbench", "knowledgeResources/automation", "knowledgeResources/html"})
    EXPECT_TRUE(fs::is_directory(first / sub)) << sub;
  EXPECT_FALSE(fs::exists(root / "second" / "workbench"));
  // Now the first folder exists, so the flag 1 no longer holds the call back and the removed
  // sub-folder is made again.
  fs::remove_all(first / "workbench");
  EXPECT_EQ(KDS::CreateKnowledgeTreeifNecessary(1), S_OK);
  EXPECT_TRUE(fs::is_directory(first / "workbench"));

  // A build path read with the create flag makes the tree under it.
  const std::string built = Made("built");
  Use(nullptr, Text(built));
  Text path;
  EXPECT_EQ(KDS::GetContentOfZOTKnowledgeBuildPathSetting(path, 1), S_OK);
  EXPECT_TRUE(fs::is_directory(fs::path(built) / "knowledgeTypesCustom"));
  // The tree cannot be made: the build path is emptied.
  Use(nullptr, Text((root / "no" / "parent").string()));
  EXPECT_EQ(KDS::GetContentOfZOTKnowledgeBuildPathSetting(path, 1), E_FAIL);
  EXPECT_EQ(path, "");
  // With neither a build path nor a variable there is no first folder to work under.
  Use(nullptr);
  EXPECT_EQ(KDS::CreateKnowledgeTreeifNecessary(0), E_FAIL);
}

TEST_F(KnowledgeDirectories, TheVariableIsReadOnceAndKept) {
  Use("D:\\A");
  Text text;
  EXPECT_EQ(KDS::GetContentOfZOTKnowledgePathVariable(text), S_OK);
  // The provider is replaced directly, because Use would also reset the services and hide that the
  // first value is kept.
  ZOTSetEnvProvider(ZOTMapEnvProvider({{"ZOTKnowledgePath", "E:\\B"}}));
  EXPECT_EQ(KDS::GetContentOfZOTKnowledgePathVariable(text), S_OK);
  EXPECT_EQ(text, "D:\\A");
}

}  // namespace
