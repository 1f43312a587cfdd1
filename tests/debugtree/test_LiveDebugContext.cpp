// The one live debug context of the process: made by the debugger's late type (the recording
// context of the tests), handed out, initialised again once finished, shut down; the stop
// request that ends a program; the memory figure.
#include "DebugTreeTestSupport.h"

#include "ZOTJubEvalContextSimple.h"
#include "ZOTProcessMemory.h"
#include "ZOTWibRecordingDebugContext.h"

using namespace zot_debug_test;

namespace {

// Checks the single debug context that the services hold for the whole process. A create call
// makes and initialises it through a registered late type, later creates hand out the same object,
// and a destroy shuts it down and drops it. The tests register a recording context in that place
// and compare the text of the calls it received. That registration has to come before the first
// create, or creation fails.
class LiveDebugContext : public DebugTreeTest {
protected:
  // The registration belongs to the process: if it stayed, the test that expects creation to fail
  // could find a late type left by another test.
  void TearDown() override {
    DebugTreeTest::TearDown();
    ZOTWibRecordingDebugContext::Unregister();
  }
  // Gives one line for each recorded call. The context must be a recording one, since the result
  // of From is used without a check.
  static std::string Calls(const ZOTIWibDebugContext_var& context) {
    std::string out;
    for (const std::string& call : ZOTWibRecordingDebugContext::From(context)->Calls()) out += call + "\n";
    return out;
  }
};

TEST_F(LiveDebugContext, WithoutTheDebuggersLateTypeThereIsNone) {
  ZOTIWibDebugContext_var context;
  EXPECT_EQ(ZOTWibDebugTreeServices::CreateDebugContextClient(context, "peer"), E_FAIL);
  EXPECT_FALSE(context);
  EXPECT_EQ(ZOTWibDebugTreeServices::CreateDebugContextServer(context, 0), E_FAIL);
  EXPECT_EQ(ZOTWibDebugTreeServices::GetDebugContext(context), E_FAIL);
  ZOTWibDebugTreeServices::DestroyDebugContext();   // nothing to drop
}

TEST_F(LiveDebugContext, OneContextMadeInitialisedAndHandedOut) {
  ZOTWibRecordingDebugContext::Register();
  ZOTIWibDebugContext_var client;
  ASSERT_EQ(ZOTWibDebugTreeServices::CreateDebugContextClient(client, "peer"), S_OK);
  ASSERT_TRUE(ZOTWibRecordingDebugContext::From(client));
  // The fields are the server flag, the peer name and a number: a client passes 0, its peer and 1.
  // The server line further down reads 1, an empty peer and the 7 given by the caller.
  EXPECT_EQ(Calls(client), "Initialize | 0 | peer | 1\n");
  ZOTIWibDebugContext_var got;
  ASSERT_EQ(ZOTWibDebugTreeServices::GetDebugContext(got), S_OK);
  EXPECT_EQ(got.get(), client.get());
  // A second create, of another kind, hands out the one held, unchanged.
  ZOTIWibDebugContext_var server;
  ASSERT_EQ(ZOTWibDebugTreeServices::CreateDebugContextServer(server, 7), S_OK);
  EXPECT_EQ(server.get(), client.get());
  // The log is unchanged, which shows that the server request and its 7 were ignored while a
  // context was in use.
  EXPECT_EQ(Calls(client), "Initialize | 0 | peer | 1\n");
  EXPECT_EQ(client->GetPeerName(), "peer");
  // Finished, it is hidden until a create initialises it again.
  ZOTWibRecordingDebugContext::From(client)->SetFinished(true);
  EXPECT_EQ(ZOTWibDebugTreeServices::GetDebugContext(got), E_FAIL);
  ASSERT_EQ(ZOTWibDebugTreeServices::CreateDebugContextServer(server, 7), S_OK);
  EXPECT_EQ(server.get(), client.get());
  EXPECT_EQ(Calls(client), "Initialize | 0 | peer | 1\nInitialize | 1 |  | 7\n");
  EXPECT_TRUE(client->IsServer());
  EXPECT_EQ(ZOTWibDebugTreeServices::GetDebugContext(got), S_OK);
  // Dropped: shut down first.
  ZOTWibDebugTreeServices::DestroyDebugContext();
  // The client handle keeps the dropped object alive, so its log can still be read, including the
  // shutdown.
  EXPECT_EQ(Calls(client), "Initialize | 0 | peer | 1\nInitialize | 1 |  | 7\nShutdown\n");
  EXPECT_EQ(ZOTWibDebugTreeServices::GetDebugContext(got), E_FAIL);
  // The next create makes a new one.
  ZOTIWibDebugContext_var next;
  ASSERT_EQ(ZOTWibDebugTreeServices::CreateDebugContextClient(next, "other"), S_OK);
  // The old object is still held here, so the new one cannot have been given the same address and
  // the comparison is reliable.
  EXPECT_NE(next.get(), client.get());
}

// Three things are needed for a stop: a live context, a request made on it and an evaluation to
// stop. The steps add them one at a time, and the evaluation is told to jump in the last one.
TEST_F(LiveDebugContext, AStopRequestEndsTheProgram) {
  ZOTJubEvalContextSimple evaluation;
  const ZOTJubEvalContext* context = &evaluation;
  EXPECT_EQ(ZOTWibDebugTreeServices::StopEvaluationIfRequested(context), 0);   // no live context
  ZOTWibRecordingDebugContext::Register();
  ZOTIWibDebugContext_var live;
  ASSERT_EQ(ZOTWibDebugTreeServices::CreateDebugContextClient(live, "peer"), S_OK);
  EXPECT_EQ(ZOTWibDebugTreeServices::StopEvaluationIfRequested(context), 0);   // nothing asked
  EXPECT_FALSE(evaluation.ShouldJumpInstruction());
  live->RequestStop();
  // Without an evaluation nothing is stopped and the request is not used up: the next call still
  // returns 1.
  EXPECT_EQ(ZOTWibDebugTreeServices::StopEvaluationIfRequested(nullptr), 0);
  EXPECT_EQ(ZOTWibDebugTreeServices::StopEvaluationIfRequested(context), 1);
  EXPECT_TRUE(evaluation.ShouldJumpInstruction());
}

TEST_F(LiveDebugContext, TheRecordingContextWritesWhatItIsTold) {
  ZOTWibRecordingDebugContext::Register();
  ZOTIWibDebugContext_var live;
  ASSERT_EQ(ZOTWibDebugTreeServices::CreateDebugContextClient(live, "peer"), S_OK);
  ZOTWibRecordingDebugContext* recording = ZOTWibRecordingDebugContext::From(live);
  // Drops the Initialize line written at creation, so the text compared at the end starts with the
  // relation.
  recording->ClearCalls();
  const ZOTWibDID did(ZOTWibDID::BuildXml("f", "", "", "", "", "", "", ""));
  live->AnnounceRelation(did, "body", "icon", "open", "Type");
  // The recorder answers false until SetLineAnswer changes it. The answer itself is not written,
  // so both calls leave lines that differ just in the number.
  EXPECT_FALSE(live->SetCurrentLineNo(did, 3, "body"));
  recording->SetLineAnswer(true);
  EXPECT_TRUE(live->SetCurrentLineNo(did, 4, "body"));
  ZOTIJubParm_var x = Int("x", 1);
  // The attribute is recorded as its XML text, and the -1 is passed on unchanged.
  live->AddOrUpdateAttribute(ZOTBaseUnknown_var(ZOTWibDebugTreeServices::CreateAttInfo(ZOTBaseUnknown_var(x), nullptr).get()), -1);
  live->ShowMessage("hello");
  live->EndRelation();
  EXPECT_FALSE(live->Isconnected());
  recording->SetConnected(true);
  recording->SetAcceptsMessages(true);
  EXPECT_TRUE(live->Isconnected());
  EXPECT_TRUE(live->AcceptsMessages());
  // The defaults of the adapter: no breakpoint, nothing done.
  EXPECT_FALSE(live->IsBreakPoint(did, 3));
  live->AddBreakPoint(did, 3);
  // The recorder writes an identifier in its serialized form, so the expected lines are built from
  // the same text. The queries and the breakpoint calls leave no line.
  const std::string text = did.Serialize().ConvertToUTF8();
  EXPECT_EQ(Calls(live), "AnnounceRelation | " + text + " | body | icon | open | Type\n"
                         "SetCurrentLineNo | " + text + " | 3 | body\n"
                         "SetCurrentLineNo | " + text + " | 4 | body\n"
                         "AddOrUpdateAttribute | <Attribute Name=\"x\" Type=\"Integer\" HasChildren=\"false\" "
                         "IsExpanded=\"false\" IsParamEditable=\"true\" ADID=\"\"><Value>1</Value></Attribute> | -1\n"
                         "ShowMessage | hello\n"
                         "EndRelation\n");
}

TEST(MemoryFigure, TheProvidersBytesInWholeKiB) {
  ZOTSetProcessMemoryProvider([] { return std::uint64_t{5000}; });
  // 5000 / 1024 is about 4.9 and is cut down to 4, not rounded to 5.
  EXPECT_EQ(ZOTWibDebugTreeServices::GetMyMemoryFootprint(), 4u);
  ZOTSetProcessMemoryProvider([] { return std::uint64_t{1} << 40; });
  // 2^40 bytes are 2^30 KiB. The byte count does not fit in 32 bits, so it must stay 64 bits wide
  // until it is divided.
  EXPECT_EQ(ZOTWibDebugTreeServices::GetMyMemoryFootprint(), std::uint64_t{1} << 30);
  // No fixture puts the provider back here, so the test does it itself; the EXPECT checks above do
  // not return early, so this line is reached.
  ZOTSetProcessMemoryProvider({});
}

}  // namespace
