// The include-line scanner.
#include "ZOTWibIncludeLines.h"

#include "ZOTToken.h"

#include <string>

namespace ZOTWibIncludeLines {

ZOTUnicodeString RemoveComments(const ZOTUnicodeString& text) {
  // The marks are ASCII, and no byte of a multi-byte UTF-8 sequence is ASCII: the bytes can be
  // read directly.
  const std::string& in = text.ConvertToUTF8();
  if (in.size() < 2) return text;
  std::string out;
  out.reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    if (in[i] == '/' && i + 1 < in.size() && in[i + 1] == '*') {
      std::size_t close = in.find("*/", i + 2);
      i = close == std::string::npos ? in.size() : close + 2;
    } else if (in[i] == '/' && i + 1 < in.size() && in[i + 1] == '/') {
      std::size_t eol = in.find('\n', i + 2);
      i = eol == std::string::npos ? in.size() : eol;
    } else {
      out += in[i++];
    }
  }
  return ZOTUnicodeString(std::move(out));
}

namespace {

// The text between the first two double quotes of line; empty when there are not two.
ZOTUnicodeString QuotedName(const ZOTUnicodeString& line) {
  int open = line.SearchChar(U'"');
  if (open < 0) return ZOTUnicodeString();
  int close = line.SearchChar(U'"', open + 1);
  if (close < 0) return ZOTUnicodeString();
  return line.SubString(open + 1, close - open - 1);
}

}  // namespace

void GetListOfIncludedLibs(const ZOTUnicodeString& text, ZOTListValZOTUnicodeString& names) {
  ZOTToken lines(RemoveComments(text));
  const ZOTUnicodeString lineFeed("\n");
  // The tokenizer gives no empty line; the first empty token means the text is used up.
  for (ZOTUnicodeString line = lines.GetNextToken(lineFeed); !line.IsEmpty(); line = lines.GetNextToken(lineFeed)) {
    ZOTUnicodeString test = line.ToLower().ReplaceAll(";", "");
    if (test.Contains("include")) {
      ZOTUnicodeString name = QuotedName(line);
      if (!name.IsEmpty()) names.Append(name);
    } else if (test.Contains("concept") || test.Contains("let")) {
      return;
    }
  }
}

}  // namespace ZOTWibIncludeLines
