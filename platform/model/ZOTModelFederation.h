// ZOTModelFederationAccessor: the host's accessor of the federations of one type over the
// instances of another: it serves the instances that support that type, and the federation's
// attribute NAME is the wrapped instance's attribute mapped to it; any other name reads nothing
// and writes nothing (E_FAIL).
#pragma once

#include "ZOTWibAccessorsMgt.h"

#include <map>

class ZOTModelFederationAccessor : public ZOTIAttributeComputed {
public:
  ZOTModelFederationAccessor(ZOTIType_var of, std::map<ZOTUnicodeString, ZOTUnicodeString> names)
      : of_(std::move(of)), names_(std::move(names)) {}
  bool Accepts(const ZOTBaseUnknown_var& object) override;
  ZOTIValue_var GetValue(const ZOTBaseUnknown_var& instance, const ZOTUnicodeString& name,
                         const ZOTBaseUnknown_var& wrapped) override;
  HRESULT SetValue(const ZOTBaseUnknown_var& instance, const ZOTUnicodeString& name, const ZOTIValue_var& value,
                   const ZOTBaseUnknown_var& wrapped) override;

protected:
  ~ZOTModelFederationAccessor() override = default;

private:
  ZOTIType_var of_;
  std::map<ZOTUnicodeString, ZOTUnicodeString> names_;
};
