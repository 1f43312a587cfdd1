// Evaluation of call trees built through the expression factory (no parser): a balanced tree
// of "+" calls over integer constants and one variable, and a single call.
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubEvaluatorFct.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubSignature.h"
#include "ZOTJubUsrFactory.h"
#include "ZOTParmDictionary.h"

#include <benchmark/benchmark.h>

namespace {

// The list counts from 1. An argument that is no parameter, or has no value, adds nothing to the
// sum, and a null result drops the sum.
void Add(ZOTListValZOTBaseUnknown_var* args, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
  int sum = 0;
  for (int i = 1; i <= args->Size(); ++i) {
    ZOTIJubParm_var p((*args)[i]);
    if (p && p->Value()) sum += p->Value()->AsInteger();
  }
  if (result) result->Valuate(sum);
}

// One "+" signature and one variable x, both made in the constructor, are shared by the calls and
// variable leaves that Build makes.
struct Tree {
  ZOTJubExprFactory& factory = ZOTJubExprFactory::Current();
  ZOTVar<ZOTJubEvaluatorFct> evaluator = ZOTMakeNew<ZOTJubEvaluatorFct>(Add);
  ZOTIJubSignature_var plus;
  ZOTIJubFvar_var x;

  Tree() {
    ZOTIJubType_var integer = ZOTParmDictionary::IntegerType;
    ZOTVar<ZOTJubSignature> sig = ZOTMakeNew<ZOTJubSignature>(
        ZOTIJubType_var(ZOTJubContext::FunctionType), "+",
        ZOTIJubEvalFunction_var(static_cast<ZOTBaseUnknown*>(evaluator.get())));
    sig->AddArgument(factory.CreateArg(integer, "a1", ZOTIJubArg::In));
    sig->AddArgument(factory.CreateArg(integer, "a2", ZOTIJubArg::In));
    sig->SetReturnedArg(factory.CreateArg(integer, "rc", ZOTIJubArg::Out));
    sig->SetNotation(ZOTIJubSignature::OperatorMode);
    plus = ZOTIJubSignature_var(sig.get());
    x = factory.CreateFormalVar(integer, "x", ZOTJub::False);
    x->Valuate(ZOTJubUsrFactory::Current()->Bind(1));
  }
  // A balanced tree with leaves leaves (every fourth one the variable x).
  ZOTIJubTerm_var Build(int leaves, int& next) {
    // leaves must be at least 1: 0 would split into 0 and 0 and recurse without end.
    if (leaves == 1) {
      int n = next++;
      // Leaves 0, 4, 8 and so on are the same x, so a new value for x would reach them all.
      if (n % 4 == 0) return ZOTIJubTerm_var(x);
      return ZOTIJubTerm_var(factory.CreateConstant(ZOTJubUsrFactory::Current()->Bind(n), "", ZOTJub::False));
    }
    ZOTIJubTerm_var call = factory.CreateFctExpr(plus, ZOTJubContext::FunctionnalExprType, 0);
    call->AddSubExpr(Build(leaves / 2, next));
    // The second half takes the odd leaf: 5 splits into 2 and 3. next runs on from the first half,
    // so leaves are numbered left to right.
    call->AddSubExpr(Build(leaves - leaves / 2, next));
    return call;
  }
};

void BM_CallTree(benchmark::State& state) {
  Tree tree;
  int next = 0;
  ZOTIJubTerm_var root = tree.Build(static_cast<int>(state.range(0)), next);
  ZOTJubEvalContextSimple context;
  for (auto _ : state) {
    root->Eval(&context);
    benchmark::DoNotOptimize(root->Result().get());
  }
  // Each "+" joins two subtrees, so 64 leaves need 63 calls.
  state.SetItemsProcessed(state.iterations() * (state.range(0) - 1));   // calls per evaluation
}
BENCHMARK(BM_CallTree)->Arg(2)->Arg(64)->Arg(1024);

void BM_SingleCallWithoutContext(benchmark::State& state) {
  Tree tree;
  // Starting at 1 makes the leaves the constants 1 and 2; starting at 0 would make the first one
  // x.
  int next = 1;
  ZOTIJubTerm_var call = tree.Build(2, next);
  for (auto _ : state) call->Eval(nullptr);
}
BENCHMARK(BM_SingleCallWithoutContext);

}  // namespace
