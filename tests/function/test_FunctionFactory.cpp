// The function factory: host functions, arguments, constants, kept errors, the unit check.
#include "MethodDictionaryTestSupport.h"

#include "ZOTGoxEvaluationError.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubUsrFactory.h"
#include "ZOTJubFunctionFactory.h"
#include "ZOTJubParseException.h"
#include "ZOTJubType.h"

namespace {

// Exercises the function factory, error manager and parameter factory handed out by
// ZOTJubGlobalFunctions, and checks what they register against the dictionary d of the base
// fixture. Functions are created around the plain function Twice, then run directly through their
// signature or through a call term. The unit check is also called on its own with a hand-made
// argument list and context. g_calls counts the runs of Twice and is cleared in SetUp. The error
// tests share one ZOTGoxErrorManager, so availability that a test switches off has to be switched
// on again before it ends.
int g_calls = 0;

// twice (x) = 2 x
void Twice(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
  ++g_calls;
  // Argument lists count from 1, so [1] is the first actual parameter, not the second.
  ZOTIJubParm_var x((*arguments)[1]);
  // The answer goes into the parameter the caller supplied, since the function returns nothing;
  // 1.5 gives 3.0.
  result->Valuate(2 * x->Value()->AsReal());
}

// Run alone (as each test runs in its own process), this asks before anything of the engine ran.
TEST(EngineFactories, ThePlatformAnswersThemBeforeAnyOtherEngineCall) {
  // This is a plain TEST and not a TEST_F, because the fixture's SetUp would run engine code
  // before this first request.
  ZOTIJubFunctionFactory_var factory = ZOTJubGlobalFunctions::GetFunctionFactory();
  ZOTIWibErrorManager_var errors = ZOTJubGlobalFunctions::GetErrorManager();
  ZOTIJubExpressionFactory_var expressions = ZOTJubGlobalFunctions::GetVolatileExpressionFactory();
  EXPECT_TRUE(factory);
  EXPECT_TRUE(errors);
  EXPECT_TRUE(expressions);
}

// Fixture that fetches the three interfaces afresh for each test, after the base class has done
// its own set-up.
class FunctionFactory : public DictionaryTest {
protected:
  void SetUp() override {
    DictionaryTest::SetUp();
    // The counter is a global that outlives the fixture object. Without this reset, tests run in
    // one process would add up and the checks for exactly one call would fail.
    g_calls = 0;
    factory = ZOTJubGlobalFunctions::GetFunctionFactory();
    errors = ZOTJubGlobalFunctions::GetErrorManager();
    parms = ZOTJubGlobalFunctions::GetVolatileFactory();
  }
  ZOTIJubFunctionFactory_var factory;
  // Another interface of the same implementation object as factory, which the first fixture test
  // proves by comparing GetImpl.
  ZOTIWibErrorManager_var errors;
  // Makes the actual parameters passed to a run, whereas factory->CreateArg makes the declared
  // arguments of a signature.
  ZOTIJubParmFactory_var parms;
};

TEST_F(FunctionFactory, IsReachedThroughThePlatformsGlobalFunctions) {
  ASSERT_TRUE(factory);
  ASSERT_TRUE(errors);
  // Both interfaces are answered by the same extension of the user factory.
  EXPECT_EQ(ZOTBaseUnknown_var(factory)->GetImpl(1), ZOTBaseUnknown_var(errors)->GetImpl(1));
}

TEST_F(FunctionFactory, AHostFunctionIsRegisteredAndEvaluatesThroughItsPlainFunction) {
  // The fourth argument is the place of the unit check; null means this function brings none. The
  // move function further down passes GetAssignMagnitudeCheck there.
  ZOTIJubSignature_var twice =
      factory->CreateFunction("twice", ZOTParmDictionary::RealType, Twice, nullptr, ZOTIJubSignature::FunctionMode);
  ASSERT_TRUE(twice);
  twice->AddArgument(factory->CreateArg("x", "Real", ZOTIJubArg::In));
  EXPECT_EQ(twice->GetInformation(), ZOTJubSigInfoExternal);
  // CreateFunction has already put the signature into the dictionary, so no separate registration
  // step is needed, and the lookup returns the very same object.
  EXPECT_EQ(d->FindMethodByName("twice").get(), twice.get());
  EXPECT_EQ(NamesOf(*d->Methods()).back(), "twice");

  // The call twice (Integer) resolves to it.
  ZOTIJubSignature_var call = AsItf(MakeSig("twice", {ZOTParmDictionary::IntegerType}, ZOTParmDictionary::RealType, false));
  // An Integer actual is accepted where Real is declared, so the search succeeds although the
  // argument types differ.
  EXPECT_EQ(d->FindBestMethod(call, ZOTJub::False, nullptr, nullptr).get(), twice.get());

  ZOTListValZOTBaseUnknown_var arguments;
  arguments.Append(ZOTBaseUnknown_var(parms->CreateReal("x", 1.5)));
  // The caller has to create the result parameter before the run, because the function only
  // valuates it.
  ZOTIJubParm_var result = parms->CreateParm(ZOTParmDictionary::RealType, "rc");
  // The null context is acceptable here because Twice ignores its third parameter.
  twice->Run(&arguments, result, nullptr);
  EXPECT_EQ(g_calls, 1);
  EXPECT_DOUBLE_EQ(result->Value()->AsReal(), 3.0);
}

TEST_F(FunctionFactory, AHostFunctionEvaluatesThroughACallTermOfTheExpressionFactory) {
  ZOTIJubSignature_var twice =
      factory->CreateFunction("twice", ZOTParmDictionary::RealType, Twice, nullptr, ZOTIJubSignature::FunctionMode);
  twice->AddArgument(factory->CreateArg("x", "Real", ZOTIJubArg::In));
  ZOTJubExprFactory& terms = ZOTJubExprFactory::Current();
  ZOTIJubTerm_var call = terms.CreateFctExpr(twice, ZOTJubContext::FunctionnalExprType, 0);
  ASSERT_TRUE(call);
  // The operand is built in two steps: Bind wraps 1.5 as a value, and CreateConstant makes that
  // value a term the call can own as its sub-expression.
  call->AddSubExpr(ZOTIJubTerm_var(terms.CreateConstant(ZOTJubUsrFactory::Current()->Bind(1.5), "", ZOTJub::False)));
  ZOTJubEvalContextSimple context;
  // Unlike Run, Eval takes no argument list or result. The term gets its arguments from its
  // sub-expressions and keeps the result itself, to be read through Result().
  call->Eval(&context);
  EXPECT_EQ(g_calls, 1);
  ASSERT_TRUE(call->Result());
  EXPECT_DOUBLE_EQ(call->Result()->Value()->AsReal(), 3.0);
  EXPECT_EQ(call->Show(), "twice(1.5)");
}

TEST_F(FunctionFactory, TheAssignmentUnitCheckRefusesACallTermOfTheWrongUnit) {
  // Twice only fills the evaluation slot here, as the test calls CheckMagnitude and not Eval.
  ZOTIJubSignature_var move = factory->CreateFunction("move", ZOTParmDictionary::LengthType, Twice,
                                                      factory->GetAssignMagnitudeCheck(), ZOTIJubSignature::FunctionMode);
  move->AddArgument(factory->CreateArg("x", ZOTParmDictionary::LengthType, ZOTIJubArg::In));
  ZOTJubExprFactory& terms = ZOTJubExprFactory::Current();
  // Builds a new call term around a constant 1.0 of the given magnitude, so the two checks below
  // share the signature but no operand.
  auto callWith = [&](const ZOTIJubMagnitude_var& magnitude) {
    ZOTIJubTerm_var call = terms.CreateFctExpr(move, ZOTJubContext::FunctionnalExprType, 0);
    ZOTIJubInst_var value = ZOTJubUsrFactory::Current()->Bind(ZOTIJubType_var(magnitude), 1.0);
    call->AddSubExpr(ZOTIJubTerm_var(terms.CreateConstant(value, "", ZOTJub::False)));
    return call;
  };
  ZOTJubEvalContextSimple context;
  // While this scope is open, errors are kept instead of thrown, which lets the refused check
  // return False and leave its error to be inspected.
  ZOTGoxErrorScope scope;
  EXPECT_TRUE(callWith(ZOTParmDictionary::LengthType)->CheckMagnitude(&context));
  // An Angle operand meets an argument declared as Length, so the check fails and keeps a unit
  // error.
  EXPECT_FALSE(callWith(ZOTParmDictionary::AngleType)->CheckMagnitude(&context));
  bool assignMKS = false;
  // Looks through all kept errors, so the test depends neither on their number nor on the position
  // of the unit error.
  for (const ZOTWIBError_var& e : scope.Manager()->KeptErrors()) assignMKS = assignMKS || e->IsAKindOf("ZOTJubAssignMKS");
  EXPECT_TRUE(assignMKS);
}

TEST_F(FunctionFactory, FunctionsByReturnTypeNameGoThroughTheParameterDictionary) {
  // The return type is given by name; comparing pointers below shows that the name leads to the
  // dictionary's own String type and not to a copy.
  ZOTIJubSignature_var s = factory->CreateFunction("f", "String", Twice, nullptr, ZOTIJubSignature::MethodMode);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->ReturnedArg()->Type().get(), ZOTParmDictionary::StringType.get());
  EXPECT_EQ(s->Notation(), ZOTIJubSignature::MethodMode);
  EXPECT_TRUE(d->FindMethodByName("f"));
  // An unknown type name yields a null signature, and the next check shows that the failed call
  // leaves no entry for g behind.
  EXPECT_FALSE(factory->CreateFunction("g", "NoSuchType", Twice, nullptr, ZOTIJubSignature::FunctionMode));
  EXPECT_FALSE(d->FindMethodByName("g"));
}

TEST_F(FunctionFactory, ArgumentsAndTheirInformation) {
  // An unknown type name gives a null argument, so hosts that pass names have to test the result.
  EXPECT_FALSE(factory->CreateArg("x", "NoSuchType", ZOTIJubArg::In));
  ZOTIJubArg_var out = factory->CreateArg("y", ZOTParmDictionary::LengthType, ZOTIJubArg::Out);
  EXPECT_EQ(out->Name(), "y");
  EXPECT_EQ(out->GetMode(), ZOTIJubArg::Out);
  // The created argument is converted to the ZOTIJubArgWithInfo interface, and the ASSERT below
  // covers that conversion too. The text is split at its commas: "+,min,max" gives the three
  // entries +, min and max.
  ZOTIJubArgWithInfo_var values(
      factory->CreateArgWithInfo("a", ZOTParmDictionary::StringType, "Formula", "+,min,max", ZOTIJubArg::In));
  ASSERT_TRUE(values);
  EXPECT_EQ(values->GetAdditionalInfo(), "Formula");
  EXPECT_EQ(values->GetIntellisenseArgs().Size(), 3);
  // This overload takes no list of values, so the argument carries its information with zero
  // entries.
  ZOTIJubArgWithInfo_var infoOnly(factory->CreateArgWithInfo("b", ZOTParmDictionary::StringType, "AllTypes", ZOTIJubArg::In));
  ASSERT_TRUE(infoOnly);
  EXPECT_EQ(infoOnly->GetIntellisenseArgs().Size(), 0);
}

TEST_F(FunctionFactory, AnEmptyFunctionSignatureIsRegisteredAtOnce) {
  ZOTIJubSignature_var s = factory->CreateFunctionSignature("later");
  ASSERT_TRUE(s);
  EXPECT_EQ(static_cast<int>(s->Notation()), 6);
  EXPECT_EQ(s->PrototypeSize(), 0);
  // The signature can already be found by name although it has no evaluation function and no
  // arguments yet, so code that looks it up has to expect both.
  EXPECT_FALSE(s->EvalFunction());
  EXPECT_EQ(d->FindMethodByName("later").get(), s.get());
}

TEST_F(FunctionFactory, EnumerationValuesBecomeConstants) {
  ZOTIJubType_var color = MakeType("Color", ZOTParmDictionary::EnumType);
  // "true" is put among the values on purpose, to collide with the Boolean constant of that name.
  ZOTJubAsTypeImpl(color.get())->SetEnumValues({"red", "true", "blue"});
  // A skipped value does not count as a failure; the call still reports S_OK.
  EXPECT_EQ(factory->AddEnumeratedConstants(color), S_OK);
  ZOTIJubParm_var red = d->FindConstant("red");
  ASSERT_TRUE(red);
  EXPECT_EQ(red->Type().get(), color.get());
  EXPECT_TRUE(d->FindConstant("blue"));
  // A value named like a Boolean constant is not added over it.
  EXPECT_EQ(d->FindConstant("true")->Type().get(), ZOTParmDictionary::BooleanType.get());
  // The four are red and blue plus two that were there before, "true" being one of them. Adding
  // the colliding value as well would have made five.
  EXPECT_EQ(d->Constants()->Size(), 4);
  EXPECT_EQ(factory->AddEnumeratedConstants(nullptr), E_INVALIDARG);
}

TEST_F(FunctionFactory, EvaluationContextsBelongToTheCaller) {
  // The caller receives a raw pointer and must delete it. The second argument comes back as
  // PreventsObjectModification and the last, 15, as the source kind.
  ZOTJubEvalContextSimple* context = factory->CreateEvaluationContext(nullptr, 1, 0, 15);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->PreventsObjectModification(), 1);
  EXPECT_EQ(context->GetSourceKind(), 15);
  delete context;
}

TEST_F(FunctionFactory, GetLastErrorWithNothingKept) {
  errors->BeginErrorCollection();
  // The outputs start with values that cannot be mistaken for an answer, so the checks prove that
  // GetLastError resets them even when it finds nothing.
  ZOTUnicodeString message("left over");
  int line = 5, errorType = 9;
  // The return value is 0 when no error of the kind is kept. In that case mode 4 does not close
  // the collection, so the caller still has to end it.
  EXPECT_EQ(errors->GetLastError(ZOTIWibErrorManager::ParseErrors, 4, message, line, errorType), 0);
  EXPECT_EQ(message, "");
  EXPECT_EQ(line, 0);
  EXPECT_EQ(errorType, 1);
  EXPECT_EQ(ZOTGoxErrorManager::Instance()->ScopeDepth(), 1);   // still open
  errors->EndErrorCollection(2);
  EXPECT_EQ(ZOTGoxErrorManager::Instance()->ScopeDepth(), 0);
}

TEST_F(FunctionFactory, GetLastErrorReadsTheLastKeptErrorOfTheKind) {
  errors->BeginErrorCollection();
  ZOTJubParseException_var parse =
      ZOTJubParseException_var::Adopt(new ZOTJubParseException(new ZOTJubParseError("bad text", 7, ZOTJub::True)));
  parse->SetMsg(ZOTUnicodeString("bad text"));
  // Inside a collection Throw keeps the error and returns, so the host error below can be added
  // after it.
  parse->Throw();
  EXPECT_EQ(factory->SendError("host failure", ZOTWIBErrorSeverity::Error, nullptr, 0), S_OK);

  ZOTUnicodeString message;
  int line = 0, errorType = 0;
  // Evaluation errors only: the host's error, which has no line.
  EXPECT_EQ(errors->GetLastError(ZOTIWibErrorManager::EvaluationErrors, 4, message, line, errorType), 1);
  EXPECT_NE(message.ConvertToUTF8().find("host failure"), std::string::npos);
  EXPECT_EQ(line, 0);
  EXPECT_EQ(ZOTGoxErrorManager::Instance()->ScopeDepth(), 0);   // closed with the mode given

  // The read above closed the first collection, so a new one is needed before throwing again;
  // otherwise the exception would leave the test.
  errors->BeginErrorCollection();
  parse->Throw();
  EXPECT_EQ(errors->GetLastError(ZOTIWibErrorManager::ParseErrors, 2, message, line, errorType), 1);
  EXPECT_EQ(message, "bad text");
  EXPECT_EQ(line, 7);
  EXPECT_EQ(errorType, 1);
}

TEST_F(FunctionFactory, SendErrorNeedsAnErrorManager) {
  ZOTGoxErrorManager::SetAvailable(false);
  // Without an error manager there is nowhere to put the error, so the host gets E_FAIL and no
  // exception.
  EXPECT_EQ(factory->SendError("x", ZOTWIBErrorSeverity::Error, nullptr, 0), E_FAIL);
  ZOTUnicodeString message;
  int line = 0, errorType = 0;
  EXPECT_EQ(errors->GetLastError(0, 4, message, line, errorType), 0);
  // Switched back on both for the check below and for later tests, since the setting is static.
  ZOTGoxErrorManager::SetAvailable(true);
  // Outside a collection the error unwinds the caller.
  EXPECT_THROW(factory->SendError("x", ZOTWIBErrorSeverity::Error, nullptr, 0), ZOTErrorException);
}

TEST_F(FunctionFactory, TheMaximumSizeErrorIsRaisedForTheHost) {
  ZOTGoxErrorManager::SetAvailable(false);
  EXPECT_EQ(factory->RaiseMaxSizeAttributeError(ZOTWIBErrorSeverity::Warning, nullptr, "Name", "Text", 40), E_FAIL);
  ZOTGoxErrorManager::SetAvailable(true);
  // With the scope open the same call that just failed returns S_OK and keeps its error instead of
  // unwinding.
  ZOTGoxErrorScope scope;
  EXPECT_EQ(factory->RaiseMaxSizeAttributeError(ZOTWIBErrorSeverity::Warning, nullptr, "Name", "Text", 40), S_OK);
  // An ASSERT, because the next line takes element 0 and must not do so on an empty list.
  ASSERT_EQ(scope.Manager()->KeptErrors().size(), 1u);
  const ZOTWIBError_var& kept = scope.Manager()->KeptErrors()[0];
  ASSERT_TRUE(kept->IsAKindOf(ZOTGoxEvalMaxSizeAttributeError::ClassName()));
  EXPECT_EQ(kept->GetSeverity(), ZOTWIBErrorSeverity::Warning);
  // The static_cast is valid only because the IsAKindOf check above ends the test for an error of
  // another class.
  const ZOTJubAttributeValuationFailing& record =
      static_cast<const ZOTGoxEvalMaxSizeAttributeError*>(kept.get())->GetValuationFailingInformation();
  EXPECT_EQ(record.First(), "Name");
  EXPECT_EQ(record.Second(), "Text");
  EXPECT_EQ(record.Value(), 40);
}

// ---- the unit check of assignment-like functions ----

class AssignMagnitude : public FunctionFactory {
protected:
  // Runs the check of signature s over the actual parameters.
  ZOTJub::Boolean Check(const ZOTIJubSignature_var& s, std::initializer_list<ZOTIJubParm_var> actuals,
                        const ZOTIJubParm_var& result = nullptr) {
    ZOTListValZOTBaseUnknown_var arguments;
    // The order of the actuals is preserved, as the check pairs them by position with the declared
    // arguments.
    for (const ZOTIJubParm_var& p : actuals) arguments.Append(ZOTBaseUnknown_var(p));
    ZOTJubEvalContextSimple context;
    // The check finds the declared magnitudes through the signature in the context; without one it
    // accepts everything, as the last test shows.
    context.SetSignature(s);
    return factory->GetAssignMagnitudeCheck()(&arguments, result, &context);
  }
  ZOTIJubParm_var Length(double v) { return parms->CreateDimension(ZOTParmDictionary::LengthType, "l", v); }
  ZOTIJubParm_var Angle(double v) { return parms->CreateDimension(ZOTParmDictionary::AngleType, "a", v); }
  // Returns the parameters of each kept unit error: the expected unit, the unit found and the
  // function name. A test opens an error scope first so that there are kept errors to read.
  std::vector<std::vector<ZOTUnicodeString>> KeptUnitErrors() {
    std::vector<std::vector<ZOTUnicodeString>> out;
    for (const ZOTWIBError_var& e : ZOTGoxErrorManager::Instance()->KeptErrors())
      if (e->IsAKindOf("ZOTJubAssignMKS")) out.push_back(e->GetParameters());
    return out;
  }
};

TEST_F(AssignMagnitude, ArgumentsMustHaveTheUnitsOfTheirDeclaredMagnitudes) {
  ZOTIJubSignature_var move = AsItf(MakeSig("move", {ZOTParmDictionary::LengthType}, ZOTParmDictionary::LengthType));
  ZOTGoxErrorScope scope;
  EXPECT_TRUE(Check(move, {Length(2)}));
  EXPECT_TRUE(Check(move, {parms->CreateReal("r", 2)}));   // a plain Real has no unit to disagree
  EXPECT_TRUE(KeptUnitErrors().empty());
  EXPECT_FALSE(Check(move, {Angle(1)}));
  // Only the Angle call may leave an error, so exactly one entry also proves that the two accepted
  // calls added none.
  const std::vector<std::vector<ZOTUnicodeString>> kept = KeptUnitErrors();
  ASSERT_EQ(kept.size(), 1u);
  const ZOTUnicodeString length = ZOTParmDictionary::LengthType->GetMKSUnit()->Name();
  const ZOTUnicodeString angle = ZOTParmDictionary::AngleType->GetMKSUnit()->Name();
  EXPECT_EQ(kept[0], (std::vector<ZOTUnicodeString>{length, angle, "move"}));
}

TEST_F(AssignMagnitude, TheLastDeclaredArgumentGovernsAVariableTail) {
  ZOTVar<ZOTJubSignature> sum =
      MakeSig("sum", {ZOTParmDictionary::RealType, ZOTParmDictionary::LengthType}, ZOTParmDictionary::LengthType);
  // From here on the second declared argument, Length, applies to position 2 and to all later
  // ones.
  sum->SetVariableArgNb(ZOTJub::True);
  ZOTGoxErrorScope scope;
  EXPECT_TRUE(Check(AsItf(sum), {Angle(1), Length(1), Length(2), Length(3)}));
  // Position 4 has no declaration of its own and is measured against the last one, Length, so
  // Angle(3) is refused. Angle(1) in position 1 is accepted because Real is declared there.
  EXPECT_FALSE(Check(AsItf(sum), {Angle(1), Length(1), Length(2), Angle(3)}));
}

TEST_F(AssignMagnitude, TheResultTakesTheDeclaredUnit) {
  ZOTIJubSignature_var move = AsItf(MakeSig("move", {ZOTParmDictionary::LengthType}, ZOTParmDictionary::LengthType));
  // The result starts out as an Angle, so finding the Length unit afterwards shows that the check
  // replaced it.
  ZOTIJubParm_var result = Angle(0);
  EXPECT_TRUE(Check(move, {Length(2)}, result));
  EXPECT_TRUE(ZOTIJubMKS_var(result)->GetMKS()->IsSameUnit(ZOTParmDictionary::LengthType->GetMKSUnit().get()));
}

TEST_F(AssignMagnitude, WithoutAnErrorManagerAMisfitIsStillRefused) {
  ZOTIJubSignature_var move = AsItf(MakeSig("move", {ZOTParmDictionary::LengthType}, ZOTParmDictionary::LengthType));
  // With no manager the error cannot be kept, and the return value alone tells the caller of the
  // misfit.
  ZOTGoxErrorManager::SetAvailable(false);
  EXPECT_FALSE(Check(move, {Angle(1)}));
  EXPECT_TRUE(Check(move, {Length(1)}));
  ZOTGoxErrorManager::SetAvailable(true);
}

TEST_F(AssignMagnitude, WithoutASignatureEverythingFits) {
  ZOTListValZOTBaseUnknown_var arguments;
  arguments.Append(ZOTBaseUnknown_var(Angle(1)));
  // Covers a null context, while the last check covers a context whose signature was never set;
  // both accept the Angle.
  EXPECT_TRUE(factory->GetAssignMagnitudeCheck()(&arguments, nullptr, nullptr));
  ZOTJubEvalContextSimple context;
  EXPECT_TRUE(factory->GetAssignMagnitudeCheck()(&arguments, nullptr, &context));
}

}  // namespace
