// Call terms built through the expression factory: text forms, argument acceptance, modes,
// the evaluation of arguments, short-circuit of "and" and "or", traces, call frames, debug
// nodes and execution steps on every exit.
#include "../function/EvaluatorTestSupport.h"

#include "ZOTIList.h"
#include "ZOTJubArg.h"
#include "ZOTJubCppParseType.h"
#include "ZOTJubExecutionManager.h"
#include "ZOTJubHTMLTrace.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTWibDebugServices.h"

using namespace zot_eval_test;

namespace {

// The mode of the signature decides the text. An operator stands between its operands, or before a
// single one; a function takes a bracketed list; a method takes its first argument as the receiver
// and leaves it out of the brackets; an attribute follows its argument after a dot.
TEST(CallText, ByNotation) {
  ZOTIJubFvar_var a = Var("a"), b = Var("b"), c = Var("c");
  // Two modes are declared and three operands passed. This description ends in true, unlike the
  // two-mode signature of the refusal test further down, where a third argument raises an error.
  Fixture plus({"+", ZOTIJubSignature::OperatorMode, {ZOTIJubArg::In, ZOTIJubArg::In}, Integer(), Integer(), true});
  EXPECT_EQ(Call(plus.sig, {AsTerm(a), AsTerm(b), AsTerm(c)})->Show(), "a + b + c");
  Fixture neg({"-", ZOTIJubSignature::OperatorMode, {ZOTIJubArg::In}});
  EXPECT_EQ(Call(neg.sig, {AsTerm(a)})->Show(), "- a");
  Fixture f({"f"});
  EXPECT_EQ(Call(f.sig, {AsTerm(a), AsTerm(b)})->Show(), "f(a,b)");
  EXPECT_EQ(Call(f.sig, {})->Show(), "f()");
  Fixture m({"g", ZOTIJubSignature::MethodMode});
  EXPECT_EQ(Call(m.sig, {AsTerm(a), AsTerm(b)})->Show(), "a->g(b)");
  // The receiver alone leaves empty brackets: one argument in the term, none in the text.
  EXPECT_EQ(Call(m.sig, {AsTerm(a)})->Show(), "a->g()");
  Fixture attr({"h", ZOTIJubSignature::AttributeMode, {ZOTIJubArg::In}});
  // The blank after the name belongs to the text, so a writer that trims it fails here.
  EXPECT_EQ(Call(attr.sig, {AsTerm(a)})->Show(), "a.h ");
  Fixture let({"let", ZOTIJubSignature::Mode(0), {ZOTIJubArg::In, ZOTIJubArg::In}});
  // This call and the next have the same second argument, so the word in brackets depends on the
  // first: the variable a gives Integer, while a call in its place gives the plain word Type.
  EXPECT_EQ(Call(let.sig, {AsTerm(a), AsTerm(Const(1))})->Show(), "let a(Integer)");
  EXPECT_EQ(Call(let.sig, {Call(f.sig, {}), AsTerm(Const(1))})->Show(), "let f()(Type)");
  // Nested calls write their own text.
  EXPECT_EQ(Call(f.sig, {Call(plus.sig, {AsTerm(a), AsTerm(Const(2))}), AsTerm(b)})->Show(), "f(a + 2,b)");
}

TEST(CallText, StatementWriterAndSplices) {
  Fixture s({"if", ZOTIJubSignature::StatementMode, {ZOTIJubArg::In}});
  // SetNotation is reached through the implementation class, hence the cast from the interface.
  // The function given there writes the whole text of the call, and it reads its operand with
  // GetSubExpr, which counts from 0.
  auto* impl = dynamic_cast<ZOTJubSignature*>(s.sig.get());
  impl->SetNotation(ZOTIJubSignature::StatementMode,
                    [](const ZOTIJubSignature_var&, const ZOTIJubTerm_var& term, ZOTJubStream& out) -> ZOTJubStream& {
                      return out << "if " << term->GetSubExpr(0)->Show() << " {}";
                    });
  EXPECT_EQ(Call(s.sig, {AsTerm(Var("x"))})->Show(), "if x {}");

  // A Literal call over a non-Literal top editor variable is taken out of the expression.
  ZOTJubExpressionContextForShow::showExpression = true;
  ZOTJubExpressionContextForShow::AddTopEditorVariable("obj");
  Fixture f({"f", ZOTIJubSignature::FunctionMode, {ZOTIJubArg::In}, ZOTParmDictionary::FeatureType, Integer()});
  ZOTIJubTerm_var call = Call(f.sig, {AsTerm(Var("obj", ZOTParmDictionary::FeatureType))});
  // The expected text is a closing quote, the call between two plus signs, and an opening quote.
  // Placed inside a quoted text, it ends the quotes, joins f(obj) and starts them again.
  EXPECT_EQ(call->Show(), "\"+f(obj)+\"");
  // The show context is static, so its settings would carry over into later tests. Showing the
  // same term again after the reset also proves that the splice comes from the context at the time
  // of Show and is not stored in the term.
  ZOTJubExpressionContextForShow::ResetForTests();
  EXPECT_EQ(call->Show(), "f(obj)");
}

// Arguments are checked as they are added, against the mode declared at their position, and a
// refused one leaves the term as it was. The order of the calls matters: both refusals are tried
// while position 0, the Out argument, is still free.
TEST(CallTerms, OutArgumentsRefuseConstantsAndExtraArgumentsAreBoundErrors) {
  Fixture assign({"=", ZOTIJubSignature::OperatorMode, {ZOTIJubArg::Out, ZOTIJubArg::In}});
  // Made without arguments, so that the outcome of each AddSubExpr can be looked at separately.
  ZOTIJubTerm_var call = Factory().CreateFctExpr(assign.sig, ZOTJubContext::FunctionnalExprType, 0);
  ZOTError_var refused = Raised([&] { call->AddSubExpr(AsTerm(Const(1))); });
  ASSERT_TRUE(refused);
  EXPECT_TRUE(refused->IsAKindOf("ZOTJubConstantModified"));
  // The refused constant took no place. The next term added therefore still meets the Out mode of
  // the first position, and not the In mode of the second.
  EXPECT_EQ(call->SubExpressions()->Size(), 0);
  ZOTIJubFvar_var input = Factory().CreateFormalVar(Factory().CreateArg(Integer(), "in", ZOTIJubArg::In), 1, "in");
  EXPECT_TRUE(Raised([&] { call->AddSubExpr(AsTerm(input)); })) << "an input argument cannot be written";
  call->AddSubExpr(AsTerm(Var("x")));
  // A constant is accepted here because the second position is declared In; the first refusal was
  // about the mode and not about constants as such.
  call->AddSubExpr(AsTerm(Const(2)));
  ZOTError_var extra = Raised([&] { call->AddSubExpr(AsTerm(Const(3))); });
  auto* bound = dynamic_cast<ZOTJubRaisedException*>(extra.get());
  ASSERT_TRUE(bound);
  EXPECT_EQ(bound->GetKind(), ZOTJubRaisedException::BoundError);
  // The line is pinned together with the kind, so a change to the number reported with this error
  // shows up here.
  EXPECT_EQ(bound->GetLine(), 620);
  // Sub-expressions count from 0: with two arguments added, 0 and 1 exist and 2 is the first index
  // out of range.
  EXPECT_TRUE(Raised([&] { call->GetSubExpr(2); }));
  // The factory refuses a null signature, and it refuses a kind of term that does not suit the
  // method called: a formal variable kind for a function expression, and a function expression
  // kind for a composed instruction.
  EXPECT_TRUE(Raised([] { Factory().CreateFctExpr(nullptr, ZOTJubContext::FunctionnalExprType, 0); }));
  EXPECT_TRUE(Raised([&] { Factory().CreateFctExpr(assign.sig, ZOTJubContext::FormalVarType, 0); }));
  EXPECT_TRUE(Raised([&] { Factory().CreateComposedInstr(assign.sig, ZOTJubContext::FunctionnalExprType); }));
}

TEST(CallTerms, TheOutputVariableStandsForTheReturnedArgumentAsItWasWhenTheTermWasMade) {
  Fixture f({"f", ZOTIJubSignature::FunctionMode, {ZOTIJubArg::In}});
  ZOTIJubTerm_var call = Call(f.sig, {AsTerm(Const(1))});
  // This is the declaration held by the signature. It is altered below in mode, name and type,
  // while the term was made when it still said Out, "rc" and Integer.
  ZOTIJubArg_var returned = f.sig->ReturnedArg();
  // The declaration changes after the term was made: the term keeps what it said then.
  returned->SetMode(ZOTIJubArg::InOut);
  returned->Rename("later");
  // The type is changed through the implementation class, so the object behind the interface is
  // fetched with GetImpl and cast.
  auto* declared = dynamic_cast<ZOTJubArg*>(returned->GetImpl(1));
  ASSERT_TRUE(declared);
  declared->SetType(ZOTParmDictionary::RealType);
  ZOTIJubFvar_var out = call->OutVar();
  ASSERT_TRUE(out);
  // Both sides go through GetImpl(1), so the test compares the implementation objects and not the
  // interface pointers. The link to the declaration is kept even though its contents have moved
  // on.
  EXPECT_EQ(out->Argument()->GetImpl(1), returned->GetImpl(1)) << "it stands for the declaration";
  // This argument belongs to the output variable and keeps the earlier state: the declaration now
  // reads InOut, "later" and Real, while this one still reads In, "rc" and Integer.
  ZOTIJubArg_var own = out->ReturnedArg();
  ASSERT_TRUE(own);
  EXPECT_EQ(own->GetMode(), ZOTIJubArg::In) << "declared out, seen from the body as in";
  EXPECT_EQ(own->Name(), "rc");
  EXPECT_EQ(own->Type()->GetImpl(1), Integer()->GetImpl(1));
  // The call and its output variable answer with one and the same argument object, so the two
  // cannot drift apart.
  EXPECT_EQ(call->ReturnedArg()->GetImpl(1), own->GetImpl(1));
  EXPECT_EQ(call->OutVar()->GetImpl(1), out->GetImpl(1)) << "made once";
  EXPECT_EQ(call->Layers(), 1);
  ASSERT_TRUE(call->Result());
  EXPECT_EQ(call->Result()->Type()->GetImpl(1), Integer()->GetImpl(1));
}

// CheckMode starts from the mode passed in and merges the uses of the variable found in the call
// and in the calls nested inside it. The statement is x = x + 1: the left side writes x and the
// nested sum reads it, so Out and In together give InOut.
TEST(CallTerms, CheckModeCombinesNestedUses) {
  Fixture assign({"=", ZOTIJubSignature::OperatorMode, {ZOTIJubArg::Out, ZOTIJubArg::In}});
  Fixture plus({"+", ZOTIJubSignature::OperatorMode});
  ZOTIJubFvar_var x = Factory().CreateFormalVar(Integer(), "x", ZOTJub::True);
  ZOTIJubTerm_var sum = Call(plus.sig, {AsTerm(x), AsTerm(Const(1))});
  ZOTIJubTerm_var statement = Call(assign.sig, {AsTerm(x), sum});
  // The sum alone reads x, and starting from mode 0 the result is plain In.
  EXPECT_EQ(sum->CheckMode(x, ZOTIJubArg::Mode(0)), ZOTIJubArg::In);
  EXPECT_EQ(statement->CheckMode(x, ZOTIJubArg::Mode(0)), ZOTIJubArg::InOut);
  // x occurs twice in the tree, once directly and once inside the sum, yet the list of formal
  // variables holds it once.
  EXPECT_EQ(statement->FormalVars()->Size(), 1) << "the outside variable climbs once";
  ZOTIJubFvar_var other = Var("y");
  // With no use to merge, the starting mode comes back unchanged.
  EXPECT_EQ(statement->CheckMode(other, ZOTIJubArg::In), ZOTIJubArg::In) << "a variable the call does not use";
}

// When the signature takes a variable number of arguments, Interface puts the items of a list
// given last in the place of the list itself. One plain constant and a list of three items thus
// make four arguments.
TEST(CallTerms, InterfaceSpreadsTheLastListArgument) {
  Fixture f({"f", ZOTIJubSignature::FunctionMode, {ZOTIJubArg::In, ZOTIJubArg::In}, Integer()});
  f.sig->SetVariableArgNb(ZOTJub::True);
  ZOTIJubTerm_var call = Factory().CreateFctExpr(f.sig, ZOTJubContext::FunctionnalExprType, 1);
  call->AddSubExpr(AsTerm(Const(1)));
  ZOTIJubFvar_var list = Var("l", ZOTParmDictionary::ListType);
  // The list interface is taken from the result of the variable, so items added here are the value
  // that the call finds under l.
  ZOTIList_var items(list->Result());
  ASSERT_TRUE(items);
  ZOTIJubParm_var p2 = Factory().CreateParm(Integer(), "p2", 0);
  ZOTIJubParm_var p3 = Factory().CreateParm(Integer(), "p3", 0);
  // Index 0 appends: after the three calls the items stand as p2, p3 and the signature, which is
  // the order checked below.
  items->SetItem(0, ZOTBaseUnknown_var(p2));
  items->SetItem(0, ZOTBaseUnknown_var(p3));
  items->SetItem(0, ZOTBaseUnknown_var(f.sig));   // an object: wrapped as a reference
  call->AddSubExpr(AsTerm(list));
  // The caller owns the list that Interface returns, hence the unique_ptr.
  std::unique_ptr<Args> args(call->Interface());
  ASSERT_EQ(args->Size(), 4);
  // Argument lists count from 1. Position 1 is the constant, so the first list item is at 2, and
  // it is the same parameter object and not a new one.
  EXPECT_EQ(ZOTIJubParm_var((*args)[2]).get(), p2.get());
  EXPECT_EQ(ZOTIJubParm_var((*args)[3]).get(), p3.get());
  ZOTIJubParm_var wrapped((*args)[4]);
  ASSERT_TRUE(wrapped);
  // The signature is not a parameter itself, so the item arrives inside another object that is
  // one.
  EXPECT_NE(static_cast<ZOTBaseUnknown*>(wrapped.get()), static_cast<ZOTBaseUnknown*>(f.sig.get()));
}

// A function call evaluates its arguments before its own evaluator runs, while a composed
// instruction leaves them to its evaluator, which can then choose what to run and how often.
TEST(CallTerms, EvaluationWritesTheResultAndStatementsEvaluateNothingFirst) {
  Fixture plus({"+", ZOTIJubSignature::OperatorMode});
  ZOTIJubTerm_var inner = Call(plus.sig, {AsTerm(Const(1)), AsTerm(Const(2))});
  ZOTIJubTerm_var outer = Call(plus.sig, {inner, AsTerm(Const(4))});
  ZOTJubEvalContextSimple context;
  outer->Eval(&context);
  // The inner call gives 1 + 2 = 3 and the outer one 3 + 4 = 7; the two share one evaluator, which
  // therefore counts two calls.
  EXPECT_EQ(ResultOf(outer), 7);
  EXPECT_EQ(plus.evaluator->calls, 2);
  EXPECT_EQ(context.CallDepth(), 0);

  ZOTVar<TestEvaluator> statement = ZOTMakeNew<TestEvaluator>();
  ZOTIJubSignature_var ifSig = MakeSignature({"if", ZOTIJubSignature::FunctionMode, {ZOTIJubArg::In}}, statement.get());
  ZOTIJubTerm_var nested = Call(plus.sig, {AsTerm(Const(5)), AsTerm(Const(5))});
  ZOTIJubTerm_var instr = Factory().CreateComposedInstr(ifSig, ZOTJubContext::IfThenDType);
  instr->AddSubExpr(nested);
  // The two calls made for outer are wiped, so the zeros expected from here on speak for the
  // instruction and for the skipped evaluation.
  plus.evaluator->calls = 0;
  instr->Eval(&context);
  EXPECT_EQ(statement->calls, 1);
  EXPECT_EQ(plus.evaluator->calls, 0) << "the statement evaluates its arguments itself";

  // A context that skips instructions: nothing runs.
  context.CallExit();
  outer->Eval(&context);
  EXPECT_EQ(plus.evaluator->calls, 0);
  context.CallUnexit();
}

// The operator decides from its first operand whether the second one is evaluated. The probe
// operand counts its own runs, so skipping it is observed directly and not deduced from the
// result.
TEST(CallTerms, AndOrShortCircuit) {
  struct Case { int op; bool first; bool secondRuns; };
  // An "and" stops on false and an "or" stops on true; the other two rows need the second operand.
  const Case cases[] = {{ZOTJubCppParseType::OpAnd, false, false}, {ZOTJubCppParseType::OpAnd, true, true},
                        {ZOTJubCppParseType::OpOr, true, false}, {ZOTJubCppParseType::OpOr, false, true}};
  for (const Case& c : cases) {
    // The name comes from the parser's string pool, so signature, expected text and parser share
    // one spelling of the operator.
    const ZOTUnicodeString& name = ZOTJubCppParseType::getStringsPool(c.op);
    Fixture op({name.c_str(), ZOTIJubSignature::OperatorMode, {ZOTIJubArg::In, ZOTIJubArg::In}, Boolean(), Boolean()},
               {});
    Fixture second({"probe", ZOTIJubSignature::FunctionMode, {}, Boolean(), Boolean()},
                   [](Args*, const ZOTIJubParm_var& r, const ZOTJubEvalContext*) { r->Valuate(ZOTJub::True); });
    // Built with CreateFctExprBool, where the other calls of these tests use CreateFctExpr or the
    // Call helper.
    ZOTIJubTerm_var term = Factory().CreateFctExprBool(op.sig);
    term->AddSubExpr(AsTerm(Factory().CreateConstant(ZOTJubUsrFactory::Current()->Bind(ZOTJub::FromBool(c.first)),
                                                     "", ZOTJub::False)));
    term->AddSubExpr(Call(second.sig, {}));
    ZOTJubEvalContextSimple context;
    term->Eval(&context);
    EXPECT_EQ(second.evaluator->calls, c.secondRuns ? 1 : 0) << name.c_str() << " " << c.first;
    // The evaluator of the operator runs once in all four rows, also when the second operand was
    // skipped. For false with "and", the probe runs 0 times and the operator once.
    EXPECT_EQ(op.evaluator->calls, 1);
    EXPECT_EQ(term->Show(), ZOTUnicodeString(c.first ? "true " : "false ") + name + " probe()");
  }
}

// The trace shows a call twice: first as written, then with the values of its variables. With x
// valued 3, f(x,2) becomes f(3,2) and its output is 5. A call without a returned type ends with a
// line saying there is no output.
TEST(CallTerms, TraceLinesWhenEvaluationTracesAreOne) {
  Fixture f({"f"});
  Fixture v({"v", ZOTIJubSignature::FunctionMode, {ZOTIJubArg::In}, Integer(), nullptr});
  ZOTIJubFvar_var x = Var("x");
  x->Valuate(ZOTJubUsrFactory::Current()->Bind(3));
  ZOTIJubTerm_var call = Call(f.sig, {AsTerm(x), AsTerm(Const(2))});
  ZOTIJubTerm_var voidCall = Call(v.sig, {AsTerm(x)});
  {
    // Declared inside its own block, so the setting covers these evaluations and the next block
    // starts with another value.
    EnvScope env(std::map<std::string, std::string>{{"JUB_EVAL_TRACES", "1"}});
    OutCapture out;
    call->Eval(nullptr);
    voidCall->Eval(nullptr);
    EXPECT_EQ(out.str(),
              "> solving: \n  f(x,2)\n> eval   : \n  f(3,2)\n< output   : 5\n\n"
              "> solving: \n  v(x)\n> eval   : \n  v(3)\n< no output   \n\n");
  }
  {
    EnvScope env(std::map<std::string, std::string>{{"JUB_EVAL_TRACES", "2"}});
    OutCapture out;
    call->Eval(nullptr);
    // A value of 2 prints nothing, so these lines depend on the variable being 1 and not on its
    // merely being set.
    EXPECT_EQ(out.str(), "");
  }
}

TEST(CallTerms, ErrorsPopTheCallFrame) {
  Fixture fails({"fails"}, [](Args*, const ZOTIJubParm_var&, const ZOTJubEvalContext* context) {
    // The frame of f is open before its arguments are evaluated, so the evaluator of the nested
    // call sees two frames: that of f and its own.
    EXPECT_EQ(ZOTJubEvalContextSimple::From(context)->CallDepth(), 2);
    ZOTRaiseError("ZOTParmCoreErrors", "Failing");
  });
  Fixture f({"f"});
  ZOTIJubTerm_var call = Call(f.sig, {Call(fails.sig, {AsTerm(Const(1))}), AsTerm(Const(2))});
  ZOTJubEvalContextSimple context;
  EXPECT_TRUE(Raised([&] { call->Eval(&context); }));
  EXPECT_EQ(context.CallDepth(), 0) << "every frame is popped";
  // The current function is asked from a static service and not from the context, so the empty
  // depth above does not cover it.
  EXPECT_EQ(ZOTJubExprServices::GetCurrentFunction(), "");
  EXPECT_TRUE(context.GetStackNames().IsEmpty());
}

TEST(CallTerms, DebugNodesAreClosedOnEveryExit) {
  // Taken before anything is evaluated, so the later checks hold whatever depth the test starts
  // at.
  const int depth = ZOTGoxErrorManager::Instance()->ScopeDepth();
  Fixture fails({"fails"}, [](Args*, const ZOTIJubParm_var&, const ZOTJubEvalContext*) {
    ZOTRaiseError("ZOTParmCoreErrors", "Failing");
  });
  Fixture f({"f"});
  ZOTJubEvalContextSimple context;
  const struct {
    const char* what;
    ZOTIJubTerm_var term;
    bool raises;
    // One line for each node, indented by its depth, with an exclamation mark after a node that
    // failed. A call that reaches its evaluator shows two nested nodes of its name. In the second
    // case f has a single one, because its argument fails before the inner node of f is opened.
    const char* tree;
  } cases[] = {
      {"the evaluator of the call itself fails", Call(fails.sig, {AsTerm(Const(1))}), true, "fails !\n  fails !\n"},
      // the enclosing call's node gets the message and ends too
      {"an argument fails", Call(f.sig, {Call(fails.sig, {AsTerm(Const(1))}), AsTerm(Const(2))}), true, "f ! \"Evaluation error\nEvaluation failed in fails(1). Cause: \"\n  fails !\n    fails !\n"},
      {"the call goes through", Call(f.sig, {AsTerm(Const(1)), AsTerm(Const(2))}), false, "f\n  f\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new recording for each case keeps the trees apart, although the three cases share one
    // context.
    DebugTreeRecording tree({&context});
    // Raised gives a null error when nothing was raised, so the negated test is true exactly when
    // the evaluation failed.
    EXPECT_EQ(!Raised([&] { c.term->Eval(&context); }).IsNull(), c.raises);
    EXPECT_TRUE(tree.Closed());
    EXPECT_TRUE(tree.Valid());
    EXPECT_EQ(ZOTGoxErrorManager::Instance()->ScopeDepth(), depth);
    EXPECT_EQ(tree.Text(), c.tree);
  }
}

// An execution controller that accepts every step.
class AcceptAll : public ZOTJubExecutionController {
public:
  ZOTJub::Boolean ValidExecutionStep(const ZOTIType_var&, const ZOTBaseUnknown_var&) override { return ZOTJub::True; }
  void RegisterExecutionStep(ZOTJubExecutionStep* step) override {
    ++opened;
    ZOTIType_var type;
    ZOTBaseUnknown_var source;
    step->GetSource(type, source);
    // Kept in order of registration; the test at level three relies on this to find the term, its
    // inputs and its result at 0, 1 and 2.
    sources.push_back(source);
  }
  std::vector<ZOTBaseUnknown_var> sources;
  void UnregisterExecutionStep(ZOTJubExecutionStep*) override { ++closed; }
  ZOTUnicodeString GetNewRegisterNotification() override { return "n"; }
  ZOTUnicodeString GetTrace() override { return ""; }
  void RazTrace() override {}
  int opened = 0, closed = 0;
};

TEST(CallTerms, ExecutionStepsAreClosedOnEveryExit) {
  ZOTVar<AcceptAll> controller = ZOTMakeNew<AcceptAll>();
  // The execution manager is static, so it records calls evaluated with a null context too, as
  // happens below.
  ZOTJubExecutionManagerInternal::Start(2, ZOTJubExecutionController_var(controller.get()));
  ZOTWibDebugServices::SetRelationsRecorded(1);
  Fixture fails({"fails"}, [](Args*, const ZOTIJubParm_var&, const ZOTJubEvalContext*) {
    ZOTRaiseError("ZOTParmCoreErrors", "Failing");
  });
  Fixture f({"f"});
  ZOTIJubTerm_var call = Call(f.sig, {Call(fails.sig, {AsTerm(Const(1))}), AsTerm(Const(2))});
  EXPECT_TRUE(Raised([&] { call->Eval(nullptr); }));
  ZOTJubExecutionStep* last = ZOTJubExecutionManagerInternal::CurrentStep();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->GetFather(), ZOTJubExecutionManagerInternal::RootStep());
  EXPECT_EQ(last->GetStatus(), ZOTJubExecutionStep::Ended) << "closed, although its evaluation failed";
  // Two calls are involved but one step is opened: f opens its own after its arguments have been
  // evaluated, and here the argument fails first.
  EXPECT_EQ(controller->opened, 1) << "the failing call's step";
  EXPECT_EQ(controller->closed, 1);
  ZOTIJubTerm_var ok = Call(f.sig, {AsTerm(Const(1)), AsTerm(Const(2))});
  ok->Eval(nullptr);
  // The counts go on from the failed evaluation, so the successful call adds one opened and one
  // closed step.
  EXPECT_EQ(controller->opened, 2);
  EXPECT_EQ(controller->closed, 2);
  // Recording and the step tree are static state; left in place, they would make later tests
  // record their evaluations as well.
  ZOTWibDebugServices::ResetForTests();
  ZOTJubExecutionManagerInternal::Flush();
}

TEST(CallTerms, InputsAndResultAreRecordedAtLevelThree) {
  ZOTVar<AcceptAll> controller = ZOTMakeNew<AcceptAll>();
  ZOTJubExecutionManagerInternal::Start(3, ZOTJubExecutionController_var(controller.get()));
  ZOTWibDebugServices::SetRelationsRecorded(1);
  Fixture f({"f"});
  ZOTIJubFvar_var x = Factory().CreateFormalVar(Integer(), "x", ZOTJub::True);
  x->Valuate(ZOTJubUsrFactory::Current()->Bind(4));
  Call(f.sig, {AsTerm(x), AsTerm(Const(2))})->Eval(nullptr);
  // Checked with ASSERT because the next lines read sources at 1 and 2.
  ASSERT_EQ(controller->sources.size(), 3u) << "the term, its inputs, its result";
  EXPECT_EQ(controller->closed, 3);
  auto* inputs = dynamic_cast<ZOTJubDebugInfoExt*>(controller->sources[1].get());
  auto* result = dynamic_cast<ZOTJubDebugInfoExt*>(controller->sources[2].get());
  ASSERT_TRUE(inputs && result);
  // The inputs list names the variable x with its value; the constant 2 does not appear.
  EXPECT_EQ(inputs->GetText(), "x = 4<BR>");
  EXPECT_TRUE(result->GetText().Contains("6\n"));
  // Titled and worded by the debug-info catalog.
  EXPECT_EQ(inputs->GetTitle().ConvertToUTF8(), "Inputs");
  EXPECT_EQ(result->GetTitle().ConvertToUTF8(), "Result");
  // The evaluator adds its arguments, 4 + 2 = 6, and the type shown is that of the result.
  EXPECT_EQ(result->GetText().ConvertToUTF8(), "Value: 6\nType: Integer\n");
  ZOTWibDebugServices::ResetForTests();
  ZOTJubExecutionManagerInternal::Flush();
}

// A result can be set without evaluating the call, so the evaluator's count is still 0 when the
// term is cleaned. After Clean, the term has no signature and Eval returns without running
// anything.
TEST(CallTerms, VariablesResultsAndClean) {
  Fixture f({"f"});
  Fixture v({"v", ZOTIJubSignature::FunctionMode, {ZOTIJubArg::In}, Integer(), nullptr});
  ZOTIJubTerm_var call = Call(f.sig, {AsTerm(Const(1)), AsTerm(Const(2))});
  call->SetResult(ZOTJubUsrFactory::Current()->Bind(9));
  EXPECT_EQ(ResultOf(call), 9);
  ZOTIJubTerm_var voidCall = Call(v.sig, {AsTerm(Const(1))});
  voidCall->SetResult(ZOTJubUsrFactory::Current()->Bind(9));
  EXPECT_FALSE(voidCall->Result()->IsSet()) << "a void call takes no value";
  EXPECT_TRUE(call->CheckMagnitude(nullptr));
  call->Clean();
  EXPECT_FALSE(call->Signature());
  call->Eval(nullptr);
  EXPECT_EQ(f.evaluator->calls, 0);
  EXPECT_FALSE(call->CheckMagnitude(nullptr));
}

}  // namespace

namespace {

// What an evaluator found of a call term's shape holds for that evaluator alone, and goes as
// soon as the structure of term trees changes or the term is given another signature.
TEST(CallTerms, AShapeMarkGoesWithAStructureChangeOrAnotherSignature) {
  Fixture plus({"+", ZOTIJubSignature::OperatorMode});
  Fixture minus({"-", ZOTIJubSignature::OperatorMode});
  ZOTIJubTerm_var call = Call(plus.sig, {AsTerm(Const(1)), AsTerm(Const(2))});
  // A plain pointer into the object that call holds; call stays in scope to the end of the test
  // and keeps it usable.
  ZOTJubFctExpr* term = ZOTJubFctExprImpl(call.get());
  ASSERT_NE(term, nullptr);
  // These serve by their addresses: two stand for different evaluators and one for what was found.
  // Their values are not read.
  int evaluator = 0, other = 0, mark = 0;
  EXPECT_EQ(term->ShapeMark(&evaluator), nullptr) << "nothing found yet";
  term->SetShapeMark(&evaluator, &mark);
  EXPECT_EQ(term->ShapeMark(&evaluator), &mark);
  EXPECT_EQ(term->ShapeMark(&other), nullptr) << "another evaluator found nothing";

  Call(plus.sig, {AsTerm(Const(3)), AsTerm(Const(4))});   // another tree is built
  EXPECT_EQ(term->ShapeMark(&evaluator), nullptr) << "the structure changed";

  // Marked again before each further cause is tried. Otherwise the mark would already be gone, and
  // a null answer would say nothing about the new signature or, below, about Clean.
  term->SetShapeMark(&evaluator, &mark);
  term->SetPrototype(minus.sig);
  EXPECT_EQ(term->ShapeMark(&evaluator), nullptr) << "another signature";
  term->SetShapeMark(&evaluator, &mark);
  term->Clean();
  EXPECT_EQ(term->ShapeMark(&evaluator), nullptr) << "a cleaned term";
}

}  // namespace
