// The evaluator objects of the library (ZOTJubEvaluatorBase, ZOTJubEvaluatorMath) and their
// object-modeler rows.
#include "ZOTJubEvaluatorBase.h"

#include "ZOTFillDictionary.h"
#include "ZOTJubEvaluatorMath.h"
#include "ZOTTie.h"

#include <mutex>

ZOT_DEFINE_CLASS(ZOTJubEvaluatorBase, ZOTMetaClass::Implementation, ZOTJubEvaluator::MetaObject(), "ZOTNull",
                 "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTJubEvaluatorMath, ZOTMetaClass::Implementation, ZOTJubEvaluator::MetaObject(), "ZOTNull",
                 "ZOTFormulary")

ZOT_DEFINE_CREATE_BOA(ZOTIJubEvalTerm, ZOTJubEvaluatorBase)
ZOT_DEFINE_CREATE_TIE(ZOTIJubEvalFunction, ZOTJubEvaluatorBase, TIEZOTIJubEvalFunction<ZOTJubEvaluatorBase>)
ZOT_DEFINE_CREATE_BOA(ZOTIJubEvalTerm, ZOTJubEvaluatorMath)
ZOT_DEFINE_CREATE_TIE(ZOTIJubEvalFunction, ZOTJubEvaluatorMath, TIEZOTIJubEvalFunction<ZOTJubEvaluatorMath>)

void ZOTJubRegisterLibraryEvaluatorRows() {
  static std::once_flag once;
  std::call_once(once, [] {
    ZOTJubRegisterEvaluatorRows();
    ZOTFillDictionary::RegisterRow(ZOTJubEvaluatorBase::MetaObject(), IID_ZOTIJubEvalTerm,
                                   CreateBOAZOTIJubEvalTermZOTJubEvaluatorBase, ZOTFillDictionary::BOA);
    ZOTFillDictionary::RegisterRow(ZOTJubEvaluatorBase::MetaObject(), IID_ZOTIJubEvalFunction,
                                   CreateTIEZOTIJubEvalFunctionZOTJubEvaluatorBase, ZOTFillDictionary::TIE);
    ZOTFillDictionary::RegisterRow(ZOTJubEvaluatorMath::MetaObject(), IID_ZOTIJubEvalTerm,
                                   CreateBOAZOTIJubEvalTermZOTJubEvaluatorMath, ZOTFillDictionary::BOA);
    ZOTFillDictionary::RegisterRow(ZOTJubEvaluatorMath::MetaObject(), IID_ZOTIJubEvalFunction,
                                   CreateTIEZOTIJubEvalFunctionZOTJubEvaluatorMath, ZOTFillDictionary::TIE);
  });
}

ZOTJubEvaluatorBase::ZOTJubEvaluatorBase(int id) : id_(id) { ZOTJubRegisterLibraryEvaluatorRows(); }

void ZOTJubEvaluatorBase::SetMatrixSize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
}

void ZOTJubEvaluatorBase::Do(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                             const ZOTJubEvalContext* context) const {
  ZOTJubOperator::Do(id_, rows_, columns_, arguments, result, context);
}

ZOTJub::Boolean ZOTJubEvaluatorBase::DoCheckMagnitude(ZOTListValZOTBaseUnknown_var* arguments,
                                                      const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  return ZOTJubOperator::CheckMagnitude(id_, arguments, result, context);
}

ZOTJubEvaluatorMath::ZOTJubEvaluatorMath(int id) : id_(id) { ZOTJubRegisterLibraryEvaluatorRows(); }

void ZOTJubEvaluatorMath::Do(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                             const ZOTJubEvalContext* context) const {
  ZOTJubMathOp::Do(id_, arguments, result, context);
}

ZOTJub::Boolean ZOTJubEvaluatorMath::DoCheckMagnitude(ZOTListValZOTBaseUnknown_var* arguments,
                                                      const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  return ZOTJubMathOp::CheckMagnitude(id_, arguments, result, context);
}
