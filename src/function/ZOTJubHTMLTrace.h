// The HTML execution trace of a debug session.
//
//   ZOTIDebugEvaluation              what a step source renders into the trace (opening and
//                                    closing of its step)
//   ZOTJubDebugInfoExt               a piece of debug information (inputs, outputs, results,
//                                    loop iterations): an icon, an italic title, a hidden body
//   ZOTJubExecutionControllerTrace   the controller that builds the trace while steps open and
//                                    close, and tells its subscribers when a top-level
//                                    expression has ended
// The mark-up helpers (AddImg, OpenDiv, CloseDiv, OpenTab, CloseTab, HTMLFormat, the margin) and
// the session start and end are static operations of ZOTWibDebugServices, defined in
// ZOTJubHTMLTrace.cpp.
//
// User texts (titles and bodies) are escaped for HTML before HTMLFormat turns their line breaks
// and tabs into mark-up, so that a value holding "<" or "&" cannot break the page.
#pragma once

#include "ZOTJubExecutionManager.h"
#include "ZOTIJubExpression.h"
#include "ZOTListVal.h"
#include "ZOTMetaClass.h"

class ZOTIDebugEvaluation : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIDebugEvaluation);
  // Appends the mark-up of the opening (bit 0 of phase set) or of the closing of the step.
  virtual HRESULT GetTrace(ZOTUnicodeString& trace, unsigned long phase, const ZOTIJubExpression_var& expression) = 0;
  // managed: 1 when the source renders at the current level of detail, else 0.
  virtual HRESULT IsManagedByDebugEvaluation(int& managed) = 0;
  virtual HRESULT SetDebugEvaluationActivity(const int& activity) = 0;
};
ZOT_DEFINE_IID(ZOTIDebugEvaluation, 0x5a4f5445, 0x0311, 0x0000, 0, 0, 0, 0, 0, 0, 0, 1)
using ZOTIDebugEvaluation_var = ZOTVar<ZOTIDebugEvaluation>;

class ZOTJubDebugInfoExt : public virtual ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTJubDebugInfoExt);
  // level: the least level of detail at which the object renders.
  ZOTJubDebugInfoExt(const ZOTUnicodeString& title, int indented, int level);
  ZOTJubDebugInfoExt(const ZOTJubDebugInfoExt&) = default;
  ZOTJubDebugInfoExt& operator=(const ZOTJubDebugInfoExt&) = default;

  void SetTitle(const ZOTUnicodeString& title) { title_ = title; }
  void SetText(const ZOTUnicodeString& text) { text_ = text; }
  const ZOTUnicodeString& GetTitle() const { return title_; }
  const ZOTUnicodeString& GetText() const { return text_; }

  // ZOTIDebugEvaluation (answered through a forwarding adapter)
  HRESULT GetTrace(ZOTUnicodeString& trace, unsigned long phase, const ZOTIJubExpression_var& expression);
  HRESULT IsManagedByDebugEvaluation(int& managed);
  HRESULT SetDebugEvaluationActivity(const int& activity);

protected:
  ~ZOTJubDebugInfoExt() override = default;

private:
  ZOTUnicodeString title_;
  ZOTUnicodeString text_;
  int activity_ = 1;
  int counter_ = 0;
  int indented_;
  int level_;
};
using ZOTJubDebugInfoExt_var = ZOTVar<ZOTJubDebugInfoExt>;

class ZOTJubExecutionControllerTrace : public ZOTJubExecutionController {
public:
  ZOTJubExecutionControllerTrace() = default;

  ZOTJub::Boolean ValidExecutionStep(const ZOTIType_var& type, const ZOTBaseUnknown_var& source) override;
  void RegisterExecutionStep(ZOTJubExecutionStep* step) override;
  void UnregisterExecutionStep(ZOTJubExecutionStep* step) override;
  ZOTUnicodeString GetNewRegisterNotification() override { return EvtNewRegisterNotification(); }
  ZOTUnicodeString GetTrace() override { return trace_; }
  void RazTrace() override { trace_ = ZOTUnicodeString(); }

  // "ZOTJubExecutionControllerTraceEvtNewRegisterNotificationEvt".
  static ZOTUnicodeString EvtNewRegisterNotification();

protected:
  ~ZOTJubExecutionControllerTrace() override = default;

private:
  // The innermost open expression, or null.
  ZOTIJubExpression_var InnermostExpression() const;
  ZOTListValZOTBaseUnknown_var expressions_;
  ZOTUnicodeString trace_;
};

// text with & < > " and ' replaced by their HTML entities.
ZOTUnicodeString ZOTJubHTMLEscape(const ZOTUnicodeString& text);
