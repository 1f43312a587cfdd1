// Conditions, blocks, control terms and the statement renderers.
#include "StatementTestSupport.h"
#include "ZOTJubControlTerm.h"
#include "ZOTJubStatements.h"

#include <tuple>

namespace {

// Gives each case its own statement with no operands yet. Operands take their role from the order
// of the Add calls: condition or left side first, then the branches or the right side.
ZOTVar<FakeStatement> Statement() { return ZOTMakeNew<FakeStatement>(); }

// The context is valid here, so the null handle returned can only be due to the missing evaluator
// term. Each function has to test for it before touching an operand.
TEST(Conditions, NullEvaluatorYieldsNothing) {
  ZOTJubEvalContextSimple context;
  for (auto fn : {_and_, _or_, _if_then_d_, _if_then_else_, _do_, _fexec_, _single_line_if_else_})
    EXPECT_TRUE(fn(nullptr, &context).IsNull());
}

TEST(Conditions, AndOrReadOnlyWhatTheyNeed) {
  // Right operands without a value would raise the null-handle error if they were read.
  struct Case { bool left; bool expectAnd; bool expectOr; };
  // The operand that must not be read is left unset. With left false, _and_ is settled at once and
  // its right side is unset, while _or_ has to read its right side, true. With left true the roles
  // swap: _and_ reads a true right side and _or_ must stop before the unset one. That is why _or_
  // gives true in both rows.
  for (Case c : {Case{false, false, true}, Case{true, true, true}}) {
    auto s = Statement();
    s->Add(BoolParm(c.left));
    s->Add(c.left ? BoolParm(true) : UnsetParm(ZOTParmDictionary::BooleanType));
    EXPECT_EQ(ReadBool(_and_(ZOTIJubEvalTerm_var(s.get()), nullptr)), c.expectAnd);
    auto o = Statement();
    o->Add(BoolParm(c.left));
    o->Add(c.left ? UnsetParm(ZOTParmDictionary::BooleanType) : BoolParm(true));
    EXPECT_EQ(ReadBool(_or_(ZOTIJubEvalTerm_var(o.get()), nullptr)), c.expectOr);
    EXPECT_EQ(s->subs[0].evaluated + s->subs[1].evaluated, 0);   // the operands are the term's business
  }
  auto s = Statement();
  s->Add(BoolParm(true));
  s->Add(BoolParm(false));
  EXPECT_FALSE(ReadBool(_and_(ZOTIJubEvalTerm_var(s.get()), nullptr)));
  // Counterpart of the loop above: with left true, _and_ has to read the unset right side, and
  // this must raise. It proves that an unset operand would have been noticed there.
  auto bad = Statement();
  bad->Add(BoolParm(true));
  bad->Add(UnsetParm(ZOTParmDictionary::BooleanType));
  EXPECT_NE(ThrownKey([&] { _and_(ZOTIJubEvalTerm_var(bad.get()), nullptr); }), "");
}

// The result is that of an implication: only a true condition with a false consequence gives
// false.
TEST(Conditions, DeclarativeIfTruthTableEvaluatesBothSides) {
  for (auto [condition, consequence, expected] :
       {std::tuple{false, false, true}, std::tuple{false, true, true}, std::tuple{true, false, false},
        std::tuple{true, true, true}}) {
    auto s = Statement();
    ZOTIJubParm_var c = UnsetParm(ZOTParmDictionary::BooleanType), q = UnsetParm(ZOTParmDictionary::BooleanType);
    // The parameters start unset and get their value only when the sub-term is evaluated, so a
    // result can be read only if evaluation comes first. The init-capture is needed because a
    // C++17 lambda cannot capture a structured binding directly.
    s->Add(c, [&, condition = condition](const ZOTJubEvalContext*) { c->Valuate(ZOTJub::FromBool(condition)); });
    s->Add(q, [&, consequence = consequence](const ZOTJubEvalContext*) { q->Valuate(ZOTJub::FromBool(consequence)); });
    EXPECT_EQ(ReadBool(_if_then_d_(ZOTIJubEvalTerm_var(s.get()), nullptr)), expected) << condition << consequence;
    EXPECT_EQ(s->subs[0].evaluated, 1);
    EXPECT_EQ(s->subs[1].evaluated, 1);
  }
}

// The branches carry no value, so their evaluation counters alone tell which one ran. With two
// terms and a false condition, nothing but the outer node is left in the tree.
TEST(Conditions, IfThenElseRunsOneBranch) {
  for (bool condition : {true, false}) {
    for (int terms : {2, 3}) {
      auto s = Statement();
      s->Add(BoolParm(condition));
      s->Add(nullptr);
      if (terms == 3) s->Add(nullptr);
      DebugTreeRecording tree;
      EXPECT_TRUE(_if_then_else_(ZOTIJubEvalTerm_var(s.get()), nullptr).IsNull());
      EXPECT_EQ(s->subs[1].evaluated, condition ? 1 : 0);
      if (terms == 3) {
        EXPECT_EQ(s->subs[2].evaluated, condition ? 0 : 1);
      }
      EXPECT_TRUE(tree.Closed());
      EXPECT_TRUE(tree.Valid());
      // "ifthen" with a false condition opens no else node.
      EXPECT_EQ(tree.Text(), condition ? "If then else\n  If\n" : terms == 2 ? "If then else\n" : "If then else\n  Else\n");
    }
  }
}

TEST(Conditions, DoRunsItsBlockAndFexecNothing) {
  auto s = Statement();
  s->Add(nullptr);
  _do_(ZOTIJubEvalTerm_var(s.get()), nullptr);
  EXPECT_EQ(s->subs[0].evaluated, 1);
  // Run on the same statement, so the counter staying at 1 shows that _fexec_ did not evaluate the
  // block again.
  _fexec_(ZOTIJubEvalTerm_var(s.get()), nullptr);
  EXPECT_EQ(s->subs[0].evaluated, 1);
}

TEST(Conditions, SingleLineIfElseGivesTheChosenValue) {
  // An expected 0 stands for a null handle, not for the integer 0: the branches only hold 1 and 2.
  // It applies to a false condition with no else operand.
  for (auto [condition, terms, expected] : {std::tuple{true, 3, 1}, std::tuple{false, 3, 2}, std::tuple{false, 2, 0}}) {
    auto s = Statement();
    s->Add(BoolParm(condition));
    s->Add(IntParm(1));
    if (terms == 3) s->Add(IntParm(2));
    ZOTIJubInst_var value = _single_line_if_else_(ZOTIJubEvalTerm_var(s.get()), nullptr);
    if (expected == 0) EXPECT_TRUE(value.IsNull());
    else EXPECT_EQ(value->AsInteger(), expected);
  }
}

TEST(Conditions, NodesAreEndedWhenAnErrorPasses) {
  auto s = Statement();
  s->Add(BoolParm(true));
  // The chosen branch raises while both the outer node and its "If" node are open, so both have to
  // be ended as the exception unwinds.
  s->Add(nullptr, [](const ZOTJubEvalContext*) {
    ZOTJubRaiseExc::Locate("test", 1);
    ZOTJubRaiseExc::RaiseNotEvaluable();
  });
  s->Add(IntParm(2));
  DebugTreeRecording tree;
  EXPECT_NE(ThrownKey([&] { _if_then_else_(ZOTIJubEvalTerm_var(s.get()), nullptr); }), "");
  EXPECT_TRUE(tree.Closed());
  EXPECT_EQ(tree.Text(), "If then else !\n  If !\n");   // ended with a failure status
  // The tree text is compared before these two calls because they run under the same recording.
  // The closing checks after them therefore cover all three functions.
  EXPECT_NE(ThrownKey([&] { _single_line_if_else_(ZOTIJubEvalTerm_var(s.get()), nullptr); }), "");
  EXPECT_NE(ThrownKey([&] { _if_then_d_(ZOTIJubEvalTerm_var(s.get()), nullptr); }), "");
  EXPECT_TRUE(tree.Closed());
  EXPECT_TRUE(tree.Valid());
}

// ---- Control terms ----

ZOTIJubTerm_var Control(int kind) { return ZOTIJubTerm_var::Adopt(new ZOTJubControlTerm(kind)); }

// The order matters, as all but the last call share one context. Break and Continue come first,
// while no jump is pending; once Exit has set one, the next Break returns before its loop check
// and raises nothing.
TEST(ControlTerms, OutsideALoopBreakAndContinueAreErrorsExitIsNot) {
  ZOTJubEvalContextSimple context;
  EXPECT_EQ(ThrownKey([&] { Control(ZOTJubControlTerm::Break)->Eval(&context); }), "BreakOutsideLoop");
  EXPECT_EQ(ThrownKey([&] { Control(ZOTJubControlTerm::Continue)->Eval(&context); }), "ContinueOutsideLoop");
  EXPECT_EQ(ThrownKey([&] { Control(ZOTJubControlTerm::Exit)->Eval(&context); }), "");
  EXPECT_TRUE(context.ShouldJumpInstruction());
  // Pending: a further break does nothing, and nothing happens without a context.
  EXPECT_EQ(ThrownKey([&] { Control(ZOTJubControlTerm::Break)->Eval(&context); }), "");
  EXPECT_EQ(ThrownKey([&] { Control(ZOTJubControlTerm::Break)->Eval(nullptr); }), "");
}

TEST(ControlTerms, InsideALoopTheySetTheFlags) {
  ZOTJubEvalContextSimple context;
  context.StartLoop();
  Control(ZOTJubControlTerm::Continue)->Eval(&context);
  EXPECT_TRUE(context.IsLoopContinued());
  Control(ZOTJubControlTerm::Break)->Eval(&context);   // skipped: continue pending
  EXPECT_FALSE(context.IsLoopBroken());
  // Ending the iteration clears the pending continue, which is what lets the next Break take
  // effect. Ending the loop then clears the break, so no jump leaks into the statements that
  // follow.
  context.EndLoopIteration();
  Control(ZOTJubControlTerm::Break)->Eval(&context);
  EXPECT_TRUE(context.IsLoopBroken());
  context.EndLoop();
  EXPECT_FALSE(context.ShouldJumpInstruction());
}

TEST(ControlTerms, EveryKindHasItsText) {
  // The kinds are written as plain numbers, so renumbering them would fail here. A control term
  // can run although it has no result parameter.
  for (auto [kind, text] : {std::pair{0, "Break"}, std::pair{1, "Continue"}, std::pair{2, "Exit"}}) {
    ZOTIJubTerm_var term = Control(kind);
    EXPECT_EQ(term->Content(), text);
    ZOTJubOstrStream stream;
    term->Gen(stream, nullptr);
    EXPECT_EQ(stream.bytes(), text);
    EXPECT_TRUE(term->Result().IsNull());
    EXPECT_EQ(term->IsRunnable(), ZOTJub::True);
  }
  EXPECT_STREQ(Control(0)->IsA(), "ZOTJubControlTerm");
  EXPECT_TRUE(Control(0)->IsAKindOf("ZOTJubTerm"));
}

// ---- Renderers ----

std::string Render(ZOTIJubSignature::ShowExprFct renderer, const ZOTIJubTerm_var& term) {
  ZOTJubOstrStream stream;
  renderer(nullptr, term, stream);
  return stream.bytes();
}

TEST(Renderers, StatementTexts) {
  ZOTIJubTerm_var c = Named("c"), a = Named("a"), b = Named("b");
  EXPECT_EQ(Render(_show_single_line_if_else_, Named("t", {c, a, b})), "c ? a ; b\n");
  EXPECT_EQ(Render(_show_if_then_, Named("t", {c, a})), "if\n  c\n  a\n");
  EXPECT_EQ(Render(_show_if_then_d_, Named("t", {c, a})), "if\n  c\nthen\n  a\n");
  // The third child brings its own "else": the renderer adds no keyword before it, and neither
  // does _show_elseifelse_ below.
  EXPECT_EQ(Render(_show_ifthenelse_, Named("t", {c, a, Named("else b")})), "if\n  c\n  a\n  else b\n");
  EXPECT_EQ(Render(_show_elseif_, Named("t", {c, a})), "else if\n  c\n  a\n");
  EXPECT_EQ(Render(_show_elseifelse_, Named("t", {c, a, b})), "else if\n  c\n  a\n  b\n");
  EXPECT_EQ(Render(_show_else_, Named("t", {a})), "else\n  a\n");
  EXPECT_EQ(Render(_show_for_, Named("t", {Named("x"), Named("L"), a})), "for x in L\n  a\n");
  EXPECT_EQ(Render(_show_forwhile_, Named("t", {Named("i"), Named("i < 4"), a})), "for i while i < 4\n  a\n");
  // The first child, the bare variable, is not written in this form, since the initialisation in
  // the second child already names it. Without an initialisation, as in the case above, the first
  // child is what follows "for".
  EXPECT_EQ(Render(_show_forwhilewithinit_, Named("t", {Named("i"), Named("i = 1"), Named("i < 4"), a})),
            "for i = 1 while i < 4\n  a\n");
}

TEST(Renderers, BlocksBraceOnlySeveralStatements) {
  EXPECT_EQ(Render(_show_block_, Named("t")), "");
  EXPECT_EQ(Render(_show_block_, Named("t", {Named("x = 1")})), "x = 1\n");
  EXPECT_EQ(Render(_show_block_, Named("t", {Named("x = 1"), Named("y = 2")})), "{\n  x = 1\n  y = 2\n}\n");
  // A block body inside a loop: braces on their own lines, then the loop's own line end.
  class BlockTerm : public NamedTerm {
  public:
    using NamedTerm::NamedTerm;
    // Sends the nested rendering back through _show_block_, so that a loop which generates its
    // body gets the braces and the deeper indentation.
    ZOTJubStream& Gen(ZOTJubStream& stream, const ZOTIParmPublisher_var&) override {
      return _show_block_(nullptr, ZOTIJubTerm_var(this), stream);
    }
  };
  ZOTIJubTerm_var block = ZOTIJubTerm_var::Adopt(new BlockTerm("b", {Named("x = 1"), Named("y = 2")}));
  EXPECT_EQ(Render(_show_for_, Named("t", {Named("x"), Named("L"), block})), "for x in L\n  {\n    x = 1\n    y = 2\n  }\n\n");
}

// Even the renderers that begin with a keyword must test the term first, or a stray "if" or "for"
// would be left in the stream.
TEST(Renderers, NullTermWritesNothing) {
  for (auto renderer : {_show_block_, _show_else_, _show_elseif_, _show_elseifelse_, _show_if_then_, _show_if_then_d_,
                        _show_ifthenelse_, _show_for_, _show_forwhile_, _show_forwhilewithinit_,
                        _show_single_line_if_else_})
    EXPECT_EQ(Render(renderer, nullptr), "");
}

}  // namespace
