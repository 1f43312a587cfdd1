// Expression objects over in-memory storages, with term trees built through the factories (the
// parser's work done by hand): linking, evaluation with arguments, the nesting limit, recursion
// through value layers, checks, programs with a loop, and the program file.
#include "../function/EvaluatorTestSupport.h"

#include "ZOTFatalError.h"
#include "ZOTIWibFunctionsProvider.h"
#include "ZOTJubCheckFeat.h"
#include "ZOTJubExpressionBase.h"
#include "ZOTJubExpressionFeat.h"
#include "ZOTJubEvaluatorExp.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubParm.h"
#include "ZOTJubProc.h"
#include "ZOTJubProgramFeat.h"
#include "ZOTMsgCatalog.h"

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace zot_eval_test;

namespace {

ZOTIJubType_var Real() { return ZOTParmDictionary::RealType; }

// Gives a parameter with a type and a name but no value yet; the tests call Valuate for the ones
// that carry an input.
ZOTIJubParm_var Parm(const ZOTIJubType_var& type, const char* name) {
  return ZOTIJubParm_var(ZOTMakeNew<ZOTJubParm>(type, ZOTUnicodeString(name)).get());
}

// A null parameter or one without a value gives -9999, a number none of these tests expects, so a
// missing result fails the comparison instead of being dereferenced.
double RealOf(const ZOTIJubParm_var& p) { return p && p->Value() ? p->Value()->AsReal() : -9999.0; }

// The procedure term of a user function over sig whose body makeBody builds from the
// procedure's formal variables; its signature evaluates it (as the term factory's builders do).
ZOTIJubTerm_var UserProcedure(const ZOTIJubSignature_var& sig, const ZOTIJubType_var& kind, const char* text,
                              const std::function<ZOTIJubTerm_var(const ZOTIJubTerm_var&)>& makeBody) {
  // The procedure comes first because makeBody needs its formal variables. The body is then added
  // before the evaluator is created and before HasToReturn is asked, so both work on a finished
  // term.
  ZOTIJubTerm_var proc = Factory().CreateProcedure(sig, kind, 1);
  proc->AddSubExpr(makeBody(proc));
  auto* term = dynamic_cast<ZOTJubTerm*>(proc->GetImpl(1));
  ZOTIJubEvaluator_var evaluator = Factory().CreateEvaluator(term);
  auto* procedure = dynamic_cast<ZOTJubProc*>(proc->GetImpl(1));
  // The returned value is the body's result bound as "ToReturn".
  dynamic_cast<ZOTJubEvaluatorExp*>(evaluator->GetImpl(1))->SetWithToReturn(procedure->HasToReturn());
  // Closes the circle: the signature now leads to the evaluator, which was created over the
  // procedure term. Until this point the signatures passed in by these tests have no evaluator, as
  // they are made with nullptr.
  dynamic_cast<ZOTJubSignature*>(sig->GetImpl(1))->SetEvaluator(ZOTIJubEvalFunction_var(ZOTBaseUnknown_var(evaluator)));
  // This string is what Body later answers. It is not derived from the term, so text and body have
  // to be kept in step by hand in each test.
  procedure->SetText(text);
  return proc;
}

// Positions count from 1, as in the argument lists. The variable is converted in two steps, from
// the list item to a formal variable and from there to a term that can be passed to Call.
ZOTIJubTerm_var Fvar(const ZOTIJubTerm_var& proc, int position) {
  return ZOTIJubTerm_var(ZOTIJubFvar_var((*proc->FormalVars())[position]));
}

template <class Storage>
ZOTIJubExpression_var NewExpression(const char* name, const char* params = "", const char* body = "",
                                    const char* comment = "") {
  // The storage class chooses the kind of object: ZOTJubExpressionVol gives a formula,
  // ZOTJubCheckVol a check and ZOTJubRuleVol a program.
  auto storage = ZOTMakeNew<Storage>(name, params, body, comment);
  ZOTIJubExpression_var expression;
  // Assigning from the base interface asks the object for its expression interface. The tests
  // reach the function, evaluator and user information interfaces of an expression in the same two
  // steps.
  expression = ZOTBaseUnknown_var(storage.get());
  return expression;
}

// Reaches the implementation behind an expression, for the counters and states that the tests read
// from it: parse level, evaluation count, pushed arguments and layers.
ZOTJubExpressionFeat* Feat(const ZOTIJubExpression_var& e) { return ZOTJubExpressionFeat::Of(e.get()); }

// Shared ground for the tests of this file. The error manager and the trace level are global, and
// several tests change them without putting them back, so they rely on TearDown to do it.
class ExpressionObjects : public ::testing::Test {
protected:
  void SetUp() override { ZOTGoxErrorManager::ResetForTests(); }
  void TearDown() override {
    ZOTGoxErrorManager::ResetForTests();
    ZOTJubExprFactory::Current().EvaluationTrace(0);
  }
  // Holds the evaluators of the helper signatures until the test ends, whatever becomes of the
  // signatures handed out.
  std::vector<ZOTVar<TestEvaluator>> evaluators;
  // Makes a function signature whose evaluator runs fn. Tests use it for the functions that a body
  // calls, while the signature of the expression itself is made without an evaluator and gets one
  // from UserProcedure.
  ZOTIJubSignature_var Helper(const char* name, std::vector<ZOTIJubArg::Mode> modes, const ZOTIJubType_var& argType,
                              const ZOTIJubType_var& returned, DoFn fn) {
    auto evaluator = ZOTMakeNew<TestEvaluator>(std::move(fn));
    evaluators.push_back(evaluator);
    return MakeSignature({name, ZOTIJubSignature::FunctionMode, std::move(modes), argType, returned}, evaluator.get());
  }
  ZOTJubEvalContextSimple context;
};

// f (a : #In Real, b : #Out Real, c : #InOut Real) : Real   { b = 2a, c = c + a, returns a + 1 }
TEST_F(ExpressionObjects, AFormulaWithArgumentsIsLinkedAndEvaluated) {
  // One function covers the three modes: it reads a, writes b, and both reads and writes c, so the
  // test can see what is copied in and what comes back.
  ZOTIJubSignature_var calc = Helper("calc", {ZOTIJubArg::In, ZOTIJubArg::Out, ZOTIJubArg::InOut}, Real(), Real(),
                                     [](Args* args, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
                                       const double a = RealOf(ZOTIJubParm_var((*args)[1]));
                                       ZOTIJubParm_var((*args)[2])->Valuate(2 * a);
                                       ZOTIJubParm_var c((*args)[3]);
                                       c->Valuate(RealOf(c) + a);
                                       result->Valuate(a + 1);
                                     });
  // The name given here does not last: once the term is put into the object, the signature answers
  // to the name of the object, f.
  ZOTIJubSignature_var sig =
      MakeSignature({"anything", ZOTIJubSignature::FunctionMode, {ZOTIJubArg::In, ZOTIJubArg::Out, ZOTIJubArg::InOut},
                     Real(), Real()},
                    nullptr);
  ZOTIJubTerm_var proc = UserProcedure(sig, ZOTJubContext::ValuationType, "calc (a, b, c)", [&](const ZOTIJubTerm_var& p) {
    return Call(calc, {Fvar(p, 1), Fvar(p, 2), Fvar(p, 3)});
  });
  ZOTIJubExpression_var f = NewExpression<ZOTJubExpressionVol>("f", "", "", "a comment");
  ASSERT_TRUE(f);
  EXPECT_EQ(Feat(f)->ParseLevel(), 0);
  // A new storage has no opened status yet: nothing says it is broken, and asking does not parse.
  EXPECT_TRUE(f->CanBeEdited());
  EXPECT_FALSE(f->IsTimeConsuming());
  EXPECT_EQ(Feat(f)->ParseLevel(), 0);
  // Replace links the object to a ready term without parsing. Signature text, body and the right
  // to be evaluated all follow from the term.
  ASSERT_EQ(f->Replace(proc), S_OK);
  EXPECT_EQ(f->SignatureAsString(), "(a :  #In Real,b :  #Out Real,c :  #InOut Real) : Real\n");
  EXPECT_EQ(f->Body(), "calc (a, b, c)");
  EXPECT_EQ(f->Signature()->Name(), "f");
  EXPECT_TRUE(f->CanBeEvaluated());
  EXPECT_TRUE(f->CanBeEdited());
  EXPECT_FALSE(f->IsBroken());

  // b gets no value, as it is an output and the function writes it without reading it first.
  ZOTIJubParm_var a = Parm(Real(), "a"), b = Parm(Real(), "b"), c = Parm(Real(), "c"), out = Parm(Real(), "out");
  a->Valuate(3.0);
  c->Valuate(10.0);
  ZOTListValZOTBaseUnknown_var inputs;
  for (auto& p : {a, b, c}) inputs.Append(ZOTBaseUnknown_var(p));
  ZOTIJubFunction_var function;
  function = ZOTBaseUnknown_var(f);
  ASSERT_TRUE(function);
  // Inputs are matched by position, and the outputs are written back into the caller's own
  // parameters. With a = 3 and c = 10, the result is 4, b becomes 6 and c becomes 13.
  function->Run(&inputs, out, &context);
  EXPECT_EQ(RealOf(out), 4.0);
  EXPECT_EQ(RealOf(b), 6.0);
  EXPECT_EQ(RealOf(c), 13.0);
  // The count covers evaluations in progress, so it is back at 0 once Run returns.
  EXPECT_EQ(Feat(f)->EvaluationCount(), 0);

  // The evaluator interface: pushed arguments, then Evaluate and Result.
  ZOTIJubEvaluator_var evaluator;
  evaluator = ZOTBaseUnknown_var(f);
  ASSERT_TRUE(evaluator);
  a->Valuate(1.0);
  for (auto& p : {a, b, c}) evaluator->Push(p);
  // Push adds to a count that this Evaluate does not need to be told: the three parameters are
  // taken in the order a, b, c.
  EXPECT_EQ(Feat(f)->PushedCount(), 3);
  evaluator->Evaluate(nullptr);
  EXPECT_EQ(RealOf(evaluator->Result()), 2.0);
  // c was left at 13 by the run above and a is now 1, so c becomes 14 in the caller's parameter
  // and the result is 2.
  EXPECT_EQ(RealOf(c), 14.0);
  evaluator->Clear();
  EXPECT_EQ(Feat(f)->PushedCount(), 0);
}
}  // namespace

namespace {

// g () : Real whose body evaluates g again through its evaluator interface, as deep as it can.
class Nesting : public ExpressionObjects {
protected:
  // The helper's function refers to the member g, which is still empty when the function is made.
  // That is enough, as the function first runs during an evaluation, after g has been created and
  // given its body.
  void SetUp() override {
    ExpressionObjects::SetUp();
    ZOTIJubSignature_var again = Helper("again", {}, Real(), Real(),
                                        [this](Args*, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
                                          // Counted before going deeper, so the number tells how
                                          // many bodies were started and not how many finished.
                                          ++entered;
                                          ZOTIJubEvaluator_var evaluator;
                                          evaluator = ZOTBaseUnknown_var(g);
                                          // The context is handed on unchanged, so a limit that
                                          // depends on it holds at each depth.
                                          evaluator->Evaluate(context);
                                          result->Valuate(1.0);
                                        });
    ZOTIJubSignature_var sig = MakeSignature({"g", ZOTIJubSignature::FunctionMode, {}, Real(), Real()}, nullptr);
    g = NewExpression<ZOTJubExpressionVol>("g");
    g->Replace(UserProcedure(sig, ZOTJubContext::ValuationType, "again ()",
                             [&](const ZOTIJubTerm_var&) { return Call(again, {}); }));
  }
  // The keys of the errors the manager was handed.
  std::vector<std::string> LastKeys() {
    // Keys come in the manager's order, so comparing with a vector of one entry also proves that
    // nothing else was reported.
    std::vector<std::string> keys;
    for (const ZOTWIBError_var& e : ZOTGoxErrorManager::Instance()->LastErrors()) keys.push_back(e->GetKey().str());
    return keys;
  }
  ZOTIJubExpression_var g;
  int entered = 0;
};

// The refused evaluation does not run its body: 31 bodies start and the next nested evaluation is
// reported as a cycle. With the error manager available, the error is handed to it and the outer
// Evaluate returns normally.
TEST_F(Nesting, TheThirtySecondNestedEvaluationIsACycle) {
  ZOTIJubEvaluator_var evaluator;
  evaluator = ZOTBaseUnknown_var(g);
  evaluator->Evaluate(&context);
  EXPECT_EQ(entered, 31);
  EXPECT_EQ(LastKeys(), std::vector<std::string>{"EvaluationCycle"});
  EXPECT_EQ(Feat(g)->EvaluationCount(), 0);

  // In a context of source kind 17 the limit is 60.
  entered = 0;
  // Removes the report of the first run, so the single key expected below belongs to the second.
  ZOTGoxErrorManager::Instance()->ClearLastErrors();
  ZOTJubEvalContextSimple kind17(0, 0, 17);
  evaluator->Evaluate(&kind17);
  // The body starts 61 times in this context, and the evaluation after that is refused. The object
  // is the same as before, so the difference comes from the context.
  EXPECT_EQ(entered, 61);
  EXPECT_EQ(LastKeys(), std::vector<std::string>{"EvaluationCycle"});
}

// Without an error manager the cycle unwinds through every level: each lowers its count, so
// the object evaluates again afterwards as deep as before (the count was left raised before).
TEST_F(Nesting, ACycleThatUnwindsLeavesTheCountAndTheIncludesAsTheyWere) {
  // One name and one provider are put into the static list of includes, giving the test something
  // to find again after the evaluations have unwound.
  ZOTListValZOTUnicodeString names;
  names.Append("before");
  ZOTListValZOTBaseUnknown_var providers;
  providers.Append(ZOTBaseUnknown_var(Parm(Real(), "provider")));
  ZOTJubExprServices::SetIncludesForSubExpression(names, providers);
  // Without the manager, the error leaves Evaluate as an exception and has to pass through each
  // level that is open.
  ZOTGoxErrorManager::SetAvailable(false);
  ZOTIJubEvaluator_var evaluator;
  evaluator = ZOTBaseUnknown_var(g);
  // The second round is the proof: a count left raised by the first would bring the limit nearer,
  // and fewer than 31 bodies would start.
  for (int round = 0; round < 2; ++round) {
    entered = 0;
    ZOTError_var raised;
    try {
      evaluator->Evaluate(&context);
    } catch (const ZOTErrorException& e) {
      raised = e.Error();
    }
    // Checked with ASSERT, because without a raised error the counts that follow would say nothing
    // about unwinding.
    ASSERT_TRUE(raised) << round;
    EXPECT_EQ(entered, 31) << round;
    EXPECT_EQ(Feat(g)->EvaluationCount(), 0) << round;
  }
  ZOTListValZOTUnicodeString now;
  ZOTListValZOTBaseUnknown_var nowProviders;
  ZOTJubExprServices::GetIncludesForSubExpression(now, nowProviders);
  ASSERT_EQ(now.Size(), 1);
  EXPECT_EQ(now[1], "before");
  // The includes are static, so they are emptied again for the tests that follow.
  ZOTJubExprServices::SetIncludesForSubExpression(ZOTListValZOTUnicodeString(), ZOTListValZOTBaseUnknown_var());
}

// fact (n : #In Integer) : Integer, whose body runs fact (n - 1) through the function interface.
class Recursion : public ExpressionObjects {
protected:
  void SetUp() override {
    ExpressionObjects::SetUp();
    ZOTIJubSignature_var step = Helper("step", {ZOTIJubArg::In}, Integer(), Integer(),
                                       [this](Args* args, const ZOTIJubParm_var& result, const ZOTJubEvalContext* c) {
                                         // IntArg counts the arguments from 0, whereas the list
                                         // itself counts from 1; index 0 here is n.
                                         const int n = IntArg(args, 0);
                                         // Read before the inner call, so it gives the number of
                                         // layers alive at this depth: one for the outermost call,
                                         // and one more for each call nested in it.
                                         deepest = std::max(deepest, Feat(fact)->Layers());
                                         // failAt starts at -1, which n does not reach in these
                                         // tests, so the failure has to be asked for.
                                         if (n == failAt) ZOTRaiseError("Test", "Failing");
                                         if (n <= 1) {
                                           result->Valuate(1);
                                           return;
                                         }
                                         ZOTIJubParm_var m = Parm(Integer(), "m"), inner = Parm(Integer(), "inner");
                                         m->Valuate(n - 1);
                                         ZOTListValZOTBaseUnknown_var inputs;
                                         inputs.Append(ZOTBaseUnknown_var(m));
                                         ZOTIJubFunction_var function;
                                         function = ZOTBaseUnknown_var(fact);
                                         // Runs the same object again while its outer evaluation
                                         // is still open. The arguments of that evaluation must
                                         // survive this, and the check that follows tests it.
                                         function->Run(&inputs, inner, c);
                                         // The caller's argument is its own again.
                                         EXPECT_EQ(IntArg(args, 0), n);
                                         // Worked out on the way back: for 5 the results are 1, 2,
                                         // 6, 24 and finally 120.
                                         result->Valuate(n * inner->Value()->AsInteger());
                                       });
    ZOTIJubSignature_var sig =
        MakeSignature({"fact", ZOTIJubSignature::FunctionMode, {ZOTIJubArg::In}, Integer(), Integer()}, nullptr);
    fact = NewExpression<ZOTJubExpressionVol>("fact");
    fact->Replace(UserProcedure(sig, ZOTJubContext::ValuationType, "step (n)",
                                [&](const ZOTIJubTerm_var& p) { return Call(step, {Fvar(p, 1)}); }));
  }
  // Starts from fresh parameters, so no value is left over from an earlier run. A result without a
  // value gives -1, which is no factorial.
  int Run(int n) {
    ZOTIJubParm_var argument = Parm(Integer(), "n"), out = Parm(Integer(), "out");
    argument->Valuate(n);
    ZOTListValZOTBaseUnknown_var inputs;
    inputs.Append(ZOTBaseUnknown_var(argument));
    ZOTIJubFunction_var function;
    function = ZOTBaseUnknown_var(fact);
    function->Run(&inputs, out, &context);
    return out->Value() ? out->Value()->AsInteger() : -1;
  }
  ZOTIJubExpression_var fact;
  int deepest = 0;
  int failAt = -1;
};

TEST_F(Recursion, EachNestedCallGetsALayerOfItsOwn) {
  OutCapture out;
  // Trace level 1 writes a line for each layer made or removed; the base class sets the level back
  // to 0 in TearDown.
  ZOTJubExprFactory::Current().EvaluationTrace(1);
  EXPECT_EQ(Run(5), 120);
  // Five calls are open at once, for n from 5 down to 1. The outermost works in layer 0, which
  // exists already, so four layers are made, numbered 1 to 4.
  EXPECT_EQ(deepest, 5);
  EXPECT_EQ(Feat(fact)->Layers(), 1);
  EXPECT_EQ(Feat(fact)->CurrentLayer(), 0);
  const std::string trace = out.str();
  EXPECT_NE(trace.find("Recursivity: creation of layer 1 (starting from 0)\n"), std::string::npos) << trace;
  // Layers go in the reverse order of their making, so layer 4 is the first to be removed and
  // layer 3 becomes current again.
  EXPECT_NE(trace.find("Suppression of layer 4 (returning to 3)\n"), std::string::npos) << trace;
}

// A failing inner call leaves the layers and the count as they were before the outer call.
TEST_F(Recursion, AFailingNestedCallRemovesItsLayer) {
  // The run for 5 passes through 5, 4 and 3 and fails at 2, when four layers exist. Unwinding has
  // to remove three of them to get back to the single one it started with.
  failAt = 2;
  // Needed for the exception to reach the test; with the manager available, errors are handed to
  // it instead, as the cycle test shows.
  ZOTGoxErrorManager::SetAvailable(false);
  EXPECT_THROW(Run(5), ZOTErrorException);
  EXPECT_EQ(Feat(fact)->Layers(), 1);
  EXPECT_EQ(Feat(fact)->CurrentLayer(), 0);
  EXPECT_EQ(Feat(fact)->EvaluationCount(), 0);
  failAt = -1;
  // The same object, used again after the failure, gives 4 * 3 * 2 * 1 = 24, so no value or layer
  // of the failed run gets in the way.
  EXPECT_EQ(Run(4), 24);
}

}  // namespace

namespace {

// A check c (x : #In Integer) : Boolean and a program p (i : #InOut Integer) : Void whose body is
// "for i while i < 4 { grow }".
TEST_F(ExpressionObjects, ACheckAndAProgramWithALoopEvaluate) {
  ZOTIJubSignature_var positive = Helper("positive", {ZOTIJubArg::In}, Integer(), Boolean(),
                                         [](Args* args, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
                                           result->Valuate(ZOTJub::FromBool(IntArg(args, 0) > 0));
                                         });
  ZOTIJubSignature_var checkSig =
      MakeSignature({"anything", ZOTIJubSignature::FunctionMode, {ZOTIJubArg::In}, Integer(), Boolean()}, nullptr);
  ZOTIJubExpression_var check = NewExpression<ZOTJubCheckVol>("c");
  ASSERT_TRUE(check);
  // The implementation class tells which kind of object the storage produced.
  EXPECT_STREQ(check->GetImpl(1)->IsA(), "ZOTJubCheckFeat");
  check->Replace(UserProcedure(checkSig, ZOTJubContext::ConstraintType, "positive (x)",
                               [&](const ZOTIJubTerm_var& p) { return Call(positive, {Fvar(p, 1)}); }));
  // A check shows its name and signature, whereas the program further down shows its text. The
  // argument is called a in this text because names come from the signature, not from the x in the
  // body text.
  EXPECT_EQ(check->Show(), "c (a :  #In Integer) : Boolean\n");
  ZOTIJubParm_var x = Parm(Integer(), "x"), verdict = Parm(Boolean(), "verdict");
  x->Valuate(3);
  ZOTListValZOTBaseUnknown_var inputs;
  inputs.Append(ZOTBaseUnknown_var(x));
  ZOTIJubFunction_var function;
  function = ZOTBaseUnknown_var(check);
  function->Run(&inputs, verdict, &context);
  EXPECT_EQ(verdict->Value()->AsBoolean(), ZOTJub::True);
  x->Valuate(-3);
  // The same input list and result parameter are used again, so this run has to read the new value
  // of x and overwrite the earlier verdict.
  function->Run(&inputs, verdict, &context);
  EXPECT_EQ(verdict->Value()->AsBoolean(), ZOTJub::False);

  ZOTJubMethodDictionary* dictionary = ZOTJubMethodDictionary::GetMethodDictionary();
  auto less = [](Args* args, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
    // The limit 4 is fixed in this function, so the comparison has a single argument, although the
    // text of the program shows two operands.
    result->Valuate(ZOTJub::FromBool(IntArg(args, 0) < 4));
  };
  ZOTIJubSignature_var lessSig = Helper("<", {ZOTIJubArg::In}, Integer(), Boolean(), less);
  int runs = 0;
  // Counts its runs and leaves i alone, so any change of i comes from the loop itself.
  ZOTIJubSignature_var grow = Helper("grow", {}, Integer(), nullptr,
                                     [&](Args*, const ZOTIJubParm_var&, const ZOTJubEvalContext*) { ++runs; });
  ZOTIJubSignature_var programSig =
      MakeSignature({"anything", ZOTIJubSignature::FunctionMode, {ZOTIJubArg::InOut}, Integer(), nullptr}, nullptr);
  // The signature was made without a returned type; this gives it an argument of the Void type,
  // which is what the signature text prints after the colon.
  programSig->SetReturnedArg(Factory().CreateArg(ZOTParmDictionary::VoidType, "rc", ZOTIJubArg::Out));
  ZOTIJubExpression_var program = NewExpression<ZOTJubRuleVol>("p");
  EXPECT_STREQ(program->GetImpl(1)->IsA(), "ZOTJubProgramFeat");
  program->Replace(UserProcedure(programSig, ZOTJubContext::ProgramType, "for i while i < 4 { grow () }",
                                 [&](const ZOTIJubTerm_var& p) {
                                   // The loop is a composed instruction on the ForWhile method of
                                   // the dictionary. Its sub-terms are found by position, so the
                                   // order is fixed: the variable, the condition, then the body.
                                   ZOTIJubTerm_var loop = Factory().CreateComposedInstr(
                                       dictionary->GetMethodIfThenElse(ZOTJubMethodDictionary::ForWhile),
                                       ZOTJubContext::InstructionType);
                                   loop->AddSubExpr(Fvar(p, 1));
                                   loop->AddSubExpr(Call(lessSig, {Fvar(p, 1)}));
                                   loop->AddSubExpr(Call(grow, {}));
                                   return loop;
                                 }));
  EXPECT_EQ(program->SignatureAsString(), "(a :  #InOut Integer) : Void\n");
  EXPECT_EQ(program->Show(), "for i while i < 4 { grow () }");
  ZOTIJubParm_var i = Parm(Integer(), "i");
  i->Valuate(1);
  ZOTListValZOTBaseUnknown_var arguments;
  arguments.Append(ZOTBaseUnknown_var(i));
  ZOTIJubFunction_var run;
  run = ZOTBaseUnknown_var(program);
  // The result parameter is null because the program returns nothing; what it does is seen in i
  // and in the run count.
  run->Run(&arguments, nullptr, &context);
  // i starts at 1 and the condition holds for 1, 2 and 3, which makes three runs. At 4 the
  // condition fails and the loop ends; as i is InOut, the caller's parameter receives that 4.
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(i->Value()->AsInteger(), 4);
}

// The file of a program is its rule text without carriage returns, in UTF-8; a formula has none.
TEST_F(ExpressionObjects, AProgramIsWrittenToAFileInUTF8) {
  // The process number in the name keeps test runs that share a temporary directory from writing
  // to the same file.
  const std::string path = ::testing::TempDir() + "zotkl_program_file_" + std::to_string(getpid()) + ".txt";
  // Removes a file left by an earlier run, so that finding none after the formula's refusal means
  // that none was created.
  std::remove(path.c_str());
  ZOTIJubExpression_var formula = NewExpression<ZOTJubExpressionVol>("f", "()", "1");
  // The refusal comes before the file is opened for writing, so no empty file is left behind.
  EXPECT_EQ(formula->CreateFileFromProgram(ZOTUnicodeString(path.c_str())), E_FAIL);
  EXPECT_FALSE(std::ifstream(path).good());

  ZOTIJubExpression_var program =
      NewExpression<ZOTJubRuleVol>("Prix", "(x : #In Real) : #Void", "\r\nMessage(\"déjà à 5 €\")\r\n");
  ASSERT_EQ(program->CreateFileFromProgram(ZOTUnicodeString(path.c_str())), S_OK);
  // Opened in binary mode so that the bytes are compared as written, with no translation of line
  // ends.
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  // The header is the name and the parameter text, followed by the opening brace. The body loses
  // its two carriage returns and keeps both line feeds, and a line feed precedes the closing
  // brace; hence the empty line before the end.
  EXPECT_EQ(content.str(), "#Prog Prix (x : #In Real) : #Void  {\nMessage(\"déjà à 5 €\")\n\n}");
  std::remove(path.c_str());
  // A path that cannot be opened reports the open's failure.
  EXPECT_TRUE(FAILED(program->CreateFileFromProgram(ZOTUnicodeString("/nonexistent-dir/x/y.txt"))));
}

// Replacing with a linked expression shares its tree; the tree is not cleaned under the other.
TEST_F(ExpressionObjects, ASharedTreeSurvivesTheObjectThatGoesFirst) {
  ZOTIJubSignature_var twice = Helper("twice", {ZOTIJubArg::In}, Real(), Real(),
                                      [](Args* args, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
                                        result->Valuate(2 * RealOf(ZOTIJubParm_var((*args)[1])));
                                      });
  ZOTIJubSignature_var sig = MakeSignature({"anything", ZOTIJubSignature::FunctionMode, {ZOTIJubArg::In}, Real(), Real()}, nullptr);
  ZOTIJubExpression_var first = NewExpression<ZOTJubExpressionVol>("first", "", "", "kept");
  first->Replace(UserProcedure(sig, ZOTJubContext::ValuationType, "twice (a)",
                               [&](const ZOTIJubTerm_var& p) { return Call(twice, {Fvar(p, 1)}); }));
  ZOTIJubExpression_var second = NewExpression<ZOTJubExpressionVol>("second", "", "", "mine");
  // Here Replace is given an expression and not a term. The second object takes over text,
  // signature and tree, but keeps its own comment.
  second->Replace(first);
  EXPECT_EQ(second->Body(), "twice (a)");
  EXPECT_EQ(second->SignatureAsString(), first->SignatureAsString());
  ZOTIJubExpressionTree_var t1, t2;
  t1 = ZOTBaseUnknown_var(first);
  t2 = ZOTBaseUnknown_var(second);
  // One root is shared, not two equal trees, so what the first object does to the tree when it
  // goes would be felt by the second.
  EXPECT_EQ(t1->AccessTreeRoot().get(), t2->AccessTreeRoot().get());
  ZOTIAllowUserInfo_var info;
  info = ZOTBaseUnknown_var(second);
  EXPECT_EQ(info->GetComment(), "mine");
  // t1 refers to the same object as first. It has to be released too, or the object would stay
  // alive and the test would prove nothing.
  t1 = nullptr;
  first = nullptr;
  ZOTIJubParm_var a = Parm(Real(), "a"), out = Parm(Real(), "out");
  a->Valuate(4.0);
  ZOTListValZOTBaseUnknown_var inputs;
  inputs.Append(ZOTBaseUnknown_var(a));
  ZOTIJubFunction_var function;
  function = ZOTBaseUnknown_var(second);
  ASSERT_TRUE(function->GetDescription());
  // Evaluated after the first object was let go: the shared tree still has its body and evaluator
  // and gives 2 * 4 = 8.
  function->Run(&inputs, out, &context);
  EXPECT_EQ(RealOf(out), 8.0);
}

TEST_F(ExpressionObjects, EditingAnswersAndViews) {
  // The sum is not computed; this test looks at texts, names and states and does not evaluate f.
  ZOTIJubSignature_var sum = Helper("sum", {ZOTIJubArg::In, ZOTIJubArg::In}, Real(), Real(),
                                    [](Args*, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) { result->Valuate(0.0); });
  ZOTIJubSignature_var sig = MakeSignature({"x", ZOTIJubSignature::FunctionMode, {ZOTIJubArg::In, ZOTIJubArg::In}, Real(), Real()}, nullptr);
  ZOTIJubExpression_var f = NewExpression<ZOTJubExpressionVol>("f");
  f->Replace(UserProcedure(sig, ZOTJubContext::ValuationType, "a + b * a",
                           [&](const ZOTIJubTerm_var& p) { return Call(sum, {Fvar(p, 1), Fvar(p, 2)}); }));
  // One argument after the other: the b that replaced a is replaced again.
  ZOTListValZOTUnicodeString two;
  two.Append("b");
  two.Append("c");
  // The first step puts b for a and gives "b + b * b"; the second puts c for b and gives "c + c *
  // c". Replacing both at once would have given "b + c * b".
  EXPECT_EQ(f->ViewBody(two), "c + c * c");
  ZOTListValZOTUnicodeString one;
  one.Append("z");
  // One name for two declared arguments does not fit, so the text comes back as it is instead of
  // being replaced in part.
  EXPECT_EQ(f->ViewBody(one), "a + b * a");

  f->Rename("g");
  EXPECT_EQ(f->Name(), "g");
  // The rename reaches the signature as well, so object and signature keep answering with one
  // name.
  EXPECT_EQ(f->Signature()->Name(), "g");
  EXPECT_EQ(f->UserAccess(), 1);
  EXPECT_FALSE(f->IsConst());
  unsigned long options = 9;
  EXPECT_EQ(f->SpecifyOptions(5), S_OK);
  EXPECT_EQ(f->RetrieveOptions(options), S_OK);
  EXPECT_EQ(options, 5u);
  // A copy keeps the texts and the comment, and nothing of the object's state.
  ZOTJubExpressionVolatileFactory::Register();
  f->SetBody("(a : #In Real) : Real", "a");
  ZOTIAllowUserInfo_var user;
  user = ZOTBaseUnknown_var(f);
  user->SetComment("kept");
  // The original must have a status other than 0 at this point, or the 0 expected from its copy
  // would prove nothing.
  ASSERT_NE(Feat(f)->GetOpenedStatus(), 0u);
  ZOTIJubExpression_var copy = f->Copy();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Name(), "g");
  EXPECT_EQ(Feat(copy)->GetComment(), "kept");
  EXPECT_EQ(copy->Body(), "a");
  EXPECT_EQ(Feat(copy)->GetOpenedStatus(), 0u);
  EXPECT_EQ(Feat(copy)->ParseLevel(), 0);
  EXPECT_EQ(copy->RetrieveOptions(options), S_OK);
  // The variable still held 5 from the original, so the 0 was written by the copy: options are not
  // carried over.
  EXPECT_EQ(options, 0u);
  // Checks and programs copy into their own kind.
  ZOTIJubExpression_var check = NewExpression<ZOTJubCheckVol>("c", "() : #Void", "true");
  EXPECT_STREQ(check->Copy()->GetImpl(1)->IsA(), "ZOTJubCheckFeat");
  ZOTIJubExpression_var program = NewExpression<ZOTJubRuleVol>("p", "() : #Void", "");
  EXPECT_STREQ(program->Copy()->GetImpl(1)->IsA(), "ZOTJubProgramFeat");

  // A null term resets the object to level 0.
  EXPECT_EQ(f->Replace(ZOTIJubTerm_var()), S_OK);
  EXPECT_EQ(Feat(f)->ParseLevel(), 0);
  // The parse level and what is known of the signature fall back together, so a reset object does
  // not go on describing the term it had.
  EXPECT_EQ(Feat(f)->SignatureInformation(), ZOTJubSigInfoInvalid);

  ZOTIAllowUserInfo_var info;
  info = ZOTBaseUnknown_var(f);
  // The caller owns the list returned. With no address recorded, it is an empty list and not a
  // null pointer.
  std::unique_ptr<ZOTListValZOTUnicodeString> urls(info->GetURLs());
  ASSERT_TRUE(urls);
  EXPECT_EQ(urls->Size(), 0);
}

// Automatic includes are kept without keeping their providers alive.
class Provider : public ZOTIWibFunctionsProvider {
public:
  HRESULT Parse() override { return S_OK; }
  ZOTUnicodeString GetIdentifier() override { return "lib"; }
  HRESULT Clean() override { return S_OK; }
};

TEST_F(ExpressionObjects, AutomaticIncludesSkipProvidersThatWentAway) {
  ZOTIJubExpression_var f = NewExpression<ZOTJubExpressionVol>("f");
  auto kept = ZOTMakeNew<Provider>();
  auto gone = ZOTMakeNew<Provider>();
  ZOTListValZOTUnicodeString names;
  ZOTListValZOTBaseUnknown_var providers;
  // Three entries, one for each outcome: a provider that stays, an object that is no provider at
  // all, and a provider that is released before the includes are read back.
  for (auto [name, p] : {std::pair{"Kept", kept.get()}, std::pair{"NotAProvider", static_cast<Provider*>(nullptr)},
                         std::pair{"Gone", gone.get()}}) {
    names.Append(name);
    // The entry without a provider gets a plain parameter, which is a valid object but does not
    // offer the provider interface.
    providers.Append(p ? ZOTBaseUnknown_var(static_cast<ZOTIWibFunctionsProvider*>(p))
                       : ZOTBaseUnknown_var(Parm(Real(), "x")));
  }
  f->SetAutoIncludes(names, providers);
  // This list holds references of its own, so it is emptied first; otherwise setting gone to null
  // would not release the last one.
  providers.RemoveAll();
  gone = nullptr;
  ZOTListValZOTUnicodeString outNames;
  ZOTListValZOTBaseUnknown_var outProviders;
  f->GetAutoIncludes(outNames, outProviders);
  // Name and provider are dropped together, so the two lists stay in step and Kept moves to
  // position 1.
  ASSERT_EQ(outNames.Size(), 1);
  EXPECT_EQ(outNames[1], "Kept");
  // Both sides are brought to the base interface before they are compared, so that two pointers of
  // the same sort meet.
  EXPECT_EQ(outProviders[1].get(), ZOTBaseUnknown_var(static_cast<ZOTIWibFunctionsProvider*>(kept.get())).get());
  // A formula includes no libraries of its own.
  ZOTListValZOTUnicodeString libs;
  ZOTListValZOTBaseUnknown_var libProviders;
  f->GetIncludedLibs(libs, libProviders);
  // Automatic includes are kept apart from libraries: the object still has one of the former and
  // reports none of the latter.
  EXPECT_EQ(libs.Size(), 0);
}

TEST_F(ExpressionObjects, StoragesKeepTheirTextsAndOptions) {
  auto vol = ZOTMakeNew<ZOTJubExpressionVol>("n", "(p)", "b", "c");
  EXPECT_EQ(vol->GetParam(), "(p)");
  EXPECT_EQ(vol->GetComment(), "c");
  EXPECT_EQ(vol->GetOpened(), 0);
  // Starts at 3 so that the 0 found afterwards must have been written by the call.
  unsigned long options = 3;
  EXPECT_EQ(vol->RetrieveOptions(options), S_OK);
  EXPECT_EQ(options, 0u);
  // The type depends on the storage class alone, whatever the texts: valuation for a formula,
  // constraint for a check and program for a rule.
  EXPECT_EQ(vol->GetType().get(), ZOTIJubType_var(ZOTJubContext::ValuationType).get());
  EXPECT_EQ(ZOTMakeNew<ZOTJubCheckVol>("n", "", "", "")->GetType().get(),
            ZOTIJubType_var(ZOTJubContext::ConstraintType).get());
  EXPECT_EQ(ZOTMakeNew<ZOTJubRuleVol>("n", "", "", "")->GetType().get(), ZOTIJubType_var(ZOTJubContext::ProgramType).get());
}

}  // namespace


#include "ZOTJubExecutionManager.h"
#include "ZOTWibDebugServices.h"
#include <unistd.h>
#include <string>

namespace {

// Accepts every step and counts the closed ones.
class AcceptingController : public ZOTJubExecutionController {
public:
  ZOTJub::Boolean ValidExecutionStep(const ZOTIType_var&, const ZOTBaseUnknown_var&) override { return ZOTJub::True; }
  void RegisterExecutionStep(ZOTJubExecutionStep*) override {}
  // Counted here so that the test can compare closed steps with evaluations; opened steps are read
  // from the manager's tree instead.
  void UnregisterExecutionStep(ZOTJubExecutionStep*) override { ++closed; }
  ZOTUnicodeString GetNewRegisterNotification() override { return "Notification"; }
  ZOTUnicodeString GetTrace() override { return ""; }
  void RazTrace() override {}
  int closed = 0;
};

// With relations recorded, every evaluation of the object is one execution step, closed also
// when the evaluation fails.
TEST_F(ExpressionObjects, EvaluationsAreRecordedAsExecutionSteps) {
  // Counts across both evaluations: the first one succeeds and the second fails, on the same
  // object and under the same recording.
  int calls = 0;
  ZOTIJubSignature_var body = Helper("body", {}, Real(), Real(),
                                     [&](Args*, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
                                       if (++calls == 2) ZOTRaiseError("Test", "Failing");
                                       result->Valuate(1.0);
                                     });
  ZOTIJubSignature_var sig = MakeSignature({"h", ZOTIJubSignature::FunctionMode, {}, Real(), Real()}, nullptr);
  ZOTIJubExpression_var h = NewExpression<ZOTJubExpressionVol>("h");
  h->Replace(UserProcedure(sig, ZOTJubContext::ValuationType, "body ()",
                           [&](const ZOTIJubTerm_var&) { return Call(body, {}); }));
  auto controller = ZOTMakeNew<AcceptingController>();
  // The manager has to be started before the first evaluation, as it owns the root step under
  // which the evaluations are looked for.
  ZOTJubExecutionManagerInternal::Start(1, ZOTJubExecutionController_var(controller.get()));
  ZOTWibDebugServices::SetRelationsRecorded(1);
  ZOTIJubEvaluator_var evaluator;
  evaluator = ZOTBaseUnknown_var(h);
  evaluator->Evaluate(&context);
  // Switched off between the two evaluations, so that the second one's error leaves as an
  // exception and unwinds through the open step.
  ZOTGoxErrorManager::SetAvailable(false);
  EXPECT_THROW(evaluator->Evaluate(&context), ZOTErrorException);
  std::vector<ZOTBaseUnknown*> sources;
  // The evaluations are the sons of the root, linked as brothers in a chain. They are read before
  // Flush, which ends the recording.
  for (ZOTJubExecutionStep* step = ZOTJubExecutionManagerInternal::RootStep()->GetSon(); step; step = step->GetBrother()) {
    ZOTIType_var type;
    ZOTBaseUnknown_var source;
    step->GetSource(type, source);
    // Kept as plain pointers because they are compared and not used; h holds the object they point
    // to.
    sources.push_back(source.get());
  }
  // The failed evaluation's step was closed too.
  EXPECT_NE(ZOTJubExecutionManagerInternal::CurrentStep()->GetStatus(), ZOTJubExecutionStep::Running);
  ZOTWibDebugServices::SetRelationsRecorded(0);
  ZOTJubExecutionManagerInternal::Flush();
  // Two evaluations give exactly two steps directly under the root, and the failed one is among
  // them. Both name the implementation object of h as their source.
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[0], static_cast<ZOTBaseUnknown*>(Feat(h)));
  EXPECT_EQ(sources[1], static_cast<ZOTBaseUnknown*>(Feat(h)));
  // A lower bound: at least the two evaluations must have been closed.
  EXPECT_GE(controller->closed, 2);
}

}  // namespace

namespace {

// Pushed arguments take indexes 0, 1, 2; layer operations and Clear start again at 0.
TEST_F(ExpressionObjects, PushedArgumentsCountFromTheLastReset) {
  // Filled anew by the body at each evaluation, so it shows which values the current layer
  // supplied.
  std::vector<double> seen;
  ZOTIJubSignature_var sum = Helper("sum", {ZOTIJubArg::In, ZOTIJubArg::In, ZOTIJubArg::In}, Real(), Real(),
                                    [&](Args* args, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
                                      seen.clear();
                                      for (int i = 1; i <= 3; ++i) seen.push_back(RealOf(ZOTIJubParm_var((*args)[i])));
                                      result->Valuate(0.0);
                                    });
  ZOTIJubSignature_var sig = MakeSignature(
      {"x", ZOTIJubSignature::FunctionMode, {ZOTIJubArg::In, ZOTIJubArg::In, ZOTIJubArg::In}, Real(), Real()}, nullptr);
  ZOTIJubExpression_var f = NewExpression<ZOTJubExpressionVol>("f");
  f->Replace(UserProcedure(sig, ZOTJubContext::ValuationType, "sum (a, b, c)", [&](const ZOTIJubTerm_var& p) {
    return Call(sum, {Fvar(p, 1), Fvar(p, 2), Fvar(p, 3)});
  }));
  ZOTIJubEvaluator_var e;
  e = ZOTBaseUnknown_var(f);
  // Each push uses a parameter of its own, so a later push cannot change a value given earlier
  // through a shared object.
  auto push = [&](double v) {
    ZOTIJubParm_var p = Parm(Real(), "p");
    p->Valuate(v);
    e->Push(p);
  };
  for (double v : {1.0, 2.0, 3.0}) push(v);
  e->Evaluate(&context);
  EXPECT_EQ(seen, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(e->ParmNumber(), 4);   // the three arguments and "ToReturn"
  // A new layer starts the count again; the values of layer 0 are left alone.
  e->NewLayer(0);
  // Making a layer also selects it, so the next arguments go to layer 1 while layer 0 keeps 1, 2
  // and 3.
  EXPECT_EQ(e->CurrentLayer(), 1);
  EXPECT_EQ(e->Layers(), 2);
  EXPECT_EQ(Feat(f)->PushedCount(), 0);
  for (double v : {4.0, 5.0, 6.0}) push(v);
  e->Evaluate(&context);
  // The count had started again at 0, so 4, 5 and 6 took the three argument positions of the new
  // layer instead of following on from the earlier ones.
  EXPECT_EQ(seen, (std::vector<double>{4, 5, 6}));
  e->RemoveLayer(1);
  EXPECT_EQ(Feat(f)->PushedCount(), 3);   // RemoveLayer does not reset the count
  e->SelectLayer(0);
  // Selecting a layer sets the count back, so a push after this line would replace the first
  // argument of layer 0.
  EXPECT_EQ(Feat(f)->PushedCount(), 0);
  e->Evaluate(&context);
  // Nothing was pushed since layer 0 was selected, so these are the values given to it at the
  // start, untouched by the work in layer 1.
  EXPECT_EQ(seen, (std::vector<double>{1, 2, 3}));
  // Raises the count to 1, so that the 0 expected after DeleteLayers is a reset and not just the
  // state left by SelectLayer.
  push(7.0);
  e->DeleteLayers();
  EXPECT_EQ(Feat(f)->PushedCount(), 0);
}

// Clear reaches the evaluator unless JUB_NO_CLEAR is defined; the count starts again anyway.
class CountingEvaluator : public ZOTIJubEvalFunction, public ZOTIJubEvaluator {
public:
  // Evaluation does nothing here. The class offers two interfaces: the function one, so that a
  // signature accepts it as its evaluator, and the evaluator one, through which Clear and the
  // pushed arguments arrive.
  void Do(ZOTListValZOTBaseUnknown_var*, const ZOTIJubParm_var&, const ZOTJubEvalContext*) override {}
  ZOTJub::Boolean IsRunnable() override { return ZOTJub::True; }
  void Clear() override { ++clears; }
  // Keeps the index and drops the value, as the test is about where a pushed argument goes.
  void Assign(int index, const ZOTIJubParm_var&) override { assigned.push_back(index); }
  int clears = 0;
  std::vector<int> assigned;
};

TEST_F(ExpressionObjects, ClearReachesTheEvaluatorUnlessSwitchedOff) {
  ZOTIJubSignature_var same = Helper("same", {ZOTIJubArg::In}, Real(), Real(), {});
  ZOTIJubSignature_var sig = MakeSignature({"x", ZOTIJubSignature::FunctionMode, {ZOTIJubArg::In}, Real(), Real()}, nullptr);
  ZOTIJubTerm_var proc = UserProcedure(sig, ZOTJubContext::ValuationType, "same (a)",
                                       [&](const ZOTIJubTerm_var& p) { return Call(same, {Fvar(p, 1)}); });
  auto counting = ZOTMakeNew<CountingEvaluator>();
  // UserProcedure has already given the signature an evaluator. This one takes its place before
  // the term is put into the object, so pushes and clears on f arrive here.
  dynamic_cast<ZOTJubSignature*>(sig->GetImpl(1))->SetEvaluator(ZOTIJubEvalFunction_var(counting.get()));
  ZOTIJubExpression_var f = NewExpression<ZOTJubExpressionVol>("f");
  f->Replace(proc);
  ZOTIJubEvaluator_var e;
  e = ZOTBaseUnknown_var(f);
  // The object is the same in both passes, so the variable is looked at again on a later Clear and
  // not just on the first.
  for (bool noClear : {false, true}) {
    EnvScope env(noClear ? std::map<std::string, std::string>{{"JUB_NO_CLEAR", "1"}}
                         : std::map<std::string, std::string>{});
    counting->clears = 0;
    counting->assigned.clear();
    e->Push(Parm(Real(), "a"));
    e->Push(Parm(Real(), "b"));
    e->Clear();
    e->Push(Parm(Real(), "c"));
    EXPECT_EQ(counting->clears, noClear ? 0 : 1) << noClear;
    // Two pushes take 0 and 1, and the one after Clear takes 0 again. The sequence is equal in
    // both passes, so the restart does not depend on the evaluator having been cleared.
    EXPECT_EQ(counting->assigned, (std::vector<int>{0, 1, 0})) << noClear;
    // Sets the count back after the last push, so that the next pass starts at index 0 as well.
    e->Clear();
  }
}

}  // namespace
