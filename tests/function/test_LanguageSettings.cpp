// The language settings controller over the repository "KnowledgeLanguage".
#include "ZOTYolLanguageSheetSettingCtrl.h"

#include "ZOTFillDictionary.h"

#include <gtest/gtest.h>

namespace {

class LanguageSettings : public ::testing::Test {
protected:
  void SetUp() override {
    ZOTYolLanguageSheetSettingCtrl::RegisterClasses();
    ZOTYolLanguageSheetSettingCtrl::ResetForTests();
    ZOTSysSettingRepository::ResetAllForTests();
  }
  void TearDown() override {
    ZOTYolLanguageSheetSettingCtrl::ResetForTests();
    ZOTSysSettingRepository::ResetAllForTests();
  }

  // The controller as the host makes it: by its late-type name.
  static ZOTIYolLanguageSheetSettingAtt_var Instantiate() {
    void* out = nullptr;
    HRESULT hr = ZOTInstantiateComponent("ZOTYolLanguageSheetSettingCtrl", ZOTIYolLanguageSheetSettingAtt::ClassIID(), &out);
    EXPECT_EQ(hr, S_OK);
    return ZOTIYolLanguageSheetSettingAtt_var::Adopt(static_cast<ZOTIYolLanguageSheetSettingAtt*>(out));
  }
  static ZOTSysSettingRepository* Repository() { return ZOTSysSettingRepository::GetRepository("KnowledgeLanguage"); }
};

TEST_F(LanguageSettings, AFreshControllerReadsTheDefaults) {
  ZOTIYolLanguageSheetSettingAtt_var settings = Instantiate();
  ASSERT_FALSE(settings.IsNull());
  int extended = -1, all = -1;
  ZOTUnicodeString packages("x"), types("x"), build("x");
  EXPECT_EQ(settings->GetExtendedLanguage(extended), S_OK);
  EXPECT_EQ(settings->GetAllPackages(all), S_OK);
  EXPECT_EQ(settings->GetLoadPackage(packages), S_OK);
  EXPECT_EQ(settings->GetOutputDirectoryForTypes(types), S_OK);
  EXPECT_EQ(settings->GetKnowledgeBuildPath(build), S_OK);
  EXPECT_EQ(extended, 0);
  EXPECT_EQ(all, 1);
  EXPECT_TRUE(packages.IsEmpty());
  EXPECT_TRUE(types.IsEmpty());
  EXPECT_TRUE(build.IsEmpty());
}

TEST_F(LanguageSettings, StoredValuesWinOverTheDefaults) {
  Repository()->WriteSetting("AllPackages", 0);
  Repository()->WriteSetting("LoadPackage", ZOTUnicodeString("Math;Geometry"));
  Repository()->WriteSetting("ZOTKnowledgeBuildPath", ZOTUnicodeString("C:\\build"));
  ZOTIYolLanguageSheetSettingAtt_var settings = Instantiate();
  int all = -1;
  ZOTUnicodeString packages, build;
  settings->GetAllPackages(all);
  settings->GetLoadPackage(packages);
  settings->GetKnowledgeBuildPath(build);
  EXPECT_EQ(all, 0);
  EXPECT_EQ(packages, "Math;Geometry");
  EXPECT_EQ(build, "C:\\build");
}

TEST_F(LanguageSettings, WritesCommitNothingUntilCommit) {
  ZOTIYolLanguageSheetSettingAtt_var settings = Instantiate();
  EXPECT_EQ(settings->SetAllPackages(0), S_OK);
  EXPECT_EQ(settings->SetOutputDirectoryForTypes("types"), S_OK);
  int all = -1;
  settings->GetAllPackages(all);
  EXPECT_EQ(all, 0);
  int stored = -1;
  Repository()->ReadSetting("AllPackages", &stored);
  EXPECT_EQ(stored, 1);   // still the loaded default

  ZOTISysSettingController_var controller(settings);
  ASSERT_FALSE(controller.IsNull());
  EXPECT_EQ(controller->Commit(0), S_OK);
  Repository()->ReadSetting("AllPackages", &stored);
  EXPECT_EQ(stored, 0);
  ZOTUnicodeString types;
  Repository()->ReadSetting("OutputDirectoryForTypes", &types);
  EXPECT_EQ(types, "types");
}

TEST_F(LanguageSettings, RollbackDropsPendingWrites) {
  ZOTIYolLanguageSheetSettingAtt_var settings = Instantiate();
  settings->SetExtendedLanguage(1);
  ZOTISysSettingController_var controller(settings);
  EXPECT_EQ(controller->Rollback(0), S_OK);
  int extended = -1;
  settings->GetExtendedLanguage(extended);
  EXPECT_EQ(extended, 0);
}

TEST_F(LanguageSettings, ALockedAttributeRefusesWritesUntilUnlocked) {
  ZOTIYolLanguageSheetSettingAtt_var settings = Instantiate();
  EXPECT_EQ(settings->SetLoadPackageLock(ZOTJub::True), S_OK);
  ZOTSettingInfo info;
  EXPECT_EQ(settings->GetLoadPackageInfo(info), S_OK);
  EXPECT_TRUE(info.locked);
  EXPECT_EQ(settings->SetLoadPackage("Math"), E_FAIL);
  EXPECT_EQ(settings->SetLoadPackageLock(ZOTJub::False), S_OK);
  EXPECT_EQ(settings->SetLoadPackage("Math"), S_OK);
  ZOTUnicodeString packages;
  settings->GetLoadPackage(packages);
  EXPECT_EQ(packages, "Math");
}

TEST_F(LanguageSettings, InfoOfAnAttributeThePlatformDoesNotKnowFails) {
  ZOTIYolLanguageSheetSettingAtt_var settings = Instantiate();
  ZOTSettingInfo info;
  EXPECT_EQ(settings->GetKnowledgeBuildPathInfo(info), S_OK);   // loaded, hence known
  Repository()->RemoveAttribute("ZOTKnowledgeBuildPath");
  EXPECT_EQ(settings->GetKnowledgeBuildPathInfo(info), E_FAIL);
  // The read status of an absent attribute is the platform's, passed through.
  ZOTUnicodeString build("kept");
  EXPECT_EQ(settings->GetKnowledgeBuildPath(build), S_FALSE);
  EXPECT_EQ(build, "kept");
}

TEST_F(LanguageSettings, TwoInstantiationsGiveTheSameController) {
  ZOTIYolLanguageSheetSettingAtt_var first = Instantiate();
  ZOTIYolLanguageSheetSettingAtt_var second = Instantiate();
  ASSERT_FALSE(first.IsNull());
  ASSERT_FALSE(second.IsNull());
  EXPECT_EQ(first->GetImpl(0), second->GetImpl(0));
  EXPECT_TRUE(first->GetImpl(0)->IsAKindOf("ZOTYolLanguageSheetSettingCtrl"));
  EXPECT_TRUE(first->GetImpl(0)->IsAKindOf("ZOTSysSettingController"));
  EXPECT_TRUE(first->GetImpl(0)->IsAKindOf("ZOTEventSubscriber"));
  // A write through one is seen through the other.
  first->SetExtendedLanguage(1);
  int extended = 0;
  second->GetExtendedLanguage(extended);
  EXPECT_EQ(extended, 1);
}

TEST_F(LanguageSettings, GetControllerRefusesANullOutput) {
  EXPECT_EQ(ZOTYolLanguageSheetSettingCtrl::GetController(ZOTIYolLanguageSheetSettingAtt::ClassIID(), nullptr), E_FAIL);
  // Nothing was made: the repository was not even touched.
  EXPECT_FALSE(Repository()->HasAttribute("AllPackages"));
}

TEST_F(LanguageSettings, CreateInstanceRefusesANullOutputWithoutCreatingAnything) {
  void* hook = nullptr;
  ZOTBaseUnknown* carrier = new ZOTObject("ZOTYolLanguageSheetSettingCtrl");
  ASSERT_EQ(carrier->QueryInterface(ZOTICreateInstance::ClassIID(), &hook), S_OK);
  auto* create = static_cast<ZOTICreateInstance*>(hook);
  EXPECT_EQ(create->CreateInstance(nullptr), E_FAIL);
  EXPECT_FALSE(Repository()->HasAttribute("AllPackages"));
  void* made = nullptr;
  EXPECT_EQ(create->CreateInstance(&made), S_OK);
  ASSERT_NE(made, nullptr);
  auto* object = static_cast<ZOTBaseUnknown*>(made);
  EXPECT_TRUE(object->IsAKindOf("ZOTYolLanguageSheetSettingCtrl"));
  object->Release();
  create->Release();
  carrier->Release();
}

TEST_F(LanguageSettings, AnUnansweredInterfaceIsTheQuerysFailure) {
  constexpr ZOTIID kUnknown = {0x5a4f54ff, 0xffff, 0xffff, {1, 2, 3, 4, 5, 6, 7, 8}};
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(ZOTYolLanguageSheetSettingCtrl::GetController(kUnknown, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
}

}  // namespace
