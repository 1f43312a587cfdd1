// The business-rule trace object, its line layout and the shared indentation.
#include "ZOTJubBLTraces.h"

#include "ZOTEnv.h"
#include "ZOTJubTypeProtectedServices.h"
#include "ZOTUTF8.h"

#include <cstdio>
#include <string_view>

namespace {

// Writes tagged, indented trace lines to two traces that are created on first use and share one
// indentation text. A whole line goes out as tag, indent, "> " and then the text, cut into pieces
// of at most this many characters, before the line is ended. ZOTBRTraceIndent deepens the indent
// for as long as the object lives.
constexpr std::size_t kPieceCharacters = 100;

bool SwitchedOn() { return ZOTCachedSwitch::IsDefined("JUB_CUSTO_TRACES"); }

}  // namespace

ZOTTrace& ZOTJubBLTraces() {
  // The switch is read only on the first call; a later change takes effect through SetActive.
  static ZOTTrace trace("JUB_BL", "Traces for Jub Core Services", SwitchedOn(), "STDERR", 1024);
  return trace;
}

ZOTTrace& ZOTJubNewTypingTraces() {
  static ZOTTrace trace("JUB_NT", "Traces for the new typing", false, "STDERR", 1024);
  // Refreshed on every call, so a state set by a caller lasts only until the next one.
  trace.SetActive(ZOTJubTypeProtectedServices::NewTypingTracesActive());
  return trace;
}

ZOTUnicodeString& ZOTJubNewTypingTracesIndent() {
  static ZOTUnicodeString indent;
  return indent;
}

void BusinessRulesTracePrint(const ZOTUnicodeString& text) { ZOTJubTracePrintPieces(ZOTJubBLTraces(), text); }

void ZOTJubTracePrintPieces(ZOTTrace& trace, const ZOTUnicodeString& text) {
  if (!trace.IsActive()) return;
  const std::string& bytes = text.ConvertToUTF8();
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = at;
    // Counts characters while end moves in bytes, so no UTF-8 character is split. 250 one-byte
    // characters go out as 100, 100 and 50.
    for (std::size_t n = 0; n < kPieceCharacters && end < bytes.size(); ++n) end += ZOTUTF8::CharBytes(bytes, end);
    trace.Write(std::string_view(bytes).substr(at, end - at));
    at = end;
  }
}

void ZOTBRTraceLine(const ZOTUnicodeString& text) { ZOTJubTraceWholeLine(ZOTJubBLTraces(), "BL", text); }

void ZOTJubNewTypingTraceLine(const ZOTUnicodeString& text) {
  ZOTJubTraceWholeLine(ZOTJubNewTypingTraces(), "JUB_NT", text);
}

void ZOTJubTraceWholeLine(ZOTTrace& trace, const char* tag, const ZOTUnicodeString& text) {
  if (!trace.IsActive()) return;
  char head[16];
  // Pads the tag on the left to six characters: "BL" becomes "[    BL]".
  std::snprintf(head, sizeof head, "[%6s]", tag);
  trace.Write(head);
  trace.Write(ZOTJubNewTypingTracesIndent().ConvertToUTF8());
  trace.Write("> ");
  ZOTJubTracePrintPieces(trace, text);
  trace.EndLine();
}

void ZOTBRAddTraceIndent() { ZOTJubNewTypingTracesIndent() += "  "; }

void ZOTBRRemoveTraceIndent() {
  ZOTUnicodeString& indent = ZOTJubNewTypingTracesIndent();
  const int n = indent.Length();
  // Takes off the two spaces one add put on; with an empty indent an extra removal does nothing.
  if (n >= 2) indent = indent.Left(n - 2);
}

ZOTBRTraceIndent::ZOTBRTraceIndent() { ZOTBRAddTraceIndent(); }
ZOTBRTraceIndent::~ZOTBRTraceIndent() { ZOTBRRemoveTraceIndent(); }

void ZOTJubBLTracesResetForTests() {
  ZOTJubBLTraces().SetActive(false);
  ZOTJubBLTraces().EndLine();   // drops a line left unfinished
  ZOTJubBLTraces().SetActive(SwitchedOn());
  ZOTJubNewTypingTracesIndent() = ZOTUnicodeString();
}
