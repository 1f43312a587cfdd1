// The operations of the mathematics evaluator (ZOTJubEvaluatorMath) as plain functions:
//
//   ZOTJubEvaluatorMathDo.cpp      the evaluation of each function
//   ZOTJubEvaluatorMathUnits.cpp   the unit check of each function
#pragma once

#include "ZOTIJubParm.h"
#include "ZOTJub.h"
#include "ZOTListVal.h"

class ZOTJubEvalContext;

namespace ZOTJubMathOp {
// The operation numbers (ZOTJubEvaluatorMath's Id). 17, 18 and 23 are not assigned.
enum Id : int {
  Cos = 0, Tan = 1, Sin = 2, Sqrt = 3, Asin = 4, Acos = 5, Atan = 6, Sinh = 7, Cosh = 8, Tanh = 9, Log = 10,
  Ln = 11, Exp = 12, Abs = 13, Ceil = 14, Round = 15, Floor = 16, Unassigned17 = 17, Unassigned18 = 18, Mod = 19,
  Acosh = 20, Asinh = 21, Atanh = 22, Unassigned23 = 23, Not = 24, RoundInUnit = 25,
  Count = 26
};

// The number of inputs read.
int NbInputs(int id);

// Evaluates: nothing without a context; an unset input writes nothing and throws the unset
// error after the branch; unassigned numbers raise the platform's assertion error.
void Do(int id, const ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
        const ZOTJubEvalContext* context);

// The unit check (never throws): true when the first argument's unit suits the function.
ZOTJub::Boolean CheckMagnitude(int id, const ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                               const ZOTJubEvalContext* context);
}  // namespace ZOTJubMathOp
