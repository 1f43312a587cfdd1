// The rows of the mathematics library as the method dictionary holds them: result and argument
// types, bindings, flags and unit checks of each row, the random functions, the constants, and
// the mathematical built-ins evaluated through their registered signatures.
#include "LibraryTestSupport.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubEvaluatorFct.h"
#include "ZOTJubEvaluatorMath.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubSignature.h"

#include <climits>
#include <string>
#include <vector>

using namespace zotlib;

namespace {
// The dictionary is filled once for the whole suite and the tests then read its rows through the
// small helpers below. The error manager, on the other hand, is process-wide state that tests both
// write and read, so it is emptied before each of them.
class MathRows : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ZOTJubRegisterTypeLibraries();
    ZOTJubMethodDictionary::GetMethodDictionary()->Methods();   // fills the dictionary, loading the library
  }
  void SetUp() override { ZOTGoxErrorManager::Instance()->ClearLastErrors(); }

  static ZOTJubMethodDictionary* Methods() { return ZOTJubMethodDictionary::GetMethodDictionary(); }
  // Rows may share a name, so nth picks one of them, counting from 0: Math("round") is the
  // one-argument row and Math("round", 1) the one that takes Real, String and Integer.
  static ZOTIJubSignature_var Math(const char* name, int nth = 0) {
    return FindSignature("ZOTPackageMethodMath", name, nth);
  }
  // Gives nullptr when the signature has no evaluation function. The local handle goes away on
  // return, so the raw pointer may be used only while the signature still holds the function.
  static ZOTBaseUnknown* EvaluatorOf(const ZOTIJubSignature_var& s) {
    ZOTIJubEvalFunction_var f = s->EvalFunction();
    return f.IsNull() ? nullptr : f->GetImpl();
  }
  // Argument i (1-based) of a signature's prototype.
  static ZOTIJubArg_var ArgOf(const ZOTIJubSignature_var& s, int i) {
    ZOTIJubArg_var a;
    a = (*s->Prototype())[i];
    return a;
  }
  // Asks the evaluator directly whether it accepts the units of the arguments; nothing is computed
  // and the result parameter stays a mere Real placeholder. The cast can fail, and since a
  // function returning bool cannot use ASSERT, the failure is recorded with EXPECT and the last
  // line tests the pointer again before using it.
  static bool UnitsAccepted(const ZOTIJubSignature_var& s, std::initializer_list<ZOTIJubParm_var> parms) {
    ZOTIJubParm_var result = Unset(ZOTParmDictionary::RealType);
    ZOTListValZOTBaseUnknown_var args = Args(parms);
    ZOTJubEvalContextSimple context;
    auto* evaluator = dynamic_cast<ZOTJubEvaluator*>(EvaluatorOf(s));
    EXPECT_NE(evaluator, nullptr);
    return evaluator && evaluator->DoCheckMagnitude(&args, result, &context) == ZOTJub::True;
  }
};

// Argument codes: one letter per argument, 'R' Real, 'I' Integer, 'S' String, 'B' Boolean;
// names are given for the rows bound to evaluation functions.
struct Row {
  const char* name;
  // Position among the rows of the same name, from 0, as passed to Math.
  int nth;
  const char* result;
  const char* args;
  // Left empty when the arguments of the row are expected to have empty names. Otherwise it needs
  // one entry for each letter of args, because the test reads both with the same index.
  std::vector<const char*> names;
  int operation;   // -1: an evaluation function
  // True expects the allowed edition context 255, false the initial one of the signature class.
  bool quality;
  // Compared only for rows whose operation is negative; for the operator rows the value has no
  // effect on the test.
  bool internal;
  bool variable;
};

// The operation numbers are those the evaluators report, not positions in this table: acosh is 20
// and asinh 21 although asinh is listed first. The numbers 17, 18 and 23 do not occur here, which
// NoRowForTheUnboundOperations checks on the package itself.
const Row kRows[] = {
    {"int", 0, "Integer", "R", {"v"}, -1, true, true, false},
    {"cos", 0, "Real", "R", {}, 0, true, false, false},
    {"tan", 0, "Real", "R", {}, 1, true, false, false},
    {"sin", 0, "Real", "R", {}, 2, true, false, false},
    {"sqrt", 0, "Real", "R", {}, 3, true, false, false},
    {"asin", 0, "Angle", "R", {}, 4, true, false, false},
    {"acos", 0, "Angle", "R", {}, 5, true, false, false},
    {"atan", 0, "Angle", "R", {}, 6, true, false, false},
    {"atan2", 0, "Angle", "RR", {"y", "x"}, -1, false, false, false},
    {"sinh", 0, "Real", "R", {}, 7, true, false, false},
    {"cosh", 0, "Real", "R", {}, 8, true, false, false},
    {"tanh", 0, "Real", "R", {}, 9, true, false, false},
    {"asinh", 0, "Real", "R", {}, 21, true, false, false},
    {"acosh", 0, "Real", "R", {}, 20, true, false, false},
    {"atanh", 0, "Real", "R", {}, 22, true, false, false},
    {"log", 0, "Real", "R", {}, 10, true, false, false},
    {"ln", 0, "Real", "R", {}, 11, true, false, false},
    {"exp", 0, "Real", "R", {}, 12, true, false, false},
    {"abs", 0, "Real", "R", {}, 13, true, false, false},
    {"not", 0, "Boolean", "B", {}, 24, true, false, false},
    {"ceil", 0, "Real", "R", {}, 14, true, false, false},
    {"floor", 0, "Real", "R", {}, 16, true, false, false},
    {"round", 0, "Real", "R", {}, 15, true, false, false},
    {"round", 1, "Real", "RSI", {}, 25, true, false, false},
    {"mod", 0, "Real", "RI", {}, 19, true, false, false},
    {"min", 0, "Real", "RR", {"arg1", "arg2"}, -1, true, true, true},
    {"max", 0, "Real", "RR", {"arg1", "arg2"}, -1, true, true, true},
    {"LinearInterpolation", 0, "Real", "RRR", {"arg1", "arg2", "arg3"}, -1, false, true, false},
    {"CubicInterpolation", 0, "Real", "RRR", {"arg1", "arg2", "arg3"}, -1, false, true, false},
};

// 'R' goes through the default, and so does a letter that is not listed: a mistyped code is
// checked as Real.
const char* TypeName(char code) {
  switch (code) {
    case 'I': return "Integer";
    case 'S': return "String";
    case 'B': return "Boolean";
    default: return "Real";
  }
}

TEST_F(MathRows, EachRowHasItsShapeBindingAndFlags) {
  for (const Row& r : kRows) {
    // All rows share one test body, so the trace names the failing one, for example "round #1".
    SCOPED_TRACE(std::string(r.name) + " #" + std::to_string(r.nth));
    ZOTIJubSignature_var s = Math(r.name, r.nth);
    ASSERT_FALSE(s.IsNull());
    EXPECT_EQ(s->Notation(), ZOTIJubSignature::FunctionMode);
    EXPECT_EQ(s->ReturnedArg()->Type()->Name(), ZOTUnicodeString(r.result));
    // This must stop the test on a mismatch, because the loop below uses the prototype's size to
    // index the argument codes and names of the table.
    ASSERT_EQ(s->PrototypeSize(), static_cast<int>(std::string(r.args).size()));
    for (int i = 1; i <= s->PrototypeSize(); ++i) {
      // Prototypes count from 1 and the table from 0. For the codes "RSI", i = 2 reads the letter
      // at index 1, 'S', and so expects String.
      ZOTIJubArg_var a = ArgOf(s, i);
      EXPECT_EQ(a->Type()->Name(), ZOTUnicodeString(TypeName(r.args[i - 1]))) << i;
      EXPECT_EQ(a->GetMode(), ZOTIJubArg::In) << i;
      EXPECT_EQ(a->Name(), ZOTUnicodeString(r.names.empty() ? "" : r.names[i - 1])) << i;
    }
    // Function rows carry -1 in the table, so this line also checks that they are not bound to a
    // numbered operation.
    EXPECT_EQ(EvaluatorId(s), r.operation);
    EXPECT_EQ(s->GetAllowedEditionContext(), r.quality ? 255 : ZOTJubSignature::InitialEditionContext);
    if (r.operation < 0) {   // function rows: internal, or external as created
      EXPECT_STREQ(EvaluatorOf(s)->IsA(), "ZOTJubEvaluatorFct");
      EXPECT_EQ(s->GetInformation(), r.internal ? ZOTJubSigInfoInternal : ZOTJubSigInfoExternal);
    }
    // Only min and max are expected to take a variable number of arguments; their two declared
    // arguments are not an upper limit.
    EXPECT_EQ(s->HasVariableArgNb(), ZOTJub::FromBool(r.variable));
  }
}

TEST_F(MathRows, NoRowForTheUnboundOperations) {
  // Walks the package and not kRows, so a row that was added to the library but not to the table
  // is covered too.
  for (const ZOTIJubSignature_var& s : Signatures("ZOTPackageMethodMath")) {
    int op = EvaluatorId(s);
    EXPECT_TRUE(op != 17 && op != 18 && op != 23) << s->Name().c_str();
  }
}

TEST_F(MathRows, RandomFunctionsInTheConstantsPackage) {
  struct Random {
    const char* name;
    const char* result;
    const char* argument;   // nullptr: none
  };
  const Random rows[] = {{"Rand", "Real", nullptr}, {"SRand", "Void", "seed"}, {"LRand", "Real", nullptr}};
  std::vector<ZOTIJubSignature_var> package = Signatures("ZOTPackageMethodConstants");
  // An extra or missing row stops the test here, before the loop uses the package's index on the
  // expected rows. The comparison goes by position, so the order of the package counts as well.
  ASSERT_EQ(package.size(), std::size(rows));
  for (std::size_t i = 0; i < package.size(); ++i) {
    const ZOTIJubSignature_var& s = package[i];
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(s->Name(), ZOTUnicodeString(rows[i].name));
    EXPECT_EQ(s->ReturnedArg()->Type()->Name(), ZOTUnicodeString(rows[i].result));
    EXPECT_STREQ(EvaluatorOf(s)->IsA(), "ZOTJubEvaluatorFct");
    EXPECT_EQ(s->GetInformation(), ZOTJubSigInfoExternal);
    EXPECT_EQ(s->GetAllowedEditionContext(), ZOTJubSignature::InitialEditionContext);
    if (!rows[i].argument) {
      EXPECT_EQ(s->PrototypeSize(), 0);
      // Rand and LRand end here. Only SRand goes on to the checks of its single Integer argument.
      continue;
    }
    ASSERT_EQ(s->PrototypeSize(), 1);
    EXPECT_EQ(ArgOf(s, 1)->Name(), ZOTUnicodeString(rows[i].argument));
    EXPECT_EQ(ArgOf(s, 1)->Type()->Name(), ZOTUnicodeString("Integer"));
  }
}

TEST_F(MathRows, Constants) {
  struct Constant {
    const char* name;
    double value;
  };
  // Values are compared exactly, without tolerance. E is expected as the five-decimal 2.71828, so
  // giving the constant more digits would fail this test.
  const Constant constants[] = {{"PI", 3.141592653589793}, {"E", 2.71828}, {"PHI", 1.618033988749895}};
  for (const Constant& c : constants) {
    ZOTIJubParm_var p = Methods()->FindConstant(c.name);
    ASSERT_FALSE(p.IsNull()) << c.name;
    EXPECT_EQ(p->IsConst(), ZOTJub::True) << c.name;
    EXPECT_EQ(p->Type()->Name(), ZOTUnicodeString("Real")) << c.name;
    EXPECT_EQ(p->Value()->AsReal(), c.value) << c.name;
  }
  ZOTIJubParm_var null = Methods()->FindConstant("NULL");
  ASSERT_FALSE(null.IsNull());
  // Compares the type objects themselves and not their names.
  EXPECT_TRUE(ZOTJubContext::UndefinedType == null->Type().get());
  EXPECT_EQ(null->Name(), ZOTUnicodeString("NULL"));
  // NULL counts as set although it holds no object: being set and holding an object are separate
  // questions. The assertion also guards the use of the value on the next line.
  ASSERT_EQ(null->IsSet(), ZOTJub::True);
  EXPECT_TRUE(null->Value()->AsObject().IsNull());
}

TEST_F(MathRows, FunctionsThroughTheirSignatures) {
  struct Case {
    const char* name;
    std::initializer_list<double> args;
    double expected;
  };
  // LinearInterpolation gives 10 + 1.5 * (20 - 10) = 25, so a third argument above 1 extrapolates
  // and is not clamped. CubicInterpolation agrees with the weight t * t * (3 - 2t): for t = 0.25
  // that is 0.15625, hence 10 + 10 * 0.15625 = 11.5625. The five-value cases of min and max go
  // beyond the two declared arguments, and atan2 takes y before x.
  const Case cases[] = {{"atan2", {1, -1}, 2.356194490192345},
                        {"atan2", {0, 0}, 0},
                        {"LinearInterpolation", {10, 20, 1.5}, 25},
                        {"CubicInterpolation", {10, 20, 0.25}, 11.5625},
                        {"min", {4, -3, 8, 0.5, -2.5}, -3},
                        {"max", {4, -3, 8, 0.5, -2.5}, 8},
                        {"max", {-7, -9}, -7}};
  for (const Case& c : cases) {
    ZOTListValZOTBaseUnknown_var args;
    for (double a : c.args) args.Append(ZOTBaseUnknown_var(Real(a)));
    ZOTIJubParm_var result = Unset(ZOTParmDictionary::RealType);
    ZOTJubEvalContextSimple context;
    Math(c.name)->EvalFunction()->Do(&args, result, &context);
    ASSERT_EQ(result->IsSet(), ZOTJub::True) << c.name;
    EXPECT_EQ(result->Value()->AsReal(), c.expected) << c.name;
  }

  struct IntCase {
    double x;
    int expected;
  };
  // The fraction is cut toward zero, so -2.9 gives -2, but a value just short of a whole number
  // counts as that number: 2.9999999999995 lacks only 5e-13 and gives 3. The last case is the
  // largest int, which must still pass.
  const IntCase ints[] = {{2.9999999999995, 3}, {-2.9, -2}, {2.9, 2}, {2147483647, INT_MAX}};
  for (const IntCase& c : ints)
    EXPECT_EQ(RunSignature(Math("int"), {Real(c.x)}, ZOTParmDictionary::IntegerType)->Value()->AsInteger(), c.expected)
        << c.x;
  // 2147483648 is one more than the largest int; it raises an error instead of wrapping round.
  EXPECT_EQ(RaisedKey([] { RunSignature(Math("int"), {Real(2147483648.0)}, ZOTParmDictionary::IntegerType); }),
            "IntegerOverflowError");
}

TEST_F(MathRows, UnitChecksOfTheRows) {
  // The two lambdas build a new parameter at each call, so no argument is shared between checks.
  auto L = [] { return Dim(ZOTParmDictionary::LengthType, 1); };
  auto A = [] { return Dim(ZOTParmDictionary::AngleType, 1); };
  EXPECT_TRUE(UnitsAccepted(Math("max"), {L(), L(), L()}));
  // The odd unit sits in the third place, past the two declared arguments: the check has to cover
  // the variable ones too.
  EXPECT_FALSE(UnitsAccepted(Math("max"), {L(), L(), A()}));
  EXPECT_FALSE(UnitsAccepted(Math("min"), {A(), L()}));
  EXPECT_FALSE(UnitsAccepted(Math("atan2"), {L(), A()}));
  EXPECT_FALSE(UnitsAccepted(Math("LinearInterpolation"), {L(), A(), Real(0.5)}));
  // Bound by reference to the manager's list, so the same name shows the list after the later
  // clearing as well. It must not be empty before back() is called on it.
  const auto& reported = ZOTGoxErrorManager::Instance()->LastErrors();
  ASSERT_FALSE(reported.empty());
  EXPECT_STREQ(reported.back()->IsA(), "ZOTJubCompareMKS");
  // CubicInterpolation has no unit check: mixed units pass.
  ZOTGoxErrorManager::Instance()->ClearLastErrors();
  EXPECT_TRUE(UnitsAccepted(Math("CubicInterpolation"), {L(), A(), Real(0.5)}));
  EXPECT_TRUE(reported.empty());
}
}  // namespace
