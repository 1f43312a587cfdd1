/*
 * Exercises a set of untyped pointers, first with its default identity by address, then with a
 * hash and compare pair given by the caller. Insert answers 1 for a new item and 0 for a refused
 * one, while Locate and Remove answer the stored pointer or null.
 */
#include "ZOTSysSimpleHashTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(ZOTSysSimpleHashTable, KeysByPointerByDefault) {
  int a = 1, b = 1;
  ZOTSysSimpleHashTable set;
  EXPECT_EQ(set.Insert(&a), 1);
  EXPECT_EQ(set.Insert(&a), 0);   // already there
  EXPECT_EQ(set.Insert(&b), 1);   // an equal value at another address is another item
  EXPECT_EQ(set.Insert(nullptr), 0);
  EXPECT_EQ(set.Size(), 2);
  EXPECT_EQ(set.Locate(&b), &b);
  EXPECT_EQ(set.Remove(&a), &a);
  EXPECT_EQ(set.Remove(&a), nullptr);
  EXPECT_EQ(set.Locate(&a), nullptr);
  set.RemoveAll();
  EXPECT_EQ(set.Size(), 0);
  EXPECT_EQ(set.Insert(&a), 1);
}

unsigned int HashText(void* item) {
  return static_cast<unsigned int>(std::hash<std::string>()(static_cast<const char*>(item)));
}
// Must agree with HashText: texts that compare as 0 also hash alike, which lets second find the
// entry stored for first.
int CompareText(void* a, void* b) { return std::strcmp(static_cast<char*>(a), static_cast<char*>(b)); }

TEST(ZOTSysSimpleHashTable, UsesTheCallersHashAndCompare) {
  char first[] = "name", second[] = "name", other[] = "other";
  ZOTSysSimpleHashTable set(HashText, CompareText);
  EXPECT_EQ(set.Insert(first), 1);
  EXPECT_EQ(set.Insert(second), 0);          // the same text
  EXPECT_EQ(set.Locate(second), first);      // answers the stored item
  EXPECT_EQ(set.Insert(other), 1);
  EXPECT_EQ(set.Remove(second), first);
  EXPECT_EQ(set.Size(), 1);
}

}  // namespace
