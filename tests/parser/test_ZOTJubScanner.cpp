// The main scanner: classification of names, keywords by context, numbers, literals, offsets,
// lines and the buffer limit.
#include "ZOTJubParseRun.h"
#include "ZOTJubRecordingContext.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Most of these tests run the scanner without the grammar and compare each token's class and
// spelling, its byte position, its line and the calls made on the context. Tokens flattens a dump
// into one string for the tables, while other tests call NextToken themselves until it returns 0.
// A name's class depends on what follows it and on the context's switches, so the same word can
// give different tokens. The tests of an oversized token and of an unconvertible number use
// ParseText, because there the whole pass has to fail.
struct ScanCase {
  const char* text;
  const char* tokens;   // ZOTJubDumpTokens lines without the final END, joined by " | "
};

std::string Tokens(ZOTJubRecordingContext& context, const std::string& text) {
  std::string dump = ZOTJubDumpTokens(context, text);
  std::string out;
  std::size_t start = 0;
  // The loop counts on the dump's closing END line. Without it, find would return npos, end + 1
  // would wrap to 0 and the dump would be read again from its start.
  for (;;) {
    const std::size_t end = dump.find('\n', start);
    const std::string line = dump.substr(start, end - start);
    if (line == "END") break;
    if (!out.empty()) out += " | ";
    out += line;
    start = end + 1;
  }
  return out;
}

class ScannerClassification : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScannerClassification, GivesTheTokensOfTheText) {
  ZOTJubRecordingContext context;
  EXPECT_EQ(Tokens(context, GetParam().text), GetParam().tokens) << GetParam().text;
}

// Blanks may stand between a name and the operator that classifies it, but a tab or newline may
// not: "x  = 1" gives ASSIGNNAME, "x\t= 1" IDENT. Before "(", if stays a keyword while for and
// while become call names. Digits after a dot belong to the name, so a.1.2.x splits only before x.
// Section words need their exact case, unlike let. An exponent sign without digits is left out of
// the number: "1.5E+" gives 1.5E and then +.
INSTANTIATE_TEST_SUITE_P(
    OrdinaryContext, ScannerClassification,
    ::testing::Values(
        ScanCase{"a\\b.1\\c = 3mm", "ASSIGNNAME a\\b.1\\c | '=' = | INTNUM 3 | IDENT mm"},
        ScanCase{"if (", "IF if | '(' ("},
        ScanCase{"IF(", "IF IF | '(' ("},
        ScanCase{"for(", "CALLNAME for | '(' ("},
        ScanCase{"while (x", "CALLNAME while | '(' ( | IDENT x"},
        ScanCase{"x = 1", "ASSIGNNAME x | '=' = | INTNUM 1"},
        ScanCase{"x == 1", "IDENT x | EQ == | INTNUM 1"},
        ScanCase{"x => y", "IDENT x | IMPLY => | IDENT y"},
        ScanCase{"a.b", "OBJNAME a | ARROW . | IDENT b"},
        ScanCase{"a.1 .", "OBJNAME a.1 | ARROW ."},
        ScanCase{"a->b", "OBJNAME a | ARROW -> | IDENT b"},
        ScanCase{"x\t= 1", "IDENT x | '=' = | INTNUM 1"},
        ScanCase{"x\n= 1", "IDENT x | '=' = | INTNUM 1"},
        ScanCase{"x  = 1", "ASSIGNNAME x | '=' = | INTNUM 1"},
        ScanCase{"#", "IDENT #"},
        ScanCase{"a#b", "IDENT a | IDENT #b"},
        ScanCase{"L::f(", "SCOPENAME L | SCOPE :: | CALLNAME f | '(' ("},
        ScanCase{"a[1]", "INDEXNAME a | '[' [ | INTNUM 1 | ']' ]"},
        // A classified name gives back the blanks and the operator after it, whatever their count.
        ScanCase{"ab   == c", "IDENT ab | EQ == | IDENT c"},
        ScanCase{"a\\b  => c", "PATHNAME a\\b | IMPLY => | IDENT c"},
        ScanCase{"a\\b   = 1", "ASSIGNNAME a\\b | '=' = | INTNUM 1"},
        ScanCase{"a.1.2  .x", "OBJNAME a.1.2 | ARROW . | IDENT x"},
        ScanCase{"a.1.2.x", "OBJNAME a.1.2 | ARROW . | IDENT x"},
        ScanCase{"ab  ->b", "OBJNAME ab | ARROW -> | IDENT b"},
        ScanCase{"N  ::x", "SCOPENAME N | SCOPE :: | IDENT x"},
        ScanCase{"a\\b::x", "SCOPENAME a\\b | SCOPE :: | IDENT x"},
        ScanCase{"xy   [2", "INDEXNAME xy | '[' [ | INTNUM 2"},
        ScanCase{"f   (1)", "CALLNAME f | '(' ( | INTNUM 1 | ')' )"},
        ScanCase{"if  (x", "IF if | '(' ( | IDENT x"},
        ScanCase{"ab=>c", "IDENT ab | IMPLY => | IDENT c"},
        ScanCase{"1.5E", "REALNUM 1.5E"},
        ScanCase{"1.5E+", "REALNUM 1.5E | '+' +"},
        ScanCase{"12e", "REALNUM 12e"},
        ScanCase{"1.x", "REALNUM 1. | IDENT x"},
        ScanCase{".5", "REALNUM .5"},
        ScanCase{"#Exp #exp #EXP", "HEXP #Exp | IDENT #exp | IDENT #EXP"},
        ScanCase{"LeT", "LET LeT"},
        ScanCase{"concept", "IDENT concept"},
        ScanCase{"include", "INCLUDE include"},
        ScanCase{"_ab", "IDENT _ | IDENT ab"},
        ScanCase{"a\\12", "IDENT a | IDENT \\ | INTNUM 12"},
        ScanCase{"!", "IDENT !"},
        ScanCase{"true == x", "IDENT true | EQ == | IDENT x"},
        ScanCase{"true = x", "ASSIGNNAME true | '=' = | IDENT x"},
        ScanCase{"TRUE false", "BOOLLIT TRUE | BOOLLIT false"},
        ScanCase{"#Real(", "CALLNAME #Real | '(' ("},
        ScanCase{"\"x\\\"y\" 'a''b'", "STRINGLIT x\"y | STRINGLIT a | STRINGLIT b"},
        ScanCase{"`a b`", "PATHNAME a b"},
        ScanCase{"a // note\nb", "IDENT a | IDENT b"},
        ScanCase{"a /* x\n */ b", "IDENT a | IDENT b"},
        ScanCase{"x % y", "IDENT x | IDENT % | IDENT y"},
        ScanCase{"a <> b <= c >= d ** e", "IDENT a | NE <> | IDENT b | LE <= | IDENT c | GE >= | IDENT d | POWER ** | IDENT e"},
        ScanCase{"12\\ab", "PATHNAME 12\\ab"}));

TEST(Scanner, ConceptWordsAndBracketsFollowTheContext) {
  ZOTJubRecordingContext kbe;
  kbe.kbeContext = 1;
  // In this context a name before "[" stays IDENT, where the ordinary table gives INDEXNAME.
  EXPECT_EQ(Tokens(kbe, "concept a[ condition ("),
            "CONCEPT concept | IDENT a | '[' [ | CONDITION condition | '(' (");
  ZOTJubRecordingContext ordinary;
  // Here condition is a plain IDENT even before "(", unlike f in "f   (1)", which becomes a
  // CALLNAME.
  EXPECT_EQ(Tokens(ordinary, "ondemand condition ("), "IDENT ondemand | IDENT condition | '(' (");
  // The same context can be switched between scans, since each Tokens call starts a new one.
  // kbeFormula is enough to make ondemand a keyword, and with includeEnabled at 0 include is an
  // ordinary name.
  ordinary.kbeFormula = 1;
  ordinary.includeEnabled = 0;
  EXPECT_EQ(Tokens(ordinary, "ondemand include"), "ONDEMAND ondemand | IDENT include");
}

TEST(Scanner, ControlKeywordsOnlyWhereOffered) {
  ZOTJubRecordingContext context;
  EXPECT_EQ(Tokens(context, "break exit"), "BREAK break | EXIT exit");
  // continue is not in the list, so it keeps its keyword token while the other two become names.
  context.unavailableKeywords = {"break", "exit"};
  EXPECT_EQ(Tokens(context, "break exit continue"), "IDENT break | IDENT exit | CONTINUE continue");
}

TEST(Scanner, TellsTheContextAboutDeclarationsAndIntegers) {
  ZOTJubRecordingContext context;
  // The tokens are dropped; what counts is the calls left on the context. IntegerDetected is
  // expected once, for 3, because 2.5 and 4e1 are reals.
  Tokens(context, "let x = 3 2.5 4e1");
  EXPECT_EQ(context.Joined(" "), "StartVariableDeclaration() DeclarationWithAffectation() IntegerDetected()");
}

// The offset of each token's name record in the masked text; -1 for a token without one.
std::vector<int> Positions(ZOTJubRecordingContext& context, const std::string& text) {
  // The pools are declared before the run so that they outlive it; the values read below point at
  // records in them.
  ZOTJubParserPools::Scope pools;
  std::istringstream input(text);
  ZOTJubParseRun run(context, input);
  std::vector<int> positions;
  for (;;) {
    // A new value for each token, so that a token without a record cannot show the record of the
    // one before.
    ZOTJubCppParseType v;
    if (run.NextToken(&v) == 0) break;
    positions.push_back(v.tool_ ? v.tool_->position_ : -1);
  }
  return positions;
}

// ef is expected at 11: six bytes up to and including the tab, then five for the block comment.
// The newline at 18 ends the line comment and puts gh at 19.
TEST(Scanner, PositionsCountBytesOfTheMaskedText) {
  ZOTJubRecordingContext context;
  // The line comment counts like every other skipped character.
  EXPECT_EQ(Positions(context, "ab cd\t/*x*/ef // c\ngh"), (std::vector<int>{0, 3, 11, 19}));
  // The last name starts at 19 and has two bytes, so the column ends at 21, the length of the
  // text.
  EXPECT_EQ(context.column_, 21);
}

TEST(Scanner, AClassifiedNameKeepsItsPositionAndTheOperatorsAfterIt) {
  ZOTJubRecordingContext context;
  // The scanner looks past a name to classify it and must give those bytes back. Otherwise c would
  // not be at 6, after two blanks, "=" and one more blank, nor d at 11, right behind the arrow at
  // 9.
  EXPECT_EQ(Positions(context, "ab  = c  ->d  (e"), (std::vector<int>{0, -1, 6, -1, 11, -1, 15}));
  EXPECT_EQ(context.column_, 16);
}

TEST(Scanner, CountsLinesInCommentsAndLiterals) {
  ZOTJubRecordingContext context;
  ZOTJubParserPools::Scope pools;
  std::istringstream input("a /* 1\n2 */ b 'x\ny' c");
  ZOTJubParseRun run(context, input);
  std::vector<int> lines;
  for (;;) {
    ZOTJubCppParseType v;
    const int code = run.NextToken(&v);
    if (code == 0) break;
    lines.push_back(code == 326 ? context.literalLine_ : v.line_);
  }
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 3}));
}

TEST(Scanner, LineOfATokenDiscountsOffsetAndTare) {
  ZOTJubRecordingContext context;
  ZOTJubParserPools::Scope pools;
  std::istringstream input("a\nb\nc\nd");
  ZOTJubParseRun run(context, input);
  ZOTJubCppParseType v;
  // One token on each of four lines; the calls of Lineno below all start from this position.
  for (int i = 0; i < 4; ++i) run.NextToken(&v);   // the scanner is on line 4
  context.tare_ = 2;
  context.lineOffset_ = 0;
  EXPECT_EQ(context.Lineno(0), 4);   // no offset: the scanner's line whatever the tare
  context.lineOffset_ = 1;
  EXPECT_EQ(context.Lineno(0), 2);   // 4 - 1 - 2 + 1
  context.tare_ = 0;
  EXPECT_EQ(context.Lineno(0), 3);   // 4 - 1
  // Lineno also stores what it computed, here the 3 of the call just above.
  EXPECT_EQ(context.lastComputedLine_, 3);
  // With use-last, the last token line stored (one report late) wins.
  EXPECT_EQ(context.Lineno(1), context.lastTokenLine_);
  EXPECT_EQ(context.lastTokenLine_, 3);
}

TEST(Scanner, UnfinishedBlockCommentRunsToTheEnd) {
  ZOTJubRecordingContext context;
  // The open comment swallows b and c without giving a token for them, and the scan still reaches
  // its normal end.
  EXPECT_EQ(Tokens(context, "a /* b c"), "IDENT a");
}

TEST(Scanner, TokenBeyondTheBufferEndsThePassWithTheOverflowMessage) {
  ZOTJubRecordingContext context;
  // The section before the comment is complete, so the failure can only come from the comment, a
  // single token of over 17000 characters.
  const std::string text = "#Exp f() : #Real { 1 } // " + std::string(17000, '_');
  // The message goes to standard output, so the capture has to start before the parse.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(context.ParseText(text));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "fatal error: input buffer overflow, can't enlarge buffer because scanner uses REJECT\n");
  EXPECT_EQ(context.lastLexicalFailure, "input buffer overflow, can't enlarge buffer because scanner uses REJECT");
  // A token that fits is read.
  ZOTJubRecordingContext fits;
  // The same text with 16000 characters passes, which places the limit between the two lengths.
  EXPECT_TRUE(fits.ParseText("#Exp f() : #Real { 1 } // " + std::string(16000, '_')));
}

TEST(Scanner, UnconvertibleNumberFailsThePass) {
  ZOTJubRecordingContext context;
  // A 1 followed by 400 zeros is 1e400, beyond the largest double of about 1.8e308.
  EXPECT_FALSE(context.ParseText("#Exp f() : #Real { 1" + std::string(400, '0') + " }"));
  EXPECT_EQ(context.CallsNamed("StoreNotParsable").size(), 1u);
}

}  // namespace
