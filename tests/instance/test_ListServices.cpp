// The list services: volatile copies, filling and reading lists with unit factors, the typed
// readings of one item.
#include "InstanceTestSupport.h"

#include "ZOTJubParm.h"
#include "ZOTWibLightList.h"
#include "ZOTWibListServices.h"

#include <cmath>

namespace {

// Copies lists, carries plain collections into and out of them and reads single items by kind. The
// tests build their lists with NewList and fill them with SetItem at position 0, which appends, so
// the order of those calls gives the positions checked later. Fill functions report through an
// HRESULT and write into the argument passed; a magnitude picks the unit factor for numbers, and a
// null one leaves them unscaled. The typed readings return a neutral value where the item does not
// fit.
class ListServices : public InstanceTest {
protected:
  ZOTIList_var NewList() { return factory->CreateList(""); }
};

TEST_F(ListServices, ACopyRenewsNestedListsAndVolatileParametersAndSharesTheRest) {
  ZOTIList_var nested = NewList();
  nested->SetItem(0, ZOTBaseUnknown_var(factory->CreateInteger("", 7)));
  ZOTIJubParm_var real = factory->CreateReal("r", 2.5);
  ZOTIInstance_var object = NewInstance("O");
  ZOTVar<ZOTJubParm> stored = ZOTMakeNew<ZOTJubParm>(ZOTParmDictionary::IntegerType, "s");
  // Turning off the volatile state is what makes the copy share this parameter; the real r above
  // is renewed instead.
  stored->SetVolatile(false);
  // One item for each case, in this order: nested list, volatile parameter, instance, stored
  // parameter, null. The checks on positions 1 to 5 of the copy rely on it.
  ZOTIList_var source = NewList();
  source->SetItem(0, ZOTBaseUnknown_var(nested));
  source->SetItem(0, ZOTBaseUnknown_var(real));
  source->SetItem(0, ZOTBaseUnknown_var(object));
  source->SetItem(0, ZOTBaseUnknown_var(static_cast<ZOTIJubParm*>(stored.get())));
  source->SetItem(0, nullptr);
  ZOTIList_var copy;
  ASSERT_EQ(ZOTWibListServices::CreateVolatileListCopy(source, copy), S_OK);
  ASSERT_EQ(copy->Size(), 5);
  ZOTIList_var nestedCopy(copy->Item(1));
  ASSERT_TRUE(nestedCopy);
  EXPECT_NE(nestedCopy->GetImpl(1), nested->GetImpl(1));
  EXPECT_NE(nestedCopy->Item(1).get(), nested->Item(1).get());   // its volatile item renewed too
  ZOTIJubParm_var realCopy(copy->Item(2));
  EXPECT_NE(realCopy.get(), real.get());
  EXPECT_DOUBLE_EQ(realCopy->AsReal(), 2.5);
  // Changing the original after the copy proves that the copied parameter holds its own 2.5.
  real->Valuate(9.0);
  EXPECT_DOUBLE_EQ(realCopy->AsReal(), 2.5);
  EXPECT_EQ(copy->Item(3)->GetImpl(1), object->GetImpl(1));
  EXPECT_EQ(copy->Item(4)->GetImpl(1), static_cast<ZOTBaseUnknown*>(stored.get()));
  EXPECT_FALSE(copy->Item(5));
  // Holds a list before the failing call, which shows that a failure does not clear the caller's
  // variable.
  ZOTIList_var untouched = NewList();
  EXPECT_EQ(ZOTWibListServices::CreateVolatileListCopy(nullptr, untouched), E_FAIL);
  EXPECT_TRUE(untouched);
}

// Lists that hold each other (a stored list inside a volatile one inside it) are copied once:
// the copy of the inner one shares the list already being copied.
TEST_F(ListServices, ACopyOfListsHoldingEachOtherEnds) {
  ZOTIList_var outer = NewList(), inner = NewList();
  outer->SetItem(0, ZOTBaseUnknown_var(inner));
  inner->SetItem(0, ZOTBaseUnknown_var(outer));
  ZOTIList_var copy;
  ASSERT_EQ(ZOTWibListServices::CreateVolatileListCopy(outer, copy), S_OK);
  ZOTIList_var innerCopy(copy->Item(1));
  ASSERT_TRUE(innerCopy);
  EXPECT_NE(innerCopy->GetImpl(1), inner->GetImpl(1));
  // The back reference in the inner copy leads to the original outer list, not to copy.
  EXPECT_EQ(innerCopy->Item(1)->GetImpl(1), outer->GetImpl(1));
  // Emptying one of the two is enough: outer still holds inner, but inner no longer holds outer,
  // so the reference counts can reach zero.
  inner->RemoveAll();   // break the cycle the test made
}

TEST_F(ListServices, NumbersCrossWithTheUnitFactors) {
  ZOTIList_var list = NewList();
  ZOTRawColldouble numbers;
  numbers.Append(90.0);
  ASSERT_EQ(ZOTWibListServices::FillZOTIListWith(list, numbers, ZOTParmDictionary::AngleType), S_OK);
  ZOTIJubParm_var stored(list->Item(1));
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->Type()->Isa(ZOTIJubType_var(ZOTParmDictionary::RealType)));   // the type is not given
  // The conversion to radians uses a rounded factor: 90 gives 1.5707963267945, while pi/2 is about
  // 1.5707963267949. Reading back must undo the same factor, because the check below wants exactly
  // 90.0; a more precise one on a single side would break it.
  EXPECT_DOUBLE_EQ(stored->AsReal(), 1.5707963267945);
  EXPECT_NE(stored->AsReal(), std::acos(-1.0) / 2);                                  // not exactly pi/2
  ZOTRawColldouble back;
  ASSERT_EQ(ZOTWibListServices::FillListWithZOTIList(back, list, ZOTParmDictionary::AngleType), S_OK);
  ASSERT_EQ(back.Size(), 1);
  EXPECT_EQ(back[1], 90.0);
  // Each fill appends to the list, which already holds the angle. So 12.0 lands at position 2 as
  // 0.012, scaled by 0.001 as a length, and unscaled at position 3 when no magnitude is given.
  numbers.Replace(1, 12.0);
  ZOTWibListServices::FillZOTIListWith(list, numbers, ZOTParmDictionary::LengthType);
  EXPECT_DOUBLE_EQ(ZOTWibListServices::GetItemAsReal(list, 2), 0.012);
  ZOTWibListServices::FillZOTIListWith(list, numbers, nullptr);
  EXPECT_DOUBLE_EQ(ZOTWibListServices::GetItemAsReal(list, 3), 12.0);
  // A list that is not volatile is never filled.
  ZOTVar<ZOTJubParmList> storedList = ZOTMakeNew<ZOTJubParmList>("stored");
  storedList->SetVolatile(false);
  EXPECT_EQ(ZOTWibListServices::FillZOTIListWith(ZOTIList_var(static_cast<ZOTIList*>(storedList.get())), numbers,
                                                 nullptr),
            E_FAIL);
  EXPECT_EQ(ZOTWibListServices::FillZOTIListWith(nullptr, numbers, nullptr), E_FAIL);
}

TEST_F(ListServices, TextsAndCollections) {
  ZOTIList_var list = NewList();
  ZOTListValZOTUnicodeString texts;
  texts.Append("a");
  texts.Append("b");
  ASSERT_EQ(ZOTWibListServices::FillZOTIListWith(list, texts), S_OK);
  list->SetItem(0, ZOTBaseUnknown_var(factory->CreateInteger("", 3)));
  ZOTListValZOTUnicodeString read;
  ASSERT_EQ(ZOTWibListServices::FillListWithZOTIList(read, list), S_OK);
  EXPECT_EQ(Names(read), "a,b");   // the Integer is skipped
  ZOTListValZOTBaseUnknown_var collection;
  // An item put in beforehand tells appending from replacing: with 0 as the last argument it
  // stays, and the two texts and the integer join it, which makes 4.
  collection.Append(ZOTBaseUnknown_var(factory->CreateInteger("", 0)));
  list->SetItem(0, nullptr);
  EXPECT_EQ(ZOTWibListServices::FillCollectionFromList(list, collection, 0), S_OK);
  EXPECT_EQ(collection.Size(), 4);   // appended, the null item left out
  // With 1 the collection is emptied first. A null source list counts as an empty one and still
  // gives S_OK.
  EXPECT_EQ(ZOTWibListServices::FillCollectionFromList(nullptr, collection, 1), S_OK);
  EXPECT_EQ(collection.Size(), 0);
  collection.Append(ZOTBaseUnknown_var(factory->CreateInteger("", 1)));
  // The 1 clears the target in this direction too: list held four items, the null one included,
  // and ends with one.
  ASSERT_EQ(ZOTWibListServices::FillListFromCollection(collection, list, 1), S_OK);
  EXPECT_EQ(list->Size(), 1);
  // A null list is an error here, unlike above, because it is the target and nothing could be
  // stored.
  EXPECT_EQ(ZOTWibListServices::FillListFromCollection(collection, nullptr, 1), E_FAIL);
}

TEST_F(ListServices, TypedReadingsOfOneItem) {
  ZOTIList_var list = NewList();
  ZOTIInstance_var object = NewInstance("O");
  ZOTIList_var nested = NewList();
  ZOTIJubParm_var length = factory->CreateDimension(ZOTIJubMagnitude_var(ZOTParmDictionary::LengthType), "", 0.01);
  ZOTIJubParm_var real = factory->CreateReal("", 1.5);
  list->SetItem(0, ZOTBaseUnknown_var(factory->CreateString("", "t")));                // 1
  list->SetItem(0, ZOTBaseUnknown_var(length));                                        // 2
  list->SetItem(0, ZOTBaseUnknown_var(real));                                          // 3
  list->SetItem(0, ZOTBaseUnknown_var(factory->CreateObjectParm(nullptr, "", ZOTBaseUnknown_var(object))));   // 4
  list->SetItem(0, ZOTBaseUnknown_var(nested));                                        // 5
  list->SetItem(0, ZOTBaseUnknown_var(factory->CreateBoolean("", ZOTJub::True)));      // 6
  list->SetItem(0, ZOTBaseUnknown_var(factory->CreateInteger("", 4)));                 // 7
  EXPECT_EQ(ZOTWibListServices::GetItemAsString(list, 1), "t");
  // A dimension is no String, and answers with the text it shows.
  EXPECT_EQ(ZOTWibListServices::GetItemAsString(list, 2), length->Show());
  EXPECT_EQ(ZOTWibListServices::GetItemAsString(list, 9), "");
  // A plain parameter is handed out itself, while an object parameter is opened and gives the
  // instance it carries; hence the different checks for positions 3 and 4.
  EXPECT_EQ(ZOTWibListServices::GetItemAsObject(list, 3).get(), ZOTBaseUnknown_var(real).get());
  EXPECT_EQ(ZOTWibListServices::GetItemAsObject(list, 4)->GetImpl(1), object->GetImpl(1));
  EXPECT_EQ(ZOTWibListServices::GetItemAsObject(list, 5)->GetImpl(1), nested->GetImpl(1));
  EXPECT_FALSE(ZOTWibListServices::GetItemAsObject(list, 0));
  EXPECT_EQ(ZOTWibListServices::GetItemAsInt(list, 0), 0);
  EXPECT_EQ(ZOTWibListServices::GetItemAsInt(list, 7), 4);
  // The real 1.5 gives 0 and not 1. ValueAsInt of the instance services differs: there the
  // attribute 2.5 reads as 2.
  EXPECT_EQ(ZOTWibListServices::GetItemAsInt(list, 3), 0);       // no conversion between kinds
  EXPECT_FALSE(ZOTWibListServices::GetItemAsBoolean(list, 1));  // a String
  EXPECT_TRUE(ZOTWibListServices::GetItemAsBoolean(list, 6));
  EXPECT_DOUBLE_EQ(ZOTWibListServices::GetItemAsReal(list, 3), 1.5);
  // The stored parameter itself comes back, not a copy, so a change to it would show in the list.
  EXPECT_EQ(ZOTWibListServices::GetItemAsParm(list, 3).get(), real.get());
  list->SetItem(0, ZOTBaseUnknown_var(object));                                        // 8
  EXPECT_FALSE(ZOTWibListServices::GetItemAsParm(list, 8));   // an object that is no parameter
  EXPECT_FALSE(ZOTWibListServices::GetItemAsParm(nullptr, 1));
}

}  // namespace
