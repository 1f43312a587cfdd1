// The HTML execution trace: mark-up helpers, debug informations and the trace controller.
#include "ZOTJubHTMLTrace.h"

#include "ZOTFillDictionary.h"
#include "ZOTJubRegistration.h"
#include "ZOTJubStream.h"
#include "ZOTTie.h"
#include "ZOTWibDebugServices.h"

#include <cinttypes>
#include <cstdio>

namespace {

// Indentation depth of the trace, process-wide; -1 at load and never reset by a session.
int& MarginTrace() {
  // Starting at -1 makes the outermost OpenTab produce no indentation: it brings the depth to 0,
  // and only the next one, at depth 1, writes a block. The reference returned lets the helpers
  // below change the shared value in place.
  static int margin = -1;
  return margin;
}

// Forwards the three debug calls unchanged to the implementation object. The trace controller
// reaches debug informations through this interface.
template <class T>
class TIEZOTIDebugEvaluation : public ZOTTie<ZOTIDebugEvaluation, T> {
public:
  using ZOTTie<ZOTIDebugEvaluation, T>::ZOTTie;
  HRESULT GetTrace(ZOTUnicodeString& trace, unsigned long phase, const ZOTIJubExpression_var& expression) override {
    return this->Impl()->GetTrace(trace, phase, expression);
  }
  HRESULT IsManagedByDebugEvaluation(int& managed) override { return this->Impl()->IsManagedByDebugEvaluation(managed); }
  HRESULT SetDebugEvaluationActivity(const int& activity) override {
    return this->Impl()->SetDebugEvaluationActivity(activity);
  }
};

}  // namespace

// The notification sent when a top-level expression of the trace has ended.
class ZOTJubExecutionControllerTraceEvtNewRegisterNotificationEvt : public ZOTNotification {
  // Carries no data. Its class name alone identifies the event, and EvtNewRegisterNotification
  // returns that name for subscribers.
  ZOT_DECLARE_CLASS(ZOTJubExecutionControllerTraceEvtNewRegisterNotificationEvt);
  ZOTJubExecutionControllerTraceEvtNewRegisterNotificationEvt() = default;
protected:
  ~ZOTJubExecutionControllerTraceEvtNewRegisterNotificationEvt() override = default;
};
ZOT_DEFINE_CLASS(ZOTJubExecutionControllerTraceEvtNewRegisterNotificationEvt, 1, ZOTNotification::MetaObject(),
                 "ZOTNull", "ZOTFormulary")

ZOT_DEFINE_CLASS(ZOTJubDebugInfoExt, 1, ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTFormulary")
ZOT_DEFINE_CREATE_TIE(ZOTIDebugEvaluation, ZOTJubDebugInfoExt, TIEZOTIDebugEvaluation<ZOTJubDebugInfoExt>)

void ZOTJubRegisterDebugInfoRows() {
  ZOTJubRow<ZOTIDebugEvaluation>(ZOTJubDebugInfoExt::MetaObject(), CreateTIEZOTIDebugEvaluationZOTJubDebugInfoExt,
                                 ZOTFillDictionary::TIE);
}

ZOTUnicodeString ZOTJubHTMLEscape(const ZOTUnicodeString& text) {
  const std::string& in = text.ConvertToUTF8();
  std::string out;
  out.reserve(in.size());
  // Working byte by byte is correct for UTF-8, because all bytes of a multi-byte character are
  // 0x80 or above and cannot equal one of the five ASCII characters replaced. The single pass also
  // keeps the ampersands it inserts from being escaped again.
  for (char c : in) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return ZOTUnicodeString(std::move(out));
}

// ---- Mark-up helpers ----

void ZOTWibDebugServices::StartDebugSession() {
  // Every session gets a new controller, and with it an empty trace and expression stack.
  ZOTJubExecutionController_var controller = ZOTJubExecutionController_var::Adopt(new ZOTJubExecutionControllerTrace());
  ZOTJubExecutionManagerInternal::Start(0, controller);
}

void ZOTWibDebugServices::EndDebugSession() {
  ZOTJubExecutionManagerInternal::Flush();
  ResetErrorTracesObjects();
}

ZOTUnicodeString ZOTWibDebugServices::AddImg(const ZOTUnicodeString& identifier, const ZOTUnicodeString& image) {
  // The click handler passes two ids to a script function named change, which the page showing the
  // trace must supply. The id starting with contenu must match the one OpenDiv writes, so both
  // calls need the same identifier.
  return "<img id='image" + identifier + "' src='" + image + ".gif' onclick='javascript:change(\"contenu" +
         identifier + "\",\"image" + identifier + "\");'/>\n";
}

ZOTUnicodeString ZOTWibDebugServices::OpenDiv(const ZOTUnicodeString& identifier, const int& visible) {
  ZOTUnicodeString div = "<div id='contenu" + identifier;
  // The hidden form also sets display to none, so a collapsed block takes up no room. The element
  // is left open and needs a matching CloseDiv.
  div += visible ? "' style='VISIBILITY: visible; POSITION: relative'>"
                 : "' style='VISIBILITY: hidden; display : none; POSITION: relative'>";
  div += "\n";
  return div;
}

ZOTUnicodeString ZOTWibDebugServices::CloseDiv() { return "</div>"; }

ZOTUnicodeString ZOTWibDebugServices::OpenTab() {
  ++MarginTrace();
  return MarginTrace() >= 1 ? ZOTUnicodeString("<blockquote>") : ZOTUnicodeString();
}

ZOTUnicodeString ZOTWibDebugServices::CloseTab() {
  // Tested before the decrement, mirroring OpenTab, which tests after its increment. Both
  // therefore see the same depth, and an end tag is written exactly where a start tag was.
  ZOTUnicodeString tab = MarginTrace() >= 1 ? ZOTUnicodeString("</blockquote>") : ZOTUnicodeString();
  --MarginTrace();
  return tab;
}

void ZOTWibDebugServices::HTMLFormat(ZOTUnicodeString& text) {
  // Must run after ZOTJubHTMLEscape, as in GetTrace. In the reverse order the tags and entities
  // inserted here would themselves be escaped and show up as text.
  text = text.ReplaceAll("\n", "<BR>").ReplaceAll("\t", "&nbsp;&nbsp;&nbsp;");
}

ZOTUnicodeString ZOTWibDebugServices::GetMargin() {
  int margin = MarginTrace();
  // Depth 3 gives three letters and any depth below 1 gives an empty text. UnregisterExecutionStep
  // uses that emptiness as its test for the outermost level.
  return margin >= 1 ? ZOTUnicodeString(std::string(static_cast<std::size_t>(margin), 'a')) : ZOTUnicodeString();
}

void ZOTWibDebugServices::SetMargin(const int& margin) { MarginTrace() = margin; }
void ZOTWibDebugServices::AddMargin(const int& delta) { MarginTrace() += delta; }

// ---- Debug information ----

ZOTJubDebugInfoExt::ZOTJubDebugInfoExt(const ZOTUnicodeString& title, int indented, int level)
    : title_(title), indented_(indented), level_(level) {
  // Makes sure that the library's registration has been requested before the object is used
  // through its interfaces.
  ZOTJubRegisterLibrary();
}

HRESULT ZOTJubDebugInfoExt::IsManagedByDebugEvaluation(int& managed) {
  // An information of level 2 is shown at detail level 2 or 3 but not at 1, and never while its
  // activity is 0.
  managed = (activity_ != 0 && ZOTJubExecutionManagerInternal::LevelOfDetails() >= level_) ? 1 : 0;
  return S_OK;
}

HRESULT ZOTJubDebugInfoExt::SetDebugEvaluationActivity(const int& activity) {
  activity_ = activity;
  return S_OK;
}

HRESULT ZOTJubDebugInfoExt::GetTrace(ZOTUnicodeString& trace, unsigned long phase,
                                     const ZOTIJubExpression_var& expression) {
  // An expression that renders nothing at this level silences its informations too.
  ZOTIDebugEvaluation_var owner(expression);
  if (owner) {
    int managed = 0;
    // A failed query counts as not managed. The trace is left as it is and the answer is still
    // S_OK, since silence is not an error.
    if (FAILED(owner->IsManagedByDebugEvaluation(managed)) || !managed) return S_OK;
  }
  // Applied to the opening and the closing call alike, so activity and detail level must stay the
  // same between the two, or the mark-up will not balance.
  if (activity_ == 0 || ZOTJubExecutionManagerInternal::LevelOfDetails() < level_) return S_OK;

  if (phase & 1u) {
    if (indented_) trace += ZOTWibDebugServices::OpenTab();
    char identity[32];
    // Address 1f40 with counter 3 gives the identifier 1f403. The counter moves on with each
    // opening, so an information rendered twice does not repeat its id. Only hexadecimal digits
    // result, so the quotes in AddImg and OpenDiv stay intact.
    std::snprintf(identity, sizeof identity, "%" PRIxPTR, reinterpret_cast<std::uintptr_t>(GetImpl(0)));
    ZOTUnicodeString identifier = ZOTUnicodeString(identity) + ZOTUnicodeString::BuildFromNum(counter_++);
    trace += ZOTWibDebugServices::AddImg(identifier, "ouvrir");
    ZOTUnicodeString title = ZOTJubHTMLEscape(title_);
    ZOTWibDebugServices::HTMLFormat(title);
    trace += "<i class=\"DebugInfo\">" + title + "</i>";
    trace += ZOTWibDebugServices::OpenDiv(identifier, 0);
    ZOTUnicodeString body = ZOTJubHTMLEscape(text_);
    ZOTWibDebugServices::HTMLFormat(body);
    trace += body;
  } else {
    // Closes in the reverse order of opening: the block was opened inside the tab, so it has to
    // end first.
    trace += ZOTWibDebugServices::CloseDiv();
    if (indented_) trace += ZOTWibDebugServices::CloseTab();
  }
  return S_OK;
}

// ---- Trace controller ----

ZOTUnicodeString ZOTJubExecutionControllerTrace::EvtNewRegisterNotification() {
  return ZOTJubExecutionControllerTraceEvtNewRegisterNotificationEvt::MetaObject()->GetName();
}

ZOTJub::Boolean ZOTJubExecutionControllerTrace::ValidExecutionStep(const ZOTIType_var&, const ZOTBaseUnknown_var&) {
  return ZOTJub::True;
}

ZOTIJubExpression_var ZOTJubExecutionControllerTrace::InnermostExpression() const {
  if (expressions_.IsEmpty()) return nullptr;
  // The list counts from 1, so the element at Size is the one appended last.
  return ZOTIJubExpression_var(expressions_[expressions_.Size()]);
}

void ZOTJubExecutionControllerTrace::RegisterExecutionStep(ZOTJubExecutionStep* step) {
  if (!step) return;
  ZOTIType_var type;
  ZOTBaseUnknown_var source;
  step->GetSource(type, source);
  ZOTIJubExpression_var expression(source);
  // Pushed before rendering, so an expression is rendered with itself as the innermost one, while
  // any other source gets the expression around it.
  if (expression) expressions_.Append(ZOTBaseUnknown_var(expression));
  ZOTIDebugEvaluation_var rendering(source);
  if (rendering) rendering->GetTrace(trace_, 1, InnermostExpression());
}

void ZOTJubExecutionControllerTrace::UnregisterExecutionStep(ZOTJubExecutionStep* step) {
  if (!step) return;
  // Two columns of output margin for each level of step depth.
  ZOTJubOStream::out.SetMargin(2 * step->GetDepth());
  ZOTIType_var type;
  ZOTBaseUnknown_var source;
  step->GetSource(type, source);
  ZOTIDebugEvaluation_var rendering(source);
  // Rendered before the expression is removed below, so the closing call sees the same innermost
  // expression as the opening one did.
  if (rendering) rendering->GetTrace(trace_, 2, InnermostExpression());
  ZOTIJubExpression_var expression(source);
  if (expression) {
    if (!expressions_.IsEmpty()) expressions_.RemovePosition(expressions_.Size());
    // Tested after the closing call, which may have lowered the depth. At depth 1 or more an outer
    // expression is still open and no event is sent; at 0 or -1 listeners are told.
    if (ZOTWibDebugServices::GetMargin().IsEmpty()) {
      ZOTVar<ZOTNotification> event =
          ZOTVar<ZOTNotification>::Adopt(new ZOTJubExecutionControllerTraceEvtNewRegisterNotificationEvt());
      Dispatch(event.get());
    }
  }
}
