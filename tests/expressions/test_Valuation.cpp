// Assignments to parameters: plain, checked with the pointer rules of ParmSpec
// parameters, of an object, and of a text read strictly by the target's type.
#include "../function/EvaluatorTestSupport.h"

#include "ZOTJubParm.h"

using namespace zot_eval_test;

namespace {

// Assigns one parameter to another, or a text to a parameter, through ZOTJubExprServices and
// checks the return code apart from the state of the target. The two need not agree: a success can
// leave the target unset, and a failure can unset it. NewParm makes plain parameters, NewSpec the
// ParmSpec ones whose flags the pointer rules work on, and AsParm gives a spec the interface type
// that the services take. Each test has its own evaluation context, but the trace level is shared
// and has to be put back.
ZOTIJubParm_var NewParm(const ZOTIJubType_var& type, const char* name = "p") {
  return ZOTIJubParm_var(ZOTMakeNew<ZOTJubParm>(type, ZOTUnicodeString(name)).get());
}
ZOTVar<ZOTJubParmSpec> NewSpec(const ZOTIJubType_var& type, const char* name = "s") {
  return ZOTMakeNew<ZOTJubParmSpec>(type, ZOTUnicodeString(name), ZOTJub::False, ZOTJub::False);
}
// Result and argument refer to the same object, so a flag set through the spec is seen by the
// service that receives the parameter.
ZOTIJubParm_var AsParm(const ZOTVar<ZOTJubParmSpec>& spec) { return ZOTIJubParm_var(ZOTBaseUnknown_var(spec.get())); }

class Valuation : public ::testing::Test {
protected:
  // The trace level is reached through the static Current(), not the fixture; left at 1, it would
  // carry over into the tests that follow.
  void TearDown() override { ZOTJubExprFactory::Current().EvaluationTrace(0); }
  ZOTJubEvalContextSimple context;
};

TEST_F(Valuation, AnUnsetValueUnsetsTheTarget) {
  ZOTIJubParm_var target = NewParm(ZOTParmDictionary::RealType), unset = NewParm(ZOTParmDictionary::RealType);
  target->Valuate(1.5);
  // Both forms unset the target, but they report it differently: S_OK from Valuation, E_FAIL from
  // ValuationSet.
  EXPECT_EQ(ZOTJubExprServices::Valuation(target, unset, &context), S_OK);
  EXPECT_FALSE(target->IsSet());
  // Set again, since otherwise the next IsSet check would already hold from the step before.
  target->Valuate(1.5);
  EXPECT_EQ(ZOTJubExprServices::ValuationSet(target, unset, &context, 0), E_FAIL);
  EXPECT_FALSE(target->IsSet());
  EXPECT_EQ(ZOTJubExprServices::Valuation(nullptr, unset, &context), E_FAIL);
  EXPECT_EQ(ZOTJubExprServices::ValuationSet(nullptr, unset, &context, 0), E_FAIL);
}

TEST_F(Valuation, TextsTakeTheTextFormOfBooleansAndReals) {
  ZOTIJubParm_var text = NewParm(ZOTParmDictionary::StringType);
  ZOTIJubParm_var flag = NewParm(ZOTParmDictionary::BooleanType), real = NewParm(ZOTParmDictionary::RealType);
  flag->Valuate(ZOTJub::True);
  real->Valuate(2.5);
  ASSERT_EQ(ZOTJubExprServices::Valuation(text, flag, &context), S_OK);
  // The expected text comes from the source's own Show, so the test does not fix how a boolean or
  // 2.5 is written.
  EXPECT_EQ(text->Value()->AsString(), flag->Show());
  ASSERT_EQ(ZOTJubExprServices::Valuation(text, real, &context), S_OK);
  EXPECT_EQ(text->Value()->AsString(), real->Show());
  ZOTIJubParm_var whole = NewParm(ZOTParmDictionary::IntegerType);
  whole->Valuate(7);
  // The real still holds 2.5 here; the integer 7 replaces it and reads back as 7.0.
  ASSERT_EQ(ZOTJubExprServices::Valuation(real, whole, &context), S_OK);
  EXPECT_EQ(real->Value()->AsReal(), 7.0);
}

TEST_F(Valuation, CheckedAssignmentsWriteWhatFits) {
  ZOTIJubParm_var real = NewParm(ZOTParmDictionary::RealType), whole = NewParm(ZOTParmDictionary::IntegerType);
  whole->Valuate(3);
  EXPECT_EQ(ZOTJubExprServices::ValuationSet(real, whole, &context, 0), S_OK);
  EXPECT_EQ(real->Value()->AsReal(), 3.0);
  // A text does not fit a real: the target is unset, and the trace says so at level 1 and mode 0.
  ZOTIJubParm_var text = NewParm(ZOTParmDictionary::StringType);
  text->Valuate(ZOTUnicodeString("x"));
  ZOTJubExprFactory::Current().EvaluationTrace(1);
  for (int mode : {0, 1}) {
    OutCapture out;
    // Set in each round, so that an unset target afterwards can only come from the refused text.
    real->Valuate(1.0);
    EXPECT_EQ(ZOTJubExprServices::ValuationSet(real, text, &context, mode), E_FAIL);
    EXPECT_FALSE(real->IsSet());
    // Compares two truth values: the output must be exactly this warning in mode 0 and must differ
    // from it in mode 1. The mode changes the trace, not the result.
    EXPECT_EQ(out.str() == "=> Warning: Affectation with an Unset value (Cast failed)\n", mode == 0) << out.str();
  }
}

// A target holding a pointer on a datum hands the value on to the datum.
TEST_F(Valuation, APointerOnADatumHandsTheValueOn) {
  ZOTIJubParm_var datum = NewParm(ZOTParmDictionary::RealType, "datum");
  datum->Valuate(1.0);
  auto holder = NewSpec(ZOTParmDictionary::FeatureType, "holder");
  // The object held is the datum parameter itself, so a value handed on shows up in datum.
  holder->ValuateObject(ZOTBaseUnknown_var(datum));
  holder->SetFlags(holder->GetFlags() | ZOTJubParm::HoldsPointerFlag);
  ZOTIJubParm_var value = NewParm(ZOTParmDictionary::RealType, "value");
  value->Valuate(4.0);
  EXPECT_EQ(ZOTJubExprServices::Valuation(AsParm(holder), value, &context), S_OK);
  EXPECT_EQ(datum->Value()->AsReal(), 4.0);
  // The assignment uses up the mark, so each further one through the pointer has to set it again.
  EXPECT_EQ(holder->GetFlags() & ZOTJubParm::HoldsPointerFlag, 0u);

  // A locked datum keeps its value, and the assignment still succeeds.
  struct Locking : ZOTJubEvalContextSimple {
    // S_OK means locked, here for whatever object is asked about.
    HRESULT IsInstanceLocked(const ZOTBaseUnknown_var&) const override { return S_OK; }
  } locking;
  holder->SetFlags(holder->GetFlags() | ZOTJubParm::HoldsPointerFlag);
  value->Valuate(9.0);
  EXPECT_EQ(ZOTJubExprServices::Valuation(AsParm(holder), value, &locking), S_OK);
  // 4.0 is left from the first assignment; the 9.0 was dropped without an error.
  EXPECT_EQ(datum->Value()->AsReal(), 4.0);

  // A value that propagates a pointer marks the target as holding one.
  auto propagating = NewSpec(ZOTParmDictionary::RealType, "propagating");
  propagating->Valuate(2.0);
  propagating->SetFlags(ZOTJubParm::PropagatesPointerFlag);
  auto target = NewSpec(ZOTParmDictionary::RealType, "target");
  EXPECT_EQ(ZOTJubExprServices::ValuationSet(AsParm(target), AsParm(propagating), &context, 0), S_OK);
  // The source's propagating mark becomes a holding mark on the target, and the value 2.0 is
  // assigned as well.
  EXPECT_NE(target->GetFlags() & ZOTJubParm::HoldsPointerFlag, 0u);
  EXPECT_EQ(target->Value()->AsReal(), 2.0);
}

// Texts are read strictly: a text that is not wholly a value of the type writes nothing.
TEST_F(Valuation, TextsAreReadByTheTargetsType) {
  struct Case {
    ZOTIJubType_var type;
    const char* text;
    const char* written;   // the value's text form afterwards; null: nothing written
  } cases[] = {
      {ZOTParmDictionary::StringType, "12abc", "12abc"},
      {ZOTParmDictionary::IntegerType, "12", "12"},
      {ZOTParmDictionary::IntegerType, " -12 ", "-12"},
      {ZOTParmDictionary::IntegerType, "12abc", nullptr},
      {ZOTParmDictionary::IntegerType, "1.5", nullptr},
      {ZOTParmDictionary::IntegerType, "", nullptr},
      {ZOTParmDictionary::RealType, "2.5", "2.5"},
      {ZOTParmDictionary::RealType, "2.5x", nullptr},
      {ZOTParmDictionary::RealType, "nan", nullptr},
      {ZOTParmDictionary::BooleanType, "TRUE", "true"},
      {ZOTParmDictionary::BooleanType, "false", "false"},
      {ZOTParmDictionary::BooleanType, "yes", nullptr},
  };
  for (const Case& c : cases) {
    // A new target starts unset, so IsSet tells whether this very text was written.
    ZOTIJubParm_var target = NewParm(c.type);
    // S_OK comes back for unreadable texts too; a caller has to look at IsSet to learn whether a
    // value was written.
    EXPECT_EQ(ZOTJubExprServices::ValuateParamFromString(target, c.text), S_OK) << c.text;
    if (!c.written) {
      EXPECT_FALSE(target->IsSet()) << c.text;
      continue;
    }
    ASSERT_TRUE(target->IsSet()) << c.text;
    // The expected value goes through Show of a second parameter of the same type. So " -12 " is
    // compared as the integer -12 and "TRUE" as the boolean true, whatever text Show gives them.
    ZOTIJubParm_var expected = NewParm(c.type);
    if (c.type->IsBooleanType()) expected->Valuate(ZOTJub::FromBool(std::string(c.written) == "true"));
    else if (c.type->IsIntegerType()) expected->Valuate(std::stoi(c.written));
    else if (c.type->IsRealType()) expected->Valuate(std::stod(c.written));
    else expected->Valuate(ZOTUnicodeString(c.written));
    EXPECT_EQ(target->Show(), expected->Show()) << c.text;
  }
  ZOTIJubParm_var none;
  // A missing target is an error, unlike a text that cannot be read.
  EXPECT_EQ(ZOTJubExprServices::ValuateParamFromString(none, "1"), E_FAIL);
}

// A magnitude writes only what its conversion gives: a text without value leaves the target.
TEST_F(Valuation, AMagnitudeTextWithoutValueWritesNothing) {
  ZOTIJubParm_var length = NewParm(ZOTParmDictionary::LengthType);
  EXPECT_EQ(ZOTJubExprServices::ValuateParamFromString(length, "12mm"), S_OK);
  ASSERT_TRUE(length->IsSet());
  // The value is kept in metres, so 12 mm reads back as 0.012.
  EXPECT_DOUBLE_EQ(length->Value()->AsReal(), 0.012);
  // The length still holds 0.012 here, which tells "writes nothing" apart from "unsets the
  // target".
  EXPECT_EQ(ZOTJubExprServices::ValuateParamFromString(length, "twelve"), S_OK);
  EXPECT_DOUBLE_EQ(length->Value()->AsReal(), 0.012);
}

}  // namespace
