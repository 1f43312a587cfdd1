// The error record of a business-rule call: the dump of each kind of simple error, the record's
// severity, copies, and the valuation failures it hands out.
#include "ZOTGoxBRError.h"

#include <gtest/gtest.h>

namespace {

using Simple = ZOTGoxBRError::ZOTGoxBRError_Simple;
using Text = ZOTUnicodeString;
constexpr auto kError = ZOTIWibErrorManager::Error;
constexpr auto kWarning = ZOTIWibErrorManager::Warning;

TEST(ErrorReport, EachKindDumpsItsOwnFields) {
  // The conflict constructor takes this list instead of a file name and a line, and the dump joins
  // its items with "; " as in [A; B].
  ZOTListValZOTUnicodeString rules;
  rules.Append("A");
  rules.Append("B");
  // The kind decides which fields are dumped. Type 7 matches no kind, so its dump stops after
  // "Unknown error" although file, message and line were given; severity 5 matches no level and
  // prints Unknown while the other fields still appear. Keep the order of the cases, since the
  // checks after the loop read the conflict error as cases[3].
  const struct {
    Simple error;
    const char* dump;
  } cases[] = {
      // A kind-0 error names no file, though it carries one.
      {Simple("Bolt", Simple::NoFile, "Rule1", "m", 3, kWarning, nullptr),
       "[Fact type=Bolt, Error type=No file or file unreadable]"},
      {Simple("Bolt", Simple::Parse, "Rule1", "Syntax error", 4, kError, nullptr),
       "[Fact type=Bolt, Error type=Parse error, File name=Rule1, Message=Syntax error, Line=4, Severity=Error]"},
      {Simple("", Simple::Evaluation, "Rule2", "Division by zero", 0, kWarning, nullptr),
       "[Fact type=, Error type=Evaluation error, File name=Rule2, Message=Division by zero, Line=0, Severity=Warning]"},
      {Simple("Bolt", rules, "Rules in conflict: A, B", kWarning),
       "[Fact type=Bolt, Error type=Conflict error, Rule names = [A; B], Message=Rules in conflict: A, B, "
       "Severity=Warning]"},
      {Simple("Bolt", 7, "Rule3", "m", 1, kError, nullptr), "[Fact type=Bolt, Error type=Unknown error]"},
      {Simple("Bolt", Simple::Parse, "R", "m", 1, static_cast<ZOTIWibErrorManager::Severity>(5), nullptr),
       "[Fact type=Bolt, Error type=Parse error, File name=R, Message=m, Line=1, Severity=Unknown]"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error.strDump(), c.dump);
  EXPECT_EQ(cases[3].error.getErrorType(), Simple::Conflict);
  EXPECT_EQ(cases[3].error.getRuleFileName(), "");
  EXPECT_EQ(cases[3].error.getConflictingRules(), rules);
  EXPECT_EQ(cases[3].error.getLineNumber(), 0);
}

TEST(ErrorReport, OnlyASeverityOneErrorRaisesTheRecordsSeverity) {
  ZOTGoxBRError record(" ");
  EXPECT_EQ(record.GetSeverity(), ZOTWIBErrorSeverity::Information);
  EXPECT_EQ(record.GetSummary(), " ");
  record.addSimpleError(new Simple("T", Simple::NoFile, "R", "", 0, kWarning, nullptr));
  EXPECT_EQ(record.GetSeverity(), ZOTWIBErrorSeverity::Information);
  // The warning before left the severity at Information; this error moves it to Error.
  record.addSimpleError(new Simple("T", Simple::Parse, "R", "m", 2, kError, nullptr));
  EXPECT_EQ(record.GetSeverity(), ZOTWIBErrorSeverity::Error);
  EXPECT_EQ(record.getNbErrors(), 2);
  // Errors are numbered from 1, so with two errors the valid indexes are 1 and 2, and both
  // neighbours, 0 and 3, answer null.
  EXPECT_EQ(record.getError(2)->getErrorType(), Simple::Parse);
  EXPECT_EQ(record.getError(0), nullptr);
  EXPECT_EQ(record.getError(3), nullptr);

  // Setting the opening starts the record over: its errors go, and the severity becomes Warning,
  // not the Information a new record starts with.
  record.setOpenindId("Opening");
  EXPECT_EQ(record.getNbErrors(), 0);
  EXPECT_EQ(record.getOpenindId(), "Opening");
  EXPECT_EQ(record.GetSeverity(), ZOTWIBErrorSeverity::Warning);
}

TEST(ErrorReport, CopiesAreIndependentAndSelfAssignmentKeepsTheErrors) {
  ZOTGoxBRError record("O");
  record.addSimpleError(new Simple("T", Simple::Evaluation, "R", "m", 0, kError,
                                   new ZOTJubAttributeValuationFailing(nullptr, "Label", "Box", 12)));
  ZOTVar<ZOTGoxBRError> clone = ZOTVar<ZOTGoxBRError>::Adopt(record.Clone());
  // This empties the original. The clone must still hold its error and the value 12, which it
  // would lose if the two shared one list.
  record.setOpenindId("Next");
  ASSERT_EQ(clone->getNbErrors(), 1);
  EXPECT_EQ(clone->getOpenindId(), "O");
  EXPECT_EQ(clone->GetSeverity(), ZOTWIBErrorSeverity::Error);
  ASSERT_NE(clone->getError(1)->getValuationFailing(), nullptr);
  EXPECT_EQ(clone->getError(1)->getValuationFailing()->Value(), 12);

  // Both sides of the assignment are the same object, so an assignment that dropped its errors
  // before copying them would leave none.
  ZOTGoxBRError& self = *clone;
  *clone = self;
  ASSERT_EQ(clone->getNbErrors(), 1);
  EXPECT_EQ(clone->getError(1)->getMessage(), "m");

  // The record is empty and named "Next" here, so both the opening "O" and the single error must
  // come from the clone.
  record = *clone;
  EXPECT_EQ(record.getOpenindId(), "O");
  ASSERT_EQ(record.getNbErrors(), 1);
  EXPECT_NE(record.getError(1), clone->getError(1));   // a copy, not a shared error

  // The same rule one level down: a simple error carries its valuation failure by pointer, and
  // releasing it before the copy would lose "A".
  Simple simple("T", Simple::Parse, "R", "m", 4, kError, new ZOTJubAttributeValuationFailing(nullptr, "A", "B", 3));
  const Simple& same = simple;
  simple = same;
  ASSERT_NE(simple.getValuationFailing(), nullptr);
  EXPECT_EQ(simple.getValuationFailing()->First(), "A");
}

TEST(ErrorReport, ValuationFailuresOfTheErrorsThatCarryOne) {
  ZOTGoxBRError record("O");
  ZOTListValZOTJubAttributeValuationFailing failings;
  // A leftover entry, to show that the list is emptied even when the answer is S_FALSE.
  failings.Append(ZOTJubAttributeValuationFailing());
  EXPECT_EQ(record.GetAttributeValuationFalingInformation(failings), S_FALSE);
  EXPECT_EQ(failings.Size(), 0);
  record.addSimpleError(new Simple("T", Simple::Evaluation, "R1", "m", 0, kError,
                                   new ZOTJubAttributeValuationFailing(nullptr, "A", "B", 1)));
  record.addSimpleError(new Simple("T", Simple::NoFile, "R2", "", 0, kWarning, nullptr));
  record.addSimpleError(new Simple("T", Simple::Evaluation, "R3", "m", 0, kError,
                                   new ZOTJubAttributeValuationFailing(nullptr, "C", "D", 2)));
  // Three errors give two entries, because R2 carries no failure. They keep the order of adding
  // and are numbered from 1.
  EXPECT_EQ(record.GetAttributeValuationFalingInformation(failings), S_OK);
  ASSERT_EQ(failings.Size(), 2);
  EXPECT_EQ(failings[1].Value(), 1);
  EXPECT_EQ(failings[2].Value(), 2);
}

}  // namespace
