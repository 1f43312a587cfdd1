// The exported bases of the classes that other libraries write to answer the debug interfaces:
//   ZOTWibDebugIDAdapter        ZOTIWibDebugID, with the computation of an element's identifier
//   ZOTWibDebugElementAdapter   ZOTIWibDebugElement, every operation without effect
//   ZOTWibDebugContextAdapter   ZOTIWibDebugContext (the live debug context): defaults for the
//                               operations the debugger may leave alone, the others abstract
#pragma once

#include "ZOTIWibDebugContext.h"
#include "ZOTIWibDebugID.h"
#include "ZOTMetaClass.h"

class ZOTIWibDebugTreeNodeInfoGeneric;

class ZOTWibDebugIDAdapter : public ZOTIWibDebugID {
  ZOT_DECLARE_CLASS(ZOTWibDebugIDAdapter);
  ZOTWibDebugIDAdapter() = default;

  ZOTWibDID GetDID() override { return did_; }
  ZOTUnicodeString GetDebuggableCode() override { return ZOTUnicodeString(); }
  // Computes the identifier again for this object, with fileName (which an identifier that is
  // still empty does not take).
  void SetFileName(const ZOTUnicodeString& fileName) override;

protected:
  ~ZOTWibDebugIDAdapter() override = default;

  // Rebuilds the identifier of element: the fields read from the identifier held (FileName
  // replaced by fileName when given), PLMID, ELE, FeatName, FuncName and Name computed again;
  // Name is the display name, else the expression name. An empty identifier starts from empty
  // fields and leaves fileName out.
  virtual void calculateDID(const ZOTBaseUnknown_var& element, const ZOTUnicodeString& fileName);
  // The physical identifier of element's PLM component when it is a simple one.
  virtual void calculatePLMID(const ZOTBaseUnknown_var& element, ZOTUnicodeString& plmId);
  // The element field: "".
  virtual void calculateDiaise(const ZOTBaseUnknown_var& element, ZOTUnicodeString& ele);
  // The display name (ZOTIAlias) of element.
  virtual void calculateFeatName(const ZOTBaseUnknown_var& element, ZOTUnicodeString& featName);
  // The name of element as an expression (ZOTIJubExpression).
  virtual void calculateFuncName(const ZOTBaseUnknown_var& element, ZOTUnicodeString& funcName);
  // Each calculator leaves its text as it was when element does not answer what it asks.

  ZOTWibDID did_;
};

class ZOTWibDebugElementAdapter : public ZOTIWibDebugElement {
  ZOT_DECLARE_CLASS(ZOTWibDebugElementAdapter);
  ZOTWibDebugElementAdapter() = default;

  void Start(const ZOTUnicodeString&) override {}
  void End(long, const ZOTUnicodeString&) override {}
  virtual void AddInfo(ZOTIWibDebugTreeNodeInfoGeneric*, unsigned char) {}
  virtual void FillAttInfo(ZOTIWibDebugTreeNodeInfoGeneric*, ZOTIWibDebugTreeNodeInfoGeneric*) {}
  virtual void RecursiveEnd() {}

protected:
  ~ZOTWibDebugElementAdapter() override = default;
};

class ZOTWibDebugContextAdapter : public ZOTIWibDebugContext {
  ZOT_DECLARE_CLASS(ZOTWibDebugContextAdapter);
  ZOTWibDebugContextAdapter() = default;

  void PushDID(const ZOTWibDID&, const ZOTUnicodeString&, const ZOTUnicodeString&) override {}
  unsigned char SetCurrentLineNo(const ZOTWibDID&, int, const ZOTUnicodeString&) override { return 0; }
  unsigned char IsBreakPoint(const ZOTWibDID&, int) override { return 0; }
  void AddDebuggable(const ZOTWibDID&, const ZOTUnicodeString&, const ZOTUnicodeString&) override {}
  void AddOrUpdateAttribute(const ZOTBaseUnknown_var&, int) override {}
  void AddBreakPoint(const ZOTWibDID&, int) override {}
  void AddBreakPoint(const ZOTUnicodeString&, const ZOTUnicodeString&) override {}
  void RemoveBreakPoint(const ZOTWibDID&, int) override {}
  void RemoveBreakPoint(const ZOTUnicodeString&, const ZOTUnicodeString&) override {}
  void BreakOnNext(const ZOTWibDID&) override {}
  void PopDID(long) override {}
  void PutMessage(const ZOTUnicodeString&) override {}
  void NotifyPeerDisconnected() override {}
  void Shutdown() override {}
  unsigned char Isconnected() override { return 0; }
  void SendDummyCommand() override {}
  // The context's own: the peer came (again), and every breakpoint goes.
  virtual void NotifyPeerConnected() {}
  virtual void RemoveAllBreakPoints() {}

protected:
  ~ZOTWibDebugContextAdapter() override = default;
};
