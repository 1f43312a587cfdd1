// The evaluator base: nested calls restore the evaluator's state, located errors, the
// stop-evaluation error, methods on unset objects, dropped errors, debug nodes and their
// kept-errors scopes, magnitude checks.
#include "EvaluatorTestSupport.h"

#include "ZOTGoxEvaluationError.h"
#include "ZOTIJubRelationExp.h"
#include "ZOTJubEvaluatorFct.h"
#include "ZOTMsgCatalog.h"

using namespace zot_eval_test;

namespace {

// Evaluates small call terms and checks what the evaluator leaves behind, on success and on
// failure. A signature ties a call to its evaluator: Fixture supplies one that counts its calls
// and takes any lambda, while ZOTJubEvaluatorFct wraps a plain function such as Fail, which raises
// a catalog error without touching the result. Raised turns a thrown error into a value to
// inspect. Evaluator, context and the process-wide error manager all hold state during a call, so
// many tests compare it before and after.
void Fail(Args*, const ZOTIJubParm_var&, const ZOTJubEvalContext*) { ZOTRaiseError("ZOTParmCoreErrors", "Failing"); }

// All three calls use f.sig and therefore one evaluator, so each nested call overwrites the line
// numbers and current term of the outer one until it returns.
TEST(Evaluator, NestedCallsRestoreTheEvaluatorsState) {
  Fixture f({"f"});
  ZOTIJubTerm_var inner = Call(f.sig, {AsTerm(Const(1)), AsTerm(Const(2))});
  inner->SetLineno(7, 8);
  ZOTIJubTerm_var failing = Call(f.sig, {AsTerm(Const(0)), AsTerm(Const(0))});
  ZOTIJubTerm_var outer = Call(f.sig, {AsTerm(Const(3)), AsTerm(Const(4))});
  outer->SetLineno(2, 3);
  std::vector<std::string> seen;
  TestEvaluator* e = f.evaluator.get();
  // The function captures locals by reference, so it may run only while this test body is active.
  f.evaluator->SetFn([&](Args* args, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
    // The first argument picks the role: 0 fails, 3 nests, anything else only adds. The inner call
    // f(1,2) thus skips the nesting branch and the recursion stops at one level.
    if (IntArg(args, 0) == 0) ZOTRaiseError("ZOTParmCoreErrors", "Failing");
    if (IntArg(args, 0) == 3) {
      inner->Eval(context);   // the same evaluator, nested
      seen.push_back(std::to_string(e->GetStartLineNumber()) + "-" + std::to_string(e->GetLineNumber()));
      // Leaving by an exception must restore the state as well as a normal return does, so the
      // lines are recorded a second time after the failure.
      EXPECT_TRUE(Raised([&] { failing->Eval(context); }));
      seen.push_back(std::to_string(e->GetStartLineNumber()) + "-" + std::to_string(e->GetLineNumber()));
      EXPECT_EQ(e->CurrentTerm().get(), outer.get());
    }
    // The outer sum is written after both nested calls: 3 + 4 gives 7, while the inner term keeps
    // its own 1 + 2 = 3. Results belong to the terms, not to the shared evaluator.
    Sum()(args, result, context);
  });
  ZOTJubEvalContextSimple context;
  outer->Eval(&context);
  EXPECT_EQ(seen, (std::vector<std::string>{"2-3", "2-3"}));
  EXPECT_EQ(ResultOf(outer), 7);
  EXPECT_EQ(ResultOf(inner), 3);
  // Once the outermost call is over there is no term left to restore, and the line falls back to
  // -1.
  EXPECT_FALSE(e->CurrentTerm());
  EXPECT_EQ(e->GetLineNumber(), -1);
  EXPECT_EQ(context.GetLineno(), -1) << "the context's line is given back";
}

// The error raised by Fail is wrapped in one that names the call, with the text of the call as
// first parameter and the original message as cause.
TEST(Evaluator, AFailingBuiltinGivesALocatedError) {
  ZOTVar<ZOTJubEvaluatorFct> evaluator = ZOTMakeNew<ZOTJubEvaluatorFct>(Fail);
  ZOTIJubSignature_var sig = MakeSignature({"f"}, evaluator.get());
  ZOTIJubTerm_var call = Call(sig, {AsTerm(Const(1)), AsTerm(Const(2))});
  ZOTJubEvalContextSimple context;
  ZOTError_var error = Raised([&] { call->Eval(&context); });
  ASSERT_TRUE(error);
  auto* located = dynamic_cast<ZOTGoxEvaluationError*>(error.get());
  ASSERT_TRUE(located);
  EXPECT_EQ(located->GetSeverity(), ZOTWIBErrorSeverity::Error);
  EXPECT_EQ(error->GetKey().str(), "EvaluationError.ComingFrom");
  ASSERT_EQ(error->GetParameters().size(), 2u);
  EXPECT_EQ(error->GetParameters()[0], "f(1,2)");
  const ZOTUnicodeString cause = ZOTGetNlsString("ZOTParmCoreErrors", "Failing");
  // The expected text is put together from the catalog, so a change of wording there does not
  // break the test; only the order of the pieces and the full stop after the call are fixed here.
  EXPECT_EQ(located->GetRawMessage(), ZOTGetNlsString("ZOTWibGeneralMessages", "EvaluationError.ComingFrom") +
                                          "f(1,2)." + ZOTGetNlsString("ZOTWibGeneralMessages", "EvaluationError.DueTo") +
                                          cause);
  EXPECT_EQ(context.GetOutputFvar(), nullptr);

  // Through an enclosing call the error is located again, the innermost text last.
  Fixture g({"g"});
  ZOTIJubTerm_var outer = Call(g.sig, {call, AsTerm(Const(3))});
  // The function of g evaluates the failing call itself and ignores its arguments, so the error
  // passes through the evaluator of f and then that of g.
  g.evaluator->SetFn([&](Args*, const ZOTIJubParm_var&, const ZOTJubEvalContext* c) { call->Eval(c); });
  ZOTIJubTerm_var wrapper = Call(g.sig, {AsTerm(Const(5)), AsTerm(Const(6))});
  ZOTError_var twice = Raised([&] { wrapper->Eval(&context); });
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->GetParameters()[0], "g(5,6)");
  EXPECT_TRUE(twice->GetParameters()[1].Contains("f(1,2)"));
}

// The stop is raised in an argument of g, so it crosses two evaluators on its way out.
TEST(Evaluator, TheStopEvaluationErrorPassesUnchanged) {
  ZOTVar<ZOTJubStopEvaluationError> stop = ZOTMakeNew<ZOTJubStopEvaluationError>(1);
  Fixture f({"f"}, [&](Args*, const ZOTIJubParm_var&, const ZOTJubEvalContext*) { ZOTThrowError(stop.get()); });
  Fixture g({"g"});
  ZOTIJubTerm_var call = Call(g.sig, {Call(f.sig, {AsTerm(Const(1)), AsTerm(Const(2))}), AsTerm(Const(3))});
  ZOTJubEvalContextSimple context;
  ZOTError_var error = Raised([&] { call->Eval(&context); });
  // Comparing the pointers proves that the very object thrown arrives, neither wrapped nor copied.
  EXPECT_EQ(error.get(), static_cast<ZOTError*>(stop.get()));
  EXPECT_EQ(stop->GetInteractiveStop(), 1);
  EXPECT_FALSE(f.evaluator->CurrentTerm());
  EXPECT_EQ(context.CallDepth(), 0);
  ZOTVar<ZOTJubStopEvaluationError> copy = ZOTVar<ZOTJubStopEvaluationError>::Adopt(stop->Clone());
  EXPECT_EQ(copy->GetInteractiveStop(), 1);
}

// In method mode the first argument is the owner, here a variable without a value. The call is
// refused before the method's function runs, which the count of 0 shows.
TEST(Evaluator, MethodOnAnUnsetObject) {
  Fixture m({"Length", ZOTIJubSignature::MethodMode});
  ZOTIJubTerm_var call = Call(m.sig, {AsTerm(Var("obj")), AsTerm(Const(2))});
  ZOTJubEvalContextSimple context;
  ZOTError_var error = Raised([&] { call->Eval(&context); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->GetParameters()[0], "obj->Length(2)");
  auto* located = dynamic_cast<ZOTGoxEvaluationError*>(error.get());
  ASSERT_TRUE(located);
  EXPECT_TRUE(located->GetRawMessage().StartsWith(
      ZOTGetNlsString("ZOTWibGeneralMessages", "EvaluationError.ComingFrom") + "obj->Length(2)"));
  EXPECT_EQ(m.evaluator->calls, 0);

  // Inside a silencing scope the call is skipped and its output unset.
  call->Result()->Valuate(5);
  {
    // The result was set to 5 beforehand; otherwise an output that was never touched would look
    // the same as one that was unset.
    ZOTGoxErrorScope scope;
    call->Eval(&context);
  }
  EXPECT_EQ(m.evaluator->calls, 0);
  EXPECT_FALSE(call->Result()->IsSet());

  // Same unset owner, but under this method name the function does run, since such a call may be
  // what gives the object its value.
  Fixture vp({"ValuatePointer", ZOTIJubSignature::MethodMode});
  Call(vp.sig, {AsTerm(Var("obj")), AsTerm(Const(2))})->Eval(&context);
  EXPECT_EQ(vp.evaluator->calls, 1);
}

// A context whose relation does not report evaluation errors.
class QuietRelation : public ZOTIJubRelation, public ZOTIJubRelationExp {
public:
  ZOTUnicodeString Name() const override { return "quiet"; }
  int ReportsEvaluationErrors() override { return 0; }
};
// Evaluation reaches the relation through its context, and the 0 answered there is what turns the
// raised error into a dropped one.
class QuietContext : public ZOTJubEvalContextSimple {
public:
  ZOTIJubRelation_var Relation() override { return ZOTIJubRelation_var(relation.get()); }
  ZOTVar<QuietRelation> relation = ZOTMakeNew<QuietRelation>();
};

// The failing call is the first argument of f. Its error is dropped, so f still runs although that
// argument received no value from Fail.
TEST(Evaluator, ARelationThatReportsNoErrorsDropsTheFailure) {
  Fixture fails({"fails"}, Fail);
  Fixture f({"f"});
  ZOTIJubTerm_var call = Call(f.sig, {Call(fails.sig, {AsTerm(Const(1)), AsTerm(Const(1))}), AsTerm(Const(2))});
  QuietContext context;
  EXPECT_FALSE(Raised([&] { call->Eval(&context); }));
  EXPECT_EQ(f.evaluator->calls, 1) << "the evaluation goes on with the next term";
}

TEST(Evaluator, DebuggingClosesTheNodeAndTheKeptErrorsScopeBeforeRaising) {
  ZOTJubEvalContextSimple context;
  DebugTreeRecording tree({&context});
  // Read after the recording is set up, so the later comparison measures only the scopes opened by
  // the evaluation itself.
  const int depth = ZOTGoxErrorManager::Instance()->ScopeDepth();
  ZOTVar<ZOTJubEvaluatorFct> evaluator = ZOTMakeNew<ZOTJubEvaluatorFct>(Fail);
  ZOTIJubSignature_var sig = MakeSignature({"f"}, evaluator.get());
  ZOTIJubTerm_var call = Call(sig, {AsTerm(Const(1)), AsTerm(Const(2))});
  ZOTError_var error = Raised([&] { call->Eval(&context); });
  ASSERT_TRUE(error) << "the located error reaches the caller, it is not kept";
  EXPECT_TRUE(error->IsAKindOf("ZOTGoxEvaluationError"));
  EXPECT_EQ(ZOTGoxErrorManager::Instance()->ScopeDepth(), depth);
  EXPECT_TRUE(tree.Closed());
  EXPECT_TRUE(tree.Valid());
  // Two nodes appear for one call: the term's node and, indented below it, the evaluator's. Both
  // carry the mark although the error left by exception.
  EXPECT_EQ(tree.Text(), "f !\n  f !\n");
}

// The error raised here is kept by the scope of the debug node, so Eval returns normally and the
// message is found in the tree instead.
TEST(Evaluator, DebugLineNumbersAndKeptErrorsShownOnce) {
  Fixture f({"f"}, [](Args*, const ZOTIJubParm_var&, const ZOTJubEvalContext* context) {
    ZOTGoxEvaluationError::RaiseEvaluationErrorWithMessage("kept", context);   // kept by the node's scope
  });
  ZOTIJubTerm_var call = Call(f.sig, {AsTerm(Const(1)), AsTerm(Const(2))});
  // The term's node shows the range 4 to 5; the evaluator's node below it shows 5 for both ends.
  call->SetLineno(4, 5);
  ZOTJubEvalContextSimple context;
  {
    // The block ends this recording before the second one starts on the same context.
    DebugTreeRecording tree({&context});
    call->Eval(&context);
    // The evaluator's node shows the kept error; the call term's node sees it as logged.
    EXPECT_EQ(tree.Text({"LineNumber", "EndLineNumber"}), "f ! LineNumber=4 EndLineNumber=5\n"
              "  f ! LineNumber=5 EndLineNumber=5 \"Error during the evaluation: Line 5: in  when calling f - kept\n\n\"\n");
    EXPECT_TRUE(tree.Closed());
  }
  DebugTreeRecording tree({&context});
  ZOTIJubTerm_var instr = Factory().CreateComposedInstr(f.sig, ZOTJubContext::IfThenDType);
  instr->AddSubExpr(AsTerm(Const(1)));
  instr->SetLineno(4, 5);
  instr->Eval(&context);
  EXPECT_EQ(tree.Text({"LineNumber"}), "f ! LineNumber=4 \"Error during the evaluation: Line 5: Evaluation error\nkept\"\n");
}

// Without a check function the answer is true; with one, that function decides, unless the
// argument is itself a Magnitude.
TEST(Evaluator, MagnitudeChecks) {
  ZOTVar<ZOTJubEvaluatorFct> plain = ZOTMakeNew<ZOTJubEvaluatorFct>(Fail);
  ZOTIJubSignature_var sig = MakeSignature({"f"}, plain.get());
  EXPECT_TRUE(Call(sig, {AsTerm(Const(1)), AsTerm(Const(2))})->CheckMagnitude(nullptr));

  // Only a lambda without captures converts to a plain function pointer, and a static local can be
  // used without being captured.
  static int checks;   // the check is a plain function; counted afresh on every run
  checks = 0;
  ZOTVar<ZOTJubEvaluatorFct> checked = ZOTMakeNew<ZOTJubEvaluatorFct>(
      Fail, [](Args*, const ZOTIJubParm_var&, const ZOTJubEvalContext*) -> ZOTJub::Boolean {
        ++checks;
        return ZOTJub::False;
      });
  ZOTIJubSignature_var sig2 = MakeSignature({"g"}, checked.get());
  ZOTJubEvalContextSimple context;
  EXPECT_FALSE(Call(sig2, {AsTerm(Const(1)), AsTerm(Const(2))})->CheckMagnitude(&context));
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(context.GetSignature().get(), sig2.get());
  ZOTIJubType_var magnitude = ZOTParmDictionary::GetParmDictionary()->FindType("Magnitude");
  ASSERT_TRUE(magnitude);
  // This signature shares the evaluator whose check answers False, so True together with an
  // unchanged count shows that the check was bypassed.
  ZOTIJubSignature_var sig3 = MakeSignature({"h", ZOTIJubSignature::FunctionMode, {ZOTIJubArg::In}, magnitude}, checked.get());
  EXPECT_TRUE(Call(sig3, {AsTerm(Var("m", magnitude))})->CheckMagnitude(nullptr));
  EXPECT_EQ(checks, 1) << "a Magnitude argument is not checked";
  EXPECT_FALSE(checked->CurrentTerm());
}

// The silent function writes nothing, so the 3 set beforehand can only survive if the evaluator
// leaves outputs alone. The skipped method call likewise keeps its 5, which would be unset without
// the variable.
TEST(Evaluator, WibNoOutputsResetKeepsOutputs) {
  EnvScope env(std::map<std::string, std::string>{{"WibNoOutputsReset", "1"}});
  ZOTVar<ZOTJubEvaluatorFct> silent =
      ZOTMakeNew<ZOTJubEvaluatorFct>([](Args*, const ZOTIJubParm_var&, const ZOTJubEvalContext*) {});
  ZOTIJubTerm_var call = Call(MakeSignature({"f"}, silent.get()), {AsTerm(Const(1)), AsTerm(Const(2))});
  call->Result()->Valuate(3);
  call->Eval(nullptr);
  EXPECT_EQ(ResultOf(call), 3);

  Fixture m({"Length", ZOTIJubSignature::MethodMode});
  ZOTIJubTerm_var method = Call(m.sig, {AsTerm(Var("obj")), AsTerm(Const(2))});
  method->Result()->Valuate(5);
  ZOTJubEvalContextSimple context;
  {
    ZOTGoxErrorScope scope;
    method->Eval(&context);
  }
  EXPECT_EQ(ResultOf(method), 5);
  EXPECT_EQ(m.evaluator->calls, 0);
}

// With no term there is no call to name, so the error comes out plain. Both entry points raise
// instead of dereferencing the null.
TEST(Evaluator, ANullTermIsANullPointer) {
  ZOTVar<TestEvaluator> e = ZOTMakeNew<TestEvaluator>();
  ZOTError_var error = Raised([&] { e->Eval(nullptr, nullptr); });
  ASSERT_TRUE(error);
  EXPECT_FALSE(error->IsAKindOf("ZOTGoxEvaluationError")) << "not located";
  EXPECT_TRUE(Raised([&] { e->CheckMag(nullptr, nullptr); }));
}

// Unsetting first means that a function which writes nothing leaves no value, rather than the 3 of
// an earlier evaluation.
TEST(EvaluatorFct, UnsetsTheResultFirstAndRefusesNoFunction) {
  ZOTVar<ZOTJubEvaluatorFct> silent =
      ZOTMakeNew<ZOTJubEvaluatorFct>([](Args*, const ZOTIJubParm_var&, const ZOTJubEvalContext*) {});
  ZOTIJubSignature_var sig = MakeSignature({"f"}, silent.get());
  ZOTIJubTerm_var call = Call(sig, {AsTerm(Const(1)), AsTerm(Const(2))});
  call->Result()->Valuate(3);
  call->Eval(nullptr);
  EXPECT_FALSE(call->Result()->IsSet());
  // A null function is refused on construction, so no evaluator exists that would fail only at its
  // first call.
  EXPECT_TRUE(Raised([] { ZOTMakeNew<ZOTJubEvaluatorFct>(nullptr); }));
  EXPECT_TRUE(Raised([] { ZOTMakeNew<ZOTJubEvaluatorSubTerm>(nullptr); }));
}

}  // namespace
