// ZOTJubParmPointerVolatileInstance: a pointer parameter (ZOTJubParmPointerVolatile) seen as an
// instance, a data extension of "ZOTJubParmPointerVolatile" answering ZOTIInstance and
// ZOTIVolatileInstance through forwarding adapters. Its attributes are characteristics of the
// parameter the pointer designates (its value's object, seen as a parameter):
//
//   "InferiorRange", "SuperiorRange"   the range bounds (ZOTJubExprServices::ReadOrValuateRange)
//   "ToleranceMin", "ToleranceMax"     the tolerance (ZOTJubExprServices::ReadOrValuateTolerance)
//   "Constant"                         the constant flag
//   "AuthorizedValues"                 a list of the manipulator's texts (a String parameter, or a
//                                      list of Strings) or reals
//   "Pointed", "Value"                 a new copy of the parameter at each read; "Value" writes
//                                      the parameter's value, unless it is read-only as an
//                                      attribute (E_ACCESSDENIED)
//   "Name"                             its name
//   "PrimaryType"                      its type as an instance (ZOTJubTypeAsInstance)
//
// "Name", "Pointed" and "PrimaryType" are not writable, and neither is any other name: E_FAIL,
// as for a pointer that designates no parameter or a value that is no parameter. Reads answer a
// new volatile parameter, or null.
#pragma once

#include "ZOTIJubParm.h"
#include "ZOTWibInstanceAdapter.h"

class ZOTJubParmPointerVolatileInstance : public ZOTWibInstanceAdapter {
  ZOT_DECLARE_CLASS(ZOTJubParmPointerVolatileInstance);
  ZOTJubParmPointerVolatileInstance() = default;

  // The pointer's own type.
  ZOTIType_var TypeInternal() override;
  HRESULT SetValueInternal(const ZOTUnicodeString& name, const ZOTIValue_var& value) override;
  ZOTIValue_var GetValueInternal(const ZOTUnicodeString& name) override;
  int IsTypedByDiscipline() override { return 0; }

  // ZOTIVolatileInstance: protected when the designated parameter is a variable that is not
  // volatile.
  int ShouldBeProtected();
  unsigned char CanBeExtendedByAnykindOfExtension() { return 0; }
  HRESULT SetValueOnProtectedAttribute(const ZOTUnicodeString&, const ZOTUnicodeString&, const ZOTIValue_var&) {
    return E_INVALIDARG;
  }
  HRESULT ForceAttributeModification(const ZOTUnicodeString&) { return E_INVALIDARG; }

protected:
  ~ZOTJubParmPointerVolatileInstance() override = default;

private:
  ZOTIJubParm_var Pointer();
  ZOTIJubParm_var Designated();
};

// The object-modeler rows of the pointer's instance (once per process).
void ZOTJubRegisterParmPointerVolatileInstanceRows();
