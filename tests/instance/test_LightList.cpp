// The light list: positions, look-ups, the parameter and value faces, valuation from another
// list; its instance and value faces (Size, ListType, Duplication; ZOTIValue).
#include "InstanceTestSupport.h"

#include "ZOTJubListInstance.h"
#include "ZOTJubParm.h"
#include "ZOTJubUsrFactory.h"
#include "ZOTWibLightList.h"

namespace {

// Drives one light list, made anew for each test, through several interfaces of the same object:
// list and parm both come from light, so a change made through one shows in the others. Items go
// in through the list face and are read back as a parameter, a value or an instance. Items() turns
// a list into comma-separated text, with a dash for an item that is no parameter, so that the
// order can be checked with one string.
class LightList : public InstanceTest {
protected:
  void SetUp() override {
    InstanceTest::SetUp();
    light = ZOTMakeNew<ZOTWibLightList>("L");
    list = ZOTIList_var(static_cast<ZOTIList*>(light.get()));
    parm = ZOTIJubParm_var(list);
  }
  ZOTBaseUnknown_var Int(int value) { return ZOTBaseUnknown_var(factory->CreateInteger("", value)); }
  std::string Items(const ZOTIList_var& of) const {
    std::string out;
    for (int i = 1; i <= of->Size(); ++i) {
      ZOTIJubParm_var p(of->Item(i));
      out += (i > 1 ? "," : "") + (p ? p->Show().ConvertToUTF8() : std::string("-"));
    }
    return out;
  }
  ZOTVar<ZOTWibLightList> light;
  ZOTIList_var list;
  ZOTIJubParm_var parm;
};

TEST_F(LightList, PositionsFollowTheListContract) {
  // For SetItem, position 0 appends, and so does Size + 1, as with 2 on a list of one item.
  EXPECT_EQ(list->SetItem(0, Int(1)), S_OK);
  EXPECT_EQ(list->SetItem(2, Int(2)), S_OK);
  EXPECT_EQ(list->SetItem(4, Int(9)), E_FAIL);   // Size + 2
  // InsertItem is more lenient: 1 puts the item in front, while 0 and the far too large 9 both
  // append. The items 1,2 thus become 0,1,2 and finally 0,1,2,3,4.
  EXPECT_EQ(list->InsertItem(1, Int(0)), S_OK);
  EXPECT_EQ(list->InsertItem(0, Int(3)), S_OK);
  EXPECT_EQ(list->InsertItem(9, Int(4)), S_OK);
  EXPECT_EQ(Items(list), "0,1,2,3,4");
  // The target is the position after the move: 0 goes from first to fifth and the others shift
  // forward. Position 0 names no item for a move, a removal or a read.
  EXPECT_EQ(list->MoveItem(1, 5), S_OK);
  EXPECT_EQ(Items(list), "1,2,3,4,0");
  EXPECT_EQ(list->MoveItem(0, 1), E_FAIL);
  EXPECT_EQ(list->RemovePosition(0), E_FAIL);
  EXPECT_EQ(list->RemovePosition(5), S_OK);
  // Starts out non-null so that the failed read can be seen to leave it alone, and the later read
  // of a null item to clear it.
  ZOTBaseUnknown_var item = Int(7);
  EXPECT_EQ(list->GetItem(0, item), E_FAIL);
  EXPECT_TRUE(item);
  EXPECT_FALSE(list->Item(0));
  // Four items are left after the removal, so the null lands at position 5 and counts as an item.
  list->SetItem(0, nullptr);
  ASSERT_EQ(list->GetItem(5, item), S_OK);
  EXPECT_FALSE(item);
}

TEST_F(LightList, LocateByValueByIdentityAndNotNull) {
  ZOTIJubParm_var other = factory->CreateReal("", 2.0);
  list->SetItem(0, Int(1));
  list->SetItem(0, ZOTBaseUnknown_var(other));
  list->SetItem(0, ZOTBaseUnknown_var(ZOTParmDictionary::AngleType));
  // With 1 as the last argument another Real object of the same value 2.0 is found at position 2;
  // the searches with 0 pass the stored object itself.
  EXPECT_EQ(list->Locate(ZOTBaseUnknown_var(factory->CreateReal("", 2.0)), 1), 2);
  EXPECT_EQ(list->Locate(ZOTBaseUnknown_var(ZOTParmDictionary::AngleType), 0), 3);
  // Positions begin at 1, which leaves 0 free to mean not found.
  EXPECT_EQ(list->Locate(ZOTBaseUnknown_var(ZOTParmDictionary::LengthType), 0), 0);
  EXPECT_EQ(list->Locate(nullptr, 1), 0);
  // A specification parameter carrying an object is stored as the object, and finds it.
  ZOTVar<ZOTJubParmSpec> carrier = ZOTMakeNew<ZOTJubParmSpec>(ZOTParmDictionary::FeatureType, "c", ZOTJub::False,
                                                              ZOTJub::False);
  ZOTIInstance_var a = NewInstance("A");
  carrier->ValuateObject(ZOTBaseUnknown_var(a));
  list->SetItem(0, ZOTBaseUnknown_var(static_cast<ZOTIJubParm*>(carrier.get())));
  EXPECT_EQ(list->Item(4)->GetImpl(1), a->GetImpl(1));
  // Three items came before, so the object is at 4. The search must unwrap the carrier as SetItem
  // did, or it would look for the parameter instead of the instance.
  EXPECT_EQ(list->Locate(ZOTBaseUnknown_var(static_cast<ZOTIJubParm*>(carrier.get())), 1), 4);
}

TEST_F(LightList, IsASetVolatileParameterShownAsList) {
  EXPECT_TRUE(parm->IsSet());
  EXPECT_EQ(parm->Show(), "List");
  EXPECT_EQ(list->Size(), 0);
  EXPECT_TRUE(parm->Type()->Isa(ZOTIJubType_var(ZOTParmDictionary::ListType)));
  ZOTIParmVariable::ParameterIdentification id = ZOTIParmVariable::Datum;
  ASSERT_EQ(ZOTIParmVariable_var(list)->IdentifyParameter(id), S_OK);
  EXPECT_EQ(id, 1);
  EXPECT_TRUE(ZOTIParmVariable_var(list)->IsVolatile());
  list->SetItem(0, Int(1));
  // Unset empties the list but does not make it unset: the item is gone while IsSet stays true.
  parm->Unset();
  EXPECT_TRUE(parm->IsSet());
  EXPECT_EQ(list->Size(), 0);
  EXPECT_ANY_THROW(parm->Valuate(3));
  EXPECT_ANY_THROW(parm->Valuate(ZOTUnicodeString("x")));
  EXPECT_ANY_THROW(parm->ValuateObject(Int(1)));   // an object that is no list
  EXPECT_EQ(list->ListType(), "");
  EXPECT_TRUE(list->Duplication());
}

TEST_F(LightList, AsAValueItEqualsOnlyItself) {
  ZOTIJubInst_var value = parm->Value();
  ASSERT_TRUE(value);
  EXPECT_EQ(value->Kind(), ZOTJubValueKind::List);
  EXPECT_EQ(value->AsDisplayString(), "List");
  // A list has no scalar content, so these readings answer with zero, empty or false and do not
  // throw.
  EXPECT_EQ(value->AsInteger(), 0);
  EXPECT_EQ(value->AsReal(), 0.0);
  EXPECT_EQ(value->AsString(), "");
  EXPECT_FALSE(value->AsBoolean());
  EXPECT_EQ(value->AsTime(), 0);
  EXPECT_EQ(value->AsObject()->GetImpl(1), static_cast<ZOTBaseUnknown*>(light.get()));
  EXPECT_TRUE(value->IsEqual(value.get()));
  EXPECT_TRUE(value->IsEqual(parm.get()));
  ZOTVar<ZOTWibLightList> twin = ZOTMakeNew<ZOTWibLightList>("M");
  // Both lists get the very same item object, so equal contents are given and the comparison must
  // still fail.
  list->SetItem(0, Int(1));
  ZOTIList_var(static_cast<ZOTIList*>(twin.get()))->SetItem(0, list->Item(1));
  EXPECT_FALSE(value->IsEqual(ZOTIJubParm_var(static_cast<ZOTIList*>(twin.get()))->Value().get()));
}

TEST_F(LightList, ValuatingFromAListCopiesItsItemsIntoAListOfItsOwn) {
  list->SetItem(0, Int(1));
  list->SetItem(0, nullptr);
  // From another light list: the same item objects, null ones included.
  ZOTVar<ZOTWibLightList> other = ZOTMakeNew<ZOTWibLightList>("M");
  ZOTIJubParm_var(static_cast<ZOTIList*>(other.get()))->Valuate(parm->Value());
  ASSERT_EQ(other->Size(), 2);
  EXPECT_EQ(other->Item(1).get(), list->Item(1).get());
  EXPECT_FALSE(other->Item(2));
  // The two lists share the item objects but not the list of them, so a removal from the source
  // leaves the target at 2.
  list->RemovePosition(1);
  EXPECT_EQ(other->Size(), 2);
  // From a list of the platform: a null item becomes an object parameter of nothing.
  ZOTIList_var classic = factory->CreateList("C");
  classic->SetItem(0, Int(5));
  classic->SetItem(0, nullptr);
  // The old content is replaced, not extended: the one null item left in list gives way to the two
  // of classic.
  parm->ValuateObject(ZOTBaseUnknown_var(classic));
  ASSERT_EQ(list->Size(), 2);
  EXPECT_EQ(list->Item(1).get(), classic->Item(1).get());
  ZOTIJubParm_var filler(list->Item(2));
  ASSERT_TRUE(filler);
  EXPECT_FALSE(filler->AsObject());
  // Source and target are one list here; emptying the target before reading the source would lose
  // both items.
  parm->Valuate(parm->Value());   // itself: unchanged
  EXPECT_EQ(list->Size(), 2);
  parm->ValuateObject(nullptr);
  EXPECT_EQ(list->Size(), 0);
}

TEST_F(LightList, ReadsItsSizeTypeAndDuplicationAsAnInstance) {
  ZOTIInstance_var asInstance(list);
  ASSERT_TRUE(asInstance);
  EXPECT_EQ(ZOTIJubParm_var(asInstance->GetValue("Size"))->AsInteger(), 0);
  for (int i = 0; i < 3; ++i) list->SetItem(0, Int(i));
  // Asked for again after the three additions, since the size must be the current one and not the
  // 0 of the first reading.
  EXPECT_EQ(ZOTIJubParm_var(asInstance->GetValue("Size"))->AsInteger(), 3);
  EXPECT_EQ(ZOTIInstance_var(list).get(), asInstance.get());   // the same extension
  // Attribute names are matched by letter case, and an unknown one gives null.
  EXPECT_FALSE(asInstance->GetValue("size"));
  EXPECT_TRUE(ZOTIJubParm_var(asInstance->GetValue("Duplication"))->AsBoolean());
  EXPECT_EQ(ZOTIJubParm_var(asInstance->GetValue("ListType"))->AsString(), "");
  EXPECT_EQ(asInstance->SetValue("Size", ZOTIValue_var(factory->CreateInteger("", 1))), E_NOTIMPL);
  EXPECT_EQ(list->Size(), 3);
  EXPECT_FALSE(asInstance->IsPublic());
  EXPECT_EQ(asInstance->Type()->Name(), "List");
}

TEST_F(LightList, AnswersAsAnAttributeValue) {
  void* out = nullptr;
  ASSERT_EQ(light->QueryInterface(IID_ZOTIValue, &out), S_OK);
  ZOTIValue_var value = ZOTIValue_var::Adopt(static_cast<ZOTIValue*>(out));
  EXPECT_STREQ(value->GetImpl(1)->IsA(), "ZOTJubListValue");
  EXPECT_EQ(value->Show(), "List");
  EXPECT_EQ(value->AsInteger(), 0);
  EXPECT_FALSE(value->AsBoolean());
  EXPECT_TRUE(value->IsSet());
  EXPECT_TRUE(value->IsEqual(parm.get()));
  EXPECT_FALSE(value->IsEqual(ZOTJubUsrFactory::Current()->Bind(0).get()));   // no parameter: not equal
  // Unequal although the list itself reads as 0 through AsInteger: the comparison does not go by
  // that number.
  EXPECT_FALSE(value->IsEqual(factory->CreateInteger("", 0).get()));
  // The read-only state is shared by both faces: set through the value, it shows as the user
  // access of the parameter, and clearing it gives ReadWrite again.
  value->SetReadOnly(ZOTJub::True);
  EXPECT_EQ(parm->UserAccess(), ZOTIJubParm::ReadOnly);
  EXPECT_TRUE(value->IsReadOnly());
  value->SetReadOnly(ZOTJub::False);
  EXPECT_EQ(parm->UserAccess(), ZOTIJubParm::ReadWrite);
  list->SetItem(0, Int(1));
  value->Unset();
  EXPECT_EQ(list->Size(), 0);
}

}  // namespace
