// ZOTJubUsrFactory: the user factory (values bound for the language), and
// ZOTJubVolatileParmFactory, the volatile parameter factory built on it.
//
// The factory object's class descriptor derives from "ZOTJubUsrFactory", so code extensions of
// that late type (the engine's expression and function factories) answer on it. Current() is
// the factory the engine binds values with: the volatile factory unless the host set another.
#pragma once

#include "ZOTIJubParmFactory.h"
#include "ZOTMetaClass.h"

class ZOTJubUsrFactory : public virtual ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTJubUsrFactory);
  static ZOTJubUsrFactory* Current();
  // Installs factory as current (null restores the volatile factory); not owned.
  static void SetCurrent(ZOTJubUsrFactory* factory);

  // New values (one reference held by the handle). Bind with a type and a real makes a value of
  // that magnitude in base units; with an object, an object value (Feature).
  virtual ZOTIJubInst_var Bind(ZOTJub::Boolean value);
  virtual ZOTIJubInst_var Bind(int value);
  virtual ZOTIJubInst_var Bind(double value);
  virtual ZOTIJubInst_var Bind(const ZOTUnicodeString& value);
  virtual ZOTIJubInst_var Bind(const ZOTIJubType_var& type, double value);
  virtual ZOTIJubInst_var Bind(const ZOTBaseUnknown_var& object);
  // Spelled out where a C++ bool or a text literal would otherwise pick the wrong overload.
  ZOTIJubInst_var Bind(bool) = delete;
  ZOTIJubInst_var Bind(const char*) = delete;
  ZOTIJubInst_var BindDate(int seconds);
  ZOTIJubInst_var BindEnum(const ZOTIJubType_var& enumType, int rank);
  // A new value equal to value (null for null).
  virtual ZOTIJubInst_var CopyValue(const ZOTIJubInst_var& value);
  // A parameter referring to object (null for a null object).
  virtual ZOTIJubParm_var CreateObjectReference(const ZOTBaseUnknown_var& object);

protected:
  ZOTJubUsrFactory() = default;
  ~ZOTJubUsrFactory() override = default;
};

class ZOTJubVolatileParmFactory : public ZOTJubUsrFactory, public ZOTIJubParmFactory {
  ZOT_DECLARE_CLASS(ZOTJubVolatileParmFactory);
  // The process-wide factory (never null).
  static ZOTJubVolatileParmFactory* Instance();
  ZOTJubVolatileParmFactory() = default;

  ZOTIJubParm_var CreateParm(const ZOTIJubType_var& type, const ZOTUnicodeString& name,
                             ZOTJub::Boolean isOutside = ZOTJub::False) override;
  ZOTIJubParm_var CreateParmFromValue(const ZOTIJubType_var& type, const ZOTUnicodeString& name,
                                      const ZOTIJubInst_var& value) override;
  ZOTIJubParm_var CreateParmFromText(const ZOTIJubType_var& type, const ZOTUnicodeString& name,
                                     const ZOTUnicodeString& text) override;
  ZOTIJubParm_var CreateBoolean(const ZOTUnicodeString& name, ZOTJub::Boolean value) override;
  ZOTIJubParm_var CreateInteger(const ZOTUnicodeString& name, int value) override;
  ZOTIJubParm_var CreateReal(const ZOTUnicodeString& name, double value) override;
  ZOTIJubParm_var CreateString(const ZOTUnicodeString& name, const ZOTUnicodeString& value) override;
  ZOTIJubParm_var CreateDimension(const ZOTIJubMagnitude_var& magnitude, const ZOTUnicodeString& name,
                                  double valueInBase) override;
  ZOTIJubParm_var CreateDate(const ZOTUnicodeString& name, int seconds) override;
  ZOTIJubParm_var CreateEnum(const ZOTIJubType_var& enumType, const ZOTUnicodeString& name,
                             const ZOTUnicodeString& valueName) override;
  ZOTIJubParm_var CreateObjectParm(const ZOTIJubType_var& type, const ZOTUnicodeString& name,
                                   const ZOTBaseUnknown_var& object) override;
  ZOTIJubParm_var CreateObjectReference(const ZOTBaseUnknown_var& object) override;
  ZOTIList_var CreateList(const ZOTUnicodeString& name) override;
  ZOTIJubParm_var CopyParm(const ZOTIJubParm_var& parm, ZOTJub::Boolean isOutside) override;
  ZOTIJubMKSUnit_var CreateMKSUnit() override;
  ZOTIJubMKSUnit_var CreateMKSUnit(int dimension, int exponent) override;

protected:
  ~ZOTJubVolatileParmFactory() override = default;
};
