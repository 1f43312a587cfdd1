// ZOTIJubParmFactory: the parameter factory (the volatile factory of the parameter dictionary).
//
// Every creation returns a handle holding the only reference to a new, volatile object. The
// factory object is the platform's user factory component (late type "ZOTJubUsrFactory"): the
// expression and function factories are code extensions of that late type, so they are reached
// by querying their interface on this object.
#pragma once

#include "ZOTIJubMagnitude.h"
#include "ZOTIJubParm.h"
#include "ZOTIList.h"

class ZOTIJubParmFactory : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubParmFactory);
  // An unset parameter of type (a List type gives a list parameter). isOutside is the value of
  // the parameter's IsOutside. A null type gives a null handle.
  virtual ZOTIJubParm_var CreateParm(const ZOTIJubType_var& type, const ZOTUnicodeString& name,
                                     ZOTJub::Boolean isOutside = ZOTJub::False) = 0;
  // A parameter of type holding value (unset when the value is null).
  virtual ZOTIJubParm_var CreateParmFromValue(const ZOTIJubType_var& type, const ZOTUnicodeString& name,
                                              const ZOTIJubInst_var& value) = 0;
  // A parameter of type whose value is read from text (ZOTJubValueServices::DecodeText); unset
  // when the text does not fit the type.
  virtual ZOTIJubParm_var CreateParmFromText(const ZOTIJubType_var& type, const ZOTUnicodeString& name,
                                             const ZOTUnicodeString& text) = 0;
  virtual ZOTIJubParm_var CreateBoolean(const ZOTUnicodeString& name, ZOTJub::Boolean value) = 0;
  virtual ZOTIJubParm_var CreateInteger(const ZOTUnicodeString& name, int value) = 0;
  virtual ZOTIJubParm_var CreateReal(const ZOTUnicodeString& name, double value) = 0;
  virtual ZOTIJubParm_var CreateString(const ZOTUnicodeString& name, const ZOTUnicodeString& value) = 0;
  // A magnitude parameter; the value is in base units.
  virtual ZOTIJubParm_var CreateDimension(const ZOTIJubMagnitude_var& magnitude, const ZOTUnicodeString& name,
                                          double valueInBase) = 0;
  virtual ZOTIJubParm_var CreateDate(const ZOTUnicodeString& name, int seconds) = 0;
  // An enumeration parameter holding the value of that name (unset when it is not a value).
  virtual ZOTIJubParm_var CreateEnum(const ZOTIJubType_var& enumType, const ZOTUnicodeString& name,
                                     const ZOTUnicodeString& valueName) = 0;
  // A parameter of type (Feature when null) holding object.
  virtual ZOTIJubParm_var CreateObjectParm(const ZOTIJubType_var& type, const ZOTUnicodeString& name,
                                           const ZOTBaseUnknown_var& object) = 0;
  // A parameter that refers to object (identification ObjectReference); null for a null object.
  virtual ZOTIJubParm_var CreateObjectReference(const ZOTBaseUnknown_var& object) = 0;
  // A list parameter named name, empty.
  virtual ZOTIList_var CreateList(const ZOTUnicodeString& name) = 0;
  // A new parameter of parm's type and name holding its value, with its unit (a list: a new
  // list of the same items; a specification parameter: a specification parameter); isOutside is
  // the copy's IsOutside. Null for a null parameter.
  virtual ZOTIJubParm_var CopyParm(const ZOTIJubParm_var& parm, ZOTJub::Boolean isOutside) = 0;

  // A new dimensionless unit; a unit with exponent on one base dimension (10 and 1 give the
  // undetermined unit "Nothing", 8 and 1 the angle).
  virtual ZOTIJubMKSUnit_var CreateMKSUnit() = 0;
  virtual ZOTIJubMKSUnit_var CreateMKSUnit(int dimension, int exponent) = 0;
};
ZOT_DEFINE_IID(ZOTIJubParmFactory, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x31)
using ZOTIJubParmFactory_var = ZOTVar<ZOTIJubParmFactory>;
