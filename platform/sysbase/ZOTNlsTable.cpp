// Reader of the catalog file format.
#include "ZOTNlsTable.h"

namespace {

// Lines are cut at '\n' only, so counting '\r' as a blank lets files with CRLF line ends parse
// like the others.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool IsKeyChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         c == '-';
}

void SkipBlanks(std::string_view line, std::size_t& i) {
  while (i < line.size() && IsBlank(line[i])) ++i;
}

// True for blanks or a comment from i on. It serves both for whole lines, with i at 0, and for
// what follows an entry.
bool RestIsEmpty(std::string_view line, std::size_t i) {
  SkipBlanks(line, i);
  return i >= line.size() || line.substr(i, 2) == "//";
}

// One line: true with key and text when it is an entry.
bool ParseEntry(std::string_view line, std::string& key, std::string& text) {
  std::size_t i = 0;
  SkipBlanks(line, i);
  std::size_t k = i;
  while (i < line.size() && IsKeyChar(line[i])) ++i;
  if (i == k) return false;
  key.assign(line.substr(k, i - k));
  SkipBlanks(line, i);
  if (i >= line.size() || line[i] != '=') return false;
  ++i;
  SkipBlanks(line, i);
  if (i >= line.size() || line[i] != '"') return false;
  ++i;
  text.clear();
  // The runs between escapes are taken whole.
  for (;;) {
    std::size_t stop = i;
    while (stop < line.size() && line[stop] != '"' && line[stop] != '\\') ++stop;
    if (stop >= line.size()) return false;   // no closing quote
    text.append(line, i, stop - i);
    i = stop;
    if (line[i] == '"') break;
    if (i + 1 >= line.size()) return false;   // a backslash last: no closing quote
    const char e = line[++i];
    text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
    ++i;
  }
  ++i;
  SkipBlanks(line, i);
  // The semicolon is optional, but other text after the closing quote makes the whole line count
  // as skipped.
  if (i < line.size() && line[i] == ';') ++i;
  return RestIsEmpty(line, i);
}

}  // namespace

ZOTNlsTable ZOTParseNls(std::string_view bytes) {
  ZOTNlsTable table;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::string key, text;
  // Each round cuts one line off the front. A last line without '\n' is still read, because end is
  // then npos and substr takes all that remains.
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    if (RestIsEmpty(line, 0)) continue;
    if (ParseEntry(line, key, text))
      table.texts[key] = text;
    else
      ++table.skippedLines;
  }
  return table;
}
