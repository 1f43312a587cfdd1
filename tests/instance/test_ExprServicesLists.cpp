// The factory entries of volatile instances and lists: the light-list switches, the list copy of
// the expression services, the parameters of the expression factory, and the volatile
// expression factory's volatile instances.
#include "InstanceTestSupport.h"

#include "ZOTIJubExpression.h"
#include "ZOTJubContext.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubParm.h"
#include "ZOTJubParmUndefined.h"

#include <cstring>

namespace {

// The choice made with SetCreateLightList outlives a test, so it is reset both before and after
// each one.
class ExprServicesLists : public InstanceTest {
protected:
  void SetUp() override {
    InstanceTest::SetUp();
    ZOTJubExprServices::ResetForTests();
  }
  void TearDown() override {
    ZOTJubExprServices::ResetForTests();
    InstanceTest::TearDown();
  }
  // Names the implementation class behind an interface handle. A null handle gives "", so a failed
  // creation shows up as a mismatch and not as a crash.
  static const char* ClassOf(const ZOTBaseUnknown_var& object) { return object ? object->GetImpl(1)->IsA() : ""; }
};

TEST_F(ExprServicesLists, TheSwitchesChooseTheKindOfList) {
  const ZOTIJubType_var list(ZOTParmDictionary::ListType);
  EXPECT_FALSE(ZOTJubExprServices::ShouldCreateLightLists());
  // With no switch set, the general factory makes the classic list, while CreateLightList makes a
  // light one whatever ShouldCreateLightLists answers.
  EXPECT_STREQ(ClassOf(ZOTBaseUnknown_var(ZOTJubExprFactory::Current().CreateParm(list, "L", 1))), "ZOTJubParmList");
  EXPECT_STREQ(ClassOf(ZOTBaseUnknown_var(ZOTJubExprServices::CreateLightList("L"))), "ZOTWibLightList");
  ZOTJubExprServices::SetCreateLightList(true);
  EXPECT_TRUE(ZOTJubExprServices::ShouldCreateLightLists());
  ZOTIJubParm_var light = ZOTJubExprFactory::Current().CreateParm(list, "L", 1);
  EXPECT_STREQ(ClassOf(ZOTBaseUnknown_var(light)), "ZOTWibLightList");
  EXPECT_EQ(light->Name(), "L");
  // Turned off again so that the next answer can come from the environment alone.
  ZOTJubExprServices::SetCreateLightList(false);
  Define("WibUseLightLists");
  EXPECT_TRUE(ZOTJubExprServices::ShouldCreateLightLists());
  // Define replaces the whole environment, so WibUseLightLists is no longer defined here. This
  // switch acts on CreateLightList itself and makes it return the classic class.
  Define("WibGraphUseJubList");
  EXPECT_STREQ(ClassOf(ZOTBaseUnknown_var(ZOTJubExprServices::CreateLightList("L"))), "ZOTJubParmList");
}

TEST_F(ExprServicesLists, ACopyRenewsNestedListsAndVolatileParametersAndSharesObjects) {
  // The light pass has to come first, because the switch defined for the classic pass stays on
  // until TearDown.
  for (const bool classic : {false, true}) {
    if (classic) Define("WibGraphUseJubList");
    ZOTIList_var nested = ZOTJubExprServices::CreateLightList("");
    ZOTIJubParm_var number = factory->CreateInteger("", 3);
    ZOTIInstance_var object = NewInstance("O");
    ZOTIList_var source = ZOTJubExprServices::CreateLightList("");
    // Index 0 appends, so the three calls fill positions 1, 2 and 3 with the list, the number and
    // the instance.
    source->SetItem(0, ZOTBaseUnknown_var(nested));
    source->SetItem(0, ZOTBaseUnknown_var(number));
    source->SetItem(0, ZOTBaseUnknown_var(object));
    ZOTIList_var copy;
    ASSERT_EQ(ZOTJubExprServices::CopyLightList(source, copy), S_OK);
    ASSERT_EQ(copy->Size(), 3);
    EXPECT_STREQ(ClassOf(ZOTBaseUnknown_var(copy)), classic ? "ZOTJubParmList" : "ZOTWibLightList");
    EXPECT_NE(copy->Item(1)->GetImpl(1), nested->GetImpl(1));
    ZOTIJubParm_var numberCopy(copy->Item(2));
    ASSERT_TRUE(numberCopy);
    EXPECT_NE(numberCopy.get(), number.get());
    // Changing the original after the copy shows that the parameter was renewed: the original
    // becomes 4 and the copy keeps 3.
    number->Valuate(4);
    EXPECT_EQ(numberCopy->AsInteger(), 3);
    // An instance is not duplicated: source and copy lead to the same implementation.
    EXPECT_EQ(copy->Item(3)->GetImpl(1), object->GetImpl(1));
    ZOTIList_var empty;
    ASSERT_EQ(ZOTJubExprServices::CopyLightList(ZOTJubExprServices::CreateLightList(""), empty), S_OK);
    EXPECT_EQ(empty->Size(), 0);
    // Filled beforehand so that the failing call can be seen to leave the caller's handle as it
    // was, not set to null.
    ZOTIList_var untouched = source;
    EXPECT_EQ(ZOTJubExprServices::CopyLightList(nullptr, untouched), E_FAIL);
    EXPECT_EQ(untouched.get(), source.get());
  }
}

// A stored list and a volatile list that hold each other: the copy ends.
TEST_F(ExprServicesLists, ACopyOfListsHoldingEachOtherEnds) {
  // Marked as not volatile, this list stands for a stored one; it is still copied when it is met
  // inside the volatile list.
  ZOTVar<ZOTJubParmList> stored = ZOTMakeNew<ZOTJubParmList>("stored");
  stored->SetVolatile(false);
  const ZOTIList_var storedList(static_cast<ZOTIList*>(stored.get()));
  ZOTIList_var light = ZOTJubExprServices::CreateLightList("");
  light->SetItem(0, ZOTBaseUnknown_var(storedList));
  storedList->SetItem(0, ZOTBaseUnknown_var(light));
  ZOTIList_var copy;
  ASSERT_EQ(ZOTJubExprServices::CopyLightList(light, copy), S_OK);
  // The outer copy holds a new list for the stored one. Copying that list meets the volatile list
  // again while its own copy is under way, which is where the descent stops.
  const ZOTIList_var storedCopy(copy->Item(1));
  ASSERT_TRUE(storedCopy);
  EXPECT_EQ(storedCopy->Item(1)->GetImpl(1), light->GetImpl(1));   // shared: already being copied
  // The two lists hold each other by counted handles, so neither would be freed if this link were
  // not cut.
  storedList->RemoveAll();
}

TEST_F(ExprServicesLists, UndefinedParametersAndVolatileInstancesOfTheFactories) {
  ZOTIJubParm_var undefined = ZOTJubExprFactory::Current().CreateUndefinedParm(ZOTJubContext::UndefinedType, "u");
  EXPECT_STREQ(ClassOf(ZOTBaseUnknown_var(undefined)), "ZOTJubParmUndefined");
  EXPECT_EQ(undefined->Name(), "u");
  EXPECT_FALSE(undefined->IsSet());

  // No type is passed, so the instance gets the "VolatileInstance" type, which the base fixture
  // registers before each test.
  ZOTIInstance_var made = ZOTJubExpressionVolatileFactory::Get()->CreateInternalVolatileInstance("V", nullptr, 0);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->Type()->Name(), "VolatileInstance");
  EXPECT_EQ(made->GetImpl(0)->RefCount(), 1u);   // held by the interface the handle holds alone
  EXPECT_EQ(made->RefCount(), 1u);
}

}  // namespace
