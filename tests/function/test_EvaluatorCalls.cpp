// The user-function, reusable-function and statement evaluators.
#include "EvaluatorTestSupport.h"

#include "ZOTGoxEvaluationError.h"
#include "ZOTJubEvaluatorExp.h"
#include "ZOTJubEvaluatorFct.h"
#include "ZOTJubRaiseExc.h"

#include <memory>

using namespace zot_eval_test;

namespace {

// A procedure term as a user function's body is one: formal variables (the arguments, then
// "ToReturn" when there is one), a first sub-expression whose result is the returned value, and
// a body evaluated by Eval.
class TestProc : public ZOTJubTerm {
public:
  // The order of vars matters: the formal variables keep it in vars_, so a position there is the
  // position used to bind an argument. The first sub-expression is stored apart from body_,
  // because the returned value is read from it while Eval runs the body.
  TestProc(std::vector<ZOTIJubFvar_var> vars, ZOTIJubTerm_var first, ZOTIJubTerm_var body)
      : ZOTJubTerm(ZOTJubContext::ProgramType, "proc"), body_(std::move(body)) {
    for (auto& v : vars) vars_.Append(ZOTBaseUnknown_var(v));
    subs_.Append(first);
  }
  ZOTIJubArg_var ReturnedArg() override { return body_->ReturnedArg(); }
  ZOTIJubParm_var Result() override { return body_->Result(); }
  ZOTIJubFvar_var OutVar() override { return body_->OutVar(); }
  ZOTUnicodeString Content() override { return body_->Content(); }
  ZOTJubStream& Gen(ZOTJubStream& s, const ZOTIParmPublisher_var& p) override { return body_->Gen(s, p); }
  // The requested mode is handed back unchanged, so this double accepts a variable in whatever
  // mode is asked for.
  ZOTIJubArg::Mode CheckMode(const ZOTIJubFvar_var&, ZOTIJubArg::Mode m) override { return m; }
  void AddVars(const ZOTIJubTerm_var&) override {}
  void Add(const ZOTIJubFvar_var&) override {}
  // The list stays a member of the term; callers get a pointer into it, unlike Interface(), which
  // builds a new list.
  ZOTListValZOTBaseUnknown_var* FormalVars() override { return &vars_; }
  ZOTListValZOTIJubTerm_var* SubExpressions() override { return &subs_; }
  // The index given here counts from 0 while the list counts from 1, so GetSubExpr(0) reads
  // subs_[1], the term holding the returned value.
  ZOTIJubTerm_var GetSubExpr(int i) override { return subs_[i + 1]; }
  // A new list is allocated at each call and not kept here, so it passes to the caller. It holds
  // the parameters the variables are bound to at that moment; a later rebinding does not show in
  // it.
  ZOTListValZOTBaseUnknown_var* Interface() override {
    auto* list = new ZOTListValZOTBaseUnknown_var;
    for (auto& v : vars_) list->Append(ZOTBaseUnknown_var(ZOTIJubFvar_var(v)->Result()));
    return list;
  }
  void Eval(const ZOTJubEvalContext* context) override { body_->Eval(context); }
  // The first formal variable answers for the whole procedure. That holds because the layer
  // operations below go through ForAll and keep the variables in step; it also requires at least
  // one variable.
  int Layers() override { return ZOTIJubFvar_var(vars_[1])->Layers(); }
  int CurrentLayer() override { return ZOTIJubFvar_var(vars_[1])->CurrentLayer(); }
  void NewLayer(int n) override { ForAll([n](const ZOTIJubFvar_var& v) { v->NewLayer(n); }); }
  void RemoveLayer(int n) override { ForAll([n](const ZOTIJubFvar_var& v) { v->RemoveLayer(n); }); }
  void SelectLayer(int n) override { ForAll([n](const ZOTIJubFvar_var& v) { v->SelectLayer(n); }); }
  void DeleteLayers() override { ForAll([](const ZOTIJubFvar_var& v) { v->DeleteLayers(); }); }

private:
  template <class Op>
  void ForAll(Op op) {
    // The list stores plain unknowns, so each entry is converted back to a formal variable before
    // the operation is applied.
    for (auto& v : vars_) op(ZOTIJubFvar_var(v));
  }
  ZOTIJubTerm_var body_;
  ZOTListValZOTBaseUnknown_var vars_;
  ZOTListValZOTIJubTerm_var subs_;
};

ZOTIJubFvar_var ArgVar(const char* name) {
  return Factory().CreateFormalVar(Factory().CreateArg(Integer(), name, ZOTIJubArg::In), 1, name);
}

// Each call makes a separate parameter, so tests can tell two of them apart by pointer even when
// their values are equal.
ZOTIJubParm_var IntParm(int value) {
  ZOTIJubParm_var p = Factory().CreateParm(Integer(), "p", 0);
  p->Valuate(value);
  return p;
}

// f(a, b) = a + b, written into "ToReturn".
struct UserFunction {
  // These variables are initialised before the constructor body runs, which uses them to build the
  // body term and the procedure.
  ZOTIJubFvar_var a = ArgVar("a"), b = ArgVar("b");
  ZOTIJubFvar_var toReturn = Factory().CreateFormalVar(Factory().CreateArg(Integer(), "ToReturn", ZOTIJubArg::Out), 1,
                                                       "ToReturn");
  ZOTVar<TestEvaluator> plus;
  ZOTIJubSignature_var plusSig;
  ZOTIJubTerm_var body;
  ZOTVar<TestProc> proc;
  ZOTIJubEvaluator_var evaluator;
  ZOTJubEvaluatorExp* exp;

  UserFunction() {
    // The lambda captures this handle by value, so it keeps its own hold on the variable and does
    // not depend on the address of the fixture.
    ZOTIJubFvar_var out = toReturn;
    plus = ZOTMakeNew<TestEvaluator>([out](Args* args, const ZOTIJubParm_var& result, const ZOTJubEvalContext* c) {
      // Sum has to run first: it fills result, and the next line copies that value into
      // "ToReturn". With 2 and 5, result becomes 7 and then so does "ToReturn".
      Sum()(args, result, c);
      out->Valuate(result->Value());
    });
    plusSig = MakeSignature({"+", ZOTIJubSignature::OperatorMode}, plus.get());
    body = Call(plusSig, {AsTerm(a), AsTerm(b)});
    // toReturn appears twice on purpose: as the last formal variable, where it can be bound, and
    // as the first sub-expression, where the returned value is read.
    proc = ZOTMakeNew<TestProc>(std::vector<ZOTIJubFvar_var>{a, b, toReturn}, AsTerm(toReturn), body);
    evaluator = Factory().CreateEvaluator(proc.get());
    // exp is a plain pointer to the object held by evaluator, so it is valid only as long as that
    // member keeps it.
    exp = dynamic_cast<ZOTJubEvaluatorExp*>(evaluator.get());
    exp->SetWithToReturn(true);
  }
};

TEST(EvaluatorExp, BindsTheArgumentsAndToReturnThenGivesTheListBack) {
  UserFunction f;
  ASSERT_TRUE(f.exp);
  EXPECT_TRUE(f.exp->IsRunnable());
  // The count includes "ToReturn" next to a and b, although a caller passes two arguments.
  EXPECT_EQ(f.exp->ParmNumber(), 3);
  Args args;
  ZOTIJubParm_var p1 = IntParm(2), p2 = IntParm(5);
  args.Append(ZOTBaseUnknown_var(p1));
  args.Append(ZOTBaseUnknown_var(p2));
  ZOTIJubParm_var result = Factory().CreateParm(Integer(), "r", 0);
  f.exp->Do(&args, result, nullptr);
  EXPECT_EQ(result->Value()->AsInteger(), 7);
  // Three variables were served from a list of two, so whatever was added for the run must be gone
  // again afterwards.
  EXPECT_EQ(args.Size(), 2);
  EXPECT_EQ(f.a->Result().get(), p1.get()) << "the caller's parameter is bound, not copied";

  // Without a result the body runs and nothing is written.
  f.plus->calls = 0;
  // The counter was reset just before, so the single call counted next belongs to this run without
  // a result.
  f.exp->Do(&args, nullptr, nullptr);
  EXPECT_EQ(f.plus->calls, 1);

  // A call term reaches it through the sub-function evaluator of its signature, which runs the
  // user function's own signature.
  ZOTVar<ZOTJubSignature> body = ZOTMakeNew<ZOTJubSignature>(ZOTIJubType_var(ZOTJubContext::FunctionType), "f",
                                                            ZOTIJubEvalFunction_var(f.evaluator));
  body->AddArgument(Factory().CreateArg(Integer(), "a", ZOTIJubArg::In));
  body->AddArgument(Factory().CreateArg(Integer(), "b", ZOTIJubArg::In));
  ZOTVar<ZOTJubEvaluatorSubFunction> road = ZOTMakeNew<ZOTJubEvaluatorSubFunction>(ZOTIJubFunction_var(body.get()));
  ZOTIJubSignature_var fSig = MakeSignature({"f"}, road.get());
  // The evaluation goes from this term to fSig, then road, then the body signature and the user
  // function's evaluator, which adds 20 and 22 to give 42.
  ZOTIJubTerm_var call = Call(fSig, {AsTerm(Const(20)), AsTerm(Const(22))});
  ZOTJubEvalContextSimple context;
  call->Eval(&context);
  EXPECT_EQ(ResultOf(call), 42);
  road->Clean();
  EXPECT_FALSE(road->Function());
}

TEST(EvaluatorExp, WrongArgumentCountsAndPush) {
  UserFunction f;
  f.exp->SetWithToReturn(false);
  // The parameter bound before the failing call is kept so that a partial binding would show as a
  // changed pointer.
  ZOTIJubParm_var before = f.a->Result();
  Args four;
  // Four is one more than the three formal variables, so the list cannot fit even if "ToReturn"
  // took an argument.
  for (int i = 0; i < 4; ++i) four.Append(ZOTBaseUnknown_var(IntParm(i)));
  ZOTError_var error = Raised([&] { f.exp->SetParameters(&four); });
  auto* raised = dynamic_cast<ZOTJubRaisedException*>(error.get());
  ASSERT_TRUE(raised);
  EXPECT_EQ(raised->GetKind(), ZOTJubRaisedException::BoundError);
  EXPECT_EQ(f.a->Result().get(), before.get()) << "nothing is bound";
  // Positions count from 0 to 2 for the three variables; -1 and 3 are the nearest values outside
  // on either side.
  for (int index : {-1, 3}) {
    ZOTError_var e = Raised([&] { f.exp->Assign(index, IntParm(1)); });
    auto* r = dynamic_cast<ZOTJubRaisedException*>(e.get());
    ASSERT_TRUE(r) << index;
    EXPECT_EQ(r->GetKind(), ZOTJubRaisedException::BoundError);
  }
  ZOTIJubParm_var p = IntParm(9);
  f.exp->Assign(1, p);
  EXPECT_EQ(f.b->Result().get(), p.get());
  EXPECT_EQ(f.exp->GetParm(1).get(), p.get());
  ZOTError_var push = Raised([&] { f.exp->Push(p); });
  auto* r = dynamic_cast<ZOTJubRaisedException*>(push.get());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetKind(), ZOTJubRaisedException::InvalidType);
  EXPECT_TRUE(Raised([] { ZOTMakeNew<ZOTJubEvaluatorExp>(nullptr); }));
}

TEST(EvaluatorExp, RecursionLayersActOnTheProcedure) {
  UserFunction f;
  f.a->Valuate(ZOTJubUsrFactory::Current()->Bind(1));
  // Layers count from 0: the first call works on layer 0, so this opens layer 1 and makes two
  // layers in total.
  f.exp->NewLayer(f.exp->CurrentLayer() + 1);
  EXPECT_EQ(f.exp->Layers(), 2);
  EXPECT_EQ(f.exp->CurrentLayer(), 1);
  EXPECT_FALSE(f.a->IsSet()) << "the recursive call has values of its own";
  f.a->Valuate(ZOTJubUsrFactory::Current()->Bind(2));
  f.exp->NewLayer(f.exp->CurrentLayer() + 1);
  EXPECT_EQ(f.exp->Layers(), 3);
  // Layers are removed from the innermost outwards, 2 before 1, which leaves layer 0 with the
  // value 1 set at the start.
  f.exp->RemoveLayer(2);
  f.exp->RemoveLayer(1);
  EXPECT_EQ(f.exp->Layers(), 1);
  EXPECT_EQ(f.a->Value()->AsInteger(), 1) << "the caller's value is there again";
}

// A reusable function (a, b, c) whose first optional argument is c, with default 10.
struct Reusable {
  ZOTVar<TestEvaluator> run;
  ZOTVar<ZOTJubSignature> sig;
  ZOTVar<ZOTJubEvaluatorSubFunction> evaluator;
  // Number of arguments the function itself received in its last run, which can exceed what the
  // caller passed once defaults are filled in.
  int given = 0;
  // The rank counts from 1, so 3 designates c. The lambda below captures this, so the object must
  // stay where it was built.
  explicit Reusable(int optionalRank) {
    run = ZOTMakeNew<TestEvaluator>([this](Args* args, const ZOTIJubParm_var& r, const ZOTJubEvalContext* c) {
      given = args->Size();
      Sum()(args, r, c);
    });
    sig = ZOTMakeNew<ZOTJubSignature>(ZOTIJubType_var(ZOTJubContext::FunctionType), "reuse",
                                      EvalFunctionOf(run.get()));
    sig->AddArgument(Factory().CreateArg(Integer(), "a", ZOTIJubArg::In));
    sig->AddArgument(Factory().CreateArg(Integer(), "b", ZOTIJubArg::In));
    sig->AddArgument(Factory().CreateArgWithValue(Integer(), "c", ZOTIJubArg::In, IntParm(10)));
    sig->SetRankOfOptionalArguments(optionalRank);
    evaluator = ZOTMakeNew<ZOTJubEvaluatorSubFunction>(ZOTIJubFunction_var(sig.get()));
  }
  // An error raised by the call is returned instead of unwinding; an empty handle means the call
  // went through.
  ZOTError_var Do(Args& args, const ZOTIJubParm_var& result) {
    return Raised([&] { evaluator->Do(&args, result, nullptr); });
  }
};

TEST(EvaluatorSubFunction, CompletesOptionalArguments) {
  Reusable f(3);
  Args args;
  args.Append(ZOTBaseUnknown_var(IntParm(1)));
  args.Append(ZOTBaseUnknown_var(IntParm(2)));
  ZOTIJubParm_var result = Factory().CreateParm(Integer(), "r", 0);
  EXPECT_FALSE(f.Do(args, result));
  EXPECT_EQ(f.given, 3);
  // 1 and 2 come from the caller and 10 is the default of c, hence 13.
  EXPECT_EQ(result->Value()->AsInteger(), 13);
  EXPECT_EQ(args.Size(), 2) << "the caller's list is given back";
}

TEST(EvaluatorSubFunction, CallsThatDoNotFitTheSignatureAreRefused) {
  struct Case { int rank; int count; };
  // 1 or 4 arguments with c optional; 2 arguments when nothing is optional.
  for (Case c : {Case{3, 1}, Case{3, 4}, Case{0, 2}}) {
    // A new function for each case starts its call counter at zero, so the check that it did not
    // run stands for that case alone.
    Reusable f(c.rank);
    Args args;
    for (int i = 0; i < c.count; ++i) args.Append(ZOTBaseUnknown_var(IntParm(i)));
    ZOTError_var error = f.Do(args, nullptr);
    ASSERT_TRUE(error) << c.rank << " " << c.count;
    EXPECT_EQ(error->GetKey().str(), "ReusableFunctionSignatureChanged");
    ASSERT_FALSE(error->GetParameters().empty());
    EXPECT_EQ(error->GetParameters()[0], "reuse");
    EXPECT_EQ(f.run->calls, 0) << "the function does not run";
    EXPECT_EQ(args.Size(), c.count);
  }
}

// "if" that evaluates its second sub-term only when the first yields true.
ZOTIJubInst_var IfStatement(const ZOTIJubEvalTerm_var& evaluator, const ZOTJubEvalContext* context) {
  // The condition must be evaluated before its parameter is read on the next line. Sub-terms count
  // from 0 here.
  evaluator->EvalSubTerm(0, context);
  ZOTIJubParm_var condition = evaluator->GetSubTermParm(0);
  // A missing second sub-term, a missing parameter and a parameter without value all count as "not
  // true", and are tested before the value is read as a Boolean.
  if (evaluator->NbTerms() > 1 && condition && condition->Value() && condition->Value()->AsBoolean())
    evaluator->EvalSubTerm(1, context);
  return nullptr;
}

ZOTIJubInst_var Seven(const ZOTIJubEvalTerm_var&, const ZOTJubEvalContext*) {
  return ZOTJubUsrFactory::Current()->Bind(7);
}

TEST(EvaluatorSubTerm, StatementsEvaluateTheirSubTermsThemselves) {
  ZOTVar<ZOTJubEvaluatorSubTerm> ifEval = ZOTMakeNew<ZOTJubEvaluatorSubTerm>(IfStatement);
  ZOTIJubSignature_var ifSig = MakeSignature({"if", ZOTIJubSignature::FunctionMode, {ZOTIJubArg::In, ZOTIJubArg::In}, Boolean(), nullptr}, ifEval.get());
  ZOTVar<TestEvaluator> probe = ZOTMakeNew<TestEvaluator>();
  ZOTIJubSignature_var probeSig = MakeSignature({"probe", ZOTIJubSignature::FunctionMode, {}, Integer(), Integer()}, probe.get());
  for (bool condition : {false, true}) {
    // Sub-terms are added in the order IfStatement reads them: the condition as 0, the probe as 1.
    ZOTIJubTerm_var term = Factory().CreateComposedInstr(ifSig, ZOTJubContext::IfThenDType);
    term->AddSubExpr(AsTerm(Factory().CreateConstant(ZOTJubUsrFactory::Current()->Bind(ZOTJub::FromBool(condition)), "",
                                                     ZOTJub::False)));
    term->AddSubExpr(Call(probeSig, {}));
    // The probe is shared by both passes, so its counter is cleared to measure this one alone.
    probe->calls = 0;
    ZOTJubEvalContextSimple context;
    term->Eval(&context);
    EXPECT_EQ(probe->calls, condition ? 1 : 0);
    EXPECT_EQ(context.CallDepth(), 0);
  }
  // The same evaluator has just served two terms, so this also shows that it does not hold on to
  // the last one.
  EXPECT_TRUE(Raised([&] { ifEval->GetSubTermParm(0); })) << "outside a call there is no term";

  // A statement's value goes to the result; a statement without value leaves it.
  ZOTVar<ZOTJubEvaluatorSubTerm> seven = ZOTMakeNew<ZOTJubEvaluatorSubTerm>(Seven);
  // Starting from 1 makes the change to 7 visible. That 7 is then the starting value for the
  // statement without value, so the two runs depend on this order.
  ZOTIJubParm_var result = IntParm(1);
  seven->Do(nullptr, result, nullptr);
  EXPECT_EQ(result->Value()->AsInteger(), 7);
  ZOTVar<ZOTJubEvaluatorSubTerm> none = ZOTMakeNew<ZOTJubEvaluatorSubTerm>(
      [](const ZOTIJubEvalTerm_var&, const ZOTJubEvalContext*) -> ZOTIJubInst_var { return nullptr; });
  none->Do(nullptr, result, nullptr);
  EXPECT_EQ(result->Value()->AsInteger(), 7);
}

}  // namespace
