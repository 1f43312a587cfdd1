// The typed reads and the object write of one attribute of an instance.
#include "InstanceTestSupport.h"

#include "ZOTJubInstanceServices.h"

namespace {

// Reads and writes single attributes of an instance through static helpers that take the object
// and an attribute name. SetUp keeps the same instance under two interfaces: the helpers want
// object, while Add goes in through the dynamic attributes and takes the type from the parameter
// itself. A missing attribute, a null object or a value of another kind is expected to give a
// neutral answer, not an error.
class InstanceServices : public InstanceTest {
protected:
  void SetUp() override {
    InstanceTest::SetUp();
    instance = NewInstance("V");
    object = ZOTIJubObject_var(instance);
  }
  void Add(const char* name, const ZOTIJubParm_var& value) {
    ASSERT_EQ(ZOTIDynamicAttributes_var(instance)->Add(name, ZOTIType_var(value->Type()), Value(value), 0), S_OK);
  }
  ZOTIInstance_var instance;
  ZOTIJubObject_var object;
};

TEST_F(InstanceServices, ReadsByKindWithNeutralAnswers) {
  Add("N", factory->CreateReal("", 2.5));
  Add("T", factory->CreateString("", "text"));
  // The real 2.5 comes back as 2, so this reading converts between kinds of number and drops the
  // fraction.
  EXPECT_EQ(ZOTJubInstanceServices::ValueAsInt(object, "N"), 2);
  EXPECT_DOUBLE_EQ(ZOTJubInstanceServices::ValueAsReal(object, "N"), 2.5);
  EXPECT_EQ(ZOTJubInstanceServices::ValueAsString(object, "T"), "text");
  EXPECT_TRUE(ZOTJubInstanceServices::ValueAsParm(object, "N"));
  EXPECT_FALSE(ZOTJubInstanceServices::ValueAsList(object, "N"));   // a number is no list
  EXPECT_EQ(ZOTJubInstanceServices::ValueAsReal(object, "Nope"), 0.0);
  EXPECT_EQ(ZOTJubInstanceServices::ValueAsString(nullptr, "T"), "");
  EXPECT_EQ(ZOTJubInstanceServices::ValueAsBool(nullptr, "T"), 0);
}

TEST_F(InstanceServices, ListItemsOfAnotherKindGiveTheNeutralEntry) {
  const ZOTIList_var list = factory->CreateList("L");
  list->InsertItem(1, ZOTBaseUnknown_var(factory->CreateInteger("", 1)));
  list->InsertItem(2, ZOTBaseUnknown_var(factory->CreateString("", "a")));
  list->InsertItem(3, ZOTBaseUnknown_var(factory->CreateInteger("", 3)));
  Add("L", ZOTIJubParm_var(list));
  const ZOTRawCollint integers = ZOTJubInstanceServices::ValueAsListInt(object, "L");
  ASSERT_EQ(integers.Size(), 3);
  EXPECT_EQ(integers[1], 1);
  // The string at position 2 gives 0 but keeps its place, so positions in the result still match
  // those in the list.
  EXPECT_EQ(integers[2], 0);
  EXPECT_EQ(integers[3], 3);
  EXPECT_EQ(ZOTJubInstanceServices::ValueAsListStrings(object, "L").Size(), 3);
}

TEST_F(InstanceServices, ValuateObjectWritesAnObjectAndNothingForNull) {
  const ZOTIInstance_var other = NewInstance("W");
  Add("O", factory->CreateObjectParm(ZOTParmDictionary::FeatureType, "", nullptr));
  ZOTJubInstanceServices::ValuateObject(object, "O", ZOTBaseUnknown_var(other));
  const ZOTBaseUnknown_var read = ZOTJubInstanceServices::ValueAsObject(object, "O");
  ASSERT_TRUE(read);
  // Compared through GetImpl, since the interface pointer read back need not be the one written.
  EXPECT_EQ(read->GetImpl(0), ZOTBaseUnknown_var(other)->GetImpl(0));
  // A null is ignored here, not stored: the object written above must still be read.
  ZOTJubInstanceServices::ValuateObject(object, "O", nullptr);
  EXPECT_TRUE(ZOTJubInstanceServices::ValueAsObject(object, "O"));
}

}  // namespace
