// The services around the attributes of instances: owners, the read-only status, the checked
// write, the typing rules that protect attributes, and the answers of values as attribute values.
#include <gtest/gtest.h>

#include "ZOTJubHostInstance.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubType.h"
#include "ZOTJubTypeProtectedServices.h"
#include "ZOTJubUsrAny.h"
#include "ZOTJubUsrFactory.h"
#include "ZOTParmDictionary.h"
#include "ZOTSysSetting.h"

namespace {

// Parameters, settings and typing rules are held in process-wide stores, so the fixture resets all
// three before each test and takes a fresh factory from the emptied dictionary. The tests then use
// the services on single parameters, types or instances, without any described type.
class AttributeServices : public ::testing::Test {
protected:
  void SetUp() override {
    ZOTParmDictionary::ResetForTests();
    ZOTSysSettingRepository::ResetAllForTests();
    ZOTJubTypeProtectedServices::ResetForTests();
    factory = ZOTParmDictionary::GetVolatileFactory();
  }
  // The settings are cleared again afterwards because one test writes access codes that would
  // otherwise reach later tests.
  void TearDown() override { ZOTSysSettingRepository::ResetAllForTests(); }
  ZOTIJubParmFactory_var factory;
};

// An instance owned by another.
class Owned : public ZOTJubHostInstance {
public:
  Owned() : ZOTJubHostInstance("child", nullptr) {}
  // Replaces the owner lookup of the host instance by a field the test can set, which allows the
  // same child to be asked before and after it has an owner.
  ZOTIInstance_var GetOwner() override { return owner; }
  ZOTIInstance_var owner;
};

// The service relies on what the instance answers and gives null for no owner, for an object that
// is no instance, and for null. Callers must test the result in each case.
TEST_F(AttributeServices, TheOwnerIsTheOneTheInstanceNames) {
  ZOTVar<Owned> child = ZOTMakeNew<Owned>();
  ZOTVar<ZOTJubHostInstance> father = ZOTMakeNew<ZOTJubHostInstance>("father", nullptr);
  const ZOTBaseUnknown_var asObject(static_cast<ZOTIInstance*>(child.get()));
  EXPECT_TRUE(ZOTJubSharedServices::GetOwner(asObject).IsNull());
  child->owner = ZOTIInstance_var(static_cast<ZOTIInstance*>(father.get()));
  EXPECT_EQ(ZOTJubSharedServices::GetOwner(asObject).get(), static_cast<ZOTIInstance*>(father.get()));
  // A parameter is a valid object but not an instance, so it has no owner to name.
  EXPECT_TRUE(ZOTJubSharedServices::GetOwner(ZOTBaseUnknown_var(factory->CreateInteger("i", 1))).IsNull());
  EXPECT_TRUE(ZOTJubSharedServices::GetOwner(nullptr).IsNull());
}

// The attribute is a Real limited to 0 through 10. A value is checked before it is stored, so each
// refusal leaves the earlier 4.0 in place.
TEST_F(AttributeServices, TheCheckedWriteKeepsTheRangeAndTheType) {
  ZOTIJubParm_var attribute = factory->CreateParm(ZOTParmDictionary::RealType, "a");
  attribute->SetRange(ZOTJub::True, 0.0, ZOTJub::True, 10.0);
  EXPECT_EQ(ZOTJubSharedServices::ReadParmAsAttributeReadOnlyStatus(attribute), 0);
  // Of the access modes tried here only ReadOnly gives status 1; Dynamic counts as writable.
  attribute->SetUserAccess(ZOTIJubParm::ReadOnly);
  EXPECT_EQ(ZOTJubSharedServices::ReadParmAsAttributeReadOnlyStatus(attribute), 1);
  attribute->SetUserAccess(ZOTIJubParm::Dynamic);
  EXPECT_EQ(ZOTJubSharedServices::ReadParmAsAttributeReadOnlyStatus(attribute), 0);

  // An Integer is accepted for a Real attribute and converted, so 4 is read back as 4.0.
  EXPECT_EQ(ZOTJubSharedServices::ValuatesAttributeValueWihRange(attribute, factory->CreateInteger("", 4), 0), S_OK);
  EXPECT_DOUBLE_EQ(attribute->Value()->AsReal(), 4.0);
  // 11 lies above the upper bound, -1 below the lower one, and a text can't become a Real. All
  // three give the same E_FAIL, so the code alone doesn't tell the reason.
  EXPECT_EQ(ZOTJubSharedServices::ValuatesAttributeValueWihRange(attribute, factory->CreateReal("", 11.0), 0), E_FAIL);
  EXPECT_EQ(ZOTJubSharedServices::ValuatesAttributeValueWihRange(attribute, factory->CreateReal("", -1.0), 0), E_FAIL);
  EXPECT_EQ(ZOTJubSharedServices::ValuatesAttributeValueWihRange(attribute, factory->CreateString("", "x"), 0), E_FAIL);
  EXPECT_DOUBLE_EQ(attribute->Value()->AsReal(), 4.0);
  // An unset value writes nothing: the caller decides whether to unset.
  EXPECT_EQ(ZOTJubSharedServices::ValuatesAttributeValueWihRange(
                attribute, factory->CreateParm(ZOTParmDictionary::RealType, ""), 0),
            S_OK);
  // S_OK from this service doesn't prove that something was written: after the unset value the
  // attribute still holds its former one.
  EXPECT_TRUE(attribute->IsSet());
  EXPECT_EQ(ZOTJubSharedServices::ValuatesAttributeValueWihRange(nullptr, attribute, 0), E_FAIL);
}

// Bolt is created under Part, and only Part lists a discipline, so the answers for Bolt can come
// only from its parent.
TEST_F(AttributeServices, ATypeTakesTheDisciplinesItOrItsParentsList) {
  ZOTIType_var part;
  ZOTITypeDictionary_var dico = ZOTGlobalFunctions::GetTypeDictionary();
  ASSERT_EQ(dico->CreateType("Part", "Part", ZOTIType_var(ZOTParmDictionary::FeatureType), part, nullptr, nullptr), S_OK);
  ZOTIType_var bolt;
  ASSERT_EQ(dico->CreateType("Bolt", "Bolt", part, bolt, nullptr, nullptr), S_OK);
  ZOTJubAsTypeImpl(part.get())->SetDisciplines({"Mechanical"});
  EXPECT_EQ(ZOTJubTypeProtectedServices::DisciplineCompatible(bolt, "Mechanical", 1), S_OK);
  // S_FALSE means not compatible. It is a success code, so SUCCEEDED would accept it; compare the
  // result with S_OK instead.
  EXPECT_EQ(ZOTJubTypeProtectedServices::DisciplineCompatible(bolt, "Electrical", 1), S_FALSE);
  EXPECT_EQ(ZOTJubTypeProtectedServices::DisciplineCompatible(nullptr, "Mechanical", 1), E_FAIL);
  EXPECT_FALSE(ZOTJubTypeProtectedServices::NewTypingTracesActive());
}

// A code counts only if it has exactly three characters: "A1b" is taken, "long" with four is
// turned down as if it were not set.
TEST_F(AttributeServices, TheAccessCodesComeFromTheSettingAndHaveThreeCharacters) {
  ZOTUnicodeString code;
  EXPECT_FALSE(ZOTJubTypeProtectedServices::AuthorityControlCode(code));   // none built in
  EXPECT_FALSE(ZOTJubTypeProtectedServices::PolicyCode(code));
  ZOTSysSettingRepository* settings = ZOTSysSettingRepository::GetRepository("ProtectedAttributes");
  settings->WriteSetting("AuthorityControlCode", ZOTUnicodeString("A1b"));
  settings->WriteSetting("PolicyCode", ZOTUnicodeString("long"));
  ASSERT_TRUE(ZOTJubTypeProtectedServices::AuthorityControlCode(code));
  EXPECT_EQ(code, "A1b");
  EXPECT_FALSE(ZOTJubTypeProtectedServices::PolicyCode(code));
  // The variable still held "A1b" from the call before. The refusal empties it, so one code can't
  // be mistaken for the other.
  EXPECT_EQ(code, "");
}

// Covers constant values first, then a host attribute, which is a parameter and an attribute value
// at once.
TEST_F(AttributeServices, ValuesAnswerAsAttributeValues) {
  ZOTIJubInst_var three = ZOTJubUsrFactory::Current()->Bind(3);
  ZOTIJubInst_var threeReal = ZOTJubUsrFactory::Current()->Bind(3.0);
  EXPECT_TRUE(three->IsSet());
  EXPECT_FALSE(three->IsReadOnly());
  EXPECT_EQ(three->Show(), "3");
  // Equality goes by the number and not by the type, so the Integer 3 equals the Real 3.0.
  // Comparing with null is allowed and gives false.
  EXPECT_TRUE(three->IsEqual(threeReal.get()));
  EXPECT_FALSE(three->IsEqual(ZOTJubUsrFactory::Current()->Bind(4).get()));
  EXPECT_FALSE(three->IsEqual(nullptr));
  EXPECT_EQ(ZOTJubUsrFactory::Current()->BindDate(86400)->AsTime(), 86400);

  // A host attribute reads as its parameter: its switches, its text; it is a stored parameter.
  ZOTVar<ZOTJubAttributeParm> attribute = ZOTMakeNew<ZOTJubAttributeParm>(ZOTParmDictionary::IntegerType, "n");
  // A second view of the same object, not a copy. The steps below change one side and check the
  // other, in both directions.
  ZOTIValue* asValue = attribute.get();
  EXPECT_FALSE(asValue->IsSet());
  attribute->Valuate(3);
  EXPECT_TRUE(asValue->IsSet());
  EXPECT_TRUE(asValue->IsEqual(threeReal.get()));
  // The value's read-only switch and the parameter's user access are one state, so setting the
  // first changes the second.
  asValue->SetReadOnly(ZOTJub::True);
  EXPECT_EQ(attribute->UserAccess(), ZOTIJubParm::ReadOnly);
  EXPECT_TRUE(asValue->IsReadOnly());
  asValue->Unset();
  // The qualified name calls the parameter's own version without virtual dispatch, which proves
  // that Unset through the value view reached the stored parameter.
  EXPECT_FALSE(attribute->ZOTJubParm::IsSet());
  EXPECT_FALSE(attribute->IsVolatile());
}

}  // namespace
