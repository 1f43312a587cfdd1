// The standard visitor of the model services.
#include "ZOTIJubModelServices.h"

HRESULT ZOTJubStandardVisitor::Visit(const ZOTBaseUnknown_var& object) {
  if (!object.IsNull() && keep_ && keep_(object)) collected_.push_back(object);
  return S_OK;
}
