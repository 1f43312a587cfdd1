// Signatures: defaults, prototype, returned argument, edition contexts, text forms, running.
#include "ZOTJubExprTestSupport.h"
#include "ZOTIJubFunction.h"
#include "ZOTJubArg.h"
#include "ZOTJubSignature.h"

#include "ZOTParmDictionary.h"

namespace {

// The handle is typed on the interface, the form AddArgument and SetReturnedArg are given
// throughout, so calls can be nested. The mode affects more than the printed text: an Out argument
// changes the allowed edition contexts, and an In argument is refused as a returned argument.
ZOTIJubArg_var Arg(const ZOTIJubType_var& type, const char* name, ZOTIJubArg::Mode mode) {
  return ZOTIJubArg_var(ZOTMakeNew<ZOTJubArg>(type, ZOTUnicodeString(name), mode));
}

// Kind and notation are separate settings. Sig("f") has the kind FunctionType but still starts in
// MethodMode, so a test that wants function text must also call SetNotation.
ZOTVar<ZOTJubSignature> Sig(const char* name, const ZOTIJubType_var& kind = ZOTJubContext::FunctionType) {
  return ZOTMakeNew<ZOTJubSignature>(kind, ZOTUnicodeString(name));
}

// f (x: Real, y: out Length): Boolean
ZOTVar<ZOTJubSignature> SampleFunction() {
  auto sig = Sig("f");
  // Left in MethodMode, the signature would print its first argument in front of an arrow, as in
  // String->Length (), and not between the parentheses.
  sig->SetNotation(ZOTIJubSignature::FunctionMode);
  sig->AddArgument(Arg(ZOTParmDictionary::RealType, "x", ZOTIJubArg::In));
  // The second argument is Out so that the sample covers a printed mode. It also brings the
  // prototype to two arguments, the upper limit that the test on the optional rank relies on.
  sig->AddArgument(Arg(ZOTParmDictionary::LengthType, "y", ZOTIJubArg::Out));
  sig->SetReturnedArg(Arg(ZOTParmDictionary::BooleanType, "", ZOTIJubArg::Out));
  return sig;
}

TEST(JubSignature, NewSignatureDefaults) {
  auto sig = Sig("f");
  EXPECT_EQ(sig->Notation(), ZOTIJubSignature::MethodMode);
  EXPECT_TRUE(sig->IsUserVisible());
  EXPECT_FALSE(sig->HasVariableArgNb());
  EXPECT_EQ(sig->GetInformation(), ZOTJubSigInfoInternal);
  // 223 is 255 with the bit worth 32 cleared. A function quality of 1 gives the full 255, as the
  // table in EditionContextMasks shows.
  EXPECT_EQ(sig->GetAllowedEditionContext(), 223);
  EXPECT_EQ(sig->RankOfOptionalArguments(), 0);
  EXPECT_EQ(sig->PrototypeSize(), 0);
  ZOTIJubArg_var rc = sig->ReturnedArg();
  // A returned argument exists before anyone sets one: unnamed, Out and of type Void. The
  // assertion stops the test here if it is null, since the next lines dereference it.
  ASSERT_TRUE(rc);
  EXPECT_EQ(rc->Name(), ZOTUnicodeString());
  EXPECT_EQ(rc->GetMode(), ZOTIJubArg::Out);
  EXPECT_EQ(rc->Type().get(), ZOTParmDictionary::VoidType.get());
  // In MethodMode the first argument goes before the arrow. With an empty prototype there is none,
  // so the arrow is left out as well.
  EXPECT_EQ(sig->Show(), "f (): " + ZOTParmDictionary::VoidType->DisplayName());
  EXPECT_FALSE(sig->IsRunnable());
}

TEST(JubSignature, KindMustBeASignatureType) {
  // The kind is checked while the signature is being constructed, so no object with a wrong kind
  // comes out of it.
  RaisedAt r = CatchRaised([] { Sig("f", ZOTJubContext::ExprType); });
  EXPECT_EQ(r.kind, ZOTJubRaisedException::InvalidType);
  EXPECT_EQ(r.file, "ZOTJubSignature");
  // The reported line is part of what is tested and is compared as a literal. Moving code in the
  // signature source must not change the number carried by the exception.
  EXPECT_EQ(r.line, 85);
  // These four kinds are accepted. A kind of 0 in the caught result is read here as nothing having
  // been raised.
  for (const ZOTJubTypeConstant* kind : {&ZOTJubContext::FunctionType, &ZOTJubContext::MethodType,
                                         &ZOTJubContext::OperatorType, &ZOTJubContext::SignatureType})
    EXPECT_EQ(CatchRaised([&] { Sig("f", *kind); }).kind, 0);
}

TEST(JubSignature, TextForms) {
  auto f = SampleFunction();
  EXPECT_EQ(f->InternalShow(), ZOTUnicodeString("f (x: Real, y: out Length): Boolean"));

  auto method = Sig("Length", ZOTJubContext::MethodType);
  method->AddArgument(Arg(ZOTParmDictionary::StringType, "a1", ZOTIJubArg::In));
  method->SetReturnedArg(Arg(ZOTParmDictionary::IntegerType, "rc", ZOTIJubArg::Out));
  // The first argument is the object of the method: only its type is printed, before the arrow,
  // and its name a1 is dropped. The name rc of the returned argument does not appear either, so
  // the parentheses stay empty.
  EXPECT_EQ(method->InternalShow(), ZOTUnicodeString("String->Length (): Integer"));

  auto owner = ZOTMakeNew<ZOTJubTypeImpl>("Owner", "Owner", ZOTJubAsTypeImpl(ZOTParmDictionary::FeatureType.get()),
                                          ZOTJubValueKind::Object);
  auto attribute = Sig("name", ZOTJubContext::OperatorType);
  attribute->SetNotation(ZOTIJubSignature::AttributeMode);
  attribute->AddArgument(Arg(ZOTIJubType_var(owner.get()), "a1", ZOTIJubArg::In));
  attribute->SetReturnedArg(Arg(ZOTParmDictionary::TypeType, "rc", ZOTIJubArg::Out));
  // The attribute notation keeps the object and arrow but writes no parentheses, and the result
  // type follows the name directly.
  EXPECT_EQ(attribute->InternalShow(), ZOTUnicodeString("Owner->name: Type"));

  auto variadic = Sig("f");
  variadic->SetNotation(ZOTIJubSignature::FunctionMode);
  variadic->SetVariableArgNb(ZOTJub::True);
  variadic->SetReturnedArg(Arg(ZOTParmDictionary::RealType, "", ZOTIJubArg::Out));
  // The variable part is appended as a comma and dots whatever precedes it, so an empty prototype
  // gives a leading comma.
  EXPECT_EQ(variadic->InternalShow(), ZOTUnicodeString("f (, ...): Real"));

  // A method with more arguments lists them after the object.
  method->AddArgument(Arg(ZOTParmDictionary::IntegerType, "i", ZOTIJubArg::In));
  // The text is built from the present prototype at each call: the same signature printed empty
  // parentheses above, and adding an argument after the returned one was set is enough to change
  // it.
  EXPECT_EQ(method->InternalShow(), ZOTUnicodeString("String->Length (i: Integer): Integer"));
}

TEST(JubSignature, UserFormUsesDisplayNames) {
  // The two names differ on purpose. With equal names, as for Owner above, the test could not tell
  // which one a text form reads.
  auto shown = ZOTMakeNew<ZOTJubTypeImpl>("InternalName", "Shown", ZOTJubAsTypeImpl(ZOTParmDictionary::RealType.get()),
                                          ZOTJubValueKind::Real);
  ZOTIJubType_var t(shown.get());
  auto sig = Sig("m", ZOTJubContext::MethodType);
  sig->AddArgument(Arg(t, "a1", ZOTIJubArg::In));
  sig->AddArgument(Arg(t, "b", ZOTIJubArg::InOut));
  sig->SetReturnedArg(Arg(t, "rc", ZOTIJubArg::Out));
  // Show takes the display name at all three places, the object, the listed argument and the
  // result, while InternalShow takes the internal name. The in-out mode is written before the type
  // in both.
  EXPECT_EQ(sig->Show(), ZOTUnicodeString("Shown->m (b: in-out Shown): Shown"));
  EXPECT_EQ(sig->InternalShow(), ZOTUnicodeString("InternalName->m (b: in-out InternalName): InternalName"));
}

TEST(JubSignature, EditionContextMasks) {
  struct Case { int quality; int version8; int mask; };
  // Each row holds a quality, the version switch and the expected mask. The masks combine bit by
  // bit: quality 9 gives 240 and quality 5 gives 178, so 13, which has the bits of both, gives 240
  // & 178 = 176. With the switch on, quality 5 also loses the bit worth 2, from 178 to 176.
  const Case cases[] = {
      {0, 0, 223}, {1, 0, 255}, {3, 0, 63}, {9, 0, 240}, {5, 0, 178}, {5, 1, 176}, {13, 0, 176},
  };
  for (const Case& c : cases) {
    // This is a global switch, so it has to be set before SetFunctionQuality computes the mask,
    // and it must be put back after the loop or later tests would run with the last row's value.
    ZOTJubVersion8 = c.version8;
    auto sig = Sig("f");
    sig->SetFunctionQuality(static_cast<std::uint16_t>(c.quality));
    EXPECT_EQ(sig->GetAllowedEditionContext(), c.mask) << "quality " << c.quality;
  }
  ZOTJubVersion8 = 0;

  auto sig = Sig("f");
  sig->SetAllowedEditionContext(5);
  EXPECT_EQ(sig->GetAllowedEditionContext(), 5);
  sig->AddArgument(Arg(ZOTParmDictionary::RealType, "x", ZOTIJubArg::In));
  EXPECT_EQ(sig->GetAllowedEditionContext(), 5);   // an in argument does not touch it
  sig->AddArgument(Arg(ZOTParmDictionary::RealType, "y", ZOTIJubArg::Out));
  // The Out argument replaces the mask and does not intersect it with the old one: 5 & 146 would
  // be 0.
  EXPECT_EQ(sig->GetAllowedEditionContext(), 146);
  sig->SetAllowedEditionContext(255);
  // From now on 146 is a ceiling. Asking for 255 leaves only the bits that an Out argument
  // permits.
  EXPECT_EQ(sig->GetAllowedEditionContext(), 146);
  sig->SetFunctionQuality(0);   // starts from 146, not 255
  EXPECT_EQ(sig->GetAllowedEditionContext(), 146);
  sig->SetFunctionQuality(3);
  // Quality 3 alone gives 63 in the table above, and 63 & 146 = 18.
  EXPECT_EQ(sig->GetAllowedEditionContext(), 18);

  // SetPrototype looks at every argument of the copy.
  auto other = Sig("g");
  other->SetPrototype(sig->Prototype());
  // The mask is worked out again from the copied arguments, where y is Out. It is not taken from
  // the source signature, whose own mask is 18 at this point.
  EXPECT_EQ(other->GetAllowedEditionContext(), 146);
  EXPECT_EQ(other->PrototypeSize(), 2);
  // The signature keeps a list of its own, so the two prototypes are different list objects even
  // though they hold the same number of arguments.
  EXPECT_NE(other->Prototype(), sig->Prototype());
  // Null is accepted and empties the prototype.
  other->SetPrototype(nullptr);
  EXPECT_EQ(other->PrototypeSize(), 0);
}

TEST(JubSignature, RankOfOptionalArgumentsStaysInRange) {
  auto sig = SampleFunction();
  // The rank counts from 1 and may not exceed the prototype size, with 0 meaning no optional
  // arguments. For two arguments 3 is out of range and is ignored without an exception, so the
  // earlier value stays.
  sig->SetRankOfOptionalArguments(3);
  EXPECT_EQ(sig->RankOfOptionalArguments(), 0);
  sig->SetRankOfOptionalArguments(2);
  EXPECT_EQ(sig->RankOfOptionalArguments(), 2);
  sig->SetRankOfOptionalArguments(-1);
  // A negative rank is ignored too and does not reset the value. Only an explicit 0, as below,
  // removes the optional part.
  EXPECT_EQ(sig->RankOfOptionalArguments(), 2);
  sig->SetRankOfOptionalArguments(0);
  EXPECT_EQ(sig->RankOfOptionalArguments(), 0);
}

TEST(JubSignature, ReturnedArgumentMustBeOut) {
  auto sig = SampleFunction();
  ZOTIJubArg_var before = sig->ReturnedArg();
  RaisedAt r = CatchRaised([&] { sig->SetReturnedArg(Arg(ZOTParmDictionary::RealType, "r", ZOTIJubArg::In)); });
  EXPECT_EQ(r.kind, ZOTJubRaisedException::InvalidArgument);
  EXPECT_EQ(r.file, "ZOTJubSignature");
  EXPECT_EQ(r.line, 309);
  // Calling back() on an empty vector is undefined, so the test must stop here when no parameter
  // was recorded.
  ASSERT_FALSE(r.params.empty());
  EXPECT_EQ(r.params.back(), ZOTUnicodeString("r"));
  // The check comes before the assignment: after a refused call the signature still holds the very
  // same returned argument.
  EXPECT_EQ(sig->ReturnedArg().get(), before.get());

  // A null handle is refused the same way instead of ending the process.
  RaisedAt n = CatchRaised([&] { sig->SetReturnedArg(nullptr); });
  EXPECT_EQ(n.kind, ZOTJubRaisedException::InvalidArgument);
  EXPECT_EQ(sig->ReturnedArg().get(), before.get());

  ZOTIJubArg_var rc = Arg(ZOTParmDictionary::IntegerType, "rc", ZOTIJubArg::Out);
  sig->SetReturnedArg(rc);
  // Comparing pointers shows that the signature keeps the object it was given and not a copy.
  EXPECT_EQ(sig->ReturnedArg().get(), rc.get());
}

// An evaluation function that counts its calls; as an evaluator it answers runnable as told.
class CountingFunction : public ZOTIJubEvalFunction {
public:
  void Do(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&, const ZOTJubEvalContext*) override {
    ++calls;
    // Only the address is recorded, so that a test can check that Run hands over the caller's own
    // list. The pointer is not owned and is valid only as long as that list.
    lastArguments = arguments;
  }
  int calls = 0;
  ZOTListValZOTBaseUnknown_var* lastArguments = nullptr;
};

// One object answers both interfaces. The signature is given it as an evaluation function and can
// still find the evaluator behind it, which CountingFunction alone does not offer.
class CountingEvaluator : public CountingFunction, public ZOTIJubEvaluator {
public:
  ZOTJub::Boolean IsRunnable() override { return runnable; }
  ZOTJub::Boolean runnable = ZOTJub::False;
};

TEST(JubSignature, RunnableAndRun) {
  auto sig = SampleFunction();
  ZOTListValZOTBaseUnknown_var args;
  sig->Run(&args, nullptr, nullptr);   // nothing to run: nothing happens
  EXPECT_FALSE(sig->IsRunnable());

  auto fn = ZOTMakeNew<CountingFunction>();
  sig->SetEvaluator(ZOTIJubEvalFunction_var(fn.get()));
  // A plain evaluation function has no say in the matter, so its presence alone makes the
  // signature runnable, and Evaluator() stays null.
  EXPECT_TRUE(sig->IsRunnable());
  EXPECT_FALSE(sig->Evaluator());
  sig->Run(&args, nullptr, nullptr);
  EXPECT_EQ(fn->calls, 1);
  EXPECT_EQ(fn->lastArguments, &args);

  auto evaluator = ZOTMakeNew<CountingEvaluator>();
  auto other = ZOTMakeNew<ZOTJubSignature>(ZOTJubContext::FunctionType, ZOTUnicodeString("g"),
                                           ZOTIJubEvalFunction_var(evaluator.get()));
  EXPECT_FALSE(other->IsRunnable());
  evaluator->runnable = ZOTJub::True;
  // The answer is not cached: the signature asks the evaluator again at each call, so changing the
  // flag after construction takes effect at once.
  EXPECT_TRUE(other->IsRunnable());
  // With two interface bases the object has more than one address, so the cast selects the
  // evaluator part before the pointers are compared.
  EXPECT_EQ(other->Evaluator().get(), static_cast<ZOTIJubEvaluator*>(evaluator.get()));

  // The function interface of the host runs the same way.
  ZOTIJubFunction_var function(other);
  ASSERT_TRUE(function);
  EXPECT_EQ(function->GetDescription().get(), static_cast<ZOTIJubSignature*>(other.get()));
  EXPECT_TRUE(function->IsRunnable());
  function->Run(&args, nullptr, nullptr);
  // The count is 1 because only the run through the function interface reached this evaluator; the
  // earlier runs went to fn.
  EXPECT_EQ(evaluator->calls, 1);
}

HRESULT AcceptingCheck(const ZOTIJubTerm_var&, ZOTJub::Boolean& ok) {
  ok = ZOTJub::True;
  // S_FALSE is a success code other than S_OK, which lets the test see that ParseSubExpression
  // passes on the result of the check and not a fixed value.
  return S_FALSE;
}
HRESULT RefusingCheck(const ZOTIJubTerm_var&, ZOTJub::Boolean& ok) {
  ok = ZOTJub::False;
  // The refusal is carried by ok alone while the result is S_OK, so the message printed must
  // depend on ok and not on the HRESULT.
  return S_OK;
}

class OutputCapture {
public:
  // The text member is declared before the other two and so is already constructed when its
  // address is given to Redirect, which returns the stream in use until then.
  OutputCapture() : previous_(ZOTJubOStream::out.Redirect(&text)), margin_(ZOTJubOStream::out.GetMargin()) {
    ZOTJubOStream::out.SetMargin(0);
  }
  // Members are destroyed after this body, so the shared stream stops pointing at text while text
  // still exists.
  ~OutputCapture() {
    ZOTJubOStream::out.SetMargin(margin_);
    ZOTJubOStream::out.Redirect(previous_);
  }
  ZOTJubOstrStream text;
private:
  // Not owned; it is held only to be given back to the shared stream.
  ZOTJubStream* previous_;
  int margin_;
};

TEST(JubSignature, ParseSubExpressionRunsTheTermCheck) {
  auto sig = SampleFunction();
  {
    OutputCapture out;
    // The flag starts at the opposite of the expected answer in each block, so a call that forgot
    // to write it would fail.
    ZOTJub::Boolean ok = ZOTJub::False;
    EXPECT_EQ(sig->ParseSubExpression(nullptr, ok), S_OK);
    EXPECT_TRUE(ok);
    // Without a check function the term is accepted and nothing is printed. The messages below
    // appear only when a check has run.
    EXPECT_EQ(out.text.bytes(), "");
  }
  {
    OutputCapture out;
    sig->SetInformation(ZOTJubSigInfoSubExpr, AcceptingCheck);
    EXPECT_EQ(sig->GetInformation(), ZOTJubSigInfoSubExpr);
    ZOTJub::Boolean ok = ZOTJub::False;
    EXPECT_EQ(sig->ParseSubExpression(nullptr, ok), S_FALSE);
    EXPECT_TRUE(ok);
    EXPECT_EQ(out.text.bytes(), "> PARSE OK \n");
  }
  {
    OutputCapture out;
    sig->SetInformation(ZOTJubSigInfoSubExpr, RefusingCheck);
    ZOTJub::Boolean ok = ZOTJub::True;
    EXPECT_EQ(sig->ParseSubExpression(nullptr, ok), S_OK);
    EXPECT_FALSE(ok);
    EXPECT_EQ(out.text.bytes(), "> PARSE IN ERROR !!! \n");
  }
}

ZOTIJubParm_var Real(double v) {
  return ZOTParmDictionary::GetVolatileFactory()->CreateReal(ZOTUnicodeString("v"), v);
}

// An argument carrying a default value.
ZOTIJubArg_var OptionalArg(const ZOTIJubType_var& type, const char* name, const ZOTIJubParm_var& value) {
  // The plain ZOTJubArg made by Arg is not used here because a default value has to be attached
  // through SetValue.
  auto arg = ZOTMakeNew<ZOTJubArgWithInfo>(type, ZOTUnicodeString(name), ZOTUnicodeString(), ZOTIJubArg::In);
  arg->SetValue(value);
  return ZOTIJubArg_var(arg);
}

TEST(JubSignature, ShowWritesDefaultValuesOfOptionalArguments) {
  auto sig = Sig("f");
  sig->SetNotation(ZOTIJubSignature::FunctionMode);
  sig->AddArgument(OptionalArg(ZOTParmDictionary::RealType, "a", Real(1)));
  sig->AddArgument(OptionalArg(ZOTParmDictionary::RealType, "b", Real(2.5)));
  auto list = ZOTParmDictionary::GetVolatileFactory()->CreateParm(ZOTParmDictionary::FeatureType, "l");
  sig->AddArgument(OptionalArg(ZOTParmDictionary::FeatureType, "c", list));
  sig->SetReturnedArg(Arg(ZOTParmDictionary::RealType, "", ZOTIJubArg::Out));
  // The rank is still 0, so no default is written although all three arguments carry one.
  EXPECT_EQ(sig->InternalShow(), ZOTUnicodeString("f (a: Real, b: Real, c: Feature): Real"));
  sig->SetRankOfOptionalArguments(2);
  // Rank 2 starts at the second argument: a keeps its bare type, b gets =2.5, and c, whose
  // parameter was created without a value, gets =NULL.
  EXPECT_EQ(sig->InternalShow(), ZOTUnicodeString("f (a: Real, b: Real=2.5, c: Feature=NULL): Real"));
}

// Gives the tests the identification form.
class IdentifyingSignature : public ZOTJubSignature {
public:
  using ZOTJubSignature::ZOTJubSignature;
  ZOTUnicodeString Identification() { return ShowIt(true, false); }
};

TEST(JubSignature, IdentificationFormUsesTypeIdentifications) {
  auto sig = ZOTMakeNew<IdentifyingSignature>(ZOTJubContext::FunctionType, ZOTUnicodeString("f"));
  sig->SetNotation(ZOTIJubSignature::FunctionMode);
  sig->AddArgument(Arg(ZOTParmDictionary::RealType, "x", ZOTIJubArg::In));
  sig->AddArgument(Arg(ZOTParmDictionary::LengthType, "y", ZOTIJubArg::Out));
  sig->SetReturnedArg(Arg(ZOTParmDictionary::BooleanType, "rc", ZOTIJubArg::Out));
  // This form puts the type in angle brackets before the name, leaves out the mode of y and,
  // unlike the other forms, writes the name of the returned argument.
  EXPECT_EQ(sig->Identification(), ZOTUnicodeString("f (<Real> x, <Length> y): <Boolean> rc"));
}

// An argument implemented by the host itself.
class HostArg : public ZOTIJubArg {
public:
  ZOTUnicodeString Name() override { return "h"; }
  void Rename(const ZOTUnicodeString&) override {}
  // The text differs from anything that could be put together from the name, mode and type, so a
  // test can tell when this method was used.
  ZOTUnicodeString Show() override { return "h: in-out Real for users"; }
  ZOTIJubType_var Type() override { return ZOTParmDictionary::RealType; }
  Mode GetMode() override { return InOut; }
  void SetMode(Mode) override {}
};

TEST(JubSignature, ForeignAndMalformedPrototypeElementsDoNotEndTheProcess) {
  auto sig = ZOTMakeNew<IdentifyingSignature>(ZOTJubContext::FunctionType, ZOTUnicodeString("f"));
  sig->SetNotation(ZOTIJubSignature::FunctionMode);
  sig->AddArgument(ZOTIJubArg_var(ZOTMakeNew<HostArg>().get()));
  // The internal form is composed from Name, GetMode and Type, whereas the user form below takes
  // the argument's own Show text unchanged.
  EXPECT_EQ(sig->InternalShow(), "f (h: in-out Real): " + ZOTParmDictionary::VoidType->Name());
  EXPECT_EQ(sig->Show(), "f (h: in-out Real for users): " + ZOTParmDictionary::VoidType->DisplayName());
  // The default returned argument has an empty name, which leaves the blank after the closing
  // bracket at the end.
  EXPECT_EQ(sig->Identification(), ZOTUnicodeString("f (<Real> h): <") + ZOTParmDictionary::VoidType->Name() + "> ");

  ZOTListValZOTBaseUnknown_var malformed;
  malformed.Append(nullptr);
  // A live object that is not an argument covers a different case from the null before it: the
  // element is there but does not answer the argument interface.
  malformed.Append(ZOTBaseUnknown_var::Adopt(new ZOTWIBError("c", "k")));
  sig->SetPrototype(&malformed);
  // Each unusable element gives an empty text but keeps its place, so two of them leave just the
  // separator.
  EXPECT_EQ(sig->InternalShow(), "f (, ): " + ZOTParmDictionary::VoidType->Name());
  ZOTUnicodeString text;
  EXPECT_EQ(sig->DisplayForSignatureEditors(text), S_OK);
}

TEST(JubSignature, InformationFlags) {
  const std::uint32_t set = ZOTJubSigInfoExternal | ZOTJubSigInfoSubExpr;
  EXPECT_TRUE(ZOTJubSigInfoHas(set, ZOTJubSigInfoExternal));
  EXPECT_TRUE(ZOTJubSigInfoHas(set, ZOTJubSigInfoSubExpr));
  EXPECT_FALSE(ZOTJubSigInfoHas(set, ZOTJubSigInfoInvalid));
  EXPECT_FALSE(ZOTJubSigInfoHas(set, ZOTJubSigInfoInternal));
  const std::uint32_t flags[] = {ZOTJubSigInfoInternal, ZOTJubSigInfoExternal, ZOTJubSigInfoInvalid,
                                 ZOTJubSigInfoSubExpr, ZOTJubSigInfoConsuming};
  // Pairing a flag with itself also requires it to be non-zero, so a flag defined as 0 would fail
  // as well.
  for (std::uint32_t a : flags)
    for (std::uint32_t b : flags) EXPECT_EQ((a & b) != 0, a == b);   // distinct bits
  auto sig = Sig("f");
  sig->SetInformation(set);
  EXPECT_EQ(sig->GetInformation(), set);
}

TEST(JubSignature, DisplayForSignatureEditors) {
  ZOTUnicodeString text;
  EXPECT_EQ(SampleFunction()->DisplayForSignatureEditors(text), S_OK);
  // The editor text has its own layout: no name or parentheses, a blank before each colon, a
  // capital Out, and the result type after a last colon.
  EXPECT_EQ(text, ZOTUnicodeString("x : Real, y : Out Length : Boolean"));

  auto v = Sig("SignatureName");
  v->AddArgument(Arg(ZOTParmDictionary::RealType, "x", ZOTIJubArg::In));
  EXPECT_EQ(v->DisplayForSignatureEditors(text), S_OK);
  // The result is still the default Void one and no return part is written. The text from the
  // previous call is replaced, not extended.
  EXPECT_EQ(text, ZOTUnicodeString("x : Real"));
}

}  // namespace
