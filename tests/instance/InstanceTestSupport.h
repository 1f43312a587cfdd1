// Helpers of the instance tests: a fresh platform with the type "VolatileInstance", volatile
// instances made as the engine makes them, and parameters of the volatile factory.
#pragma once

#include "ZOTEnv.h"
#include "ZOTFillDictionary.h"
#include "ZOTIDynamicAttributes.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubVolatileInstance.h"
#include "ZOTParmDictionary.h"
#include "ZOTSysSetting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

class InstanceTest : public ::testing::Test {
protected:
  void SetUp() override {
    ZOTParmDictionary::ResetForTests();
    ZOTSysSettingRepository::ResetAllForTests();
    ZOTCachedSwitch::ResetForTests();
    ZOTIType_var made;
    ZOTGlobalFunctions::GetTypeDictionary()->CreateType("VolatileInstance", "VolatileInstance",
                                                        ZOTIType_var(ZOTParmDictionary::FeatureType), made, nullptr,
                                                        ZOTJubInstance::InstanciateVolatileInstance);
    factory = ZOTParmDictionary::GetVolatileFactory();
  }
  void TearDown() override {
    ZOTSetEnvProvider({});
    ZOTCachedSwitch::ResetForTests();
    ZOTSysSettingRepository::ResetAllForTests();
  }

  // Defines name in the environment (the switches are read again).
  static void Define(const char* name) {
    const std::string wanted = name;
    ZOTSetEnvProvider([wanted](const char* asked) -> std::optional<std::string> {
      if (wanted == asked) return std::string("1");
      return std::nullopt;
    });
    ZOTCachedSwitch::ResetForTests();
  }

  static ZOTIInstance_var NewInstance(const char* name) {
    return ZOTJubExprServices::CreateInternalVolatileInstance(name, nullptr, 0);
  }
  static ZOTJubVolatileInstance* Impl(const ZOTBaseUnknown_var& instance) {
    return instance ? ZOTDynamicCast<ZOTJubVolatileInstance>(instance->GetImpl(1)) : nullptr;
  }
  static ZOTIValue_var Value(const ZOTIJubParm_var& parm) { return ZOTIValue_var(parm); }
  static ZOTIType_var Type(const ZOTJubTypeConstant& type) { return ZOTIType_var(type); }

  ZOTIJubParmFactory_var factory;
};

// The names a record query answers, as one text ("a,b").
inline std::string Names(const ZOTListValZOTUnicodeString& names) {
  std::string out;
  for (int i = 1; i <= names.Size(); ++i) out += (i > 1 ? "," : "") + names[i].ConvertToUTF8();
  return out;
}
