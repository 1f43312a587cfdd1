// The message functions: message texts, what reaches the host's message sink and its error
// manager, the refusals in business rules, and the catalog messages.
#include "BuiltinTestSupport.h"

#include "ZOTIJubParmContext.h"
#include "ZOTJubParm.h"
#include "ZOTJubStream.h"
#include "ZOTWibMessageFunctions.h"

using namespace zotlib;

namespace {

using MessageFunctions = BuiltinTest;

// An object-typed argument whose value holds no object.
ZOTIJubParm_var NullObject() { return Factory()->CreateObjectParm(ZOTParmDictionary::FeatureType, "o", nullptr); }

// Calls the built-in directly. The last two checks of TextFormat go through a written expression
// instead, so both ways in are covered.
std::string Format(std::initializer_list<ZOTIJubParm_var> parms) {
  return Call(TextFormatMethod, parms, ZOTParmDictionary::StringType)->Value()->AsString().ConvertToUTF8();
}

TEST_F(MessageFunctions, TextFormat) {
  // Values replace the # signs from left to right. A # left without a value stays in the text, and
  // values left without a # are appended, as in "x12" on the next line.
  EXPECT_EQ(Format({Text("a#b#c"), Int(1)}), "a1b#c");
  EXPECT_EQ(Format({Text("x"), Int(1), Int(2)}), "x12");
  EXPECT_EQ(Format({Text("a|b")}), "a\nb");
  EXPECT_EQ(Format({Text("a|#"), Int(1)}), "a\n1");
  EXPECT_EQ(Format({Text("|#|"), Text("t")}), "\nt\n");
  EXPECT_EQ(Format({Text("#-#"), Text("s"), Real(2.5)}), "s-2.5");
  // An argument that holds no object prints as NULL here; Question treats the same argument
  // differently.
  EXPECT_EQ(Format({Text("[#]"), NullObject()}), "[NULL]");
  EXPECT_EQ(Format({Text("é#")}), "é#");
  EXPECT_EQ(TextValue("TextFormat(\"# and #\", 1, \"two\")"), "1 and two");
  EXPECT_EQ(TextValue("TextFormat(\"a|b\")"), "a\nb");
}

// Four calls, four outcomes: without a named source the message is shown at once under the plain
// title, and so it is for the context built with 10. With the named source Message is delayed and
// its title takes the source's name, while PopupMessage still shows at once.
TEST_F(MessageFunctions, MessagesShownAtOnceOrDelayed) {
  ZOTMessageSinkScope sink;
  ZOTJubEvalContextSimple plain;
  ZOTListValZOTBaseUnknown_var args = Args({Text("hello #"), Int(1)});
  MessageMethod(&args, nullptr, &plain);
  SourceContext kind10("Rule.1", 0, 10);
  MessageMethod(&args, nullptr, &kind10);
  SourceContext named("Rule.1");
  MessageMethod(&args, nullptr, &named);
  PopupMessageMethod(&args, nullptr, &named);
  // The checks below index the recorded calls, so a wrong count has to stop the test here.
  ASSERT_EQ(sink.Calls().size(), 4u);
  EXPECT_EQ(sink.Calls()[0].operation, "show");
  EXPECT_EQ(sink.Calls()[0].text, "hello 1");
  EXPECT_EQ(sink.Calls()[0].title, "Message");
  EXPECT_EQ(sink.Calls()[0].kind, "Info");
  EXPECT_EQ(sink.Calls()[1].operation, "show");
  EXPECT_EQ(sink.Calls()[1].title, "Message");
  EXPECT_EQ(sink.Calls()[2].operation, "delayed");
  EXPECT_EQ(sink.Calls()[2].title, "Rule.1 : Message");
  EXPECT_EQ(sink.Calls()[2].delayed.pathname, "Rule.1");
  EXPECT_EQ(sink.Calls()[2].delayed.kind, "I");
  // The identifier is the text before formatting, "hello #" and not "hello 1": the values passed
  // do not tell two delayed messages apart.
  EXPECT_EQ(sink.Calls()[2].delayed.identifier, "hello #");
  EXPECT_EQ(sink.Calls()[3].operation, "show");
  EXPECT_EQ(sink.Calls()[3].title, "Rule.1 : Message");

  // While the host records, the message is shown at once and the record version becomes 1.
  ZOTWibRecServices::SetRecording(true);
  // The same arguments and context were delayed above; only the recording makes the difference.
  MessageMethod(&args, nullptr, &named);
  EXPECT_EQ(sink.Calls().back().operation, "show");
  EXPECT_EQ(ZOTWibRecServices::GetRecordVersion(), 1);
}

TEST_F(MessageFunctions, DelayedMessagesOfLoopsAreToldApart) {
  ZOTMessageSinkScope sink;
  SourceContext named("Rule.1");
  ZOTListValZOTBaseUnknown_var args = Args({Text("m")});
  // Builds two nested loops, the outer at iteration 2 and the inner at iteration 5. The iteration
  // is set for the level just entered, so each increase must come before its own setting.
  ZOTJubExprServices::IncreaseLoopLevel();
  ZOTJubExprServices::SetCurrentLoopIteration(2);
  ZOTJubExprServices::IncreaseLoopLevel();
  ZOTJubExprServices::SetCurrentLoopIteration(5);
  MessageMethod(&args, nullptr, &named);
  // The loop level is shared state: each increase needs its decrease. Both are done before the
  // assertions, which could otherwise leave the test with the levels still raised.
  ZOTJubExprServices::DecreaseLoopLevel();
  ZOTJubExprServices::DecreaseLoopLevel();
  ASSERT_EQ(sink.Calls().size(), 1u);
  // The iterations follow the raw text from the outermost loop inward, each closed by a dash.
  // Without them a message repeated by a loop would carry the same identifier each time.
  EXPECT_EQ(sink.Calls()[0].delayed.identifier, "m2-5-");
}

TEST_F(MessageFunctions, NotifyAndTheSessionsThirdOperation) {
  ZOTMessageSinkScope sink;
  ZOTJubEvalContextSimple context;
  ZOTListValZOTBaseUnknown_var lead = Args({Text("|hello #"), Int(3)}), plain = Args({Text("a|b")});
  NotifyMethod(&lead, nullptr, &context);
  NotifyMethod(&plain, nullptr, &context);
  // Two notifications make three calls. The leading | of the first text is taken off and leads to
  // an extra call after the notification, whereas the | inside "a|b" is an ordinary line break.
  ASSERT_EQ(sink.Calls().size(), 3u);
  EXPECT_EQ(sink.Calls()[0].operation, "notify");
  EXPECT_EQ(sink.Calls()[0].text, "hello 3");
  EXPECT_EQ(sink.Calls()[1].operation, "shownotifications");
  EXPECT_EQ(sink.Calls()[2].text, "a\nb");
}

TEST_F(MessageFunctions, Questions) {
  ZOTJubEvalContextSimple context;
  // Only the yes answer gives true; no, 0 and 6 all give false. The sink is made anew for each
  // answer, so the count of calls starts again at zero.
  for (int answer : {ZOTAnswerYes, ZOTAnswerNo, 0, 6}) {
    ZOTMessageSinkScope sink(answer);
    ZOTIJubParm_var yes = Call(QuestionMethod, {Text("Go # on?"), NullObject()}, ZOTParmDictionary::BooleanType, &context);
    EXPECT_EQ(yes->Value()->AsBoolean(), ZOTJub::FromBool(answer == ZOTAnswerYes));
    ASSERT_EQ(sink.Calls().size(), 1u);
    EXPECT_EQ(sink.Calls()[0].operation, "question");
    EXPECT_EQ(sink.Calls()[0].title, "Question");
    EXPECT_EQ(sink.Calls()[0].text, "Go " + NullObject()->Show().ConvertToUTF8() + " on?");   // no "NULL" rule
  }
  // Without a sink a question answers no.
  EXPECT_EQ(Call(QuestionMethod, {Text("q")}, ZOTParmDictionary::BooleanType, &context)->Value()->AsBoolean(), ZOTJub::False);
}

TEST_F(MessageFunctions, RefusedInBusinessRules) {
  ZOTMessageSinkScope sink(ZOTAnswerYes);
  // The second argument makes the difference: the same source name without it was accepted in the
  // tests above.
  SourceContext rule("Rule.1", 1);
  for (BuiltinEvaluationFunction fn : {MessageMethod, PopupMessageMethod, QuestionMethod}) {
    ZOTListValZOTBaseUnknown_var args = Args({Text("m")});
    // The refusal comes before anything is shown, which the check after the loop confirms by
    // finding the sink empty.
    EXPECT_EQ(RaisedKey([&] { fn(&args, Unset(ZOTParmDictionary::BooleanType), &rule); }), "FunctionNotAllowedInBR");
  }
  EXPECT_TRUE(sink.Calls().empty());
  // Notify is allowed; Question is when JUB_BR_MESSAGE is defined, whatever its value.
  ZOTListValZOTBaseUnknown_var args = Args({Text("m")});
  NotifyMethod(&args, nullptr, &rule);
  // Must stay after the loop above, which expects Question to be refused. An empty value is enough
  // to lift the refusal.
  Environment({{"JUB_BR_MESSAGE", ""}});
  ZOTIJubParm_var answer = Unset(ZOTParmDictionary::BooleanType);
  QuestionMethod(&args, answer, &rule);
  EXPECT_EQ(answer->Value()->AsBoolean(), ZOTJub::True);
  ASSERT_EQ(sink.Calls().size(), 2u);
  EXPECT_EQ(sink.Calls()[1].operation, "question");
}

TEST_F(MessageFunctions, ReportsReachTheErrorManager) {
  ZOTJubEvalContextSimple context;
  // Marks the present end of the error list, so that only the three reports below are counted.
  const std::size_t mark = Mark();
  // The summary and the message share one run of values: the summary takes 1, the message goes on
  // with 2, and 3 is left over without being appended, unlike in TextFormat.
  ZOTListValZOTBaseUnknown_var warning = Args({Text("WARNING"), Text("s #"), Text("m #"), Int(1), Int(2), Int(3)});
  ReportMethod(&warning, nullptr, &context);   // never throws
  // The severity "fatal" comes out as Information, while "WARNING" and "Error" are recognised in
  // either style of letters.
  ZOTListValZOTBaseUnknown_var fatal = Args({Text("fatal"), Text("s"), Text("m"), Int(9)});
  ReportMethod(&fatal, nullptr, &context);
  ZOTListValZOTBaseUnknown_var error = Args({Text("Error"), Text("##"), Text("#"), Text("a")});
  ReportMethod(&error, nullptr, &context);
  const auto& last = ZOTGoxErrorManager::Instance()->LastErrorsSince(mark);
  ASSERT_EQ(last.size(), 3u);
  const auto* first = dynamic_cast<const ZOTGoxEvaluationError*>(last[0].get());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetSeverity(), ZOTWIBErrorSeverity::Warning);
  EXPECT_EQ(first->GetSummary(), ZOTUnicodeString("s 1"));
  EXPECT_EQ(first->GetRawMessage(), ZOTUnicodeString("m 2"));   // the third value is not used
  EXPECT_EQ(last[1]->GetSeverity(), ZOTWIBErrorSeverity::Information);
  EXPECT_EQ(last[1]->GetSummary(), ZOTUnicodeString("s"));
  EXPECT_EQ(last[2]->GetSeverity(), ZOTWIBErrorSeverity::Error);
  EXPECT_EQ(last[2]->GetSummary(), ZOTUnicodeString("a#"));   // as far as the values go
  // Inside a scope the report is kept there.
  EXPECT_EQ(KeptKey([&] { ReportMethod(&warning, nullptr, &context); }), "");
  // Opened in the test itself and still active when the report is made, so the report lands in
  // this fresh scope and the count is exactly 1.
  ZOTGoxErrorScope scope;
  ReportMethod(&warning, nullptr, &context);
  EXPECT_EQ(scope.Manager()->KeptErrors().size(), 1u);
}

TEST_F(MessageFunctions, EchoOnTheEngineOutputStream) {
  ZOTMessageSinkScope sink;
  ZOTJubOstrStream echo;
  // The echo stream is a local object, so the previous stream has to be put back before the test
  // ends; otherwise the engine would go on writing to an object that no longer exists.
  ZOTJubStream* previous = ZOTJubOStream::out.Redirect(&echo);
  ZOTJubEvalContextSimple context;
  ZOTListValZOTBaseUnknown_var args = Args({Text("hi")});
  MessageMethod(&args, nullptr, &context);
  EXPECT_EQ(echo.bytes(), "");
  ZOTJubSharedServices::SetBusinessRulesTrace(1);
  MessageMethod(&args, nullptr, &context);
  EXPECT_EQ(Format({Text("plain")}), "plain");   // TextFormat never echoes
  // One line for two messages and a TextFormat: the first message came before the trace was
  // switched on.
  EXPECT_EQ(echo.bytes(), "Message: hi\n");
  // Switched off first, so that the second echo can come only from the environment setting.
  ZOTJubSharedServices::SetBusinessRulesTrace(0);
  Environment({{"JUB_EVAL_TRACES", "1"}});
  ZOTJubExprFactory::Current().ResetForTests();
  echo.Clear();
  MessageMethod(&args, nullptr, &context);
  EXPECT_EQ(echo.bytes(), "Message: hi\n");
  ZOTJubOStream::out.Redirect(previous);
}

// A parameter shown relative to the object it is read from.
class ContextualParm : public ZOTJubParm, public ZOTIJubParmContext {
public:
  ContextualParm() : ZOTJubParm(ZOTParmDictionary::IntegerType, "c") {}
  HRESULT SetContextObject(const ZOTBaseUnknown_var& object) override {
    given = object;
    return S_OK;
  }
  ZOTBaseUnknown_var given;
};

TEST_F(MessageFunctions, CatalogMessages) {
  auto nls = [](std::initializer_list<ZOTIJubParm_var> parms) {
    return Call(BuildMessageNLSMethod, parms, ZOTParmDictionary::StringType)->Value()->AsString().ConvertToUTF8();
  };
  // "The attribute /P1 is read on an object that is not set": one parameter.
  EXPECT_EQ(nls({Text("ZOTWibEvaluationErrors"), Text("ReadAttributeOnNullObject"), Text("Length")}),
            "The attribute Length is read on an object that is not set");
  EXPECT_EQ(nls({Text("ZOTWibEvaluationErrors"), Text("ObjectModificationInfringement"), Int(3)}),
            "3 cannot be modified here (attribute ??" "?)");
  // An unknown key, an unknown catalog and a name with a path in it all give an empty text and not
  // an error.
  EXPECT_EQ(nls({Text("ZOTWibEvaluationErrors"), Text("NoSuchKey")}), "");
  EXPECT_EQ(nls({Text("NoSuchCatalog"), Text("Key"), Text("x")}), "");
  EXPECT_EQ(nls({Text("../ZOTWibEvaluationErrors"), Text("ReadAttributeOnNullObject")}), "");   // names, not paths
  EXPECT_EQ(TextValue("BuildMessageNLS(\"ZOTWibEvaluationErrors\", \"ReadAttributeOnNullObject\")"),
            "The attribute ??" "? is read on an object that is not set");

  SourceContext context("Rule.1");
  ZOTVar<ContextualParm> contextual = ZOTMakeNew<ContextualParm>();
  // The text is built from the value 4, not from the parameter's name "c", also when a named
  // context is passed along.
  contextual->Valuate(4);
  ZOTIJubParm_var result = Unset(ZOTParmDictionary::StringType);
  ZOTListValZOTBaseUnknown_var args =
      Args({Text("ZOTWibEvaluationErrors"), Text("ReadAttributeOnNullObject"), ZOTIJubParm_var(contextual.get())});
  BuildMessageNLSMethod(&args, result, &context);
  EXPECT_EQ(result->Value()->AsString(), ZOTUnicodeString("The attribute 4 is read on an object that is not set"));
}

}  // namespace
