// The operations of the operator evaluator (ZOTJubEvaluatorBase), as plain functions over the
// argument list, the result parameter and the evaluation context, so that each concern has its
// own source file:
//
//   ZOTJubEvaluatorBaseArithmetic.cpp   Integer, Real, String and Date arithmetic, power,
//                                       division (operations 3 to 20, 44 to 46)
//   ZOTJubEvaluatorBaseCompare.cpp      "==", "<>" and the ordered comparisons (21 to 34, 48 to 51)
//   ZOTJubEvaluatorBaseStrings.cpp      the String built-ins (35 to 39, 41, 43)
//   ZOTJubEvaluatorBaseToDimension.cpp  ToDimension (42), through the function factory
//   ZOTJubEvaluatorBaseOperands.cpp     reading the operands, NbParameters, the dispatch, the
//                                       matrix initialisation
//   ZOTJubEvaluatorBaseAssign.cpp       the assignments and the cast
//   ZOTJubEvaluatorBaseUnits.cpp        the unit check of every operation
//   ZOTJubEvaluatorBase.cpp             the evaluator object
//
// Arguments arrive 1-based; each is expected to be a ZOTIJubParm. An operand that is missing,
// not a parameter or not set is "unset".
#pragma once

#include "ZOTIJubParm.h"
#include "ZOTJub.h"
#include "ZOTListVal.h"

class ZOTJubEvalContext;

namespace ZOTJubOperator {
// The operation numbers (ZOTJubEvaluatorBase::Id).
enum Id : int {
  Affect = 0, AffectSet = 1, AffectLet = 2, Power = 3, PlusInteger = 4, PlusReal = 5, PlusString = 6,
  PlusStringReal = 7, PlusRealString = 8, PlusStringBoolean = 9, PlusBooleanString = 10,
  TimesIntegerString = 11, TimesStringInteger = 12, MinusInteger = 13, MinusReal = 14, MinusString = 15,
  NegateInteger = 16, NegateReal = 17, TimesInteger = 18, TimesReal = 19, Divide = 20, Equal = 21,
  NotEqual = 22, GreaterInteger = 23, GreaterReal = 24, GreaterString = 25, GreaterEqualInteger = 26,
  GreaterEqualReal = 27, GreaterEqualString = 28, LessInteger = 29, LessReal = 30, LessString = 31,
  LessEqualInteger = 32, LessEqualReal = 33, LessEqualString = 34, Search = 35, Extract = 36, Length = 37,
  NormalizedLength = 38, ToString = 39, NoOperation = 40, ToReal = 41, ToDimension = 42, DimToString = 43,
  PlusDateTime = 44, MinusDateTime = 45, MinusDateDate = 46, Cast = 47, GreaterFeature = 48,
  GreaterEqualFeature = 49, LessFeature = 50, LessEqualFeature = 51, MatrixInit = 52,
  Count = 53
};

// The number of leading arguments read as values.
int NbParameters(int id);

// The leading operands of one call, read once in list order.
struct Operands {
  static constexpr int Max = 3;
  ZOTIJubParm_var parm[Max];
  ZOTIJubInst_var value[Max];
  int count = 0;
  bool someUnset = false;
  bool firstTwoUnset = false;   // the second is unset and the first was already
  bool IsSet(int i) const { return i < count && !value[i].IsNull(); }
};
// Reads the first n operands (n <= Max). A set parameter without a value raises the platform's
// null-handle error.
Operands ReadOperands(const ZOTListValZOTBaseUnknown_var* arguments, int n);
// The argument of 1-based position as a parameter; null when missing or not a parameter.
ZOTIJubParm_var ArgumentParm(const ZOTListValZOTBaseUnknown_var* arguments, int position);

// The whole operation of the evaluator (ZOTJubEvaluatorBase::Do): nothing without an argument
// list or a result; operation 40 and unknown numbers raise the platform's assertion error.
void Do(int id, int rows, int columns, const ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
        const ZOTJubEvalContext* context);

// "=", "set", "let" and "cast" (0, 1, 2, 47) through the expression services' valuations.
void DoAffectation(int id, const ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                   const ZOTJubEvalContext* context);
// "matrixInit" (52): refuses a matrix without rows or columns.
void DoMatrixInit(int rows, int columns, const ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result);

// The operations over two numbers read as Integers or as Reals (the Integer and Real "+", "-",
// "*" and ordered comparisons), for callers that read the operands' numbers themselves: what
// ReadsTwoNumbers answers for id, and the result written as DoArithmetic and DoComparison write
// it from those numbers.
enum class NumberPair { None, Integers, Reals };
NumberPair ReadsTwoNumbers(int id);
void DoOverIntegers(int id, int a, int b, const ZOTIJubParm_var& result);
void DoOverReals(int id, double a, double b, const ZOTIJubParm_var& result);
// The ordered comparisons alone (nothing for another operation).
void DoIntegerOrder(int id, int a, int b, const ZOTIJubParm_var& result);
void DoRealOrder(int id, double a, double b, const ZOTIJubParm_var& result);

// Each answers true when it knows the operation.
bool DoArithmetic(int id, const Operands& operands, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context);
bool DoComparison(int id, const Operands& operands, const ZOTIJubParm_var& result);
bool DoString(int id, const Operands& operands, const ZOTListValZOTBaseUnknown_var* arguments,
              const ZOTIJubParm_var& result, const ZOTJubEvalContext* context);

// text repeated count times into result ("" for a count of 0 or less). A result above the bound
// of repeated texts raises "StringRepetitionTooLong" (the size it would have, the bound) and is
// unset. The operator "*" of a text and an integer and the function Repeat share it.
void RepeatText(const ZOTUnicodeString& text, int count, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context);

// ToDimension (operation 42): the receiver text read in the named magnitude.
void DoToDimension(const Operands& operands, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context);

// The unit check (never throws): true when the units fit.
ZOTJub::Boolean CheckMagnitude(int id, const ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                               const ZOTJubEvalContext* context);

// The row and column (1-based) of element i (1-based) of a matrix of columns columns.
void MatrixPosition(int i, int columns, int& row, int& column);
}  // namespace ZOTJubOperator
