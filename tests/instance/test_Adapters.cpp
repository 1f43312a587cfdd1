// The small adapters through which other things answer the host's object interfaces: the user
// information every parameter carries.
#include "InstanceTestSupport.h"

#include "ZOTIJubExpression.h"
#include "ZOTJubRegistration.h"

#include <memory>

namespace {

class Adapters : public InstanceTest {
protected:
  void SetUp() override {
    InstanceTest::SetUp();
    ZOTJubRegisterLibrary();
  }
};

TEST_F(Adapters, EveryParameterKeepsItsOwnComment) {
  const ZOTIJubParm_var first = factory->CreateReal("a", 1.0), second = factory->CreateString("b", "x");
  const ZOTIAllowUserInfo_var info{ZOTBaseUnknown_var(first)}, other{ZOTBaseUnknown_var(second)};
  ASSERT_TRUE(info);
  ASSERT_TRUE(other);
  EXPECT_EQ(info->GetComment(), "");
  info->SetComment("measured");
  EXPECT_EQ(info->GetComment(), "measured");
  EXPECT_EQ(other->GetComment(), "");
  // Asked again, the parameter answers the same extension.
  EXPECT_EQ(ZOTIAllowUserInfo_var(ZOTBaseUnknown_var(first))->GetComment(), "measured");
}

TEST_F(Adapters, TheUserInformationOfAParameterHoldsNoLinks) {
  const ZOTIJubParm_var parm = factory->CreateReal("a", 1.0);
  const ZOTIAllowUserInfo_var info{ZOTBaseUnknown_var(parm)};
  ASSERT_TRUE(info);
  info->SetURL("http://example.invalid/doc", "doc");
  info->RemoveURL(1);
  info->RemoveURL("x");
  info->RemoveURLByName("doc");
  const std::unique_ptr<ZOTListValZOTUnicodeString> urls(info->GetURLs()), names(info->GetNameOfURLs());
  ASSERT_TRUE(urls && names);
  EXPECT_EQ(urls->Size(), 0);
  EXPECT_EQ(names->Size(), 0);
  EXPECT_EQ(info->GetURL(1), "");
  EXPECT_EQ(info->GetNameOfURL(1), "");
}

TEST_F(Adapters, WithoutTheTypeObjectPathThereIsNoPathElement) {
  // No host declared "ObjectPath": no element rather than one without a type.
  ZOTIType_var none;
  ASSERT_TRUE(FAILED(ZOTGlobalFunctions::GetTypeDictionary()->FindType("ObjectPath", none)));
  const ZOTIJubParm_var object = factory->CreateReal("a", 1.0);
  EXPECT_FALSE(ZOTJubExprServices::CreatePathElementObject(ZOTBaseUnknown_var(object), nullptr));
  // With a type given, the element shows the object.
  const ZOTIInstance_var element =
      ZOTJubExprServices::CreatePathElementObject(ZOTBaseUnknown_var(object), ZOTIType_var(ZOTParmDictionary::FeatureType));
  ASSERT_TRUE(element);
  ZOTBaseUnknown_var underlying;
  EXPECT_EQ(ZOTJubExprServices::GetUnderlyingObject(element, underlying), S_OK);
  EXPECT_EQ(underlying->GetImpl(0), object->GetImpl(0));
}

}  // namespace
