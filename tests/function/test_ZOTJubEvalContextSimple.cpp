// The evaluation context: construction, call stack, loops, silencing scopes and bookkeeping.
#include "ZOTFunctionTestSupport.h"

#include "ZOTJubFunctionFactory.h"
#include "ZOTJubFvar.h"
#include "ZOTJubRandom.h"
#include "ZOTIWibUIServices.h"
#include "ZOTJubValueServices.h"
#include "ZOTParmDictionary.h"

#include <cstdlib>
#include <vector>

namespace {

using ContextTest = EvaluationTest;

TEST_F(ContextTest, BusinessRulesContextsAreDebuggedAndOfKind15) {
  // The second flag makes a context for business rules: the kind becomes 15 whatever is passed,
  // here 3, and debugging stays enabled.
  ZOTJubEvalContextSimple rules(0, 1, 3);
  EXPECT_EQ(rules.GetSourceKind(), 15);
  EXPECT_FALSE(rules.IsDebugDisabled());
  EXPECT_TRUE(rules.BusinessRulesContext());

  // The first flag forbids modification of objects. Without the business rules flag the passed
  // kind 3 is kept and debugging starts disabled, until SetDebugDisabled changes it.
  ZOTJubEvalContextSimple plain(1, 0, 3);
  EXPECT_EQ(plain.GetSourceKind(), 3);
  EXPECT_TRUE(plain.IsDebugDisabled());
  EXPECT_TRUE(plain.PreventsObjectModification());
  plain.SetDebugDisabled(false);
  EXPECT_FALSE(plain.IsDebugDisabled());

  // The copy takes over the kind 15 but not the debug state: the original is debugged, the copy is
  // not.
  ZOTJubEvalContextSimple copy(rules);
  EXPECT_EQ(copy.GetSourceKind(), 15);
  EXPECT_TRUE(copy.IsDebugDisabled());   // everything but the switches starts anew
  EXPECT_EQ(copy.GetLineno(), -1);
}

TEST_F(ContextTest, LiveContextsAreCounted) {
  // Counting relative to this value keeps the test independent of contexts that may already be
  // alive. Both constructors, the copying one included, must add one and the destructor must take
  // it away.
  const int before = ZOTJubEvalContextSimple::LiveContexts();
  {
    ZOTJubEvalContextSimple a;
    ZOTJubEvalContextSimple b(a);
    EXPECT_EQ(ZOTJubEvalContextSimple::LiveContexts(), before + 2);
  }
  EXPECT_EQ(ZOTJubEvalContextSimple::LiveContexts(), before);
}

// The next values of the generator of Rand (several, so that a reseeding cannot pass unseen by
// chance: one value has only 15 bits).
std::vector<int> Draws() {
  std::vector<int> out;
  // Each draw advances the generator, so the tests seed it with 7 again before every sequence they
  // compare.
  for (int i = 0; i < 4; ++i) out.push_back(ZOTJubDrawRandom());
  return out;
}

TEST_F(ContextTest, OnlyTheOutermostContextSeedsAndOnlyWithMessagesOrEvents) {
  // Only the outermost context may seed. A context left alive elsewhere would turn "outer" below
  // into an inner one and spoil the test.
  ASSERT_EQ(ZOTJubEvalContextSimple::LiveContexts(), 0);
  ZOTJubSeedRandom(7);
  const std::vector<int> seeded7 = Draws();

  // With both messages and events off, even an outermost context must leave the generator alone,
  // and the sequence for 7 comes out unchanged.
  ZOTJubValueServices::SetWIBMessagesEnabled(false);
  ZOTJubValueServices::SetWIBUIEventsEnabled(false);
  ZOTJubSeedRandom(7);
  { ZOTJubEvalContextSimple quiet; }
  EXPECT_EQ(Draws(), seeded7);

  ZOTJubValueServices::SetWIBMessagesEnabled(true);
  {
    ZOTJubSeedRandom(7);
    // Messages alone are enough: this outermost context reseeds after the 7, so the draws differ.
    // The inner context is built after another seeding with 7 and must not disturb it.
    ZOTJubEvalContextSimple outer;
    EXPECT_NE(Draws(), seeded7);
    ZOTJubSeedRandom(7);
    ZOTJubEvalContextSimple inner;
    EXPECT_EQ(Draws(), seeded7);
  }
  ZOTJubValueServices::SetWIBMessagesEnabled(false);
}

TEST_F(ContextTest, CallStackAndCurrentFunction) {
  ZOTJubEvalContextSimple ctx;
  ctx.StartFunction("f", true, 3);
  EXPECT_EQ(ZOTJubExprServices::GetCurrentFunction(), ZOTUnicodeString("f"));
  // Invisible calls go on the call stack but not on the visible one. The current function follows
  // the call stack, which is why "+" shows up once "g" has ended although the list of names never
  // contains it.
  ctx.StartFunction("+", false, 4);
  ctx.StartFunction("g", true, 7);
  EXPECT_EQ(ZOTJubExprServices::GetCurrentFunction(), ZOTUnicodeString("g"));
  EXPECT_EQ(ctx.GetCurrentFunction(), ZOTUnicodeString("g"));
  EXPECT_EQ(ctx.GetStackNames().Values(), (std::vector<ZOTUnicodeString>{"f", "g"}));
  EXPECT_EQ(ctx.GetStackLinesNos().Values(), (std::vector<int>{3, 7}));
  ctx.EndFunction(true);
  EXPECT_EQ(ZOTJubExprServices::GetCurrentFunction(), ZOTUnicodeString("+"));
  // The flag repeats the one given at the start of the call. The tests below show what happens
  // when the two differ.
  ctx.EndFunction(false);
  ctx.EndFunction(true);
  EXPECT_EQ(ZOTJubExprServices::GetCurrentFunction(), ZOTUnicodeString());
  EXPECT_EQ(ctx.GetCurrentFunction(), ZOTUnicodeString());
  ctx.EndFunction(true);   // nothing left: nothing happens
  EXPECT_EQ(ctx.CallDepth(), 0);
}

TEST_F(ContextTest, EndingVisibleAfterAnInvisibleStartPopsOnlyTheCallStack) {
  ZOTJubEvalContextSimple ctx;
  ctx.StartFunction("f", false, 3);
  // The visible stack is empty here, so only the call stack has something to pop.
  ctx.EndFunction(true);
  EXPECT_EQ(ctx.CallDepth(), 0);
  EXPECT_EQ(ctx.GetStackNames().Size(), 0);

  ctx.StartFunction("f", true, 3);
  ctx.StartFunction("g", false, 5);
  ctx.EndFunction(true);   // pops f from the visible stack, g from the call stack
  // The two stacks are now out of step: "f" is still running and is the current function, yet its
  // name is no longer in the visible list.
  EXPECT_EQ(ctx.GetStackNames().Size(), 0);
  EXPECT_EQ(ctx.GetCurrentFunction(), ZOTUnicodeString("f"));
}

TEST_F(ContextTest, VisibleCallsEndedAsInvisibleKeepTheirNames) {
  ZOTJubEvalContextSimple ctx;
  ctx.StartFunction("f", true, 1);
  ctx.StartFunction("g", true, 2);
  ctx.EndFunction(false);   // g leaves the call stack, not the visible one
  ctx.EndFunction(false);   // f likewise
  EXPECT_EQ(ctx.CallDepth(), 0);
  ctx.StartFunction("h", true, 3);   // reuses the call-stack place f had
  ctx.StartFunction("i", false, 4);
  // The call stack holds "h" and "i" while the visible stack holds "f", "g" and "h". Visible
  // entries must therefore carry their own names and lines: if they pointed into the call stack,
  // the first one would now read "h" instead of "f".
  EXPECT_EQ(ctx.GetStackNames().Values(), (std::vector<ZOTUnicodeString>{"f", "g", "h"}));
  EXPECT_EQ(ctx.GetStackLinesNos().Values(), (std::vector<int>{1, 2, 3}));
  ctx.EndFunction(true);    // pops h from the visible stack and i from the call stack
  EXPECT_EQ(ctx.GetStackNames().Values(), (std::vector<ZOTUnicodeString>{"f", "g"}));
  EXPECT_EQ(ctx.GetCurrentFunction(), ZOTUnicodeString("h"));
  // This end pops "g" and "h". The next one finds the call stack empty and must still remove "f"
  // from the visible stack.
  ctx.EndFunction(true);
  ctx.EndFunction(true);
  EXPECT_EQ(ctx.GetStackNames().Size(), 0);
}

TEST_F(ContextTest, ADestroyedContextLeavesNoDanglingCurrentFunction) {
  {
    ZOTJubEvalContextSimple ctx;
    // None of these calls is ended. With 100 long names the stack has to grow, and a global
    // current function still referring to the context's storage would show after the block.
    for (int i = 0; i < 100; ++i) ctx.StartFunction(ZOTUnicodeString::BuildFromNum(i) + "_a_long_function_name", true, i);
  }
  EXPECT_EQ(ZOTJubExprServices::GetCurrentFunction(), ZOTUnicodeString());
}

TEST_F(ContextTest, LoopFlags) {
  ZOTJubEvalContextSimple ctx;
  EXPECT_FALSE(ctx.ShouldJumpInstruction());
  ctx.CallExit();
  EXPECT_TRUE(ctx.IsLoopBroken());   // even outside loops
  EXPECT_TRUE(ctx.ShouldJumpInstruction());
  // CallUnexit takes back the exit, and as no loop was continued there is nothing left to jump
  // over.
  ctx.CallUnexit();
  EXPECT_FALSE(ctx.ShouldJumpInstruction());

  ctx.StartLoop();
  ctx.StartLoop();
  EXPECT_EQ(ctx.IsLooping(), 2);
  // Either flag, broken or continued, is enough for ShouldJumpInstruction. Both are set here
  // before the inner loop ends, to show which of them EndLoop clears.
  ctx.ContinueLoop();
  EXPECT_TRUE(ctx.IsLoopContinued());
  EXPECT_TRUE(ctx.ShouldJumpInstruction());
  ctx.BreakLoop();
  ctx.EndLoop();
  EXPECT_EQ(ctx.IsLooping(), 1);
  EXPECT_FALSE(ctx.IsLoopBroken());
  EXPECT_TRUE(ctx.IsLoopContinued());   // EndLoop keeps it
  // The end of an iteration clears the continued flag. The outer loop is still open at this point,
  // with a loop count of 1.
  ctx.EndLoopIteration();
  EXPECT_FALSE(ctx.ShouldJumpInstruction());
}

TEST_F(ContextTest, EnableErrorsOnAFreshContextRaises) {
  ZOTJubEvalContextSimple ctx;
  // No DisableErrors came before, so there is no scope to close and the mismatch is raised as an
  // error.
  ZOTGoxEvaluationError_var err = CatchEvaluationError([&] { ctx.EnableErrors(); });
  ASSERT_TRUE(err);
  EXPECT_EQ(err->GetCatalog(), ZOTString("ZOTWibEvaluationErrors"));
  EXPECT_EQ(err->GetKey(), ZOTString("EnableErrors"));
  EXPECT_EQ(err->GetSeverity(), ZOTWIBErrorSeverity::Error);
  EXPECT_EQ(err->ErrorCode(), 0);
}

TEST_F(ContextTest, ARaiseInsideASilencingScopeReturnsAndIsKept) {
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  ASSERT_NE(manager, nullptr);
  ZOTJubEvalContextSimple ctx;
  // The three flags stand for errors, warnings and informations, in that order. Opening the scope
  // also opens one in the error manager, where the silenced errors are kept.
  ctx.DisableErrors(true, false, false, {});
  EXPECT_EQ(manager->ScopeDepth(), 1);
  bool returned = false;
  // The assignment after the raise is reached only if the raise returns. Together with the null
  // result, this shows that the error neither unwound nor got lost: it is found in the manager
  // below.
  ZOTGoxEvaluationError_var escaped = CatchEvaluationError([&] {
    ZOTGoxEvaluationError::RaiseEvaluationError("ZOTGoxEvaluationErrors", "Unset", nullptr, &ctx);
    returned = true;
  });
  EXPECT_TRUE(returned);
  EXPECT_FALSE(escaped);
  std::vector<ZOTWIBError_var> kept;
  EXPECT_EQ(manager->GetKeptErrors(kept, ZOTGoxEvaluationError::ClassName()), 1);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]->GetKey(), ZOTString("Unset"));
  ctx.EnableErrors();
  EXPECT_EQ(manager->ScopeDepth(), 0);
  EXPECT_EQ(ctx.OpenSilencingScopes(), 0);
  // Outside the scope the same raise unwinds.
  EXPECT_TRUE(CatchEvaluationError(
      [&] { ZOTGoxEvaluationError::RaiseEvaluationError("ZOTGoxEvaluationErrors", "Unset", nullptr, &ctx); }));
}

TEST_F(ContextTest, ErrorOptionsAreThoseOfTheInnermostScope) {
  ZOTJubEvalContextSimple ctx;
  bool e = false, w = false, i = false;
  ZOTListValZOTUnicodeString got;
  // The entry put in beforehand shows that GetErrorOptions appends to the list it is given and
  // does not clear it first.
  got.Append("kept");
  ctx.GetErrorOptions(e, w, i, got);   // no scope: nothing changes
  EXPECT_FALSE(e || w || i);
  EXPECT_EQ(got.Size(), 1);

  ZOTListValZOTUnicodeString outer, inner;
  outer.Append("o1");
  inner.Append("i1");
  inner.Append("i2");
  ctx.DisableErrors(true, true, true, outer);
  ctx.DisableErrors(true, false, true, inner);
  ctx.GetErrorOptions(e, w, i, got);
  EXPECT_TRUE(e);
  EXPECT_FALSE(w);
  EXPECT_TRUE(i);
  // Only the filters of the innermost scope are added, last one first: "i1", "i2" come out as
  // "i2", "i1" behind "kept". The outer "o1" is absent.
  EXPECT_EQ(got.Values(), (std::vector<ZOTUnicodeString>{"kept", "i2", "i1"}));

  // Closing the inner scope brings back the options of the outer one, so warnings are silenced
  // again and "o1" is reported.
  ctx.EnableErrors();
  ZOTListValZOTUnicodeString afterInner;
  ctx.GetErrorOptions(e, w, i, afterInner);
  EXPECT_TRUE(w);
  EXPECT_EQ(afterInner.Values(), (std::vector<ZOTUnicodeString>{"o1"}));
  ctx.EnableErrors();
  ZOTListValZOTUnicodeString none;
  ctx.GetErrorOptions(e, w, i, none);
  EXPECT_EQ(none.Size(), 0);
}

TEST_F(ContextTest, DestroyingAContextWithOpenScopesReportsAndClosesThem) {
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  manager->BeginErrorScope();   // the caller's own scope receives what the context's scopes kept
  {
    ZOTJubEvalContextSimple ctx;
    ctx.DisableErrors(true, true, true, {});
    ctx.DisableErrors(true, true, true, {});
    // One scope of the caller plus two of the context make 3. The context's destructor has to
    // bring this back to 1.
    EXPECT_EQ(manager->ScopeDepth(), 3);
  }
  EXPECT_EQ(manager->ScopeDepth(), 1);
  std::vector<ZOTWIBError_var> kept;
  // Two scopes were left open, yet a single mismatch is reported.
  ASSERT_EQ(manager->GetKeptErrors(kept, ZOTGoxEvaluationError::ClassName()), 1);
  EXPECT_EQ(kept[0]->GetKey(), ZOTString("SilentErrorsMismatch"));
  // The scope was opened directly on the manager, so it is closed there too, dropping the error it
  // kept.
  manager->EndErrorScope(ZOTGoxErrorManager::CloseDiscard);
}

TEST_F(ContextTest, WithoutErrorManagerScopesOnlyCount) {
  ZOTGoxErrorManager::SetAvailable(false);
  {
    ZOTJubEvalContextSimple ctx;
    ctx.DisableErrors(true, true, true, {});
    // The context counts the scope even though no manager is there to open one.
    EXPECT_EQ(ctx.OpenSilencingScopes(), 1);
    ctx.EnableErrors();   // changes nothing
    EXPECT_EQ(ctx.OpenSilencingScopes(), 1);
    bool e = false, w = false, i = false;
    ZOTListValZOTUnicodeString filters;
    ctx.GetErrorOptions(e, w, i, filters);
    // The options stay untouched in spite of the three true flags, because without a manager no
    // silencing takes place.
    EXPECT_FALSE(e);
    // Every raise unwinds.
    EXPECT_TRUE(CatchEvaluationError(
        [&] { ZOTGoxEvaluationError::RaiseEvaluationError("ZOTGoxEvaluationErrors", "Unset", nullptr, &ctx); }));
  }   // and the destructor raises nothing
  // The manager returns only after the context has gone. The context still counts one scope, and
  // its destructor must not find a manager to report that to.
  ZOTGoxErrorManager::SetAvailable(true);
}

TEST_F(ContextTest, SendErrorGoesThroughTheFunctionFactory) {
  // SendError finds its way through this factory, so it has to be registered first.
  ZOTJubFunctionFactory::Register();
  SourceContext ctx(Naming("A"));
  // With the scope open the raise behind SendError returns, which lets SendError answer S_OK and
  // leaves the error in the manager to be inspected.
  ctx.DisableErrors(true, true, true, {});
  auto object = ZOTBaseUnknown_var::Adopt(new ZOTWIBError("c", "k"));
  EXPECT_EQ(ctx.SendError("boom", ZOTWIBErrorSeverity::Warning, object), S_OK);
  std::vector<ZOTWIBError_var> kept;
  ASSERT_EQ(ZOTGoxErrorManager::Instance()->GetKeptErrors(kept, ZOTGoxEvaluationError::ClassName()), 1);
  // The manager hands out errors through their base type, and the cast is needed to reach the raw
  // message and the source.
  auto* err = dynamic_cast<ZOTGoxEvaluationError*>(kept[0].get());
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(err->GetRawMessage(), ZOTUnicodeString("boom"));
  EXPECT_EQ(err->GetSeverity(), ZOTWIBErrorSeverity::Warning);
  EXPECT_FALSE(err->GetSource());   // the object is not passed on
  EXPECT_EQ(err->ErrorCode(), 0);
  ctx.EnableErrors();
}

TEST_F(ContextTest, ValuateResultWritesTheOutputVariable) {
  ZOTJubEvalContextSimple ctx;
  ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  EXPECT_EQ(ctx.ValuateResult(ZOTBaseUnknown_var(factory->CreateInteger("i", 1)), false), S_OK);   // no output

  auto out = ZOTMakeNew<ZOTJubFvar>(ZOTIJubType_var(ZOTParmDictionary::IntegerType), ZOTUnicodeString("rc"),
                                    ZOTJub::False);
  // The result handle is emptied on purpose, so that a null result meets a variable that has no
  // parameter yet.
  out->SetResult(ZOTIJubParm_var());
  ctx.SetOutputFvar(out.get());
  EXPECT_EQ(ctx.GetOutputFvar(), out.get());
  EXPECT_EQ(ctx.ValuateResult(nullptr, false), S_OK);   // no result parameter: nothing to unset
  EXPECT_FALSE(out->Result());

  ZOTIJubParm_var before = factory->CreateInteger("old", 5);
  out->SetResult(before);
  // The value goes into a new parameter that replaces the handle. Whoever still holds the old one,
  // as "before" does, keeps a set value.
  EXPECT_EQ(ctx.ValuateResult(ZOTBaseUnknown_var(factory->CreateInteger("i", 42)), false), S_OK);
  ASSERT_TRUE(out->Result());
  EXPECT_NE(out->Result().get(), before.get());   // the handle is replaced, the old one untouched
  EXPECT_EQ(out->Result()->Show(), ZOTUnicodeString("42"));
  EXPECT_TRUE(before->IsSet());

  // Now there is a result parameter: a null result keeps it in place but leaves it unset.
  EXPECT_EQ(ctx.ValuateResult(nullptr, false), S_OK);
  EXPECT_FALSE(out->Result()->IsSet());
}

TEST_F(ContextTest, OwnBagUntilAnotherIsSet) {
  ZOTJubEvalContextSimple ctx;
  ZOTQibLifeCycleRootsBag* own = ctx.GetBag();
  ASSERT_NE(own, nullptr);
  ZOTQibLifeCycleRootsBag other;
  ctx.SetBag(&other);
  EXPECT_EQ(ctx.GetBag(), &other);
  // Null returns to the context's own bag. It also matters for lifetimes: "other" is declared
  // after the context and is destroyed before it, so the context should not go on pointing to it.
  ctx.SetBag(nullptr);
  EXPECT_EQ(ctx.GetBag(), own);
}

// UI services that count undo switches; a dialog that counts its closing.
class CountingUI : public ZOTIWibUIServices {
public:
  HRESULT CommitVisuEvents(const ZOTBaseUnknown_var&) override { return S_OK; }
  // The count goes up before the answer is given, so refused attempts are counted too. The test
  // changes "answer" to provoke a refusal.
  HRESULT DisableUndo() override { ++disabled; return answer; }
  HRESULT EnableUndo() override { ++enabled; return S_OK; }
  int disabled = 0, enabled = 0;
  HRESULT answer = S_OK;
};
class CountingDialog : public ZOTIKnowledgeProgressBarDialog {
public:
  void SetProgress(int) override {}
  void Close() override { ++closed; }
  int closed = 0;
};

TEST_F(ContextTest, UndoIsSwitchedOffUntilTheContextEnds) {
  {
    ZOTJubEvalContextSimple ctx;
    EXPECT_EQ(ctx.DisableUndo(), E_FAIL);   // no UI services
    EXPECT_FALSE(ctx.IsUndoDisabled());
  }
  auto ui = ZOTMakeNew<CountingUI>();
  ZOTGlobalFunctions2::SetUIServices(ZOTIWibUIServices_var(ui.get()));
  auto dialog = ZOTMakeNew<CountingDialog>();
  {
    ZOTJubEvalContextSimple ctx;
    EXPECT_EQ(ctx.DisableUndo(), S_OK);
    EXPECT_TRUE(ctx.IsUndoDisabled());
    // Undo is off and a dialog is attached when the block ends. The context's destructor must then
    // enable undo again and close the dialog, once each.
    ctx.SetProgressBar(ZOTIKnowledgeProgressBarDialog_var(dialog.get()), nullptr);
  }
  EXPECT_EQ(ui->disabled, 1);
  EXPECT_EQ(ui->enabled, 1);
  EXPECT_EQ(dialog->closed, 1);
  {
    // The services now refuse. The context passes the E_FAIL on and does not note undo as
    // disabled, so its destructor has nothing to restore.
    ui->answer = E_FAIL;
    ZOTJubEvalContextSimple ctx;
    EXPECT_EQ(ctx.DisableUndo(), E_FAIL);
    EXPECT_FALSE(ctx.IsUndoDisabled());
  }
  EXPECT_EQ(ui->enabled, 1);   // undo was not disabled: nothing to enable again
  // The services are global and are taken out again, so that later contexts do not reach this
  // test's object.
  ZOTGlobalFunctions2::SetUIServices(nullptr);
}

TEST_F(ContextTest, Bookkeeping) {
  ZOTJubEvalContextSimple ctx;
  ctx.SetAttrInfo("Length", 1);
  ZOTUnicodeString name;
  // The access starts at 0, so the 1 read back must have been written by GetAttrInfo.
  ZOTJubEvalContext::AttributeAccess access = 0;
  ctx.GetAttrInfo(name, access);
  EXPECT_EQ(name, ZOTUnicodeString("Length"));
  EXPECT_EQ(access, 1);

  // Both errors have the same catalog and key, so only a comparison of addresses can tell them
  // apart.
  auto e1 = ZOTVar<ZOTWIBError>::Adopt(new ZOTWIBError("c", "k"));
  auto e2 = ZOTVar<ZOTWIBError>::Adopt(new ZOTWIBError("c", "k"));
  ctx.AddToLoggedErrors(e1.get());
  EXPECT_TRUE(ctx.HasAlreadyBeenLogged(e1.get()));
  EXPECT_FALSE(ctx.HasAlreadyBeenLogged(e2.get()));   // identity, not equality

  // An error object stands in for the proxy, as the list takes a handle to the common base type.
  auto proxy = ZOTBaseUnknown_var::Adopt(new ZOTWIBError("c", "k"));
  EXPECT_FALSE(ctx.HasAlreadyBeenUsedProxy(proxy));
  ctx.StoreProxyAsUsed(proxy);
  EXPECT_TRUE(ctx.HasAlreadyBeenUsedProxy(proxy));

  ctx.SetLineno(12);
  EXPECT_EQ(ctx.GetLineno(), 12);
  EXPECT_FALSE(ctx.Source());
  // A null object is refused with E_FAIL, and NoChange still holds afterwards.
  EXPECT_EQ(ctx.StoreAndUpdateTemporaryObject(nullptr), E_FAIL);
  EXPECT_TRUE(ctx.NoChange());
}

}  // namespace
