// The HTML execution trace: mark-up helpers, debug informations and the trace controller.
#include "ZOTJubHTMLTrace.h"
#include "ZOTWibDebugServices.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>

namespace {

// An expression object as the trace sees it (answering the interface is all the trace asks of
// it; its operations answer nothing); it also renders itself.
class FakeExpression : public ZOTIJubExpression, public ZOTIDebugEvaluation {
public:
  ZOTUnicodeString Name() { return "e"; }
  void Rename(const ZOTUnicodeString&) {}
  ZOTUnicodeString Show() { return ""; }
  ZOTIJubType_var Type() { return nullptr; }
  int UserAccess() { return 0; }
  void SetUserAccess(int) {}
  ZOTJub::Boolean IsConst() { return ZOTJub::False; }
  void SetConst(ZOTJub::Boolean) {}
  ZOTJub::Boolean IsHidden() { return ZOTJub::False; }
  void SetHidden(ZOTJub::Boolean) {}
  ZOTIJubSignature_var Signature() { return nullptr; }
  ZOTUnicodeString SignatureAsString() { return ""; }
  ZOTUnicodeString Body() { return ""; }
  HRESULT SetBody(const ZOTUnicodeString&, const ZOTUnicodeString&) { return E_NOTIMPL; }
  ZOTUnicodeString ViewBody(const ZOTListValZOTUnicodeString&) { return ""; }
  ZOTIJubExpression_var Copy() { return nullptr; }
  HRESULT Replace(const ZOTIJubTerm_var&) { return E_NOTIMPL; }
  HRESULT Replace(const ZOTIJubExpression_var&) { return E_NOTIMPL; }
  ZOTJub::Boolean CanBeEdited() { return ZOTJub::False; }
  ZOTJub::Boolean CanBeEvaluated() { return ZOTJub::False; }
  ZOTJub::Boolean UsesExternalFunctions() { return ZOTJub::False; }
  ZOTJub::Boolean IsBroken() { return ZOTJub::False; }
  ZOTJub::Boolean IsTimeConsuming() { return ZOTJub::False; }
  HRESULT SpecifyOptions(unsigned long) { return E_NOTIMPL; }
  HRESULT RetrieveOptions(unsigned long&) { return E_NOTIMPL; }
  HRESULT ParseSubExpression(ZOTJub::Boolean&) { return E_NOTIMPL; }
  HRESULT CreateFileFromProgram(const ZOTUnicodeString&) { return E_NOTIMPL; }
  void SetAutoIncludes(const ZOTListValZOTUnicodeString&, const ZOTListValZOTBaseUnknown_var&) {}
  void GetAutoIncludes(ZOTListValZOTUnicodeString&, ZOTListValZOTBaseUnknown_var&) {}
  void GetIncludedLibs(ZOTListValZOTUnicodeString&, ZOTListValZOTBaseUnknown_var&) {}

  // Answer given by IsManagedByDebugEvaluation; a test sets it to 0 to silence the informations
  // this expression owns.
  int managed = 1;
  // Appends to the trace rather than replacing it. Bit 0 of the phase selects the opening part, so
  // phase 1 writes "[expr" and phase 2 writes "expr]".
  HRESULT GetTrace(ZOTUnicodeString& trace, unsigned long phase, const ZOTIJubExpression_var&) override {
    trace += (phase & 1u) ? "[expr" : "expr]";
    return S_OK;
  }
  HRESULT IsManagedByDebugEvaluation(int& m) override { m = managed; return S_OK; }
  // Accepted without effect; only the managed field changes what this object answers.
  HRESULT SetDebugEvaluationActivity(const int&) override { return S_OK; }
};

// Fixture for state that is static and therefore outlives a test: the execution steps, the margin
// and the debug session. The level of details is not reset here, so a test that renders an
// information sets it first.
class HTMLTraceTest : public ::testing::Test {
protected:
  void SetUp() override {
    ZOTJubExecutionManagerInternal::Flush();
    // At -1 the first OpenTab only moves to 0 and writes no quotation.
    ZOTWibDebugServices::SetMargin(-1);
  }
  void TearDown() override {
    // Runs even when an ASSERT has cut a test short, so an open session does not reach the next
    // one. It is also called when no session was started.
    ZOTWibDebugServices::EndDebugSession();
    ZOTWibDebugServices::SetMargin(-1);
  }
  // Renders the opening phase into an empty string. Each rendering uses up an identifier, so the
  // number of earlier calls matters to a test that compares identifiers.
  static std::string Open(ZOTJubDebugInfoExt* info, const ZOTIJubExpression_var& expression = nullptr) {
    ZOTUnicodeString trace;
    info->GetTrace(trace, 1, expression);
    return trace.ConvertToUTF8();
  }
  // Renders the closing phase, which ends what Open has left open.
  static std::string Close(ZOTJubDebugInfoExt* info) {
    ZOTUnicodeString trace;
    info->GetTrace(trace, 2, nullptr);
    return trace.ConvertToUTF8();
  }
  // Rebuilds the identifier the trace is expected to use: the object's address in hexadecimal
  // followed by the rendering counter in decimal, so address 1a2b with counter 0 gives "1a2b0".
  // The cast to ZOTBaseUnknown matters because the address of a base can differ from that of the
  // object.
  static std::string Identifier(ZOTJubDebugInfoExt* info, int counter) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%" PRIxPTR, reinterpret_cast<std::uintptr_t>(static_cast<ZOTBaseUnknown*>(info)));
    return buf + std::to_string(counter);
  }
};

TEST_F(HTMLTraceTest, HTMLFormatTurnsBreaksAndTabsIntoMarkup) {
  ZOTUnicodeString text = "a\nb\tc";
  ZOTWibDebugServices::HTMLFormat(text);
  EXPECT_EQ(text, "a<BR>b&nbsp;&nbsp;&nbsp;c");
  // Escaping has to come before this helper, since afterwards it would also turn the inserted <BR>
  // and &nbsp; into visible text.
  ZOTUnicodeString keep = "<b>";   // the helper itself does not escape
  ZOTWibDebugServices::HTMLFormat(keep);
  EXPECT_EQ(keep, "<b>");
}

TEST_F(HTMLTraceTest, TabsWriteQuotationsFromMarginOneUp) {
  EXPECT_EQ(ZOTWibDebugServices::OpenTab(), "");              // -1 -> 0
  EXPECT_EQ(ZOTWibDebugServices::OpenTab(), "<blockquote>");  // 0 -> 1
  // The margin text holds one letter for each level above 0, and is empty at 0 and at -1.
  EXPECT_EQ(ZOTWibDebugServices::GetMargin(), "a");
  EXPECT_EQ(ZOTWibDebugServices::CloseTab(), "</blockquote>");
  // Closing at 0 writes nothing because the matching OpenTab from -1 wrote nothing either, which
  // keeps the tags balanced.
  EXPECT_EQ(ZOTWibDebugServices::CloseTab(), "");             // at 0, leaves -1
  EXPECT_EQ(ZOTWibDebugServices::GetMargin(), "");
  EXPECT_EQ(ZOTWibDebugServices::OpenTab(), "");              // back from -1
  ZOTWibDebugServices::SetMargin(3);
  EXPECT_EQ(ZOTWibDebugServices::GetMargin(), "aaa");
}

TEST_F(HTMLTraceTest, ImageAndDivisionMarkup) {
  // The same identifier has to be passed to AddImg and OpenDiv: the click handler names both
  // contenux1 and imagex1, and would not find its division otherwise.
  EXPECT_EQ(ZOTWibDebugServices::AddImg("x1", "ouvrir"),
            "<img id='imagex1' src='ouvrir.gif' onclick='javascript:change(\"contenux1\",\"imagex1\");'/>\n");
  EXPECT_EQ(ZOTWibDebugServices::OpenDiv("x1", 1), "<div id='contenux1' style='VISIBILITY: visible; POSITION: relative'>\n");
  EXPECT_EQ(ZOTWibDebugServices::OpenDiv("x1", 0),
            "<div id='contenux1' style='VISIBILITY: hidden; display : none; POSITION: relative'>\n");
  EXPECT_EQ(ZOTWibDebugServices::CloseDiv(), "</div>");
}

TEST_F(HTMLTraceTest, DebugInfoRendersIconTitleAndHiddenBody) {
  // The information below has level 2, its third constructor argument, and is rendered only when
  // the level of details reaches that.
  ZOTJubExecutionManagerInternal::SetLevelOfdetails(2);
  auto info = ZOTMakeNew<ZOTJubDebugInfoExt>("Iteration 1\n", 0, 2);
  info->SetText("i\t= 3");
  std::string id = Identifier(info.get(), 0);
  // The expected order is icon, title, hidden division, body. Line breaks and tabs are converted
  // in the title as well as in the body, and the division stays open until the closing phase.
  EXPECT_EQ(Open(info.get()), ZOTWibDebugServices::AddImg(id.c_str(), "ouvrir").ConvertToUTF8() +
                                  "<i class=\"DebugInfo\">Iteration 1<BR></i>" +
                                  ZOTWibDebugServices::OpenDiv(id.c_str(), 0).ConvertToUTF8() +
                                  "i&nbsp;&nbsp;&nbsp;= 3");
  EXPECT_EQ(Close(info.get()), "</div>");
  // Every rendering gets its own identifier.
  EXPECT_NE(Open(info.get()).find("contenu" + Identifier(info.get(), 1)), std::string::npos);
}

TEST_F(HTMLTraceTest, UserTextsAreEscapedBeforeFormatting) {
  ZOTJubExecutionManagerInternal::SetLevelOfdetails(2);
  // Level 1 lies below the level of details 2 and is rendered too, so the setting is an upper
  // limit and not an exact match.
  auto info = ZOTMakeNew<ZOTJubDebugInfoExt>("a<b & 'c'", 0, 1);
  info->SetText("\"x\" > y\n</div><script>");
  std::string html = Open(info.get());
  EXPECT_NE(html.find("<i class=\"DebugInfo\">a&lt;b &amp; &#39;c&#39;</i>"), std::string::npos);
  // The line break shows the order of the steps: it becomes a working <BR>, while the user's own
  // tags have already been turned into text.
  EXPECT_NE(html.find("&quot;x&quot; &gt; y<BR>&lt;/div&gt;&lt;script&gt;"), std::string::npos);
  EXPECT_EQ(html.find("<script>"), std::string::npos);
}

TEST_F(HTMLTraceTest, IndentedInfoOpensAndClosesATab) {
  ZOTJubExecutionManagerInternal::SetLevelOfdetails(2);
  // Starts at 0 so that the indentation moves to 1 and really writes a quotation; from -1 the
  // first tab would be silent.
  ZOTWibDebugServices::SetMargin(0);
  auto info = ZOTMakeNew<ZOTJubDebugInfoExt>("t", 1, 2);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(Open(info.get()).rfind("<blockquote>", 0), 0u);
  // The tags close in the reverse order of opening, the division before the quotation.
  EXPECT_EQ(Close(info.get()), "</div></blockquote>");
  EXPECT_EQ(ZOTWibDebugServices::GetMargin(), "");
}

TEST_F(HTMLTraceTest, LevelActivityAndOwnerSilenceAnInfo) {
  ZOTJubExecutionManagerInternal::SetLevelOfdetails(2);
  // Level 3 exceeds the level of details 2, so the information reports itself as not managed and
  // renders nothing.
  auto deep = ZOTMakeNew<ZOTJubDebugInfoExt>("t", 0, 3);
  int managed = -1;
  EXPECT_EQ(deep->IsManagedByDebugEvaluation(managed), S_OK);
  EXPECT_EQ(managed, 0);
  EXPECT_EQ(Open(deep.get()), "");

  auto info = ZOTMakeNew<ZOTJubDebugInfoExt>("t", 0, 2);
  info->IsManagedByDebugEvaluation(managed);
  EXPECT_EQ(managed, 1);
  // The activity switch silences the information even though its level would allow it.
  info->SetDebugEvaluationActivity(0);
  EXPECT_EQ(Open(info.get()), "");
  info->SetDebugEvaluationActivity(1);

  auto owner = ZOTMakeNew<FakeExpression>();
  // The owner is asked as well: an information that is active itself stays silent when the
  // expression passed to GetTrace is not managed.
  owner->managed = 0;
  EXPECT_EQ(Open(info.get(), ZOTIJubExpression_var(owner.get())), "");
  owner->managed = 1;
  EXPECT_NE(Open(info.get(), ZOTIJubExpression_var(owner.get())), "");
  // The interface is answered through the registry's adapter as well.
  ZOTIDebugEvaluation_var asInterface(ZOTBaseUnknown_var(info.get()));
  ASSERT_TRUE(asInterface);
  asInterface->IsManagedByDebugEvaluation(managed);
  EXPECT_EQ(managed, 1);
}

TEST_F(HTMLTraceTest, ControllerBuildsTraceAndNotifiesAtTopLevelEnd) {
  // The session has to be started first, because the controller exists only while one is running.
  ZOTWibDebugServices::StartDebugSession();
  ZOTJubExecutionManagerInternal::SetLevelOfdetails(2);
  ZOTJubExecutionController* controller = ZOTJubExecutionManagerInternal::Controller();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->GetNewRegisterNotification(), "ZOTJubExecutionControllerTraceEvtNewRegisterNotificationEvt");
  int notified = 0;
  // Subscribes under the very name checked above, so the count covers this one kind of event.
  controller->Subscribe("ZOTJubExecutionControllerTraceEvtNewRegisterNotificationEvt",
                        [&](ZOTCallbackManager*, ZOTNotification*) { ++notified; });

  auto expression = ZOTMakeNew<FakeExpression>();
  auto info = ZOTMakeNew<ZOTJubDebugInfoExt>("in", 0, 2);
  ZOTJubExecutionStep* e = ZOTJubExecutionManager::RegisterExecutionStep(nullptr, ZOTBaseUnknown_var(expression.get()));
  // Registered while the expression's step is still open, so its text lands between "[expr" and
  // "expr]". The steps are therefore ended in reverse order, the inner one first.
  ZOTJubExecutionStep* i = ZOTJubExecutionManager::RegisterExecutionStep(nullptr, ZOTBaseUnknown_var(info.get()));
  ASSERT_NE(e, nullptr);
  ASSERT_NE(i, nullptr);
  ZOTJubExecutionManager::UnregisterExecutionStep(i);
  EXPECT_EQ(notified, 0);   // a debug information's step does not notify
  // Ending the outer step appends its closing part and, with the margin not indented, notifies
  // once.
  ZOTJubExecutionManager::UnregisterExecutionStep(e);
  EXPECT_EQ(notified, 1);

  std::string trace = controller->GetTrace().ConvertToUTF8();
  EXPECT_EQ(trace.rfind("[expr", 0), 0u);
  EXPECT_NE(trace.find("<i class=\"DebugInfo\">in</i>"), std::string::npos);
  // The information's end directly before the expression's end proves the nesting.
  EXPECT_NE(trace.find("</div>expr]"), std::string::npos);
  // Empties the text but keeps the controller, which goes on being used below.
  controller->RazTrace();
  EXPECT_EQ(controller->GetTrace(), "");

  // A session started again keeps the controller of the live tree.
  ZOTWibDebugServices::StartDebugSession();
  EXPECT_EQ(ZOTJubExecutionManagerInternal::Controller(), controller);
  ZOTWibDebugServices::AddErrorTracesObjects(ZOTBaseUnknown_var(info.get()));
  // Ending the session drops the controller and the list of error trace objects, so the local
  // controller pointer must not be used after this.
  ZOTWibDebugServices::EndDebugSession();
  EXPECT_EQ(ZOTJubExecutionManagerInternal::Controller(), nullptr);
  EXPECT_EQ(ZOTWibDebugServices::GetErrorTracesObjects().Size(), 0);
}

TEST_F(HTMLTraceTest, NoNotificationWhileIndented) {
  ZOTWibDebugServices::StartDebugSession();
  ZOTJubExecutionManagerInternal::SetLevelOfdetails(2);
  ZOTJubExecutionController* controller = ZOTJubExecutionManagerInternal::Controller();
  int notified = 0;
  controller->Subscribe("ZOTNotification", [&](ZOTCallbackManager*, ZOTNotification*) { ++notified; });
  // Margin 1 is the difference that counts here: the same register and unregister sequence gave
  // one notification in the previous test, where the margin was not raised.
  ZOTWibDebugServices::SetMargin(1);
  auto expression = ZOTMakeNew<FakeExpression>();
  ZOTJubExecutionStep* e = ZOTJubExecutionManager::RegisterExecutionStep(nullptr, ZOTBaseUnknown_var(expression.get()));
  ZOTJubExecutionManager::UnregisterExecutionStep(e);
  EXPECT_EQ(notified, 0);
}

}  // namespace
