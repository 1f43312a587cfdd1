// Procedure, block, control and attribute terms built through the factories: formal variables
// and "ToReturn", value layers and recursion, the unit check, block locals, control statements
// through real statement terms, and attribute reads and writes through the attribute signature.
#include "../function/EvaluatorTestSupport.h"

#include "ZOTGoxErrorManager.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTJubClause.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubMethodFactory.h"
#include "ZOTJubParmAttr.h"
#include "ZOTJubProc.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubSharedServices.h"

#include <memory>
#include <tuple>

using namespace zot_eval_test;

namespace {

ZOTIJubType_var Real() { return ZOTParmDictionary::RealType; }

ZOTIJubParm_var IntParm(int value) { return ZOTJubVolatileParmFactory::Instance()->CreateInteger("i", value); }

// The arguments are appended in the order given, all of them as In. That order fixes the positions
// of the formal variables of a procedure built from the signature.
ZOTIJubSignature_var Function(const char* name, std::vector<std::pair<const char*, ZOTIJubType_var>> args,
                              const ZOTIJubType_var& returned) {
  ZOTIJubSignature_var sig = ZOTJubMethodFactory::Instance().CreateFunction(name, returned);
  for (auto& [argName, type] : args) sig->AddArgument(Factory().CreateArg(type, argName, ZOTIJubArg::In));
  return sig;
}

// Positions count from 1 and follow the arguments; when the function returns something, "ToReturn"
// comes after the last of them.
ZOTIJubFvar_var FormalVar(const ZOTIJubTerm_var& proc, int position) {
  return ZOTIJubFvar_var((*proc->FormalVars())[position]);
}

ZOTIJubTerm_var Procedure(const ZOTIJubSignature_var& sig) {
  return Factory().CreateProcedure(sig, ZOTJubContext::RelationExpFctType, 1);
}

TEST(Procedure, OneVariablePerArgumentAndToReturn) {
  ZOTIJubTerm_var proc = Procedure(Function("f", {{"a", Real()}, {"b", ZOTParmDictionary::LengthType}}, Real()));
  ASSERT_EQ(proc->FormalVars()->Size(), 3);
  EXPECT_EQ(FormalVar(proc, 1)->Name(), "a");
  EXPECT_EQ(FormalVar(proc, 2)->Name(), "b");
  EXPECT_EQ(FormalVar(proc, 3)->Name(), "ToReturn");
  // The out variable is not a separate variable: it has the same implementation as the last formal
  // variable, so writing "ToReturn" sets the procedure's result.
  EXPECT_EQ(proc->OutVar()->GetImpl(1), FormalVar(proc, 3)->GetImpl(1));
  // The caller owns the list that Interface() returns, hence the unique_ptr. FormalVars() is used
  // without taking ownership.
  std::unique_ptr<ZOTListValZOTBaseUnknown_var> parameters(proc->Interface());
  ASSERT_EQ(parameters->Size(), 3);
  EXPECT_EQ((*parameters)[3].get(), ZOTBaseUnknown_var(FormalVar(proc, 3)->Result()).get());

  // With the void type there is no "ToReturn", so two arguments give two variables instead of
  // three.
  ZOTIJubTerm_var procedure = Procedure(Function("g", {{"a", Real()}, {"b", Real()}}, ZOTParmDictionary::VoidType));
  EXPECT_EQ(procedure->FormalVars()->Size(), 2);

  ZOTIJubTerm_var body = AsTerm(Var("x"));
  proc->AddSubExpr(body);
  // The index plays no part here: asking for 5 gives the body although the procedure holds a
  // single subexpression.
  EXPECT_EQ(proc->GetSubExpr(5).get(), body.get());
  EXPECT_EQ(proc->SubExpressions()->Size(), 1);
}

TEST(Procedure, LayersOpenAndCloseOnEveryVariable) {
  ZOTIJubTerm_var proc = Procedure(Function("f", {{"a", Real()}}, Real()));
  // Opening a layer also selects it. Layers are numbered from 0, so after one call there are two
  // and the current one is 1, for the argument and for "ToReturn" alike.
  proc->NewLayer(1);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(FormalVar(proc, i)->Layers(), 2) << i;
    EXPECT_EQ(FormalVar(proc, i)->CurrentLayer(), 1) << i;
  }
  // Removing the layer is followed by selecting the caller's, the same order that the recursion
  // test below uses on its way back.
  proc->RemoveLayer(1);
  proc->SelectLayer(0);
  for (int i = 1; i <= 2; ++i) EXPECT_EQ(FormalVar(proc, i)->Layers(), 1) << i;
}

// fact (n) written as a body whose step calls the procedure again, one layer per level.
TEST(Procedure, RecursionWorksThroughLayers) {
  ZOTIJubTerm_var proc = Procedure(Function("fact", {{"n", Integer()}}, Integer()));
  ZOTIJubFvar_var n = FormalVar(proc, 1);
  int deepest = 0;
  auto step = ZOTMakeNew<TestEvaluator>();
  step->SetFn([&](Args* args, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
    // The argument is read before a new layer is opened, because from then on n refers to the
    // callee's value.
    int value = IntArg(args, 0);
    deepest = std::max(deepest, n->Layers());
    if (value <= 1) {
      result->Valuate(1);
      return;
    }
    const int caller = proc->CurrentLayer();
    proc->NewLayer(caller + 1);
    const int callee = proc->CurrentLayer();
    // Written after NewLayer, so it lands in the callee's layer and leaves the caller's n alone.
    n->Result()->Valuate(value - 1);
    proc->Eval(context);
    // The callee's result lives in its own layer, so it has to be fetched before RemoveLayer takes
    // that layer away.
    int inner = proc->Result()->Value()->AsInteger();
    proc->RemoveLayer(callee);
    proc->SelectLayer(caller);
    // The caller's parameters are its own again.
    EXPECT_EQ(n->Result()->Value()->AsInteger(), value);
    result->Valuate(value * inner);
  });
  ZOTIJubSignature_var stepSig = MakeSignature({"step", ZOTIJubSignature::FunctionMode, {ZOTIJubArg::In}}, step.get());
  // The body is the single call step(n), so each evaluation of the procedure runs the evaluator
  // once with the n of the current layer.
  proc->AddSubExpr(Call(stepSig, {AsTerm(n)}));
  n->Result()->Valuate(5);
  ZOTJubEvalContextSimple context;
  // From n = 5 the calls go down through 4, 3 and 2 to 1, and the results come back as 1, 2, 6, 24
  // and 120. The first level uses the layer that already exists and four more are opened, so the
  // deepest count is 5; afterwards a single layer is left.
  proc->Eval(&context);
  EXPECT_EQ(proc->Result()->Value()->AsInteger(), 120);
  EXPECT_EQ(deepest, 5);
  EXPECT_EQ(n->Layers(), 1);
  EXPECT_EQ(proc->OutVar()->Layers(), 1);
}

TEST(Procedure, EvaluationWithoutBodyIsANullAccess) {
  ZOTIJubTerm_var proc = Procedure(Function("f", {}, Real()));
  ZOTError_var error = Raised([&] { proc->Eval(nullptr); });
  // The kind of error is only available on the implementation class, so the cast also checks that
  // the raised error is of that class.
  auto* raised = dynamic_cast<ZOTJubRaisedException*>(error.get());
  ASSERT_TRUE(raised);
  EXPECT_EQ(raised->GetKind(), ZOTJubRaisedException::NullPtrAccess);
  EXPECT_EQ(raised->GetLine(), 243);
  // The unit check needs a body too, so it raises for the same procedure.
  EXPECT_TRUE(Raised([&] { proc->CheckMagnitude(nullptr); }));
}

TEST(Procedure, CheckMagnitudeComparesTheBodyWithTheReturnedType) {
  ZOTIJubTerm_var proc = Procedure(Function("len", {}, ZOTParmDictionary::LengthType));
  // A mass cannot be returned as a length. The check compares types alone and needs no evaluation,
  // so m has no value here.
  proc->AddSubExpr(AsTerm(Var("m", ZOTParmDictionary::MassType)));
  ZOTError_var error = Raised([&] { proc->CheckMagnitude(nullptr); });
  ASSERT_TRUE(error);
  EXPECT_TRUE(error->IsAKindOf("ZOTJubAssignMKS"));

  ZOTIJubTerm_var fits = Procedure(Function("len", {}, ZOTParmDictionary::LengthType));
  fits->AddSubExpr(AsTerm(Var("l", ZOTParmDictionary::LengthType)));
  EXPECT_EQ(fits->CheckMagnitude(nullptr), ZOTJub::True);
}

// ---- Blocks and control terms ----

class BlockTest : public ::testing::Test {
protected:
  void SetUp() override { ZOTGoxErrorManager::ResetForTests(); }
  // The signatures of blocks and control statements come from this dictionary and are not built by
  // the tests.
  ZOTJubMethodDictionary* Dictionary() { return ZOTJubMethodDictionary::GetMethodDictionary(); }
  // Statements run in the order they are added. An empty list gives a block that still handles its
  // locals, which the reset tests rely on.
  ZOTIJubTerm_var Block(std::initializer_list<ZOTIJubTerm_var> statements) {
    ZOTIJubTerm_var block = Factory().CreateClause(Dictionary()->GetMethodBlock(), ZOTJubContext::ClauseType, 0);
    for (const ZOTIJubTerm_var& s : statements) block->AddSubExpr(s);
    return block;
  }
  // A statement counting its runs.
  ZOTIJubTerm_var Counter(int& runs) {
    // The counter is captured by reference, so the caller's variable must live as long as the
    // statement can run.
    auto evaluator = ZOTMakeNew<TestEvaluator>([&runs](Args*, const ZOTIJubParm_var&, const ZOTJubEvalContext*) { ++runs; });
    evaluators.push_back(evaluator);
    return Call(MakeSignature({"count", ZOTIJubSignature::FunctionMode, {}}, evaluator.get()), {});
  }
  // The fixture holds on to each evaluator made by its helpers until the test ends, beyond the
  // local variable that created it.
  std::vector<ZOTVar<TestEvaluator>> evaluators;
  ZOTJubEvalContextSimple context;
};

TEST_F(BlockTest, LocalsAreResetOnEntryButStringsKeepTheirValues) {
  ZOTIJubFvar_var x = Var("x", Real()), k = Var("k"), s = Var("s", ZOTParmDictionary::StringType);
  ZOTIJubTerm_var block = Block({});
  ZOTListValZOTBaseUnknown_var locals;
  for (auto& v : {x, k, s}) locals.Append(ZOTBaseUnknown_var(v));
  block->SetLocalVars(locals);
  // The values are set after the variables became locals, so what the block changes on entry is
  // visible: 5.5 becomes 0.0 and 3 becomes 0, while the string stays.
  x->Result()->Valuate(5.5);
  k->Result()->Valuate(3);
  s->Result()->Valuate(ZOTUnicodeString("keep"));
  block->Eval(&context);
  EXPECT_EQ(x->Result()->Value()->AsReal(), 0.0);
  EXPECT_EQ(k->Result()->Value()->AsInteger(), 0);
  EXPECT_EQ(s->Result()->Value()->AsString(), "keep");
  // Locals and constants are not formal variables of the block.
  block->Add(x);
  block->Add(Const(2));
  block->Add(Var("outer"));
  // Three terms were added but only "outer" counts: x is already a local of the block and 2 is a
  // constant.
  EXPECT_EQ(block->FormalVars()->Size(), 1);
}

TEST_F(BlockTest, NoResetWhenTheSwitchIsDefined) {
  // The variable is set for this scope only. With it, entering the block leaves 1.5 in the local,
  // where the test above would end with 0.0.
  EnvScope env(std::map<std::string, std::string>{{"WibNoResetVarInBloc", ""}});
  ZOTIJubFvar_var x = Var("x", Real());
  ZOTIJubTerm_var block = Block({});
  ZOTListValZOTBaseUnknown_var locals;
  locals.Append(ZOTBaseUnknown_var(x));
  block->SetLocalVars(locals);
  x->Result()->Valuate(1.5);
  block->Eval(&context);
  EXPECT_EQ(x->Result()->Value()->AsReal(), 1.5);
}

TEST_F(BlockTest, UnionPrefersOut) {
  ZOTIJubTerm_var block = Block({});
  auto* clause = dynamic_cast<ZOTJubClause*>(block->GetImpl(1));
  ASSERT_TRUE(clause);
  // The order of the operands matters: Out followed by In stays Out, but In followed by Out
  // becomes InOut. Swapping the arguments of a call would change the mode.
  EXPECT_EQ(clause->Union(ZOTIJubArg::Out, ZOTIJubArg::In), ZOTIJubArg::Out);
  EXPECT_EQ(clause->Union(ZOTIJubArg::In, ZOTIJubArg::Out), ZOTIJubArg::InOut);
  EXPECT_EQ(clause->Union(ZOTIJubArg::Out, ZOTIJubArg::Out), ZOTIJubArg::Out);
  EXPECT_EQ(clause->IsaEllipse(), ZOTJub::True);
  // A clause refuses a type that does not belong to clauses by raising, not by returning an empty
  // term.
  EXPECT_TRUE(Raised([&] { Factory().CreateClause(Dictionary()->GetMethodBlock(), ZOTJubContext::ExprType, 0); }));
}

TEST_F(BlockTest, TopLevelBreakIsAnErrorAndExitStopsTheRest) {
  int runs = 0;
  ZOTIJubTerm_var proc = Procedure(Function("p", {}, ZOTParmDictionary::VoidType));
  // The break ends the block after the first counter, so the count is 1. No loop takes the break
  // up, and the procedure reports it once it reaches the top.
  proc->AddSubExpr(Block({Counter(runs), Factory().CreateBreak(), Counter(runs)}));
  ZOTError_var error = Raised([&] { proc->Eval(&context); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->GetKey().str(), "BreakOutsideLoop");
  EXPECT_EQ(runs, 1);

  // A separate context, so that nothing left over from the unhandled break can affect the second
  // half.
  ZOTJubEvalContextSimple fresh;
  int more = 0;
  ZOTIJubTerm_var exiting = Procedure(Function("q", {}, ZOTParmDictionary::VoidType));
  exiting->AddSubExpr(Block({Counter(more), Factory().CreateExit(), Counter(more)}));
  // Exit cuts the block short in the same way, but reaching the top with it is a normal end and
  // raises nothing.
  EXPECT_FALSE(Raised([&] { exiting->Eval(&fresh); }));
  EXPECT_EQ(more, 1);
  EXPECT_EQ(Factory().CreateContinue()->Content(), "Continue");
}

TEST_F(BlockTest, WhileLoopThroughStatementTerms) {
  // for i while i < 4 { count; if the body's local is not reset it keeps growing }
  ZOTIJubFvar_var i = Var("i"), local = Var("k");
  // The loop starts from whatever the variable holds. From 1 the condition lets 1, 2 and 3 through
  // and stops at 4, so the body runs three times and i keeps the value 4.
  i->Result()->Valuate(1);
  // The limit 4 is inside the evaluator and the signature has one operand, which is why the loop
  // prints as "while < i".
  auto less = ZOTMakeNew<TestEvaluator>([](Args* args, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
    result->Valuate(ZOTJub::FromBool(IntArg(args, 0) < 4));
  });
  ZOTIJubTerm_var condition =
      Call(MakeSignature({"<", ZOTIJubSignature::OperatorMode, {ZOTIJubArg::In}, Integer(), Boolean()}, less.get()),
           {AsTerm(i)});
  int runs = 0, largest = 0;
  auto grow = ZOTMakeNew<TestEvaluator>([&](Args*, const ZOTIJubParm_var&, const ZOTJubEvalContext*) {
    ++runs;
    int k = local->Result()->Value()->AsInteger() + 1;
    local->Result()->Valuate(k);
    largest = std::max(largest, k);
  });
  ZOTIJubTerm_var body = Block({Call(MakeSignature({"grow", ZOTIJubSignature::FunctionMode, {}}, grow.get()), {})});
  ZOTListValZOTBaseUnknown_var locals;
  locals.Append(ZOTBaseUnknown_var(local));
  body->SetLocalVars(locals);
  // Starts at 10 so that a missing reset cannot go unnoticed: the body would reach 11, 12 and 13,
  // and the largest value would not be 1.
  local->Result()->Valuate(10);

  ZOTIJubTerm_var loop = Factory().CreateComposedInstr(Dictionary()->GetMethodIfThenElse(ZOTJubMethodDictionary::ForWhile),
                                                   ZOTJubContext::InstructionType);
  // The loop finds its parts by position: the variable first, then the condition, then the body.
  loop->AddSubExpr(AsTerm(i));
  loop->AddSubExpr(condition);
  loop->AddSubExpr(body);
  loop->Eval(&context);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(i->Result()->Value()->AsInteger(), 4);
  EXPECT_EQ(largest, 1);   // the local starts at 0 in every pass
  // The loop state in the context is back to 0, so a break after this loop would not be taken for
  // one inside it.
  EXPECT_EQ(context.IsLooping(), 0);
  EXPECT_EQ(loop->Show().ConvertToUTF8(), "for i while < i\n  grow()\n\n");
}

TEST_F(BlockTest, AnIfElseChainRunsOneBranch) {
  // if c1 { a } else if c2 { b } else { d }, through the dictionary's statement signatures.
  for (auto [c1, c2, expected] : {std::tuple{true, true, 'a'}, std::tuple{false, true, 'b'}, std::tuple{false, false, 'd'}}) {
    std::string ran;
    int conditions = 0;
    auto branch = [&](char name) {
      // The name is captured by value because the evaluator runs long after this helper has
      // returned; the string ran is captured by reference so that the branches write to one place.
      auto evaluator = ZOTMakeNew<TestEvaluator>([&ran, name](Args*, const ZOTIJubParm_var&, const ZOTJubEvalContext*) {
        ran += name;
      });
      evaluators.push_back(evaluator);
      return Block({Call(MakeSignature({"run", ZOTIJubSignature::FunctionMode, {}}, evaluator.get()), {})});
    };
    auto condition = [&](bool value) {
      auto evaluator = ZOTMakeNew<TestEvaluator>([&conditions, value](Args*, const ZOTIJubParm_var& result,
                                                                       const ZOTJubEvalContext*) {
        ++conditions;
        result->Valuate(ZOTJub::FromBool(value));
      });
      evaluators.push_back(evaluator);
      return Call(MakeSignature({"c", ZOTIJubSignature::FunctionMode, {}, Integer(), Boolean()}, evaluator.get()), {});
    };
    auto statement = [&](ZOTJubMethodDictionary::IfThenElseNode node, std::initializer_list<ZOTIJubTerm_var> parts) {
      ZOTIJubTerm_var term = Factory().CreateComposedInstr(Dictionary()->GetMethodIfThenElse(node), ZOTJubContext::InstructionType);
      for (const ZOTIJubTerm_var& part : parts) term->AddSubExpr(part);
      return term;
    };
    // The chain is built from the inside out, since each statement takes the following one as its
    // last part.
    ZOTIJubTerm_var last = statement(ZOTJubMethodDictionary::Else, {branch('d')});
    ZOTIJubTerm_var middle = statement(ZOTJubMethodDictionary::ElseIfElse, {condition(c2), branch('b'), last});
    ZOTIJubTerm_var chain = statement(ZOTJubMethodDictionary::IfThenElse, {condition(c1), branch('a'), middle});
    chain->Eval(&context);
    EXPECT_EQ(ran, std::string(1, expected));
    // One evaluation when c1 holds, otherwise two. The final else has no condition of its own and
    // adds none.
    EXPECT_EQ(conditions, c1 ? 1 : 2);
    EXPECT_EQ(chain->Show().ConvertToUTF8(), "if\n  c()\n  run()\n\n  else if\n    c()\n    run()\n\n    else\n      run()\n\n\n\n");
  }
}

// ---- Calls of reusable functions ----

class Library : public ZOTIWibFunctionsProvider {
public:
  HRESULT Parse() override { return S_OK; }
  ZOTUnicodeString GetIdentifier() override { return "Lib"; }
  HRESULT Clean() override { return S_OK; }
  // Answers by the requested name alone and returns whatever current holds, without looking at
  // that signature's own name.
  ZOTBaseUnknown_var GetFunction(const ZOTUnicodeString& name) override {
    return name == "area" ? ZOTBaseUnknown_var(current) : nullptr;
  }
  ZOTIJubSignature_var current;
};

TEST(CallToReusable, CallsTheFunctionAsTheLibraryDeclaresItNow) {
  auto first = ZOTMakeNew<TestEvaluator>(Sum());
  auto second = ZOTMakeNew<TestEvaluator>([](Args*, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
    result->Valuate(-1);
  });
  auto library = ZOTMakeNew<Library>();
  library->current = MakeSignature({"area"}, first.get());
  // The call is given the function and its provider. On each evaluation it asks the provider again
  // by name, so the signature passed here is a starting point and not a fixed binding.
  ZOTIJubTerm_var call = Factory().CreateCallToReusable(library->current, ZOTIWibFunctionsProvider_var(library.get()),
                                                        "Lib", ZOTJubContext::FunctionnalExprType, 0);
  call->AddSubExpr(AsTerm(Const(2)));
  call->AddSubExpr(AsTerm(Const(3)));
  ZOTJubEvalContextSimple context;
  call->Eval(&context);
  EXPECT_EQ(ResultOf(call), 5);
  // The library was reloaded with a new definition of the same name.
  library->current = MakeSignature({"area"}, second.get());
  call->Eval(&context);
  EXPECT_EQ(ResultOf(call), -1);
  EXPECT_EQ(call->Signature().get(), library->current.get());
  // The library no longer declares it.
  library->current->Rename("gone");
  ZOTError_var error = Raised([&] { call->Eval(&context); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->GetKey().str(), "ReusableFunctionNotFoundAtEvaluation");
  EXPECT_EQ(error->GetParameters(), (std::vector<ZOTUnicodeString>{"gone", "Lib"}));
}

TEST(CallToReusable, KeepsItsProviderAliveAndOpensANode) {
  auto evaluator = ZOTMakeNew<TestEvaluator>(Sum());
  ZOTIJubTerm_var call;
  {
    auto library = ZOTMakeNew<Library>();
    library->current = MakeSignature({"area"}, evaluator.get());
    // The local handle to the library ends with this block, so from there on only the call can
    // keep the library in existence. The evaluation below needs it to look the function up.
    call = Factory().CreateCallToReusable(library->current, ZOTIWibFunctionsProvider_var(library.get()), "Lib",
                                          ZOTJubContext::FunctionnalExprType, 0);
  }
  call->AddSubExpr(AsTerm(Const(1)));
  call->AddSubExpr(AsTerm(Const(1)));
  ZOTJubEvalContextSimple context;
  // The recording is tied to this context and must exist before the evaluation whose nodes it
  // collects.
  DebugTreeRecording tree({&context});
  call->Eval(&context);
  EXPECT_EQ(ResultOf(call), 2);
  EXPECT_TRUE(tree.Closed());
  EXPECT_EQ(tree.Text(), "Lib::area\n  area\n    area\n");
}

// ---- Attribute terms ----

class Box : public ZOTIJubObject, public ZOTIAlias {
public:
  ZOTUnicodeString Name() const override { return "Box.1"; }
  ZOTUnicodeString GetAlias() override { return "Box"; }
  int width = 12;
  // Counts the reads that reach the object, which is how the tests tell a cached value from a new
  // read.
  int reads = 0;
};

// An attribute value as the host hands it: a parameter (which reads as a value).
class ParmValue : public ZOTJubParm {
public:
  explicit ParmValue(int v) : ZOTJubParm(ZOTJubUsrFactory::Current()->Bind(v), "Width", ZOTJub::False) {}
};

// The attribute access of this test: Box.Width.
ZOTIValue_var GetWidth(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name) {
  auto* box = dynamic_cast<Box*>(object.get());
  // Anything but the Width of a Box gives an empty value. A successful read is counted and wrapped
  // in a new parameter with the width of that moment.
  if (!box || name != "Width") return nullptr;
  ++box->reads;
  return ZOTIValue_var(ZOTMakeNew<ParmValue>(box->width).get());
}

// Fails without touching the box when the object, the name or the value does not fit. Writes are
// not counted; tests see them in the width itself.
HRESULT SetWidth(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name, const ZOTIValue_var& value) {
  auto* box = dynamic_cast<Box*>(object.get());
  if (!box || name != "Width" || !value) return E_FAIL;
  box->width = value->AsInteger();
  return S_OK;
}

class AttributeTermTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The access functions are installed for the whole process, so TearDown has to remove them
    // before other tests run.
    ZOTJubSharedServices::SetAttributeAccess(GetWidth, SetWidth);
    box = ZOTMakeNew<Box>();
    object = Var("b", ZOTParmDictionary::FeatureType);
    object->Result()->ValuateObject(ZOTBaseUnknown_var(box.get()));
    signature = ZOTJubMethodFactory::Instance().CreateAttribute("Width", Integer(), ZOTParmDictionary::FeatureType);
    term = Factory().CreateAttribute(signature);
    // The object is the term's only operand, and the attribute's name comes from the signature.
    // The term is not evaluated here, so each test starts with an unbound parameter.
    term->AddSubExpr(AsTerm(object));
  }
  void TearDown() override { ZOTJubSharedServices::SetAttributeAccess(nullptr, nullptr); }
  // Gives null when the term's result is not an attribute parameter. The first test asserts this;
  // the others build on it.
  ZOTJubParmAttr* Parm() { return dynamic_cast<ZOTJubParmAttr*>(term->Result()->GetImpl(1)); }

  ZOTVar<Box> box;
  ZOTIJubFvar_var object;
  ZOTIJubSignature_var signature;
  ZOTIJubTerm_var term;
};

TEST_F(AttributeTermTest, ValueParameterIsAnUnboundAttributeParameter) {
  ASSERT_NE(Parm(), nullptr);
  ZOTIParmVariable::ParameterIdentification id{};
  EXPECT_EQ(Parm()->IdentifyParameter(id), S_OK);
  EXPECT_EQ(id, ZOTIParmVariable::Attribute);
  EXPECT_FALSE(Parm()->IsBound());
  EXPECT_EQ(term->Result()->IsSet(), ZOTJub::False);
  term->Result()->Valuate(7);   // unbound: nothing written
  EXPECT_EQ(box->width, 12);
  EXPECT_EQ(term->Show(), "b.Width ");
}

TEST_F(AttributeTermTest, ReadAndWriteThroughTheSignature) {
  // Held by a pointer so that the test can end the context while the term and its parameter live
  // on.
  auto context = std::make_unique<ZOTJubEvalContextSimple>();
  term->Eval(context.get());
  ASSERT_TRUE(Parm()->IsBound());
  ZOTIJubParm_var result = term->Result();
  EXPECT_EQ(result->Value()->AsInteger(), 12);
  EXPECT_EQ(box->reads, 1);
  EXPECT_EQ(result->Value()->AsInteger(), 12);   // cached
  EXPECT_EQ(box->reads, 1);
  // The write goes straight to the box, while the value cached from the earlier read stays in the
  // parameter. Code that writes and then reads must evaluate the term again to see 30 instead of
  // 12.
  result->Valuate(30);
  EXPECT_EQ(box->width, 30);
  EXPECT_EQ(result->Value()->AsInteger(), 12);   // a write leaves the cache as it is
  term->Eval(context.get());                     // binding again clears the cache
  EXPECT_EQ(result->Value()->AsInteger(), 30);

  // The context ends: the parameter no longer points at it.
  context.reset();
  EXPECT_FALSE(Parm()->IsBound());
  // Without a context there is nowhere to write, so the call has no effect and the width stays at
  // 30.
  result->Valuate(99);
  EXPECT_EQ(box->width, 30);
}

TEST_F(AttributeTermTest, AssignmentsWriteAndReadTheAttribute) {
  ZOTJubEvalContextSimple context;
  ZOTIJubSignature_var assign = ZOTJubMethodFactory::Instance().CreateAffectation(Integer(), Integer(), 0);
  // b.Width = 30
  ZOTIJubTerm_var write = Factory().CreateFctExpr(assign, ZOTJubContext::FunctionnalExprType, 0);
  // The attribute term takes the place of the Out operand, so the assignment writes through the
  // attribute parameter to the box instead of into a plain variable.
  write->AddSubExpr(term);
  write->AddSubExpr(AsTerm(Const(30)));
  write->Eval(&context);
  EXPECT_EQ(box->width, 30);
  // x = b.Width, through a fresh attribute term
  ZOTIJubTerm_var read = Factory().CreateAttribute(signature);
  read->AddSubExpr(AsTerm(object));
  ZOTIJubFvar_var x = Var("x");
  ZOTIJubTerm_var copy = Factory().CreateFctExpr(assign, ZOTJubContext::FunctionnalExprType, 0);
  copy->AddSubExpr(AsTerm(x));
  copy->AddSubExpr(read);
  copy->Eval(&context);
  ASSERT_TRUE(x->Result()->IsSet());
  EXPECT_EQ(x->Result()->Value()->AsInteger(), 30);
}

TEST_F(AttributeTermTest, ClearUnbindsAndReleasesTheObject) {
  ZOTJubEvalContextSimple context;
  ZOTIJubParm_var objectParm = object->Result();
  // The count is taken before binding. A bound attribute holds exactly one reference to the
  // object's parameter, and Clear gives it back.
  const unsigned long before = objectParm->RefCount();
  term->Eval(&context);
  ASSERT_TRUE(Parm()->IsBound());
  EXPECT_EQ(objectParm->RefCount(), before + 1);
  term->Clear();
  EXPECT_FALSE(Parm()->IsBound());
  EXPECT_EQ(objectParm->RefCount(), before);
}

// An attribute signature whose evaluation function counts reads and writes of one value.
struct FakeAttribute {
  int reads = 0, writes = 0, unsets = 0;
  int value = 8;
  ZOTVar<TestEvaluator> evaluator = ZOTMakeNew<TestEvaluator>();
  ZOTIJubSignature_var signature;
  FakeAttribute() {
    // The lambda captures this, so a FakeAttribute must stay where it was built and outlive the
    // parameters that use its signature.
    evaluator->SetFn([this](Args* args, const ZOTIJubParm_var&, const ZOTJubEvalContext* context) {
      ZOTUnicodeString name;
      ZOTJubEvalContext::AttributeAccess access = 0;
      context->GetAttrInfo(name, access);
      EXPECT_EQ(name, "Size");
      // The second argument carries the value in both directions: a read fills it and a write
      // takes from it.
      ZOTIJubParm_var scratch((*args)[2]);
      // Access 0 is a read. With any other access, a set value means a write and an unset one
      // means that the attribute is to be unset, so the evaluator must look at the value before
      // reading it.
      if (access == 0) {
        ++reads;
        scratch->Valuate(value);
      } else if (scratch->IsSet()) {
        ++writes;
        value = scratch->Value()->AsInteger();
      } else {
        ++unsets;
      }
    });
    signature = MakeSignature({"Size", ZOTIJubSignature::AttributeMode, {ZOTIJubArg::In}}, evaluator.get());
  }
};

TEST(AttributeParm, ReadsAreCopiesAndWritesGoThroughTheSignature) {
  FakeAttribute attribute;
  auto parm = ZOTMakeNew<ZOTJubParmAttr>(Integer());
  ZOTJubEvalContextSimple context;
  // The object and the signature are supplied in two steps, and reads go through the signature
  // with the context given there.
  parm->SetObject(IntParm(0));
  parm->SetSignature(attribute.signature, &context);
  ZOTIJubInst_var first = parm->Value();
  parm->SetObject(IntParm(0));   // clears the cache
  ZOTIJubInst_var second = parm->Value();
  EXPECT_EQ(attribute.reads, 2);
  EXPECT_EQ(first->AsInteger(), 8);
  // Each read delivers its own instance, so the first one keeps its 8 whatever happens to later
  // ones.
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(parm->IsSet(), ZOTJub::True);
  parm->Valuate(11);
  EXPECT_EQ(attribute.value, 11);
  EXPECT_EQ(parm->Content(), "8");   // the cache until the object is set again
  parm->Unset();
  EXPECT_EQ(attribute.unsets, 1);
  {
    // With this variable set, Unset no longer reaches the signature, so the count stays at the 1
    // from the call before.
    EnvScope env(std::map<std::string, std::string>{{"JUB_NO_PROPAG_UNSET_ATTR", "1"}});
    parm->Unset();
    EXPECT_EQ(attribute.unsets, 1);
  }
  ZOTIJubParm_var asParm(parm.get());
  ZOTIParmVariable::ParameterIdentification id{};
  ZOTJubSharedServices::IdentifyParameter(asParm, id);
  EXPECT_EQ(id, ZOTIParmVariable::Attribute);
}

TEST(AttributeParm, UnboundParametersReadNothing) {
  for (ZOTIJubType_var type : {ZOTIJubType_var(ZOTParmDictionary::ListType), Integer()}) {
    auto parm = ZOTMakeNew<ZOTJubParmAttr>(type);
    // Copying an unbound parameter gives an unbound one; there is no object or context to take
    // over.
    auto copy = ZOTMakeNew<ZOTJubParmAttr>(*parm);
    EXPECT_FALSE(copy->IsBound());
    parm->Unset();
    // The value 3 is dropped rather than kept for a later binding, so the parameter still reports
    // itself as not set, for a list type as well as for an integer.
    parm->Valuate(3);
    EXPECT_EQ(parm->IsSet(), ZOTJub::False) << type->Name().ConvertToUTF8();
    EXPECT_EQ(parm->VariableType().get(), type.get());
    EXPECT_EQ(parm->IsVolatile(), ZOTJub::True);
  }
}

}  // namespace
