// 1-based value lists, raw collections and the hash dictionary, with their bound errors.
#include "ZOTError.h"
#include "ZOTHashDico.h"
#include "ZOTListVal.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs f and answers the parameters of the bound error it raised; fails when it raised none.
std::vector<ZOTUnicodeString> BoundErrorOf(const std::function<void()>& f) {
  // Both checks in the handler are non-fatal, so a wrong catalog or key is reported and the
  // parameters still come back. Other exception types pass through to the caller. When f returns
  // normally the answer is an empty vector, so callers either assert its size first or read it
  // with at(), which throws instead of reading past the end.
  try {
    f();
  } catch (const ZOTErrorException& e) {
    EXPECT_EQ(e.Error()->GetCatalog(), "ZOTSysBaseMessages");
    EXPECT_EQ(e.Error()->GetKey(), "BoundError");
    return e.Error()->GetParameters();
  }
  ADD_FAILURE() << "no bound error";
  return {};
}

TEST(ListVal, PositionsStartAtOne) {
  ZOTListValZOTUnicodeString names;
  names.Append("a");
  names.Append("b");
  // Inserting moves the later elements up: a, b becomes first, a, b, and position 4 is then Size()
  // + 1, giving first, a, b, last.
  names.InsertAt(1, "first");
  names.InsertAt(4, "last");   // Size() + 1 appends
  ASSERT_EQ(names.Size(), 4);
  EXPECT_EQ(names[1], "first");
  EXPECT_EQ(names[2], "a");
  EXPECT_EQ(names[4], "last");
  EXPECT_EQ(names.Locate("b"), 3);
  // The second argument is the position the search starts from. "b" stands at 3, so a search from
  // 4 misses it; 0 can mean "not found" because no element has that position.
  EXPECT_EQ(names.Locate("b", 4), 0);
  EXPECT_EQ(names.Locate("zz"), 0);
  names.RemovePosition(1);
  EXPECT_EQ(names[1], "a");
  // The answer is the position the value had. With "first" gone the list is a, b, last, so "b" was
  // at 2; the second call finds none and answers 0.
  EXPECT_EQ(names.RemoveValue("b"), 2);
  EXPECT_EQ(names.RemoveValue("b"), 0);
  // The list is now a, last. Replacing position 2 gives a, z and the swap gives z, a.
  names.Replace(2, "z");
  names.Swap(1, 2);
  EXPECT_EQ(names[1], "z");
  names.RemoveAll();
  EXPECT_TRUE(names.IsEmpty());
}

TEST(ListVal, EveryBadPositionRaisesTheBoundError) {
  ZOTListValint values;
  values.Append(10);
  values.Append(20);
  // The lambdas share the one list by reference and run in order, so each refused call must leave
  // its two elements in place for the next row. Insertion alone accepts Size() + 1, here 3, which
  // makes 4 its first refused position. For the swap, the reported position is the bad one, 9, not
  // the valid 1.
  const struct { const char* what; std::function<void()> f; const char* pos; } cases[] = {
      {"read 0", [&] { (void)values[0]; }, "0"},
      {"read past end", [&] { (void)values[3]; }, "3"},
      {"read negative", [&] { (void)values[-1]; }, "-1"},
      {"remove 0", [&] { values.RemovePosition(0); }, "0"},
      {"replace past end", [&] { values.Replace(3, 1); }, "3"},
      {"insert past end + 1", [&] { values.InsertAt(4, 1); }, "4"},
      {"insert 0", [&] { values.InsertAt(0, 1); }, "0"},
      {"swap", [&] { values.Swap(1, 9); }, "9"},
  };
  for (const auto& c : cases) {
    std::vector<ZOTUnicodeString> params = BoundErrorOf(c.f);
    // Fatal, because the next lines index both parameters: the refused position, then the size of
    // the list.
    ASSERT_EQ(params.size(), 2u) << c.what;
    EXPECT_EQ(params[0], c.pos) << c.what;
    EXPECT_EQ(params[1], "2") << c.what;
  }
  EXPECT_EQ(values.Size(), 2);   // nothing changed
  ZOTListValdouble empty;
  // Position 1 is already out of range in an empty list; the second parameter is its size, 0.
  EXPECT_EQ(BoundErrorOf([&] { (void)empty[1]; }).at(1), "0");
}

TEST(ListVal, HandlesHoldOneReferenceEach) {
  ZOTBaseUnknown_var obj = ZOTMakeNew<ZOTError>();
  {
    ZOTListValZOTBaseUnknown_var list;
    list.Append(obj);
    list.Append(obj);
    // One reference belongs to obj and one to each of the two list elements. Removing an element
    // gives back one, and destroying the list gives back the other.
    EXPECT_EQ(obj->RefCount(), 3u);
    EXPECT_EQ(list.Locate(obj), 1);
    list.RemovePosition(1);
    EXPECT_EQ(obj->RefCount(), 2u);
  }
  EXPECT_EQ(obj->RefCount(), 1u);
}

int Ascending(int* a, int* b) { return *a - *b; }
// The counter outlives the calls, so the answers run -1, 0, 1, -1 and so on whatever the arguments
// are. No order satisfies them, and a sort that trusted them to stop its scans could leave the
// array.
int Inconsistent(int*, int*) { static int n = 0; return (n++ % 3) - 1; }

TEST(ListVal, QuickSortOrdersAndSurvivesABadComparison) {
  ZOTListValint v;
  for (int x : {5, 3, 9, 1, 5, 0, -2, 7}) v.Append(x);
  v.QuickSort(&Ascending);
  EXPECT_EQ(v.Values(), (std::vector<int>{-2, 0, 1, 3, 5, 5, 7, 9}));
  ZOTListValint big;
  // 37 and 101 have no common factor, so the first 101 values are 0 to 100 once each and the other
  // 99 repeat some of them. The sort therefore meets many equal elements.
  for (int i = 0; i < 200; ++i) big.Append((i * 37) % 101);
  big.QuickSort(&Inconsistent);   // any order, but every element kept
  EXPECT_EQ(big.Size(), 200);
  big.QuickSort(&Ascending);
  for (int i = 2; i <= big.Size(); ++i) EXPECT_LE(big[i - 1], big[i]);
  v.QuickSort(nullptr);   // nothing to do
  EXPECT_EQ(v[1], -2);
}

TEST(RawColl, PointersAndIntegersAreOneBased) {
  int a = 1, b = 2;
  ZOTRawCollPV ptrs;
  ptrs.Append(&a);
  ptrs.Append(&b);
  EXPECT_EQ(ptrs[2], &b);
  EXPECT_EQ(ptrs.Locate(&a), 1);
  EXPECT_EQ(BoundErrorOf([&] { (void)ptrs[0]; }).at(0), "0");
  ZOTRawCollint marks;
  marks.Append(4);
  EXPECT_EQ(marks[1], 4);
  EXPECT_EQ(BoundErrorOf([&] { marks.RemovePosition(2); }).at(0), "2");
}

TEST(HashDico, KeysValuesAndInsertionOrder) {
  int one = 1, two = 2, three = 3;
  ZOTHashDico dico(10);
  EXPECT_EQ(dico.Insert("b", &two), 1);
  EXPECT_EQ(dico.Insert("a", &one), 1);
  // An existing key makes Insert answer 0 and keep its value; changing it takes Replace, which
  // answers the previous pointer.
  EXPECT_EQ(dico.Insert("a", &three), 0);   // kept the first
  EXPECT_EQ(dico.Locate("a"), &one);
  EXPECT_EQ(dico.Locate("A"), nullptr);     // exact names
  EXPECT_EQ(dico.Locate(""), nullptr);
  EXPECT_EQ(dico.Insert("é", &three), 1);
  EXPECT_EQ(dico.Locate("é"), &three);
  ASSERT_EQ(dico.Size(), 3);
  // Positions follow insertion, not the alphabet: "b" came first.
  EXPECT_EQ(dico.KeyAt(1), "b");
  EXPECT_EQ(dico.KeyAt(2), "a");
  EXPECT_EQ(dico.Remove("b"), &two);
  EXPECT_EQ(dico.Remove("b"), nullptr);
  EXPECT_EQ(dico.KeyAt(1), "a");
  EXPECT_EQ(dico.ValueAt(2), &three);
  // Removing "b" moves "a" to 1 and "é" to 2. A lookup that still used the old position 3 would
  // miss the entry.
  EXPECT_EQ(dico.Locate("é"), &three);      // positions renumbered after the removal
  EXPECT_EQ(dico.Replace("a", &two), &one);
  EXPECT_EQ(dico.Locate("a"), &two);
  EXPECT_EQ(BoundErrorOf([&] { (void)dico.KeyAt(3); }).at(1), "2");
  dico.RemoveAll();
  EXPECT_EQ(dico.Size(), 0);
  EXPECT_FALSE(dico.Contains("a"));
}

TEST(HashDicZOTUnicodeString, OwnsItsTextsAndCopiesThem) {
  ZOTHashDicZOTUnicodeString dico(2);
  ZOTUnicodeString value = "first";
  dico.Set("Icon", value);
  value = "changed";                       // the dictionary holds its own copy
  dico.Set("AuxName", "x");
  dico.Set("Icon", "second");              // replaced in place, order kept
  ASSERT_EQ(dico.Size(), 2);
  EXPECT_EQ(dico.KeyAt(1), "Icon");
  EXPECT_EQ(dico.ValueAt(1), "second");
  EXPECT_EQ(dico.Locate("Missing"), nullptr);
  ZOTHashDicZOTUnicodeString copy = dico;
  dico.Set("AuxName", "y");
  dico.RemoveAll();
  ASSERT_EQ(copy.Size(), 2);               // a deep copy: the original's changes leave it alone
  EXPECT_EQ(*copy.Locate("AuxName"), "x");
  // Assigning a dictionary to itself must not free its texts before they are copied.
  copy = copy;
  EXPECT_EQ(*copy.Locate("Icon"), "second");
}

}  // namespace
