// ZOTJubEvaluatorSubFunction: calls of reusable functions, with optional arguments completed.
#include "ZOTJubEvaluatorFct.h"

#include "ZOTFatalError.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExprServices.h"

ZOT_DEFINE_CLASS(ZOTJubEvaluatorSubFunction, ZOTMetaClass::Implementation, ZOTJubEvaluator::MetaObject(), "ZOTNull",
                 "ZOTFormulary")

ZOTJubEvaluatorSubFunction::ZOTJubEvaluatorSubFunction(const ZOTIJubFunction_var& function) : function_(function) {
  if (!function_) ZOTFatalError("_ptrfct != NULL_var", "ZOTJubEvaluatorSubFunction", 24);
}

namespace {

// The entries appended to the caller's list, taken off again on every exit.
struct AppendedDefaults {
  ZOTListValZOTBaseUnknown_var* list;
  int count = 0;
  ~AppendedDefaults() {
    for (; count > 0 && list->Size() > 0; --count) list->RemovePosition(list->Size());
  }
};

// Appends the default value (or a fresh parameter) of every prototype argument after the
// given ones.
void CompleteWithDefaults(const ZOTIJubSignature_var& signature, AppendedDefaults& appended) {
  ZOTListValZOTBaseUnknown_var* prototype = signature->Prototype();
  for (int k = appended.list->Size() + 1; k <= signature->PrototypeSize(); ++k) {
    ZOTIJubArg_var argument((*prototype)[k]);
    if (!argument) continue;
    ZOTIJubParm_var value = ZOTJubExprServices::GetArgumentDefaultValue(k, signature);
    if (!value) value = ZOTJubExprFactory::Current().CreateParm(argument->Type(), argument->Name(), 1);
    appended.list->Append(ZOTBaseUnknown_var(value));
    ++appended.count;
  }
}

}  // namespace

void ZOTJubEvaluatorSubFunction::Do(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                    const ZOTJubEvalContext* context) const {
  if (!function_) return;
  ZOTListValZOTBaseUnknown_var none;
  if (!arguments) arguments = &none;
  AppendedDefaults appended{arguments};
  ZOTIJubSignature_var signature = function_->GetDescription();
  if (signature && arguments->Size() != signature->PrototypeSize()) {
    // Only a signature with optional arguments may be called with fewer arguments, and then
    // with at least every argument before the first optional one.
    const int rank = signature->RankOfOptionalArguments();
    const int given = arguments->Size();
    if (rank > 0 && given < signature->PrototypeSize() && given >= rank - 1) {
      CompleteWithDefaults(signature, appended);
    } else {
      ZOTGoxEvaluationError::RaiseEvaluationError(ZOTGoxEvaluationError::ZOTGoxEvaluationErrors_CatalogName,
                                                  "ReusableFunctionSignatureChanged", {signature->Name()}, context,
                                                  ZOTWIBErrorSeverity::Error, 0);
      return;
    }
  }
  function_->Run(arguments, result, context);
}
