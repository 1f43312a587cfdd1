// The host's accessors of instance federations.
#include "ZOTModelFederation.h"

// Redirects a federation's attributes to the wrapped instance: names_ turns the federation's name
// into the inner one, and the call goes on under it. The first parameter of GetValue and SetValue
// is unused.
bool ZOTModelFederationAccessor::Accepts(const ZOTBaseUnknown_var& object) {
  const ZOTIInstance_var instance(object);
  return instance && instance->IsSupporting(of_);
}

ZOTIValue_var ZOTModelFederationAccessor::GetValue(const ZOTBaseUnknown_var&, const ZOTUnicodeString& name,
                                                   const ZOTBaseUnknown_var& wrapped) {
  const auto found = names_.find(name);
  const ZOTIInstance_var inner(wrapped);
  // An unmapped name and a wrapped object that is no instance both give null.
  return found != names_.end() && inner ? inner->GetValue(found->second) : nullptr;
}

HRESULT ZOTModelFederationAccessor::SetValue(const ZOTBaseUnknown_var&, const ZOTUnicodeString& name,
                                             const ZOTIValue_var& value, const ZOTBaseUnknown_var& wrapped) {
  const auto found = names_.find(name);
  const ZOTIInstance_var inner(wrapped);
  return found != names_.end() && inner ? inner->SetValue(found->second, value) : E_FAIL;
}
