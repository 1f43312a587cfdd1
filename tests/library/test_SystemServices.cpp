// The system services: silenced errors harvested as EvaluationError objects, session counters,
// set tests, the processor clock, the host's facts and the debugger break.
#include "BuiltinTestSupport.h"

#include "ZOTGoxErrorInstance.h"
#include "../debugtree/DebugTreeRecording.h"
#include "ZOTWibRecordingDebugContext.h"
#include "ZOTWibSystemFunctions.h"
#include "ZOTWIBGoxLoopDetected.h"

#include "ZOTIList.h"
#include "ZOTSystem.h"
#include "ZOTSystemInfo.h"

#include "zotkl_version.h"

#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>

using namespace zotlib;

namespace {

// Exercises error silencing and harvesting, session counters, set tests, the clock, host facts and
// the debugger break, partly through small programs and partly by direct method calls on an
// evaluation context. In a harvest, DisableErrors starts silencing on a context, errors raised
// meanwhile are kept, and EnableErrors on that same context returns the silenced ones as a list
// and raises the rest again. Several tests replace process-wide sources of time, host facts and
// setup data; TearDown removes them, so they do not reach the next test even when an assertion
// ends one early.
class SystemServices : public BuiltinTest {
protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    ZOTWibResetSessionIndexesForTests();
  }
  void TearDown() override {
    // Some sources installed by the tests are lambdas that capture locals by reference. They have
    // to be removed here, before a later test could call one whose locals are gone.
    ZOTSetHostFactsProvider(nullptr);
    ZOTSetProcessorTimeSource(nullptr);
    ZOTSetCurrentTimeSource(nullptr);
    ZOTParmDictionary::SetSetupDataGlobalFunctions(nullptr);
    ZOTWibResetSessionIndexesForTests();
    BuiltinTest::TearDown();
  }
};

// ---- What a harvest hands back ----

// The fields of the EvaluationError objects of a list, as a program reads them.
struct Harvested {
  std::string severity, message, summary, function;
  int line = 0;
};

std::string TextAttribute(const ZOTIInstance_var& instance, const char* name) {
  const ZOTIJubParm_var value(instance->GetValue(name));
  return value ? value->Value()->AsString().ConvertToUTF8() : "(none)";
}

std::vector<Harvested> HarvestOf(const ZOTIJubParm_var& listParm) {
  std::vector<Harvested> out;
  // A null or unset result gives a null list and thus an empty vector, so callers cannot tell it
  // from a harvest that found nothing.
  const ZOTIList_var list = listParm && listParm->IsSet() ? ZOTIList_var(listParm->Value()->AsObject()) : nullptr;
  // List items count from 1. Items that are not instances are skipped, and a missing line number
  // becomes -999 so that it cannot pass for a real line.
  for (int i = 1; list && i <= list->Size(); ++i) {
    const ZOTIInstance_var e(list->Item(i));
    if (!e) continue;
    const ZOTIJubParm_var line(e->GetValue("LineNumber"));
    out.push_back({TextAttribute(e, "Severity"), TextAttribute(e, "Message"), TextAttribute(e, "Summary"),
                   TextAttribute(e, "EmittingFunction"), line ? line->Value()->AsInteger() : -999});
  }
  return out;
}

std::vector<std::string> Keys(const std::vector<Recorded>& errors) {
  std::vector<std::string> keys;
  for (const Recorded& e : errors) keys.push_back(e.key);
  return keys;
}

// Raises key of "ZOTWibEvaluationErrors" at severity from inside a call of function.
void RaiseIn(ZOTJubEvalContextSimple& context, const char* function, const char* key,
             ZOTWIBErrorSeverity::Severity severity = ZOTWIBErrorSeverity::Error) {
  // The raise has to happen between StartFunction and EndFunction: the open function is what the
  // error later reports as its emitting function, and what the filters of DisableErrors are
  // matched against.
  context.StartFunction(function, true, 3);
  ZOTGoxEvaluationError::RaiseEvaluationError(ZOTGoxEvaluationError::ZOTWibEvaluationErrors_CatalogName, key, nullptr,
                                              &context, severity, 0);
  context.EndFunction(true);
}

// The context must be the one on which the errors were disabled, since the silencing belongs to
// it.
ZOTIJubParm_var Harvest(ZOTJubEvalContextSimple& context) {
  return Call(EnableErrorsMethod, {}, ZOTParmDictionary::ListType, &context);
}

TEST_F(SystemServices, EnableErrorsHarvestsTheSilencedSeveritiesAndRaisesTheRestAgain) {
  // Errors stay raised; the warning and the information are harvested, in the order they came.
  ZOTIJubParm_var n = Unset(ZOTParmDictionary::IntegerType), first = Unset(ZOTParmDictionary::StringType),
                  second = Unset(ZOTParmDictionary::StringType);
  const std::size_t mark = Mark();
  // Three errors arise while silencing is on: a warning, an information, and the failed
  // GetItem(5). The argument false leaves severity Error out of the silencing, so the list holds
  // two objects and the third error shows up in the record after EnableErrors.
  RunProgram("(n : #Out #Integer, first : #Out #String, second : #Out #String) : #Void",
             "let l(List)\nlet errs(List)\nlet e(EvaluationError)\n"
             "DisableErrors(false)\n"
             "Report(\"Warning\", \"W\", \"careful\")\n"
             "Report(\"Information\", \"I\", \"told\")\n"
             "l = List(1)\nl->GetItem(5)\n"
             "errs = EnableErrors()\n"
             "n = errs->Size()\n"
             "e = errs->GetItem(1)\nfirst = e.Severity\n"
             "e = errs->GetItem(2)\nsecond = e.Severity",
             {n, first, second});
  EXPECT_EQ(n->Value()->AsInteger(), 2);
  EXPECT_EQ(first->Value()->AsString(), "Warning");
  EXPECT_EQ(second->Value()->AsString(), "Information");
  EXPECT_EQ(Keys(ErrorsSince(mark)), (std::vector<std::string>{"UnableToGetItemIndexOutOfRange"}));
}

TEST_F(SystemServices, AHarvestedErrorTellsWhereAndWhatFailed) {
  ZOTIJubParm_var n = Unset(ZOTParmDictionary::IntegerType), severity = Unset(ZOTParmDictionary::StringType),
                  line = Unset(ZOTParmDictionary::IntegerType), function = Unset(ZOTParmDictionary::StringType);
  const std::size_t mark = Mark();
  RunProgram("(n : #Out #Integer, s : #Out #String, line : #Out #Integer, f : #Out #String) : #Void",
             "let l(List)\nlet e(EvaluationError)\nDisableErrors()\nl->GetItem(5)\n"
             "l = EnableErrors()\nn = l->Size()\ne = l->GetItem(1)\n"
             "s = e.Severity\nline = e.LineNumber\nf = e.EmittingFunction",
             {n, severity, line, function});
  EXPECT_EQ(n->Value()->AsInteger(), 1);
  EXPECT_EQ(severity->Value()->AsString(), "Error");
  EXPECT_EQ(line->Value()->AsInteger(), 4);
  EXPECT_EQ(function->Value()->AsString(), "GetItem");
  EXPECT_TRUE(ErrorsSince(mark).empty()) << "a harvested error is not raised again";

  // The texts are those of the error; no attribute can be written.
  ZOTJubEvalContextSimple context;
  context.DisableErrors(true, true, true, {});
  ZOTGoxEvaluationError_var raised;
  context.StartFunction("Fn", true, 3);
  ZOTGoxEvaluationError::RaiseEvaluationError(ZOTGoxEvaluationError::ZOTWibEvaluationErrors_CatalogName,
                                              "SystemInfoNotRecognized", {"cpu"}, &context);
  context.EndFunction(true);
  // The error just raised is the last one kept. It has to be picked up before the harvest, while
  // the silencing scope still holds it.
  raised = ZOTGoxEvaluationError_var(dynamic_cast<ZOTGoxEvaluationError*>(
      ZOTGoxErrorManager::Instance()->KeptErrors().back().get()));
  ASSERT_TRUE(raised);
  // Set after the raise, so finding this text in the harvested object shows that it reflects the
  // error as it stood at the harvest, not at the raise.
  raised->SetSummary("the summary");
  const ZOTIJubParm_var list = Harvest(context);
  const std::vector<Harvested> harvest = HarvestOf(list);
  ASSERT_EQ(harvest.size(), 1u);
  // Compared with the error's own text instead of a literal, so the test does not depend on the
  // catalog's wording.
  EXPECT_EQ(harvest[0].message, raised->ToString().ConvertToUTF8());
  EXPECT_EQ(harvest[0].summary, "the summary");
  EXPECT_EQ(harvest[0].function, "Fn");
  const ZOTIInstance_var error(ZOTIList_var(list->Value()->AsObject())->Item(1));
  ASSERT_TRUE(error);
  EXPECT_EQ(ZOTIJubType_var(error->Type())->Name(), "EvaluationError");
  for (const char* attribute : {"Message", "Summary", "Severity", "LineNumber", "EmittingFunction", "Other"}) {
    EXPECT_EQ(error->SetValue(attribute, ZOTIValue_var(Text("x"))), E_FAIL) << attribute;
    // "Other" is no attribute, so it is the one name for which a null value is expected; the five
    // real ones must stay readable after the refused write.
    EXPECT_EQ(error->GetValue(attribute).IsNull(), std::string(attribute) == "Other") << attribute;
  }
  EXPECT_EQ(TextAttribute(error, "Severity"), "Error");   // unchanged by the writes
  // A program's write fails too.
  EXPECT_EQ(RaisedByProgram("let l(List)\nlet e(EvaluationError)\nDisableErrors()\nl->GetItem(5)\nl = EnableErrors()\n"
                            "e = l->GetItem(1)\ne.Severity = \"Warning\""),
            "AttributeNotAccessible");
}

TEST_F(SystemServices, EnableErrorsWithoutAScope) {
  // Raised by the context; nothing is harvested.
  EXPECT_EQ(RaisedByProgram("let l(List)\nl = EnableErrors()"), "EnableErrors");

  // Under an outer scope that keeps errors the raise comes back: no list, nothing raised again.
  ZOTJubEvalContextSimple context;
  // Opened before the first raise, because this scope has to keep both errors: the one raised now
  // and the one EnableErrorsMethod raises for the missing DisableErrors.
  ZOTGoxErrorScope outer;
  RaiseIn(context, "Fn", "DebuggerBreakNoDebugger");
  const ZOTIJubParm_var list = Unset(ZOTParmDictionary::ListType);
  // Remembers the list object itself. Comparing pointers afterwards shows that the result was left
  // alone, which comparing contents could not tell from a new empty list.
  const ZOTBaseUnknown_var before = list->Value()->AsObject();
  ZOTListValZOTBaseUnknown_var none;
  EnableErrorsMethod(&none, list, &context);
  EXPECT_EQ(list->Value()->AsObject().get(), before.get()) << "the result keeps its list";
  std::vector<std::string> kept;
  for (const ZOTWIBError_var& e : outer.Manager()->KeptErrors()) kept.push_back(e->GetKey().str());
  // The earlier error appears once and first; had the failing call raised it again, it would be
  // listed twice.
  EXPECT_EQ(kept, (std::vector<std::string>{"DebuggerBreakNoDebugger", "EnableErrors"}));
}

TEST_F(SystemServices, FilteredFunctionsAreHarvestedWhateverTheirSeverity) {
  ZOTJubEvalContextSimple context;
  ZOTListValZOTUnicodeString filters;
  filters.Append("Kept");
  // No severity is silenced, so only the function name can lead to a harvest. The one raised in
  // "Kept" is taken although it is an Error, and the Warning from "Other" is not.
  context.DisableErrors(false, false, false, filters);
  RaiseIn(context, "Other", "SystemInfoNotRecognized");
  RaiseIn(context, "Kept", "DebuggerBreakNoDebugger");
  RaiseIn(context, "Other", "EnableErrors", ZOTWIBErrorSeverity::Warning);
  // Taken after the three raises, so the record from here on holds just what the harvest raises
  // again.
  const std::size_t mark = Mark();
  const std::vector<Harvested> harvest = HarvestOf(Harvest(context));
  ASSERT_EQ(harvest.size(), 1u);
  EXPECT_EQ(harvest[0].function, "Kept");
  // The others are raised again, in the order they came (no scope is open: they are recorded).
  EXPECT_EQ(Keys(ErrorsSince(mark)), (std::vector<std::string>{"SystemInfoNotRecognized", "EnableErrors"}));
}

TEST_F(SystemServices, ALoopDetectedErrorIsRaisedAgainAsItsClone) {
  // Not an evaluation error: never harvested, its copy raised again.
  ZOTJubEvalContextSimple context;
  // All severities are silenced, so the empty harvest below is due to the class of the error and
  // not to its severity.
  context.DisableErrors(true, true, true, {});
  ZOTWIBGoxLoopDetected_var loop =
      ZOTMakeNew<ZOTWIBGoxLoopDetected>(nullptr, ZOTWIBGoxLoopDetected::Loop, nullptr);
  loop->Throw();   // kept by the silencing scope
  const std::size_t mark = Mark();
  EXPECT_TRUE(HarvestOf(Harvest(context)).empty());
  // The error objects are needed here and not just their keys: the checks compare identity, class
  // and kind, to tell a copy from the original.
  const std::vector<ZOTWIBError_var> again = ZOTGoxErrorManager::Instance()->LastErrorsSince(mark);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_NE(again[0].get(), loop.get());
  EXPECT_STREQ(again[0]->IsA(), "ZOTWIBGoxLoopDetected");
  EXPECT_EQ(dynamic_cast<ZOTWIBGoxLoopDetected*>(again[0].get())->Kind(), ZOTWIBGoxLoopDetected::Loop);
}

TEST_F(SystemServices, TheSilencingScopeOutlivesTheScopesOfTheCalls) {
  // A collecting scope around each call, as debug nodes open them.
  ZOTJubEvalContextSimple context;
  {
    // This scope closes right after the call, while the silencing started inside it has to stay in
    // force for the two blocks that follow.
    ZOTGoxErrorScope call;
    Call(DisableErrorsMethod, {}, ZOTParmDictionary::VoidType, &context);
  }
  {
    // The error is raised inside a second short-lived scope and still has to be there for the
    // harvest in the third block.
    ZOTGoxErrorScope call(ZOTGoxErrorManager::CloseForward);
    RaiseIn(context, "Fn", "SystemInfoNotRecognized");
  }
  // Declared outside the block because the list is read after that scope has closed; the harvested
  // objects must remain usable then.
  ZOTIJubParm_var list;
  {
    ZOTGoxErrorScope call(ZOTGoxErrorManager::CloseForward);
    list = Harvest(context);
    EXPECT_TRUE(call.Manager()->KeptErrors().empty()) << "nothing raised again";
  }
  EXPECT_EQ(HarvestOf(list).size(), 1u);
  // The harvest has also ended the silencing, so no scope is left open.
  EXPECT_EQ(ZOTGoxErrorManager::Instance()->ScopeDepth(), 0);

  // A program run while a debug session records every call gives what it gives without one.
  for (const bool debugged : {false, true}) {
    SCOPED_TRACE(debugged);
    ZOTJubEvalContextSimple run;
    // Declared after run, so it is destroyed first and never outlives the context it records. The
    // optional stays empty in the pass without a debug session.
    std::optional<DebugTreeRecording> session;
    if (debugged) session.emplace(std::initializer_list<const ZOTJubEvalContext*>{&run});
    const std::size_t mark = Mark();
    ZOTIJubParm_var n = Unset(ZOTParmDictionary::IntegerType);
    RunProgram("(n : #Out #Integer) : #Void",
               "let l(List)\nDisableErrors()\nl->GetItem(5)\nl->GetItem(6)\nl = EnableErrors()\nn = l->Size()", {n},
               &run);
    // The -1 makes an unset result fail the check without reading its value. The 2 stands for the
    // failed GetItem(5) and GetItem(6).
    EXPECT_EQ(n->IsSet() ? n->Value()->AsInteger() : -1, 2);
    EXPECT_TRUE(ErrorsSince(mark).empty());
    if (debugged) {
      EXPECT_NE(session->Text(), "") << "every call has its node";
      EXPECT_TRUE(session->Closed());
    }
  }
}

// ---- Session counters, set tests ----

TEST_F(SystemServices, SessionUniqueIndexCountsEachIdentifier) {
  // The rows depend on their order, as the counters carry on from one evaluation to the next. The
  // third "a" gives 3 although "b" and "A" came between, so each identifier has its own count,
  // case matters, and the empty text is counted like any other.
  const struct {
    const char* identifier;
    int expected;
  } calls[] = {{"a", 1}, {"a", 2}, {"b", 1}, {"A", 1}, {"a", 3}, {"", 1}, {"", 2}};
  for (const auto& c : calls)
    EXPECT_EQ(IntegerValue(std::string("SessionUniqueIndex(\"") + c.identifier + "\")"), c.expected) << c.identifier;
}

TEST_F(SystemServices, IsSetAndUnsetActOnTheParameterTheyGet) {
  ZOTIJubParm_var in = Int(4), before = Unset(ZOTParmDictionary::BooleanType), after = Unset(ZOTParmDictionary::BooleanType),
                  local = Unset(ZOTParmDictionary::BooleanType);
  RunProgram("(x : #In #Integer, before : #Out #Boolean, after : #Out #Boolean, local : #Out #Boolean) : #Void",
             "let y(Integer)\nbefore = IsSet(x)\nUnset(x)\nafter = IsSet(x)\ny = 2\nUnset(y)\nlocal = IsSet(y)", {in, before, after, local});
  EXPECT_TRUE(before->Value()->AsBoolean());
  EXPECT_FALSE(after->Value()->AsBoolean());
  EXPECT_FALSE(in->IsSet()) << "the program's own argument is unset";
  EXPECT_FALSE(local->Value()->AsBoolean());
}

// ---- Clock ----

TEST_F(SystemServices, ClockAnswersMillisecondsWrappedAsIntegers) {
  // The result keeps the low 32 bits, read as signed: 2^31 + 5 becomes INT_MIN + 5, that is
  // -2147483643, and 2^32 + 7 becomes 7.
  const struct {
    std::int64_t milliseconds;
    int expected;
  } cases[] = {{0, 0}, {1500, 1500}, {-1, -1}, {(1LL << 31) + 5, INT_MIN + 5}, {(1LL << 32) + 7, 7}};
  for (const auto& c : cases) {
    ZOTSetProcessorTimeSource([&c] { return c.milliseconds; });
    EXPECT_EQ(Call(ClockMethod, {}, ZOTParmDictionary::IntegerType)->Value()->AsInteger(), c.expected)
        << c.milliseconds;
  }
  // Without a replaced source the clock runs on real processor time, so only the sign can be
  // checked.
  ZOTSetProcessorTimeSource(nullptr);
  EXPECT_GE(IntegerValue("clock()"), 0);
}

// ---- Host facts ----

class FixedSetupData : public ZOTISetupDataGlobalFunctions {
public:
  HRESULT GetUserAndSecurityContext(ZOTUnicodeString& user, ZOTUnicodeString& securityContext) override {
    user = "jdoe";
    securityContext = "Designer.Company.Project";
    return S_OK;
  }
};

TEST_F(SystemServices, GetSystemInfoAnswersTheHostFacts) {
  ZOTHostFacts facts;
  facts.system = {"host-7", "Linux", "6.1.0"};
  facts.level = {1, 3, 7, 2};
  facts.packagingVersion = "2.4.1";
  // The lambda refers to the local and returns a copy on each call, so the later changes to facts
  // take effect without installing the provider again.
  ZOTSetHostFactsProvider([&facts] { return facts; });
  // The keys are written in mixed case on purpose, as they match whatever their case. The version
  // answer "3.7" uses the two middle numbers of the level {1, 3, 7, 2}. The last three are empty,
  // not errors, because no "Url" argument and no setup data exist yet.
  const struct {
    const char* key;
    const char* expected;
  } cases[] = {{"HostName", "host-7"}, {"osname", "Linux"},     {"OSVERSION", "6.1.0"}, {"version", "2.4.1"},
               {"quorinversion", "3.7"}, {"serverurl", ""},     {"username", ""},       {"securitycontext", ""}};
  for (const auto& c : cases) EXPECT_EQ(TextValue(std::string("GetSystemInfo(\"") + c.key + "\")"), c.expected) << c.key;

  facts.arguments["Url"] = "https://server/path";
  // The level numbers are still there; this flag alone turns the answer from "3.7" into an empty
  // text.
  facts.levelKnown = false;
  ZOTParmDictionary::SetSetupDataGlobalFunctions(ZOTISetupDataGlobalFunctions_var(ZOTMakeNew<FixedSetupData>().get()));
  EXPECT_EQ(TextValue("GetSystemInfo(\"serverurl\")"), "https://server/path");
  EXPECT_EQ(TextValue("GetSystemInfo(\"quorinversion\")"), "");
  EXPECT_EQ(TextValue("GetSystemInfo(\"username\")"), "jdoe");
  EXPECT_EQ(TextValue("GetSystemInfo(\"securitycontext\")"), "Designer.Company.Project");

  const std::size_t mark = Mark();
  RunProgram("(r : #Out #String) : #Void", "r = GetSystemInfo(\"CPU\")", {Unset(ZOTParmDictionary::StringType)});
  const std::vector<Recorded> errors = ErrorsSince(mark);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].key, "SystemInfoNotRecognized");
  // The program asked for "CPU"; the error names the key in lower case.
  EXPECT_EQ(errors[0].parameters, (std::vector<std::string>{"cpu"}));
}

TEST_F(SystemServices, TheCurrentTimeIsTheWallClockOfTheProcess) {
  // 2024-02-29 06:00:00 UTC, nine hours east of UTC.
  const char* zone = std::getenv("TZ");
  // The text is copied because setenv may invalidate what getenv returned. Afterwards zone serves
  // only to tell whether the variable was set at all.
  const std::string saved = zone ? zone : "";
  // POSIX counts the offset westwards, so -9 means nine hours east: 06:00 UTC becomes 15:00. The C
  // library picks the change up with tzset.
  setenv("TZ", "XXX-9", 1);
  tzset();
  ZOTSetCurrentTimeSource([] { return std::int64_t{1709186400}; });
  const std::string text = TextValue("GetSystemInfo(\"currenttime\")");
  // Restored before the check, and removed if it was not set before, since an empty TZ is not the
  // same as none.
  if (zone) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
  EXPECT_EQ(text, "02/29/2024 15:00:00");
}

TEST_F(SystemServices, TheMachineFactsComeFromTheSystem) {
  ZOTSystemInfo info;
  // An assertion, because the fields read next are filled only if the call succeeds. Their values
  // depend on the machine, so they are only checked for not being empty.
  ASSERT_EQ(ZOTGetSystemInfo(&info), 0);
  EXPECT_FALSE(info.hostName.IsEmpty());
  EXPECT_FALSE(info.osName.IsEmpty());
  EXPECT_EQ(VNYSysGetPackagingVersionLongName(), ZOTUnicodeString(zotkl_version));
  // Given a text beforehand to show that the failing call leaves its output argument untouched.
  ZOTUnicodeString url = "kept";
  EXPECT_EQ(VNYSysTSGetArg("Url", url), E_FAIL);
  EXPECT_EQ(url, "kept");
}

TEST_F(SystemServices, DebuggerBreakWithoutADebugger) {
  EXPECT_EQ(RaisedByProgram("DebuggerBreak()"), "DebuggerBreakNoDebugger");
}

TEST_F(SystemServices, DebuggerBreakBreaksIntoTheLiveDebugContext) {
  // Comes before the client is created, so that the live context is a recording one, as From needs
  // below.
  ZOTWibRecordingDebugContext::Register();
  ZOTIWibDebugContext_var live;
  ASSERT_EQ(ZOTWibDebugTreeServices::CreateDebugContextClient(live, "peer"), S_OK);
  ZOTWibRecordingDebugContext* recording = ZOTWibRecordingDebugContext::From(live);
  // Drops whatever was recorded during creation, so that the list compared below holds only the
  // calls caused by the program.
  recording->ClearCalls();
  EXPECT_EQ(RaisedByProgram("DebuggerBreak()"), "");
  EXPECT_EQ(recording->Calls(), std::vector<std::string>{"BreakNow"});
  // A finished context is no live one: nothing to break into.
  recording->SetFinished(true);
  // Removes the earlier "BreakNow"; the empty list at the end then proves that the finished
  // context was not asked to break.
  recording->ClearCalls();
  EXPECT_EQ(RaisedByProgram("DebuggerBreak()"), "DebuggerBreakNoDebugger");
  EXPECT_TRUE(recording->Calls().empty());
  // Undone in reverse order, context first and registration second. The fixture's TearDown does
  // not cover either of them.
  ZOTWibDebugTreeServices::DestroyDebugContext();
  ZOTWibRecordingDebugContext::Unregister();
}

}  // namespace
