// The strings pool and the parse-tool pool of the value type.
#include "ZOTJubCppParseType.h"
#include "ZOTJubParseRun.h"
#include "ZOTJubRecordingContext.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Two pools serve a parse pass: strings, where fixed operator names run up to number 17 and
// literals follow from 18, and the tool records that parse values point at. A Scope makes its
// pools the ones the static functions work on, and an inner Scope takes over until it closes, so
// each test opens one before its first static call. Storage can come back in a later pass, so the
// tests also check that nothing of an earlier use shows through.
TEST(ParserPools, FixedOperatorNamesThenLiteralsInOrder) {
  ZOTJubParserPools::Scope scope;
  EXPECT_EQ(ZOTJubCppParseType::getStringsPool(1).ConvertToUTF8(), "+");
  EXPECT_EQ(ZOTJubCppParseType::getStringsPool(13).ConvertToUTF8(), "notlike");
  EXPECT_EQ(ZOTJubCppParseType::getStringsPool(17).ConvertToUTF8(), "QuickSetItem");
  EXPECT_THROW(ZOTJubCppParseType::getStringsPool(18), ZOTErrorException);

  ZOTUnicodeString& first = ZOTJubCppParseType::getStringsPoolNew();
  first = "abc";
  const ZOTUnicodeString* address = &first;
  // Parse values keep plain pointers to these strings, so growth must not move an entry already
  // handed out.
  for (int i = 0; i < 100; ++i) ZOTJubCppParseType::getStringsPoolNew() = "later";
  EXPECT_EQ(&ZOTJubCppParseType::getStringsPool(18), address);  // addresses hold while the pool grows
  EXPECT_EQ(ZOTJubCppParseType::getStringsPool(18).ConvertToUTF8(), "abc");

  // From here on first and address refer to a dropped literal and must not be read; the operator
  // names remain available.
  ZOTJubCppParseType::cleanPool();
  EXPECT_THROW(ZOTJubCppParseType::getStringsPool(18), ZOTErrorException);
  EXPECT_EQ(ZOTJubCppParseType::getStringsPool(1).ConvertToUTF8(), "+");
}

TEST(ParserPools, ToolsAreDeallocatedOnlyFromTheirOwnPool) {
  ZOTJubParseTool* earlier = nullptr;
  {
    ZOTJubParserPools::Scope outer;
    ZOTJubParseTool::allocate(earlier);
    EXPECT_EQ(earlier->line_, -1);
    EXPECT_EQ(earlier->index_, 0);
    {
      ZOTJubParserPools::Scope inner;   // a nested pass's pools
      // deallocate takes the pointer by reference and nulls it when it frees the record, so a copy
      // is passed to keep earlier for the outer pool.
      ZOTJubParseTool* foreign = earlier;
      ZOTJubParseTool::deallocate(foreign);
      EXPECT_EQ(foreign, earlier);      // not in this pool: left alone
    }
    // The count is still 1, and the outer pools are current again once the inner scope has closed.
    EXPECT_EQ(outer.Pools().ToolCount(), 1);
    ZOTJubParseTool::deallocate(earlier);
    EXPECT_EQ(earlier, nullptr);
    EXPECT_EQ(outer.Pools().ToolCount(), 0);
  }
}

TEST(ParserPools, ScannedLiteralsFollowTheOperatorNames) {
  ZOTJubRecordingContext context;
  // The text holds only masks; the literals' real texts are taken from this list in order.
  context.constants = {"first", "second"};
  ZOTJubParserPools::Scope scope;
  std::istringstream input("'____' \"______\"");
  ZOTJubParseRun run(context, input);
  ZOTJubCppParseType v;
  // Scanning alone fills the pool, so the values are ignored and the loop just runs to code 0.
  while (run.NextToken(&v) != 0) {
  }
  EXPECT_EQ(ZOTJubCppParseType::getStringsPool(18).ConvertToUTF8(), "first");
  EXPECT_EQ(ZOTJubCppParseType::getStringsPool(19).ConvertToUTF8(), "second");
  EXPECT_THROW(ZOTJubCppParseType::getStringsPool(20), ZOTErrorException);
}

TEST(ParserPools, DeallocatingARecordOfACleanedPoolDoesNothing) {
  ZOTJubParserPools::Scope scope;
  ZOTJubParseTool* old = nullptr;
  ZOTJubParseTool::allocate(old);
  ZOTJubParseTool::cleanPool();
  ZOTJubParseTool* kept = old;
  ZOTJubParseTool::deallocate(kept);   // the record is gone with its pool; the pointer is left as it is
  EXPECT_EQ(kept, old);
  EXPECT_EQ(scope.Pools().ToolCount(), 0);
}

// Records are handed out again after a clean-up or a finished pass: each must come back empty.
TEST(ParserPools, ARecordHandedOutAgainHoldsNothingOfItsLastUse) {
  auto fill = [] {
    ZOTJubParseTool* tool = nullptr;
    ZOTJubParseTool::allocate(tool);
    tool->name_ = "used";
    tool->position_ = 7;
    tool->index_ = 3;
    tool->line_ = 12;
  };
  auto expectFresh = [] {
    ZOTJubParseTool* tool = nullptr;
    ZOTJubParseTool::allocate(tool);
    EXPECT_TRUE(tool->name_.IsEmpty());
    EXPECT_EQ(tool->position_, 0);
    EXPECT_EQ(tool->index_, 0);
    EXPECT_EQ(tool->line_, -1);
    EXPECT_TRUE(tool->term_.IsNull());
    EXPECT_TRUE(tool->termType_.IsNull());
  };
  {
    ZOTJubParserPools::Scope scope;
    for (int i = 0; i < 3; ++i) fill();
    ZOTJubParseTool::cleanPool();
    // One more than the three filled before, so the check goes past the records used until then.
    for (int i = 0; i < 4; ++i) expectFresh();
    for (int i = 0; i < 3; ++i) fill();
  }
  ZOTJubParserPools::Scope next;   // the pools of the finished pass, emptied
  // The first scope ended with 4 + 3 = 7 records in its pool; asking for 8 again goes one beyond.
  for (int i = 0; i < 8; ++i) expectFresh();
  EXPECT_EQ(next.Pools().ToolCount(), 8);
}

TEST(ParserPools, ValuesCopyShallowly) {
  ZOTJubParserPools::Scope scope;
  ZOTJubCppParseType a;
  ZOTJubParseTool::allocate(a.tool_);
  a.tool_->name_ = "x";
  a.string_ = &ZOTJubCppParseType::getStringsPoolNew();
  {
    // The inner block makes b's destructor run before a's record is read again.
    ZOTJubCppParseType b = a;
    EXPECT_EQ(b.tool_, a.tool_);
    EXPECT_EQ(b.string_, a.string_);
  }
  EXPECT_EQ(a.tool_->name_.ConvertToUTF8(), "x");   // destroying the copy freed nothing
  EXPECT_EQ(a.mode_, 1);
}

TEST(ParserPools, APassStartsFromTheOperatorNamesAloneWhateverThePassBeforeLeft) {
  for (int pass = 1; pass <= 3; ++pass) {
    SCOPED_TRACE(pass);
    ZOTJubParserPools::Scope scope;
    EXPECT_EQ(scope.Pools().ToolCount(), 0);
    EXPECT_EQ(ZOTJubCppParseType::getStringsPool(17).ConvertToUTF8(), "QuickSetItem");
    EXPECT_THROW(ZOTJubCppParseType::getStringsPool(18), ZOTErrorException);
    ZOTJubCppParseType::getStringsPoolNew() = "literal";
    ZOTJubParseTool* tool = nullptr;
    ZOTJubParseTool::allocate(tool);
    tool->name_ = "name";
    // Pass 2 starts after a pass that left a literal behind, pass 3 after one whose strings were
    // already emptied.
    if (pass == 2) ZOTJubCppParseType::cleanPool();   // a pass that emptied its strings itself
  }
}

}  // namespace
