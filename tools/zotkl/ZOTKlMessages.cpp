// What a run sends, as the host collects it.
#include "ZOTKlCommands.h"

#include "ZOTEnv.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTIWibUIServices.h"

#include <cstdlib>

// Records what the engine shows or asks during a run. Shown and delayed messages are kept in
// separate lists because Collect puts the warnings of the error manager between them.
struct ZOTKlRunMessages::Sink : public ZOTIWibMessageSink {
  explicit Sink(bool yes) : answerYes(yes) {}
  void ShowInformation(const ZOTUnicodeString& text, const ZOTUnicodeString& title, const ZOTUnicodeString&) override {
    shown.push_back({"info", title.ConvertToUTF8(), text.ConvertToUTF8(), {}, {}});
  }
  // Answers at once from the run's option and records the question with the answer it got, so a
  // run does not wait for a user.
  int AskQuestion(const ZOTUnicodeString& text, const ZOTUnicodeString& title, const ZOTUnicodeString&) override {
    shown.push_back({"question", title.ConvertToUTF8(), text.ConvertToUTF8(), answerYes ? "yes" : "no", {}});
    return answerYes ? ZOTAnswerYes : ZOTAnswerNo;
  }
  void AddDelayedMessage(const ZOTWibDelayedMessage& message) override {
    delayed.push_back({"delayed", message.title.ConvertToUTF8(), message.text.ConvertToUTF8(), {}, {}});
  }
  void Notify(const ZOTUnicodeString& text) override { shown.push_back({"notify", {}, text.ConvertToUTF8(), {}, {}}); }
  void ClearNotifications() override {}
  void ShowNotifications() override {}

  bool answerYes;
  std::vector<ZOTKlMessage> shown, delayed;

protected:
  ~Sink() override = default;
};

// The sink in place is read into previous_ by the initializer list, before the body installs the
// new one; the destructor puts it back.
ZOTKlRunMessages::ZOTKlRunMessages(const ZOTKlRunOptions& options)
    : sink_(ZOTMakeNew<Sink>(options.answerYes)),
      previous_(ZOTGlobalFunctions2::GetMessageSink()),
      traced_(!options.traceFile.empty()) {
  ZOTGlobalFunctions2::SetMessageSink(ZOTIWibMessageSink_var(sink_.get()));
  if (!traced_) return;
  const std::string file = options.traceFile;
  // The lambda holds its own copy of the file name because it is still called after this
  // constructor has returned. One name is answered from it; the others go to getenv, where an
  // unset variable gives nullopt.
  ZOTSetEnvProvider([file](const char* name) -> std::optional<std::string> {
    if (std::string_view(name) == "ZOTKnowledgeTracePath") return file;
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  });
}

ZOTKlRunMessages::~ZOTKlRunMessages() {
  ZOTGlobalFunctions2::SetMessageSink(ZOTIWibMessageSink_var(previous_));
  if (traced_) ZOTSetEnvProvider(nullptr);
}

// The messages come out in three blocks: those shown, then the warnings and information logged
// since mark, then the delayed ones. The caller takes mark before the run.
void ZOTKlRunMessages::Collect(std::size_t mark, ZOTKlResult& result) const {
  result.messages.insert(result.messages.end(), sink_->shown.begin(), sink_->shown.end());
  if (ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance()) {
    for (const ZOTWIBError_var& e : manager->LastErrorsSince(mark)) {
      // Entries of severity Error or above are left out here; a command reports its error in the
      // result's error, not among the messages.
      if (!e || e->GetSeverity() >= ZOTWIBErrorSeverity::Error) continue;
      ZOTKlMessage m;
      m.kind = e->GetSeverity() == ZOTWIBErrorSeverity::Warning ? "warning" : "information";
      const auto* evaluation = dynamic_cast<const ZOTGoxEvaluationError*>(e.get());
      m.text = (evaluation ? evaluation->GetRawMessage() : e->GetMessage()).ConvertToUTF8();
      m.summary = e->GetSummary().ConvertToUTF8();
      result.messages.push_back(m);
    }
  }
  result.messages.insert(result.messages.end(), sink_->delayed.begin(), sink_->delayed.end());
}
