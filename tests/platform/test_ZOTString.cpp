/*
 * Checks that strings compare by content, join with +, and are null when built from nothing or a
 * null pointer.
 */
#include "ZOTString.h"

#include <gtest/gtest.h>

TEST(ZOTString, KeepsBytesAndCompares) {
  ZOTString a("ZOTJubErrors"), b(std::string("ZOTJubErrors"));
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.GetLengthInByte(), 12);
  EXPECT_TRUE(ZOTString().IsNull());
  EXPECT_TRUE(ZOTString(static_cast<const char*>(nullptr)).IsNull());
  EXPECT_EQ(ZOTString("a") + ZOTString("b"), ZOTString("ab"));
}
