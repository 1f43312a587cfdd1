// Arithmetic of the operator evaluator: values, errors and unset operands.
#include "LibraryTestSupport.h"
#include "ZOTIWibMatrixFactory.h"
#include "ZOTJubEvaluatorBaseOps.h"
#include "ZOTJubTypeDictionary.h"
#include "ZOTTie.h"

#include <climits>

using namespace zotlib;
namespace op = ZOTJubOperator;

namespace {
// A matrix of the test's own, made by a matrix factory that the type dictionary answers once
// the test has entered its row.
class FakeMatrix : public ZOTIWibMatrix {
public:
  // The cells start at 0.0, rows times columns of them, so a 2 by 3 matrix holds six. The product
  // is computed in int before the cast, and neither count is checked here.
  FakeMatrix(int rows, int columns) : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns)) {}
  HRESULT SetElement(int row, int column, double value) override {
    // Positions count from 1. The check comes before the index is computed, so a bad position
    // returns E_INVALIDARG and leaves the cells as they were.
    if (row < 1 || row > rows_ || column < 1 || column > columns_) return E_INVALIDARG;
    // Cells lie row by row: in a 2 by 3 matrix, row 2 column 1 goes to (2 - 1) * 3 + 1 - 1 = 3,
    // the fourth cell.
    cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)] = value;
    return S_OK;
  }
  HRESULT GetElement(int row, int column, double& value) const override {
    // On a bad position value is not written, so a caller has to look at the result code before
    // using it.
    if (row < 1 || row > rows_ || column < 1 || column > columns_) return E_INVALIDARG;
    value = cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
    return S_OK;
  }

private:
  int rows_, columns_;
  std::vector<double> cells_;
};

template <class T>
class FakeMatrixFactory : public ZOTTie<ZOTIWibMatrixFactory, T> {
public:
  using ZOTTie<ZOTIWibMatrixFactory, T>::ZOTTie;
  ZOTIWibMatrix_var CreateMatrix(int rows, int columns) override {
    return ZOTIWibMatrix_var(ZOTMakeNew<FakeMatrix>(rows, columns).get());
  }
};

// The registry keeps rows for the whole process: the row is entered once and answers only while
// a MatrixFactoryScope lives, so that later tests see the dictionary without a matrix factory.
bool g_matrixFactoryOn = false;
// Creation function of the registered row. While the flag is off it returns null, so the row stays
// in the dictionary but yields no factory.
ZOTBaseUnknown* CreateScopedMatrixFactory(ZOTBaseUnknown* component, ZOTBaseUnknown* impl, void** asInterface) {
  if (!g_matrixFactoryOn) return nullptr;
  return ZOTCreateTIE<ZOTIWibMatrixFactory, ZOTJubTypeDictionary, FakeMatrixFactory<ZOTJubTypeDictionary>>(
      component, impl, asInterface);
}
// Switches the matrix factory on for the lifetime of the object. The destructor clears the flag
// instead of restoring its earlier state, so scopes must not be nested: the inner one would switch
// the outer one off.
struct MatrixFactoryScope {
  MatrixFactoryScope() {
    // The initialiser of a function-local static runs once per process, so a second scope enters
    // no second row and merely sets the flag again.
    static const bool entered = [] {
      ZOTFillDictionary::RegisterInterface(IID_ZOTIWibMatrixFactory, "ZOTIWibMatrixFactory");
      ZOTFillDictionary::RegisterRow(ZOTJubTypeDictionary::MetaObject(), IID_ZOTIWibMatrixFactory,
                                     CreateScopedMatrixFactory, ZOTFillDictionary::TIE);
      return true;
    }();
    (void)entered;
    g_matrixFactoryOn = true;
  }
  ~MatrixFactoryScope() { g_matrixFactoryOn = false; }
  MatrixFactoryScope(const MatrixFactoryScope&) = delete;
  MatrixFactoryScope& operator=(const MatrixFactoryScope&) = delete;
};

// Runs one operation with 0 for both matrix dimensions and no evaluation context. The list is
// taken by value because Do wants its address, which lets callers pass a temporary straight from
// Args.
void Call(int id, ZOTListValZOTBaseUnknown_var args, const ZOTIJubParm_var& result) {
  op::Do(id, 0, 0, &args, result, nullptr);
}

struct IntCase {
  int id;
  int a, b;
  int expected;
};

TEST(OperatorArithmetic, IntegerOperationsWrap) {
  // Results wrap modulo 2^32: 65536 * 65536 is 2^32 and gives 0, while INT_MIN * -1 is 2^31, one
  // more than INT_MAX, and comes back as INT_MIN.
  const IntCase cases[] = {
      {op::PlusInteger, 2147483647, 1, INT_MIN}, {op::PlusInteger, 2, 3, 5},
      {op::MinusInteger, INT_MIN, 1, INT_MAX},   {op::MinusInteger, 2, 5, -3},
      {op::TimesInteger, 65536, 65536, 0},       {op::TimesInteger, -7, 6, -42},
      {op::TimesInteger, INT_MIN, -1, INT_MIN},
  };
  for (const auto& c : cases) {
    ZOTIJubParm_var r = Unset(ZOTParmDictionary::IntegerType);
    Call(c.id, Args({Int(c.a), Int(c.b)}), r);
    // ASSERT ends the test here if there is no result, before the next line reads a value from it.
    ASSERT_EQ(r->IsSet(), ZOTJub::True) << c.id;
    EXPECT_EQ(r->Value()->AsInteger(), c.expected) << c.id << ": " << c.a << ", " << c.b;
  }
  ZOTIJubParm_var r = Unset(ZOTParmDictionary::IntegerType);
  // INT_MIN has no positive counterpart in 32 bits, so its negation wraps to itself.
  Call(op::NegateInteger, Args({Int(INT_MIN)}), r);
  EXPECT_EQ(r->Value()->AsInteger(), INT_MIN);
  Call(op::NegateInteger, Args({Int(5)}), r);
  EXPECT_EQ(r->Value()->AsInteger(), -5);
}

struct RealCase {
  int id;
  double a, b;
  double expected;
};

TEST(OperatorArithmetic, RealOperations) {
  // In doubles this is slightly more than 0.3, and a plain subtraction of 0.3 would leave about
  // 5.6e-17. The first two cases want that residue turned into 0, and EXPECT_EQ compares without
  // any tolerance.
  const double sum = 0.1 + 0.2;
  const RealCase cases[] = {
      {op::MinusReal, sum, 0.3, 0.0},       // exactly 0, not a residue
      {op::PlusReal, sum, -0.3, 0.0},
      {op::PlusReal, 1.5, 2.25, 3.75},
      {op::MinusReal, 1.0, 0.25, 0.75},
      {op::TimesReal, 1e-20, 1e-20, 1e-40},  // no tolerance on products
      {op::Power, 0, 0, 1},
      {op::Power, -2, 3, -8},
      {op::Power, -2, 2, 4},
      {op::Power, 0, 0.5, 0},
      {op::Divide, 6, 4, 1.5},
  };
  for (const auto& c : cases) {
    ZOTIJubParm_var r = Unset(ZOTParmDictionary::RealType);
    Call(c.id, Args({Real(c.a), Real(c.b)}), r);
    ASSERT_EQ(r->IsSet(), ZOTJub::True) << c.id;
    EXPECT_EQ(r->Value()->AsReal(), c.expected) << c.id << ": " << c.a << ", " << c.b;
  }
  ZOTIJubParm_var r = Unset(ZOTParmDictionary::RealType);
  Call(op::NegateReal, Args({Real(2.5)}), r);
  EXPECT_EQ(r->Value()->AsReal(), -2.5);
}

// One failing operation with the key it raises. leftValue is read only when resultSet is true, so
// the Power cases carry a 0 there that is not compared.
struct ErrorCase {
  int id;
  double a, b;
  const char* key;
  bool resultSet;     // after a kept raise
  double leftValue;
};

TEST(OperatorArithmetic, PowerAndDivisionErrors) {
  // A kept Power error leaves the result unset. A kept division by zero leaves 1e9 with the sign
  // of the dividend, or 0 for 0 / 0. The divisor 1e-100 already counts as zero, so -1 / 1e-100
  // gives -1e9.
  const ErrorCase cases[] = {
      {op::Power, 0, -1, "OperatorPowErrorCase1", false, 0},
      {op::Power, -8, 0.5, "OperatorPowErrorCase2", false, 0},
      {op::Power, 0, -0.5, "OperatorPowErrorCase3", false, 0},
      {op::Power, -1, -0.5, "OperatorPowErrorCase3", false, 0},
      {op::Divide, 1, 0, "DividedBy0", true, 1e9},
      {op::Divide, -1, 1e-100, "DividedBy0", true, -1e9},
      {op::Divide, 0, 0, "DividedBy0", true, 0},
  };
  for (const auto& c : cases) {
    // The 42 is a marker: if the operation left the result alone, the checks after the kept raise
    // would find it still set, or holding 42.
    ZOTIJubParm_var r = Real(42);
    EXPECT_EQ(RaisedKey([&] { Call(c.id, Args({Real(c.a), Real(c.b)}), r); }), c.key) << c.a << ", " << c.b;
    // Kept by a silencing scope: the raise returns and the result tells what was left.
    r = Real(42);
    EXPECT_EQ(KeptKey([&] { Call(c.id, Args({Real(c.a), Real(c.b)}), r); }), c.key);
    ASSERT_EQ(r->IsSet(), ZOTJub::FromBool(c.resultSet)) << c.a << ", " << c.b;
    if (c.resultSet) {
      EXPECT_EQ(r->Value()->AsReal(), c.leftValue);
    }
  }
}

TEST(OperatorArithmetic, StringOperations) {
  struct Case {
    int id;
    ZOTIJubParm_var a, b;
    const char* expected;
  };
  // MinusString takes out each occurrence: "banana" without "an" is "ba", where removing just the
  // first would give "bana". An empty text removes nothing. A repetition count of 0 or below gives
  // an empty text that is still set, not an unset result.
  const Case cases[] = {
      {op::PlusString, Text("ab"), Text("cd"), "abcd"},
      {op::PlusStringReal, Text("x="), Real(1.5), "x=1.5"},
      {op::PlusRealString, Real(1.5), Text("mm"), "1.5mm"},
      {op::PlusStringBoolean, Text("is "), Bool(true), "is true"},
      {op::PlusBooleanString, Bool(false), Text("!"), "false!"},
      {op::TimesIntegerString, Int(3), Text("ab"), "ababab"},
      {op::TimesStringInteger, Text("ab"), Int(3), "ababab"},
      {op::TimesIntegerString, Int(0), Text("ab"), ""},
      {op::TimesIntegerString, Int(-2), Text("ab"), ""},
      {op::MinusString, Text("banana"), Text("an"), "ba"},
      {op::MinusString, Text("banana"), Text(""), "banana"},
  };
  for (const auto& c : cases) {
    ZOTIJubParm_var r = Unset(ZOTParmDictionary::StringType);
    Call(c.id, Args({c.a, c.b}), r);
    ASSERT_EQ(r->IsSet(), ZOTJub::True) << c.id;
    EXPECT_EQ(r->Value()->AsString(), ZOTUnicodeString(c.expected)) << c.id;
  }
}

TEST(OperatorArithmetic, RepetitionTooLongIsRefused) {
  // Eight characters repeated INT_MAX times would make 17179869176, far beyond what an int can
  // count. The operation has to refuse with an error, and the old text must not survive a kept
  // raise.
  ZOTIJubParm_var r = Text("old");
  EXPECT_EQ(RaisedKey([&] { Call(op::TimesStringInteger, Args({Text("abcdefgh"), Int(INT_MAX)}), r); }),
            "StringRepetitionTooLong");
  EXPECT_EQ(KeptKey([&] { Call(op::TimesStringInteger, Args({Text("abcdefgh"), Int(INT_MAX)}), r); }),
            "StringRepetitionTooLong");
  EXPECT_EQ(r->IsSet(), ZOTJub::False);
}

TEST(OperatorArithmetic, DateArithmetic) {
  ZOTIJubParm_var r = Unset(ZOTParmDictionary::DateType);
  // The expected dates fit a Time rounded to whole units before it is applied: 2.5 becomes 3, and
  // 1000 + 3 is 1003.
  Call(op::PlusDateTime, Args({Date(1000), Dim(ZOTParmDictionary::TimeType, 2.5)}), r);
  EXPECT_EQ(r->Value()->AsInteger(), 1003);
  // 2.4999999995 lies just under the half but still counts as 3, giving 997. Rounding the
  // difference 997.5000000005 instead would give 998.
  Call(op::MinusDateTime, Args({Date(1000), Dim(ZOTParmDictionary::TimeType, 2.4999999995)}), r);
  EXPECT_EQ(r->Value()->AsInteger(), 997);
  // More time than the Date holds gives the Date 0.
  Call(op::MinusDateTime, Args({Date(10), Dim(ZOTParmDictionary::TimeType, 50)}), r);
  EXPECT_EQ(r->Value()->AsInteger(), 0);
  ZOTIJubParm_var t = Unset(ZOTParmDictionary::TimeType);
  // The difference is signed, first minus second: 1000 - 1060 is -60. It is a Time, hence read as
  // a Real.
  Call(op::MinusDateDate, Args({Date(1000), Date(1060)}), t);
  EXPECT_EQ(t->Value()->AsReal(), -60);
}

// An unset operand writes no value and raises nothing; the result is left unset rather than
// holding what an earlier evaluation wrote.
TEST(OperatorArithmetic, UnsetOperandLeavesNoStaleResult) {
  // The operands below are Reals even for the Integer, String and Date operations, because the
  // unset operand settles the outcome before their kinds matter.
  const int ids[] = {op::PlusInteger, op::PlusReal, op::Power, op::Divide, op::PlusString, op::MinusString,
                     op::TimesStringInteger, op::MinusDateTime};
  for (int id : ids) {
    ZOTIJubParm_var r = Real(7);
    EXPECT_EQ(RaisedKey([&] { Call(id, Args({Real(1), Unset(ZOTParmDictionary::RealType)}), r); }), "") << id;
    EXPECT_EQ(r->IsSet(), ZOTJub::False) << id;
    r = Real(7);
    // For Divide this is an unset dividend over 0. The call is not wrapped, so a DividedBy0 raised
    // here would fail the test: the unset check has to win over the zero check.
    Call(id, Args({Unset(ZOTParmDictionary::RealType), Real(0)}), r);
    EXPECT_EQ(r->IsSet(), ZOTJub::False) << id;
  }
  // A missing argument counts as unset.
  ZOTIJubParm_var r = Int(7);
  Call(op::PlusInteger, Args({Int(1)}), r);
  EXPECT_EQ(r->IsSet(), ZOTJub::False);
}

TEST(OperatorEvaluator, NothingWithoutArgumentsOrResult) {
  ZOTIJubParm_var r = Real(7);
  // Without an argument list the result keeps its 7, unlike the case of an unset operand, which
  // clears it.
  op::Do(op::PlusReal, 0, 0, nullptr, r, nullptr);
  EXPECT_EQ(r->Value()->AsReal(), 7);
  ZOTListValZOTBaseUnknown_var args = Args({Real(1), Real(2)});
  op::Do(op::PlusReal, 0, 0, &args, nullptr, nullptr);   // no crash
}

TEST(OperatorEvaluator, UnassignedOperationIsAnAssertion) {
  // Numbers with no operation behind them, inside and outside the range in use. The assertion
  // comes before the result is touched, so the 7 stays.
  for (int id : {40, -1, 53, 1000}) {
    ZOTIJubParm_var r = Real(7);
    EXPECT_EQ(RaisedKey([&] { Call(id, Args({Real(1), Real(2)}), r); }), "AssertFailed") << id;
    EXPECT_EQ(r->Value()->AsReal(), 7);
  }
}

TEST(OperatorEvaluator, MatrixPositionsAndZeroColumnsRefused) {
  int row = 0, column = 0;
  const int expected[6][2] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}};
  for (int i = 1; i <= 6; ++i) {
    // Turns a position counted from 1 into a row and a column, also from 1: with 3 columns,
    // position 4 gives row 2, column 1.
    op::MatrixPosition(i, 3, row, column);
    EXPECT_EQ(row, expected[i - 1][0]);
    EXPECT_EQ(column, expected[i - 1][1]);
  }
  ZOTIJubParm_var r = Unset(ZOTParmDictionary::MatrixType);
  ZOTListValZOTBaseUnknown_var args = Args({Real(1), Real(2)});
  // The second and third arguments of Do are the rows and columns. A zero in either one is
  // refused, even though two elements are supplied.
  EXPECT_EQ(RaisedKey([&] { op::Do(op::MatrixInit, 2, 0, &args, r, nullptr); }), "AssertFailed");
  EXPECT_EQ(RaisedKey([&] { op::Do(op::MatrixInit, 0, 2, &args, r, nullptr); }), "AssertFailed");
  // Without a matrix factory the initialisation leaves the result as it is.
  EXPECT_EQ(RaisedKey([&] { op::Do(op::MatrixInit, 1, 2, &args, r, nullptr); }), "");
  EXPECT_EQ(r->IsSet(), ZOTJub::False);

  // With one, the elements go row by row.
  MatrixFactoryScope factory;
  // The values equal their positions, so an element stored in the wrong cell shows up at once.
  ZOTListValZOTBaseUnknown_var six = Args({Real(1), Real(2), Real(3), Real(4), Real(5), Real(6)});
  op::Do(op::MatrixInit, 2, 3, &six, r, nullptr);
  ASSERT_EQ(r->IsSet(), ZOTJub::True);
  ZOTIWibMatrix_var matrix;
  matrix = r->Value()->AsObject();
  ASSERT_FALSE(matrix.IsNull());
  for (int row = 1; row <= 2; ++row)
    for (int column = 1; column <= 3; ++column) {
      double v = 0;
      EXPECT_EQ(matrix->GetElement(row, column, v), S_OK);
      // The value expected at row 2, column 1 is (2 - 1) * 3 + 1 = 4, the fourth argument.
      EXPECT_EQ(v, (row - 1) * 3 + column) << row << "," << column;
    }
  // A parameter without a value is the null-handle error.
  ZOTListValZOTBaseUnknown_var holes = Args({Real(1), Unset(ZOTParmDictionary::RealType)});
  // The factory scope is still alive here, so this error comes from the unset element and not from
  // a missing factory.
  EXPECT_EQ(RaisedKey([&] { op::Do(op::MatrixInit, 1, 2, &holes, r, nullptr); }), "NullPtrAccess");
}
}  // namespace
