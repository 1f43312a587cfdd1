// ZOTRecordingMessageSink: a message sink for tests. It records every call in order and answers
// every question with the answer it was given (no unless told). ZOTMessageSinkScope installs
// one for the life of the scope and puts back the sink that was installed before.
#pragma once

#include "ZOTIWibUIServices.h"

#include <string>
#include <vector>

class ZOTRecordingMessageSink : public ZOTIWibMessageSink {
public:
  // One call: its operation ("show", "question", "delayed", "notify", "clear", "shownotifications")
  // and what it was given.
  struct Call {
    std::string operation, text, title, kind;
    ZOTWibDelayedMessage delayed;   // "delayed" only
  };

  explicit ZOTRecordingMessageSink(int answer = ZOTAnswerNo) : answer_(answer) {}

  void ShowInformation(const ZOTUnicodeString& text, const ZOTUnicodeString& title, const ZOTUnicodeString& kind) override;
  int AskQuestion(const ZOTUnicodeString& text, const ZOTUnicodeString& title, const ZOTUnicodeString& kind) override;
  void AddDelayedMessage(const ZOTWibDelayedMessage& message) override;
  void Notify(const ZOTUnicodeString& text) override;
  void ClearNotifications() override;
  void ShowNotifications() override;

  void SetAnswer(int answer) { answer_ = answer; }
  const std::vector<Call>& Calls() const { return calls_; }
  void Clear() { calls_.clear(); }

protected:
  ~ZOTRecordingMessageSink() override = default;

private:
  void Record(const char* operation, const ZOTUnicodeString& text, const ZOTUnicodeString& title = {},
              const ZOTUnicodeString& kind = {});
  int answer_;
  std::vector<Call> calls_;
};

class ZOTMessageSinkScope {
public:
  explicit ZOTMessageSinkScope(int answer = ZOTAnswerNo);
  ~ZOTMessageSinkScope();
  ZOTMessageSinkScope(const ZOTMessageSinkScope&) = delete;
  ZOTMessageSinkScope& operator=(const ZOTMessageSinkScope&) = delete;
  ZOTRecordingMessageSink& Sink() const { return *sink_; }
  const std::vector<ZOTRecordingMessageSink::Call>& Calls() const { return sink_->Calls(); }

private:
  ZOTVar<ZOTRecordingMessageSink> sink_;
  ZOTIWibMessageSink_var previous_;
};
