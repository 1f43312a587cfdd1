// ZOTWibRecordingDebugContext: the live debug context of the tests, in place of the language
// debugger. It is a data extension of the late type "ZOTWibDebugContextLateType" answering
// ZOTIWibDebugContext, entered into the object modeler by Register() only (the library never
// registers it): until then a create of the live debug context fails, as it does without a
// debugger.
//
// It writes every call that tells it something as one line, the operation's name and its
// arguments joined by " | " (identifiers as their text, attribute records as their XML); its
// questions (Isconnected, IsFinished, IsStopRequested, AcceptsMessages, ...) it answers as it is
// scripted, without a line: connected, finished, stop requested, accepts messages, and the
// answer of SetCurrentLineNo. Initialize makes it not finished.
#pragma once

#include "ZOTWibDebugAdapters.h"

#include <string>
#include <vector>

class ZOTWibRecordingDebugContext : public ZOTWibDebugContextAdapter {
  ZOT_DECLARE_CLASS(ZOTWibRecordingDebugContext);
  ZOTWibRecordingDebugContext() = default;

  // Enters the extension and its row into the object modeler; Unregister makes the late type
  // give no context again (the row stays, and answers nothing).
  static void Register();
  static void Unregister();
  // The recording context behind a handle, or null.
  static ZOTWibRecordingDebugContext* From(const ZOTIWibDebugContext_var& context);

  // ---- the script ----
  void SetConnected(bool on) { connected_ = on; }
  void SetFinished(bool on) { finished_ = on; }
  void SetStopRequested(bool on) { stopRequested_ = on; }
  void SetAcceptsMessages(bool on) { acceptsMessages_ = on; }
  void SetLineAnswer(bool stop) { lineAnswer_ = stop; }

  // ---- what it was told ----
  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

  // ---- ZOTIWibDebugContext ----
  void AnnounceRelation(const ZOTWibDID& did, const ZOTUnicodeString& body, const ZOTUnicodeString& icon,
                        const ZOTUnicodeString& openingId, const ZOTUnicodeString& ruleOnType) override;
  void PushDID(const ZOTWibDID& did, const ZOTUnicodeString& body, const ZOTUnicodeString& icon) override;
  unsigned char SetCurrentLineNo(const ZOTWibDID& did, int line, const ZOTUnicodeString& body) override;
  void EndRelation() override;
  void ShowMessage(const ZOTUnicodeString& text) override;
  void AddOrUpdateAttribute(const ZOTBaseUnknown_var& attribute, int index) override;
  HRESULT Initialize(unsigned char server, const ZOTUnicodeString& peer, unsigned char flag) override;
  void Shutdown() override;
  unsigned char Isconnected() override;
  void BreakNow() override;
  unsigned char IsFinished() override;
  void RequestStop() override;
  int IsStopRequested() override;
  void ClearStopRequest() override;
  ZOTUnicodeString GetPeerName() override { return peer_; }
  unsigned char AcceptsMessages() override;
  unsigned char IsServer() override { return server_; }

protected:
  ~ZOTWibRecordingDebugContext() override = default;

private:
  void Record(std::vector<std::string> parts);
  // The row's creation function: the context answers itself while registered.
  static ZOTBaseUnknown* Answer(ZOTBaseUnknown* component, ZOTBaseUnknown* impl, void** asInterface);
  static bool& Registered();

  bool connected_ = false, finished_ = false, stopRequested_ = false, acceptsMessages_ = false, lineAnswer_ = false;
  unsigned char server_ = 0;
  ZOTUnicodeString peer_;
  std::vector<std::string> calls_;
};
