// The message functions: a program shows an information message, a pop-up, a notification or a
// yes/no question, reports an error, warning or information of its own, formats a text, appends
// a line to the knowledge trace file, and takes a text from a message catalog.
//
//   ZOTWibMessageFunctions.cpp   BuildMessageText, ValueToMessageText, Message, PopupMessage,
//                                Notify, Question, Report, TextFormat, BuildMessageNLS
//   ZOTWibTraceFunctions.cpp     Trace and the trace file of the process
//
// Message texts: the format's '#' take the arguments in turn and its '|' become line breaks; the
// arguments left over follow the text. The host sees what a run sends through its message sink
// (ZOTIWibMessageSink.h) and its error manager (Report).
#pragma once

#include "ZOTJubBuiltinFunction.h"

namespace ZOTWibMessages {
enum Mode { TraceText = 0, MessageText = 1, PlainText = 2 };
// The title catalog of messages and questions.
inline constexpr const char* TitleCatalog = "ZOTDTEvaluators";
}  // namespace ZOTWibMessages

// The text of arguments offset+1 (the format) and the following ones (the values). A value that
// is a String gives its text, any other ValueToMessageText. In the trace and message modes, when
// the evaluation traces or the business-rule traces are at 1, the text is echoed on the engine's
// output stream after the catalog's "TraceRaised" or "MessageRaised" text. The format must be a
// parameter (a broken invariant otherwise). text receives the result too.
ZOTUnicodeString BuildMessageText(ZOTUnicodeString& text, int offset, ZOTListValZOTBaseUnknown_var* arguments,
                                  const ZOTIJubParm_var& result, const ZOTJubEvalContext* context,
                                  ZOTWibMessages::Mode mode);
// The text of a value that is not a String: "NULL" for an object-typed value without object, else
// the parameter's shown text.
ZOTUnicodeString ValueToMessageText(const ZOTIJubParm_var& argument);

void MessageMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                   const ZOTJubEvalContext* context);
void NotifyMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                  const ZOTJubEvalContext* context);
void PopupMessageMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext* context);
void QuestionMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                    const ZOTJubEvalContext* context);
void ReportMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                  const ZOTJubEvalContext* context);
void TextFormatMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                      const ZOTJubEvalContext* context);
void TraceMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                 const ZOTJubEvalContext* context);
void BuildMessageNLSMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                           const ZOTJubEvalContext* context);

// The trace file of the process (ZOTWibTraceFunctions.cpp): decided by the first Trace, kept
// until the process ends.
struct ZOTWibTraceFileState {
  enum State { Undecided = -1, Deciding = 0, Open = 100, CannotOpen = 1, NotWritable = 2, CannotCreate = 3 };
  int state = Undecided;
  ZOTUnicodeString path;
};
ZOTWibTraceFileState ZOTWibGetTraceFileState();
// Tests only: the file closed and the state undecided again.
void ZOTWibResetTraceFileForTests();
