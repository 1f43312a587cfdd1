// Syntax colouring: the highlighting scanner's pieces, the re-typing of identifiers, selections,
// the fatal scanner errors and the process-wide current context.
#include "EngineParseTestSupport.h"

#include "ZOTJubContextForHighlighting.h"
#include "ZOTJubType.h"
#include "ZOTJubTypeDictionary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// "start end category text" records, joined by " | ".
std::string Records(const ZOTJubContextForHighlighting& context) {
  // The separator goes in front of each record but the first, so an empty context gives "". The
  // text comes after its own blank: a piece that is one space ends as "1 2 11  ", with two blanks.
  std::string out;
  for (void* p : context.GetTokens()) {
    const auto* r = static_cast<const ZOTJubTokenForHighlighting*>(p);
    if (!out.empty()) out += " | ";
    out += std::to_string(r->Start()) + " " + std::to_string(r->End()) + " " + std::to_string(r->Category()) + " " +
           r->Text().ConvertToUTF8();
  }
  return out;
}

// A new context for each call keeps the libraries included by one text from colouring the next.
// The check is an EXPECT because an ASSERT cannot be used in a function that returns a value;
// after a failure the records are still returned.
std::string Colour(const std::string& text) {
  ZOTJubContextForHighlighting context;
  EXPECT_EQ(context.ComputeTokens(text), S_OK) << text;
  return Records(context);
}

// A type whose descriptor declares the base "ZOTKbeConcept", and one that is a kind of "Unit".
class ConceptTestType : public ZOTJubTypeImpl {
  ZOT_DECLARE_CLASS(ConceptTestType);
  using ZOTJubTypeImpl::ZOTJubTypeImpl;
};
// The base is named only in the descriptor: the C++ class derives straight from ZOTJubTypeImpl.
// "Wheel", made from this class, is coloured 10, where the predefined "Length" is coloured 9.
ZOT_DEFINE_CLASS(ConceptTestType, 1,
                 fct_RetrieveMetaObject("ZOTKbeConcept", 1, ZOTJubTypeImpl::MetaObject(), "ZOTNull", "Tests", 0),
                 "ZOTNull", "Tests")
class UnitTestType : public ZOTJubTypeImpl {
  ZOT_DECLARE_CLASS(UnitTestType);
  using ZOTJubTypeImpl::ZOTJubTypeImpl;
};
// "inch", made from this class, keeps the identifier colour 4 in the cases below, alone as well as
// after "1 ".
ZOT_DEFINE_CLASS(UnitTestType, 1, fct_RetrieveMetaObject("Unit", 1, ZOTJubTypeImpl::MetaObject(), "ZOTNull", "Tests", 0),
                 "ZOTNull", "Tests")

class Highlighting : public EngineParseTest {
protected:
  void SetUp() override {
    EngineParseTest::SetUp();
    ZOTJubTypeDictionary* dictionary = ZOTJubTypeDictionary::Current();
    // Adding only what is missing lets this run before every test, whether or not the dictionary
    // still holds the types of an earlier one.
    if (!dictionary->Find("Wheel"))
      dictionary->Add(ZOTMakeNew<ConceptTestType>("Wheel", "Wheel", nullptr, ZOTJubValueKind::Object).get());
    if (!dictionary->Find("inch"))
      dictionary->Add(ZOTMakeNew<UnitTestType>("inch", "inch", nullptr, ZOTJubValueKind::None).get());
  }
};

struct ColourCase {
  const char* text;
  const char* records;
};

// The parameter interface is mixed into the fixture, so that these cases and the plain tests below
// share one set-up.
class HighlightingPieces : public Highlighting, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(HighlightingPieces, ColourEveryPieceOfTheText) { EXPECT_EQ(Colour(GetParam().text), GetParam().records); }

// Offsets count characters, not bytes: "é" takes one place, and so does a CR LF pair. The "." and
// "->" marks give no record and leave a gap ("a.b" jumps from 1 to 2), while "::" gives two. An
// unfinished string gets a closing quote in its text but not in its end offset; an unfinished
// comment falls apart into single pieces. "mm" is 8 right after a number, but 4 after a blank.
INSTANTIATE_TEST_SUITE_P(
    Texts, HighlightingPieces,
    ::testing::Values(
        ColourCase{"", ""},
        ColourCase{"2mm", "0 1 6 2 | 1 3 8 mm"},
        ColourCase{"2 mm", "0 1 6 2 | 1 2 11   | 2 4 4 mm"},
        ColourCase{"then(", "0 4 4 then | 4 5 11 ("},
        ColourCase{"if (a)", "0 2 0 if | 2 3 11   | 3 4 11 ( | 4 5 4 a | 5 6 11 )"},
        ColourCase{"A::B", "0 1 4 A | 1 2 11 : | 2 3 11 : | 3 4 4 B"},
        ColourCase{"a.b", "0 1 4 a | 2 3 4 b"},
        ColourCase{"a->b", "0 1 4 a | 3 4 4 b"},
        ColourCase{"/* x", "0 1 11 / | 1 2 11 * | 2 3 11   | 3 4 4 x"},
        ColourCase{"/* x */y", "0 7 2 /* x */ | 7 8 4 y"},
        ColourCase{"// c\nx", "0 4 2 // c | 4 5 11 \n | 5 6 4 x"},
        ColourCase{"\"a\\\"b\"", "0 6 1 \"a\\\"b\""},
        ColourCase{"\"a\\\\\"b", "0 5 1 \"a\\\\\" | 5 6 4 b"},
        ColourCase{"\"ab", "0 3 1 \"ab\""},
        ColourCase{"'x'y", "0 3 1 'x' | 3 4 4 y"},
        ColourCase{"`a b`", "0 5 4 `a b`"},
        ColourCase{"a\r\nb", "0 1 4 a | 1 2 11 \n | 2 3 4 b"},
        ColourCase{"x or y", "0 1 4 x | 1 2 11   | 2 4 3 or | 4 5 11   | 5 6 4 y"},
        ColourCase{"and(", "0 3 3 and | 3 4 11 ("},
        ColourCase{"for x inside L", "0 3 0 for | 3 4 11   | 4 5 4 x | 5 6 11   | 6 12 0 inside | 12 13 11   | 13 14 4 L"},
        ColourCase{"a<=b", "0 1 4 a | 1 3 5 <= | 3 4 4 b"},
        ColourCase{"{x;}", "0 1 7 { | 1 2 4 x | 2 3 11 ; | 3 4 7 }"},
        ColourCase{"true 1.5e3", "0 4 6 true | 4 5 11   | 5 10 6 1.5e3"},
        ColourCase{"#Exp", "0 4 4 #Exp"},
        ColourCase{"x?", "0 1 4 x | 1 2 4 ?"},
        ColourCase{"PI", "0 2 6 PI"},
        ColourCase{"Length", "0 6 9 Length"},
        ColourCase{"Wheel", "0 5 10 Wheel"},
        ColourCase{"inch", "0 4 4 inch"},
        ColourCase{"1 inch", "0 1 6 1 | 1 2 11   | 2 6 4 inch"},
        ColourCase{"PI PI", "0 2 6 PI | 2 3 11   | 3 5 6 PI"},
        ColourCase{"include \"Lib\"\nLib", "0 7 0 include | 7 8 11   | 8 13 1 \"Lib\" | 13 14 11 \n | 14 17 13 Lib"},
        ColourCase{"\xC3\xA9+x", "0 1 4 \xC3\xA9 | 1 2 11 + | 2 3 4 x"},
        ColourCase{"\xFF+x", "0 1 4 \xFF | 1 2 11 + | 2 3 4 x"},
        ColourCase{"\"\xC3\xA9\r\n\" x", "0 4 1 \"\xC3\xA9\r\n\" | 4 5 11   | 5 6 4 x"}));

TEST_F(Highlighting, EmptyTextLeavesTheOffsetAtZero) {
  ZOTJubContextForHighlighting context;
  ASSERT_EQ(context.ComputeTokens("a b"), S_OK);
  // The count is read through the class, not through this context, so what "a b" left there has to
  // be gone after the empty text.
  EXPECT_EQ(ZOTJubContextForHighlighting::_NbChars, 3);
  ASSERT_EQ(context.ComputeTokens(""), S_OK);
  EXPECT_TRUE(context.GetTokens().IsEmpty());
  EXPECT_EQ(ZOTJubContextForHighlighting::_NbChars, 0);
}

TEST_F(Highlighting, ALiteralLongerThanTheScannerBufferIsOnePiece) {
  // The two quotes make 40002 characters; the blank takes 40002 to 40003, so "x" starts at 40003.
  // The list counts from 1, which makes [3] the last piece.
  const std::string literal = "\"" + std::string(40000, 'a') + "\"";
  ZOTJubContextForHighlighting context;
  ASSERT_EQ(context.ComputeTokens(literal + " x"), S_OK);
  ASSERT_EQ(context.GetTokens().Size(), 3);
  const auto* first = static_cast<ZOTJubTokenForHighlighting*>(context.GetTokens()[1]);
  EXPECT_EQ(first->End(), 40002);
  EXPECT_EQ(first->Text().ConvertToUTF8(), literal);
  EXPECT_EQ(static_cast<ZOTJubTokenForHighlighting*>(context.GetTokens()[3])->Start(), 40003);
}

TEST_F(Highlighting, APieceBeyondTheBufferEndsTheComputationWithTheRecordsMadeSoFar) {
  ZOTJubContextForHighlighting context;
  // The scanner reports the fatal error on standard output, so the output is captured to check the
  // message. Unlike the long literal above, a comment of this length does fail.
  testing::internal::CaptureStdout();
  EXPECT_EQ(context.ComputeTokens("a /* " + std::string(20000, 'x') + " */ b"), E_FAIL);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "fatal error during highlighting lexer\n");
  EXPECT_EQ(Records(context), "0 1 4 a | 1 2 11  ");
  // The context computes the next text as usual.
  ASSERT_EQ(context.ComputeTokens("b"), S_OK);
  EXPECT_EQ(Records(context), "0 1 4 b");
}

TEST_F(Highlighting, WithoutTypeDictionaryTheFirstUnknownNameRaisesTheNullHandleError) {
  ZOTJubContextForHighlighting context;
  // "PI" is settled before the dictionary is consulted, but "x" needs a look-up and raises. The
  // records up to the blank before "x" remain; "x" itself has none.
  context.SetDictionaryForTypes(nullptr);
  EXPECT_EQ(context.ComputeTokens("PI + 1"), S_OK);   // constants need no dictionary
  EXPECT_THROW(context.ComputeTokens("1 + x"), ZOTErrorException);
  EXPECT_EQ(Records(context), "0 1 6 1 | 1 2 11   | 2 3 11 + | 3 4 11  ");
}

TEST_F(Highlighting, IncludedLibrariesKeepTheirColourInLaterTexts) {
  ZOTJubContextForHighlighting context;
  // The second text replaces the records of the first, but the library names stay with the
  // context: "Lib" is 13 there, not the 4 of an unknown name.
  ASSERT_EQ(context.ComputeTokens("include \"Lib\""), S_OK);
  ASSERT_EQ(context.ComputeTokens("Lib::f(1)"), S_OK);
  EXPECT_EQ(Records(context), "0 3 13 Lib | 3 4 11 : | 4 5 11 : | 5 6 4 f | 6 7 11 ( | 7 8 6 1 | 8 9 11 )");
}

TEST_F(Highlighting, NamesAreClassifiedAgainInEachComputationWithTheSameColours) {
  ZOTJubContextForHighlighting context;
  // Repeating the text on one context would show a colour that depends on what an earlier
  // computation left behind.
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(context.ComputeTokens("Length PI Wheel Length"), S_OK);
    EXPECT_EQ(Records(context), "0 6 9 Length | 6 7 11   | 7 9 6 PI | 9 10 11   | 10 15 10 Wheel | 15 16 11   | 16 22 9 Length");
  }
}

TEST_F(Highlighting, SelectionsMarkEveryOccurrenceWithoutOverlap) {
  ZOTJubContextForHighlighting context;
  // The search goes on after the end of a match: in "aaa" the match at 0 to 2 leaves a single "a",
  // too short for a second "aa". Each call replaces the records of the one before.
  context.ComputeTokensFromSelection("abab", "ab");
  EXPECT_EQ(Records(context), "0 2 12 ab | 2 4 12 ab");
  context.ComputeTokensFromSelection("aaa", "aa");
  EXPECT_EQ(Records(context), "0 2 12 aa");
  // Offsets are in characters here too: the "x" at bytes 2 and 5 are reported at 1 and 3.
  context.ComputeTokensFromSelection("\xC3\xA9x\xC3\xA9x", "x");
  EXPECT_EQ(Records(context), "1 2 12 x | 3 4 12 x");
  // An empty selection marks nothing, rather than matching at every place.
  context.ComputeTokensFromSelection("abc", "");
  EXPECT_EQ(Records(context), "");
  context.ComputeTokensFromSelection("abc", "d");
  EXPECT_EQ(Records(context), "");
}

TEST_F(Highlighting, CopiesShareTheRecords) {
  auto* context = new ZOTJubContextForHighlighting();
  ASSERT_EQ(context->ComputeTokens("a 1"), S_OK);
  ZOTJubContextForHighlighting copy(*context);
  ZOTJubContextForHighlighting assigned;
  // The target holds a record of its own first, so the assignment has to replace it and not add to
  // it.
  ASSERT_EQ(assigned.ComputeTokens("z"), S_OK);
  assigned = copy;
  context->Release();   // the copies keep their references
  EXPECT_EQ(Records(copy), "0 1 4 a | 1 2 11   | 2 3 6 1");
  EXPECT_EQ(Records(assigned), Records(copy));
  // Assigning through the alias is a self-assignment, which must not lose the shared records.
  ZOTJubContextForHighlighting& same = assigned;
  assigned = same;
  EXPECT_EQ(Records(assigned), Records(copy));
}

TEST_F(Highlighting, ADestroyedContextNoLongerReceivesRecords) {
  {
    ZOTJubContextForHighlighting context;
    ASSERT_EQ(context.ComputeTokens("x"), S_OK);
  }
  // The current context went with its destruction: nothing is written through it.
  ZOTJubContextForHighlighting::AddTokenToCurrentContext(0, 1, 4, "y");
  // Constructing a context does not make it the current one, so the second call finds no receiver
  // either.
  ZOTJubContextForHighlighting other;
  ZOTJubContextForHighlighting::AddTokenToCurrentContext(0, 1, 4, "y");
  EXPECT_TRUE(other.GetTokens().IsEmpty());
}

TEST_F(Highlighting, AddTokenRetypesIdentifiersOnly) {
  ZOTJubContextForHighlighting context;
  // A null token is ignored. "PI" and "mm" arrive as identifiers (4) and become 6 and 8, while the
  // "PI" given as a comment (2) keeps its category.
  context.AddToken(nullptr);
  context.AddToken(new ZOTJubTokenForHighlighting(0, 2, 4, "PI"));
  context.AddToken(new ZOTJubTokenForHighlighting(2, 4, 4, "mm"));
  context.AddToken(new ZOTJubTokenForHighlighting(4, 6, 2, "PI"));
  EXPECT_EQ(Records(context), "0 2 6 PI | 2 4 8 mm | 4 6 2 PI");
  EXPECT_EQ(context.GetTokenTypeForID("Length"), 9);
}

}  // namespace
