// Messages and questions through the host's message sink.
#include "ZOTInteractiveServices.h"

#include "ZOTIWibUIServices.h"
#include "ZOTJubValueServices.h"

// The sink is fetched for each call and held only while the message is handed over.
void ZOTShowInformation(const ZOTUnicodeString& text, const ZOTUnicodeString& title, const ZOTUnicodeString& kind) {
  if (ZOTIWibMessageSink_var sink = ZOTGlobalFunctions2::GetMessageSink()) sink->ShowInformation(text, title, kind);
}

// The host's answer is passed on unchanged, so callers should compare it with the yes answer
// rather than test for ZOTAnswerNo.
int ZOTAskQuestion(const ZOTUnicodeString& text, const ZOTUnicodeString& title, const ZOTUnicodeString& kind) {
  ZOTIWibMessageSink_var sink = ZOTGlobalFunctions2::GetMessageSink();
  return sink ? sink->AskQuestion(text, title, kind) : ZOTAnswerNo;
}

// Without a sink the message is dropped with S_FALSE, which SUCCEEDED also accepts; a caller that
// must know whether it was delivered has to compare with S_OK.
HRESULT ZOTJubValueServices::AddDelayedMessage(const ZOTBaseUnknown_var& container, const ZOTUnicodeString& pathname,
                                               const ZOTUnicodeString& text, const ZOTUnicodeString& title,
                                               const ZOTUnicodeString& kind, int priority,
                                               const ZOTUnicodeString& identifier, const ZOTBaseUnknown_var& source,
                                               int flags) {
  ZOTIWibMessageSink_var sink = ZOTGlobalFunctions2::GetMessageSink();
  if (!sink) return S_FALSE;
  // All the fields travel in one local structure, which ends with this call.
  ZOTWibDelayedMessage message;
  message.container = container;
  message.pathname = pathname;
  message.text = text;
  message.title = title;
  message.kind = kind;
  message.priority = priority;
  message.identifier = identifier;
  message.source = source;
  message.flags = flags;
  sink->AddDelayedMessage(message);
  return S_OK;
}
