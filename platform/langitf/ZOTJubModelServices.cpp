// The standard visitor of the model services.
#include "ZOTIJubModelServices.h"

#include "ZOTFillDictionary.h"

// Collects the visited objects that a predicate accepts, in the visitor and in an optional
// caller's list.
HRESULT ZOTJubStandardVisitor::Visit(const ZOTBaseUnknown_var& object) {
  if (object.IsNull() || !keep_ || !keep_(object)) return S_OK;
  collected_.push_back(object);
  if (list_) list_->Append(object);
  return S_OK;
}

ZOTVar<ZOTJubStandardVisitor> ZOTJubCreateStandardVisitor(const ZOTIID& iid, ZOTListValZOTBaseUnknown_var& list) {
  // The visitor receives the address of list, so list must outlive it.
  return ZOTMakeNew<ZOTJubStandardVisitor>(
      [iid](const ZOTBaseUnknown_var& object) { return ZOTAnswersInterface(object.get(), iid); },
      &list);
}
