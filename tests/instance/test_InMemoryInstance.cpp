// The in-memory instance: attributes and their record, the write with its read-only, protected
// and discipline rules, extension types, components and the owner.
#include "InstanceTestSupport.h"

#include "ZOTIChildrenAccess.h"
#include "ZOTJubParm.h"
#include "ZOTJubType.h"
#include "ZOTJubTypeProtectedServices.h"
#include "ZOTJubUsrFactory.h"

namespace {

// The three handles are interfaces of one and the same instance, so each of them keeps it alive. A
// test that wants the instance to die has to clear them all.
class InMemoryInstance : public InstanceTest {
protected:
  void SetUp() override {
    InstanceTest::SetUp();
    instance = NewInstance("Box");
    attributes = ZOTIDynamicAttributes_var(instance);
    record = ZOTIInstanceModifiedAttributes_var(instance);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use both handles
    // without checking them.
    ASSERT_TRUE(attributes);
    ASSERT_TRUE(record);
  }
  // The last argument 0 adds a plain attribute; with 1 the object it holds would also become a
  // component. The result of Add is passed on so that tests can tell S_OK, S_FALSE and E_FAIL
  // apart.
  HRESULT AddInteger(const char* name, int value) {
    return attributes->Add(name, Type(ZOTParmDictionary::IntegerType), Value(factory->CreateInteger("", value)), 0);
  }
  // The 0 reads the record without emptying it, so these three helpers can be called repeatedly
  // and in any order; 1 would flush the record after the reading.
  std::string Added() {
    ZOTListValZOTUnicodeString names;
    EXPECT_EQ(record->GetAddedAttributes(names, 0), S_OK);
    return Names(names);
  }
  std::string Modified() {
    ZOTListValZOTUnicodeString names;
    EXPECT_EQ(record->GetModifiedAttributes(names, 0), S_OK);
    return Names(names);
  }
  std::string Suppressed() {
    ZOTListValZOTUnicodeString names;
    EXPECT_EQ(record->GetSuppressedAttributes(names, 0), S_OK);
    return Names(names);
  }
  // Gives the attribute's own parameter, not a copy: access rights and ranges set on it apply to
  // later writes and removals.
  ZOTIJubParm_var Attribute(const char* name) { return ZOTIJubParm_var(instance->GetValue(name)); }
  HRESULT Write(const char* name, const ZOTIJubParm_var& value) { return instance->SetValue(name, Value(value)); }

  ZOTIInstance_var instance;
  ZOTIDynamicAttributes_var attributes;
  ZOTIInstanceModifiedAttributes_var record;
};

TEST_F(InMemoryInstance, AddingAnExistingNameChangesAndRecordsNothing) {
  ASSERT_EQ(AddInteger("n", 1), S_OK);
  // Empties the record of the first addition, so that an entry seen at the end could only come
  // from the two calls that follow.
  record->Flush();
  EXPECT_EQ(AddInteger("n", 2), S_FALSE);   // same type
  // A name taken with another type is an error, whereas the same type gives S_FALSE; in both cases
  // the old value 1 stays.
  EXPECT_EQ(attributes->Add("n", Type(ZOTParmDictionary::StringType), nullptr, 0), E_FAIL);
  EXPECT_EQ(Attribute("n")->Value()->AsInteger(), 1);
  EXPECT_EQ(Added(), "");
  ZOTListValZOTAttributeInfos listed;
  ASSERT_EQ(Impl(instance)->List(&listed, 1), S_OK);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_TRUE(listed[0].IsDynamic());
  EXPECT_EQ(listed[0].flags[0], 1);
  EXPECT_EQ(listed[0].flags[1], 0);
  EXPECT_EQ(listed[0].flags[2], 1);
}

TEST_F(InMemoryInstance, TheRecordKeepsTheFirstEntryOfAName) {
  ASSERT_EQ(AddInteger("a", 1), S_OK);
  EXPECT_EQ(attributes->Remove("a"), S_OK);
  EXPECT_EQ(Added() + "|" + Suppressed(), "|");   // added then removed: no entry
  ASSERT_EQ(AddInteger("b", 1), S_OK);
  // Once the addition is flushed, b counts as an attribute that was there before. Without this,
  // the removal below would just cancel the addition, as it did for a.
  record->Flush();
  ASSERT_EQ(Write("b", factory->CreateInteger("", 2)), S_OK);
  ASSERT_EQ(attributes->Remove("b"), S_OK);
  EXPECT_EQ(Suppressed(), "b");                   // modified, then removed
  ASSERT_EQ(AddInteger("b", 3), S_OK);
  ASSERT_EQ(attributes->Remove("b"), S_OK);       // only the first entry is consulted
  // The first entry of b is its suppression, so the second removal does not find the later
  // addition and leaves it: b is listed both as added and as suppressed.
  EXPECT_EQ(Added() + "|" + Suppressed(), "b|b");
  ZOTListValZOTUnicodeString names;
  ASSERT_EQ(record->GetModifiedAttributes(names, 1), S_OK);   // the flush empties every list
  EXPECT_EQ(Added() + "|" + Suppressed(), "|");
  EXPECT_EQ(attributes->Rename("b", "c"), E_FAIL);
}

TEST_F(InMemoryInstance, OnlyDynamicAttributesAreRemoved) {
  ASSERT_EQ(AddInteger("n", 1), S_OK);
  // Setting an explicit access ends the attribute's standing as a dynamic one, and Remove then
  // refuses it and leaves it in place.
  Attribute("n")->SetUserAccess(ZOTIJubParm::ReadWrite);
  EXPECT_EQ(attributes->Remove("n"), E_FAIL);
  EXPECT_TRUE(Attribute("n"));
  EXPECT_EQ(attributes->Remove("none"), E_FAIL);
}

TEST_F(InMemoryInstance, ReadOnlyAttributesAreWrittenOnlyWithTheirCode) {
  ASSERT_EQ(AddInteger("V_AuthorityControl", 1), S_OK);
  Attribute("V_AuthorityControl")->SetUserAccess(ZOTIJubParm::ReadOnly);
  // The same instance offers a second way to write, which takes a code; SetValue has no such way
  // round a read-only attribute.
  ZOTIVolatileInstance_var protectedWrites(instance);
  const ZOTIValue_var two = Value(factory->CreateInteger("", 2));
  EXPECT_EQ(instance->SetValue("V_AuthorityControl", two), E_ACCESSDENIED);
  // Without a configured code, protected writes are refused.
  EXPECT_EQ(protectedWrites->SetValueOnProtectedAttribute("V_AuthorityControl", "abc", two), E_INVALIDARG);
  // Written to the repository for this test only: the base TearDown resets all settings.
  ZOTSysSettingRepository::GetRepository("ProtectedAttributes")->WriteSetting("AuthorityControlCode", ZOTUnicodeString("abc"));
  ZOTSysSettingRepository::GetRepository("ProtectedAttributes")->WriteSetting("PolicyCode", ZOTUnicodeString("xyz"));
  // The code is compared with regard to case, so "ABC" does not match "abc".
  EXPECT_EQ(protectedWrites->SetValueOnProtectedAttribute("V_AuthorityControl", "ABC", two), E_INVALIDARG);
  EXPECT_EQ(protectedWrites->SetValueOnProtectedAttribute("V_AuthorityControl", "abc", two), S_OK);
  EXPECT_EQ(Attribute("V_AuthorityControl")->Value()->AsInteger(), 2);
  // The policy code opens the policy and discipline attributes only.
  EXPECT_EQ(protectedWrites->SetValueOnProtectedAttribute("V_AuthorityControl", "xyz", two), E_INVALIDARG);
  ASSERT_EQ(AddInteger(ZOTJubPLMDefinitions::Attribute_Policy, 1), S_OK);
  Attribute(ZOTJubPLMDefinitions::Attribute_Policy)->SetUserAccess(ZOTIJubParm::ReadOnly);
  // Each code opens its own attributes and no others: "abc" is refused here just as "xyz" was
  // refused above.
  EXPECT_EQ(protectedWrites->SetValueOnProtectedAttribute(ZOTJubPLMDefinitions::Attribute_Policy, "abc", two), E_INVALIDARG);
  EXPECT_EQ(protectedWrites->SetValueOnProtectedAttribute(ZOTJubPLMDefinitions::Attribute_Policy, "xyz", two), S_OK);
}

TEST_F(InMemoryInstance, AnEmptyDisciplineIsWrittenOnce) {
  const ZOTIType_var text = Type(ZOTParmDictionary::StringType);
  ASSERT_EQ(attributes->Add("V_CustoDiscipline", text, Value(factory->CreateString("", "")), 0), S_OK);
  Attribute("V_CustoDiscipline")->SetUserAccess(ZOTIJubParm::ReadOnly);
  // The attribute is read-only, but its value is still the empty string, so one write passes.
  // After it the value is "Mech" and "Elec" is denied.
  EXPECT_EQ(Write("V_CustoDiscipline", factory->CreateString("", "Mech")), S_OK);
  EXPECT_EQ(Write("V_CustoDiscipline", factory->CreateString("", "Elec")), E_ACCESSDENIED);
  EXPECT_EQ(Attribute("V_CustoDiscipline")->Value()->AsString(), "Mech");

  // The discipline attribute takes a discipline the type lists.
  ASSERT_EQ(attributes->Add(ZOTJubPLMDefinitions::Attribute_Discipline, text, nullptr, 0), S_OK);
  Attribute(ZOTJubPLMDefinitions::Attribute_Discipline)->SetUserAccess(ZOTIJubParm::ReadOnly);
  // Being empty is not enough for this attribute: the type lists no discipline yet, so "Mech" is
  // denied until SetDisciplines names it.
  EXPECT_EQ(Write(ZOTJubPLMDefinitions::Attribute_Discipline, factory->CreateString("", "Mech")), E_ACCESSDENIED);
  // The list belongs to the type and so applies to all its instances; the base SetUp makes a new
  // type for each test.
  ZOTJubAsTypeImpl(instance->Type().get())->SetDisciplines({"Mech"});
  EXPECT_EQ(Write(ZOTJubPLMDefinitions::Attribute_Discipline, factory->CreateString("", "Mech")), S_OK);
  // Even the value it already holds is denied, because the attribute is no longer empty.
  EXPECT_EQ(Write(ZOTJubPLMDefinitions::Attribute_Discipline, factory->CreateString("", "Mech")), E_ACCESSDENIED);
}

TEST_F(InMemoryInstance, AWriteIsRecordedBeforeItIsMade) {
  ASSERT_EQ(AddInteger("n", 1), S_OK);
  // Flushed because a name recorded as added would not be listed as modified as well.
  record->Flush();
  EXPECT_EQ(Write("n", factory->CreateInteger("", 1)), S_OK);   // an equal value still counts
  EXPECT_EQ(Modified(), "n");
  record->Flush();
  // Limits the value to 0 through 5, so that the 9 below passes the access rules and fails only
  // when it is assigned.
  Attribute("n")->SetRange(ZOTJub::True, 0.0, ZOTJub::True, 5.0);
  EXPECT_EQ(Write("n", factory->CreateInteger("", 9)), E_FAIL);   // out of range: recorded anyway
  EXPECT_EQ(Modified(), "n");
  EXPECT_EQ(Attribute("n")->Value()->AsInteger(), 1);
  // An unknown name and a null value are both errors; SetValue does not create the attribute, and
  // null is not a way to unset it.
  EXPECT_EQ(Write("none", factory->CreateInteger("", 1)), E_FAIL);
  EXPECT_EQ(instance->SetValue("n", Value(nullptr)), E_FAIL);
  // An unset value unsets the attribute.
  record->Flush();
  // A parameter created without a value is unset, and writing it carries that state over to the
  // attribute.
  EXPECT_EQ(Write("n", factory->CreateParm(ZOTParmDictionary::IntegerType, "")), S_OK);
  EXPECT_FALSE(Attribute("n")->IsSet());
}

TEST_F(InMemoryInstance, WithTheOldRuleAnEqualValueIsNotAModification) {
  // Has to come before the writes, since a switch is read once and then cached; Define clears that
  // cache.
  Define("JUB_MODIFIEDATTR_OLD");
  ASSERT_EQ(AddInteger("n", 1), S_OK);
  record->Flush();
  // Under this rule the values are compared first: writing 1 over 1 succeeds without an entry,
  // writing 2 over 1 records n.
  EXPECT_EQ(Write("n", factory->CreateInteger("", 1)), S_OK);
  EXPECT_EQ(Modified(), "");
  EXPECT_EQ(Write("n", factory->CreateInteger("", 2)), S_OK);
  EXPECT_EQ(Modified(), "n");
}

TEST_F(InMemoryInstance, ForcedTagsAndTheLock) {
  ASSERT_EQ(AddInteger("n", 1), S_OK);
  EXPECT_EQ(Impl(instance)->ForceAttributeModification("none"), E_INVALIDARG);
  // An attribute recorded as added needs no further tag, so the call answers S_FALSE; an unknown
  // name is an error.
  EXPECT_EQ(Impl(instance)->ForceAttributeModification("n"), S_FALSE);   // already added
  record->Flush();
  // Tags the attribute as modified without writing it, which is why its value is still 1
  // afterwards.
  EXPECT_EQ(Impl(instance)->ForceAttributeModification("n"), S_OK);
  EXPECT_EQ(Modified(), "n");
  EXPECT_EQ(Attribute("n")->Value()->AsInteger(), 1);
  const unsigned char locked = 1;
  Impl(instance)->LockModificationsReset(locked);
  // While the lock is on, a tag cannot be taken off and the call fails, so n is still there to be
  // removed after unlocking.
  EXPECT_EQ(record->RemoveModifiedTagOnAttribute("n"), E_FAIL);
  const unsigned char unlocked = 0;
  Impl(instance)->LockModificationsReset(unlocked);
  // A name without a tag gives S_FALSE, which is neither an error nor a change.
  EXPECT_EQ(record->RemoveModifiedTagOnAttribute("m"), S_FALSE);
  EXPECT_EQ(record->RemoveModifiedTagOnAttribute("n"), S_OK);
  EXPECT_EQ(Modified(), "");
}

TEST_F(InMemoryInstance, ExtensionTypesAndTheirRecord) {
  const ZOTIType_var length = Type(ZOTParmDictionary::LengthType), angle = Type(ZOTParmDictionary::AngleType);
  // The instance's own type cannot be added as an extension, nor can null; adding an extension
  // twice gives S_FALSE.
  EXPECT_EQ(attributes->AddTypeSupport(instance->Type()), E_FAIL);
  EXPECT_EQ(attributes->AddTypeSupport(nullptr), E_FAIL);
  EXPECT_EQ(attributes->AddTypeSupport(length), S_OK);
  EXPECT_EQ(attributes->AddTypeSupport(length), S_FALSE);
  EXPECT_EQ(attributes->AddTypeSupport(angle), S_OK);
  // Dimension itself was never added: an extension also makes the instance support the types above
  // it.
  EXPECT_TRUE(instance->IsSupporting(Type(ZOTParmDictionary::DimensionType)));
  ZOTListValZOTIType_var types;
  ASSERT_EQ(record->GetAddedExtensionTypes(types, 0), S_OK);
  EXPECT_EQ(types.Size(), 2);
  EXPECT_EQ(attributes->RemoveTypeSupport(angle), S_OK);   // added then removed: no entry
  // The list is refilled, not extended: it held two types from the reading above and now holds
  // Length alone.
  ASSERT_EQ(record->GetAddedExtensionTypes(types, 0), S_OK);
  ASSERT_EQ(types.Size(), 1);
  EXPECT_EQ(types[1]->Name(), "Length");
  // After this flush Length counts as present from before, so its removal is recorded as a
  // suppression and does not cancel an addition.
  record->Flush();
  EXPECT_EQ(attributes->RemoveTypeSupport(length), S_OK);
  ASSERT_EQ(record->GetSuppressedExtensionTypes(types, 1), S_OK);
  ASSERT_EQ(types.Size(), 1);
  EXPECT_EQ(types[1]->Name(), "Length");
  EXPECT_EQ(attributes->RemoveTypeSupport(length), S_FALSE);
  // Without tracking the type is removed all the same, and S_FALSE says nothing was recorded.
  EXPECT_EQ(attributes->AddTypeSupport(angle), S_OK);
  Impl(instance)->WorkInOptimizedMode();
  EXPECT_EQ(attributes->RemoveTypeSupport(angle), S_FALSE);
  // S_FALSE does not tell whether the type was there: it is also the answer for a type already
  // gone, so only IsSupporting proves the removal.
  EXPECT_FALSE(instance->IsSupporting(angle));
}

TEST_F(InMemoryInstance, ComponentsHaveOneOwner) {
  ZOTIInstance_var child = NewInstance("Child"), other = NewInstance("Other");
  ZOTIChildrenAccess_var children(instance), others(other);
  ASSERT_TRUE(children);
  EXPECT_TRUE(children->AllowAppend());
  EXPECT_EQ(children->AddComponent(ZOTBaseUnknown_var(child)), S_OK);
  // Owners are compared by implementation, because two handles to the same instance may hold
  // different interface pointers.
  EXPECT_EQ(child->GetOwner()->GetImpl(1), instance->GetImpl(1));
  EXPECT_EQ(children->AddComponent(ZOTBaseUnknown_var(child)), E_FAIL);   // already a component
  EXPECT_EQ(others->AddComponent(ZOTBaseUnknown_var(child)), E_FAIL);     // owned by another
  EXPECT_EQ(children->AddComponent(ZOTBaseUnknown_var(factory->CreateInteger("i", 1))), E_FAIL);
  // An owner cannot be replaced directly; it has to be cleared with null before another one is
  // set.
  EXPECT_EQ(Impl(child)->SetOwner(other), E_FAIL);
  EXPECT_EQ(Impl(child)->SetOwner(nullptr), S_OK);
  EXPECT_TRUE(child->GetOwner().IsNull());
  // Clearing the owner by hand did not take the child off the component list, so the first removal
  // finds it and the second fails.
  EXPECT_EQ(children->RemoveComponent(ZOTBaseUnknown_var(child)), S_OK);
  EXPECT_EQ(children->RemoveComponent(ZOTBaseUnknown_var(child)), E_FAIL);
}

// An owner clears the owner of a component only when that owner is itself.
TEST_F(InMemoryInstance, AnOwnerClearsOnlyItself) {
  ZOTIInstance_var child = NewInstance("Child"), other = NewInstance("Other");
  ZOTIChildrenAccess_var children(instance);
  ASSERT_EQ(children->AddComponent(ZOTBaseUnknown_var(child)), S_OK);
  ASSERT_EQ(Impl(child)->SetOwner(nullptr), S_OK);
  // The child now names the other instance as its owner but is still listed as a component of the
  // first. This is the state in which a removal could clear the wrong owner.
  ASSERT_EQ(Impl(child)->SetOwner(other), S_OK);
  ASSERT_EQ(children->RemoveComponent(ZOTBaseUnknown_var(child)), S_OK);
  EXPECT_EQ(child->GetOwner()->GetImpl(1), other->GetImpl(1));
  // Gives the dying owner a component that nothing else holds, so that its destruction has a list
  // to go through.
  ASSERT_EQ(children->AddComponent(ZOTBaseUnknown_var(NewInstance("Kept"))), S_OK);
  // Four handles hold the instance, and it is destroyed only when the last of them is cleared.
  instance = nullptr;
  attributes = nullptr;
  record = nullptr;
  children = nullptr;   // the owner dies: its components are left with no owner
  EXPECT_EQ(child->GetOwner()->GetImpl(1), other->GetImpl(1));
}

// The owner is held weakly: an owner that dies before its component leaves it with none.
TEST_F(InMemoryInstance, AnOwnerThatDiesLeavesNoOwner) {
  ZOTIInstance_var child = NewInstance("Child");
  {
    // The block ends the life of the only handle to the owner, so the owner dies while the child
    // lives on.
    ZOTIInstance_var owner = NewInstance("Owner");
    ASSERT_EQ(Impl(child)->SetOwner(owner), S_OK);
  }
  EXPECT_TRUE(child->GetOwner().IsNull());
  EXPECT_EQ(Impl(child)->SetOwner(instance), S_OK);   // nobody owns it any more
}

// A host object that calls itself volatile but is no in-memory instance gets no owner written.
class HostVolatile : public ZOTIInstance, public ZOTIVolatileInstance {
public:
  ZOTIType_var Type() override { return nullptr; }
  ZOTIValue_var GetValue(const ZOTUnicodeString&) override { return nullptr; }
  HRESULT SetValue(const ZOTUnicodeString&, const ZOTIValue_var&) override { return E_FAIL; }
  int ShouldBeProtected() override { return 0; }
  // A mark in the object's own memory: an owner written through a wrong cast to the in-memory
  // class could overwrite it.
  int checksum = 12345;
};

TEST_F(InMemoryInstance, OnlyInMemoryInstancesHaveTheirOwnerWritten) {
  ZOTVar<HostVolatile> host = ZOTMakeNew<HostVolatile>();
  ZOTIChildrenAccess_var children(instance);
  // The object is accepted as a component all the same; only the writing of the owner is left out.
  EXPECT_EQ(children->AddComponent(ZOTBaseUnknown_var(static_cast<ZOTIInstance*>(host.get()))), S_OK);
  EXPECT_EQ(host->checksum, 12345);
  EXPECT_EQ(children->RemoveComponent(ZOTBaseUnknown_var(static_cast<ZOTIInstance*>(host.get()))), S_OK);
  EXPECT_EQ(host->checksum, 12345);
}

TEST_F(InMemoryInstance, AnAggregatedAttributeMakesItsObjectAComponent) {
  ZOTIInstance_var part = NewInstance("Part");
  const ZOTIJubParm_var holder = factory->CreateObjectParm(nullptr, "", ZOTBaseUnknown_var(part));
  // The last argument 1 aggregates: the instance held by the parameter becomes a component and
  // gets this instance as its owner.
  EXPECT_EQ(attributes->Add("part", Type(ZOTParmDictionary::FeatureType), Value(holder), 1), S_OK);
  EXPECT_EQ(part->GetOwner()->GetImpl(1), instance->GetImpl(1));
  // An integer holds no object that could become a component, so the aggregation fails after the
  // attribute was added. E_FAIL from Add therefore does not mean that nothing changed.
  EXPECT_EQ(attributes->Add("n", Type(ZOTParmDictionary::IntegerType), Value(factory->CreateInteger("", 1)), 1), E_FAIL);
  EXPECT_TRUE(Attribute("n"));   // stays added
  ZOTIKbeObject_var references(instance);
  ASSERT_TRUE(references);
  // The reference is the attribute's parameter itself, the same pointer; an unknown name gives a
  // null handle.
  EXPECT_EQ(references->GetReferenceOnAttribute("n", 0).get(), Attribute("n").get());
  EXPECT_FALSE(references->GetReferenceOnAttribute("m", 0));
}

TEST_F(InMemoryInstance, VisitsComponentsAndTheirComponents) {
  ZOTIInstance_var child = NewInstance("Child"), grandChild = NewInstance("GrandChild");
  ZOTIChildrenAccess_var(instance)->AddComponent(ZOTBaseUnknown_var(child));
  ZOTIChildrenAccess_var(child)->AddComponent(ZOTBaseUnknown_var(grandChild));
  ZOTListValZOTBaseUnknown_var found;
  // With 0 only direct components are visited, and with 1 theirs as well. The starting instance is
  // not among the results, hence 1 and then 2.
  ZOTJubExprServices::VisitComponents<ZOTIInstance>(ZOTBaseUnknown_var(instance), found, 0);
  EXPECT_EQ(found.Size(), 1);
  // Emptied so that the count of 2 comes from the second visit alone.
  found.RemoveAll();
  ZOTJubExprServices::VisitComponents<ZOTIInstance>(ZOTBaseUnknown_var(instance), found, 1);
  ASSERT_EQ(found.Size(), 2);
  // A component comes before its own components, so the grandchild is second.
  EXPECT_EQ(found[2]->GetImpl(1), grandChild->GetImpl(1));
  EXPECT_EQ(ZOTIChildrenAccess_var(instance)->VisitComponents(nullptr, 1), S_OK);
}

}  // namespace
