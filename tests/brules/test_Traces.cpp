// The state of a business-rule call and its trace lines: levels, the restriction list, the
// fact type of a privileged axis, the timing, the validation line and the closing line.
#include "BRulesTestSupport.h"

#include "ZOTJubStream.h"
#include "ZOTMsgCatalog.h"

namespace {

using namespace brules_test;

// Builds the expected text through the catalog itself, so the tests check which message is written
// and with which parameters, not its wording.
std::string Message(const char* key, const std::vector<Text>& params = {}) {
  return ZOTMsgCatalog::BuildMessage("ZOTGoxBRulesErrors", key, params).ConvertToUTF8();
}

class Traces : public BRulesTest {
protected:
  // Declaring a chain returns its first type, so bolt is Bolt with Fastener above it. The fact
  // needs that type and is therefore created after it.
  void SetUp() override {
    BRulesTest::SetUp();
    bolt = ZOTTestTypes::DeclareChain({"Bolt", "Fastener"});
    fastener = ZOTTestTypes::DeclareChain({"Fastener"});
    fact = ZOTMakeNew<ZOTJubHostInstance>("Bolt.1", bolt);
    context = ZOTTestTypes::Context({{"Material", "Steel"}});
  }
  // Passes no fact type, so the call has to derive it from the fact, with the privileged axis as
  // the one influence a test can add.
  ZOTBRInternalServices Call(const Text& opening, int mode = ZOTBRInternalServices::Execution,
                             const ZOTIType_var& privileged = nullptr) {
    return ZOTBRInternalServices(opening, ZOTIJubObject_var(fact.get()), context, nullptr, mode, privileged);
  }
  ZOTIType_var bolt, fastener;
  ZOTVar<ZOTJubHostInstance> fact;
  ZOTIInstance_var context;
};

// Level 1 writes the opening line alone, level 2 adds the dumps of the fact and the parameters on
// both sides, and level 11 writes the same lines as level 2 plus the elapsed time.
TEST_F(Traces, TheLevelDecidesTheLinesOfACall) {
  const std::string opening = Message("ZOTGoxBRTraceInitExecutionWithType", {"O", "Bolt.1", "Bolt"});
  const struct {
    const char* level;
    std::vector<std::string> init, exit;   // the lines of InitTraces, then those of ExitTraces
    bool timed;
  } cases[] = {
      {"1", {opening}, {}, false},
      {"2",
       {opening, Message("ZOTGoxBRTraceFactInInput"), Message("ZOTGoxBRTraceParameterInInput"), "Material = Steel"},
       {Message("ZOTGoxBRTraceFactInOutput"), Message("ZOTGoxBRTraceParameterInOutput"), "Material = Steel"},
       false},
      {"11",
       {opening, Message("ZOTGoxBRTraceFactInInput"), Message("ZOTGoxBRTraceParameterInInput"), "Material = Steel"},
       {Message("ZOTGoxBRTraceFactInOutput"), Message("ZOTGoxBRTraceParameterInOutput"), "Material = Steel"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    TraceLines trace(c.level);
    ZOTBRInternalServices call = Call("O");
    call.InitTraces();
    EXPECT_EQ(trace.Texts(), c.init);
    // Separates the two halves, so that lines written by InitTraces are not counted as lines of
    // ExitTraces.
    trace.lines.clear();
    call.ExitTraces();
    std::vector<std::string> exit = trace.Texts();
    // The time differs from run to run, so its line is checked by its start and end and then
    // removed, leaving the fixed lines for an exact comparison. The expected start allows for less
    // than a minute.
    if (c.timed) {
      ASSERT_FALSE(exit.empty());
      EXPECT_EQ(exit.back().rfind("[Elapsed time = 00::00::", 0), 0u) << exit.back();
      EXPECT_TRUE(ZOTUnicodeString(exit.back()).EndsWith(" ms)")) << exit.back();
      exit.pop_back();
    }
    EXPECT_EQ(exit, c.exit);
  }
}

TEST_F(Traces, LinesHaveTheirTagTheIndentationAndLongTextsOnOneLine) {
  TraceLines trace("1");
  // With 250 characters the text is long enough to show that a line is not wrapped; the assertion
  // on a single line below relies on it.
  const Text longOpening(std::string(250, 'o'));
  ZOTBRInternalServices call(longOpening, ZOTIJubObject_var(), nullptr, nullptr, ZOTBRInternalServices::HasOpening,
                             nullptr);
  // Its two blanks are the ones between the tag and ">" in the expected line, and they are still
  // in force at the last check.
  ZOTBRTraceIndent indent;
  call.InitTraces();
  ASSERT_EQ(trace.lines.size(), 1u);
  // Without a fact type the third parameter is "??".
  EXPECT_EQ(trace.lines[0], "[    BL]  > " + Message("ZOTGoxBRTraceInitHasOpeningWithType", {longOpening, "", "??"}));
  EXPECT_EQ(ZOTJubNewTypingTracesIndent(), "  ");   // what InitTraces added it took off
}

TEST_F(Traces, TheRestrictionListCutsTheLevelDown) {
  // Nut is a sibling of Bolt: "O;Bolt" must shut it out, while "O;Fastener" must let it through by
  // its super type.
  ZOTTestTypes::DeclareChain({"Nut", "Fastener"});
  // The restriction reads as pairs of opening and type, and an empty or missing part does not
  // restrict. "P;Bolt;O" thus holds a second pair, "O" without a type, which lets Nut pass; so
  // does "O;Unknown", whose type is not declared.
  const struct {
    const char* restriction;
    const char* opening;
    const char* factType;   // the fact's type
    int level;
  } cases[] = {
      {"O;Bolt", "O", "Bolt", 1},    {"O;Bolt", "O", "Nut", 0},      {"O;Bolt", "P", "Bolt", 0},
      {"O;Fastener", "O", "Nut", 1}, {";;O", "O", "Nut", 1},         {";;O", "P", "Nut", 0},
      {"O;Unknown", "O", "Nut", 1},  {"P;Bolt;O", "O", "Nut", 1},    {"O", "O", "Bolt", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.restriction) + " " + c.opening + " " + c.factType);
    // The announcement is made once per process, so without this reset the rows after the first
    // would find no lines. It comes before the new restriction is set and used.
    ZOTBRInternalServices::ResetForTests();
    ZOTTestEnvironment::Set("JUB_CUSTO_TRACES_RESTRICTION", c.restriction);
    TraceLines trace("1");
    auto object = ZOTMakeNew<ZOTJubHostInstance>("x", ZOTTestTypes::DeclareChain({c.factType}));
    ZOTBRInternalServices call(c.opening, ZOTIJubObject_var(object.get()), nullptr, nullptr, 1, nullptr);
    EXPECT_EQ(call.BusinessRulesTrace(), c.level);
    // Announced once, by three lines, at the first traced call of the process.
    EXPECT_EQ(trace.Texts(), (std::vector<std::string>{std::string(36, '*'),
                                                        std::string("WARNING: traces restriction: ") + c.restriction,
                                                        std::string(36, '*')}));
    // The second query must give the same level in silence.
    trace.lines.clear();
    EXPECT_EQ(call.BusinessRulesTrace(), c.level);
    EXPECT_TRUE(trace.lines.empty());
  }
  // Without a fact the fact type's kind-of test decides.
  ZOTBRInternalServices::ResetForTests();
  ZOTTestEnvironment::Set("JUB_CUSTO_TRACES_RESTRICTION", "O;Fastener");
  TraceLines trace("1");
  EXPECT_EQ(ZOTBRInternalServices("O", ZOTIJubObject_var(), nullptr, bolt, 1, nullptr).BusinessRulesTrace(), 1);
  // With neither fact nor type there is nothing to compare with Fastener, so the call is not
  // traced.
  EXPECT_EQ(ZOTBRInternalServices("O", ZOTIJubObject_var(), nullptr, nullptr, 1, nullptr).BusinessRulesTrace(), 0);
}

// Fastener is among the types the fact supports, but the result is Bolt, the more specific type
// that passes the kind-of test.
TEST_F(Traces, APrivilegedAxisPicksTheFactTypeAmongTheSupportedTypes) {
  TraceLines trace("1");
  EXPECT_EQ(Call("O", 1, fastener).FactType().get(), bolt.get());
  EXPECT_TRUE(trace.Has("Fact type used is Bolt sub type of privileged axis Fastener"));
  trace.lines.clear();
  // Washer is unrelated to the fact, so it can neither be chosen as axis nor survive as the given
  // type when a fact is present.
  const ZOTIType_var other = ZOTTestTypes::DeclareChain({"Washer"});
  EXPECT_EQ(Call("O", 1, other).FactType().get(), bolt.get());   // none passes: the polymorphism type
  EXPECT_TRUE(trace.lines.empty());
  // The fact's type replaces the one given; without a fact the given one stays.
  EXPECT_EQ(ZOTBRInternalServices("O", ZOTIJubObject_var(fact.get()), nullptr, other, 1, nullptr).FactType().get(),
            bolt.get());
  ZOTListValZOTBaseUnknown_var none;
  // An empty list of facts counts as no fact, so the given type is kept.
  EXPECT_EQ(ZOTBRInternalServices("O", none, nullptr, other, 1).FactType().get(), other.get());
}

TEST_F(Traces, AValidationWritesItsResultAndNoOutputDumps) {
  TraceLines trace("12");
  // The text of the failure is read from the "Message" attribute of the context.
  const ZOTIInstance_var withMessage = ZOTTestTypes::Context({{"Message", "Too long"}});
  ZOTBRInternalServices call("O", ZOTIJubObject_var(fact.get()), withMessage, nullptr, ZOTBRInternalServices::Validation,
                             nullptr);
  call.InitTraces();
  // Drops the input lines, so that the count below covers the result and the time alone.
  trace.lines.clear();
  // The 0 is the failed result, which selects the KO message.
  call.GenerateValidationTraces(0);
  const std::vector<std::string> lines = trace.Texts();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], Message("ZOTGoxBRTraceEndValidationKO") + " " +
                          Message("ZOTGoxBRTraceEndValidationMessage", {"Too long"}));
  EXPECT_TRUE(ZOTUnicodeString(lines[1]).EndsWith(" ms)"));
  EXPECT_EQ(trace.lines[1].find("[    BL]  > "), 0u);   // ExitTraces ran two blanks deeper
}

// The start clock keeps 64 bits: a processor time past 2^31 microseconds still gives the time used.
TEST_F(Traces, TheProcessorTimeIsRightAfterHalfAnHour) {
  // Static, because a lambda without captures can be passed as a plain function and still reach
  // it.
  static long long now = 0;
  ZOTBRInternalServices::SetProcessorClockForTests([]() -> std::int64_t { return now; });
  TraceLines trace("10");
  ZOTBRInternalServices call = Call("O");
  // 3,000,000,000 microseconds are 50 minutes, above the 2,147,483,647 a signed 32-bit value can
  // hold. The clock is moved after the call was built, so the expected 1500 ms also show that the
  // start is taken in InitTraces and not in the constructor.
  now = 3000000000LL * CLOCKS_PER_SEC / 1000000;
  call.InitTraces();
  now += 1500 * CLOCKS_PER_SEC / 1000;
  trace.lines.clear();
  call.ExitTraces();
  ASSERT_FALSE(trace.Texts().empty());
  EXPECT_TRUE(ZOTUnicodeString(trace.Texts().back()).EndsWith(" (1500 ms)")) << trace.Texts().back();
}

TEST_F(Traces, AnIndentedOutputStreamGetsAClosingLine) {
  ZOTTestEnvironment::Set("JUB_CUSTO_TRACES_INDENT", "1");
  TraceLines trace("2");
  ZOTJubOstrStream out;
  ZOTJubOStream::out.Redirect(&out);
  // Read before the call exists, as the reference for both the deeper margin and its restoration.
  const int margin = ZOTJubOStream::out.GetMargin();
  {
    // The inner scope ends the call without ExitTraces: its destructor writes the closing line and
    // takes the margin back.
    ZOTBRInternalServices call = Call("O");
    call.InitTraces();
    EXPECT_EQ(ZOTJubOStream::out.GetMargin(), margin + 1);
    EXPECT_EQ(trace.Count("________"), 2);
  }
  // The stream is detached before its content is read, and before the local buffer goes out of
  // scope.
  ZOTJubOStream::out.Redirect(nullptr);
  EXPECT_EQ(ZOTJubOStream::out.GetMargin(), margin);
  EXPECT_EQ(out.bytes(), "<= " + Message("ZOTGoxBRTraceInitExecutionWithType", {"O", "Bolt.1", "Bolt"}) + "\n");
}

TEST_F(Traces, NothingIsWrittenWhileTheTracesAreOff) {
  std::vector<std::string> lines;
  // The sink is installed directly, because a TraceLines object would bring a trace level with it
  // and this test needs the traces off.
  ZOTTrace::SetSinkForTests([&](const ZOTTrace&, std::string_view line) { lines.emplace_back(line); });
  ZOTJubBLTracesResetForTests();
  ZOTBRInternalServices call = Call("O");
  EXPECT_EQ(call.BusinessRulesTrace(), 0);
  call.InitTraces();
  call.ExitTraces();
  // The free function is held back as well, not just the methods of a call.
  ZOTBRTraceLine("never");
  EXPECT_TRUE(lines.empty());
}

}  // namespace
