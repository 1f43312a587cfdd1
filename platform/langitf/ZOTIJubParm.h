// Parameters: ZOTIJubParm (a typed, named value with a unit, set or unset), ZOTIParmVariable
// (a parameter used as a variable), ZOTIParmAsStored (its stored value), ZOTIParmEvents and
// ZOTIJubFeature (a parameter that is a feature of the host's model).
//
// A parameter holds a value handle (ZOTIJubInst) or nothing (unset). Valuate replaces the value;
// the typed overloads make the value for the parameter's type (an int into a Real parameter
// becomes a Real value). Show and Content give the text forms of ZOTIJubInst.h; an unset
// parameter shows "" in Content and "NULL" is left to callers.
//
// As a value (ZOTIValue): the readings of the value held (the empty answers when unset), read
// only when the user access is ReadOnly.
//
// User access modes: 0 hidden from users, 1 read and write (default), 2 read only, 4 an
// attribute added to one object at run time (a dynamic attribute; -4 the same, hidden).
#pragma once

#include "ZOTIJubInst.h"
#include "ZOTIJubMKSUnit.h"
#include "ZOTIJubNaming.h"
#include "ZOTIParmManipulator.h"

// A parameter reads as a value too (ZOTIValue): the value it holds, its own set, read-only and
// constant switches, its text. An attribute that is a parameter is handed out as itself.
class ZOTIJubParm : public ZOTIValue {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubParm);
  enum UserAccessMode { NoAccess = 0, ReadWrite = 1, ReadOnly = 2, Dynamic = 4, DynamicHidden = -4 };

  virtual ZOTIJubType_var Type() const = 0;
  virtual ZOTUnicodeString Name() const = 0;
  virtual void SetName(const ZOTUnicodeString& name) = 0;
  // The name relative to a publisher; the name itself without publisher.
  virtual ZOTUnicodeString RelativeName(const ZOTIParmPublisher_var& publisher) const = 0;

  virtual ZOTJub::Boolean IsSet() const = 0;
  virtual void Unset() = 0;
  // The value, null when unset.
  virtual ZOTIJubInst_var Value() const = 0;
  // A null value unsets the parameter.
  virtual void Valuate(const ZOTIJubInst_var& value) = 0;
  virtual void Valuate(ZOTJub::Boolean value) = 0;
  virtual void Valuate(const ZOTUnicodeString& text) = 0;   // the text itself for String, else read
  // The same, with a text the parameter may keep without copying it.
  virtual void Valuate(ZOTUnicodeString&& text) { Valuate(static_cast<const ZOTUnicodeString&>(text)); }
  virtual void Valuate(int value) = 0;
  virtual void Valuate(double value) = 0;                   // base units for a magnitude
  virtual void ValuateObject(const ZOTBaseUnknown_var& object) = 0;
  // A C++ bool or a text literal must say what it means: Valuate(ZOTJub::True), Valuate(ZOTUnicodeString("x")).
  void Valuate(bool) = delete;
  void Valuate(const char*) = delete;

  // Text forms: Content is the value's display text ("" when unset); Show the same text, or
  // "NULL" when unset; ShowReal the value in a unit ("12.5mm"), the own unit when null.
  virtual ZOTUnicodeString Content() const = 0;
  virtual ZOTUnicodeString Show() const = 0;
  virtual ZOTUnicodeString ShowReal(const ZOTIJubUnit_var& unit) const = 0;

  virtual ZOTJub::Boolean IsConst() const = 0;
  virtual void SetConst(ZOTJub::Boolean isConst) = 0;
  virtual ZOTJub::Boolean IsHidden() const = 0;
  virtual void SetHidden(ZOTJub::Boolean hidden) = 0;
  virtual int UserAccess() const = 0;
  virtual void SetUserAccess(int mode) = 0;
  // The relation that computes the parameter; null for the parameters of this platform.
  virtual ZOTIJubRelation_var Relation() const = 0;
  // The role the parameter plays for the object that holds it; empty when it plays none.
  virtual ZOTUnicodeString InternalRole() const { return ZOTUnicodeString(); }

  // Range bounds, in the host's stored units (millimetres for a length, degrees for an angle):
  // a bound is used only when its flag is set. They are the manipulator's range.
  virtual void SetRange(ZOTJub::Boolean hasInferior, double inferior, ZOTJub::Boolean hasSuperior,
                        double superior) = 0;
  virtual void GetRange(ZOTJub::Boolean& hasInferior, double& inferior, ZOTJub::Boolean& hasSuperior,
                        double& superior) const = 0;
  // The manipulator: the range and the authorized values; null for a parameter without one.
  // SetManipulator with an empty handle drops the one handed out (the range and the values stay
  // with the parameter); another manipulator given is the one handed out from then on.
  virtual ZOTIParmManipulator_var CreateManipulator() { return nullptr; }
  virtual void SetManipulator(const ZOTIParmManipulator_var&) {}
};
ZOT_DEFINE_IID(ZOTIJubParm, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x20)
using ZOTIJubParm_var = ZOTVar<ZOTIJubParm>;

class ZOTIParmVariable : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIParmVariable);
  // What a parameter is, as the engine asks it.
  enum ParameterIdentification {
    Datum = 0,            // a persistent parameter of the host (keeps its value between evaluations)
    Volatile = 1,         // a volatile value parameter
    Pointer = 2,          // a "Pointer" parameter
    ValuePointer = 3,     // a "ValuePointer" parameter
    ObjectReference = 4,  // holds an object by reference
    PointerOnDatum = 5,   // points at a datum
    Attribute = 6,        // an attribute accessor of an object
  };
  virtual HRESULT IdentifyParameter(ParameterIdentification& identification) const = 0;
  // The declared type of the variable (the parameter's type for this platform).
  virtual ZOTIJubType_var VariableType() const = 0;
  virtual ZOTJub::Boolean IsVolatile() const = 0;
};
ZOT_DEFINE_IID(ZOTIParmVariable, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x21)
using ZOTIParmVariable_var = ZOTVar<ZOTIParmVariable>;

class ZOTIParmAsStored : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIParmAsStored);
  // The stored value: the real of the value, 0 when unset (S_FALSE then).
  virtual HRESULT GetStoredValue(double& value) const = 0;
  virtual void ValuateStored(double value) = 0;
};
ZOT_DEFINE_IID(ZOTIParmAsStored, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x22)
using ZOTIParmAsStored_var = ZOTVar<ZOTIParmAsStored>;

class ZOTIParmEvents : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIParmEvents);
  // Number of value changes since creation (every Valuate and Unset counts).
  virtual int ChangeCount() const = 0;
};
ZOT_DEFINE_IID(ZOTIParmEvents, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x23)
using ZOTIParmEvents_var = ZOTVar<ZOTIParmEvents>;

// A parameter that is a feature of the host's model rather than a plain value: it is named as
// the features are (ZOTJubExprServices::GetObjectPathname). No parameter of this platform is one.
class ZOTIJubFeature : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubFeature);
};
ZOT_DEFINE_IID(ZOTIJubFeature, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x24)
using ZOTIJubFeature_var = ZOTVar<ZOTIJubFeature>;
