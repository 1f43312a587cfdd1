// Building term trees through the expression factory for tests: signatures bound to test
// evaluators, integer constants and variables, the debug tree recorded for the scope.
#pragma once

#include "ZOTEnv.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubEvaluator.h"
#include "ZOTJubExpr.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubExpressionContextForShow.h"
#include "ZOTJubFvar.h"
#include "ZOTJubSignature.h"
#include "ZOTJubStream.h"
#include "ZOTJubUsrFactory.h"
#include "ZOTParmDictionary.h"
#include "ZOTTie.h"
#include "../debugtree/DebugTreeRecording.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace zot_eval_test {

using Args = ZOTListValZOTBaseUnknown_var;
using DoFn = std::function<void(Args*, const ZOTIJubParm_var&, const ZOTJubEvalContext*)>;

// The list counts from 1, so the 0-based i is shifted by one. A null parameter and one without a
// value both read as 0, so a test cannot tell them from a real zero. The index is not checked
// here: callers keep i below args->Size(), as Sum does.
inline int IntArg(Args* args, int i) {
  ZOTIJubParm_var p((*args)[i + 1]);
  return p && p->Value() ? p->Value()->AsInteger() : 0;
}

// An evaluator of the evaluator base whose Do runs fn and counts its calls. As any evaluator
// class, it answers the evaluation-function interface through an adapter and the sub-term
// interface itself: its descriptor enters its two rows when it is made.
class TestEvaluator : public ZOTJubEvaluator {
public:
  // An empty fn leaves an evaluator that only counts. MetaObject is called here so that the
  // dictionary rows exist before anyone asks the new object for an interface.
  explicit TestEvaluator(DoFn fn = {}) : fn_(std::move(fn)) { (void)MetaObject(); }
  static const ZOTMetaClass* MetaObject() {
    // The initializer of a function-local static runs once, so however many evaluators are made,
    // the two rows are registered a single time.
    static const ZOTMetaClass* meta = [] {
      const ZOTMetaClass* m = fct_RetrieveMetaObject("TestEvaluator", ZOTMetaClass::Implementation,
                                                     ZOTJubEvaluator::MetaObject(), "ZOTNull", "Tests",
                                                     sizeof(TestEvaluator));
      ZOTFillDictionary::RegisterRow(m, IID_ZOTIJubEvalFunction,
                                     ZOTCreateTIE<ZOTIJubEvalFunction, TestEvaluator, TIEZOTIJubEvalFunction<TestEvaluator>>,
                                     ZOTFillDictionary::TIE);
      ZOTFillDictionary::RegisterRow(m, IID_ZOTIJubEvalTerm, ZOTCreateBOA<ZOTIJubEvalTerm, TestEvaluator>,
                                     ZOTFillDictionary::BOA);
      return m;
    }();
    return meta;
  }
  const ZOTMetaClass* GetMetaObject() const override { return MetaObject(); }
  void Do(Args* args, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) const override {
    // Counted before fn_ runs, so a call whose fn_ throws, or that has no fn_, still counts.
    ++calls;
    if (fn_) fn_(args, result, context);
  }
  // Changes the behaviour behind a signature that is already bound to this evaluator; calls keeps
  // its value.
  void SetFn(DoFn fn) { fn_ = std::move(fn); }
  // Mutable because Do is const.
  mutable int calls = 0;

private:
  DoFn fn_;
};

// The sum of the integer arguments.
inline DoFn Sum() {
  // Arguments 2 and 3 give 5, and an empty list gives 0. With a null result the sum is simply
  // dropped.
  return [](Args* args, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
    int sum = 0;
    for (int i = 0; i < args->Size(); ++i) sum += IntArg(args, i);
    if (result) result->Valuate(sum);
  };
}

inline ZOTJubExprFactory& Factory() { return ZOTJubExprFactory::Current(); }
inline ZOTIJubType_var Integer() { return ZOTParmDictionary::IntegerType; }
inline ZOTIJubType_var Boolean() { return ZOTParmDictionary::BooleanType; }

// The defaults describe a function-notation signature taking two In integers and returning an
// integer, so a test sets only what differs.
struct SigSpec {
  const char* name;
  ZOTIJubSignature::Mode notation = ZOTIJubSignature::FunctionMode;
  // One argument is made per entry, so the size of this vector is the arity; an empty one gives a
  // signature without arguments.
  std::vector<ZOTIJubArg::Mode> modes = {ZOTIJubArg::In, ZOTIJubArg::In};
  // Shared by all the arguments; only the mode varies from one to the next.
  ZOTIJubType_var argType = Integer();
  ZOTIJubType_var returnType = Integer();   // null: void
  bool variable = false;
};

// A null evaluator yields a null function handle, which lets MakeSignature build a signature with
// nothing to call.
inline ZOTIJubEvalFunction_var EvalFunctionOf(ZOTBaseUnknown* evaluator) {
  return evaluator ? ZOTIJubEvalFunction_var(evaluator) : ZOTIJubEvalFunction_var();
}

inline ZOTIJubSignature_var MakeSignature(const SigSpec& spec, ZOTBaseUnknown* evaluator) {
  ZOTVar<ZOTJubSignature> sig =
      ZOTMakeNew<ZOTJubSignature>(ZOTIJubType_var(ZOTJubContext::FunctionType), spec.name, EvalFunctionOf(evaluator));
  const char* names[] = {"a", "b", "c", "d", "e"};
  int i = 0;
  // Names follow position: three modes give a, b and c. The modulo keeps the index inside the
  // table, so a sixth argument is named a again.
  for (ZOTIJubArg::Mode mode : spec.modes) sig->AddArgument(Factory().CreateArg(spec.argType, names[i++ % 5], mode));
  if (spec.returnType) sig->SetReturnedArg(Factory().CreateArg(spec.returnType, "rc", ZOTIJubArg::Out));
  sig->SetNotation(spec.notation);
  sig->SetVariableArgNb(ZOTJub::FromBool(spec.variable));
  return ZOTIJubSignature_var(sig.get());
}

// A signature and the evaluator it calls, kept alive together.
struct Fixture {
  // Held by its concrete type so that a test can read calls or use SetFn after the signature is
  // built.
  ZOTVar<TestEvaluator> evaluator;
  ZOTIJubSignature_var sig;
  explicit Fixture(SigSpec spec, DoFn fn = Sum()) : evaluator(ZOTMakeNew<TestEvaluator>(std::move(fn))) {
    sig = MakeSignature(spec, evaluator.get());
  }
};

inline ZOTIJubFvar_var Const(int value) {
  return Factory().CreateConstant(ZOTJubUsrFactory::Current()->Bind(value), "", ZOTJub::False);
}
inline ZOTIJubFvar_var Var(const char* name, const ZOTIJubType_var& type = Integer()) {
  return Factory().CreateFormalVar(type, name, ZOTJub::False);
}
inline ZOTIJubTerm_var AsTerm(const ZOTIJubFvar_var& v) { return ZOTIJubTerm_var(v); }

// Sub-terms are appended in the order of args. Their number is not compared here with the
// signature's arguments, so a test may build a call with too few or too many.
inline ZOTIJubTerm_var Call(const ZOTIJubSignature_var& sig, std::initializer_list<ZOTIJubTerm_var> args,
                            const ZOTIJubType_var& type = ZOTJubContext::FunctionnalExprType) {
  ZOTIJubTerm_var term = Factory().CreateFctExpr(sig, type, 0);
  for (const ZOTIJubTerm_var& a : args) term->AddSubExpr(a);
  return term;
}

// Reads the result without evaluating the term. -9999 means no result or no value, unlike IntArg's
// 0, so tests should avoid it as a genuine outcome.
inline int ResultOf(const ZOTIJubTerm_var& term) {
  ZOTIJubParm_var r = term->Result();
  return r && r->Value() ? r->Value()->AsInteger() : -9999;
}

// Switches read from a fixed environment for the scope.
struct EnvScope {
  explicit EnvScope(std::map<std::string, std::string> env) {
    ZOTSetEnvProvider(ZOTMapEnvProvider(std::move(env)));
    // Comes after the provider is installed: answers cached earlier would otherwise hide the new
    // map.
    Reset();
  }
  // Puts back the empty provider, not the one found on entry, so the end of an inner scope also
  // ends the map of an outer one.
  ~EnvScope() {
    ZOTSetEnvProvider({});
    Reset();
  }
  static void Reset() {
    ZOTCachedSwitch::ResetForTests();
    ZOTJubExprFactory::Current().ResetForTests();
  }
};

// Captures the engine's output stream for the scope.
struct OutCapture {
  OutCapture() { previous = ZOTJubOStream::out.Redirect(&text); }
  // The destructor body runs before text is destroyed, so the stream never keeps a dead buffer as
  // its target. Nested captures must end in reverse order, as each restores the target it found.
  ~OutCapture() { ZOTJubOStream::out.Redirect(previous); }
  std::string str() const { return text.bytes(); }
  ZOTJubOstrStream text;
  ZOTJubStream* previous;
};

// The error raised by fn (null when none).
inline ZOTError_var Raised(const std::function<void()>& fn) {
  // Only ZOTErrorException is turned into a return value; any other exception passes through to
  // the test.
  try {
    fn();
  } catch (const ZOTErrorException& e) {
    return ZOTError_var(e.Error());
  }
  return nullptr;
}

}  // namespace zot_eval_test
