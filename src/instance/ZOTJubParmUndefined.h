// ZOTJubParmUndefined: the parameter of an attribute whose type is still open: a ParmSpec
// parameter declared with a type (the undefined type when a volatile instance makes it) that
// reports the type of the value it holds, and the declared one while it holds none. It is unset
// until a value is written; it identifies itself as holding an object by reference (4) while it
// holds nothing or an object, as a plain value (0) otherwise.
#pragma once

#include "ZOTJubParm.h"

class ZOTJubParmUndefined : public ZOTJubParmSpec {
  ZOT_DECLARE_CLASS(ZOTJubParmUndefined);
  ZOTJubParmUndefined(const ZOTIJubType_var& type, const ZOTUnicodeString& name);

  ZOTIJubType_var Type() const override;
  ZOTJub::Boolean IsSet() const override;
  HRESULT IdentifyParameter(ParameterIdentification& identification) const override;

protected:
  ~ZOTJubParmUndefined() override = default;
};

// The object-modeler rows of the undefined-type parameter (once per process).
void ZOTJubRegisterParmUndefinedRows();
