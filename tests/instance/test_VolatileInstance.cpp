// The volatile instance (its answers, placeholders of undefined type, the optimized mode, the
// instantiation of "VolatileInstance") and the undefined-type parameter.
#include "InstanceTestSupport.h"

#include "ZOTIChildrenAccess.h"
#include "ZOTJubContext.h"
#include "ZOTJubHostInstance.h"
#include "ZOTJubParmUndefined.h"
#include "ZOTJubType.h"

namespace {

// Follows a volatile instance through adding, removing and writing attributes, and checks what it
// records of this. The fixture holds one object twice: instance reads and writes values,
// attributes adds and removes them, and the record of changes is a further interface of it. A name
// need not be unique among the attributes, and a look-up by name gives the first match. The
// optimized mode is switched on in mid-test, so the same write can be compared before and after.
// The last test leaves the fixture and looks at the undefined-type parameter by itself.
class VolatileInstance : public InstanceTest {
protected:
  void SetUp() override {
    InstanceTest::SetUp();
    instance = NewInstance("V");
    attributes = ZOTIDynamicAttributes_var(instance);
  }
  ZOTIValue_var Int(int value) { return Value(factory->CreateInteger("", value)); }
  ZOTIInstance_var instance;
  ZOTIDynamicAttributes_var attributes;
};

TEST_F(VolatileInstance, IsAnUnprotectedPublicInstanceOfVolatileInstance) {
  ASSERT_TRUE(instance);
  EXPECT_EQ(instance->Type()->Name(), "VolatileInstance");
  EXPECT_TRUE(instance->IsPublic());
  ZOTIVolatileInstance_var asVolatile(instance);
  ASSERT_TRUE(asVolatile);
  EXPECT_EQ(asVolatile->ShouldBeProtected(), 0);
  EXPECT_TRUE(asVolatile->CanBeExtendedByAnykindOfExtension());
  EXPECT_EQ(ZOTIAlias_var(instance)->GetAlias(), "V");
  // Alias and name are one text here: a change through the alias interface shows as the name of
  // the object.
  ZOTIAlias_var(instance)->SetAlias("W");
  EXPECT_EQ(ZOTIJubObject_var(instance)->Name(), "W");
  EXPECT_TRUE(ZOTIAttributesDescription_var(instance));
  EXPECT_TRUE(ZOTIKbeObject_var(instance));
  EXPECT_EQ(Impl(instance)->IsTypedByDiscipline(), 0);
  // A type given is kept.
  EXPECT_EQ(ZOTJubExprServices::CreateInternalVolatileInstance("L", Type(ZOTParmDictionary::LengthType), 0)->Type()->Name(),
            "Length");
}

TEST_F(VolatileInstance, AnExistingNameAddedWithTheUndefinedTypeGetsAPlaceholder) {
  ASSERT_EQ(attributes->Add("x", Type(ZOTParmDictionary::IntegerType), Int(1), 0), S_OK);
  // Clears the record of the first addition, so that the empty list of names below speaks for the
  // second one alone.
  ZOTIInstanceModifiedAttributes_var(instance)->Flush();
  const ZOTIType_var undefined(ZOTJubContext::UndefinedType);
  // Succeeds, but the 5 is not kept: the placeholder found after the removal is unset.
  EXPECT_EQ(attributes->Add("x", undefined, Int(5), 0), S_OK);
  ZOTListValZOTAttributeInfos listed;
  Impl(instance)->List(&listed, 0);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[1].name, "x");
  EXPECT_EQ(ZOTIJubParm_var(instance->GetValue("x"))->Value()->AsInteger(), 1);   // the first one
  ZOTListValZOTUnicodeString names;
  ZOTIInstanceModifiedAttributes_var(instance)->GetAddedAttributes(names, 0);
  EXPECT_EQ(names.Size(), 0);                                                   // nothing recorded
  EXPECT_EQ(attributes->Remove("x"), S_OK);                                     // the first goes
  const ZOTIJubParm_var left(instance->GetValue("x"));
  // The removal took one entry, so the name is still found and now leads to the placeholder behind
  // it.
  ASSERT_TRUE(left);
  EXPECT_FALSE(left->IsSet());
  EXPECT_EQ(left->GetImpl(1)->IsA(), std::string("ZOTJubParmUndefined"));
  // A new name with the undefined type is an ordinary addition.
  EXPECT_EQ(attributes->Add("y", undefined, nullptr, 0), S_OK);
  ZOTIInstanceModifiedAttributes_var(instance)->GetAddedAttributes(names, 0);
  EXPECT_EQ(Names(names), "y");
}

TEST_F(VolatileInstance, TheOptimizedModeSkipsTheChecksAndTheRecord) {
  ASSERT_EQ(attributes->Add("x", Type(ZOTParmDictionary::IntegerType), Int(1), 0), S_OK);
  ZOTIJubParm_var(instance->GetValue("x"))->SetUserAccess(ZOTIJubParm::ReadOnly);
  // Refused while the normal mode is on. The attribute stays read-only, so the success of the next
  // write comes from the mode alone.
  EXPECT_EQ(instance->SetValue("x", Int(2)), E_ACCESSDENIED);
  Impl(instance)->WorkInOptimizedMode();
  EXPECT_TRUE(Impl(instance)->IsOptimizedMode());
  EXPECT_EQ(instance->SetValue("x", Int(3)), S_OK);
  EXPECT_EQ(ZOTIJubParm_var(instance->GetValue("x"))->Value()->AsInteger(), 3);
  // Neither the taken name nor the other type is an obstacle in this mode: two more entries called
  // x join the first, which makes 3.
  EXPECT_EQ(attributes->Add("x", Type(ZOTParmDictionary::StringType), nullptr, 0), S_OK);   // a duplicate
  EXPECT_EQ(attributes->Add("x", Type(ZOTParmDictionary::IntegerType), nullptr, 0), S_OK);
  ZOTListValZOTAttributeInfos listed;
  Impl(instance)->List(&listed, 0);
  EXPECT_EQ(listed.size(), 3u);
  ZOTListValZOTUnicodeString names;
  // An entry of the caller's own, so that a failing call that emptied the list would be noticed.
  names.Append("kept");
  ZOTIInstanceModifiedAttributes_var record(instance);
  EXPECT_EQ(record->GetModifiedAttributes(names, 0), E_FAIL);
  EXPECT_EQ(record->GetAddedAttributes(names, 0), E_FAIL);
  EXPECT_EQ(Names(names), "kept");   // the caller's list as it was
  ZOTListValZOTIType_var types;
  EXPECT_EQ(record->GetAddedExtensionTypes(types, 0), E_FAIL);
}

TEST_F(VolatileInstance, TheInstantiationFunctionMakesItUnderAVolatileFather) {
  ZOTIJubObject_var made;
  // A null father is accepted and gives an instance at the top.
  ASSERT_EQ(ZOTJubInstance::InstanciateVolatileInstance(nullptr, "Top", made), S_OK);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->Name(), "Top");
  ZOTIJubObject_var child;
  ASSERT_EQ(ZOTJubInstance::InstanciateVolatileInstance(made, "Child", child), S_OK);
  EXPECT_EQ(ZOTIInstance_var(child)->GetOwner()->GetImpl(1), made->GetImpl(1));
  // Through the type: its instantiation function.
  ZOTIJubObject_var typed;
  ASSERT_EQ(ZOTJubInstantiate(ZOTJubInstance::GetVolatileInstanceType(), nullptr, "Typed", typed), S_OK);
  EXPECT_TRUE(ZOTIVolatileInstance_var(typed));

  // A father that is no volatile instance: nothing is made.
  ZOTVar<ZOTJubHostInstance> host = ZOTMakeNew<ZOTJubHostInstance>("Host", nullptr);
  ZOTIJubObject_var refused;
  EXPECT_EQ(ZOTJubInstance::InstanciateVolatileInstance(ZOTIJubObject_var(static_cast<ZOTIJubObject*>(host.get())),
                                                        "Refused", refused),
            E_FAIL);
  // The output stays null after the failure, so a caller finds no half-made instance there.
  EXPECT_FALSE(refused);
}

// Uses no fixture, so it resets the dictionary itself before the first type is asked for. One
// parameter then goes from unset to an integer and on to an object.
TEST(ParmUndefined, ReportsTheTypeOfItsValue) {
  ZOTParmDictionary::ResetForTests();
  ZOTVar<ZOTJubParmUndefined> parm = ZOTMakeNew<ZOTJubParmUndefined>(ZOTJubContext::UndefinedType, "u");
  // Starts as Datum, the value not expected first, so a call that left it alone would fail the
  // check.
  ZOTIParmVariable::ParameterIdentification id = ZOTIParmVariable::Datum;
  EXPECT_FALSE(parm->IsSet());
  // With no value to go by, the parameter reports the type it was made with; after Valuate(1) it
  // reports Integer.
  EXPECT_EQ(parm->Type()->Name(), ZOTIJubType_var(ZOTJubContext::UndefinedType)->Name());
  ASSERT_EQ(parm->IdentifyParameter(id), S_OK);
  EXPECT_EQ(id, ZOTIParmVariable::ObjectReference);   // 4
  parm->Valuate(1);
  EXPECT_TRUE(parm->IsSet());
  EXPECT_EQ(parm->Type()->Name(), "Integer");
  ASSERT_EQ(parm->IdentifyParameter(id), S_OK);
  EXPECT_EQ(id, ZOTIParmVariable::Datum);             // 0
  // Any object would do here; the type constant is simply at hand.
  parm->ValuateObject(ZOTBaseUnknown_var(ZOTParmDictionary::LengthType));
  ASSERT_EQ(parm->IdentifyParameter(id), S_OK);
  EXPECT_EQ(id, ZOTIParmVariable::ObjectReference);
  // Found through its rows too.
  void* out = nullptr;
  ASSERT_EQ(parm->QueryInterface(IID_ZOTIJubParm, &out), S_OK);
  // The temporary takes over the reference counted by QueryInterface and releases it at the end of
  // the statement; without that the parameter would never be freed.
  ZOTIJubParm_var::Adopt(static_cast<ZOTIJubParm*>(out));
}

}  // namespace
