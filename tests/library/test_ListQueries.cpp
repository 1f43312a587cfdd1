// The list built-ins that run texts, through programs (light lists on and off) and called as a
// call term's evaluator calls them: Filter, Extract, Apply, Sort, AdvancedSort, Compute, + and -,
// Intersect, Subtract, Junction, Split, with their errors and what they do when an error is kept.
#include "ListQueryTestSupport.h"

#include "ZOTJubStream.h"
#include "ZOTListQueries.h"
#include "ZOTWibSubExpressions.h"

using namespace zotlib;

namespace {

constexpr const char* kWib = "ZOTWibEvaluationErrors";
constexpr const char* kTessmark = "ZOTGoxEvaluationErrorsTessmark";

// The bool parameter is the light-list setting, so a test body written with TEST_P runs twice, and
// its expected texts must hold for both kinds of list.
class ListQueries : public BuiltinTest, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    ZOTJubExprServices::SetCreateLightList(GetParam());
  }
  // The light-list switch is set by a static call and does not go away with the fixture. It is put
  // back to false whatever the parameter was, so a run with light lists does not hand its setting
  // on to the tests after it.
  void TearDown() override {
    ZOTJubExprServices::SetCreateLightList(false);
    BuiltinTest::TearDown();
  }
  // A list parameter as a program's variable holds it.
  static ZOTIJubParm_var NewList(std::initializer_list<ZOTIJubParm_var> items = {}) {
    ZOTIJubParm_var list = ZOTJubExprFactory::Current().CreateParm(ZOTParmDictionary::ListType, "L", 1);
    for (const ZOTIJubParm_var& item : items) ZOTIList_var(list)->SetItem(0, ZOTBaseUnknown_var(item));
    return list;
  }
  // The cast names the one interface through which a host instance enters a list; going through
  // here keeps the points alike in the lists that hold them.
  ZOTBaseUnknown_var Object(const ZOTVar<ZOTJubHostInstance>& p) const {
    return ZOTBaseUnknown_var(static_cast<ZOTIJubObject*>(p.get()));
  }
  // The points and a few values, as a program's input list L: P1, 7, P2, "a", P3.
  std::string OverPoints(const std::string& expression) {
    ZOTIJubParm_var list = NewList();
    ZOTIList_var(list)->SetItem(0, Object(points.p1));
    ZOTIList_var(list)->SetItem(0, ZOTBaseUnknown_var(Int(7)));
    ZOTIList_var(list)->SetItem(0, Object(points.p2));
    ZOTIList_var(list)->SetItem(0, ZOTBaseUnknown_var(Text("a")));
    ZOTIList_var(list)->SetItem(0, Object(points.p3));
    return ListOf("r = " + expression, {list}, ", L : #In List");
  }
  // Calls fn with parms and a list result in context; the result list as text, the first error
  // in raised (thrown, kept, or recorded by an expression evaluated on the way).
  std::string Call(BuiltinEvaluationFunction fn, std::initializer_list<ZOTIJubParm_var> parms, Raised* raised = nullptr,
                   bool keep = false) {
    ZOTListValZOTBaseUnknown_var args = Args(parms);
    // The 99 is a marker. A returned "(99)" means that fn left the result alone, while "()" means
    // that it wrote an empty list; the error tests tell these two outcomes apart.
    ZOTIJubParm_var result = NewList({Int(99)});
    Raised first;
    // Taken before the call, so that errors recorded by earlier calls in the same test are not
    // counted as this one's.
    const std::size_t mark = Mark();
    {
      // Without keep an error leaves fn as an exception; with keep the scope collects it and fn
      // goes on to its fallback. The kept errors belong to the scope's manager, so they are read
      // before this block ends.
      std::optional<ZOTGoxErrorScope> scope;
      if (keep) scope.emplace();
      try {
        fn(&args, result, &context);
      } catch (const ZOTErrorException& e) {
        first = ErrorOf(e.Error());
      }
      // The first kept error wins over a thrown one, since a call may keep several errors and the
      // tests name the one that started it.
      if (keep && !scope->Manager()->KeptErrors().empty()) first = ErrorOf(scope->Manager()->KeptErrors().front().get());
    }
    // Reached with an empty key only when nothing was thrown or kept. It finds an error that an
    // expression recorded on the way, which would otherwise pass for success.
    if (first.key.empty()) first = FirstErrorSince(mark);
    if (raised) *raised = first;
    return ListText(result);
  }
  Points points;
  ZOTJubEvalContextSimple context;
};

// Bool() supplies false and true, the two values that SetUp hands to the light-list switch.
INSTANTIATE_TEST_SUITE_P(LightAndClassic, ListQueries, ::testing::Bool());

struct Case {
  const char* expression;
  const char* expected;
};

void ExpectLists(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(ListOf(std::string("r = ") + c.expression), c.expected) << c.expression;
}

// ---- Filter, Extract, Apply ------------------------------------------------------------------------

TEST_P(ListQueries, FilterKeepsTheItemsOfTheTypeThatFulfilTheCondition) {
  // The condition sees the item as x. With X values 3, 1 and 2, the test X > 1.5 drops P2 alone,
  // and an empty condition accepts all items of the type. P2 passes as both Point and Point3D, so
  // the type test accepts a derived type.
  EXPECT_EQ(OverPoints("L->Filter(\"Point\", \"x->X > 1.5\")"), "(P1, P3)");
  EXPECT_EQ(OverPoints("L->Filter(\"Point\", \"\")"), "(P1, P2, P3)");
  EXPECT_EQ(OverPoints("L->Filter(\"Point3D\", \"\")"), "(P2)");
  EXPECT_EQ(OverPoints("L->Filter(\"Integer\", \"x == 7\")"), "(7)");
  // Integers pass a filter on Real, so 1 and 3 stay beside 2.5, but 2.5 does not pass a filter on
  // Integer. The second case needs both tests: 1 has the type and fails x > 1, 2.5 has the value
  // and fails the type.
  ExpectLists({{"List(1, 2.5, \"a\", 3)->Filter(\"Real\", \"\")", "(1, 2.5, 3)"},
               {"List(1, 2.5, \"a\", 3)->Filter(\"Integer\", \"x > 1\")", "(3)"},
               {"List(\"a\", \"bb\")->Filter(\"String\", \"x.Length() > 1\")", "(\"bb\")"}});
}

// The kept items are the list's own: its parameters and the objects, not the wrappers the
// condition was given.
TEST_P(ListQueries, FilterKeepsTheParametersAndTheObjectsThemselves) {
  const ZOTIJubParm_var five = Int(5);
  ZOTIJubParm_var list = NewList({five});
  ZOTIList_var(list)->SetItem(0, Object(points.p1));
  ZOTIJubParm_var kept = NewList();
  ZOTListValZOTBaseUnknown_var args = Args({list, Text("Real"), Text("")});
  FilterListMethod(&args, kept, &context);
  ASSERT_EQ(ZOTIList_var(kept)->Size(), 1);
  // Comparing the addresses given by GetImpl shows identity; a copy holding 5 would give the same
  // text and go unnoticed by a text comparison.
  EXPECT_EQ(ZOTIList_var(kept)->Item(1)->GetImpl(0), five->GetImpl(0));
  args = Args({list, Text("Point"), Text("")});
  // The same result list is used again. Its size of 1 afterwards shows that Filter replaces what
  // the result held and does not add to it.
  FilterListMethod(&args, kept, &context);
  ASSERT_EQ(ZOTIList_var(kept)->Size(), 1);
  EXPECT_EQ(ZOTIList_var(kept)->Item(1)->GetImpl(0), points.p1->GetImpl(0));
}

TEST_P(ListQueries, FilterErrorsWriteTheEmptyResultAndDebugRecordingComesBackOnEveryWayOut) {
  Raised raised;
  EXPECT_EQ(Call(FilterListMethod, {NewList({Int(1)}), Text("Pointt"), Text("")}, &raised, true), "()");
  EXPECT_EQ(raised, (Raised{kWib, "FilterError1", {"Pointt"}}));
  EXPECT_EQ(Call(FilterListMethod, {NewList({Int(1)}), Text("Integer"), Text("x >")}, &raised, true), "()");
  EXPECT_EQ(raised.key, "FilterError2");
  // For Filter an empty list is an ordinary input with an empty result and no error, unlike Sort,
  // Apply and Compute, which report ListEmpty.
  EXPECT_EQ(Call(FilterListMethod, {NewList(), Text("Integer"), Text("x > 1")}, &raised), "()");
  EXPECT_EQ(raised, Raised{});
  // A list argument that holds no list: the empty result.
  EXPECT_EQ(Call(FilterListMethod, {Int(3), Text("Integer"), Text("")}, &raised), "()");
  // A condition that fails while it runs: the error goes on, the context records again.
  context.SetDebugDisabled(false);
  // The item 0 makes 1 / x fail inside the condition, after Filter has started on the list. No
  // scope keeps the error here, so this is the way out by exception, on which the context's flag
  // must still be restored.
  Call(FilterListMethod, {NewList({Int(0)}), Text("Integer"), Text("1 / x > 1")}, &raised);
  EXPECT_EQ(raised.key, "DividedBy0");
  EXPECT_FALSE(context.IsDebugDisabled());
  // The opposite starting value: the flag must return to what the caller had set. Code that simply
  // switched recording on again at the end would pass the check above and fail this one.
  context.SetDebugDisabled(true);
  Call(FilterListMethod, {NewList({Int(1)}), Text("Integer"), Text("")});
  EXPECT_TRUE(context.IsDebugDisabled());
}

TEST_P(ListQueries, ExtractGivesOneOutputPerItemOfTheType) {
  // The program reads the item as x and leaves its output in y. Items of another type give no
  // output at all, so the result can be shorter than the list: "a" leaves no gap between 10 and
  // 20.
  ExpectLists({{"List(1, \"a\", 2)->Extract(\"Integer\", \"Integer\", \"y = x * 10\")", "(10, 20)"},
               {"List(\"a\", \"bb\")->Extract(\"String\", \"Integer\", \"y = x.Length()\")", "(1, 2)"}});
  EXPECT_EQ(OverPoints("L->Extract(\"Point\", \"Real\", \"y = x->X\")"), "(3, 1, 2)");
  Raised raised;
  EXPECT_EQ(Call(_extractquery_, {NewList({Int(1)}), Text("Integer"), Text("Pointt"), Text("y = x")}, &raised, true),
            "()");
  EXPECT_EQ(raised, (Raised{kWib, "ExtractError2", {"Pointt"}}));
  EXPECT_EQ(Call(_extractquery_, {Int(1), Text("Integer"), Text("Integer"), Text("y = x")}, &raised), "()");
  EXPECT_EQ(raised, Raised{});
}

TEST_P(ListQueries, ApplyStopsAtTheFirstItemOfAnotherType) {
  EXPECT_EQ(OverPoints("L->Filter(\"Point\", \"\")"), "(P1, P2, P3)");
  // The list is P1, P2, 7, P3. Apply adds 10 to the X of P1 and P2, giving 13 and 11, then meets
  // the 7 and stops, so P3 keeps its 2. Filter, checked just above, passes over the 7 and goes on
  // to P3.
  ZOTIJubParm_var list = NewList();
  for (const auto* p : {&points.p1, &points.p2}) ZOTIList_var(list)->SetItem(0, Object(*p));
  ZOTIList_var(list)->SetItem(0, ZOTBaseUnknown_var(Int(7)));
  ZOTIList_var(list)->SetItem(0, Object(points.p3));
  EXPECT_EQ(RunRaising("(L : #In List) : #Void", "L->Apply(\"Point\", \"x->X = x->X + 10\")", {list}), Raised{});
  EXPECT_EQ(points.X(points.p1), 13.0);
  EXPECT_EQ(points.X(points.p2), 11.0);
  EXPECT_EQ(points.X(points.p3), 2.0);
  // (1, 2, "a", 3): the program runs on 1 and 2, as the trace shows.
  ZOTJubExprFactory::Current().EvaluationTrace(1);
  ZOTJubOstrStream trace;
  // Redirect returns the stream in use before. It must be put back before the local trace stream
  // is destroyed, or later output would go to a dead object; the trace level is shared too and
  // goes back to 0.
  ZOTJubStream* previous = ZOTJubOStream::out.Redirect(&trace);
  RunProgram("() : #Void", "List(1, 2, \"a\", 3)->Apply(\"Integer\", \"if x > 0 { }\")", {});
  ZOTJubOStream::out.Redirect(previous);
  ZOTJubExprFactory::Current().EvaluationTrace(0);
  EXPECT_NE(trace.bytes().find(">> Execution of Apply on the 1 nth element of the list 1\n"), std::string::npos);
  EXPECT_NE(trace.bytes().find(">> End of Apply on the 2 nth element of the list 2\n"), std::string::npos);
  EXPECT_EQ(trace.bytes().find("Apply on the 3 nth"), std::string::npos) << trace.bytes();
  EXPECT_EQ(RunRaising("(L : #In List) : #Void", "L->Apply(\"Integer\", \"if x > 0 { }\")", {NewList()}),
            (Raised{kWib, "ListEmpty", {}}));
}

// ---- Sort, AdvancedSort ----------------------------------------------------------------------------

TEST_P(ListQueries, SortOrdersByTheKeysTheProgramComputes) {
  // An empty output type and program make the item its own key. In the cases with int(x) the keys
  // of 1.5, 2.5, 1.2, 2.2 are 1, 2, 1, 2, so 1.5 stays before 1.2 and 2.5 before 2.2. An unset key
  // comes last in both directions, so descending order is not the ascending one reversed.
  ExpectLists({
      {"List(3, 1, 2)->Sort(\"<\", \"Integer\", \"\", \"\")", "(1, 2, 3)"},
      {"List(3, 1, 2)->Sort(\">\", \"Integer\", \"\", \"\")", "(3, 2, 1)"},
      {"List(\"b\", \"c\", \"a\")->Sort(\"<\", \"String\", \"\", \"\")", "(\"a\", \"b\", \"c\")"},
      {"List(\"b\", \"c\", \"a\")->Sort(\">\", \"String\", \"\", \"\")", "(\"c\", \"b\", \"a\")"},
      // Equal keys keep the order of the list, in both directions.
      {"List(1.5, 2.5, 1.2, 2.2)->Sort(\"<\", \"Real\", \"Integer\", \"y = int(x)\")", "(1.5, 1.2, 2.5, 2.2)"},
      {"List(1.5, 2.5, 1.2, 2.2)->Sort(\">\", \"Real\", \"Integer\", \"y = int(x)\")", "(2.5, 2.2, 1.5, 1.2)"},
      // A key the program leaves unset comes last.
      {"List(3, 1, 2)->Sort(\"<\", \"Integer\", \"Integer\", \"if x > 1 { y = x }\")", "(2, 3, 1)"},
      {"List(1, 3, 2)->Sort(\">\", \"Integer\", \"Integer\", \"if x > 1 { y = x }\")", "(3, 2, 1)"},
      // Items without a key follow in list order.
      {"List(3, \"a\", 1, \"b\")->Sort(\"<\", \"Integer\", \"\", \"\")", "(1, 3, \"a\", \"b\")"},
      {"List(2, 1, 2, 1)->Sort(\"<\", \"Integer\", \"\", \"\")", "(1, 1, 2, 2)"},
  });
  EXPECT_EQ(OverPoints("L->Sort(\">\", \"Point\", \"Real\", \"y = x->X\")"), "(P1, P3, P2, 7, \"a\")");
}

TEST_P(ListQueries, SortErrors) {
  Raised raised;
  // The operator is refused by an exception before the result is written, hence the marker 99. In
  // the kept call below, the same operator counts as anything but "<", which means descending.
  EXPECT_EQ(Call(_sortquery_, {NewList({Int(1), Int(3), Int(2)}), Text("<="), Text("Integer"), Text(""), Text("")},
                 &raised),
            "(99)");
  EXPECT_EQ(raised, (Raised{kWib, "SortError3", {"<="}}));
  // Kept: the sort goes on in descending order.
  EXPECT_EQ(Call(_sortquery_, {NewList({Int(1), Int(3), Int(2)}), Text("<="), Text("Integer"), Text(""), Text("")},
                 &raised, true),
            "(3, 2, 1)");
  EXPECT_EQ(raised.key, "SortError3");
  EXPECT_EQ(Call(_sortquery_, {NewList(), Text("<"), Text("Integer"), Text(""), Text("")}, &raised, true), "()");
  EXPECT_EQ(raised, (Raised{kWib, "ListEmpty", {}}));
  // The key program does not parse. With the error kept there are no keys to sort by, and the
  // result is written empty instead of holding the unsorted list.
  EXPECT_EQ(Call(_sortquery_, {NewList({Int(1)}), Text("<"), Text("Integer"), Text("Integer"), Text("y =")}, &raised,
                 true),
            "()");
  EXPECT_EQ(raised.key, "ErrorInSort");
  // A list argument that holds no list.
  EXPECT_EQ(Call(_sortquery_, {Int(4), Text("<"), Text("Integer"), Text(""), Text("")}, &raised), "()");
  EXPECT_EQ(raised, Raised{});
}

TEST_P(ListQueries, AdvancedSortDecidesByTheFirstKeyThatDiffers) {
  // In the first case the lengths are 2, 1, 2, 1, so "a" and "b" come first, and the second key,
  // descending, puts "b" before "a" and "cc" before "bb". In the nested case the inner sort gives
  // size 2 for 3, 1 and 2 alike; the first key ties and the second decides. In the last case two
  // values for three items drop the key, and the order stays.
  ExpectLists({
      {"List(\"bb\", \"a\", \"cc\", \"b\")->AdvancedSort(\"String\", List(\"<\", \">\"), List(\"Real\", \"String\"), "
       "List(\"y = x.Length()\", \"y = x\"))",
       "(\"b\", \"a\", \"cc\", \"bb\")"},
      {"List(\"bb\", \"a\", \"cc\", \"b\")->AdvancedSort(\"String\", List(\">\", \"<\"), List(\"Real\", \"String\"), "
       "List(\"y = x.Length()\", \"y = x\"))",
       "(\"bb\", \"cc\", \"a\", \"b\")"},
      // A key program that itself sorts: each call has its own keys.
      {"List(3, 1, 2)->AdvancedSort(\"Integer\", List(\"<\", \">\"), List(\"Integer\", \"Integer\"), "
       "List(\"y = List(x, 2)->AdvancedSort(\\\"Integer\\\", List(\\\"<\\\"), List(\\\"Integer\\\"), "
       "List(\\\"y=x\\\"))->Size()\", \"y = x\"))",
       "(3, 2, 1)"},
      // Items of other types: every key has fewer values than items and is left out.
      {"List(3, \"a\", 1)->AdvancedSort(\"Integer\", List(\"<\"), List(\"Integer\"), List(\"y = x\"))",
       "(3, \"a\", 1)"},
  });
}

TEST_P(ListQueries, AdvancedSortErrors) {
  struct ErrorCase {
    std::vector<const char*> operators, formats, programs;
    Raised raised;
    const char* result;
  };
  // Builds the list of texts that AdvancedSort takes for its operators, its formats and its
  // programs; the three are matched by position and must have the same length.
  auto texts = [](const std::vector<const char*>& values) {
    ZOTIJubParm_var list = NewList();
    for (const char* v : values) ZOTIList_var(list)->SetItem(0, ZOTBaseUnknown_var(Text(v)));
    return list;
  };
  // Faults in the shape of the three lists leave the result alone, hence 99. A refused type or
  // program is found later and gives the empty list, while a refused operator still sorts.
  const ErrorCase cases[] = {
      {{"<"}, {"Real", "Real"}, {"y=x"}, {kWib, "AdvancedSortDifferentSize", {}}, "(99)"},
      {{}, {}, {}, {kWib, "AdvancedSortListEmpty", {}}, "(99)"},
      {{"<"}, {"Real"}, {""}, {kWib, "AdvancedSortError4", {""}}, "()"},
      {{"<"}, {"Pointt"}, {"y=x"}, {kWib, "AdvancedSortError2", {"Pointt"}}, "()"},
      // A refused key before an accepted one: no sort, the empty result.
      {{"<", "<"}, {"Real", "Real"}, {"", "y = x"}, {kWib, "AdvancedSortError4", {""}}, "()"},
      // A refused operator kept: the key is descending.
      {{"<="}, {"Real"}, {"y = x"}, {kWib, "AdvancedSortError3", {"<="}}, "(3, 2, 1)"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.raised.key);
    Raised raised;
    const std::string result = Call(
        AdvancedSortListMethod,
        {NewList({Int(1), Int(3), Int(2)}), Text("Real"), texts(c.operators), texts(c.formats), texts(c.programs)},
        &raised, true);
    EXPECT_EQ(raised, c.raised);
    EXPECT_EQ(result, c.result);
  }
  Raised raised;
  EXPECT_EQ(Call(AdvancedSortListMethod, {Int(1), Text("Real"), texts({"<"}), texts({"Real"}), texts({"y=x"})}, &raised),
            "()");
  EXPECT_EQ(raised, Raised{});
}

// ---- Compute ---------------------------------------------------------------------------------------

TEST_P(ListQueries, ComputeSumsMinimaMaximaAndConcatenations) {
  struct ComputeCase {
    const char* list;
    const char* operation;
    const char* type;
    const char* formula;
    const char* result;   // "Real" or "String"
    const char* expected;
  };
  const ComputeCase cases[] = {
      {"List(1, 2, 3)", "+", "", "x", "Real", "6"},
      {"List(1, 2, 3)", "min", "", "", "Real", "1"},
      {"List(1, 2, 3)", "max", "Real", "x", "Real", "3"},
      {"List(1, 2, 3)", "+", "Integer", "x * x", "Real", "14"},
      {"List(\"a\", \"b\")", "+", "", "x + x", "String", "aabb"},
      {"List(1.5, 2)", "+", "Real", "x", "Real", "3.5"},
  };
  for (const ComputeCase& c : cases) {
    const std::string body = std::string(c.list) + "->Compute(\"" + c.operation + "\", \"" + c.type + "\", \"" +
                             c.formula + "\", r)";
    // Compute returns its value through its last argument, so r must be created with the type the
    // case expects. With the type argument left empty, r's type also decides which items are
    // accepted, as the Real in the first error below shows.
    ZOTIJubParm_var r = Unset(std::string(c.result) == "Real" ? ZOTParmDictionary::RealType : ZOTParmDictionary::StringType);
    EXPECT_EQ(RunRaising((std::string("(r : #Out #") + c.result + ") : #Void").c_str(), body, {r}), Raised{}) << body;
    EXPECT_EQ(r->Content().ConvertToUTF8(), c.expected) << body;
  }
}

TEST_P(ListQueries, ComputeErrors) {
  ZOTIJubParm_var r = Unset(ZOTParmDictionary::RealType);
  EXPECT_EQ(RunRaising("(r : #Out #Real) : #Void", "List(1, \"a\", 3)->Compute(\"+\", \"\", \"\", r)", {r}),
            (Raised{kTessmark, "ErrorInComputeWrongTypeInItems", {"+", "2", "Real"}}));
  // The type reaches Compute through a variable, and the operator does so in the next check, so
  // neither text is known before the program runs.
  EXPECT_EQ(RunRaising("(r : #Out #Real, t : #In #String) : #Void", "List(1)->Compute(\"+\", t, \"\", r)", {r, Text("Pointt")}),
            (Raised{kTessmark, "ErrorInComputeWrongType", {"+", "Pointt"}}));
  EXPECT_EQ(RunRaising("(r : #Out #Real, o : #In #String) : #Void", "List(1)->Compute(o, \"\", \"\", r)", {r, Text("avg")}),
            (Raised{kTessmark, "BadOperatorInCompute", {"avg"}}));
  // Kept: an empty list writes the neutral value; an item of another type is left out.
  ZOTListValZOTBaseUnknown_var args = Args({NewList(), Text("+"), Text(""), Text(""), r});
  // A value other than the neutral one is stored first, so the 0 read back can only come from
  // Compute writing it.
  r->Valuate(5.0);
  EXPECT_EQ(KeptKey([&] { _compute_(&args, nullptr, &context); }), "ListEmpty");
  EXPECT_EQ(r->Content().ConvertToUTF8(), "0");
  // The "a" is reported and left out, and the maximum is still taken over 1 and 3.
  args = Args({NewList({Int(1), Text("a"), Int(3)}), Text("max"), Text(""), Text(""), r});
  EXPECT_EQ(KeptKey([&] { _compute_(&args, nullptr, &context); }), "ErrorInComputeWrongTypeInItems");
  EXPECT_EQ(r->Content().ConvertToUTF8(), "3");
}

// ---- +, -, Intersect, Subtract, Junction, Split ----------------------------------------------------

TEST_P(ListQueries, SetOperations) {
  // Intersect keeps the items and order of the first list, duplicates included: both "b" stay.
  // With a type and condition, Subtract removes only items that meet them, so 2 and 2.5 remain
  // though the second list has them. Junction gives x once for each y that fulfils the condition:
  // 5 beats 2 and 3 and appears twice. Split puts the distinct keys first, in order of appearance,
  // then one list per key.
  ExpectLists({
      {"List(\"a\", \"b\") + List(\"b\", \"c\")", "(\"a\", \"b\", \"b\", \"c\")"},
      {"List(\"a\", \"b\", \"b\", \"c\")->Intersect(List(\"b\", \"c\"))", "(\"b\", \"b\", \"c\")"},
      {"List(1, 2, 2.5, 3)->Intersect(List(3, 2.5, 2), \"Integer\", \"x > 2\")", "(3)"},
      {"List(1, 2, 2.5, 3)->Intersect(List(3, 2.5, 2), \"Integer\", \"\")", "(2, 3)"},
      {"List(1, 2, 2.5, 3)->Intersect(List(3, 2.5, 2), \"Real\")", "(2, 2.5, 3)"},
      {"List(\"a\", \"b\", \"c\")->Subtract(List(\"b\"))", "(\"a\", \"c\")"},
      {"List(\"a\", \"b\", \"c\") - List(\"b\", \"a\")", "(\"c\")"},
      {"List(1, 2, 2.5, 3)->Subtract(List(2, 2.5, 3), \"Integer\", \"x > 2\")", "(1, 2, 2.5)"},
      {"List(1, 5)->Junction(List(2, 3), \"Integer\", \"Integer\", \"x > y\")", "(5, 5)"},
      {"List(1, \"a\", 5)->Junction(List(2, 6), \"Integer\", \"Integer\", \"x < y\")", "(1, 1, 5)"},
      {"List(\"a\", \"bb\", \"c\")->Split(\"String\", \"Integer\", \"y = x.Length()\")",
       "((1, 2), (\"a\", \"c\"), (\"bb\"))"},
      {"List(1, \"a\", 2, 1)->Split(\"Integer\", \"Integer\", \"y = x\")", "((1, 2), (1, 1), (2))"},
  });
  // With X values 3, 1 and 2 against 1 and 2, P1 is greater than both numbers, P2 than neither and
  // P3 than 1 only, which gives two, none and one copies.
  EXPECT_EQ(OverPoints("L->Junction(List(1, 2), \"Point\", \"Integer\", \"x->X > y\")"), "(P1, P1, P3)");
}

// Subtract of lists that share nothing hands List1 itself to the result, which copies it.
TEST_P(ListQueries, ASubtractionThatChangesNothingLeavesItsListAlone) {
  ZOTIJubParm_var list = NewList({Text("a"), Text("b")});
  ZOTIJubParm_var out = ZOTJubExprFactory::Current().CreateParm(ZOTParmDictionary::ListType, "r", 1);
  // The append goes to r after the subtraction. If r still shared its list with L, the "z" would
  // show up in L as well.
  EXPECT_EQ(RunRaising("(L : #In List, r : #Out List) : #Void", "r = L->Subtract(List(\"c\"))\nr->Append(\"z\")", {list, out}),
            Raised{});
  EXPECT_EQ(ListText(out), "(\"a\", \"b\", \"z\")");
  EXPECT_EQ(ListText(list), "(\"a\", \"b\")");
}

TEST_P(ListQueries, SetOperationErrors) {
  Raised raised;
  EXPECT_EQ(Call(IntersectListMethod, {NewList({Int(1)}), NewList({Int(1)}), Text("Pointt"), Text("")}, &raised, true),
            "(99)");
  EXPECT_EQ(raised, (Raised{kWib, "IntersectError1", {"Pointt"}}));
  EXPECT_EQ(Call(SubtractListMethod, {NewList({Int(1)}), NewList({Int(1)}), Text("Integer"), Text("x >")}, &raised, true),
            "(99)");
  EXPECT_EQ(raised, (Raised{kWib, "SubtractError2", {"x >"}}));
  EXPECT_EQ(Call(JunctionListMethod, {NewList({Int(1)}), NewList({Int(1)}), Text("Integer"), Text("Integer"), Text("")},
                 &raised, true),
            "(99)");
  EXPECT_EQ(raised, (Raised{kWib, "JunctionError3", {}}));
  // An unknown type writes the empty result here, whereas the missing condition just above leaves
  // the marker in place; the two errors are not interchangeable for a caller that keeps errors.
  EXPECT_EQ(Call(JunctionListMethod,
                 {NewList({Int(1)}), NewList({Int(1)}), Text("Pointt"), Text("Integer"), Text("x > y")}, &raised, true),
            "()");
  EXPECT_EQ(raised, (Raised{kWib, "JunctionError1", {"Pointt"}}));
  // Junction compiles its condition as a call is parsed: a text that does not parse is a parse error.
  Call(JunctionListMethod, {NewList({Int(1)}), NewList({Int(1)}), Text("Integer"), Text("Integer"), Text("x >")},
       &raised);
  EXPECT_EQ(raised, (Raised{kWib, "JunctionError4", {"x >"}}));
  EXPECT_EQ(Call(SplitListMethod, {NewList({Int(1)}), Text("Integer"), Text("Integer"), Text("")}, &raised, true), "(99)");
  EXPECT_EQ(raised, (Raised{kWib, "SplitError3", {}}));
  EXPECT_EQ(Call(SplitListMethod, {NewList({Int(1)}), Text("Integer"), Text("Pointt"), Text("y = x")}, &raised, true),
            "(99)");
  EXPECT_EQ(raised, (Raised{kWib, "SplitError2", {"Pointt"}}));
}

// ---- the engine ------------------------------------------------------------------------------------

TEST_P(ListQueries, TheEngineReportsAnEmptyListBeforeItLooksAtTheTypes) {
  const ZOTIList_var outputs = ZOTListQueries::NewList();
  EXPECT_EQ(KeptKey([&] {
              // Both type names are wrong as well, so getting ListEmpty fixes the order of the
              // checks. The two numbers before the context select the built-in the engine speaks
              // for: 1, 0 reports as Extract, 0, 0 as Sort and 0, 1 as AdvancedSort.
              EXPECT_EQ(RunListProgramOnItems(ZOTListQueries::NewList(), "Pointt", "Pointt", "y = x", outputs, 1, 0,
                                              &context),
                        E_FAIL);
            }),
            "ListEmpty");
  // Sort's empty program fails silently, AdvancedSort's reports.
  const ZOTIList_var one = ZOTIList_var(NewList({Int(1)}));
  // The failure shows only in the returned E_FAIL, so a caller that looked at the kept errors
  // alone would miss it.
  EXPECT_EQ(KeptKey([&] { EXPECT_EQ(RunListProgramOnItems(one, "Integer", "Integer", "", outputs, 0, 0, &context), E_FAIL); }),
            "");
  EXPECT_EQ(KeptKey([&] { EXPECT_EQ(RunListProgramOnItems(one, "Integer", "Integer", "", outputs, 0, 1, &context), E_FAIL); }),
            "AdvancedSortError4");
  // A program that does not parse: its text and the parse message; no item runs.
  EXPECT_EQ(Kept([&] { RunListProgramOnItems(one, "Integer", "Integer", "y = ", outputs, 1, 0, &context); }),
            (Raised{kWib, "ErrorInExtract", {"y = "}}));
  EXPECT_EQ(outputs->Size(), 0);
}

TEST_P(ListQueries, AnEmptySlotStopsTheEngineAndKeepsTheOutputsBefore) {
  const ZOTIList_var list = ZOTListQueries::NewList();
  list->SetItem(0, ZOTBaseUnknown_var(Int(1)));
  // An empty slot counts as an item. The size check below makes sure that it was really added,
  // since the test would otherwise run on the plain list 1, 3.
  list->SetItem(0, nullptr);
  list->SetItem(0, ZOTBaseUnknown_var(Int(3)));
  ASSERT_EQ(list->Size(), 3);
  const ZOTIList_var outputs = ZOTListQueries::NewList();
  EXPECT_EQ(Kept([&] {
              EXPECT_EQ(RunListProgramOnItems(list, "Integer", "Integer", "y = x * 2", outputs, 1, 0, &context), E_FAIL);
            }),
            (Raised{kWib, "ListItemNULL", {"2"}}));
  // Only 1 * 2 is there: the output made before the empty slot is kept, and the 3 behind it is not
  // run, or a 6 would follow.
  EXPECT_EQ(ItemText(ZOTBaseUnknown_var(outputs)), "(2)");
}

TEST_P(ListQueries, TheEngineTracesTwoLinesPerItemAtLevelOneOnly) {
  for (const int level : {1, 2}) {
    ZOTJubExprFactory::Current().EvaluationTrace(level);
    ZOTJubOstrStream trace;
    ZOTJubStream* previous = ZOTJubOStream::out.Redirect(&trace);
    RunListProgramOnItems(ZOTIList_var(NewList({Int(4), Int(5)})), "Integer", "Integer", "y = x + 1",
                          ZOTListQueries::NewList(), 0, 0, &context);
    ZOTJubOStream::out.Redirect(previous);
    ZOTJubExprFactory::Current().EvaluationTrace(0);
    // Counts the places where text occurs in the trace. The search resumes one character after the
    // last match, so overlapping matches count too.
    auto count = [&](const std::string& text) {
      std::size_t n = 0;
      for (std::size_t at = trace.bytes().find(text); at != std::string::npos; at = trace.bytes().find(text, at + 1)) ++n;
      return n;
    };
    // Level 2 must not bring these lines along with its own, so the engine has to test for level 1
    // exactly and not for at least 1.
    if (level == 2) {
      EXPECT_EQ(count(">> "), 0u) << trace.bytes();
      continue;
    }
    EXPECT_EQ(count(">> Execution of Sort on the "), 2u) << trace.bytes();
    EXPECT_EQ(count(">> Result of Sort on the "), 2u);
    // Places are counted from 1 and the line shows the item before the program runs. The result
    // line adds the output after a colon, here 5 + 1 = 6; the newline in the searched text makes
    // sure nothing follows.
    EXPECT_EQ(count(">> Execution of Sort on the 1 nth element of the list 4\n"), 1u);
    EXPECT_EQ(count(">> Result of Sort on the 2 nth element of the list 5 : 6\n"), 1u);
  }
}

}  // namespace
