// The main scanner's token actions: the look-ahead value, the context's line and offset
// bookkeeping, and the calls that tell the context about a token.
#include "ZOTJubParseActions.h"
#include "ZOTJubParseRun.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubScannerEntry.h"
#include "ZOTJubGrammar.hpp"

#include <string>

namespace {
// The platform's number conversion; a mantissa whose exponent mark has no digits ("1.5E", which
// the scanner makes one number) converts without the mark. False when the text is refused.
bool ConvertNumber(const char* text, int length, double& value) {
  // Convert is given a terminated string, while the scanner's text is bounded by length, hence the
  // copy. "1.5E" becomes "1.5" before the conversion; "2e3" ends in a digit and goes through
  // unchanged.
  std::string s(text, static_cast<std::size_t>(length));
  if (!s.empty() && (s.back() == 'e' || s.back() == 'E')) s.pop_back();
  return ZOTJubContext::Convert(s.c_str(), value);
}
}  // namespace

// Every returned token but the single characters: line, last-token line, offset.
int ZOTJubParseRun::Token(ZOTJubCppParseType* v, int code, int length, bool storeLine) {
  // The line is read once, so the context's last-token line and the line stored in the token
  // agree. The column moves by length here, so a caller that needs the column where its token
  // starts must read it before calling.
  const int line = context_.Lineno(0);
  context_.StoreLastTokenLine(line);
  context_.column_ += length;
  if (storeLine) v->line_ = line;
  return code;
}

int ZOTJubParseRun::Keyword(ZOTJubCppParseType* v, int code, int length) {
  return Token(v, code, length, true);
}

int ZOTJubParseRun::LetKeyword(ZOTJubCppParseType* v, int length) {
  context_.StartVariableDeclaration();
  return Keyword(v, LET, length);
}

// In the KBE context the word is always a keyword. Elsewhere only INCLUDE (with includes enabled)
// and ONDEMAND (in a KBE formula) can still be one; otherwise the word goes to the grammar as an
// ordinary name.
int ZOTJubParseRun::ConceptWord(ZOTJubCppParseType* v, int code, const char* text, int length) {
  bool keyword = context_.IsKBEContext() != 0;
  if (!keyword && code == INCLUDE) keyword = context_.IsIncludeEnabled() != 0;
  if (!keyword && code == ONDEMAND) keyword = context_.IsKBEFormula() != 0;
  if (keyword) return Keyword(v, code, length);
  return Name(v, IDENT, text, length, true);
}

// The context is asked about word, but the name token carries text, the characters as scanned. A
// control word that is not available therefore stays usable as an identifier.
int ZOTJubParseRun::ControlKeyword(ZOTJubCppParseType* v, int code, const char* word, const char* text,
                                   int length) {
  if (context_.IsKeywordAvailable(word)) return Keyword(v, code, length);
  return Name(v, IDENT, text, length, true);
}

int ZOTJubParseRun::KeywordBeforeParenthesis(ZOTJubCppParseType* v, int code, const char* text, int length) {
  if (code == CONDITION && !context_.IsKBEContext()) return Name(v, IDENT, text, length, true);
  context_.lineOffset_ = 0;
  return Keyword(v, code, length);
}

int ZOTJubParseRun::BooleanLiteral(ZOTJubCppParseType* v, int value, int length) {
  v->boolean_ = value;
  context_.lineOffset_ = 0;
  const int code = Token(v, BOOLLIT, length, true);
  // Read after Token, which is what fills line_.
  context_.literalLine_ = v->line_;
  return code;
}

int ZOTJubParseRun::Number(ZOTJubCppParseType* v, int code, const char* text, int length, bool integer) {
  double value = 0.0;
  if (!ConvertNumber(text, length, value)) {
    ZOTJubRaiseExc::Locate("ZOTJubCppLex", __LINE__);
    ZOTJubRaiseExc::RaiseAssertFailed();
  }
  // The value is a double for integers too; only the call to IntegerDetected tells the two apart.
  v->number_ = value;
  if (integer) context_.IntegerDetected();
  context_.lineOffset_ = 0;
  const int result = Token(v, code, length, true);
  context_.literalLine_ = v->line_;
  return result;
}

int ZOTJubParseRun::NameToken(ZOTJubCppParseType* v, int code, const ZOTUnicodeString& name, int length,
                              bool resetsOffset) {
  if (resetsOffset) context_.lineOffset_ = 0;
  ZOTJubParseTool* tool = nullptr;
  ZOTJubParseTool::allocate(tool);
  tool->name_ = name;
  // Taken before Token advances the column, so it is where the name starts: a name of three
  // characters met at column 4 gets position 4 and leaves the column at 7. The tool's line can
  // only be copied after Token has set it.
  tool->position_ = context_.column_;
  v->tool_ = tool;
  const int result = Token(v, code, length, true);
  tool->line_ = v->line_;
  return result;
}

int ZOTJubParseRun::Name(ZOTJubCppParseType* v, int code, const char* text, int length, bool resetsOffset) {
  return NameToken(v, code, ZOTUnicodeString(text, static_cast<std::size_t>(length)), length, resetsOffset);
}

int ZOTJubParseRun::AssignName(ZOTJubCppParseType* v, const char* text, int length) {
  context_.DeclarationWithAffectation();
  return Name(v, ASSIGNNAME, text, length, false);
}

int ZOTJubParseRun::IndexName(ZOTJubCppParseType* v, const char* text, int length) {
  // Brackets after a name are ranges, not indexes, in the concept language.
  const int code = context_.IsKBEContext() ? IDENT : INDEXNAME;
  return Name(v, code, text, length, false);
}

// The value comes from the constant held by the context; length serves only to advance the column.
// The token points to a string of the pool and does not own it. The line goes to the context
// alone, and line_ is left as it was.
int ZOTJubParseRun::StringLiteral(ZOTJubCppParseType* v, int length) {
  ZOTUnicodeString& text = ZOTJubCppParseType::getStringsPoolNew();
  text = context_.GetCurrentConstant();
  v->string_ = &text;
  context_.lineOffset_ = 0;
  const int line = context_.Lineno(0);
  context_.StoreLastTokenLine(line);
  context_.column_ += length;
  context_.literalLine_ = line;
  return STRINGLIT;
}

// The first and last characters are the quotes, so length must be at least 2. Five characters
// scanned give a name of three, while the column still advances by five.
int ZOTJubParseRun::QuotedName(ZOTJubCppParseType* v, const char* text, int length) {
  const ZOTUnicodeString inner(text + 1, static_cast<std::size_t>(length - 2));
  return NameToken(v, PATHNAME, inner, length, true);
}

int ZOTJubParseRun::Brace(ZOTJubCppParseType* v, int code) {
  if (code == LBRACE) context_.lineOffset_ = 0;
  return Keyword(v, code, 1);
}

int ZOTJubParseRun::Character(char c) {
  context_.column_ += 1;
  // The token code is the character itself; the cast keeps it positive for bytes above 127, where
  // a signed char would give a negative code.
  return static_cast<unsigned char>(c);
}

void ZOTJubParseRun::Skip(int length) { context_.column_ += length; }

void ZOTJubParseRun::BlockComment(void* scanner) {
  int length = 2;
  int previous = 0;
  for (;;) {
    const int c = ZOTJubScanCommentChar(scanner);
    if (c == 0) break;
    ++length;
    if (previous == '*' && c == '/') break;
    previous = c;
  }
  context_.column_ += length;
  context_.lineOffset_ = 0;
}
