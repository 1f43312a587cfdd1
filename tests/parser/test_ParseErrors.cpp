// The parse-error classes: catalog, key, parameter order and line of every constructor, the
// three ways of making messages, copies, and the way through the error manager.
#include "ZOTJubParseErrors.h"

#include "ZOTGoxErrorManager.h"
#include "ZOTMsgCatalog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Params = std::vector<ZOTUnicodeString>;
using Make = std::function<ZOTJubParseException*()>;

// The four texts differ from each other, so a constructor that swaps two of its arguments shows up
// as a different parameter list. The lambdas in the table can name them without a capture because
// they have static storage.
const ZOTUnicodeString A("a"), B("b"), C("c"), D("d");

// ---- catalog messages -----------------------------------------------------------------------

struct CatalogCase {
  // Becomes the last part of the test's name, so it has to be unique in the table and hold only
  // letters, digits and underscores.
  const char* label;
  // A factory and not a finished error: the constructor under test then runs inside the test body,
  // and a failure is reported under the label of its own row.
  Make make;
  // Kept apart from the key because the two can differ: a ZOTJubNonExistingType built with 2 as
  // its last argument still has that class name, but its key is ZOTJubBadType.
  const char* className;
  const char* catalog;
  const char* key;
  // The order here is the one the error stores, which is not always the order of the constructor's
  // arguments. Numbers are expected as decimal text.
  Params params;
  // Stays 0 for the constructors that take no line.
  int line;
};

class CatalogMessages : public ::testing::TestWithParam<CatalogCase> {};

TEST_P(CatalogMessages, KeyParametersAndLine) {
  const CatalogCase& c = GetParam();
  // Adopt takes over the reference that comes with new and adds none of its own; the clone test
  // below counts exactly 1 after the same step.
  ZOTJubParseException_var e = ZOTJubParseException_var::Adopt(c.make());
  EXPECT_STREQ(e->IsA(), c.className);
  EXPECT_EQ(e->GetCatalog(), ZOTString(c.catalog));
  EXPECT_EQ(e->GetKey(), ZOTString(c.key));
  EXPECT_EQ(e->GetParameters(), c.params);
  EXPECT_EQ(e->GetParseError()->GetLine(), c.line);
  EXPECT_EQ(e->GetParseError()->GetFlag(), ZOTJub::True);
  EXPECT_EQ(e->GetSeverity(), ZOTWIBErrorSeverity::Error);
  // The shipped catalog has a text for the key, and the record carries the message.
  const ZOTUnicodeString text = ZOTGetNlsString(c.catalog, c.key, c.params);
  // Without this check a key that the catalog lacks could go unnoticed, because both sides of the
  // next comparison would start from the same empty text.
  EXPECT_FALSE(text.IsEmpty()) << c.catalog << " has no text for " << c.key;
  // The expected message goes through errmsg with the error's own record, so the row does not
  // depend on the wording in the catalog, only on the constructor taking the same path.
  EXPECT_EQ(e->GetMessage(), ZOTJubParseException::errmsg(text, e->GetParseError()));
  EXPECT_EQ(e->GetParseError()->GetMessage(), e->GetMessage());
}

// The catalog is part of what each row checks: the constant, law and type-needed errors belong to
// J, the other rows to P.
const char* const P = ZOTWibParseErrorsCatalog;
const char* const J = ZOTJubErrorsCatalog;

INSTANTIATE_TEST_SUITE_P(
    ParseErrors, CatalogMessages,
    ::testing::Values(
        // The four-text forms pass their last two texts reversed.
        CatalogCase{"BadKindOfArg1", [] { return new ZOTJubBadKindOfArg(A, B, 3, C, D, 7); }, "ZOTJubBadKindOfArg", P,
                    "ZOTJubBadKindOfArg1", {"3", A, B, D, C}, 7},
        CatalogCase{"BadKindOfArg2", [] { return new ZOTJubBadKindOfArg(A, B, -2, C, 8); }, "ZOTJubBadKindOfArg", P,
                    "ZOTJubBadKindOfArg2", {A, B, "-2", C}, 8},
        CatalogCase{"BadKindOfArg3", [] { return new ZOTJubBadKindOfArg(9, A, B); }, "ZOTJubBadKindOfArg", P,
                    "ZOTJubBadKindOfArg3", {A, B}, 9},
        CatalogCase{"BadKindOfArg4", [] { return new ZOTJubBadKindOfArg(A, B, 10); }, "ZOTJubBadKindOfArg", P,
                    "ZOTJubBadKindOfArg4", {A, B}, 10},
        CatalogCase{"BadKindOfArg5", [] { return new ZOTJubBadKindOfArg(A, 11, B, C); }, "ZOTJubBadKindOfArg", P,
                    "ZOTJubBadKindOfArg5", {A, B, C}, 11},
        CatalogCase{"BadKindOfArg6", [] { return new ZOTJubBadKindOfArg(A, 12, B, ""); }, "ZOTJubBadKindOfArg", P,
                    "ZOTJubBadKindOfArg6", {A, B, ""}, 12},
        CatalogCase{"BadNbArg1", [] { return new ZOTJubBadNbArg(A, B, 2, 3, 4); }, "ZOTJubBadNbArg", P,
                    "ZOTJubBadNbArg1", {A, B, "2", "3"}, 4},
        CatalogCase{"BadNbArg2", [] { return new ZOTJubBadNbArg(A, B, 5); }, "ZOTJubBadNbArg", P, "ZOTJubBadNbArg2",
                    {A, B}, 5},
        CatalogCase{"ConstantModified", [] { return new ZOTJubConstantModified(A, B, 2, 6); },
                    "ZOTJubConstantModified", J, "ZOTJubConstantModified", {"2", A, B}, 6},
        CatalogCase{"BadLawNbFormal", [] { return new ZOTJubBadLawNbFormal(); }, "ZOTJubBadLawNbFormal", J,
                    "ZOTJubBadLawNbFormal", {}, 0},
        CatalogCase{"LawBadFormalName", [] { return new ZOTJubLawBadFormalName(A); }, "ZOTJubLawBadFormalName", J,
                    "ZOTJubLawBadFormalName", {A}, 0},
        CatalogCase{"NotFormalLawOutput", [] { return new ZOTJubNotFormalLawOutput(); }, "ZOTJubNotFormalLawOutput",
                    J, "ZOTJubNotFormalLawOutput", {}, 0},
        CatalogCase{"DoublyDefinedVariable", [] { return new ZOTJubDoublyDefinedVariable(A, 3); },
                    "ZOTJubDoublyDefinedVariable", P, "ZOTJubDoublyDefinedVariable", {A}, 3},
        CatalogCase{"InvalidExpression2", [] { return new ZOTJubInvalidExpression(A, B, 0); },
                    "ZOTJubInvalidExpression", P, "ZOTJubInvalidExpression2", {A, B}, 0},
        CatalogCase{"InvalidExpression", [] { return new ZOTJubInvalidExpression(A, 2); }, "ZOTJubInvalidExpression",
                    P, "ZOTJubInvalidExpression", {A}, 2},
        CatalogCase{"NonExistingMethod2", [] { return new ZOTJubNonExistingMethod(A, B, 4, C, D); },
                    "ZOTJubNonExistingMethod", P, "ZOTJubNonExistingMethod2", {A, B, D, C}, 4},
        CatalogCase{"NonExistingMethod", [] { return new ZOTJubNonExistingMethod(A, B, 5); },
                    "ZOTJubNonExistingMethod", P, "ZOTJubNonExistingMethod", {A, B}, 5},
        CatalogCase{"NonExistingType", [] { return new ZOTJubNonExistingType(A, 6, 0); }, "ZOTJubNonExistingType", P,
                    "ZOTJubNonExistingType", {A}, 6},
        CatalogCase{"BadType", [] { return new ZOTJubNonExistingType(A, 7, 2); }, "ZOTJubNonExistingType", P,
                    "ZOTJubBadType", {A}, 7},
        CatalogCase{"UndeterminableUnit", [] { return new ZOTJubUndeterminableUnit("??", 0); },
                    "ZOTJubUndeterminableUnit", P, "ZOTJubUndeterminableUnit", {"??"}, 0},
        CatalogCase{"ParseMultiLevel", [] { return new ZOTJubParseMultiLevel(A, 0); }, "ZOTJubParseMultiLevel", P,
                    "ZOTJubParseMultiLevel", {A}, 0},
        // Restrictions: the refused element first, the restriction second, line 0.
        CatalogCase{"RestrictFunction", [] { return new ZOTJubParseRestrictSignature("R", "f", 1); },
                    "ZOTJubParseRestrictSignature", P, "ZOTJubParseRestrictFunction", {"f", "R"}, 0},
        CatalogCase{"RestrictMethod", [] { return new ZOTJubParseRestrictSignature("R", "m", 2); },
                    "ZOTJubParseRestrictSignature", P, "ZOTJubParseRestrictMethod", {"m", "R"}, 0},
        CatalogCase{"RestrictOperator", [] { return new ZOTJubParseRestrictSignature("R", "+", 3); },
                    "ZOTJubParseRestrictSignature", P, "ZOTJubParseRestrictOperator", {"+", "R"}, 0},
        CatalogCase{"RestrictKeyword", [] { return new ZOTJubParseRestrictSignature("R", "if", 4); },
                    "ZOTJubParseRestrictSignature", P, "ZOTJubParseRestrictKeyword", {"if", "R"}, 0},
        CatalogCase{"RestrictKeywordOtherMode", [] { return new ZOTJubParseRestrictSignature("R", "x", 0); },
                    "ZOTJubParseRestrictSignature", P, "ZOTJubParseRestrictKeyword", {"x", "R"}, 0},
        CatalogCase{"RestrictType", [] { return new ZOTJubParseRestrictType("R", "Real"); },
                    "ZOTJubParseRestrictType", P, "ZOTJubParseRestrictType", {"Real", "R"}, 0},
        CatalogCase{"TypeNeeded", [] { return new ZOTJubTypeNeeded(A, B, 3); }, "ZOTJubTypeNeeded", J,
                    "ZOTJubTypeNeeded", {A, B}, 3},
        CatalogCase{"TypeNeeded2", [] { return new ZOTJubTypeNeeded(A, "", 3); }, "ZOTJubTypeNeeded", J,
                    "ZOTJubTypeNeeded2", {A, ""}, 3}),
    [](const ::testing::TestParamInfo<CatalogCase>& info) { return std::string(info.param.label); });

// ---- texts given by the raiser --------------------------------------------------------------

struct TextCase {
  const char* label;
  Make make;
  const char* className;
  bool plain;   // the text is also the summary
  // The macro below passes 42 and expects 42. The class without a line argument expects 0.
  int line;
};

class TextMessages : public ::testing::TestWithParam<TextCase> {};

// The expected text is fixed in this body, so every factory of the table must build its error with
// exactly "some text". No catalog lookup is needed here, since the message has to be that text
// unchanged.
TEST_P(TextMessages, MessageIsTheTextAtTheLine) {
  const TextCase& c = GetParam();
  ZOTJubParseException_var e = ZOTJubParseException_var::Adopt(c.make());
  EXPECT_STREQ(e->IsA(), c.className);
  EXPECT_EQ(e->GetMessage(), ZOTUnicodeString("some text"));
  EXPECT_EQ(e->GetParseError()->GetMessage(), ZOTUnicodeString("some text"));
  EXPECT_EQ(e->GetParseError()->GetLine(), c.line);
  // The raiser's text is also the single parameter, which lets a caller who holds only the key and
  // the parameters get at it.
  EXPECT_EQ(e->GetParameters(), Params{"some text"});
  // Classes that are not plain must leave the summary empty, not merely different from the
  // message.
  EXPECT_EQ(e->GetSummary(), c.plain ? ZOTUnicodeString("some text") : ZOTUnicodeString());
}

// Writing the class once gives the label, the type to construct and the expected class name, so
// the three cannot drift apart.
#define TEXT_CASE(Class, plain) \
  TextCase { #Class, [] { return new Class("some text", 42); }, #Class, plain, 42 }

// ZOTJubLexOverflow is written out by hand because its constructor takes the text alone, which
// does not fit the call in the macro.
INSTANTIATE_TEST_SUITE_P(
    ParseErrors, TextMessages,
    ::testing::Values(TEXT_CASE(ZOTJubBadElementNumberInMatrixLine, true), TEXT_CASE(ZOTJubBadKindOfArgInMatrix, true),
                      TEXT_CASE(ZOTJubBadLibraryName, true), TEXT_CASE(ZOTJubBadReusableFunctionName, true),
                      TEXT_CASE(ZOTJubRecoverableParseError, true), TEXT_CASE(ZOTJubUnprotectedInteger, true),
                      TEXT_CASE(ZOTJubCommentNotFinished, false), TEXT_CASE(ZOTJubNameNotFinished, false),
                      TEXT_CASE(ZOTJubStringNotFinished, false), TEXT_CASE(ZOTJubGenericParseError, false),
                      TEXT_CASE(ZOTJubMeasureInProduct, false), TEXT_CASE(ZOTJubNonExistingAttribute, false),
                      TEXT_CASE(ZOTJubNonExistingUnit, false), TEXT_CASE(ZOTJubNonExistingVariable, false),
                      TEXT_CASE(ZOTJubNotParsable, false),
                      TextCase{"ZOTJubLexOverflow", [] { return new ZOTJubLexOverflow("some text"); },
                               "ZOTJubLexOverflow", false, 0}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.label); });

#undef TEXT_CASE

TEST(ParseErrors, TypeConflictUsesTheBaseMessageOfTwoTexts) {
  ZOTJubParseException_var e = ZOTJubParseException_var::Adopt(new ZOTJubTypeConflict(A, B, 5));
  // The reference has no record, so only its key and message may be read below. Taking the
  // expected values from SetMsg on the base class keeps the test right if the base message
  // changes.
  ZOTJubParseException_var reference = ZOTJubParseException_var::Adopt(new ZOTJubParseException(nullptr));
  reference->SetMsg(A, B);
  EXPECT_EQ(e->GetKey(), reference->GetKey());
  // The outer parentheses are needed: the preprocessor does not treat braces as grouping, and
  // would split the list at its comma into two macro arguments.
  EXPECT_EQ(e->GetParameters(), (Params{A, B}));
  EXPECT_EQ(e->GetMessage(), reference->GetMessage());
  EXPECT_EQ(e->GetParseError()->GetMessage(), reference->GetMessage());
  EXPECT_EQ(e->GetParseError()->GetLine(), 5);
}

TEST(ParseErrors, SubParsingDetectedHasNoMessageAndLineMinusOne) {
  ZOTJubParseException_var e = ZOTJubParseException_var::Adopt(new ZOTJubSubParsingDetected());
  EXPECT_TRUE(e->GetMessage().IsEmpty());
  EXPECT_TRUE(e->GetParseError()->GetMessage().IsEmpty());
  // The value -1 sets this error apart from those whose constructor has no line argument and which
  // report 0.
  EXPECT_EQ(e->GetParseError()->GetLine(), -1);
}

TEST(ParseErrors, MissingCatalogLeavesAnEmptyMessageAndTheLine) {
  // Both values must give the same result: when there is no text, framing must not produce a
  // message of its own.
  for (bool framed : {false, true}) {
    ZOTJubParseException_var e =
        ZOTJubParseException_var::Adopt(new ZOTJubParseException(ZOTJubParseErrorText::NewRecord(7)));
    ZOTJubParseErrorText::FromCatalog(*e, "ZOTNoSuchParseCatalog", "ZOTJubNonExistingType", {A}, framed);
    EXPECT_TRUE(e->GetMessage().IsEmpty());
    EXPECT_TRUE(e->GetParseError()->GetMessage().IsEmpty());
    EXPECT_EQ(e->GetParseError()->GetLine(), 7);
    // The key is kept although no text was found for it, so a caller can still tell which error it
    // was.
    EXPECT_EQ(e->GetKey(), ZOTString("ZOTJubNonExistingType"));
  }
}

// ---- copies, classes and the error manager --------------------------------------------------

TEST(ParseErrors, CloneKeepsClassRecordAndParameters) {
  const std::vector<Make> makes = {
      [] { return new ZOTJubBadKindOfArg(A, B, 3, C, D, 7); },
      [] { return new ZOTJubNotParsable("x", 3); },
      [] { return new ZOTJubRecoverableParseError("r", 4); },
      [] { return new ZOTJubSubParsingDetected(); },
      [] { return new ZOTJubParseRestrictType("R", "T"); },
  };
  for (const Make& make : makes) {
    ZOTJubParseException_var e = ZOTJubParseException_var::Adopt(make());
    ZOTJubParseException_var copy = ZOTJubParseException_var::Adopt(e->Clone());
    // Stops the test here if Clone gave nothing, since the lines below dereference the copy.
    ASSERT_TRUE(copy);
    EXPECT_STREQ(copy->IsA(), e->IsA());
    // The clone needs a record of its own with equal contents; if the two shared one, a change
    // made through either error would show in the other.
    EXPECT_NE(copy->GetParseError(), e->GetParseError());
    EXPECT_EQ(copy->GetParseError()->GetMessage(), e->GetParseError()->GetMessage());
    EXPECT_EQ(copy->GetParseError()->GetLine(), e->GetParseError()->GetLine());
    EXPECT_TRUE(copy->IsEquivalent(e.get())) << e->IsA();
    EXPECT_TRUE(copy->IsEqual(e.get())) << e->IsA();
    // Clone hands over one reference and Adopt takes it. A count of 2 would mean that the copy is
    // never released.
    EXPECT_EQ(copy->RefCount(), 1u);
  }
}

TEST(ParseErrors, ClassesDescendFromTheParseException) {
  ZOTJubParseException_var e = ZOTJubParseException_var::Adopt(new ZOTJubStringNotFinished("'", 0));
  EXPECT_TRUE(e->IsAKindOf("ZOTJubParseException"));
  EXPECT_TRUE(e->IsAKindOf("ZOTGoxError"));
  EXPECT_TRUE(e->IsAKindOf("ZOTWIBError"));
  EXPECT_FALSE(e->IsAKindOf("ZOTJubNotParsable"));
  // Both errors have the same parent and the same arguments, so only the class itself can make
  // them differ.
  ZOTJubParseException_var other = ZOTJubParseException_var::Adopt(new ZOTJubNameNotFinished("'", 0));
  EXPECT_FALSE(e->IsOfSameType(other.get()));
}

TEST(ParseErrors, ThrowInsideAnErrorScopeIsKeptByClassName) {
  // The manager's state is shared by the whole process, so the test resets it before it starts and
  // again at its end, after it has switched the manager off.
  ZOTGoxErrorManager::ResetForTests();
  {
    // The inner block makes the scope end, and its destructor run, before the manager is made
    // unavailable below.
    ZOTGoxErrorScope scope;
    ZOTJubParseException_var e = ZOTJubParseException_var::Adopt(new ZOTJubNotParsable("bad", 2));
    e->Throw();   // returns: the scope keeps it
    std::vector<ZOTWIBError_var> kept;
    // The second argument selects by class name: the one kept error is counted for its own class
    // and gives 0 for another.
    EXPECT_EQ(scope.Manager()->GetKeptErrors(kept, "ZOTJubNotParsable"), 1);
    EXPECT_EQ(scope.Manager()->GetKeptErrors(kept, "ZOTJubLexOverflow"), 0);
  }
  // With no manager to keep the error, the same Throw call no longer returns but leaves by a C++
  // exception.
  ZOTGoxErrorManager::SetAvailable(false);
  ZOTJubParseException_var e = ZOTJubParseException_var::Adopt(new ZOTJubNotParsable("bad", 2));
  EXPECT_THROW(e->Throw(), ZOTErrorException);
  ZOTGoxErrorManager::ResetForTests();
}

}  // namespace
