// ZOTIWibMessageSink: where the messages of a run reach the host's user interface.
//
// The platform's message services (ZOTShowInformation, ZOTAskQuestion,
// ZOTJubValueServices::AddDelayedMessage) and the notifications of the session
// (ZOTSession, ZOTIWibNotify) all hand what they are given to the one sink the host installed
// beside its ZOTIWibUIServices (ZOTGlobalFunctions2::SetMessageSink). Without a sink nothing is
// shown and every question answers no.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTUnicodeString.h"

// The answers of a question: ZOTAnswerYes is the only yes.
inline constexpr int ZOTAnswerYes = 3;
inline constexpr int ZOTAnswerNo = 4;

// A message the host shows later, after the evaluation (ZOTJubValueServices::AddDelayedMessage).
struct ZOTWibDelayedMessage {
  ZOTBaseUnknown_var container;   // where the host keeps it; null for its own list
  ZOTUnicodeString pathname;      // the path name of the object that sent it
  ZOTUnicodeString text, title;
  ZOTUnicodeString kind;          // "I" information, "W" warning, "E" error
  int priority = 1;
  ZOTUnicodeString identifier;    // tells apart the messages of one call repeated in loops
  ZOTBaseUnknown_var source;      // the object that sent it
  int flags = 0;
};

class ZOTIWibMessageSink : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIWibMessageSink);
  // A message shown at once; kind is the host's word for its icon ("Info", "Warning", "Error").
  virtual void ShowInformation(const ZOTUnicodeString& text, const ZOTUnicodeString& title,
                               const ZOTUnicodeString& kind) = 0;
  // A question to the user; ZOTAnswerYes for yes, any other answer for no.
  virtual int AskQuestion(const ZOTUnicodeString& text, const ZOTUnicodeString& title,
                          const ZOTUnicodeString& kind) = 0;
  virtual void AddDelayedMessage(const ZOTWibDelayedMessage& message) = 0;
  // The notifications of the session, one operation each of ZOTIWibNotify.
  virtual void Notify(const ZOTUnicodeString& text) = 0;
  virtual void ClearNotifications() = 0;
  virtual void ShowNotifications() = 0;
};
ZOT_DEFINE_IID(ZOTIWibMessageSink, 0x5a4f5445, 0x0312, 0x0000, 0, 0, 0, 0, 0, 0, 0, 1)
using ZOTIWibMessageSink_var = ZOTVar<ZOTIWibMessageSink>;
