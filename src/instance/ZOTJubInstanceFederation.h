// ZOTJubInstanceFederation: another instance (the wrapped one) seen under a type of its own. Its
// attributes are read and written on the wrapped instance through the accessor the host keeps
// for the federation's type (ZOTWibInstanceAdapter::GetValueThroughAccessGlobal); its alias is
// the wrapped instance's. It answers ZOTIAlias, ZOTIInstance and ZOTIVolatileInstance through
// forwarding adapters; it is never protected and refuses protected writes (E_INVALIDARG).
//
// ZOTJubObjectAttrReadServices::RetrieveInstanceUsedForFederation is how the built-ins ask for
// one: the volatile expression factory's CreateInstanceFederation, negative unless it made one.
#pragma once

#include "ZOTJubObjectAttrReadServices.h"

#include "ZOTWibInstanceAdapter.h"

class ZOTJubInstanceFederation : public ZOTWibInstanceAdapter {
  ZOT_DECLARE_CLASS(ZOTJubInstanceFederation);
  // A null type: the feature type.
  ZOTJubInstanceFederation(const ZOTIInstance_var& wrapped, const ZOTIType_var& type);

  ZOTIType_var TypeInternal() override { return type_; }
  HRESULT SetValueInternal(const ZOTUnicodeString& name, const ZOTIValue_var& value) override;
  ZOTIValue_var GetValueInternal(const ZOTUnicodeString& name) override;
  ZOTUnicodeString GetAlias();
  void SetAlias(const ZOTUnicodeString& alias);
  int ShouldBeProtected() { return 0; }
  unsigned char CanBeExtendedByAnykindOfExtension() { return 0; }
  HRESULT ForceAttributeModification(const ZOTUnicodeString&) { return E_INVALIDARG; }
  HRESULT SetValueOnProtectedAttribute(const ZOTUnicodeString&, const ZOTUnicodeString&, const ZOTIValue_var&) {
    return E_INVALIDARG;
  }
  const ZOTIInstance_var& Wrapped() const { return wrapped_; }

protected:
  ~ZOTJubInstanceFederation() override = default;

private:
  ZOTBaseUnknown_var Self() { return ZOTBaseUnknown_var(ZOTIInstance_var(ZOTBaseUnknown_var(this))); }
  ZOTIInstance_var wrapped_;
  ZOTIType_var type_;
};

// The object-modeler rows of the federation (once per process).
void ZOTJubRegisterInstanceFederationRows();
