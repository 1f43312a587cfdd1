// Puts back, after every test of this executable, the process-wide state of the business rules
// and of what they stand on, so that each test sees what a fresh process would.
#include "ZOTBRFamily.h"
#include "ZOTBRInternalServices.h"
#include "ZOTError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTJubBLTraces.h"
#include "ZOTJubPLMTyping.h"
#include "ZOTJubTypeProtectedServices.h"
#include "ZOTJubStream.h"
#include "ZOTKnowledgeDirectoryServices.h"
#include "ZOTParmDictionary.h"
#include "ZOTSysSetting.h"
#include "ZOTTestKit.h"
#include "ZOTTrace.h"
#include "ZOTYolLanguageSheetSettingCtrl.h"
#include "myXMLtraversal.h"

#include <gtest/gtest.h>

namespace {

class BRulesTestIsolation : public ::testing::EmptyTestEventListener {
public:
  void OnTestStart(const ::testing::TestInfo&) override {
    margin_ = ZOTJubOStream::out.GetMargin();
    target_ = ZOTJubOStream::out.Redirect(nullptr);
    ZOTJubOStream::out.Redirect(target_);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    ZOTBRFamily::ResetForTests();
    ZOTBRInternalServices::ResetForTests();
    ZOTBRInternalServices::SetProcessorClockForTests(nullptr);
    ZOTTrace::SetSinkForTests(nullptr);
    myXMLtraversal::SetParseFailureOutput(nullptr);
    ZOTTestPLMSolution::MakeAbsent();
    ZOTTestCustomerRules::Install();
    ZOTTestEnvironment::Restore();
    ZOTJubBLTracesResetForTests();
    ZOTKnowledgeDirectoryServices::ResetForTests();
    ZOTYolLanguageSheetSettingCtrl::ResetForTests();
    ZOTSysSettingRepository::ResetAllForTests();
    ZOTGoxErrorManager::ResetForTests();
    ZOTError::ZOTCleanLastError();
    ZOTJubTypeServices::ResetForTests();
    ZOTJubTypeProtectedServices::ResetForTests();
    ZOTParmDictionary::ResetForTests();   // the types the test declared
    ZOTJubOStream::out.SetMargin(margin_);
    ZOTJubOStream::out.Redirect(target_);
  }

private:
  int margin_ = 0;
  ZOTJubStream* target_ = nullptr;
};

const bool registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new BRulesTestIsolation);
  return true;
}();

}  // namespace
