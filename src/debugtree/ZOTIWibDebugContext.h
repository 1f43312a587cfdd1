// ZOTIWibDebugContext: the live debug context, a component of another library (the language
// debugger) made by the late-type name "ZOTWibDebugContextLateType". The process holds at most
// one (ZOTWibDebugTreeServices::CreateDebugContextClient and CreateDebugContextServer); the
// debug tree tells it what an evaluation does as it happens, and it may ask the evaluation to
// stop.
//
// Its 28 operations keep their positions (the number before each): the debugger's library is
// built against them. Identifiers are passed as debug identifiers, attribute records as the
// records of the debug tree (ZOTWibAttributeDebugInfoBase).
#pragma once

#include "ZOTWibDID.h"

class ZOTIWibDebugContext : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIWibDebugContext);
  // 1. A relation starts (with the opening of a business rule and the type it runs on).
  virtual void AnnounceRelation(const ZOTWibDID& did, const ZOTUnicodeString& body, const ZOTUnicodeString& icon,
                                const ZOTUnicodeString& openingId, const ZOTUnicodeString& ruleOnType) = 0;
  // 2. Another element starts.
  virtual void PushDID(const ZOTWibDID& did, const ZOTUnicodeString& body, const ZOTUnicodeString& icon) = 0;
  // 3. The evaluation reached line of the element; whether the debugger stopped there.
  virtual unsigned char SetCurrentLineNo(const ZOTWibDID& did, int line, const ZOTUnicodeString& body) = 0;
  // 4. The relation announced last ends.
  virtual void EndRelation() = 0;
  // 5. A message the debugger shows to its user.
  virtual void ShowMessage(const ZOTUnicodeString& text) = 0;
  // 6. Whether a breakpoint is set at line of the element.
  virtual unsigned char IsBreakPoint(const ZOTWibDID& did, int line) = 0;
  // 7. An element the debugger may set breakpoints in.
  virtual void AddDebuggable(const ZOTWibDID& did, const ZOTUnicodeString& body, const ZOTUnicodeString& icon) = 0;
  // 8. An attribute record to show, or to show again with its new value (index -1: its place
  //    is the debugger's).
  virtual void AddOrUpdateAttribute(const ZOTBaseUnknown_var& attribute, int index) = 0;
  // 9 to 12. Breakpoints, by element and line or by texts of the debugger.
  virtual void AddBreakPoint(const ZOTWibDID& did, int line) = 0;
  virtual void AddBreakPoint(const ZOTUnicodeString& element, const ZOTUnicodeString& line) = 0;
  virtual void RemoveBreakPoint(const ZOTWibDID& did, int line) = 0;
  virtual void RemoveBreakPoint(const ZOTUnicodeString& element, const ZOTUnicodeString& line) = 0;
  // 13. Stop at the next line of the element.
  virtual void BreakOnNext(const ZOTWibDID& did) = 0;
  // 14. Elements started end.
  virtual void PopDID(long count) = 0;
  // 15. The context serves the other calls: as the server or as a client of peer.
  virtual HRESULT Initialize(unsigned char server, const ZOTUnicodeString& peer, unsigned char flag) = 0;
  // 16. A message for the peer.
  virtual void PutMessage(const ZOTUnicodeString& text) = 0;
  // 17. The peer has gone.
  virtual void NotifyPeerDisconnected() = 0;
  // 18. The context stops serving; the engine drops it right after.
  virtual void Shutdown() = 0;
  // 19. Whether a debugger is connected.
  virtual unsigned char Isconnected() = 0;
  // 20. Keeps the connection alive.
  virtual void SendDummyCommand() = 0;
  // 21. Stop here (the DebuggerBreak built-in).
  virtual void BreakNow() = 0;
  // 22. Whether the session is over (the next create initialises the context again).
  virtual unsigned char IsFinished() = 0;
  // 23. The debugger asks the running evaluation to stop.
  virtual void RequestStop() = 0;
  // 24. Non-zero while a stop is asked for.
  virtual int IsStopRequested() = 0;
  // 25. The stop asked for was done, or is called off.
  virtual void ClearStopRequest() = 0;
  // 26. The peer given to Initialize.
  virtual ZOTUnicodeString GetPeerName() = 0;
  // 27. Whether the debugger shows the evaluation's messages.
  virtual unsigned char AcceptsMessages() = 0;
  // 28. Whether the context was initialised as the server.
  virtual unsigned char IsServer() = 0;
};
// {6D9E1F2D-DC16-488B-B92C-525ECFEB3765}
ZOT_DEFINE_IID(ZOTIWibDebugContext, 0x6D9E1F2D, 0xDC16, 0x488B, 0xB9, 0x2C, 0x52, 0x5E, 0xCF, 0xEB, 0x37, 0x65)
using ZOTIWibDebugContext_var = ZOTVar<ZOTIWibDebugContext>;
