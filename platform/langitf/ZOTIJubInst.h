// Values: ZOTIValue (a value read as plain data) and ZOTIJubInst (a value of the language).
//
// A value is an immutable object of one kind (ZOTJubValueKind) and one type. Parameters hold a
// value handle; setting a parameter replaces the handle. Readings never fail: a reading that
// does not fit the kind answers the natural conversion (Integer as real, Real truncated toward
// zero as integer, Boolean as 0 or 1) or the empty answer (0, "", null).
//
// Text forms: Integer "%d"; Real the shortest text that reads back the same number, with "."
// whatever the locale; Boolean "true"/"false"; String the text itself; Dimension the value in
// its magnitude's own unit followed by the unit name ("12mm"); Date "YYYY/MM/DD HH:MM:SS" (UTC);
// Enum the value's name; Object the name of the object's type between "<" and ">"; List
// "List(n)" with n its size.
#pragma once

#include "ZOTIType.h"

// Beside the readings, a value answers as an attribute's value does: whether it is set, its
// read-only and constant switches, its text, its time and its equality with another value. The
// answers given here are those of an immutable value of the language (set when it has a kind,
// neither read-only nor constant, switches and Unset without effect, equal to the same object
// only); a value that stands for a parameter answers for the parameter.
class ZOTIValue : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIValue);
  virtual ZOTJubValueKind Kind() const = 0;
  virtual int AsInteger() const = 0;
  virtual double AsReal() const = 0;
  virtual ZOTUnicodeString AsString() const = 0;
  virtual ZOTJub::Boolean AsBoolean() const = 0;
  virtual ZOTBaseUnknown_var AsObject() const = 0;

  virtual ZOTJub::Boolean IsSet() const { return ZOTJub::FromBool(Kind() != ZOTJubValueKind::None); }
  virtual void Unset() {}
  virtual ZOTJub::Boolean IsReadOnly() const { return ZOTJub::False; }
  virtual void SetReadOnly(ZOTJub::Boolean) {}
  virtual ZOTJub::Boolean IsConst() const { return ZOTJub::False; }
  virtual void SetConst(ZOTJub::Boolean) {}
  virtual ZOTUnicodeString Show() const { return AsString(); }
  // Seconds since 1970-01-01 00:00:00 UTC for a Date, 0 for the others.
  virtual long long AsTime() const { return Kind() == ZOTJubValueKind::Date ? AsInteger() : 0; }
  // The object the value designates into object (null for none); S_OK.
  virtual HRESULT GetObject(ZOTBaseUnknown_var& object) const {
    object = AsObject();
    return S_OK;
  }
  // Whether other is the same value: here the same object behind both handles.
  virtual ZOTJub::Boolean IsEqual(const ZOTIValue* other) const {
    return ZOTJub::FromBool(other && const_cast<ZOTIValue*>(other)->GetImpl(1) ==
                                         const_cast<ZOTIValue*>(this)->GetImpl(1));
  }
  // The reading as a text that answers whether there is one: S_OK and AsString(), or E_FAIL and
  // the empty text for a value that is not set.
  virtual HRESULT ReadAsString(ZOTUnicodeString& text) const {
    if (!IsSet()) {
      text = ZOTUnicodeString();
      return E_FAIL;
    }
    text = AsString();
    return S_OK;
  }
};
ZOT_DEFINE_IID(ZOTIValue, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 7)
using ZOTIValue_var = ZOTVar<ZOTIValue>;

class ZOTIJubInst : public ZOTIValue {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubInst);
  virtual ZOTIJubType_var Type() const = 0;
  // The display text (the text forms above). For String it is the text itself.
  virtual ZOTUnicodeString AsDisplayString() const = 0;
  // The type a Type-valued value stands for; null for the other values.
  virtual ZOTIJubType_var AsType() const = 0;
  // Enumeration rank (1-based) of an Enum value; 0 for the others.
  virtual int EnumRank() const = 0;
  // A new value equal to this one (one reference held by the returned handle).
  virtual ZOTVar<ZOTIJubInst> Copy() const = 0;
};
ZOT_DEFINE_IID(ZOTIJubInst, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 8)
using ZOTIJubInst_var = ZOTVar<ZOTIJubInst>;
