// The contract of the platform's lists (ZOTIList.h) on its list parameter, the pointer vector,
// and the parameter copy of the factory.
#include <gtest/gtest.h>

#include "ZOTIJubParmFactory.h"
#include "ZOTJubParm.h"
#include "ZOTJubUsrFactory.h"
#include "ZOTOvuBaseVector.h"
#include "ZOTParmDictionary.h"

#include <string>
#include <vector>

namespace {

// Runs each test on a fresh dictionary and an empty list "L" from the volatile factory. The tests
// change the list by position and read it back as text through Items(), so one string comparison
// checks the order, the count and the values together. Positions count from 1, and 0 or a position
// out of range has a meaning of its own in several calls.
class ListContract : public ::testing::Test {
protected:
  // The reset comes first, because a reset replaces the type objects: the factory and the list
  // must be taken from the dictionary the test will use.
  void SetUp() override {
    ZOTParmDictionary::ResetForTests();
    factory = ZOTParmDictionary::GetVolatileFactory();
    list = factory->CreateList("L");
  }
  // The empty name is enough here, since the lists are compared by value or by pointer. The result
  // is handed over as the base interface that the list calls take.
  ZOTBaseUnknown_var Int(int value) { return ZOTBaseUnknown_var(factory->CreateInteger("", value)); }
  // The items as text: a parameter's value, "-" for a null item.
  std::string Items() const {
    std::string out;
    // The upper bound is included because positions run from 1 to Size().
    for (int i = 1; i <= list->Size(); ++i) {
      ZOTIJubParm_var p(list->Item(i));
      out += (i > 1 ? "," : "") + (p ? p->Show().ConvertToUTF8() : std::string("-"));
    }
    return out;
  }
  ZOTIJubParmFactory_var factory;
  ZOTIList_var list;
};

TEST_F(ListContract, PositionsOfSetInsertRemoveAndMove) {
  EXPECT_EQ(list->SetItem(0, Int(1)), S_OK);        // 0 appends
  EXPECT_EQ(list->SetItem(2, Int(2)), S_OK);        // Size + 1 appends
  EXPECT_EQ(list->SetItem(4, Int(9)), E_FAIL);      // Size + 2: nothing
  EXPECT_EQ(list->SetItem(-1, Int(9)), E_FAIL);
  // The two refused calls left the list as it was: neither a gap nor a 9 appears.
  EXPECT_EQ(Items(), "1,2");
  EXPECT_EQ(list->SetItem(1, Int(5)), S_OK);        // in range: replaces
  EXPECT_EQ(Items(), "5,2");
  // From "5,2", inserting 7 at 1 gives "7,5,2", 0 puts 8 at the end, and 9, far past the end, does
  // the same with 6. SetItem refuses such a far position, InsertItem does not.
  EXPECT_EQ(list->InsertItem(1, Int(7)), S_OK);     // before the first
  EXPECT_EQ(list->InsertItem(0, Int(8)), S_OK);     // out of range appends
  EXPECT_EQ(list->InsertItem(9, Int(6)), S_OK);
  EXPECT_EQ(Items(), "7,5,2,8,6");
  // The target is the position the item has after the move: 7 leaves the front, the four others
  // move up by one, and 7 becomes the fifth.
  EXPECT_EQ(list->MoveItem(1, 5), S_OK);
  EXPECT_EQ(Items(), "5,2,8,6,7");
  // Neither end of a move has an append meaning: with five items, 0 as source and 6 as target both
  // fail.
  EXPECT_EQ(list->MoveItem(0, 1), E_FAIL);
  EXPECT_EQ(list->MoveItem(1, 6), E_FAIL);
  EXPECT_EQ(list->RemovePosition(6), E_FAIL);
  EXPECT_EQ(list->RemovePosition(2), S_OK);
  EXPECT_EQ(Items(), "5,8,6,7");
  // Filled beforehand, so that an output left alone can be told from one set to null.
  ZOTBaseUnknown_var kept = Int(3);
  EXPECT_EQ(list->GetItem(0, kept), E_FAIL);
  EXPECT_TRUE(kept);                                // untouched out of range
  EXPECT_FALSE(list->Item(0));
  EXPECT_EQ(list->SetItem(0, nullptr), S_OK);       // a null item is kept in its place
  // S_OK does not promise an object: the null item at 5 comes back as success with a null output.
  // Item() answers null for position 0 too, so the result code of GetItem is what separates the
  // two cases.
  ASSERT_EQ(list->GetItem(5, kept), S_OK);
  EXPECT_FALSE(kept);
  EXPECT_EQ(list->RemoveAll(), S_OK);
  EXPECT_EQ(list->Size(), 0);
  EXPECT_EQ(list->ListType(), "");
  EXPECT_TRUE(list->Duplication());
}

TEST_F(ListContract, LocateComparesVolatileParametersByValueAndObjectsByIdentity) {
  // The list becomes Integer 1, Integer 2, the Length type, Integer 2; the expected positions
  // below refer to this layout.
  list->SetItem(0, Int(1));
  list->SetItem(0, Int(2));                                      // Integer 2 equals Real 2.0
  list->SetItem(0, ZOTBaseUnknown_var(ZOTParmDictionary::LengthType));
  list->SetItem(0, Int(2));
  EXPECT_EQ(list->Locate(ZOTBaseUnknown_var(factory->CreateReal("", 2.0)), 1), 2);
  // The start position is part of the search: from 3 it skips the match at 2, passes the type
  // object and stops at 4.
  EXPECT_EQ(list->Locate(ZOTBaseUnknown_var(factory->CreateReal("", 2.0)), 3), 4);
  EXPECT_EQ(list->Locate(ZOTBaseUnknown_var(factory->CreateReal("", 2.0)), -4), 2);   // below 1: from 1
  // One past the last item there is nothing left to search. 0 can mean "not found" because
  // positions start at 1.
  EXPECT_EQ(list->Locate(ZOTBaseUnknown_var(factory->CreateReal("", 2.0)), 5), 0);
  EXPECT_EQ(list->Locate(ZOTBaseUnknown_var(factory->CreateReal("", 3.0)), 1), 0);
  EXPECT_EQ(list->Locate(ZOTBaseUnknown_var(ZOTParmDictionary::LengthType), 1), 3);
  EXPECT_EQ(list->Locate(ZOTBaseUnknown_var(ZOTParmDictionary::AngleType), 1), 0);
  EXPECT_EQ(list->Locate(nullptr, 1), 0);

  // A stored parameter is searched as itself: another one of the same value is not it.
  ZOTVar<ZOTJubParm> stored = ZOTMakeNew<ZOTJubParm>(ZOTParmDictionary::IntegerType, "s");
  stored->SetVolatile(false);
  // The same value as the volatile Integer at position 1, so a comparison by value would answer 1
  // below instead of 0.
  stored->Valuate(1);
  EXPECT_EQ(list->Locate(ZOTBaseUnknown_var(static_cast<ZOTIJubParm*>(stored.get())), 1), 0);
  list->SetItem(0, ZOTBaseUnknown_var(static_cast<ZOTIJubParm*>(stored.get())));
  EXPECT_EQ(list->Locate(ZOTBaseUnknown_var(static_cast<ZOTIJubParm*>(stored.get())), 1), 5);
}

TEST_F(ListContract, ASpecificationParameterCarryingAnObjectIsStoredAsTheObject) {
  ZOTIJubParm_var a = factory->CreateInteger("a", 1);
  ZOTVar<ZOTJubParmSpec> spec = ZOTMakeNew<ZOTJubParmSpec>(ZOTParmDictionary::FeatureType, "s", ZOTJub::False,
                                                           ZOTJub::False);
  spec->ValuateObject(ZOTBaseUnknown_var(ZOTParmDictionary::AngleType));
  const ZOTBaseUnknown_var carrier(static_cast<ZOTIJubParm*>(spec.get()));
  // Both ways of adding replace the carrier by what it carries, so the list ends up with the Angle
  // type twice.
  EXPECT_EQ(list->SetItem(0, carrier), S_OK);
  EXPECT_EQ(list->InsertItem(1, carrier), S_OK);
  EXPECT_EQ(list->Item(1).get(), ZOTBaseUnknown_var(ZOTParmDictionary::AngleType).get());
  EXPECT_EQ(list->Item(2).get(), ZOTBaseUnknown_var(ZOTParmDictionary::AngleType).get());
  // The carrier finds the object it carries; a derived class is stored as it is.
  EXPECT_EQ(list->Locate(carrier, 1), 1);
  ZOTVar<ZOTJubParmObjectRef> reference = ZOTMakeNew<ZOTJubParmObjectRef>(nullptr, ZOTBaseUnknown_var(a));
  const ZOTBaseUnknown_var derived(static_cast<ZOTIJubParm*>(reference.get()));
  list->SetItem(0, derived);
  EXPECT_EQ(list->Item(3).get(), derived.get());
  // A carrier of nothing stays itself.
  ZOTVar<ZOTJubParmSpec> empty = ZOTMakeNew<ZOTJubParmSpec>(ZOTParmDictionary::FeatureType, "e", ZOTJub::False,
                                                            ZOTJub::False);
  const ZOTBaseUnknown_var emptyCarrier(static_cast<ZOTIJubParm*>(empty.get()));
  // Never given an object, this specification has nothing to be replaced by.
  list->SetItem(0, emptyCarrier);
  EXPECT_EQ(list->Item(4).get(), emptyCarrier.get());
}

TEST_F(ListContract, ValuatingAListCopiesTheItemsOfTheOther) {
  list->SetItem(0, Int(1));
  list->SetItem(0, Int(2));
  ZOTIList_var other = factory->CreateList("M");
  // The list is valuated through its parameter interface, with the value that the other list's
  // parameter interface gives.
  ZOTIJubParm_var(other)->Valuate(ZOTIJubParm_var(list)->Value());
  ASSERT_EQ(other->Size(), 2);
  EXPECT_EQ(other->Item(1).get(), list->Item(1).get());   // the same item objects
  list->RemovePosition(1);
  EXPECT_EQ(other->Size(), 2);                            // two lists of their own
  // Taking its own value must not empty the list before the items are read, or both would be lost.
  ZOTIJubParm_var(other)->Valuate(ZOTIJubParm_var(other)->Value());   // itself: unchanged
  EXPECT_EQ(other->Size(), 2);
}

TEST_F(ListContract, TheParameterCopyHasTheTypeNameValueAndUnit) {
  ZOTIJubParm_var length = factory->CreateDimension(ZOTIJubMagnitude_var(ZOTParmDictionary::LengthType), "w", 0.012);
  ZOTIJubParm_var copy = factory->CopyParm(length, ZOTJub::False);
  ASSERT_TRUE(copy);
  // A different object, so the equal name, type, value and unit below were really copied.
  EXPECT_NE(copy.get(), length.get());
  EXPECT_EQ(copy->Name(), "w");
  EXPECT_TRUE(copy->Type()->Isa(ZOTIJubType_var(ZOTParmDictionary::LengthType)));
  EXPECT_DOUBLE_EQ(copy->Value()->AsReal(), 0.012);
  ZOTIJubMKS_var unit(copy);
  ASSERT_TRUE(unit);
  EXPECT_TRUE(unit->GetMKS()->IsSameUnit(ZOTIJubMKS_var(length)->GetMKS().get()));
  // Changing the source afterwards shows that the copy holds a value of its own: it keeps 0.012
  // while the source has 0.5.
  length->Valuate(0.5);
  EXPECT_DOUBLE_EQ(copy->Value()->AsReal(), 0.012);

  list->SetItem(0, Int(4));
  ZOTIList_var listCopy(factory->CopyParm(ZOTIJubParm_var(list), ZOTJub::False));
  ASSERT_TRUE(listCopy);
  EXPECT_NE(listCopy.get(), list.get());
  ASSERT_EQ(listCopy->Size(), 1);
  // Copying a list makes a new container around the same item objects, as valuating does.
  EXPECT_EQ(listCopy->Item(1).get(), list->Item(1).get());
  ZOTIJubParm_var unset = factory->CreateParm(ZOTParmDictionary::RealType, "u");
  // The copy of a parameter without a value has none either, and a null source gives a null copy.
  EXPECT_FALSE(factory->CopyParm(unset, ZOTJub::False)->IsSet());
  EXPECT_FALSE(factory->CopyParm(nullptr, ZOTJub::False));
}

// Indexes count from 0 here, unlike the positions of the lists above. The pointers lead to local
// variables, so the vector may hold them and hand them back but must not free them.
TEST(OvuBaseVector, KeepsPointersInOrderAndIgnoresIndexesOutOfRange) {
  int a = 0, b = 0, c = 0;
  ZOTOvuBaseVector v;
  v.Append(&a);
  v.Append(&b);
  v.Insert(0, &c);
  v.Insert(5, &c);   // out of range: nothing
  EXPECT_EQ(v.Pointers(), (std::vector<void*>{&c, &a, &b}));
  // The first pointer goes to index 2 as counted after the move: c, a, b becomes a, b, c.
  v.Move(0, 2);
  EXPECT_EQ(v.Pointers(), (std::vector<void*>{&a, &b, &c}));
  // Remove returns the pointer it took out, and null when the index is out of range. The remaining
  // a, c explains why Get(1) is c and why index 3 is refused below.
  EXPECT_EQ(v.Remove(1), &b);
  EXPECT_EQ(v.Remove(7), nullptr);
  EXPECT_EQ(v.Get(-1), nullptr);
  EXPECT_EQ(v.Get(1), &c);
  v.Set(3, &b);      // out of range: nothing
  v.Set(0, &b);
  EXPECT_EQ(v.Pointers(), (std::vector<void*>{&b, &c}));
  v.RemoveAll();
  EXPECT_EQ(v.Size(), 0);
}

}  // namespace
