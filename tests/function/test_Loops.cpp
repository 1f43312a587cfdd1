// The for-each loop and the while-loops: passes, the loop variable, break, continue and exit,
// errors leaving a loop, and the debug tree they record.
#include "StatementTestSupport.h"
#include "ZOTEnv.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTIList.h"
#include "ZOTIWibUIServices.h"
#include "ZOTJubControlTerm.h"
#include "ZOTJubExprServices.h"
#include "ZOTIJubFunction.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubParseException.h"
#include "ZOTJubExecutionManager.h"
#include "ZOTJubStatements.h"
#include "ZOTSystem.h"
#include "ZOTWibDebugServices.h"

#include <algorithm>

namespace {

void Control(int kind, const ZOTJubEvalContext* context) { ZOTIJubTerm_var::Adopt(new ZOTJubControlTerm(kind))->Eval(context); }

class LoopTest : public ::testing::Test {
protected:
  void SetUp() override { ZOTGoxErrorManager::ResetForTests(); }
  void TearDown() override { ZOTGoxErrorManager::ResetForTests(); }

  // for i while i < limit, body(i): sub-terms 0 variable, 1 condition, 2 body.
  ZOTVar<FakeStatement> While(int start, int limit, std::function<void(const ZOTJubEvalContext*)> body) {
    auto s = ZOTMakeNew<FakeStatement>();
    i = IntParm(start);
    condition = UnsetParm(ZOTParmDictionary::BooleanType);
    s->Add(i);
    s->Add(condition, [this, limit](const ZOTJubEvalContext*) { condition->Valuate(ZOTJub::FromBool(I() < limit)); });
    s->Add(nullptr, std::move(body));
    return s;
  }
  int I() const { return i->Value()->AsInteger(); }

  ZOTJubEvalContextSimple context;
  ZOTIJubParm_var i, condition;
};

TEST_F(LoopTest, WhileLoopPassesAndFinalValue) {
  struct Case { int step; int passes; int final; };
  for (Case c : {Case{0, 3, 4}, Case{2, 2, 5}}) {
    auto s = While(1, 4, [&, c](const ZOTJubEvalContext*) {
      if (c.step) i->Valuate(I() + c.step);
    });
    EXPECT_TRUE(_forwhile_(ZOTIJubEvalTerm_var(s.get()), &context).IsNull());
    EXPECT_EQ(s->subs[2].evaluated, c.passes) << c.step;
    EXPECT_EQ(I(), c.final) << c.step;
    EXPECT_EQ(context.IsLooping(), 0);
  }
}

TEST_F(LoopTest, TheLoopStackNamesThePasses) {
  std::vector<std::string> seen;
  auto inner = While(1, 3, [&](const ZOTJubEvalContext*) { seen.push_back(ZOTJubExprServices::ComputeLoopIdentifier().ConvertToUTF8()); });
  ZOTIJubParm_var j = IntParm(1, "j");
  ZOTIJubParm_var outerCondition = UnsetParm(ZOTParmDictionary::BooleanType);
  auto outer = ZOTMakeNew<FakeStatement>();
  outer->Add(j);
  outer->Add(outerCondition, [&](const ZOTJubEvalContext*) { outerCondition->Valuate(ZOTJub::FromBool(j->Value()->AsInteger() < 3)); });
  outer->Add(nullptr, [&](const ZOTJubEvalContext* ctx) {
    i->Valuate(1);
    _forwhile_(ZOTIJubEvalTerm_var(inner.get()), ctx);
  });
  _forwhile_(ZOTIJubEvalTerm_var(outer.get()), &context);
  EXPECT_EQ(seen, (std::vector<std::string>{"1-1-", "1-2-", "2-1-", "2-2-"}));
  EXPECT_EQ(ZOTJubExprServices::ComputeLoopIdentifier(), "");
}

TEST_F(LoopTest, BreakIsNoticedAtTheNextConditionCheck) {
  auto s = While(1, 10, [&](const ZOTJubEvalContext* ctx) {
    if (I() == 3) Control(ZOTJubControlTerm::Break, ctx);
  });
  _forwhile_(ZOTIJubEvalTerm_var(s.get()), &context);
  EXPECT_EQ(s->subs[2].evaluated, 3);
  EXPECT_EQ(I(), 4);
  EXPECT_FALSE(context.ShouldJumpInstruction());
  EXPECT_EQ(context.IsLooping(), 0);
  // Outside the loop again: a break is an error.
  EXPECT_EQ(ThrownKey([&] { Control(ZOTJubControlTerm::Break, &context); }), "BreakOutsideLoop");
}

TEST_F(LoopTest, ContinueStillStepsTheCounter) {
  int rest = 0;
  auto s = While(1, 4, [&](const ZOTJubEvalContext* ctx) {
    Control(ZOTJubControlTerm::Continue, ctx);
    if (!ctx->ShouldJumpInstruction()) ++rest;
  });
  _forwhile_(ZOTIJubEvalTerm_var(s.get()), &context);
  EXPECT_EQ(s->subs[2].evaluated, 3);
  EXPECT_EQ(rest, 0);
  EXPECT_EQ(I(), 4);
}

TEST_F(LoopTest, WhileLoopWithInitialisation) {
  auto s = ZOTMakeNew<FakeStatement>();
  i = IntParm(99);
  condition = UnsetParm(ZOTParmDictionary::BooleanType);
  s->Add(i, [](const ZOTJubEvalContext*) { ADD_FAILURE() << "the variable itself is not evaluated"; });
  s->Add(nullptr, [this](const ZOTJubEvalContext*) { i->Valuate(1); });
  s->Add(condition, [this](const ZOTJubEvalContext*) { condition->Valuate(ZOTJub::FromBool(I() < 4)); });
  s->Add(nullptr);
  _forwhilewithinit_(ZOTIJubEvalTerm_var(s.get()), &context);
  EXPECT_EQ(s->subs[3].evaluated, 3);
  EXPECT_EQ(I(), 4);
}

TEST_F(LoopTest, ExitLeavesNestedLoopsAndRestoresTheDepth) {
  auto inner = While(1, 4, [&](const ZOTJubEvalContext* ctx) { Control(ZOTJubControlTerm::Exit, ctx); });
  ZOTIJubParm_var outerI = IntParm(1, "j");
  ZOTIJubParm_var outerCondition = UnsetParm(ZOTParmDictionary::BooleanType);
  auto outer = ZOTMakeNew<FakeStatement>();
  outer->Add(outerI);
  outer->Add(outerCondition, [&](const ZOTJubEvalContext*) { outerCondition->Valuate(ZOTJub::True); });
  outer->Add(nullptr, [&](const ZOTJubEvalContext* ctx) { _forwhile_(ZOTIJubEvalTerm_var(inner.get()), ctx); });
  _forwhile_(ZOTIJubEvalTerm_var(outer.get()), &context);
  EXPECT_EQ(inner->subs[2].evaluated, 1);
  EXPECT_EQ(outer->subs[2].evaluated, 1);
  EXPECT_EQ(context.IsLooping(), 0);
  EXPECT_TRUE(context.ShouldJumpInstruction());   // exited until CallUnexit
}

TEST_F(LoopTest, KeptSevereErrorMakesTheConditionFalse) {
  auto s = ZOTMakeNew<FakeStatement>();
  i = IntParm(1);
  condition = UnsetParm(ZOTParmDictionary::BooleanType);
  s->Add(i);
  s->Add(condition, [this](const ZOTJubEvalContext* ctx) {
    condition->Valuate(ZOTJub::True);
    ZOTGoxEvaluationError::RaiseEvaluationErrorWithMessage("condition failed", ctx);   // kept: returns
  });
  s->Add(nullptr);
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  ASSERT_NE(manager, nullptr);
  manager->BeginErrorScope();
  _forwhile_(ZOTIJubEvalTerm_var(s.get()), &context);
  EXPECT_EQ(s->subs[2].evaluated, 0);
  EXPECT_EQ(manager->ScopeDepth(), 1);
  EXPECT_EQ(manager->KeptErrors().size(), 1u);   // forwarded to the enclosing scope
  manager->EndErrorScope(ZOTGoxErrorManager::CloseDiscard);
}

TEST_F(LoopTest, ConditionErrorClosesItsScopeAndEndsTheLoop) {
  auto s = ZOTMakeNew<FakeStatement>();
  i = IntParm(1);
  s->Add(i);
  s->Add(BoolParm(true), [](const ZOTJubEvalContext*) {
    ZOTJubRaiseExc::Locate("test", 1);
    ZOTJubRaiseExc::RaiseNotEvaluable();
  });
  s->Add(nullptr);
  DebugTreeRecording tree({&context});
  EXPECT_EQ(ThrownKey([&] { _forwhile_(ZOTIJubEvalTerm_var(s.get()), &context); }), "raised:9");
  EXPECT_EQ(ZOTGoxErrorManager::Instance()->ScopeDepth(), 0);
  EXPECT_EQ(context.IsLooping(), 0);
  EXPECT_EQ(ZOTJubExprServices::ComputeLoopIdentifier(), "");
  EXPECT_TRUE(tree.Closed());
  EXPECT_TRUE(tree.Valid());
  EXPECT_EQ(tree.Text(), "Iterations !\n  For while !\n");
  // The context was not left inside a loop.
  EXPECT_EQ(ThrownKey([&] { Control(ZOTJubControlTerm::Break, &context); }), "BreakOutsideLoop");
}

TEST_F(LoopTest, BodyErrorRestoresLoopState) {
  auto s = While(1, 4, [](const ZOTJubEvalContext*) {
    ZOTJubRaiseExc::Locate("test", 2);
    ZOTJubRaiseExc::RaiseNotEvaluable();
  });
  EXPECT_NE(ThrownKey([&] { _forwhile_(ZOTIJubEvalTerm_var(s.get()), &context); }), "");
  EXPECT_EQ(context.IsLooping(), 0);
  EXPECT_EQ(ZOTJubExprServices::ComputeLoopIdentifier(), "");
}

TEST_F(LoopTest, WhileNodesAndIterationMeta) {
  DebugTreeRecording tree({&context});
  auto s = While(1, 3, nullptr);
  _forwhile_(ZOTIJubEvalTerm_var(s.get()), &context);
  EXPECT_TRUE(tree.Closed());
  EXPECT_EQ(tree.Text({"Iteration"}), "Iterations\n  For while Iteration=1\n  For while Iteration=2\n  For while Iteration=3\n");
}

TEST_F(LoopTest, EachPassRecordsItsConditionAndIterationSteps) {
  ZOTWibDebugServices::StartDebugSession();
  ZOTJubExecutionManagerInternal::SetLevelOfdetails(2);
  ZOTWibDebugServices::SetRelationsRecorded(1);
  auto s = While(1, 3, nullptr);
  _forwhile_(ZOTIJubEvalTerm_var(s.get()), &context);
  std::string trace = ZOTJubExecutionManagerInternal::Controller()->GetTrace().ConvertToUTF8();
  ZOTWibDebugServices::SetRelationsRecorded(0);
  ZOTWibDebugServices::EndDebugSession();
  auto count = [&](const std::string& what) {
    int n = 0;
    for (std::size_t at = trace.find(what); at != std::string::npos; at = trace.find(what, at + 1)) ++n;
    return n;
  };
  // Three condition checks, two body runs; each title is followed by a line break.
  EXPECT_EQ(count(">Condition "), 3);
  EXPECT_EQ(count(">Iteration "), 2);
  EXPECT_NE(trace.find(">Iteration 2<BR></i>"), std::string::npos);
  EXPECT_EQ(count("<div "), count("</div>"));
}

// ---- for-each ----

class ForEachTest : public LoopTest {
protected:
  ZOTVar<FakeStatement> ForEach(std::vector<ZOTIJubParm_var> items, std::function<void(const ZOTJubEvalContext*)> body) {
    list = ZOTJubVolatileParmFactory::Instance()->CreateList("L");
    for (auto& item : items) list->SetItem(0, ZOTBaseUnknown_var(item));
    x = IntParm(-1, "x");
    auto s = ZOTMakeNew<FakeStatement>();
    s->Add(x);
    s->Add(ZOTIJubParm_var(list));
    s->Add(nullptr, std::move(body));
    return s;
  }
  int X() const { return x->Value()->AsInteger(); }
  ZOTIList_var list;
  ZOTIJubParm_var x;
};

TEST_F(ForEachTest, EmptyListRunsNothing) {
  DebugTreeRecording tree({&context});
  auto s = ForEach({}, nullptr);
  _for_(ZOTIJubEvalTerm_var(s.get()), &context);
  EXPECT_EQ(s->subs[2].evaluated, 0);
  EXPECT_EQ(X(), -1);
  EXPECT_EQ(tree.Text(), "Iterations\n");
  EXPECT_EQ(context.IsLooping(), 0);
}

TEST_F(ForEachTest, VisitsEveryItemAndKeepsTheLast) {
  int sum = 0;
  auto s = ForEach({IntParm(1), IntParm(2), IntParm(3)}, [&](const ZOTJubEvalContext*) { sum += X(); });
  _for_(ZOTIJubEvalTerm_var(s.get()), &context);
  EXPECT_EQ(sum, 6);
  EXPECT_EQ(X(), 3);
}

TEST_F(ForEachTest, BreakKeepsTheCurrentItem) {
  DebugTreeRecording tree({&context});
  auto s = ForEach({IntParm(1), IntParm(2), IntParm(3)}, [&](const ZOTJubEvalContext* ctx) {
    if (X() == 2) Control(ZOTJubControlTerm::Break, ctx);
  });
  _for_(ZOTIJubEvalTerm_var(s.get()), &context);
  EXPECT_EQ(s->subs[2].evaluated, 2);
  EXPECT_EQ(X(), 2);
  EXPECT_TRUE(tree.Closed());
  EXPECT_EQ(tree.Text({"Iteration"}), "Iterations\n  For each Iteration=1/3\n  For each Iteration=2/3\n");
}

TEST_F(ForEachTest, ItemsAppendedByTheBodyAreNotVisited) {
  auto s = ForEach({IntParm(1), IntParm(2)}, [&](const ZOTJubEvalContext*) { list->SetItem(0, ZOTBaseUnknown_var(IntParm(9))); });
  _for_(ZOTIJubEvalTerm_var(s.get()), &context);
  EXPECT_EQ(s->subs[2].evaluated, 2);
}

TEST_F(ForEachTest, BadItemRaisesBadAssignementAndIsSkippedWhenKept) {
  auto s = ForEach({IntParm(1), ZOTJubVolatileParmFactory::Instance()->CreateString("s", "text"), IntParm(3)}, nullptr);
  EXPECT_EQ(ThrownKey([&] { _for_(ZOTIJubEvalTerm_var(s.get()), &context); }), "BadAssignementInLoop");
  EXPECT_EQ(context.IsLooping(), 0);

  auto kept = ForEach({IntParm(1), ZOTJubVolatileParmFactory::Instance()->CreateString("s", "text"), IntParm(3)}, nullptr);
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  manager->BeginErrorScope();
  _for_(ZOTIJubEvalTerm_var(kept.get()), &context);
  EXPECT_EQ(kept->subs[2].evaluated, 2);
  ASSERT_EQ(manager->KeptErrors().size(), 1u);
  const std::vector<ZOTUnicodeString>& params = manager->KeptErrors()[0]->GetParameters();
  ASSERT_EQ(params.size(), 3u);
  EXPECT_EQ(params[0], "2");
  EXPECT_EQ(params[1], "String");
  EXPECT_EQ(params[2], "Integer");
  manager->EndErrorScope(ZOTGoxErrorManager::CloseDiscard);
}

TEST_F(ForEachTest, MissingVariableOrNoListIsAnAssertion) {
  auto s = ForEach({}, nullptr);
  s->subs[0].parm = nullptr;
  EXPECT_EQ(ThrownKey([&] { _for_(ZOTIJubEvalTerm_var(s.get()), &context); }), "raised:4");
  auto t = ForEach({}, nullptr);
  t->subs[1].parm = IntParm(3);
  EXPECT_EQ(ThrownKey([&] { _for_(ZOTIJubEvalTerm_var(t.get()), &context); }), "raised:4");
  EXPECT_EQ(context.IsLooping(), 0);
}

// Every pass of a loop writes its variable, as an assignment does. Over an input argument it
// would change the caller's parameter: the program is refused when it is parsed, on the loop's
// line, as an assignment of the argument is. Over an in-out argument or a local it runs.
TEST(LoopVariables, AnInputArgumentCannotBeTheVariableOfALoop) {
  struct Case {
    const char* params;
    const char* body;
    int refusedLine;   // 0: the program runs
  } cases[] = {
      {"(k : #In #Integer, s : #Out #Integer) : #Void", "s = 0\nfor k while k < 4 {\ns = s + k\n}", 2},
      {"(k : #In #Integer, s : #Out #Integer) : #Void", "s = 0\nif s == 0 {\ns = 1\n}\nfor k while k < 4 {\ns = s + k\n}", 5},
      {"(k : #InOut #Integer, s : #Out #Integer) : #Void", "s = 0\nfor k while k < 4 {\ns = s + k\n}", 0},
      {"(k : #In #Integer, s : #Out #Integer) : #Void", "let j = 0\ns = 0\nfor j = k while j < 4 {\ns = s + j\n}", 0},
  };
  ZOTIJubParmFactory_var parms = ZOTJubGlobalFunctions::GetVolatileFactory();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ZOTGoxErrorManager::ResetForTests();
    ZOTIJubExpression_var program = ZOTJubExpressionVolatileFactory::Get()->CreateProgram("P", "", c.params, c.body);
    ASSERT_TRUE(program);
    if (c.refusedLine) {
      EXPECT_FALSE(program->CanBeEvaluated());
      ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
      ASSERT_TRUE(manager);
      bool found = false;
      for (const ZOTWIBError_var& e : manager->LastErrors())
        if (const auto* refused = dynamic_cast<const ZOTJubParseException*>(e.get());
            refused && std::string(e->ErrorClassName()) == "ZOTJubConstantModified" && refused->GetParseError()) {
          found = true;
          EXPECT_EQ(refused->GetParseError()->GetLine(), c.refusedLine);
        }
      EXPECT_TRUE(found);
      continue;
    }
    ASSERT_TRUE(program->CanBeEvaluated());
    ZOTIJubParm_var k = parms->CreateInteger("k", 1), s = parms->CreateParm(ZOTParmDictionary::IntegerType, "s");
    ZOTListValZOTBaseUnknown_var arguments;
    arguments.Append(ZOTBaseUnknown_var(k));
    arguments.Append(ZOTBaseUnknown_var(s));
    ZOTIJubFunction_var function;
    function = ZOTBaseUnknown_var(program);
    ZOTJubEvalContextSimple context;
    function->Run(&arguments, nullptr, &context);
    ASSERT_TRUE(s->Value());
    EXPECT_EQ(s->Value()->AsInteger(), 6);
    EXPECT_EQ(k->Value()->AsInteger(), std::string(c.params).find("#InOut") != std::string::npos ? 4 : 1);
  }
}

TEST(CommitVisuEvents, RefreshesAtMostEvery2000Ticks) {
  class Services : public ZOTIWibUIServices {
  public:
    int calls = 0;
    HRESULT CommitVisuEvents(const ZOTBaseUnknown_var&) override { ++calls; return S_OK; }
  };
  auto services = ZOTMakeNew<Services>();
  ZOTGlobalFunctions2::SetUIServices(ZOTIWibUIServices_var(services.get()));
  int last = ZOTClockTicks();
  _commit_visu_events_(nullptr, last);
  EXPECT_EQ(services->calls, 0);
  // Ticks are milliseconds: a second and a half after the last refresh is not yet time.
  last = ZOTClockTicks() - 1500;
  _commit_visu_events_(nullptr, last);
  EXPECT_EQ(services->calls, 0);
  last -= 2001;
  int before = last;
  _commit_visu_events_(nullptr, last);
  EXPECT_EQ(services->calls, 1);
  EXPECT_GT(last, before);

  // Defined, even empty: the host is never asked.
  ZOTSetEnvProvider(ZOTMapEnvProvider({{"WibNoVisuEventsCommit", ""}}));
  ZOTCachedSwitch::ResetForTests();
  last -= 5000;
  _commit_visu_events_(nullptr, last);
  EXPECT_EQ(services->calls, 1);
  ZOTSetEnvProvider({});
  ZOTCachedSwitch::ResetForTests();
  ZOTGlobalFunctions2::SetUIServices(nullptr);
}

}  // namespace
