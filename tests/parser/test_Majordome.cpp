// The Majordome: masking of strings, comments and back-quoted names, the constants and names it
// keeps by position, name decoding, local variables and block scopes, and included libraries.
#include "ZOTJubMajordome.h"
#include "../function/FakeFormalVariable.h"

#include "ZOTGoxErrorManager.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubParseErrors.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubRecordingContext.h"
#include "ZOTMsgCatalog.h"
#include "ZOTWibIncludesSourceGeneric.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// Plain UTF-8 strings compare byte by byte and print readably when a check fails.
Texts ToTexts(const ZOTListValZOTUnicodeString& list) {
  Texts out;
  for (const ZOTUnicodeString& s : list) out.push_back(s.ConvertToUTF8());
  return out;
}

// Masks text with m: the error (null when none) and the masked text.
struct Masked {
  ZOTJubParseException_var error;
  std::string text;
};

// PreprocessString returns a raw error, or null. Adopt takes over its reference without adding
// one, which the reference count of 1 checked in the masking test relies on. The masked text is
// filled in on failure as well.
Masked Mask(ZOTJubMajordome& m, const std::string& text) {
  ZOTUnicodeString masked;
  Masked out;
  out.error = ZOTJubParseException_var::Adopt(m.PreprocessString(ZOTUnicodeString(text), masked));
  out.text = masked.ConvertToUTF8();
  return out;
}

// ---- masking --------------------------------------------------------------------------------

struct MaskCase {
  const char* label;
  std::string text;
  std::string masked;
  // Constants are kept without their quotes. An escaped quote or backslash is reduced to the
  // character itself; other escapes, such as a backslash before "n", keep their backslash.
  Texts constants;
  // Names keep both back quotes, and an unfinished name gets its closing one: "`abc" is kept as
  // "`abc`".
  Texts names;
  std::vector<int> positions;
  const char* errorClass;   // null: no error
  // For an open string this is its content, or the opening quote when there is no content; for an
  // open name, the name with both back quotes; for an open comment, nothing.
  std::string errorText;
  // Counted from 0, and taken where the unfinished construct opens: in "OpenStringLine" two line
  // feeds come before the quote, so the line is 2 although the string runs on to the next line.
  int errorLine;
};

// The test framework finds this overload by argument type and prints the label instead of the raw
// bytes of the case.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.label; }

class Masking : public ::testing::TestWithParam<MaskCase> {};

// Opens up inherited members for the tests through using-declarations; the behaviour of the
// Majordome is not changed.
class TestMajordome : public ZOTJubMajordome {
public:
  using ZOTJubMajordome::GetCurrentPath;
  using ZOTJubMajordome::GetListPosOfStackParms;
  using ZOTJubMajordome::ReadLibraries;
  const ZOTIWibIncludesSource_var& Source() { return IncludesSource(); }
  // Looks at the member directly. Going through IncludesSource() could make the resolver, and the
  // answer would then be true because of the question.
  bool HasSource() const { return !includesSource_.IsNull(); }
};

TEST_P(Masking, MaskedTextConstantsNamesAndError) {
  const MaskCase& c = GetParam();
  TestMajordome m;
  const Masked r = Mask(m, c.text);
  EXPECT_EQ(r.text, c.masked);
  EXPECT_EQ(ToTexts(m.GetConstants()), c.constants);
  EXPECT_EQ(ToTexts(m.GetQuotedNames()), c.names);
  // Names are recorded at the offset of their opening back quote.
  std::vector<int> positions;
  for (int p : m.GetListPosOfStackParms()) positions.push_back(p);
  EXPECT_EQ(positions, c.positions);
  for (int p : positions) EXPECT_EQ(c.text[static_cast<std::size_t>(p)], '`');
  if (!c.errorClass) {
    // The message is evaluated only when the check fails, so IsA() is not called on a null error.
    EXPECT_FALSE(r.error) << r.error->IsA();
    // Every byte keeps its place: the scanner's offsets are the text's offsets.
    EXPECT_EQ(r.text.size(), c.text.size());
  } else {
    // Stops the test here when there is no error, since the lines below dereference it.
    ASSERT_TRUE(r.error);
    EXPECT_STREQ(r.error->IsA(), c.errorClass);
    EXPECT_EQ(r.error->GetParseError()->GetMessage().ConvertToUTF8(), c.errorText);
    EXPECT_EQ(r.error->GetParseError()->GetLine(), c.errorLine);
    // Mask adopted the only reference: a higher count would mean that the Majordome still holds
    // the error or that a reference leaked.
    EXPECT_EQ(r.error->RefCount(), 1u);
  }
}

const char* const StringNotFinished = "ZOTJubStringNotFinished";
const char* const NameNotFinished = "ZOTJubNameNotFinished";
const char* const CommentNotFinished = "ZOTJubCommentNotFinished";

// Masking works on bytes: "é" becomes two underscores. Quotes, comment marks, stars in comments
// and line feeds in strings and comments stay; a carriage return in a comment is masked. A
// back-quoted name becomes "#" and one underscore for each further byte, closing back quote and
// line feeds included, so "`b c`" turns into "#____".
INSTANTIATE_TEST_SUITE_P(
    Majordome, Masking,
    ::testing::Values(
        MaskCase{"Empty", "", "", {}, {}, {}, nullptr, "", 0},
        MaskCase{"PlainTextUnchanged", "a = b/c * 2;\n", "a = b/c * 2;\n", {}, {}, {}, nullptr, "", 0},
        MaskCase{"EscapedQuote", R"("x\"y")", R"("____")", {R"(x"y)"}, {}, {}, nullptr, "", 0},
        MaskCase{"EscapedBackslash", R"("a\\")", R"("___")", {R"(a\)"}, {}, {}, nullptr, "", 0},
        MaskCase{"OtherEscapeKeepsBackslash", R"('a\nb')", R"('____')", {R"(a\nb)"}, {}, {}, nullptr, "", 0},
        MaskCase{"EscapedSingleQuote", R"('it\'s')", R"('_____')", {"it's"}, {}, {}, nullptr, "", 0},
        MaskCase{"DoubleQuoteInSingleQuoted", R"('a"b' x)", R"('___' x)", {R"(a"b)"}, {}, {}, nullptr, "", 0},
        MaskCase{"SingleQuoteInDoubleQuoted", R"("a'b")", R"("___")", {"a'b"}, {}, {}, nullptr, "", 0},
        // Line feeds stay, so that the scanner counts the lines of a literal.
        MaskCase{"LineFeedInString", "'a\nb' c", "'_\n_' c", {"a\nb"}, {}, {}, nullptr, "", 0},
        MaskCase{"EscapedLineFeedInString", "\"a\\\nb\"", "\"__\n_\"", {"a\\\nb"}, {}, {}, nullptr, "", 0},
        MaskCase{"TwoLiteralsInOrder", R"('a' + "bc")", R"('_' + "__")", {"a", "bc"}, {}, {}, nullptr, "", 0},
        MaskCase{"EmptyLiteral", "''", "''", {""}, {}, {}, nullptr, "", 0},
        MaskCase{"MultiByteLiteral", "'\xC3\xA9'", "'__'", {"\xC3\xA9"}, {}, {}, nullptr, "", 0},
        MaskCase{"CommentMarksInString", R"("/*" x)", R"("__" x)", {"/*"}, {}, {}, nullptr, "", 0},
        MaskCase{"BlockCommentKeepsStars", "/* a*b */", "/*__*__*/", {}, {}, {}, nullptr, "", 0},
        MaskCase{"BlockCommentKeepsLineFeeds", "/*a\nb*/x", "/*_\n_*/x", {}, {}, {}, nullptr, "", 0},
        MaskCase{"StarsBeforeTheEnd", "/***/", "/***/", {}, {}, {}, nullptr, "", 0},
        MaskCase{"QuotesInComment", "/* 'a` */", "/*_____*/", {}, {}, {}, nullptr, "", 0},
        MaskCase{"ClosingSlashStartsNothing", "/**/*", "/**/*", {}, {}, {}, nullptr, "", 0},
        MaskCase{"LineComment", "// c'\nx", "//___\nx", {}, {}, {}, nullptr, "", 0},
        MaskCase{"LineCommentWithReturn", "a//x\r\ny", "a//__\ny", {}, {}, {}, nullptr, "", 0},
        MaskCase{"LineCommentToTheEnd", "x // end", "x //____", {}, {}, {}, nullptr, "", 0},
        MaskCase{"SlashBeforeLiteral", R"(a/"b"*c)", R"(a/"_"*c)", {"b"}, {}, {}, nullptr, "", 0},
        MaskCase{"QuotedName", "a `b c` d", "a #____ d", {}, {"`b c`"}, {2}, nullptr, "", 0},
        MaskCase{"QuotedNameWithLineFeed", "`a\nb`", "#____", {}, {"`a\nb`"}, {0}, nullptr, "", 0},
        MaskCase{"QuotedNameHidesQuotes", "`it's` 'v'", "#_____ '_'", {"v"}, {"`it's`"}, {0}, nullptr, "", 0},
        MaskCase{"TwoQuotedNames", "`a`+`bc`", "#__+#___", {}, {"`a`", "`bc`"}, {0, 4}, nullptr, "", 0},
        // Failures: the masked text ends with the closing mark.
        MaskCase{"OpenString", "'abc", "'___'", {"abc"}, {}, {}, StringNotFinished, "abc", 0},
        MaskCase{"OpenEmptyString", "x = \"", "x = \"\"", {""}, {}, {}, StringNotFinished, "\"", 0},
        MaskCase{"OpenStringLine", "a\n\nb = 'x\ny", "a\n\nb = '_\n_'", {"x\ny"}, {}, {}, StringNotFinished, "x\ny", 2},
        MaskCase{"OpenName", "`abc", "#___`", {}, {"`abc`"}, {0}, NameNotFinished, "`abc`", 0},
        MaskCase{"OpenComment", "x\n/* a", "x\n/*__*/", {}, {}, {}, CommentNotFinished, "", 1},
        // The "*" that opens a comment does not close it as well.
        MaskCase{"SlashStarSlash", "/*/", "/*_*/", {}, {}, {}, CommentNotFinished, "", 0},
        MaskCase{"OpenCommentEndingInStar", "/* *", "/*_**/", {}, {}, {}, CommentNotFinished, "", 0}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.label); });

// The scanner reads the masked text: it must see every literal the Majordome kept (one
// STRINGLIT per constant), every back-quoted name as "#" and its underscores inside one name
// token, and no masked byte outside a comment or a literal (a stray "_" would come out as a name
// of its own).
class ScannerAgreement : public ::testing::TestWithParam<const char*> {};

// Scans the masked text of text and checks it against what the Majordome kept.
void ExpectScannerAgrees(const std::string& text) {
  // Masks the text, has the scanner dump the tokens of the result, then counts literals and masked
  // names in the dump. Both counts must equal what the Majordome kept, and no underscore may be
  // left over.
  ZOTJubMajordome m;
  const Masked r = Mask(m, text);
  if (r.error) {
    // The closing mark of the unfinished construct is added: one byte, or "*/" for a comment.
    const std::size_t marks = std::string(r.error->IsA()) == "ZOTJubCommentNotFinished" ? 2 : 1;
    EXPECT_EQ(r.text.size(), text.size() + marks) << text;
    return;   // a failed masking never reaches the scanner
  }
  EXPECT_EQ(r.text.size(), text.size()) << text;
  // The dump has one token per line: its code, then a blank and its text if there is one.
  ZOTJubRecordingContext context;
  std::istringstream tokens(ZOTJubDumpTokens(context, r.text));
  int literals = 0, names = 0;
  for (std::string line; std::getline(tokens, line);) {
    // Only the first blank separates code and text. Without a blank, substr(0, npos) gives the
    // whole line as the code and the text is empty.
    const std::size_t blank = line.find(' ');
    const std::string code = line.substr(0, blank);
    const std::string token = blank == std::string::npos ? "" : line.substr(blank + 1);
    if (code == "STRINGLIT") {
      // The underscores of a literal are its own masked content, so the line is left before the
      // search for stray ones.
      ++literals;
      continue;
    }
    // A masked name is a name token, or a part of a path after a backslash («a\`b`»).
    std::string rest = token;
    // Each "#_" begins one masked name, which is cut out together with its run of underscores.
    // "`a``b`" is masked as "#__#__": the first turn removes three characters, the second the
    // other three, and two names are counted.
    for (std::size_t at; (at = rest.find("#_")) != std::string::npos;) {
      ++names;
      const std::size_t end = rest.find_first_not_of('_', at + 1);
      rest.erase(at, end == std::string::npos ? std::string::npos : end - at);
    }
    // What is left is unmasked text. None of the texts used here contains an underscore of its
    // own, so one found now was put there by the masking.
    EXPECT_EQ(rest.find('_'), std::string::npos) << "masked byte outside a construct in «" << text << "»: " << line;
  }
  // Equal counts matter because constants are handed out by order, not by place: one literal more
  // or less would shift all that follow.
  EXPECT_EQ(literals, m.GetConstants().Size()) << text;
  EXPECT_EQ(names, m.GetQuotedNames().Size()) << text;
}

TEST_P(ScannerAgreement, ScannerSeesWhatTheMaskerKept) { ExpectScannerAgrees(GetParam()); }

// Every text of up to five bytes over the bytes that matter to either side.
TEST(Majordome, ScannerAgreesOnEveryShortText) {
  // Nine bytes: the comment and quote marks, the backslash, both line ends and one ordinary
  // letter. Up to length five that makes 1 + 9 + 81 + 729 + 6561 + 59049 = 66430 texts.
  const std::string alphabet = "/*\"'`\\\n\ra";
  std::vector<std::string> texts = {""};
  for (int length = 1; length <= 5; ++length) {
    // The longer texts are gathered apart, because inserting into the vector during the loop over
    // it would invalidate the iteration. Extending only texts of the previous length makes each
    // text once.
    std::vector<std::string> longer;
    for (const std::string& t : texts)
      if (static_cast<int>(t.size()) == length - 1)
        for (char c : alphabet) longer.push_back(t + c);
    texts.insert(texts.end(), longer.begin(), longer.end());
  }
  for (const std::string& t : texts) ExpectScannerAgrees(t);
}

// Longer texts that mix the constructs, beyond the reach of the exhaustive test: comment marks
// inside strings, quotes inside comments, and line ends inside literals and names.
INSTANTIATE_TEST_SUITE_P(Majordome, ScannerAgreement,
                         ::testing::Values("x = 'a' + \"b\"", R"(s = "x\"y" + 'it\'s')", "/*/ x */ y",
                                           "/**/*b", "a /*a*//b", "a*//*b*/\nc", "//*\nz",
                                           "a//x 'q\r\ny", "x /* 'q */ 'r'", "`a b` = `c` + 1",
                                           "`a` + '`' + \"/*\"", "f('a\nb', `c\nd`)", "/***/ a",
                                           "/* a\n * b\n */ c"));

TEST(Majordome, LineOfAnErrorCountsLineFeedsInsideLiteralsAndNames) {
  ZOTJubMajordome m;
  ZOTJubParseException_var e = Mask(m, "'a\nb' `c\nd`\n/* open").error;
  ASSERT_TRUE(e);
  EXPECT_STREQ(e->IsA(), "ZOTJubCommentNotFinished");
  EXPECT_EQ(e->GetParseError()->GetLine(), 3);
  // And the line feeds of plain text, copied a run at a time.
  const struct {
    const char* text;
    int line;
  } plain[] = {{"a\nb = 1\n\n'open", 3}, {"\n\n\n\n`open", 4}, {"x / y\n/* open", 1}, {"'open", 0}};
  for (const auto& c : plain) {
    // A new Majordome for each text, so that no line count or constant of the previous case plays
    // a part.
    ZOTJubMajordome other;
    ZOTJubParseException_var error = Mask(other, c.text).error;
    ASSERT_TRUE(error) << c.text;
    EXPECT_EQ(error->GetParseError()->GetLine(), c.line) << c.text;
  }
}

// ---- constants and names by position --------------------------------------------------------

TEST(Majordome, ConstantsComeInTextOrderAndStopAtTheLast) {
  ZOTJubMajordome m;
  ASSERT_FALSE(Mask(m, "f('one', \"two\")").error);
  // Each call hands out the next constant and moves on. Past the last one the answer is an empty
  // string, call after call, which cannot be told from an empty literal.
  EXPECT_EQ(m.GetCurrentConstant(), ZOTUnicodeString("one"));
  EXPECT_EQ(m.GetCurrentConstant(), ZOTUnicodeString("two"));
  EXPECT_EQ(m.GetCurrentConstant(), ZOTUnicodeString());
  EXPECT_EQ(m.GetCurrentConstant(), ZOTUnicodeString());
  // A new pass starts from the first constant again.
  ASSERT_FALSE(Mask(m, "'three'").error);
  EXPECT_EQ(m.GetCurrentConstant(), ZOTUnicodeString("three"));
  EXPECT_EQ(m.GetCurrentConstant(), ZOTUnicodeString());
}

TEST(Majordome, NoConstantBeforePreprocessing) {
  ZOTJubMajordome m;
  EXPECT_EQ(m.GetCurrentConstant(), ZOTUnicodeString());
}

// The name as the scanner would give it and its offset, with the answers expected: decoded is the
// name without its back quotes, real the name with them. When nothing is decoded, both are the
// name as given.
struct DecodeCase {
  const char* label;
  const char* name;
  int position;
  ZOTJub::Boolean found;
  const char* decoded;
  const char* real;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.label; }

class Decoding : public ::testing::TestWithParam<DecodeCase> {};

// "x = `my name` + `b`": names recorded at offsets 4 and 16.
TEST_P(Decoding, MaskedNamesAtRecordedPositions) {
  const DecodeCase& c = GetParam();
  TestMajordome m;
  // The first name takes the nine bytes 4 to 12 and " + " the next three, which puts the second
  // back quote at 16.
  const Masked r = Mask(m, "x = `my name` + `b`");
  ASSERT_FALSE(r.error);
  ASSERT_EQ(r.text, "x = #________ + #__");
  ZOTUnicodeString decoded;
  // A false answer still fills decoded, with the name unchanged, so a caller can use it either
  // way.
  EXPECT_EQ(m.DecodeParameterName(c.name, c.position, decoded), c.found);
  EXPECT_EQ(decoded, ZOTUnicodeString(c.decoded));
  EXPECT_EQ(m.GetRealName(c.name, c.position), ZOTUnicodeString(c.real));
}

// Decoding needs both a recorded position and a name that starts with "#_". Each refused case
// breaks one of the two: "#__" at 5 has the wrong position, while "#a" at 4 has the right one but
// is not a masked name.
INSTANTIATE_TEST_SUITE_P(
    Majordome, Decoding,
    ::testing::Values(DecodeCase{"First", "#________", 4, ZOTJub::True, "my name", "`my name`"},
                      DecodeCase{"Second", "#__", 16, ZOTJub::True, "b", "`b`"},
                      DecodeCase{"UnrecordedPosition", "#__", 5, ZOTJub::False, "#__", "#__"},
                      DecodeCase{"PlainNameAtRecordedPosition", "x", 4, ZOTJub::False, "x", "x"},
                      DecodeCase{"HashAlone", "#", 4, ZOTJub::False, "#", "#"},
                      DecodeCase{"HashNameNotMasked", "#a", 4, ZOTJub::False, "#a", "#a"},
                      DecodeCase{"PlainName", "x", 0, ZOTJub::False, "x", "x"}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.label); });

TEST(Majordome, CurrentPathOnlyAtRecordedPositions) {
  TestMajordome m;
  // The path comes back with its back quotes and its backslash untouched. Offset 3 lies inside the
  // name but is not its start, so it gives an empty string, as does a negative offset.
  ASSERT_FALSE(Mask(m, "a `p\\q` b").error);
  EXPECT_EQ(m.GetCurrentPath(2), ZOTUnicodeString("`p\\q`"));
  EXPECT_EQ(m.GetCurrentPath(3), ZOTUnicodeString());
  EXPECT_EQ(m.GetCurrentPath(-1), ZOTUnicodeString());
}

// ---- local variables and blocks -------------------------------------------------------------

// A formal variable that only knows its name.
using NamedVariable = FakeFormalVariable;

// Adopt takes over the reference that comes with new, so the variable goes away with its last
// holder.
ZOTIJubFvar_var Var(const char* name) { return ZOTIJubFvar_var::Adopt(new NamedVariable(name)); }

// The local variables handed out, by their objects.
std::vector<ZOTBaseUnknown*> Objects(const ZOTListValZOTBaseUnknown_var& list) {
  // Bare pointers are enough for comparing identities, and they are valid only while the list or
  // the test's own variables hold the objects.
  std::vector<ZOTBaseUnknown*> out;
  for (const ZOTBaseUnknown_var& v : list) out.push_back(v.get());
  return out;
}

// Goes through ZOTBaseUnknown_var to get the same base pointer as the lists hold; comparing the
// pointers then compares the objects.
ZOTBaseUnknown* Obj(const ZOTIJubFvar_var& v) { return ZOTBaseUnknown_var(v).get(); }

TEST(Majordome, FindsLocalsByNameTheFirstDeclaredWins) {
  ZOTJubMajordome m;
  ZOTIJubFvar_var outer = Var("a"), inner = Var("a"), b = Var("b");
  m.AddLocalParam(outer, nullptr);
  m.StartBlock();
  m.AddLocalParam(inner, nullptr);
  m.AddLocalParam(b, nullptr);
  // The outer "a" is found although the block opened later declares its own: an inner declaration
  // does not hide an earlier one of the same name.
  EXPECT_EQ(m.FindParameter("a", 0, 0).get(), outer.get());
  EXPECT_EQ(m.FindLocalParameter("b", 0, 1).get(), b.get());
  EXPECT_FALSE(m.FindParameter("c", 0, 0));
  EXPECT_FALSE(m.FindParameter("A", 0, 0));   // names are case-sensitive
}

TEST(Majordome, FindsAMaskedBackQuotedNameUnlessAlreadyDecoded) {
  ZOTJubMajordome m;
  ASSERT_FALSE(Mask(m, "`my var` + 1").error);
  ZOTIJubFvar_var v = Var("my var");
  m.AddLocalParam(v, nullptr);
  // Position 0 is recorded, so the masked name is decoded to "my var" and found. With 1 as the
  // last argument the name is taken as already decoded and "#_______" is looked up as it stands;
  // at position 1 no name was recorded.
  EXPECT_EQ(m.FindParameter("#_______", 0, 0).get(), v.get());
  EXPECT_FALSE(m.FindParameter("#_______", 0, 1));
  EXPECT_FALSE(m.FindParameter("#_______", 1, 0));
}

// The method dictionary is process-wide: each test starts and ends without one.
class DictionaryConstants : public ::testing::Test {
protected:
  void SetUp() override { ZOTJubMethodDictionary::DeleteStaticMethodDictionary(); }
  void TearDown() override { ZOTJubMethodDictionary::DeleteStaticMethodDictionary(); }
};

TEST_F(DictionaryConstants, AConstantGivesANewConstantVariableOnEveryLookUp) {
  ZOTJubMajordome m;
  // Both variables are held until the comparison. If the first were released earlier, the second
  // could get its address and look like the same object.
  ZOTIJubFvar_var first = m.FindParameter("true", 0, 0);
  ZOTIJubFvar_var second = m.FindParameter("true", 0, 0);
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(first->Name(), ZOTUnicodeString("true"));
  EXPECT_EQ(first->IsConst(), ZOTJub::True);
  EXPECT_FALSE(m.FindParameter("noSuchConstant", 0, 0));
}

TEST_F(DictionaryConstants, ALocalVariableWinsOverAConstant) {
  ZOTJubMajordome m;
  ZOTIJubFvar_var local = Var("false");
  m.AddLocalParam(local, nullptr);
  // The local variables are searched before the constants, so "false" gives the declared one.
  // "true", which has no local, still comes from the constants.
  EXPECT_EQ(m.FindParameter("false", 0, 0).get(), local.get());
  EXPECT_NE(m.FindParameter("true", 0, 0).get(), nullptr);
}

TEST(Majordome, ClosingBlocksHandsOutTheirVariablesLastDeclaredFirst) {
  ZOTJubMajordome m;
  ZOTIJubFvar_var top = Var("top"), x = Var("x"), y1 = Var("y1"), y2 = Var("y2");
  ZOTListValZOTBaseUnknown_var vars, terms;
  m.AddLocalParam(top, nullptr);
  m.StartBlock();
  m.AddLocalParam(x, nullptr);
  m.StartBlock();
  m.AddLocalParam(y1, nullptr);
  m.AddLocalParam(y2, nullptr);
  // LocalParams hands out the variables of closed blocks. While two blocks are open and none has
  // been closed, it gives an empty list.
  m.LocalParams(vars, terms);   // blocks open, none closed: nothing
  EXPECT_TRUE(vars.IsEmpty());
  m.EndBlock();
  EXPECT_FALSE(m.FindParameter("y1", 0, 0));   // out of scope once closed
  m.LocalParams(vars, terms);
  // The list is replaced on each call and not added to: the later calls give "x" alone, then "top"
  // alone.
  EXPECT_EQ(Objects(vars), (std::vector<ZOTBaseUnknown*>{Obj(y2), Obj(y1)}));
  // There is one term for each variable, even though both were declared with a null one, so the
  // two lists can be read in step.
  EXPECT_EQ(terms.Size(), 2);
  m.EndBlock();
  m.LocalParams(vars, terms);
  EXPECT_EQ(Objects(vars), (std::vector<ZOTBaseUnknown*>{Obj(x)}));
  // No block open and nothing closed pending: a copy of the variables outside every block.
  m.LocalParams(vars, terms);
  EXPECT_EQ(Objects(vars), (std::vector<ZOTBaseUnknown*>{Obj(top)}));
  // Unlike the variables of blocks, those outside every block stay declared after they have been
  // handed out.
  EXPECT_EQ(m.FindParameter("top", 0, 0).get(), top.get());
}

TEST(Majordome, AnEmptyOutermostBlockHandsOutNothingOnce) {
  ZOTJubMajordome m;
  ZOTIJubFvar_var top = Var("top");
  ZOTListValZOTBaseUnknown_var vars, terms;
  m.AddLocalParam(top, nullptr);
  m.StartBlock();
  m.EndBlock();
  // The closed outermost block is remembered even though it had no variables. The first call
  // answers for that block with nothing and forgets it; only the second falls back to the
  // variables outside.
  m.LocalParams(vars, terms);
  EXPECT_TRUE(vars.IsEmpty());
  m.LocalParams(vars, terms);
  EXPECT_EQ(Objects(vars), (std::vector<ZOTBaseUnknown*>{Obj(top)}));
}

TEST(Majordome, EndBlockWithoutABlockOnlyClearsTheOutermostFlag) {
  ZOTJubMajordome m;
  ZOTIJubFvar_var top = Var("top");
  ZOTListValZOTBaseUnknown_var vars, terms;
  m.AddLocalParam(top, nullptr);
  m.StartBlock();
  m.EndBlock();   // outermost closed, nothing pending
  m.EndBlock();   // no block: clears the flag
  // The extra EndBlock does not take the depth below 0, so a later StartBlock counts correctly.
  // With the flag cleared, the next LocalParams gives "top" at once, where the test above needed
  // two calls.
  EXPECT_EQ(m.BlockDepth(), 0);
  m.LocalParams(vars, terms);
  EXPECT_EQ(Objects(vars), (std::vector<ZOTBaseUnknown*>{Obj(top)}));
  EXPECT_EQ(m.FindParameter("top", 0, 0).get(), top.get());
}

TEST(Majordome, RazStartsAPassWithNoVariablesNamesOrOpenBlocks) {
  ZOTJubMajordome m;
  ASSERT_FALSE(Mask(m, "`n` 's'").error);
  m.SetLineno(4);
  m.SetInvalid();
  m.StartBlock();
  m.AddLocalParam(Var("a"), nullptr);
  m.StartBlock();   // a pass stopped inside two blocks
  // Clears what belongs to one pass: constants, names, variables and the two open blocks. The line
  // number and the invalid mark set above outlast it.
  m.Raz();
  EXPECT_TRUE(m.GetConstants().IsEmpty());
  EXPECT_TRUE(m.GetQuotedNames().IsEmpty());
  EXPECT_FALSE(m.FindParameter("a", 0, 0));
  EXPECT_EQ(m.BlockDepth(), 0);
  EXPECT_EQ(m.GetLineno(), 4);
  EXPECT_EQ(m.GetSignatureInfo(), ZOTJubSigInfoInternal | ZOTJubSigInfoInvalid);
  // The next pass's variables outside blocks are handed out again.
  ZOTIJubFvar_var b = Var("b");
  // Had a block been left open by Raz, this variable would belong to that block and LocalParams
  // would give nothing.
  m.AddLocalParam(b, nullptr);
  ZOTListValZOTBaseUnknown_var vars, terms;
  m.LocalParams(vars, terms);
  EXPECT_EQ(Objects(vars), (std::vector<ZOTBaseUnknown*>{Obj(b)}));
}

// ---- neutral answers of the base ------------------------------------------------------------

TEST(Majordome, BaseAnswersNeutrallyAndRefusesSignatureWork) {
  ZOTJubMajordome m;
  EXPECT_EQ(m.GetSignatureInfo(), ZOTJubSigInfoInternal);
  m.DeduceSignatureInfo(nullptr);
  EXPECT_EQ(m.GetSignatureInfo(), ZOTJubSigInfoInternal);
  EXPECT_EQ(m.GetLineno(), -1);
  EXPECT_EQ(m.OperateRename("x + 1", 0), ZOTUnicodeString("x + 1"));
  EXPECT_TRUE(m.TextRenamed().IsEmpty());
  EXPECT_EQ(m.SupportsMultiType(), ZOTJub::True);
  EXPECT_EQ(m.IsSupporting(nullptr, nullptr), ZOTJub::False);
  // These calls are given null arguments throughout: the base answers without looking at them.
  EXPECT_EQ(m.SetExpectedType(nullptr, nullptr), 0);
  ZOTAttributeInfos* infos = nullptr;
  EXPECT_FALSE(m.FindAttributesDescription(nullptr, "a", infos, nullptr));
  // The unary plus turns each lambda into a plain function pointer. The three lambdas have
  // different types, and a braced list needs a single one.
  for (auto call : {+[](ZOTJubMajordome& j) { j.SetSignature(nullptr, nullptr); },
                    +[](ZOTJubMajordome& j) { (void)j.DeduceSignature(nullptr, nullptr); },
                    +[](ZOTJubMajordome& j) { (void)j.DeduceParms(); }}) {
    // A try block and not EXPECT_THROW, because the kind has to be read from the exception caught.
    try {
      call(m);
      ADD_FAILURE() << "no exception";
    } catch (const ZOTErrorException& e) {
      // AsRaised gives null for an error of another origin, so the pointer is checked before its
      // kind is read.
      const ZOTJubRaisedException* raised = ZOTJubRaiseExc::AsRaised(e);
      ASSERT_NE(raised, nullptr);
      EXPECT_EQ(raised->GetKind(), ZOTJubRaisedException::NotYetImplemented);
    }
  }
}

// ---- included libraries ---------------------------------------------------------------------

class Includes : public ::testing::Test {
protected:
  // The error manager and the generic resolver keep static state. Both are reset before and after
  // each test, so errors or libraries of one test do not show up in another.
  void SetUp() override {
    ZOTGoxErrorManager::ResetForTests();
    ZOTWibIncludesSourceGeneric::CleanStatic(0);
  }
  void TearDown() override {
    ZOTWibIncludesSourceGeneric::CleanStatic(0);
    ZOTGoxErrorManager::ResetForTests();
  }

  static ZOTListValZOTUnicodeString Names(std::initializer_list<const char*> names) {
    ZOTListValZOTUnicodeString out;
    for (const char* n : names) out.Append(n);
    return out;
  }
  // Raises a language error of severity through Throw, as a resolver does.
  static void Raise(const char* text, ZOTWIBErrorSeverity::Severity severity) {
    // With an error manager Throw records the error and returns, so several can be raised in a
    // row; without one it unwinds. The tests below use both ways.
    ZOTGoxError_var e = ZOTGoxError_var::Adopt(new ZOTGoxError("", "", {}, severity));
    e->SetMessage(text);
    e->Throw();
  }
  TestMajordome m;
};

// A library of the host: counts its parses and cleanings.
class CountingProvider : public ZOTIWibFunctionsProvider {
public:
  explicit CountingProvider(const char* id) : id_(id) {}
  HRESULT Parse() override {
    ++parsed;
    return S_OK;
  }
  ZOTUnicodeString GetIdentifier() override { return id_; }
  HRESULT Clean() override {
    ++cleaned;
    return S_OK;
  }
  int parsed = 0, cleaned = 0;

private:
  ZOTUnicodeString id_;
};

TEST_F(Includes, AutomaticIncludesComeThroughTheResolver) {
  // The test holds the provider itself, so its counters can still be read after the Majordome that
  // cleans it has gone.
  ZOTVar<CountingProvider> provider = ZOTMakeNew<CountingProvider>("id-auto");
  ZOTListValZOTBaseUnknown_var providers;
  providers.Append(ZOTBaseUnknown_var(provider.get()));
  {
    TestMajordome j;
    // Names and providers go in pairs: "Auto" stands for the one provider of the list.
    j.Source()->SetAutoIncludes(Names({"Auto"}), providers);
    // The text has no include line, yet the provider is parsed: automatic includes do not depend
    // on the text.
    EXPECT_EQ(j.ReadIncludes("let x = 1;"), nullptr);
    EXPECT_EQ(provider->parsed, 1);
    EXPECT_EQ(j.GetIdOfLib("Auto"), ZOTUnicodeString("id-auto"));
    // Both sides go through the base interface, so that the object itself is compared and not two
    // different interface pointers to it.
    EXPECT_EQ(ZOTBaseUnknown_var(j.GetProvider("Auto")).get(), ZOTBaseUnknown_var(provider.get()).get());
    EXPECT_TRUE(j.GetIdOfLib("Other").IsEmpty());
    EXPECT_FALSE(j.GetProvider("Other"));
    EXPECT_EQ(provider->cleaned, 0);
  }
  EXPECT_EQ(provider->cleaned, 1);   // the Majordome's end releases the included libraries
  // An include line naming an automatic include again is refused by the resolver.
  TestMajordome j;
  j.Source()->SetAutoIncludes(Names({"Auto"}), providers);
  // ReadIncludes returns a raw error that the caller owns, or null when all went well; the
  // unique_ptr frees it.
  std::unique_ptr<ZOTJubParseError> twice(j.ReadIncludes("include \"Auto\";"));
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->GetMessage(), ZOTGetNlsString(ZOTWibParseErrorsCatalog, "AlreadyIncludedLib", {"Auto", "Auto"}));
}

// The generic resolver is made when includes are first read; before, no library is included.
TEST_F(Includes, TheResolverIsMadeWhenIncludesAreFirstRead) {
  TestMajordome j;
  EXPECT_TRUE(j.GetIdOfLib("lib").IsEmpty());
  EXPECT_FALSE(j.GetProvider("lib"));
  // Asking for an identifier or a provider does not make the resolver.
  EXPECT_FALSE(j.HasSource());
  EXPECT_EQ(j.ReadIncludes("let x = 1;"), nullptr);
  EXPECT_TRUE(j.HasSource());
  // A resolver turned off stays off.
  TestMajordome off;
  // A null source that was set on purpose differs from one not made yet: neither Source() nor
  // ReadIncludes makes the generic resolver afterwards.
  off.SetIncludesSource(nullptr);
  EXPECT_FALSE(off.Source());
  EXPECT_EQ(off.ReadIncludes("include \"lib\";"), nullptr);
  EXPECT_FALSE(off.HasSource());
}

TEST_F(Includes, NullSourceReadsNothing) {
  m.SetIncludesSource(nullptr);
  // With the default resolver an unknown library is an error; with no source the include line is
  // not looked at, so the result is null.
  EXPECT_EQ(m.ReadIncludes("include \"lib\";"), nullptr);
  EXPECT_TRUE(m.GetIdOfLib("lib").IsEmpty());
  EXPECT_FALSE(m.GetProvider("lib"));
}

// A resolver that finds the libraries it knows and records the ones asked for.
class ResolvingMajordome : public ZOTJubMajordome {
public:
  std::vector<std::string> known, asked;
  // Overrides the step in which ReadIncludes resolves a name, so the reading of include lines can
  // be checked without real libraries.
  bool FindAndParse(const ZOTUnicodeString& library) override {
    asked.push_back(library.ConvertToUTF8());
    for (const std::string& k : known)
      if (k == library.ConvertToUTF8()) return true;
    return false;
  }
};

TEST_F(Includes, IncludeLinesAreResolvedInTextOrder) {
  ResolvingMajordome r;
  r.known = {"Geometry"};
  // The second line has a capital "I" and no semicolon and is still read as an include. "Missing"
  // cannot be resolved and gives the error, and "After" is not asked for.
  const ZOTUnicodeString text = "include \"Geometry\";\nInclude \"Missing\"\nlet x = 1;\ninclude \"After\"";
  std::unique_ptr<ZOTJubParseError> e(r.ReadIncludes(text));
  EXPECT_EQ(r.asked, (std::vector<std::string>{"Geometry", "Missing"}));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->GetMessage(), ZOTGetNlsString(ZOTWibParseErrorsCatalog, "IncludesRetrieveError", {"Missing"}));
  // The names asked for pile up over the calls, so they are cleared before the next check.
  r.asked.clear();
  EXPECT_EQ(r.ReadIncludes("let x = 1;"), nullptr);
  EXPECT_TRUE(r.asked.empty());
  // Without a source nothing is read.
  r.SetIncludesSource(nullptr);
  EXPECT_EQ(r.ReadIncludes(text), nullptr);
  EXPECT_TRUE(r.asked.empty());
}

TEST_F(Includes, ALibraryTheResolverDoesNotKnowIsNotFound) {
  std::unique_ptr<ZOTJubParseError> e(m.ReadIncludes("include \"Lib\";"));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->GetMessage(), ZOTGetNlsString(ZOTWibParseErrorsCatalog, "IncludesRetrieveError", {"Lib"}));
  EXPECT_EQ(e->GetLine(), 0);
}

TEST_F(Includes, EveryLibraryFoundGivesNoError) {
  std::vector<std::string> asked;
  // ReadLibraries calls the function once for each name, in the order of the list; true means that
  // the library was found.
  ZOTJubParseError* e = m.ReadLibraries(Names({"a", "b"}), [&](const ZOTUnicodeString& n) {
    asked.push_back(n.ConvertToUTF8());
    return true;
  });
  EXPECT_EQ(e, nullptr);
  EXPECT_EQ(asked, (std::vector<std::string>{"a", "b"}));
  // The error scope opened for the reading is closed again.
  EXPECT_EQ(ZOTGoxErrorManager::Instance()->ScopeDepth(), 0);
}

TEST_F(Includes, ALibraryNotFoundIsReportedAndForwarded) {
  // The function raises nothing and only says "not found", so ReadLibraries makes the error
  // itself, with the library's name as its parameter.
  std::unique_ptr<ZOTJubParseError> e(m.ReadLibraries(Names({"lost"}), [](const ZOTUnicodeString&) { return false; }));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->GetMessage(), ZOTGetNlsString(ZOTWibParseErrorsCatalog, "IncludesRetrieveError", {"lost"}));
  EXPECT_FALSE(e->GetMessage().IsEmpty());
  EXPECT_EQ(e->GetLine(), 0);
  // The language error went through the scope to the manager's last errors.
  const auto& last = ZOTGoxErrorManager::Instance()->LastErrors();
  // The size is checked with an ASSERT because the lines below read the first element.
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0]->GetKey(), ZOTString("IncludesRetrieveError"));
  EXPECT_EQ(last[0]->GetParameters(), (std::vector<ZOTUnicodeString>{"lost"}));
  EXPECT_EQ(last[0]->GetSummary(), ZOTGetNlsString(ZOTWibParseErrorsCatalog, "IncludesRetrieveErrorTitle"));
  EXPECT_EQ(ZOTGoxErrorManager::Instance()->ScopeDepth(), 0);
}

TEST_F(Includes, TheFirstSevereErrorRaisedWhileParsingIsTheResult) {
  // Throw returns here, so all three errors are recorded. The warning is passed over and the first
  // severe one is kept. Returning true does not help: a severe error makes the library fail even
  // when it was found.
  std::unique_ptr<ZOTJubParseError> e(m.ReadLibraries(Names({"lib"}), [](const ZOTUnicodeString&) {
    Raise("just a warning", ZOTWIBErrorSeverity::Warning);
    Raise("first severe", ZOTWIBErrorSeverity::Error);
    Raise("second severe", ZOTWIBErrorSeverity::Error);
    return true;
  }));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->GetMessage(), ZOTUnicodeString("first severe"));
  EXPECT_EQ(e->GetLine(), 0);
}

TEST_F(Includes, WarningsAloneDoNotFail) {
  // Returning false alone gives the "not found" error, as for "lost". Here a language error was
  // raised during the call, if only a warning, and the result is null.
  ZOTJubParseError* e = m.ReadLibraries(Names({"lib"}), [](const ZOTUnicodeString&) {
    Raise("just a warning", ZOTWIBErrorSeverity::Warning);
    return false;
  });
  EXPECT_EQ(e, nullptr);
}

TEST_F(Includes, TheLastFailureWins) {
  // The reading goes on after a failure: "x" fails, "ok" passes and "y" fails, and the error of
  // "y" replaces that of "x". Within one library it is the first severe error that counts.
  std::unique_ptr<ZOTJubParseError> e(m.ReadLibraries(Names({"x", "ok", "y"}), [](const ZOTUnicodeString& n) {
    return n == ZOTUnicodeString("ok");
  }));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->GetMessage(), ZOTGetNlsString(ZOTWibParseErrorsCatalog, "IncludesRetrieveError", {"y"}));
}

TEST_F(Includes, NothingUnwindsOutEvenWithoutErrorManager) {
  ZOTGoxErrorManager::SetAvailable(false);
  // With no manager to record it, the "not found" error is still made and returned to the caller.
  std::unique_ptr<ZOTJubParseError> lost(
      m.ReadLibraries(Names({"lost"}), [](const ZOTUnicodeString&) { return false; }));
  ASSERT_TRUE(lost);
  EXPECT_EQ(lost->GetMessage(), ZOTGetNlsString(ZOTWibParseErrorsCatalog, "IncludesRetrieveError", {"lost"}));
  // Raise leaves by an exception, so the return is not reached. ReadLibraries catches it and turns
  // its message into the parse error, since its callers expect a result and not an exception.
  std::unique_ptr<ZOTJubParseError> raised(m.ReadLibraries(Names({"bad"}), [](const ZOTUnicodeString&) -> bool {
    Raise("broken library", ZOTWIBErrorSeverity::Error);   // unwinds without a manager
    return true;
  }));
  ASSERT_TRUE(raised);
  EXPECT_EQ(raised->GetMessage(), ZOTUnicodeString("broken library"));
}

TEST_F(Includes, AnUnwindingRaiseClosesTheScope) {
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  manager->BeginErrorScope();   // the caller's own scope stays open
  // The return type is written out because the body has no return statement: it ends in a raise,
  // and the type would otherwise be deduced as void.
  std::unique_ptr<ZOTJubParseError> e(m.ReadLibraries(Names({"lib"}), [](const ZOTUnicodeString&) -> bool {
    ZOTJubRaiseExc::Locate("test", 1);
    ZOTJubRaiseExc::RaiseAssertFailed();
  }));
  EXPECT_TRUE(e);
  // A depth of 1 is the caller's scope alone. With 2 the unwinding would have left the inner scope
  // open; with 0 it would have closed one too many.
  EXPECT_EQ(manager->ScopeDepth(), 1);
  // Closes the scope that the test opened itself.
  manager->EndErrorScope(ZOTGoxErrorManager::CloseDiscard);
}

}  // namespace
