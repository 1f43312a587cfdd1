// ZOTBRAttributeAccess: the provider of the rule context's attribute "CurrentDate", made by the
// name "ZOTBRAttributeAccess" for each read: a new date parameter holding the moment of the
// read. Any other attribute reads null; nothing is written (E_INVALIDARG).
#pragma once

#include "ZOTIAttributeAccess.h"
#include "ZOTMetaClass.h"

class ZOTBRAttributeAccess : public ZOTIAttributeAccess {
  ZOT_DECLARE_CLASS(ZOTBRAttributeAccess);
  ZOTBRAttributeAccess() = default;

  ZOTIValue_var Read(const ZOTBaseUnknown_var& instance, const ZOTUnicodeString& name) override;
  HRESULT Write(const ZOTBaseUnknown_var&, const ZOTUnicodeString&, const ZOTIValue_var&) override {
    return E_INVALIDARG;
  }

protected:
  ~ZOTBRAttributeAccess() override = default;
};

// The creation function of the provider.
ZOTBaseUnknown* CreateZOTBRAttributeAccess();

// The object-modeler row of the provider and its creation function (once per process).
void ZOTBRRegisterAttributeAccessRows();
