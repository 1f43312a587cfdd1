// The host's message sink: messages, questions, delayed messages and the session's
// notifications all reach the one sink installed, and nothing without one.
#include "ZOTInteractiveServices.h"
#include "ZOTJubValueServices.h"
#include "ZOTRecordingMessageSink.h"
#include "ZOTSession.h"

#include <gtest/gtest.h>

namespace {

// Sends one call through each service while a recording sink is installed, then checks the record
// entry by entry. The scope installs the sink and fixes the answer to questions, so the order of
// the calls here is the order of the indexes below.
TEST(MessageSink, EveryServiceReachesTheInstalledSink) {
  ZOTMessageSinkScope scope(ZOTAnswerYes);
  ZOTShowInformation("hello", "Message", "Info");
  EXPECT_EQ(ZOTAskQuestion("Go on?", "Question", "Question"), ZOTAnswerYes);
  EXPECT_EQ(ZOTJubValueServices::AddDelayedMessage(nullptr, "P", "later", "P : Message", "I", 1, "m1-2-", nullptr, 0),
            S_OK);
  // The session is reached through its notification interface, as a client that holds just that
  // interface would do.
  ZOTIWibNotify_var notify(ZOTSession::GetPtrSession());
  ASSERT_TRUE(notify);
  EXPECT_EQ(notify->Notify("note"), S_OK);
  EXPECT_EQ(notify->ShowNotifications(), S_OK);
  EXPECT_EQ(notify->ClearNotifications(), S_OK);

  const auto& calls = scope.Calls();
  // An assertion that stops the test, because the lines below index up to 5.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].operation, "show");
  EXPECT_EQ(calls[0].text, "hello");
  EXPECT_EQ(calls[0].title, "Message");
  EXPECT_EQ(calls[0].kind, "Info");
  EXPECT_EQ(calls[1].operation, "question");
  EXPECT_EQ(calls[1].text, "Go on?");
  EXPECT_EQ(calls[2].operation, "delayed");
  EXPECT_EQ(calls[2].delayed.pathname, "P");
  EXPECT_EQ(calls[2].delayed.identifier, "m1-2-");
  EXPECT_EQ(calls[2].delayed.kind, "I");
  EXPECT_EQ(calls[2].delayed.priority, 1);
  EXPECT_EQ(calls[3].operation, "notify");
  EXPECT_EQ(calls[3].text, "note");
  EXPECT_EQ(calls[4].operation, "shownotifications");
  EXPECT_EQ(calls[5].operation, "clear");
}

TEST(MessageSink, WithoutASinkNothingIsShownAndQuestionsAnswerNo) {
  {
    ZOTMessageSinkScope scope(ZOTAnswerYes);
    EXPECT_EQ(ZOTAskQuestion("q", "t", "Question"), ZOTAnswerYes);
  }
  EXPECT_TRUE(ZOTGlobalFunctions2::GetMessageSink().IsNull());   // the scope put back what was there
  ZOTShowInformation("hello", "Message", "Info");
  // After the scope has ended, its Yes must no longer be the answer.
  EXPECT_NE(ZOTAskQuestion("q", "t", "Question"), ZOTAnswerYes);
  // S_FALSE is a success code, so a caller that tests with FAILED does not notice that nothing was
  // delivered.
  EXPECT_EQ(ZOTJubValueServices::AddDelayedMessage(nullptr, "", "x", "t", "I", 1, "", nullptr, 0), S_FALSE);
  EXPECT_EQ(ZOTSession::GetPtrSession()->Notify("x"), S_FALSE);
  EXPECT_EQ(ZOTSession::GetPtrSession(), ZOTSession::GetPtrSession());
}

TEST(MessageSink, ScopesNest) {
  // Built without an answer, so questions put to this scope get No.
  ZOTMessageSinkScope outer;
  {
    ZOTMessageSinkScope inner(ZOTAnswerYes);
    EXPECT_EQ(ZOTAskQuestion("q", "t", "Question"), ZOTAnswerYes);
  }
  EXPECT_EQ(ZOTAskQuestion("q", "t", "Question"), ZOTAnswerNo);
  // The question asked inside the inner scope was recorded there; the outer record holds just the
  // one asked after it closed.
  EXPECT_EQ(outer.Calls().size(), 1u);
}

}  // namespace
