// The evaluator objects of the library (ZOTJubEvaluatorBase, ZOTJubEvaluatorMath) and their
// object-modeler rows.
#include "ZOTJubEvaluatorBase.h"

#include "ZOTFillDictionary.h"
#include "ZOTJubEvaluatorMath.h"
#include "ZOTJubRegistration.h"
#include "ZOTTie.h"


// Both evaluator classes derive from ZOTJubEvaluator in the object modeler as well. The macros
// below define the creation functions, whose names join the kind, the interface and the class; the
// registration rows refer to them by those names.
ZOT_DEFINE_CLASS(ZOTJubEvaluatorBase, ZOTMetaClass::Implementation, ZOTJubEvaluator::MetaObject(), "ZOTNull",
                 "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTJubEvaluatorMath, ZOTMetaClass::Implementation, ZOTJubEvaluator::MetaObject(), "ZOTNull",
                 "ZOTFormulary")

ZOT_DEFINE_CREATE_BOA(ZOTIJubEvalTerm, ZOTJubEvaluatorBase)
ZOT_DEFINE_CREATE_TIE(ZOTIJubEvalFunction, ZOTJubEvaluatorBase, TIEZOTIJubEvalFunction<ZOTJubEvaluatorBase>)
ZOT_DEFINE_CREATE_BOA(ZOTIJubEvalTerm, ZOTJubEvaluatorMath)
ZOT_DEFINE_CREATE_TIE(ZOTIJubEvalFunction, ZOTJubEvaluatorMath, TIEZOTIJubEvalFunction<ZOTJubEvaluatorMath>)

void ZOTJubRegisterLibraryEvaluatorRows() {
  // Each class needs two rows: its function interface is reached through a TIE adapter and its
  // term interface through the object itself (BOA). The creation function and the kind given in a
  // row must agree.
  ZOTJubRow<ZOTIJubEvalFunction>(ZOTJubEvaluatorBase::MetaObject(), CreateTIEZOTIJubEvalFunctionZOTJubEvaluatorBase,
                                 ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIJubEvalTerm>(ZOTJubEvaluatorBase::MetaObject(), CreateBOAZOTIJubEvalTermZOTJubEvaluatorBase,
                             ZOTFillDictionary::BOA);
  ZOTJubRow<ZOTIJubEvalFunction>(ZOTJubEvaluatorMath::MetaObject(), CreateTIEZOTIJubEvalFunctionZOTJubEvaluatorMath,
                                 ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIJubEvalTerm>(ZOTJubEvaluatorMath::MetaObject(), CreateBOAZOTIJubEvalTermZOTJubEvaluatorMath,
                             ZOTFillDictionary::BOA);
}

// The library is registered whenever an evaluator is built, before the caller can ask the new
// object for an interface. The call is repeated for every evaluator, so it has to tolerate
// repetition.
ZOTJubEvaluatorBase::ZOTJubEvaluatorBase(int id) : id_(id) { ZOTJubRegisterLibrary(); }

// Stored without a check. Until this is called both sizes are 0.
void ZOTJubEvaluatorBase::SetMatrixSize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
}

// The sizes go along whatever the operation number is. Nothing is stored in the evaluator during a
// call; the outcome goes into result.
void ZOTJubEvaluatorBase::Do(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                             const ZOTJubEvalContext* context) const {
  ZOTJubOperator::Do(id_, rows_, columns_, arguments, result, context);
}

// Takes the operation number but not the matrix size, unlike Do.
ZOTJub::Boolean ZOTJubEvaluatorBase::DoCheckMagnitude(ZOTListValZOTBaseUnknown_var* arguments,
                                                      const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  return ZOTJubOperator::CheckMagnitude(id_, arguments, result, context);
}

ZOTJubEvaluatorMath::ZOTJubEvaluatorMath(int id) : id_(id) { ZOTJubRegisterLibrary(); }

// Same pattern as the operator evaluator, but id_ selects from the mathematics operations and
// there is no matrix size to pass.
void ZOTJubEvaluatorMath::Do(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                             const ZOTJubEvalContext* context) const {
  ZOTJubMathOp::Do(id_, arguments, result, context);
}

ZOTJub::Boolean ZOTJubEvaluatorMath::DoCheckMagnitude(ZOTListValZOTBaseUnknown_var* arguments,
                                                      const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  return ZOTJubMathOp::CheckMagnitude(id_, arguments, result, context);
}
