// The method factory's signature shapes, and signatures that compile their function on first use.
#include "../function/EvaluatorTestSupport.h"

#include "ZOTJubEvaluatorBase.h"
#include "ZOTJubEvaluatorFct.h"
#include "ZOTJubMethodFactory.h"
#include "ZOTJubSignatureWithEvalProxy.h"

#include <algorithm>
#include <functional>

using namespace zot_eval_test;

namespace {

// Every test reaches the factory through this singleton, so the tests share one instance.
ZOTJubMethodFactory& MF() { return ZOTJubMethodFactory::Instance(); }

// Makes a named integer parameter that can serve as an argument or as the result of a run. Tests
// that need a result pass a start value such as 0 or 7, so that an untouched result can be told
// from a written one.
ZOTIJubParm_var IntParm(int value, const char* name = "i") {
  return ZOTJubVolatileParmFactory::Instance()->CreateInteger(name, value);
}

// Positions count from 1, so the two operands of a binary operator are at 1 and 2. The prototype
// is dereferenced without a check, so the position must lie between 1 and PrototypeSize().
ZOTIJubArg_var ArgAt(const ZOTIJubSignature_var& sig, int position) { return ZOTIJubArg_var((*sig->Prototype())[position]); }

// Reads the operation number from the evaluator behind the signature. It gives -1 when the
// signature has no evaluation function or when its implementation is not a ZOTJubEvaluatorBase, so
// a wrong shape shows up as a failed comparison instead of a null access.
int OperationOf(const ZOTIJubSignature_var& sig) {
  auto* base = dynamic_cast<ZOTJubEvaluatorBase*>(sig->EvalFunction() ? sig->EvalFunction()->GetImpl(1) : nullptr);
  return base ? base->GetId() : -1;
}

TEST(MethodFactory, AssignmentsNameTheirOperationAndWriteTheirFirstOperand) {
  struct Case { int kind; const char* name; int id; };
  // Name and operation vary separately: kinds 0 and 3 are both called "=" but carry operations 0
  // and 2, while kinds 2 and 3 share operation 2 under the names "let" and "=". The name alone
  // therefore does not tell which assignment a signature performs.
  for (Case c : {Case{0, "=", 0}, Case{1, "set", 1}, Case{2, "let", 2}, Case{3, "=", 2}}) {
    ZOTIJubSignature_var sig = MF().CreateAffectation(Integer(), Integer(), c.kind);
    ASSERT_TRUE(sig);
    EXPECT_EQ(sig->Name(), c.name) << c.kind;
    EXPECT_EQ(OperationOf(sig), c.id) << c.kind;
    EXPECT_EQ(sig->ReturnedArg()->Name(), "rc");
    // The dictionary's type is converted to the same interface as the argument's type before the
    // raw pointers are compared. The check is for the very same type object, not for an equal
    // name.
    EXPECT_EQ(sig->ReturnedArg()->Type().get(), ZOTIJubType_var(ZOTParmDictionary::VoidType).get());
    ASSERT_EQ(sig->PrototypeSize(), 2);
    EXPECT_EQ(ArgAt(sig, 1)->Name(), "a1");
    // The target is Out and the source is In. The value is delivered through the first operand,
    // which is why the returned argument "rc" has the void type.
    EXPECT_EQ(ArgAt(sig, 1)->GetMode(), ZOTIJubArg::Out);
    EXPECT_EQ(ArgAt(sig, 2)->Name(), "a2");
    EXPECT_EQ(ArgAt(sig, 2)->GetMode(), ZOTIJubArg::In);
    EXPECT_EQ(sig->Notation(), ZOTIJubSignature::OperatorMode);
    EXPECT_EQ(sig->GetAllowedEditionContext(), 146);
  }
}

TEST(MethodFactory, ComparisonsCastAndOperators) {
  // The last parameter selects the test: True gives "==" with operation 21, False gives "<>" with
  // operation 22. The result is Boolean although both operands are Integer.
  ZOTIJubSignature_var equal = MF().CreateComparison(Integer(), Integer(), ZOTJub::True);
  EXPECT_EQ(equal->Name(), "==");
  EXPECT_EQ(OperationOf(equal), 21);
  EXPECT_EQ(equal->GetAllowedEditionContext(), 223);
  EXPECT_EQ(equal->ReturnedArg()->Type().get(), Boolean().get());
  ZOTIJubSignature_var different = MF().CreateComparison(Integer(), Integer(), ZOTJub::False);
  EXPECT_EQ(different->Name(), "<>");
  EXPECT_EQ(OperationOf(different), 22);

  // Only the target type is passed in. The factory itself supplies the two operands, an object
  // first and a string second.
  ZOTIJubSignature_var cast = MF().CreateCast(ZOTParmDictionary::LengthType);
  EXPECT_EQ(cast->Name(), "cast");
  EXPECT_EQ(OperationOf(cast), 47);
  EXPECT_EQ(ArgAt(cast, 1)->Type().get(), ZOTIJubType_var(ZOTJubContext::ObjectType).get());
  EXPECT_EQ(ArgAt(cast, 2)->Type().get(), ZOTIJubType_var(ZOTParmDictionary::StringType).get());

  // A null first operand makes the operator unary. The remaining operand keeps the name "a2" that
  // it has as the right side of a binary operator, so code that looks for "a1" finds nothing here.
  ZOTIJubSignature_var unary = MF().CreateOperator("-", Integer(), nullptr, Integer());
  ASSERT_EQ(unary->PrototypeSize(), 1);
  EXPECT_EQ(ArgAt(unary, 1)->Name(), "a2");
  // CreateOperator leaves the evaluation function empty, unlike the comparisons and the cast
  // above, so the caller has to supply one before the operator can compute anything.
  EXPECT_FALSE(unary->EvalFunction());
  EXPECT_EQ(MF().CreateOperator("+", Integer(), Integer(), Integer())->PrototypeSize(), 2);

  ZOTIJubSignature_var predicate = MF().CreatePredicateOperator("xor");
  EXPECT_EQ(ArgAt(predicate, 1)->Type().get(), Boolean().get());
  EXPECT_EQ(predicate->ReturnedArg()->Type().get(), Boolean().get());
}

TEST(MethodFactory, MethodsAttributesAndFunctions) {
  ZOTIJubSignature_var method = MF().CreateMethod("Length", Integer(), ZOTParmDictionary::StringType);
  EXPECT_EQ(method->Notation(), ZOTIJubSignature::MethodMode);
  EXPECT_EQ(ArgAt(method, 1)->Name(), "a1");

  ZOTIJubSignature_var attribute = MF().CreateAttribute("Width", Integer(), ZOTParmDictionary::FeatureType);
  EXPECT_EQ(attribute->Notation(), ZOTIJubSignature::AttributeMode);
  // An attribute signature is complete on creation: its evaluator is already attached, and the
  // attribute terms in test_ProcTerms.cpp evaluate through such a signature.
  ASSERT_TRUE(attribute->EvalFunction());
  EXPECT_TRUE(attribute->EvalFunction()->GetImpl(1)->IsAKindOf("ZOTJubEvaluatorFct"));

  ZOTIJubSignature_var function = MF().CreateFunction("f", Integer());
  EXPECT_EQ(function->Notation(), ZOTIJubSignature::FunctionMode);
  // A function starts with no arguments; callers append them with AddArgument in call order.
  EXPECT_EQ(function->PrototypeSize(), 0);
  ZOTIJubSignature_var expression = MF().CreateExpressionSignature("ExpressionName");
  EXPECT_EQ(expression->Notation(), ZOTIJubSignature::FunctionMode);
  // No type is given to CreateExpressionSignature, yet a returned argument exists, so a caller can
  // read it without a null check.
  EXPECT_TRUE(expression->ReturnedArg());
}

TEST(MethodFactory, MatrixInitialisationsAreVectorsOrMatrices) {
  // The entries may be null because the test looks only at the signature's shape. What has to fit
  // is their number: 1 x 3 = 3 for the vector and 2 x 2 = 4 for the matrix.
  ZOTListValZOTBaseUnknown_var three, four;
  for (int i = 0; i < 3; ++i) three.Append(nullptr);
  for (int i = 0; i < 4; ++i) four.Append(nullptr);
  ZOTIJubSignature_var vector = MF().CreateMatrixInit(1, 3, three);
  ASSERT_TRUE(vector);
  EXPECT_EQ(vector->Name(), "matrixInit");
  EXPECT_EQ(vector->ReturnedArg()->Name(), "returnedMatrix");
  EXPECT_EQ(vector->ReturnedArg()->Type()->Name(), "Vector");
  ASSERT_EQ(vector->PrototypeSize(), 3);
  for (int i = 1; i <= 3; ++i) {
    // All cells share the name "a1", so they can be told apart by position only.
    EXPECT_EQ(ArgAt(vector, i)->Name(), "a1");
    EXPECT_EQ(ArgAt(vector, i)->Type().get(), ZOTIJubType_var(ZOTParmDictionary::RealType).get());
  }
  EXPECT_EQ(OperationOf(vector), 52);
  EXPECT_EQ(MF().CreateMatrixInit(2, 2, four)->ReturnedArg()->Type()->Name(), "Matrix");
}

TEST(MethodFactory, SubFunctionsCopyPlainArguments) {
  auto evaluator = ZOTMakeNew<TestEvaluator>(Sum());
  ZOTIJubSignature_var original = MakeSignature({"g"}, evaluator.get());
  // MakeSignature supplies two arguments here and this adds a third with the default value 5,
  // which gives the three that the copy is expected to have.
  original->AddArgument(Factory().CreateArgWithValue(Integer(), "c", ZOTIJubArg::In, IntParm(5)));
  original->SetRankOfOptionalArguments(3);
  ZOTIJubSignature_var sub = MF().CreateSubFunction(ZOTIJubFunction_var(original));
  ASSERT_TRUE(sub);
  EXPECT_EQ(sub->Name(), "g");
  EXPECT_EQ(sub->PrototypeSize(), 3);
  // The copy drops what made the third argument optional: the rank goes from 3 to 0, and the
  // argument no longer converts to ZOTIJubArgWithInfo, the interface for the extra information. A
  // caller of the sub-function must therefore pass all three.
  EXPECT_EQ(sub->RankOfOptionalArguments(), 0);
  EXPECT_FALSE(ZOTIJubArgWithInfo_var(ArgAt(sub, 3)));
  EXPECT_TRUE(sub->EvalFunction()->GetImpl(1)->IsAKindOf("ZOTJubEvaluatorSubFunction"));
  EXPECT_FALSE(MF().CreateSubFunction(nullptr));
}

TEST(MethodFactory, Parameters) {
  ZOTIJubParm_var constant = MF().CreateParm("k", ZOTJubUsrFactory::Current()->Bind(3), ZOTJub::True);
  ASSERT_TRUE(constant);
  EXPECT_EQ(constant->Value()->AsInteger(), 3);
  EXPECT_EQ(ZOTIJubMKS_var(constant)->IsOutside(), ZOTJub::True);   // a constant of the expression
  ZOTIJubParm_var plain = MF().CreateParm(ZOTJubUsrFactory::Current()->Bind(4), ZOTJub::False);
  EXPECT_EQ(plain->Value()->AsInteger(), 4);
  // An empty instance yields no parameter at all, rather than a parameter without a value, so
  // callers must test the result.
  EXPECT_FALSE(MF().CreateParm("n", ZOTIJubInst_var(), ZOTJub::False));
  EXPECT_EQ(MF().CreateParm("t", Integer())->Type().get(), Integer().get());
}

// ---- Proxies ----

class Provider : public ZOTIWibFunctionsProvider {
public:
  HRESULT Parse() override { return S_OK; }
  ZOTUnicodeString GetIdentifier() override { return "lib"; }
  HRESULT Clean() override { return S_OK; }
};

// Compiles "params|body" texts into a program that is a signature summing its arguments.
class FakeCreator : public ZOTJubProxyProgramCreator {
public:
  // Splits at the bar: "(a, b)|a + b" has it at index 6, which gives the parameters "(a, b)" and a
  // body of 12 - 6 - 1 = 5 characters, "a + b". Without a bar it returns -1 and leaves both
  // outputs untouched.
  int ExtractBody(const ZOTUnicodeString& text, ZOTUnicodeString& parameters, ZOTUnicodeString& body) override {
    int bar = text.SearchChar(U'|');
    if (bar < 0) return -1;
    parameters = text.Left(bar);
    body = text.SubString(bar + 1, text.Length() - bar - 1);
    return 0;
  }
  // The body is not interpreted: anything but "null" gives a signature around the evaluator that
  // the creator holds at this moment. A test can thus swap the evaluator between two compilations
  // and tell from the result which program ran.
  ZOTBaseUnknown_var CreateProgram(const ZOTUnicodeString& name, const ZOTUnicodeString& comment,
                                   const ZOTUnicodeString&, const ZOTUnicodeString& body) override {
    // Counted before the "null" check, so the counter tells how many compilations were attempted,
    // not how many succeeded.
    ++programs;
    names.push_back(name.ConvertToUTF8());
    EXPECT_EQ(comment, "<KBERule>");
    if (body == "null") return nullptr;
    return ZOTBaseUnknown_var(MakeSignature({"p"}, evaluator.get()));
  }
  void SetAutoIncludes(const ZOTBaseUnknown_var&, const ZOTListValZOTUnicodeString& libraryNames,
                       const ZOTListValZOTBaseUnknown_var& providers) override {
    includes = libraryNames.Size();
    // The two lists run in parallel, one provider for each library name, so a provider that is
    // left out must lose its name as well.
    EXPECT_EQ(providers.Size(), libraryNames.Size());
  }
  // Runs after CreateProgram and before the proxy has its compiled function, which makes it the
  // place to imitate a body that refers back to its own proxy.
  bool CanBeEvaluated(const ZOTBaseUnknown_var&) override {
    // The hook is taken out and cleared before it runs, because it may ask the proxy for its
    // function again and come back here; left in place it could run repeatedly. The explicit reset
    // is needed since a moved-from std::function has an unspecified state.
    std::function<void()> once = std::move(whileCompiling);
    whileCompiling = nullptr;
    if (once) once();
    return evaluable;
  }

  ZOTVar<TestEvaluator> evaluator = ZOTMakeNew<TestEvaluator>(Sum());
  std::function<void()> whileCompiling;   // what the next parse of a body does (once)
  int programs = 0;
  // Starts at -1 so that "never told about libraries" differs from "told about none", which is 0.
  int includes = -1;
  bool evaluable = true;
  std::vector<std::string> names;
};

class ProxyTest : public ::testing::Test {
protected:
  // The creator is registered by raw pointer for all proxies. TearDown must withdraw it, because
  // it is a member of the fixture and dies with it.
  void SetUp() override { ZOTJubSignatureWithEvalProxy::SetProgramCreator(&creator); }
  void TearDown() override { ZOTJubSignatureWithEvalProxy::SetProgramCreator(nullptr); }
  ZOTIJubSignature_var Proxy(const char* text, const ZOTIWibFunctionsProvider_var& provider = nullptr) {
    return MF().CreateExpressionSignatureProxy(text, provider);
  }
  FakeCreator creator;
};

TEST_F(ProxyTest, CompilesOnceAndRunsTheProgram) {
  ZOTIJubSignature_var proxy = Proxy("(a, b)|a + b");
  EXPECT_EQ(proxy->Notation(), ZOTIJubSignature::FunctionMode);
  EXPECT_STREQ(proxy->GetImpl(1)->IsA(), "ZOTJubSignatureWithEvalProxy");
  EXPECT_EQ(creator.programs, 0);   // nothing before the first use
  ASSERT_TRUE(proxy->EvalFunction());
  ASSERT_TRUE(proxy->EvalFunction());
  EXPECT_EQ(creator.programs, 1);

  ZOTListValZOTBaseUnknown_var arguments;
  arguments.Append(ZOTBaseUnknown_var(IntParm(2)));
  arguments.Append(ZOTBaseUnknown_var(IntParm(3)));
  ZOTIJubParm_var result = IntParm(0, "r");
  // The arguments go to the evaluator in list order, and the result parameter is written in place:
  // 2 + 3 = 5.
  proxy->Run(&arguments, result, nullptr);
  EXPECT_EQ(result->Value()->AsInteger(), 5);
  EXPECT_EQ(creator.evaluator->calls, 1);

  auto* impl = dynamic_cast<ZOTJubSignatureWithEvalProxy*>(proxy->GetImpl(1));
  // Resetting discards the compiled function but not the text. Asking IsRunnable is then enough to
  // compile again, so a query that looks passive raises the count to 2.
  impl->ResetEvalFunction();
  EXPECT_TRUE(impl->IsRunnable());
  EXPECT_EQ(creator.programs, 2);
}

// A call term reads the function its proxy holds in place: it runs the compiled one without
// compiling again, and after the proxy let its program go (a library dropped or reloaded) the
// function compiled anew.
TEST_F(ProxyTest, ACallRunsTheFunctionItsProxyHoldsNow) {
  ZOTIJubSignature_var proxy = Proxy("(a, b)|a + b");
  auto* impl = dynamic_cast<ZOTJubSignatureWithEvalProxy*>(proxy->GetImpl(1));
  ASSERT_NE(impl, nullptr);
  // The proxy gets its two In arguments and its Integer result before the call term is built on
  // top of it.
  impl->AddArgument(Factory().CreateArg(Integer(), "a", ZOTIJubArg::In));
  impl->AddArgument(Factory().CreateArg(Integer(), "b", ZOTIJubArg::In));
  impl->SetReturnedArg(Factory().CreateArg(Integer(), "rc", ZOTIJubArg::Out));
  ZOTIJubTerm_var call = Call(proxy, {AsTerm(Const(2)), AsTerm(Const(3))});
  ZOTJubEvalContextSimple context;
  for (int run = 1; run <= 2; ++run) {
    call->Eval(&context);
    EXPECT_EQ(ResultOf(call), 5);
    EXPECT_EQ(creator.evaluator->calls, run);
  }
  EXPECT_EQ(creator.programs, 1);

  // Holds the old evaluator so that its call count can still be read after the creator has moved
  // on to another.
  ZOTVar<TestEvaluator> first = creator.evaluator;
  // Multiplying makes the two programs distinguishable: the operands 2 and 3 gave 5 before and
  // give 6 now.
  creator.evaluator = ZOTMakeNew<TestEvaluator>([](Args* args, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
    result->Valuate(IntArg(args, 0) * IntArg(args, 1));
  });
  // Nothing is compiled at this point; the next Eval of the same call term finds the proxy empty
  // and compiles with the new evaluator. The old one stays at its two calls.
  impl->ReleaseProgram();
  call->Eval(&context);
  EXPECT_EQ(ResultOf(call), 6);
  EXPECT_EQ(creator.programs, 2);
  EXPECT_EQ(first->calls, 2);
  EXPECT_EQ(creator.evaluator->calls, 1);
}

TEST_F(ProxyTest, TextsThatDoNotCompileAreTriedAgain) {
  // An empty text and a text without a bar both give up before CreateProgram, so the program count
  // stays at 0.
  ZOTIJubSignature_var empty = Proxy("");
  EXPECT_FALSE(empty->EvalFunction());
  EXPECT_FALSE(dynamic_cast<ZOTJubSignature*>(empty->GetImpl(1))->IsRunnable());
  EXPECT_EQ(creator.programs, 0);

  ZOTIJubSignature_var noBody = Proxy("no bar");
  EXPECT_FALSE(noBody->EvalFunction());
  EXPECT_EQ(creator.programs, 0);

  // The program is now built but refused by CanBeEvaluated. The refusal is not remembered: two
  // requests cost two compilations.
  creator.evaluable = false;
  ZOTIJubSignature_var refused = Proxy("()|x");
  EXPECT_FALSE(refused->EvalFunction());
  EXPECT_FALSE(refused->EvalFunction());
  EXPECT_EQ(creator.programs, 2);
  // Running it evaluates nothing and leaves the result alone.
  ZOTIJubParm_var result = IntParm(7, "r");
  refused->Run(nullptr, result, nullptr);
  EXPECT_EQ(result->Value()->AsInteger(), 7);

  // A creator that returns no program raises an error, whereas a program that is merely refused
  // gives an empty function.
  ZOTIJubSignature_var null = Proxy("()|null");
  EXPECT_TRUE(Raised([&] { null->EvalFunction(); }));

  ZOTJubSignatureWithEvalProxy::SetProgramCreator(nullptr);
  EXPECT_FALSE(Proxy("()|x")->EvalFunction());
}

// A body that calls its own function asks the proxy for its evaluation function while the proxy
// compiles: it gets a runnable one at once, and the body is not compiled a second time.
TEST_F(ProxyTest, ABodyCallingItsOwnFunctionIsCompiledOnce) {
  for (const bool evaluable : {true, false}) {
    SCOPED_TRACE(evaluable ? "compiles" : "does not compile");
    // Both passes use the same creator, so the count has to start again for the numbers below to
    // hold.
    creator.programs = 0;
    creator.evaluable = evaluable;
    ZOTIJubSignature_var proxy = Proxy("(a, b)|f(a, b)");
    auto* impl = dynamic_cast<ZOTJubSignatureWithEvalProxy*>(proxy->GetImpl(1));
    ZOTIJubEvalFunction_var pending;
    bool runnable = false;
    creator.whileCompiling = [&] {
      pending = proxy->EvalFunction();
      runnable = impl->IsRunnable() != ZOTJub::False;
    };
    ZOTIJubEvalFunction_var compiled = proxy->EvalFunction();
    EXPECT_EQ(creator.programs, 1);
    ASSERT_TRUE(pending);
    EXPECT_TRUE(runnable);
    // The function handed out during compilation is a different object from the compiled one.
    // Whoever stored it keeps a valid function, which finds the compiled one when it is run.
    EXPECT_NE(pending.get(), compiled.get());
    EXPECT_EQ(static_cast<bool>(compiled), evaluable);
    // What the body's call holds runs the compiled function, or nothing when there is none.
    ZOTListValZOTBaseUnknown_var arguments;
    arguments.Append(ZOTBaseUnknown_var(IntParm(2)));
    arguments.Append(ZOTBaseUnknown_var(IntParm(3)));
    ZOTIJubParm_var result = IntParm(7, "r");
    pending->Do(&arguments, result, nullptr);
    // The result starts at 7. In the first pass the early function forwards to the compiled one
    // and writes 2 + 3 = 5; in the second there is nothing to run and 7 remains.
    EXPECT_EQ(result->Value()->AsInteger(), evaluable ? 5 : 7);
    EXPECT_EQ(creator.programs, evaluable ? 1 : 2);   // without a compiled one the call tries again
  }
}

TEST_F(ProxyTest, TheProgramTakesTheCurrentNameAndTheLiveProviders) {
  auto provider = ZOTMakeNew<Provider>();
  ZOTIJubSignature_var proxy = Proxy("()|x", ZOTIWibFunctionsProvider_var(provider.get()));
  // Renaming comes before the first use. The name is read when the program is built, so "Area"
  // reaches the creator although the proxy was made without it.
  proxy->Rename("Area");
  ASSERT_TRUE(proxy->EvalFunction());
  EXPECT_EQ(creator.names.back(), "Area");
  EXPECT_EQ(creator.includes, 1);

  ZOTIJubSignature_var orphan = Proxy("()|x", ZOTIWibFunctionsProvider_var(ZOTMakeNew<Provider>().get()));
  ASSERT_TRUE(orphan->EvalFunction());
  EXPECT_EQ(creator.includes, 0);   // its provider died: left out without error
  // The link to the dead provider is still counted, so ProviderLinks() does not tell how many
  // providers are alive.
  EXPECT_EQ(dynamic_cast<ZOTJubSignatureWithEvalProxy*>(orphan->GetImpl(1))->ProviderLinks(), 1);
}

TEST_F(ProxyTest, DebugNodeOnlyWithAProvider) {
  DebugTreeRecording tree;
  ZOTIJubParm_var result = IntParm(0, "r");
  ZOTListValZOTBaseUnknown_var arguments;
  arguments.Append(ZOTBaseUnknown_var(IntParm(2)));
  arguments.Append(ZOTBaseUnknown_var(IntParm(3)));
  // The first run has no provider and records nothing; the second differs by its provider and gets
  // one closed node that shows the text after the bar as BODY.
  Proxy("()|x")->Run(&arguments, result, nullptr);
  EXPECT_EQ(tree.Text(), "");
  auto provider = ZOTMakeNew<Provider>();
  ZOTIJubSignature_var proxy = Proxy("()|x + 1", ZOTIWibFunctionsProvider_var(provider.get()));
  proxy->Rename("g");
  proxy->Run(&arguments, result, nullptr);
  EXPECT_EQ(result->Value()->AsInteger(), 5);
  EXPECT_TRUE(tree.Closed());
  EXPECT_EQ(tree.Text({"BODY", "IsRelation"}), "g BODY=x + 1 IsRelation=TRUE\n");
}

}  // namespace
