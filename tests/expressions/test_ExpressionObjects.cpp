// Expression objects over in-memory storages, with term trees built through the factories (the
// parser's work done by hand): linking, evaluation with arguments, the nesting limit, recursion
// through value layers, checks, programs with a loop, and the program file.
#include "../function/EvaluatorTestSupport.h"

#include "ZOTFatalError.h"
#include "ZOTJubCheckFeat.h"
#include "ZOTJubExpressionBase.h"
#include "ZOTJubExpressionFeat.h"
#include "ZOTJubEvaluatorExp.h"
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

ZOTIJubParm_var Parm(const ZOTIJubType_var& type, const char* name) {
  return ZOTIJubParm_var(ZOTMakeNew<ZOTJubParm>(type, ZOTUnicodeString(name)).get());
}

double RealOf(const ZOTIJubParm_var& p) { return p && p->Value() ? p->Value()->AsReal() : -9999.0; }

// The procedure term of a user function over sig whose body makeBody builds from the
// procedure's formal variables; its signature evaluates it (as the term factory's builders do).
ZOTIJubTerm_var UserProcedure(const ZOTIJubSignature_var& sig, const ZOTIJubType_var& kind, const char* text,
                              const std::function<ZOTIJubTerm_var(const ZOTIJubTerm_var&)>& makeBody) {
  ZOTIJubTerm_var proc = Factory().CreateProcedure(sig, kind, 1);
  proc->AddSubExpr(makeBody(proc));
  auto* term = dynamic_cast<ZOTJubTerm*>(proc->GetImpl(1));
  ZOTIJubEvaluator_var evaluator = Factory().CreateEvaluator(term);
  auto* procedure = dynamic_cast<ZOTJubProc*>(proc->GetImpl(1));
  // The returned value is the body's result bound as "ToReturn".
  dynamic_cast<ZOTJubEvaluatorExp*>(evaluator->GetImpl(1))->SetWithToReturn(procedure->HasToReturn());
  dynamic_cast<ZOTJubSignature*>(sig->GetImpl(1))->SetEvaluator(ZOTIJubEvalFunction_var(ZOTBaseUnknown_var(evaluator)));
  procedure->SetText(text);
  return proc;
}

ZOTIJubTerm_var Fvar(const ZOTIJubTerm_var& proc, int position) {
  return ZOTIJubTerm_var(ZOTIJubFvar_var((*proc->FormalVars())[position]));
}

template <class Storage>
ZOTIJubExpression_var NewExpression(const char* name, const char* params = "", const char* body = "",
                                    const char* comment = "") {
  auto storage = ZOTMakeNew<Storage>(name, params, body, comment);
  ZOTIJubExpression_var expression;
  expression = ZOTBaseUnknown_var(storage.get());
  return expression;
}

ZOTJubExpressionFeat* Feat(const ZOTIJubExpression_var& e) { return ZOTJubExpressionFeat::Of(e.get()); }

class ExpressionObjects : public ::testing::Test {
protected:
  void SetUp() override { ZOTGoxErrorManager::ResetForTests(); }
  void TearDown() override {
    ZOTGoxErrorManager::ResetForTests();
    ZOTJubExprFactory::Current().EvaluationTrace(0);
  }
  std::vector<ZOTVar<TestEvaluator>> evaluators;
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
  ZOTIJubSignature_var calc = Helper("calc", {ZOTIJubArg::In, ZOTIJubArg::Out, ZOTIJubArg::InOut}, Real(), Real(),
                                     [](Args* args, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
                                       const double a = RealOf(ZOTIJubParm_var((*args)[1]));
                                       ZOTIJubParm_var((*args)[2])->Valuate(2 * a);
                                       ZOTIJubParm_var c((*args)[3]);
                                       c->Valuate(RealOf(c) + a);
                                       result->Valuate(a + 1);
                                     });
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
  ASSERT_EQ(f->Replace(proc), S_OK);
  EXPECT_EQ(f->SignatureAsString(), "(a :  #In Real,b :  #Out Real,c :  #InOut Real) : Real\n");
  EXPECT_EQ(f->Body(), "calc (a, b, c)");
  EXPECT_EQ(f->Signature()->Name(), "f");
  EXPECT_TRUE(f->CanBeEvaluated());
  EXPECT_TRUE(f->CanBeEdited());
  EXPECT_FALSE(f->IsBroken());

  ZOTIJubParm_var a = Parm(Real(), "a"), b = Parm(Real(), "b"), c = Parm(Real(), "c"), out = Parm(Real(), "out");
  a->Valuate(3.0);
  c->Valuate(10.0);
  ZOTListValZOTBaseUnknown_var inputs;
  for (auto& p : {a, b, c}) inputs.Append(ZOTBaseUnknown_var(p));
  ZOTIJubFunction_var function;
  function = ZOTBaseUnknown_var(f);
  ASSERT_TRUE(function);
  function->Run(&inputs, out, &context);
  EXPECT_EQ(RealOf(out), 4.0);
  EXPECT_EQ(RealOf(b), 6.0);
  EXPECT_EQ(RealOf(c), 13.0);
  EXPECT_EQ(Feat(f)->EvaluationCount(), 0);

  // The evaluator interface: pushed arguments, then Evaluate and Result.
  ZOTIJubEvaluator_var evaluator;
  evaluator = ZOTBaseUnknown_var(f);
  ASSERT_TRUE(evaluator);
  a->Valuate(1.0);
  for (auto& p : {a, b, c}) evaluator->Push(p);
  EXPECT_EQ(Feat(f)->PushedCount(), 3);
  evaluator->Evaluate(nullptr);
  EXPECT_EQ(RealOf(evaluator->Result()), 2.0);
  EXPECT_EQ(RealOf(c), 14.0);
  evaluator->Clear();
  EXPECT_EQ(Feat(f)->PushedCount(), 0);
}
}  // namespace
