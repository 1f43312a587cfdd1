// The recording message sink of the tests.
#include "ZOTRecordingMessageSink.h"

// Turns each sink operation into one Call appended to calls_, so position in the vector is call
// order. The operations meet in Record, which copies the texts as UTF-8 strings, leaving the
// entries independent of the caller's arguments. A scope swaps such a sink into the global slot
// and later writes the former one back, so nested scopes must end in reverse order.
void ZOTRecordingMessageSink::Record(const char* operation, const ZOTUnicodeString& text,
                                     const ZOTUnicodeString& title, const ZOTUnicodeString& kind) {
  Call call;
  call.operation = operation;
  call.text = text.ConvertToUTF8();
  call.title = title.ConvertToUTF8();
  call.kind = kind.ConvertToUTF8();
  calls_.push_back(std::move(call));
}

void ZOTRecordingMessageSink::ShowInformation(const ZOTUnicodeString& text, const ZOTUnicodeString& title,
                                              const ZOTUnicodeString& kind) {
  Record("show", text, title, kind);
}

int ZOTRecordingMessageSink::AskQuestion(const ZOTUnicodeString& text, const ZOTUnicodeString& title,
                                         const ZOTUnicodeString& kind) {
  Record("question", text, title, kind);
  return answer_;
}

void ZOTRecordingMessageSink::AddDelayedMessage(const ZOTWibDelayedMessage& message) {
  Record("delayed", message.text, message.title, message.kind);
  // Record has just appended this call, so back() is its entry.
  calls_.back().delayed = message;
}

void ZOTRecordingMessageSink::Notify(const ZOTUnicodeString& text) { Record("notify", text); }
void ZOTRecordingMessageSink::ClearNotifications() { Record("clear", {}); }
void ZOTRecordingMessageSink::ShowNotifications() { Record("shownotifications", {}); }

ZOTMessageSinkScope::ZOTMessageSinkScope(int answer)
    : sink_(ZOTMakeNew<ZOTRecordingMessageSink>(answer)), previous_(ZOTGlobalFunctions2::GetMessageSink()) {
  // previous_ was read in the initializer list; reading it after this line would save the new sink
  // itself.
  ZOTGlobalFunctions2::SetMessageSink(ZOTIWibMessageSink_var(sink_.get()));
}

ZOTMessageSinkScope::~ZOTMessageSinkScope() { ZOTGlobalFunctions2::SetMessageSink(previous_); }
