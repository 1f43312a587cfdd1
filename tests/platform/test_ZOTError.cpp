// The error root, its transport, and the fatal-error reporter.
#include "ZOTError.h"
#include "ZOTFatalError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ZOTError, CloneKeepsCatalogKeyParametersAndClass) {
  ZOTError_var err = ZOTError_var::Adopt(new ZOTError("ZOTSysBaseMessages", "BoundError", {"7", "3"}));
  // A location is set before cloning so that the checks on file and line prove the clone carries
  // it too.
  err->SetLocation("file.cpp", 12);
  ZOTError_var copy = ZOTError_var::Adopt(err->Clone());
  ASSERT_NE(copy.get(), err.get());
  // Adopt takes over the reference the new object starts with, so the clone counts 1 and shares no
  // count with its source.
  EXPECT_EQ(copy->RefCount(), 1u);
  EXPECT_EQ(copy->GetCatalog(), "ZOTSysBaseMessages");
  EXPECT_EQ(copy->GetKey(), "BoundError");
  ASSERT_EQ(copy->GetParameters().size(), 2u);
  EXPECT_EQ(copy->GetParameters()[1], "3");
  EXPECT_EQ(copy->GetFile(), "file.cpp");
  EXPECT_EQ(copy->GetLine(), 12);
  EXPECT_STREQ(copy->ErrorClassName(), "ZOTError");
  EXPECT_TRUE(copy->IsAKindOf("ZOTBaseUnknown"));
}

TEST(ZOTError, MessageComesFromTheCatalogUnlessSet) {
  ZOTError_var err = ZOTError_var::Adopt(new ZOTError("ZOTSysBaseMessages", "BoundError", {"0", "5"}));
  // The parameters fill the catalog text in order, "0" as the index and "5" as the upper bound.
  EXPECT_EQ(err->GetMessage(), "Index 0 out of bounds 1 to 5");
  ZOTError_var missing = ZOTError_var::Adopt(new ZOTError("ZOTNoSuchCatalog", "Key"));
  EXPECT_TRUE(missing->GetMessage().IsEmpty());
  missing->SetMessage("given text");
  EXPECT_TRUE(missing->HasExplicitMessage());
  EXPECT_EQ(missing->GetMessage(), "given text");
}

TEST(ZOTError, RaisersUnwindWithTheErrorObject) {
  // Kept as a raw pointer so the count can be read once the exception is gone; the test owns this
  // reference and must release it itself.
  ZOTError* raw = new ZOTError("C", "K");
  try {
    ZOTThrowError(raw);
  } catch (const ZOTErrorException& e) {
    EXPECT_EQ(e.Error(), raw);
    EXPECT_EQ(raw->RefCount(), 2u);   // the caller's and the exception's
  }
  // Leaving the catch block destroyed the exception, which gave up its reference and took the
  // count from 2 to 1.
  EXPECT_EQ(raw->RefCount(), 1u);
  raw->Release();

  try {
    // A null error still raises an exception with a real error object, so catchers can use Error()
    // unchecked.
    ZOTThrowError(nullptr);
    FAIL();
  } catch (const ZOTErrorException& e) {
    EXPECT_EQ(e.Error()->GetKey(), "NullHandle");
  }
  try {
    ZOTRaiseError("Cat", "Key", {"p"});
    FAIL();
  } catch (const ZOTErrorException& e) {
    EXPECT_EQ(e.Error()->GetCatalog(), "Cat");
    EXPECT_EQ(e.Error()->RefCount(), 1u);   // only the exception holds it
  }
}

// The fatal reporter through a handler that throws instead of ending the process.
struct FatalSeen {
  ZOTFatalReport report;
};

// Throwing carries a copy of the report to the test and unwinds out of the reporter, so the
// process survives.
void ThrowingHandler(const ZOTFatalReport& r) { throw FatalSeen{r}; }

class Fatal : public ::testing::Test {
protected:
  // The setter returns the handler it replaces, kept so that TearDown can put it back for later
  // tests.
  void SetUp() override { previous_ = ZOTSetFatalHandler(&ThrowingHandler); }
  void TearDown() override { ZOTSetFatalHandler(previous_); }
  ZOTFatalHandler previous_ = nullptr;
};

TEST_F(Fatal, AssertionReportsConditionFileAndLine) {
  int line = 0;
  try {
    int* p = nullptr;
    // The assertion must stay on the very next line, or the expected line number no longer
    // matches.
    line = __LINE__ + 1;
    ZOT_ASSERT(p != nullptr);
    FAIL() << "the assertion did not fire";
  } catch (const FatalSeen& seen) {
    EXPECT_EQ(seen.report.message, "AssertionFailed:p != nullptr");
    EXPECT_NE(seen.report.file.find("test_ZOTError.cpp"), std::string::npos);
    EXPECT_EQ(seen.report.line, line);
  }
  ZOT_ASSERT(line > 0);   // a true condition reports nothing
}

TEST_F(Fatal, DirectCallAndDefaultHandlerRestored) {
  try {
    ZOTFatalError("pimpl", "x.cpp", 7);
  } catch (const FatalSeen& seen) {
    EXPECT_EQ(seen.report.message, "AssertionFailed:pimpl");
    EXPECT_EQ(seen.report.file, "x.cpp");
    EXPECT_EQ(seen.report.line, 7);
  }
  // Null reinstalls the default and hands back the throwing handler; the next call swaps that in
  // again, before TearDown restores the saved one.
  EXPECT_EQ(ZOTSetFatalHandler(nullptr), &ThrowingHandler);
  EXPECT_NE(ZOTSetFatalHandler(&ThrowingHandler), &ThrowingHandler);   // the default was back
}

TEST(FatalDeath, DefaultHandlerEndsTheProcess) {
  // This style runs the test binary afresh for the child process instead of only forking.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(ZOTFatalError("x == 1", "y.cpp", 3), "AssertionFailed:x == 1");
}

}  // namespace
