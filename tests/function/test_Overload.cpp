// Overload resolution: type distance, argument counts, modes, the nearest failed candidate.
#include "MethodDictionaryTestSupport.h"

#include "ZOTJubExprFactory.h"
#include "ZOTJubMajordome.h"
#include "ZOTJubSignatureFromExprTree.h"
#include "ZOTJubStream.h"
#include "ZOTJubTerm.h"

namespace {

class Overload : public DictionaryTest {
protected:
  void SetUp() override {
    DictionaryTest::SetUp();
    T = MakeType("T");
    U = MakeType("U", T);
    V = MakeType("V", U);
    // Taken after the reset of the type dictionary, which makes new predefined types.
    real = ZOTParmDictionary::RealType;
    integer = ZOTParmDictionary::IntegerType;
    str = ZOTParmDictionary::StringType;
    list = ZOTParmDictionary::ListType;
  }
  // A call of name with the actual types, expecting result.
  static ZOTIJubSignature_var Call(const char* name, std::initializer_list<ArgSpec> actuals,
                                   const ZOTIJubType_var& result = ZOTParmDictionary::RealType,
                                   ZOTIJubSignature::Mode notation = ZOTIJubSignature::FunctionMode) {
    return AsItf(MakeSig(name, actuals, result, false, notation));
  }
  ZOTIJubSignature_var Add(const ZOTVar<ZOTJubSignature>& s) {
    ZOTIJubSignature_var itf = AsItf(s);
    d->AddMethod(itf);
    return itf;
  }
  ZOTIJubSignature_var Best(const ZOTIJubSignature_var& call) { return d->FindBestMethod(call, ZOTJub::False, nullptr, nullptr); }

  ZOTIJubType_var T, U, V, real, integer, str, list;
};

TEST_F(Overload, TypeDistanceCountsSupertypeSteps) {
  using D = ZOTJubMethodDictionary;
  EXPECT_EQ(D::ComputeTypeDistance(U, U, true), 0);
  EXPECT_EQ(D::ComputeTypeDistance(U, T, true), 1);
  EXPECT_EQ(D::ComputeTypeDistance(V, T, true), 2);
  EXPECT_EQ(D::ComputeTypeDistance(T, U, true), -1);
  EXPECT_EQ(D::ComputeTypeDistance(nullptr, nullptr, true), 0);
  EXPECT_EQ(D::ComputeTypeDistance(T, nullptr, true), -1);
  // Real and its kinds are one step apart under the Real rule, however deep.
  EXPECT_EQ(D::ComputeTypeDistance(ZOTParmDictionary::LengthType, real, true), 1);
  EXPECT_EQ(D::ComputeTypeDistance(ZOTParmDictionary::LengthType, real, false), 2);
  // An undefined actual that reaches nothing yet may still be anything.
  EXPECT_EQ(D::ComputeTypeDistance(ZOTJubContext::UndefinedType, T, true), 5);
  EXPECT_EQ(D::ComputeTypeDistance(ZOTJubContext::UndefinedType, T, false), -1);
}

TEST_F(Overload, TheNearestTypeWins) {
  ZOTIJubSignature_var fT = Add(MakeSig("f", {T}, real));
  ZOTIJubSignature_var fU = Add(MakeSig("f", {U}, real));
  EXPECT_EQ(Best(Call("f", {T})).get(), fT.get());
  EXPECT_EQ(Best(Call("f", {U})).get(), fU.get());   // f(T) ranks 1, f(U) 0
  EXPECT_EQ(Best(Call("f", {V})).get(), fU.get());   // f(T) ranks 2, f(U) 1
  EXPECT_FALSE(Best(Call("f", {str})));
}

TEST_F(Overload, EqualRanksKeepTheEarlierRegistered) {
  ZOTIJubSignature_var first = Add(MakeSig("f", {T}, real));
  Add(MakeSig("f", {T}, real));
  EXPECT_EQ(Best(Call("f", {V})).get(), first.get());
}

TEST_F(Overload, CandidatesMustRunAndGiveAKindOfTheExpectedResult) {
  Add(MakeSig("f", {}, real, /*withEvaluator=*/false));
  ZOTIJubSignature_var giveInteger = Add(MakeSig("f", {}, integer));
  ZOTIJubSignature_var giveReal = Add(MakeSig("f", {}, real));
  // No argument: the first runnable candidate that serves.
  EXPECT_EQ(Best(Call("f", {}, real)).get(), giveInteger.get());
  EXPECT_EQ(Best(Call("f", {}, integer)).get(), giveInteger.get());
  EXPECT_FALSE(Best(Call("f", {}, str)));
  // The notation must be the same.
  EXPECT_FALSE(Best(Call("f", {}, real, ZOTIJubSignature::MethodMode)));
  (void)giveReal;
}

// The same call made again is answered from what the first one found, which must follow the
// signatures registered since and the candidates that can run or not any more.
TEST_F(Overload, ARepeatedCallFollowsRegistrationsAndWhatCanRun) {
  ZOTIJubSignature_var fT = Add(MakeSig("f", {T}, real));
  EXPECT_EQ(Best(Call("f", {V})).get(), fT.get());
  EXPECT_EQ(Best(Call("f", {V})).get(), fT.get());
  ZOTVar<ZOTJubSignature> u = MakeSig("f", {U}, real);
  ZOTIJubSignature_var fU = Add(u);
  EXPECT_EQ(Best(Call("f", {V})).get(), fU.get());   // registered after the first answer, and nearer

  const ZOTIJubEvalFunction_var evaluator = u->EvalFunction();
  u->SetEvaluator(nullptr);
  EXPECT_EQ(Best(Call("f", {V})).get(), fT.get());   // f(U) cannot run any more
  EXPECT_EQ(Best(Call("f", {U})).get(), fT.get());
  u->SetEvaluator(evaluator);
  EXPECT_EQ(Best(Call("f", {V})).get(), fU.get());
  EXPECT_EQ(Best(Call("f", {U})).get(), fU.get());

  // A call that found nothing finds what is registered for it later.
  EXPECT_FALSE(Best(Call("f", {str})));
  ZOTIJubSignature_var fStr = Add(MakeSig("f", {str}, real));
  EXPECT_EQ(Best(Call("f", {str})).get(), fStr.get());
  // Another expected result is another call.
  EXPECT_FALSE(Best(Call("f", {V}, str)));
}

TEST_F(Overload, ARepeatedCallGivesItsListFlagAgain) {
  ZOTVar<ZOTJubSignature> sum = MakeSig("sum", {real}, real);
  sum->SetVariableArgNb(ZOTJub::True);
  ZOTIJubSignature_var s = Add(sum);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(Best(Call("sum", {list})).get(), s.get());
    EXPECT_EQ(d->LastMethodUsedListForMultipleArgs(), 1);
    EXPECT_EQ(Best(Call("sum", {real, real})).get(), s.get());
    EXPECT_EQ(d->LastMethodUsedListForMultipleArgs(), 0);
  }
}

TEST_F(Overload, VariableArgumentCounts) {
  ZOTVar<ZOTJubSignature> g = MakeSig("g", {real, real}, real);
  g->SetVariableArgNb(ZOTJub::True);
  ZOTIJubSignature_var gi = Add(g);
  EXPECT_EQ(Best(Call("g", {real})).get(), gi.get());   // the tail may be empty
  EXPECT_EQ(Best(Call("g", {real, integer})).get(), gi.get());
  EXPECT_EQ(Best(Call("g", {real, integer, real, real})).get(), gi.get());
  EXPECT_EQ(d->LastMethodUsedListForMultipleArgs(), 0);
  EXPECT_FALSE(Best(Call("g", {real, real, str})));   // every extra argument is checked
  EXPECT_FALSE(Best(Call("g", {})));
}

TEST_F(Overload, AListGoesToAVariableCountOfOneArgument) {
  ZOTVar<ZOTJubSignature> sum = MakeSig("sum", {real}, real);
  sum->SetVariableArgNb(ZOTJub::True);
  ZOTIJubSignature_var s = Add(sum);
  EXPECT_EQ(Best(Call("sum", {list})).get(), s.get());
  EXPECT_EQ(d->LastMethodUsedListForMultipleArgs(), 1);
  EXPECT_EQ(Best(Call("sum", {real, real})).get(), s.get());
  EXPECT_EQ(d->LastMethodUsedListForMultipleArgs(), 0);
}

TEST_F(Overload, OptionalArgumentsFromRankTwo) {
  ZOTVar<ZOTJubSignature> h = MakeSig("h", {real, real, real}, real);
  h->SetRankOfOptionalArguments(2);
  ZOTIJubSignature_var hi = Add(h);
  EXPECT_FALSE(Best(Call("h", {})));
  EXPECT_EQ(Best(Call("h", {real})).get(), hi.get());
  EXPECT_EQ(Best(Call("h", {real, real})).get(), hi.get());
  EXPECT_EQ(Best(Call("h", {real, real, real})).get(), hi.get());
  EXPECT_FALSE(Best(Call("h", {real, real, real, real})));
}

TEST_F(Overload, AFixedCountNeedsTheExactNumber) {
  Add(MakeSig("k", {real, real}, real));
  EXPECT_FALSE(Best(Call("k", {real})));
  EXPECT_FALSE(Best(Call("k", {real, real, real})));
}

TEST_F(Overload, TheObjectOfAMethodIsReadEvenWhenDeclaredOut) {
  const auto method = ZOTIJubSignature::MethodMode;
  ZOTIJubSignature_var m = Add(MakeSig("m", {ArgSpec(real, ZOTIJubArg::Out), real}, real, true, method));
  ZOTIJubSignature_var f = Add(MakeSig("n", {ArgSpec(real, ZOTIJubArg::Out), real}, real, true));
  // An Integer may be read as a Real, but a Real may not be written into an Integer.
  EXPECT_EQ(Best(Call("m", {integer, real}, real, method)).get(), m.get());
  EXPECT_FALSE(Best(Call("n", {integer, real})));
  EXPECT_EQ(Best(Call("n", {real, real})).get(), f.get());
}

TEST_F(Overload, OutArgumentsUnderLanguageVersionOne) {
  const ArgSpec out(real, ZOTIJubArg::Out);
  ZOTIJubSignature_var third = Add(MakeSig("p", {real, real, out}, real));
  ZOTIJubSignature_var fifth = Add(MakeSig("q", {real, real, real, real, out}, real));
  ZOTJubExprServices::LanguageVersion = 1;
  EXPECT_EQ(Best(Call("p", {real, real, integer})).get(), third.get());   // read as an input
  EXPECT_FALSE(Best(Call("q", {real, real, real, real, integer})));          // position 5: written
  ZOTJubExprServices::LanguageVersion = 2;
  EXPECT_FALSE(Best(Call("p", {real, real, integer})));
  EXPECT_EQ(Best(Call("p", {real, real, real})).get(), third.get());
}

TEST_F(Overload, TheNearestFailedCandidateIsTheOneThatWentFurthest) {
  ZOTIJubSignature_var failsOnSecond = Add(MakeSig("f", {real, str}, real));
  Add(MakeSig("f", {str, real}, real));
  // No candidate of three arguments: the first one met is the nearest, at ranking 0.
  EXPECT_FALSE(Best(Call("f", {real, real, real})));
  EXPECT_EQ(d->SoLetsGetTheNearestMethod().get(), failsOnSecond.get());
  EXPECT_DOUBLE_EQ(d->NearestRanking(), 0.0);
  EXPECT_FALSE(Best(Call("f", {real, real})));
  EXPECT_EQ(d->SoLetsGetTheNearestMethod().get(), failsOnSecond.get());
  EXPECT_DOUBLE_EQ(d->NearestRanking(), 1.0);
  // Every resolution starts afresh.
  EXPECT_FALSE(Best(Call("unknown", {real})));
  EXPECT_FALSE(d->SoLetsGetTheNearestMethod());
}

TEST_F(Overload, ParseTracesFollowTheNearestCandidate) {
  ZOTIJubSignature_var failsOnFirst = Add(MakeSig("f", {str, real}, real));
  ZOTIJubSignature_var failsOnSecond = Add(MakeSig("f", {real, str}, real));
  ZOTJubOstrStream trace;
  ZOTJubOStream::out.Redirect(&trace);
  ZOTJubExprFactory::Current().ParseTrace(ZOTJub::True);
  EXPECT_FALSE(Best(Call("f", {real, real})));
  ZOTJubExprFactory::Current().ParseTrace(ZOTJub::False);
  ZOTJubOStream::out.Redirect(nullptr);
  const std::string first = failsOnFirst->Show().ConvertToUTF8(), second = failsOnSecond->Show().ConvertToUTF8();
  EXPECT_EQ(trace.bytes(), " Parse information: new closest signature " + first + " ranking 0.5\n" +
                               " Parse information: previous closest signature " + first + " ranking 0.5\n" +
                               " Parse information: new closest signature " + second + " ranking 1\n");
}

TEST_F(Overload, ResolutionInALibraryLooksOnlyAtThatLibrary) {
  ZOTIJubSignature_var inLib = AsItf(MakeSig("f", {T}, real));
  ZOTIJubSignature_var nearer = AsItf(MakeSig("f", {U}, real));
  d->AddReusableMethod("Lib", inLib);
  d->AddReusableMethod("Lib", nearer);
  d->AddReusableMethod("Lib", nullptr);
  d->AddMethod(AsItf(MakeSig("f", {V}, real)));
  EXPECT_EQ(d->FindBestMethodInLib("Lib", Call("f", {V}), nullptr).get(), nearer.get());
  EXPECT_FALSE(d->FindBestMethodInLib("Lib", Call("f", {str}), nullptr));
  EXPECT_FALSE(d->FindBestMethodInLib("Lib", nullptr, nullptr));
}

// An actual argument term; what it is does not matter to the resolution.
class ActualTerm : public ZOTJubTerm {
public:
  ActualTerm() : ZOTJubTerm(ZOTIJubType_var(ZOTJubContext::FormalVarType), ZOTUnicodeString("x")) {}
  ZOTIJubArg_var ReturnedArg() override { return nullptr; }
  ZOTIJubParm_var Result() override { return nullptr; }
  ZOTIJubFvar_var OutVar() override { return nullptr; }
  ZOTUnicodeString Content() override { return Name(); }
  ZOTJubStream& Gen(ZOTJubStream& stream, const ZOTIParmPublisher_var&) override { return stream; }
  ZOTIJubArg::Mode CheckMode(const ZOTIJubFvar_var&, ZOTIJubArg::Mode mode) override { return mode; }
  void AddVars(const ZOTIJubTerm_var&) override {}
  void Add(const ZOTIJubFvar_var&) override {}
  ZOTListValZOTIJubTerm_var* SubExpressions() override { return nullptr; }
};

// A Majordome whose undetermined variables may take the types it is told, and that records the
// types it is asked to fix.
class TypingMajordome : public ZOTJubMajordome {
public:
  ZOTJub::Boolean IsSupporting(const ZOTIJubFvar_var&, const ZOTIJubType_var& type) override {
    for (const ZOTIJubType_var& t : supported)
      if (t.get() == type.get()) return ZOTJub::True;
    return ZOTJub::False;
  }
  int SetExpectedType(const ZOTIJubFvar_var&, const ZOTIJubType_var& type) override {
    fixed.push_back(type->Name().ConvertToUTF8());
    return 0;
  }
  std::vector<ZOTIJubType_var> supported;
  std::vector<std::string> fixed;
};

TEST_F(Overload, UndeterminedVariablesTakeTheTypeOfEveryCandidateThatServes) {
  ZOTIJubSignature_var fReal = Add(MakeSig("f", {real}, real));
  ZOTIJubSignature_var fString = Add(MakeSig("f", {str}, real));
  const ZOTIJubType_var undetermined = ZOTJubContext::UndeterminedType;
  ZOTListValZOTIJubTerm_var terms;
  terms.Append(ZOTIJubTerm_var(ZOTMakeNew<ActualTerm>().get()));
  TypingMajordome majordome;
  ZOTJubSignatureFromExprTree actuals(nullptr, nullptr, &terms, &majordome);

  majordome.supported = {str};
  EXPECT_EQ(d->FindBestMethod(Call("f", {undetermined}), ZOTJub::False, &actuals, nullptr).get(), fString.get());
  EXPECT_EQ(majordome.fixed, std::vector<std::string>({"String"}));

  // Both serve, at the same rank: the earlier wins, and each fixed the variable on its way.
  majordome.supported = {real, str};
  majordome.fixed.clear();
  EXPECT_EQ(d->FindBestMethod(Call("f", {undetermined}), ZOTJub::False, &actuals, nullptr).get(), fReal.get());
  EXPECT_EQ(majordome.fixed, std::vector<std::string>({"Real", "String"}));

  // Without the actual arguments the platform's loose rule lets it through, and nothing is fixed.
  majordome.fixed.clear();
  EXPECT_EQ(Best(Call("f", {undetermined})).get(), fReal.get());
  EXPECT_TRUE(majordome.fixed.empty());
}

TEST_F(Overload, AVariableTailTakesAListWhenTheMajordomeAllowsIt) {
  ZOTVar<ZOTJubSignature> sum = MakeSig("sum", {real}, real);
  sum->SetVariableArgNb(ZOTJub::True);
  ZOTIJubSignature_var s = Add(sum);
  ZOTListValZOTIJubTerm_var terms;
  terms.Append(ZOTIJubTerm_var(ZOTMakeNew<ActualTerm>().get()));
  TypingMajordome majordome;
  majordome.supported = {list};
  ZOTJubSignatureFromExprTree actuals(nullptr, nullptr, &terms, &majordome);
  const ZOTIJubType_var undetermined = ZOTJubContext::UndeterminedType;
  EXPECT_EQ(d->FindBestMethod(Call("sum", {undetermined}), ZOTJub::False, &actuals, nullptr).get(), s.get());
  EXPECT_EQ(d->LastMethodUsedListForMultipleArgs(), 1);
  EXPECT_EQ(majordome.fixed, std::vector<std::string>({"List"}));
}

TEST_F(Overload, EventsComeFromTheirPackageAndPreferTheSameFirstType) {
  const auto event = ZOTIJubSignature::EventMode;
  ZOTIJubSignature_var onT = AsItf(MakeSig("changed", {T}, real, true, event));
  ZOTIJubSignature_var onU = AsItf(MakeSig("changed", {U}, real, true, event));
  ZOTIJubSignature_var other = AsItf(MakeSig("deleted", {T}, real, true, event));
  for (const auto& s : {other, onT, onU})
    ZOTGlobalFunctions::GetTypeDictionary()->AddSignatureToPackage(ZOTBaseUnknown_var(s), "ZOTPackageEvents");
  EXPECT_EQ(d->FindBestEvent(Call("changed", {U}, real, event)).get(), onU.get());
  EXPECT_EQ(d->FindBestEvent(Call("changed", {V}, real, event)).get(), onT.get());   // the first that fits
  EXPECT_FALSE(d->FindBestEvent(Call("changed", {str}, real, event)));
  EXPECT_FALSE(d->FindBestEvent(Call("changed", {U})));   // not an event call
  // Events are not signatures of the dictionary.
  EXPECT_FALSE(Best(Call("changed", {U}, real, event)));
}

TEST_F(Overload, ANullCallIsABrokenInvariant) {
  EXPECT_THROW(Best(nullptr), FatalRaised);
  EXPECT_THROW(d->FindBestEvent(nullptr), FatalRaised);
}

}  // namespace

// A call whose result nobody uses expects an Object: a function returning Void serves it, and
// one returning a value does too; a call that needs a Real is not served by a Void function.
TEST_F(Overload, AVoidFunctionServesACallThatExpectsAnObject) {
  ZOTIJubSignature_var g = Add(MakeSig("g", {real}, ZOTParmDictionary::VoidType));
  EXPECT_EQ(Best(Call("g", {real}, ZOTJubContext::ObjectType)).get(), g.get());
  EXPECT_FALSE(Best(Call("g", {real}, real)));
}
