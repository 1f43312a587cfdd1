// ZOTJubExprServices: the right to modify an object before one of its attributes is written.
#include "ZOTJubExprServices.h"

#include "ZOTGoxEvaluationError.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTJubEvalContext.h"

HRESULT ZOTJubExprServices::AttemptToModifyObject(const ZOTIJubObject_var& object, const ZOTUnicodeString& attribute,
                                                  const ZOTJubEvalContext* context) {
  ZOTIVolatileInstance_var instance(object);
  if (instance && instance->ShouldBeProtected() == 0) return S_OK;
  if (context && context->PreventsObjectModification() == 1) {
    if (object) {
      ZOTIAlias_var alias(object);
      ZOTGoxEvaluationError::RaiseEvaluationError(ZOTGoxEvaluationError::ZOTWibEvaluationErrors_CatalogName,
                                                  "ObjectModificationInfringement",
                                                  {alias ? alias->GetAlias() : ZOTUnicodeString(), attribute}, context);
    }
    return E_FAIL;
  }
  // A null object cannot be modified, whatever the context allows.
  return object ? S_OK : E_FAIL;
}
