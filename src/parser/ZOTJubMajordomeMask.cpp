// The Majordome's masking of a text before the scanner reads it, the string constants and the
// back-quoted names it keeps aside.
//
// The masked text has one byte for every byte of the text (plus the closing marks of an
// unfinished construct at its end):
//   string literal   its quotes and line feeds stay, every other byte inside becomes "_"; the
//                    value (escapes resolved) goes to the constants. The line feeds keep the
//                    scanner's line count right after a literal that spans lines (the string
//                    rules of the scanner read them like any other masked byte).
//   back-quoted name "#" for the opening back quote, "_" for every further byte including the
//                    closing back quote; the name with its quotes goes to the names, the offset
//                    of its opening back quote to the positions
//   block comment    "/*", "*" and "*/", line feeds stay; every other byte becomes "_"
//   line comment     "//" and the ending line feed stay; every byte between becomes "_"
//
// Agreement with the scanner, which must see the same constructs in the masked text:
//   - The "*" that opens a block comment does not count as the "*" of its closing "*/": «/*/»
//     is an unfinished comment, as it is for the scanner, which starts looking for "*/" after
//     the opening "/*".
//   - Entering or leaving a comment, a string or a name forgets the previous character: the
//     "/" that closes «/**/» does not start another comment with a "*" right after it, nor
//     does a "/" right before a quote combine with what follows the literal.
//   - Only a line feed ends a line comment; the scanner's comment stops at a carriage return
//     too, but that return is masked as "_" and the line feed follows.
#include "ZOTJubMajordome.h"

#include "ZOTJubParseErrors.h"
#include "ZOTJubValueServices.h"

#include <string>

namespace {

enum class MaskState { Normal, BlockComment, LineComment, String, QuotedName };

// One run of the state machine over the bytes of a text.
struct Masker {
  MaskState state = MaskState::Normal;
  bool memory = false;       // previous byte was "/" (normal), "*" (comment) or "\" (string)
  char delimiter = 0;        // quote of the open string
  int line = 0;              // line of the current byte (line feeds before it, and itself)
  int startLine = 0;         // line where the open construct began
  int startPosition = 0;     // offset of the opening back quote of the open name
  std::string out;
  std::string value;         // value of the open string, or the open back-quoted name

  void Normal(char c, int position);
  void Comment(char c);
  void StringByte(char c, ZOTListValZOTUnicodeString& constants);
  void NameByte(char c, ZOTListValZOTUnicodeString& names, ZOTRawCollint& positions);
};

// Whether a byte may change the state of the masking outside any construct: the rest are
// copied as they are.
constexpr bool OpensConstruct(char c) { return c == '/' || c == '"' || c == '\'' || c == '`'; }

// Copies the bytes from at on that open no construct, outside any (and not after a "/"),
// counting their line feeds; answers where the copy stopped.
std::size_t CopyPlainRun(Masker& m, const std::string& bytes, std::size_t at) {
  std::size_t end = at;
  while (end < bytes.size() && !OpensConstruct(bytes[end])) {
    if (bytes[end] == '\n') ++m.line;
    ++end;
  }
  m.out.append(bytes, at, end - at);
  return end;
}

void Masker::Normal(char c, int position) {
  const bool afterSlash = memory;
  memory = false;
  if (afterSlash && c == '*') {
    out += c;
    state = MaskState::BlockComment;
    startLine = line;
  } else if (afterSlash && c == '/') {
    out += c;
    state = MaskState::LineComment;
  } else if (c == '"' || c == '\'') {
    out += c;
    delimiter = c;
    value.clear();
    state = MaskState::String;
    startLine = line;
  } else if (c == '`') {
    out += '#';
    value.assign(1, c);
    state = MaskState::QuotedName;
    startLine = line;
    startPosition = position;
  } else {
    out += c;
    memory = c == '/';
  }
}

void Masker::Comment(char c) {
  if (state == MaskState::LineComment) {
    out += c == '\n' ? '\n' : '_';
    if (c == '\n') state = MaskState::Normal;
    return;
  }
  const bool afterStar = memory;
  memory = false;
  if (c == '*') {
    out += c;
    memory = true;
  } else if (afterStar && c == '/') {
    out += c;
    state = MaskState::Normal;
  } else {
    out += c == '\n' ? '\n' : '_';
  }
}

void Masker::StringByte(char c, ZOTListValZOTUnicodeString& constants) {
  if (memory) {
    // The byte after a backslash: an escaped delimiter or backslash stands for itself; any other
    // byte keeps its backslash.
    memory = false;
    out += c == '\n' ? '\n' : '_';
    if (c != delimiter && c != '\\') value += '\\';
    value += c;
  } else if (c == delimiter) {
    out += c;
    constants.Append(ZOTUnicodeString(value));
    state = MaskState::Normal;
  } else {
    out += c == '\n' ? '\n' : '_';
    if (c == '\\')
      memory = true;
    else
      value += c;
  }
}

void Masker::NameByte(char c, ZOTListValZOTUnicodeString& names, ZOTRawCollint& positions) {
  out += '_';
  value += c;
  if (c == '`') {
    names.Append(ZOTUnicodeString(value));
    positions.Append(startPosition);
    state = MaskState::Normal;
  }
}

}  // namespace

ZOTJubParseException* ZOTJubMajordome::PreprocessString(const ZOTUnicodeString& text, ZOTUnicodeString& masked) {
  constants_.RemoveAll();
  quotedNames_.RemoveAll();
  quotedPositions_.RemoveAll();
  constantCursor_ = 0;

  const std::string& bytes = text.ConvertToUTF8();
  Masker m;
  m.out.reserve(bytes.size() + 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Most of a text is outside any construct: copied a run at a time.
    if (m.state == MaskState::Normal && !m.memory) {
      i = CopyPlainRun(m, bytes, i);
      if (i == bytes.size()) break;
    }
    const char c = bytes[i];
    if (c == '\n') ++m.line;
    switch (m.state) {
      case MaskState::Normal: m.Normal(c, static_cast<int>(i)); break;
      case MaskState::BlockComment:
      case MaskState::LineComment: m.Comment(c); break;
      case MaskState::String: m.StringByte(c, constants_); break;
      case MaskState::QuotedName: m.NameByte(c, quotedNames_, quotedPositions_); break;
    }
  }

  ZOTJubParseException* error = nullptr;
  switch (m.state) {
    case MaskState::Normal:
    case MaskState::LineComment: break;
    case MaskState::String: {
      m.out += m.delimiter;
      constants_.Append(ZOTUnicodeString(m.value));
      const std::string shown = m.value.empty() ? std::string(1, m.delimiter) : m.value;
      error = new ZOTJubStringNotFinished(ZOTUnicodeString(shown), m.startLine);
      break;
    }
    case MaskState::QuotedName:
      m.out += '`';
      m.value += '`';
      quotedNames_.Append(ZOTUnicodeString(m.value));
      quotedPositions_.Append(m.startPosition);
      error = new ZOTJubNameNotFinished(ZOTUnicodeString(m.value), m.startLine);
      break;
    case MaskState::BlockComment:
      m.out += "*/";
      error = new ZOTJubCommentNotFinished(ZOTUnicodeString(), m.startLine);
      break;
  }
  masked = ZOTUnicodeString(std::move(m.out));
  return error;
}

ZOTUnicodeString ZOTJubMajordome::GetCurrentConstant() {
  // The scanner asks once per literal and sees as many literals as were masked; a caller that
  // asks once more gets an empty text instead of reading past the list.
  if (constantCursor_ >= constants_.Size()) return ZOTUnicodeString();
  ++constantCursor_;
  return constants_[constantCursor_];
}

int ZOTJubMajordome::FindQuotedName(int position) const { return quotedPositions_.Locate(position); }

ZOTUnicodeString ZOTJubMajordome::GetCurrentPath(int position) const {
  const int k = FindQuotedName(position);
  return k ? quotedNames_[k] : ZOTUnicodeString();
}

namespace {

// A masked back-quoted name reaches the scanner as "#" followed by "_".
bool LooksMasked(const ZOTUnicodeString& name) {
  const std::string& b = name.ConvertToUTF8();
  return b.size() >= 2 && b[0] == '#' && b[1] == '_';
}

}  // namespace

ZOTJub::Boolean ZOTJubMajordome::DecodeParameterName(const ZOTUnicodeString& name, int position,
                                                     ZOTUnicodeString& decoded) {
  decoded = name;
  ZOTJub::Boolean found = ZOTJub::False;
  if (const int k = LooksMasked(name) ? FindQuotedName(position) : 0) {
    decoded = quotedNames_[k];
    found = ZOTJub::True;
  }
  decoded = ZOTJubValueServices::RemoveBackQuotes(decoded);
  return found;
}

ZOTUnicodeString ZOTJubMajordome::GetRealName(const ZOTUnicodeString& name, int position) {
  const int k = LooksMasked(name) ? FindQuotedName(position) : 0;
  return k ? quotedNames_[k] : name;
}
