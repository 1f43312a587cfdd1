// Reading the operands of the operator evaluator.
#include "ZOTJubEvaluatorBaseOps.h"

#include "ZOTIWibMatrixFactory.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTParmDictionary.h"

namespace ZOTJubOperator {
// Shared by Do and CheckMagnitude. Optional arguments are not counted: Search answers 2 here, and
// DoSearch looks up positions 3 and 4 itself.
int NbParameters(int id) {
  switch (id) {
    case Extract: return 3;
    case NegateInteger: case NegateReal: case Length: case NormalizedLength: case ToString: case ToReal: return 1;
    default: return 2;
  }
}

ZOTIJubParm_var ArgumentParm(const ZOTListValZOTBaseUnknown_var* arguments, int position) {
  if (!arguments || position < 1 || position > arguments->Size()) return nullptr;
  return ZOTIJubParm_var((*arguments)[position]);
}

Operands ReadOperands(const ZOTListValZOTBaseUnknown_var* arguments, int n) {
  Operands o;
  o.count = n < Operands::Max ? n : Operands::Max;
  for (int i = 0; i < o.count; ++i) {
    o.parm[i] = ArgumentParm(arguments, i + 1);
    if (o.parm[i].IsNull() || o.parm[i]->IsSet() != ZOTJub::True) {
      // Operands are visited in list order, so IsSet(0) is settled by the time i is 1.
      // DoComparison uses the flag to let two unset operands compare equal, while one unset
      // against one set is unequal.
      if (i == 1 && !o.IsSet(0)) o.firstTwoUnset = true;
      o.someUnset = true;
      continue;
    }
    o.value[i] = o.parm[i]->Value();
    if (o.value[i].IsNull()) {
      ZOTJubRaiseExc::Locate(__FILE__, __LINE__);
      ZOTJubRaiseExc::RaiseNullPtrAccess();
    }
  }
  return o;
}

// Elements run row by row: with 3 columns, element 5 gives row (5 - 1) / 3 + 1 = 2 and column (5 -
// 1) % 3 + 1 = 2. columns must not be 0, which DoMatrixInit rules out beforehand.
void MatrixPosition(int i, int columns, int& row, int& column) {
  row = (i - 1) / columns + 1;
  column = (i - 1) % columns + 1;
}
}  // namespace ZOTJubOperator

namespace ZOTJubOperator {
void Do(int id, int rows, int columns, const ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
        const ZOTJubEvalContext* context) {
  if (!arguments || result.IsNull()) return;
  switch (id) {
    // These leave before ReadOperands because they take their arguments from the list themselves,
    // and an assignment's first argument is a target, not an operand.
    case Affect: case AffectSet: case AffectLet: case Cast:
      DoAffectation(id, arguments, result, context);
      return;
    case MatrixInit:
      DoMatrixInit(rows, columns, arguments, result);
      return;
    default:
      break;
  }
  if (id < 0 || id >= Count || id == NoOperation) {
    ZOTJubRaiseExc::Locate(__FILE__, __LINE__);
    ZOTJubRaiseExc::RaiseAssertFailed();
  }
  Operands operands = ReadOperands(arguments, NbParameters(id));
  // A group answers false for a number it does not know, which passes the call on to the next.
  if (DoArithmetic(id, operands, result, context)) return;
  if (DoComparison(id, operands, result)) return;
  DoString(id, operands, arguments, result, context);
}

void DoMatrixInit(int rows, int columns, const ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result) {
  // Element positions divide by the column count: a matrix without columns is a broken term.
  if (rows < 1 || columns < 1) {
    ZOTJubRaiseExc::Locate(__FILE__, __LINE__);
    ZOTJubRaiseExc::RaiseAssertFailed();
  }
  ZOTIWibMatrixFactory_var factory;
  factory = ZOTGlobalFunctions::GetTypeDictionary();
  if (factory.IsNull()) return;
  ZOTIWibMatrix_var matrix = factory->CreateMatrix(rows, columns);
  if (matrix.IsNull()) return;
  // Elements beyond rows x columns have no place (the parser never makes them).
  int count = arguments->Size();
  // Compared in 64 bits because 65536 x 65536 overflows an int. A product below count fits an int,
  // so the plain multiplication is then in range. With fewer arguments than places, the remaining
  // elements are not written.
  if (static_cast<long long>(rows) * columns < count) count = rows * columns;
  for (int i = 1; i <= count; ++i) {
    ZOTIJubParm_var parm = ArgumentParm(arguments, i);
    if (parm.IsNull()) continue;
    ZOTIJubInst_var value = parm->Value();
    if (value.IsNull()) {
      ZOTJubRaiseExc::Locate(__FILE__, __LINE__);
      ZOTJubRaiseExc::RaiseNullPtrAccess();
    }
    int row = 0, column = 0;
    MatrixPosition(i, columns, row, column);
    matrix->SetElement(row, column, value->AsReal());
  }
  ZOTBaseUnknown_var object(matrix.get());
  ZOTIJubParm_var wrapped = ZOTParmDictionary::GetVolatileFactory()->CreateObjectParm(nullptr, ZOTUnicodeString(), object);
  if (!wrapped.IsNull()) result->Valuate(wrapped->Value());
}
}  // namespace ZOTJubOperator
