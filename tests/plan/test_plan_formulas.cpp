// Formulas run by the compiled plan against the tree walk: each text of a table is evaluated
// with the plan on and off over the same host parameters; the results must be the same (Reals
// bit for bit) and so must the errors (catalog, key, parameters). The counters tell that the
// plan really ran for the rows it can compile and that it stood aside for the others.
#include "ZOTJubLightFormulaFactory.h"

#include "ZOTEnv.h"
#include "ZOTFatalError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTIJubFunction.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubParseActions.h"
#include "ZOTJubPlan.h"
#include "ZOTJubStream.h"
#include "ZOTParmDictionary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using Text = ZOTUnicodeString;

// What one evaluation left: the output's value or the error that came out.
struct Outcome {
  bool set = false;
  ZOTJubValueKind kind = ZOTJubValueKind::None;
  int integer = 0;
  std::uint64_t realBits = 0;
  std::string text;
  std::string error;   // catalog/key(parameters) of the error, empty without one

  bool operator==(const Outcome& o) const {
    return set == o.set && kind == o.kind && integer == o.integer && realBits == o.realBits && text == o.text &&
           error == o.error;
  }
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  if (!o.error.empty()) return out << "error " << o.error;
  if (!o.set) return out << "unset";
  double r;
  std::memcpy(&r, &o.realBits, sizeof r);
  return out << "kind " << static_cast<int>(o.kind) << " int " << o.integer << " real " << r << " text '" << o.text
             << "'";
}

// The value into o (nothing for no value).
void Note(const ZOTIJubInst_var& value, Outcome& o) {
  if (!value) return;
  o.set = true;
  o.kind = value->Kind();
  if (o.kind == ZOTJubValueKind::Integer || o.kind == ZOTJubValueKind::Boolean) o.integer = value->AsInteger();
  if (o.kind == ZOTJubValueKind::Real) {
    const double r = value->AsReal();
    std::memcpy(&o.realBits, &r, sizeof r);
  }
  if (o.kind == ZOTJubValueKind::String) o.text = value->AsString().ConvertToUTF8();
}

std::string Describe(const ZOTError* error) {
  if (!error) return "unknown";
  std::string d = std::string(error->GetCatalog().c_str()) + "/" + error->GetKey().c_str() + "(";
  for (const ZOTUnicodeString& p : error->GetParameters()) d += p.ConvertToUTF8() + ";";
  return d + ")";
}

class PlanFormulas : public ::testing::Test {
protected:
  void SetUp() override {
    ZOTJubRegisterTypeLibraries();
    ZOTJubExpressionVolatileFactory::Get()->Init();
    ZOTGoxErrorManager::ResetForTests();
    ZOTJubParseActions::ResetParseNesting();
    ZOTJubPlan::SetEnabled(true);
    Add(a_ = ParmFactory()->CreateReal("a", 1.5));
    Add(ParmFactory()->CreateReal("b", -2.25));
    Add(ParmFactory()->CreateReal("c", 0.5));
    Add(ParmFactory()->CreateReal("z", 0.0));
    Add(ParmFactory()->CreateReal("big", 1e300));
    Add(ParmFactory()->CreateParm(ZOTParmDictionary::RealType, "u"));   // never set
    Add(i_ = ParmFactory()->CreateInteger("i", 7));
    Add(ParmFactory()->CreateInteger("j", -3));
    Add(ParmFactory()->CreateInteger("k", 0));
    Add(ParmFactory()->CreateInteger("imax", std::numeric_limits<int>::max()));
    Add(ParmFactory()->CreateInteger("imin", std::numeric_limits<int>::min()));
    Add(ParmFactory()->CreateParmFromText(ZOTParmDictionary::BooleanType, "t", "true"));
    Add(ParmFactory()->CreateParmFromText(ZOTParmDictionary::BooleanType, "f", "false"));
    ZOTIJubParm_var length = ParmFactory()->CreateParm(ZOTParmDictionary::LengthType, "len");
    ASSERT_TRUE(length);
    length->Valuate(0.25);
    Add(length);
  }
  void TearDown() override {
    ZOTJubPlan::ResetEnabled();
    ZOTGoxErrorManager::ResetForTests();
  }

  static ZOTIJubParmFactory_var ParmFactory() { return ZOTJubGlobalFunctions::GetVolatileFactory(); }
  void Add(const ZOTIJubParm_var& parm) {
    ASSERT_TRUE(parm);
    candidates_.Append(ZOTBaseUnknown_var(parm));
  }

  // The formula of text with a result of type, over the fixture's parameters.
  ZOTIJubExpression_var Make(const char* text, const ZOTJubTypeConstant& type) {
    ZOTListValZOTBaseUnknown_var* in = &candidates_;
    ZOTListValZOTBaseUnknown_var* out = &used_;
    ZOTIType_var expected;
    expected = ZOTIJubType_var(type);
    ZOTIJubExpression_var formula;
    EXPECT_EQ(ZOTJubLightFormulaFactory::CreateFormula(in, expected, Text(text), formula, out), S_OK) << text;
    return formula;
  }

  // One evaluation into a fresh output of type.
  Outcome Run(const ZOTIJubExpression_var& formula, const ZOTJubTypeConstant& type) {
    ZOTIJubFunction_var function;
    function = ZOTBaseUnknown_var(formula);
    ZOTIJubParm_var output = ParmFactory()->CreateParm(type, "out");
    Outcome o;
    ZOTGoxErrorManager::ResetForTests();
    try {
      ZOTJubEvalContextSimple context;
      function->Run(&used_, output, &context);
    } catch (const ZOTErrorException& e) {
      o.error = Describe(e.Error());
    }
    if (ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance())
      for (const ZOTWIBError_var& last : manager->LastErrors()) o.error += " last " + Describe(last.get());
    Note(output->Value(), o);
    return o;
  }

  ZOTListValZOTBaseUnknown_var candidates_, used_;
  ZOTIJubParm_var a_, i_;
};

struct Row {
  const char* text;
  const ZOTJubTypeConstant& type;
  bool compiled;    // the plan takes the formula
  bool completes;   // and completes it (else it bails and the walk reports)
};

const ZOTJubTypeConstant& R = ZOTParmDictionary::RealType;
const ZOTJubTypeConstant& I = ZOTParmDictionary::IntegerType;
const ZOTJubTypeConstant& B = ZOTParmDictionary::BooleanType;
const ZOTJubTypeConstant& S = ZOTParmDictionary::StringType;

const Row kRows[] = {
    // Reals, the snapping sum and difference, mixed Integer and Real operands
    {"a*b + sin(c)/2 - a**2", R, true, true},
    {"a + b - c", R, true, true},
    {"(a + 1e-12) - a", R, true, true},
    {"a * i + j", R, true, true},
    {"i / j", R, true, true},
    {"-a + -i", R, true, true},
    {"big * big", R, true, true},
    // Integers wrap
    {"i * j + 4", I, true, true},
    {"imax + 1", I, true, true},
    {"imin - 1", I, true, true},
    {"imax * imax", I, true, true},
    {"-imin", I, true, true},
    // powers: whole and fractional exponents, Integer bases, the refused cases
    {"a ** 2", R, true, true},
    {"a ** 0.5", R, true, true},
    {"i ** j", R, true, true},
    {"b ** 3", R, true, true},
    {"b ** 0.5", R, true, false},
    {"z ** -1", R, true, false},
    {"z ** -0.5", R, true, false},
    // division by zero
    {"a / z", R, true, false},
    {"i / k", R, true, false},
    {"z / z", R, true, false},
    // divisors and exponents written in the formula: checked once, the same results
    {"b / 3 + a / 0.1", R, true, true},
    {"a / 0", R, true, false},
    {"a / 1e-100", R, true, false},
    {"big ** 2 - b ** 2.0 + i ** 2", R, true, true},
    // mathematical functions, their domains and tolerances
    {"sqrt(a) + cos(c) + tan(c) + exp(c) + exp(1e-9)", R, true, true},
    {"sqrt(b)", R, true, false},
    {"log(a) + ln(a) + abs(b) + ceil(b) + floor(b) + round(a)", R, true, true},
    {"log(b)", R, true, false},
    {"ln(b)", R, true, false},
    {"asinh(c) + acosh(a) + atanh(c)", R, true, true},
    // the inverse trigonometric functions give Angles: magnitudes are the walk's
    {"asin(c) + acos(c)", R, false, false},
    {"atan(b) * 2", R, false, false},
    {"len * 2 + a", R, false, false},
    {"sinh(c) + cosh(c) + tanh(c)", R, true, true},
    {"sin(3.14159265358979)", R, true, true},
    {"tan(1.5707963267948966)", R, true, false},
    {"mod(i, 4) + mod(j, 2)", I, true, true},
    {"mod(a, k)", I, true, false},
    {"mod(b, 2)", I, true, true},
    // comparisons: Integers exactly, Reals within the tolerance, Booleans
    {"i > j", B, true, true},
    {"i <= 7", B, true, true},
    {"a == 1.5 + 1e-12", B, true, true},
    {"a <> 1.5", B, true, true},
    {"a >= 1.5 + 1e-12", B, true, true},
    {"a < c", B, true, true},
    {"i == 7.0", B, true, true},
    {"t == f", B, true, true},
    // and, or, not: the second operand only when the first does not decide
    {"t and f", B, true, true},
    {"f and a / z > 0", B, true, true},
    {"t or a / z > 0", B, true, true},
    {"t and a / z > 0", B, true, false},
    {"not (i > j) or a < b", B, true, true},
    // a single-line if-else as the whole formula: its value is the formula's result
    {"i > j ? 10 ; 20", I, true, true},
    {"i < j ? 10 ; 20", I, true, true},
    {"a > c ? a * 2 ; i", R, true, true},
    {"a < c ? a * 2 ; i", R, true, true},
    {"i > j ? (i > 3) ; f", B, true, true},
    {"t ? \"yes\" ; \"no\"", S, true, true},
    {"f ? \"yes\" ; \"no\" + \"!\"", S, true, true},
    {"i > j ? a / z ; 1.0", R, true, false},
    {"u > 1 ? 1 ; 2", I, true, false},
    // an unset input: the walk decides
    {"u + 1", R, true, false},
};

TEST_F(PlanFormulas, EveryFormulaGivesWhatTheWalkGives) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.text);
    ZOTIJubExpression_var formula = Make(row.text, row.type);
    ASSERT_TRUE(formula);
    ZOTJubPlan::SetEnabled(false);
    const Outcome walked = Run(formula, row.type);
    // A formula the plan runs first, as a host runs a new one, and then the walked one.
    ZOTJubPlan::SetEnabled(true);
    ZOTIJubExpression_var fresh = Make(row.text, row.type);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(Run(fresh, row.type), walked);
    ZOTJubPlan::ResetStats();
    const Outcome planned = Run(formula, row.type);
    const ZOTJubPlan::Stats stats = ZOTJubPlan::Counters();
    EXPECT_EQ(planned, walked);
    EXPECT_EQ(stats.compiled, row.compiled ? 1 : 0);
    EXPECT_EQ(stats.runs, row.compiled && row.completes ? 1 : 0);
    EXPECT_EQ(stats.bails, row.compiled && !row.completes ? 1 : 0);
    // A second run uses the same plan and agrees again.
    EXPECT_EQ(Run(formula, row.type), walked);
    EXPECT_EQ(ZOTJubPlan::Counters().compiled, stats.compiled);
    // A run after an input changed keeps nothing of the runs before (their registers).
    a_->Valuate(-0.75);
    ZOTJubPlan::SetEnabled(false);
    const Outcome walkedAgain = Run(formula, row.type);
    ZOTJubPlan::SetEnabled(true);
    EXPECT_EQ(Run(formula, row.type), walkedAgain);
    a_->Valuate(1.5);
  }
}

// Straight number code that writes each register before reading it runs on the registers of
// its last run; anything else (a register read before it is written, a constant overwritten, a
// jump, a string, an output never written) needs a fresh copy of the image every time. Such code
// that never writes an input's register lets a run skip the inputs whose values did not change.
TEST(PlanFrames, OnlyStraightCodeWrittenBeforeReadKeepsItsRegisters) {
  using namespace ZOTJubPlan;
  // registers: 0 an input, 1 a constant, 2 and 3 temporaries
  auto make = [](std::vector<Instr> code, bool outWritten = true) {
    Plan plan;
    plan.numbers.resize(4);
    Binding input;
    input.position = 0;
    input.reg = Reg{0, Kind::Real};
    plan.arguments.push_back(input);
    if (!outWritten) {
      Binding output;
      output.position = 1;
      output.reg = Reg{3, Kind::Real};
      output.in = false;
      output.out = true;
      plan.arguments.push_back(output);
    }
    plan.result = Reg{2, Kind::Real};
    code.push_back(Instr{Op::End, 0, 0, 0});
    plan.code = std::move(code);
    return plan;
  };
  const std::vector<bool> constants = {false, true, false, false};
  struct Case {
    const char* label;
    Plan plan;
    bool selfContained;
    bool inputsKept;   // its input's register is never written (of self-contained code)
  };
  Case cases[] = {
      {"inputs and constants, then temporaries", make({{Op::MulR, 3, 0, 1}, {Op::AddR, 2, 3, 0}}), true, true},
      {"a math function", make({{Op::Math, 2, 0, 0}}), true, true},
      {"an input's register reused", make({{Op::MulR, 0, 0, 1}, {Op::Move, 2, 0, 0}}), true, false},
      {"a temporary read before it is written", make({{Op::AddR, 2, 3, 0}, {Op::MulR, 3, 0, 1}}), false, false},
      {"the result never written", make({{Op::MulR, 3, 0, 1}}), false, false},
      {"a constant overwritten", make({{Op::MulR, 1, 0, 0}, {Op::Move, 2, 1, 0}}), false, false},
      {"a jump", make({{Op::Move, 2, 0, 0}, {Op::Jump, 2, 0, 0}}), false, false},
      {"an output argument never written", make({{Op::Move, 2, 0, 0}}, false), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(SelfContained(c.plan, constants), c.selfContained);
    if (c.selfContained) {
      EXPECT_EQ(InputsKept(c.plan), c.inputsKept);
    }
  }
  Plan texts = make({{Op::Move, 2, 0, 0}});
  texts.strings.resize(1);
  EXPECT_FALSE(SelfContained(texts, constants));
}

TEST_F(PlanFormulas, TheSwitchOrAWatchedWalkLeavesTheFormulaToTheWalk) {
  ZOTIJubExpression_var formula = Make("a * i + sin(c) / 2", R);
  ASSERT_TRUE(formula);
  ZOTJubPlan::SetEnabled(false);
  const Outcome walked = Run(formula, R);
  ASSERT_TRUE(walked.set);

  // "JUB_NO_PLAN" in the environment turns the plan off.
  ZOTSetEnvProvider([](const char* name) -> std::optional<std::string> {
    if (std::string(name) == "JUB_NO_PLAN") return std::string("1");
    return std::nullopt;
  });
  ZOTCachedSwitch::ResetForTests();
  ZOTJubPlan::ResetEnabled();
  EXPECT_FALSE(ZOTJubPlan::Enabled());
  ZOTJubPlan::ResetStats();
  EXPECT_EQ(Run(formula, R), walked);
  EXPECT_EQ(ZOTJubPlan::Counters().runs, 0);
  ZOTSetEnvProvider({});
  ZOTCachedSwitch::ResetForTests();
  ZOTJubPlan::ResetEnabled();
  ASSERT_TRUE(ZOTJubPlan::Enabled());

  // An evaluation trace watches every step of the walk.
  ZOTJubOstrStream trace;
  ZOTJubStream* previous = ZOTJubOStream::out.Redirect(&trace);
  ZOTJubExprFactory::Current().EvaluationTrace(1);
  ZOTJubPlan::ResetStats();
  EXPECT_EQ(Run(formula, R), walked);
  ZOTJubExprFactory::Current().EvaluationTrace(0);
  ZOTJubOStream::out.Redirect(previous);
  EXPECT_EQ(ZOTJubPlan::Counters().runs, 0);
  EXPECT_FALSE(trace.str().IsEmpty());

  // Nothing watches: the plan runs.
  EXPECT_EQ(Run(formula, R), walked);
  EXPECT_EQ(ZOTJubPlan::Counters().runs, 1);
}

TEST_F(PlanFormulas, ANewTreeGetsANewPlan) {
  ZOTIJubExpression_var sum = Make("a + i", R);
  ZOTIJubExpression_var product = Make("a * i", R);
  ASSERT_TRUE(sum && product);
  ZOTJubPlan::SetEnabled(false);
  const Outcome walkedSum = Run(sum, R);
  const Outcome walkedProduct = Run(product, R);
  ASSERT_NE(walkedSum, walkedProduct);
  ZOTJubPlan::SetEnabled(true);
  EXPECT_EQ(Run(sum, R), walkedSum);
  ASSERT_EQ(sum->Replace(product), S_OK);
  ZOTJubPlan::ResetStats();
  EXPECT_EQ(Run(sum, R), walkedProduct);
  EXPECT_EQ(ZOTJubPlan::Counters().compiled, 1);
  EXPECT_EQ(ZOTJubPlan::Counters().runs, 1);
}

// The value an evaluator's result parameter holds, as an outcome.
Outcome ResultOf(const ZOTIJubEvaluator_var& evaluator) {
  Outcome o;
  ZOTIJubParm_var result = evaluator->Result();
  Note(result ? result->Value() : nullptr, o);
  return o;
}

TEST_F(PlanFormulas, ArgumentsBoundBeforeAnEvaluationAndTheResultLeftBehind) {
  const Row rows[] = {{"a*b + sin(c)/2 - a**2", R, true, true}, {"i * j + 4", I, true, true},
                      {"t and i > j", B, true, true}, {"a / z", R, true, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    ZOTIJubExpression_var formula = Make(row.text, row.type);
    ASSERT_TRUE(formula);
    ZOTIJubEvaluator_var evaluator;
    evaluator = ZOTBaseUnknown_var(formula);
    ASSERT_TRUE(evaluator);
    ZOTJubEvalContextSimple context;
    auto evaluate = [&](bool planned) {
      ZOTJubPlan::SetEnabled(planned);
      ZOTJubPlan::ResetStats();
      ZOTGoxErrorManager::ResetForTests();
      std::string error;
      try {
        evaluator->SetParameters(&used_);
        evaluator->Evaluate(&context);
      } catch (const ZOTErrorException& e) {
        error = Describe(e.Error());
      }
      Outcome o = ResultOf(evaluator);
      o.error = error;
      return o;
    };
    // Between the walk and the plan, a walk over other inputs leaves another result behind.
    auto inputs = [&](bool other) {
      a_->Valuate(other ? 2.5 : 1.5);
      i_->Valuate(other ? 9 : 7);
    };
    const Outcome walked = evaluate(false);
    inputs(true);
    evaluate(false);
    inputs(false);
    const Outcome planned = evaluate(true);
    EXPECT_EQ(planned, walked);
    EXPECT_EQ(ZOTJubPlan::Counters().runs, row.completes ? 1 : 0);
    // After a run through the argument list the evaluator's result is the walk's too.
    ZOTJubPlan::SetEnabled(false);
    Run(formula, row.type);
    const Outcome walkedResult = ResultOf(evaluator);
    inputs(true);
    Run(formula, row.type);
    inputs(false);
    ZOTJubPlan::SetEnabled(true);
    Run(formula, row.type);
    EXPECT_EQ(ResultOf(evaluator), walkedResult);
  }
}

// The plan reads an input afresh on every run: unset between two runs, set again, or given the
// value another parameter holds, it gives what the walk gives, and runs again once it can.
TEST_F(PlanFormulas, AnInputUnsetOrSharedBetweenRunsIsReadAfresh) {
  ZOTIJubExpression_var formula = Make("a * 2 + 1", R);
  ASSERT_TRUE(formula);
  ZOTIJubParm_var other = ParmFactory()->CreateReal("other", 4.25);
  const std::vector<std::function<void()>> steps = {
      [&] { a_->Valuate(3.5); },           [&] { a_->Valuate(4.5); },
      [&] { a_->Unset(); },                [&] { a_->Valuate(5.5); },
      [&] {
        a_->Unset();
        a_->Valuate(other->Value());   // one value for both
      },
      [&] { other->Valuate(6.5); },
      [&] { a_->Valuate(7.5); }};
  for (std::size_t n = 0; n < steps.size(); ++n) {
    SCOPED_TRACE(n);
    steps[n]();
    ZOTJubPlan::SetEnabled(false);
    const Outcome walked = Run(formula, R);
    ZOTJubPlan::SetEnabled(true);
    ZOTJubPlan::ResetStats();
    EXPECT_EQ(Run(formula, R), walked);
    EXPECT_EQ(ZOTJubPlan::Counters().runs, a_->IsSet() ? 1 : 0);
  }
  EXPECT_EQ(other->Value()->AsReal(), 6.5);
}

// Runs given what the run before was given take a shorter entry. Each step below changes
// something between two runs that this entry must notice; every run must give what the walk
// gives, completing, bailing or leaving the formula to the walk as the first run would.
TEST_F(PlanFormulas, RunsGivenWhatTheLastRunWasGivenNoticeEveryChange) {
  // The walk's outcomes come from a formula object of their own: a walk binds the formal
  // variables of its object, and the planned one must see only the runs of the plan.
  ZOTIJubExpression_var reference = Make("a / c + sqrt(a)", R);
  ZOTIJubExpression_var formula = Make("a / c + sqrt(a)", R);
  ASSERT_TRUE(formula && reference);
  ASSERT_EQ(used_.Size(), 2);
  const ZOTListValZOTBaseUnknown_var given = used_;
  ZOTIJubParm_var c = ZOTIJubParm_var(given[2]);
  ZOTIJubParm_var otherA = ParmFactory()->CreateReal("a", 9.0), otherC = ParmFactory()->CreateReal("c", 3.0);
  ZOTListValZOTBaseUnknown_var others;
  others.Append(ZOTBaseUnknown_var(otherA));
  others.Append(ZOTBaseUnknown_var(otherC));
  struct Step {
    const char* what;
    std::function<void()> change;
    int runs, bails;   // of the planned run after the change
  };
  const Step steps[] = {
      {"nothing", [] {}, 1, 0},
      {"a new number", [&] { a_->Valuate(6.25); }, 1, 0},
      {"a divisor of zero", [&] { c->Valuate(0.0); }, 0, 1},
      {"a divisor again", [&] { c->Valuate(0.5); }, 1, 0},
      {"an input out of the domain", [&] { a_->Valuate(-4.0); }, 0, 1},
      {"an unset input", [&] { a_->Unset(); }, 0, 1},
      {"a set one", [&] { a_->Valuate(2.0); }, 1, 0},
      {"a value held by another parameter too", [&] { a_->Valuate(otherA->Value()); }, 1, 0},
      {"that value renewed through the other", [&] { otherA->Valuate(16.0); }, 1, 0},
      {"another parameter in the list", [&] { used_.Replace(1, ZOTBaseUnknown_var(otherA)); }, 1, 0},
      {"the list given before", [&] { used_ = given; }, 1, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    ZOTJubPlan::SetEnabled(false);
    const Outcome walked = Run(reference, R);
    // Two planned runs, so that the second one takes the shorter entry.
    ZOTJubPlan::SetEnabled(true);
    ZOTJubPlan::ResetStats();
    EXPECT_EQ(Run(formula, R), walked);
    EXPECT_EQ(Run(formula, R), walked);
    EXPECT_EQ(ZOTJubPlan::Counters().runs, 2 * step.runs);
    EXPECT_EQ(ZOTJubPlan::Counters().bails, 2 * step.bails);
  }

  // An input given as the output too: each run writes it, and the next one reads the new value.
  auto intoInput = [&](const ZOTIJubExpression_var& which, bool planned) {
    ZOTJubPlan::SetEnabled(planned);
    ZOTIJubFunction_var function;
    function = ZOTBaseUnknown_var(which);
    ZOTJubEvalContextSimple context;
    a_->Valuate(2.0);
    c->Valuate(0.5);
    std::vector<double> seen;
    for (int n = 0; n < 3; ++n) {
      function->Run(&used_, a_, &context);
      seen.push_back(a_->Value() ? a_->Value()->AsReal() : -1);
    }
    ZOTJubPlan::SetEnabled(true);
    return seen;
  };
  const std::vector<double> walkedIntoInput = intoInput(reference, false);
  ZOTJubPlan::ResetStats();
  EXPECT_EQ(intoInput(formula, true), walkedIntoInput);
  EXPECT_EQ(ZOTJubPlan::Counters().runs, 3);

  // A walk over other parameters between two runs binds the formal variables to those; the
  // run after it binds them back, so that an evaluation of the bound parameters reads the list's.
  ZOTIJubEvaluator_var evaluator;
  evaluator = ZOTBaseUnknown_var(formula);
  ZOTJubEvalContextSimple context;
  const Outcome planned = Run(formula, R);
  ZOTJubPlan::SetEnabled(false);
  ZOTIJubFunction_var function;
  function = ZOTBaseUnknown_var(formula);
  function->Run(&others, ParmFactory()->CreateParm(R, "out"), &context);
  ZOTJubPlan::SetEnabled(true);
  ZOTJubPlan::ResetStats();
  EXPECT_EQ(Run(formula, R), planned);
  EXPECT_EQ(ZOTJubPlan::Counters().runs, 1);
  ZOTJubPlan::SetEnabled(false);
  evaluator->Evaluate(&context);
  EXPECT_EQ(ResultOf(evaluator), planned);
  ZOTJubPlan::SetEnabled(true);
  // A watched walk between two runs: the second is the walk's too.
  Run(formula, R);
  ZOTJubOstrStream trace;
  ZOTJubStream* previous = ZOTJubOStream::out.Redirect(&trace);
  ZOTJubExprFactory::Current().EvaluationTrace(1);
  ZOTJubPlan::ResetStats();
  Run(formula, R);
  ZOTJubExprFactory::Current().EvaluationTrace(0);
  ZOTJubOStream::out.Redirect(previous);
  EXPECT_EQ(ZOTJubPlan::Counters().runs, 0);
  EXPECT_FALSE(trace.str().IsEmpty());
}

TEST_F(PlanFormulas, ArgumentsOfAnotherTypeOrCountAreTheWalksToRefuse) {
  ZOTIJubExpression_var formula = Make("a + i * 2", R);
  ASSERT_TRUE(formula);
  ASSERT_EQ(used_.Size(), 2);
  const ZOTListValZOTBaseUnknown_var given = used_;
  ZOTListValZOTBaseUnknown_var swapped, shorter;
  swapped.Append(given[2]);
  swapped.Append(given[1]);
  shorter.Append(given[1]);
  for (const ZOTListValZOTBaseUnknown_var* arguments : {&swapped, &shorter}) {
    used_ = *arguments;
    ZOTJubPlan::SetEnabled(false);
    const Outcome walked = Run(formula, R);
    EXPECT_FALSE(walked.error.empty());
    ZOTJubPlan::SetEnabled(true);
    ZOTJubPlan::ResetStats();
    EXPECT_EQ(Run(formula, R), walked);
    EXPECT_EQ(ZOTJubPlan::Counters().runs, 0);
  }
  // The right arguments again: the plan takes them.
  used_ = given;
  ZOTJubPlan::SetEnabled(false);
  const Outcome walked = Run(formula, R);
  ZOTJubPlan::SetEnabled(true);
  ZOTJubPlan::ResetStats();
  EXPECT_EQ(Run(formula, R), walked);
  EXPECT_EQ(ZOTJubPlan::Counters().runs, 1);
}

}  // namespace
