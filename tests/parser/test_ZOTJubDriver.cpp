// The parser driver: nesting counters, refused nested parses, re-parse requests, and what an
// inner parse leaves to the outer one.
#include "ZOTGoxErrorManager.h"
#include "ZOTJubParseRun.h"
#include "ZOTJubRecordingContext.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class Driver : public ::testing::Test {
protected:
  // The nesting counters are static and outlive any one context, so they are cleared before each
  // test and again after it; a test that fails midway cannot upset the next.
  void SetUp() override { ZOTJubParseActions::ResetParseNesting(); }
  void TearDown() override { ZOTJubParseActions::ResetParseNesting(); }
};

TEST_F(Driver, NoInputIsRefusedWithoutAnyCall) {
  ZOTJubRecordingContext context;
  context.DropInput();
  EXPECT_FALSE(context.Parse(4));
  // The refusal shows only in the return value: not even an error call is recorded.
  EXPECT_TRUE(context.calls.empty());
}

TEST_F(Driver, NestedParseRequestsAReparseAndLeavesTheOuterPassIntact) {
  ZOTJubRecordingContext outer;
  int inner = 0;
  // The hook fires while the outer parse is in the middle of its expression, right after nest() is
  // read; the inner parse therefore runs inside the outer one.
  outer.onFunction = [&](ZOTJubRecordingContext&, const std::string& name) {
    if (name != "nest") return;
    ZOTJubRecordingContext nested;
    // The inner text has its own literal and parameter name, so anything leaking into the outer
    // pass would show up in the outer formula.
    EXPECT_TRUE(nested.ParseText("#Exp g(y : #In #Real) : #Real { 'inner' + y }"));
    ++inner;
  };
  // The outer pass goes on after the inner one, with its own literals, tools and scanner.
  ASSERT_TRUE(outer.ParseText("#Exp f(x : #In #Real) : #Real { nest() + 'outer' + x }"));
  // One inner run means that nest() was seen once: the re-parse is recorded as a request and is
  // not carried out within this call.
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(outer.CallsNamed("LinkFormulaBody"),
            std::vector<std::string>{"LinkFormulaBody(((nest() + 'outer') + x))"});
  EXPECT_EQ(outer.reparseRequested_, 1);
  EXPECT_EQ(ZOTJubParseActions::ParseNesting().parseLevel, 0);
  EXPECT_EQ(ZOTJubParseActions::ParseNesting().subParsingDetected, 0);
}

TEST_F(Driver, NestedParseOnTheSameContextLeavesTheOuterPassItsInputAndPositions) {
  ZOTJubRecordingContext context;
  bool inner = false;
  context.onFunction = [&](ZOTJubRecordingContext& self, const std::string& name) {
    if (name != "nest") return;
    self.onFunction = nullptr;
    inner = self.ParseText("#Sig s(a : #In #Real) : #Void");
  };
  // This text is 33 characters long, the column expected at the end. The inner signature has 29 of
  // its own, which must neither be added to the outer count nor restart it.
  ASSERT_TRUE(context.ParseText("#Exp f() : #Real { nest() + abc }"));
  EXPECT_TRUE(inner);
  EXPECT_EQ(context.CallsNamed("MakeSignature"), std::vector<std::string>{"MakeSignature(s)"});
  EXPECT_EQ(context.CallsNamed("LinkFormulaBody"), std::vector<std::string>{"LinkFormulaBody((nest() + abc))"});
  // The outer scanner's offset went on from where it was: the whole outer text was counted.
  EXPECT_EQ(context.column_, 33);
}

TEST_F(Driver, SecondNestedParseIsRefusedUnlessItParsesASignature) {
  ZOTJubRecordingContext outer;
  std::vector<bool> results;
  outer.onFunction = [&](ZOTJubRecordingContext&, const std::string&) {
    ZOTJubRecordingContext nested;
    results.push_back(nested.ParseText("#Exp g() : #Real { 1 }"));
    if (results.size() == 2) {
      EXPECT_EQ(nested.CallsNamed("StoreSubParsingDetected").size(), 1u);
    }
    ZOTJubRecordingContext signature;
    // A signature parse is exempt from the refusal, so it succeeds even during the second call.
    signature.signatureParse_ = 1;
    results.push_back(signature.ParseText("#Sig s() : #Void"));
  };
  ASSERT_TRUE(outer.ParseText("#Exp f() : #Real { a() + b() }"));
  // The hook runs for a() and then b(), adding the expression's result and then the signature's
  // each time. The third entry is thus the expression parsed during b(), the one that is refused.
  EXPECT_EQ(results, (std::vector<bool>{true, true, false, true}));
  EXPECT_EQ(outer.reparseRequested_, 1);
}

TEST_F(Driver, FailedPassesRestoreCountersAndPools) {
  ZOTJubRecordingContext context;
  // These are the pools in force outside any parse; the same object must be current again after
  // the failure.
  ZOTJubParserPools& idle = ZOTJubParserPools::Current();
  const int tools = idle.ToolCount();
  EXPECT_FALSE(context.ParseText("#Exp f() : #Real { 1 + }"));
  EXPECT_EQ(&ZOTJubParserPools::Current(), &idle);
  EXPECT_EQ(idle.ToolCount(), tools);
  EXPECT_EQ(ZOTJubParseActions::ParseNesting().parseLevel, 0);
  // A pointer left set here would lead later code to a run or context that has ended.
  EXPECT_EQ(ZOTJubParseRun::Current(), nullptr);
  EXPECT_EQ(context.CurrentRun(), nullptr);
  EXPECT_EQ(ZOTJubCppParseType::Cxt(), nullptr);
}

TEST_F(Driver, EachPassRunsInAnErrorScopeOfItsOwn) {
  ZOTGoxErrorManager::ResetForTests();
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  ASSERT_NE(manager, nullptr);
  const int before = manager->ScopeDepth();
  // No scope depth is negative, so if the hook did not run the comparison below would fail.
  int during = -1;
  ZOTJubRecordingContext context;
  context.onFunction = [&](ZOTJubRecordingContext&, const std::string&) { during = manager->ScopeDepth(); };
  EXPECT_TRUE(context.ParseText("#Exp f() : #Real { g() }"));
  EXPECT_EQ(during, before + 1);
  EXPECT_EQ(manager->ScopeDepth(), before);
  EXPECT_FALSE(context.ParseText("#Exp f() : #Real { g( }"));   // closed on the failing way out too
  EXPECT_EQ(manager->ScopeDepth(), before);
}

TEST_F(Driver, UnexpectedErrorOfAnActionIsStoredAsNotParsable) {
  ZOTJubRecordingContext context;
  // The exception must stop at the driver, which turns it into a failed parse and a stored error.
  context.onFunction = [](ZOTJubRecordingContext&, const std::string&) { throw std::runtime_error("boom"); };
  // The line is the last token's, reported with a delay of one line change.
  EXPECT_FALSE(context.ParseText("#Exp f() : #Real {\n 1 +\n 2 + g() }"));
  EXPECT_EQ(context.CallsNamed("StoreNotParsable"), std::vector<std::string>{"StoreNotParsable(3)"});
}

TEST_F(Driver, APassAfterOneAbandonedMidTextReadsItsOwnTextFromTheFirstLine) {
  const auto boom = [](ZOTJubRecordingContext&, const std::string&) { throw std::runtime_error("boom"); };
  ZOTJubRecordingContext abandoned;
  abandoned.onFunction = boom;
  EXPECT_FALSE(abandoned.ParseText("#Exp f() : #Real {\n\n\n g() + leftover * 2 }"));
  // Passes reuse scanners: nothing of the abandoned text or of its lines reaches the next ones.
  ZOTJubRecordingContext next;
  ASSERT_TRUE(next.ParseText("#Exp f() : #Real { h() }"));
  EXPECT_EQ(next.CallsNamed("LinkFormulaBody"), std::vector<std::string>{"LinkFormulaBody(h())"});
  ZOTJubRecordingContext failing;
  failing.onFunction = boom;
  // This is the same text as in the previous test and must give the same line, 3; lines kept from
  // the abandoned pass would make it larger.
  EXPECT_FALSE(failing.ParseText("#Exp f() : #Real {\n 1 +\n 2 + g() }"));
  EXPECT_EQ(failing.CallsNamed("StoreNotParsable"), std::vector<std::string>{"StoreNotParsable(3)"});
}

}  // namespace
