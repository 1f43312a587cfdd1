// Splitting a library text into its functions: name, signature and a body in braces, with
// comments around them. Braces inside string literals, back-quoted names and comments do not
// count.
#include "ZOTWibFolderFunctionsProvider.h"

#include <cctype>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\v'; }
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string Trimmed(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// A cursor over the text that counts lines.
struct Reader {
  const std::string& s;
  std::size_t i = 0;
  int line = 1;

  bool AtEnd() const { return i >= s.size(); }
  char At(std::size_t k = 0) const { return i + k < s.size() ? s[i + k] : '\0'; }
  bool StartsWith(const char* mark) const { return s.compare(i, std::char_traits<char>::length(mark), mark) == 0; }
  char Take() {
    const char c = s[i++];
    if (c == '\n') ++line;
    return c;
  }

  // Skips a comment at the cursor, copying it to out when out is given (as blanks when blank
  // is set, line feeds kept). Answers false when there is no comment here.
  bool SkipComment(std::string* out, bool blank) {
    const bool lineComment = StartsWith("//"), blockComment = StartsWith("/*");
    if (!lineComment && !blockComment) return false;
    auto keep = [&](char c) {
      if (out) out->push_back(blank && c != '\n' ? ' ' : c);
    };
    keep(Take());
    keep(Take());
    while (!AtEnd()) {
      if (lineComment && At() == '\n') return true;   // the line feed is not part of it
      if (blockComment && StartsWith("*/")) {
        keep(Take());
        keep(Take());
        return true;
      }
      keep(Take());
    }
    return true;
  }

  // Copies a quoted text at the cursor (a string literal or a back-quoted name) to out;
  // false when there is none here. A double-quoted literal does not end at \".
  bool CopyQuoted(std::string& out) {
    const char quote = At();
    if (quote != '"' && quote != '\'' && quote != '`') return false;
    out.push_back(Take());
    while (!AtEnd()) {
      if (quote == '"' && At() == '\\' && At(1) == '"') {
        out.push_back(Take());
        out.push_back(Take());
        continue;
      }
      const char c = Take();
      out.push_back(c);
      if (c == quote) break;
    }
    return true;
  }

  void SkipBlanksAndComments() {
    while (!AtEnd()) {
      if (IsBlank(At())) Take();
      else if (!SkipComment(nullptr, false)) return;
    }
  }
};

struct Fault {
  int line;
  const char* key;
};

// The head of a function: everything up to its opening brace, comments blanked (line feeds
// kept, so the lines of the signature stay where they were).
bool ReadHead(Reader& r, std::string& head, Fault& fault) {
  const int startLine = r.line;
  while (!r.AtEnd()) {
    if (r.SkipComment(&head, true) || r.CopyQuoted(head)) continue;
    if (r.At() == '{') return true;
    if (r.At() == '}') break;
    head.push_back(r.Take());
  }
  fault = {startLine, "LibraryNoFunction"};
  return false;
}

// The body from after its opening brace to its closing brace, both kept.
bool ReadBody(Reader& r, std::string& body, Fault& fault) {
  const int braceLine = r.line;
  body.push_back(r.Take());   // "{"
  int depth = 1;
  while (!r.AtEnd()) {
    if (r.SkipComment(&body, false) || r.CopyQuoted(body)) continue;
    const char c = r.Take();
    body.push_back(c);
    if (c == '{') ++depth;
    if (c == '}' && --depth == 0) return true;
  }
  fault = {braceLine, "LibraryUnclosedBody"};
  return false;
}

bool ReadFunction(Reader& r, ZOTWibLibraryFunctionText& function, Fault& fault) {
  if (r.StartsWith("#Prog") && !IsWordChar(r.At(5))) {
    r.i += 5;
    r.SkipBlanksAndComments();
  }
  function.line = r.line;
  std::string head, body;
  if (!ReadHead(r, head, fault)) return false;
  const std::size_t paren = head.find('(');
  if (paren == std::string::npos) {
    fault = {function.line, "LibraryNoSignature"};
    return false;
  }
  function.name = Trimmed(head.substr(0, paren));
  if (function.name.empty()) {
    fault = {function.line, "LibraryNoFunction"};
    return false;
  }
  if (!ReadBody(r, body, fault)) return false;
  function.signature = head.substr(paren);
  while (!function.signature.empty() && IsBlank(function.signature.back())) function.signature.pop_back();
  function.text = head + body;
  return true;
}

}  // namespace

bool ZOTWibSplitLibraryText(const std::string& text, std::vector<ZOTWibLibraryFunctionText>& functions,
                            int& faultLine, const char*& faultKey) {
  functions.clear();
  Reader r{text};
  for (r.SkipBlanksAndComments(); !r.AtEnd(); r.SkipBlanksAndComments()) {
    ZOTWibLibraryFunctionText function;
    Fault fault{0, nullptr};
    if (!ReadFunction(r, function, fault)) {
      faultLine = fault.line;
      faultKey = fault.key;
      functions.clear();
      return false;
    }
    functions.push_back(std::move(function));
  }
  return true;
}
