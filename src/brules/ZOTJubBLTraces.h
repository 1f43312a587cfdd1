// The trace lines of the business rules.
//
//   ZOTJubBLTraces                the trace object "JUB_BL" ("Traces for Jub Core Services"),
//                                 on when JUB_CUSTO_TRACES is defined at its first use, written
//                                 to "STDERR", size 1024
//   ZOTJubNewTypingTracesIndent   the indentation that the business-rule and new-typing traces
//                                 share
//   BusinessRulesTracePrint       a text added to the current line, in pieces of at most 100
//                                 characters, only while the trace object is on
//   ZOTBRTraceLine                one whole line: "[%6s]%s> " with the tag "BL" and the
//                                 indentation, the text, the end of the line ("[    BL]  > text")
//   ZOTBRTraceIndent              two more blanks of indentation for its own life
#pragma once

#include "ZOTTrace.h"
#include "ZOTUnicodeString.h"

ZOTTrace& ZOTJubBLTraces();
// The trace object "JUB_NT" of the new typing: it writes while the platform's new-typing traces
// are on (ZOTJubTypeProtectedServices::NewTypingTracesActive), to "STDERR".
ZOTTrace& ZOTJubNewTypingTraces();
ZOTUnicodeString& ZOTJubNewTypingTracesIndent();
// A text added to the current line of trace, in pieces of at most 100 characters.
void ZOTJubTracePrintPieces(ZOTTrace& trace, const ZOTUnicodeString& text);
// One whole line of trace: "[%6s]%s> " with tag and the indentation, the text, the line's end.
void ZOTJubTraceWholeLine(ZOTTrace& trace, const char* tag, const ZOTUnicodeString& text);
// One whole line of the new-typing trace (tag "JUB_NT").
void ZOTJubNewTypingTraceLine(const ZOTUnicodeString& text);

void BusinessRulesTracePrint(const ZOTUnicodeString& text);
void ZOTBRTraceLine(const ZOTUnicodeString& text);

// Appends two blanks to the indentation; takes the last two characters off again when it goes
// away (only when the indentation holds at least two).
class ZOTBRTraceIndent {
public:
  ZOTBRTraceIndent();
  ~ZOTBRTraceIndent();
  ZOTBRTraceIndent(const ZOTBRTraceIndent&) = delete;
  ZOTBRTraceIndent& operator=(const ZOTBRTraceIndent&) = delete;
};
// The same two steps for the callers that open and close the indentation on different paths.
void ZOTBRAddTraceIndent();
void ZOTBRRemoveTraceIndent();

// Tests only: the trace object takes the state of JUB_CUSTO_TRACES again (read through the
// switch cache) and the indentation is emptied.
void ZOTJubBLTracesResetForTests();
