// ZOTJubUsrAny: the platform's value object (answers ZOTIValue and ZOTIJubInst).
//
// A value is immutable: a parameter changes by taking another value. Integers are 32-bit and
// every conversion is defined: a Real read as an integer is truncated toward zero and clamped
// to the 32-bit range (NaN reads as 0).
#pragma once

#include "ZOTIJubInst.h"
#include "ZOTMetaClass.h"

#include <cstddef>

class ZOTJubUsrAny final : public ZOTIJubInst {
  ZOT_DECLARE_CLASS(ZOTJubUsrAny);
  struct Data {
    ZOTJubValueKind kind = ZOTJubValueKind::None;
    int integer = 0;       // Integer, Date (seconds), Boolean (0/1), Enum (rank)
    double real = 0;       // Real, Dimension (base units)
    ZOTUnicodeString text; // String
    ZOTBaseUnknown_var object;
  };
  ZOTJubUsrAny(const ZOTIJubType_var& type, Data data);

  static ZOTIJubInst_var MakeBoolean(ZOTJub::Boolean value);
  static ZOTIJubInst_var MakeInteger(int value);
  static ZOTIJubInst_var MakeReal(double value);
  static ZOTIJubInst_var MakeString(const ZOTUnicodeString& value);
  static ZOTIJubInst_var MakeString(ZOTUnicodeString&& value);
  // A value of a magnitude (or Dimension) type, in base units.
  static ZOTIJubInst_var MakeDimension(const ZOTIJubType_var& type, double valueInBase);
  static ZOTIJubInst_var MakeDate(int seconds);
  // Rank 1..number of values; null otherwise.
  static ZOTIJubInst_var MakeEnum(const ZOTIJubType_var& enumType, int rank);
  // An object value of type (Feature when null); a null object gives a value holding nothing.
  static ZOTIJubInst_var MakeObject(const ZOTIJubType_var& type, const ZOTBaseUnknown_var& object);
  // A value of the kind of type made from another value (null when the kinds cannot meet).
  static ZOTIJubInst_var Convert(const ZOTIJubType_var& type, const ZOTIJubInst_var& value);

  // ZOTIValue
  ZOTJubValueKind Kind() const override { return data_.kind; }
  int AsInteger() const override;
  double AsReal() const override;
  ZOTUnicodeString AsString() const override;
  ZOTJub::Boolean AsBoolean() const override;
  ZOTBaseUnknown_var AsObject() const override { return data_.object; }
  ZOTUnicodeString Show() const override { return AsDisplayString(); }
  // Equal by the platform's value comparison (ZOTJubValueServices::CompareValues) with the
  // value other is or holds.
  ZOTJub::Boolean IsEqual(const ZOTIValue* other) const override;
  // ZOTIJubInst
  ZOTIJubType_var Type() const override { return type_; }
  ZOTUnicodeString AsDisplayString() const override;
  ZOTIJubType_var AsType() const override { return ZOTIJubType_var(data_.object); }
  int EnumRank() const override { return data_.kind == ZOTJubValueKind::Enum ? data_.integer : 0; }
  ZOTIJubInst_var Copy() const override;

  const Data& GetData() const { return data_; }

  // Values are made and dropped on every operation: each thread keeps the blocks of dropped
  // values for the next ones (a few hundred at most).
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size);
  // The type without a handle's reference.
  const ZOTIJubType* TypePtr() const { return type_.get(); }
  // Gives a Boolean, Integer or Real value another number of its kind (Boolean: integer 0 or 1;
  // Integer: integer; Real: real). Only for a value its holder alone sees (IsSolelyHeld).
  void RenewNumber(int integer, double real) {
    if (data_.kind == ZOTJubValueKind::Real) data_.real = real;
    else data_.integer = integer;
  }

protected:
  ~ZOTJubUsrAny() override = default;

private:
  ZOTIJubType_var type_;
  Data data_;
};

// Clamped truncation of a double to a 32-bit integer (NaN gives 0).
int ZOTJubToInteger(double value);
// The text of a Date: "YYYY/MM/DD HH:MM:SS" in UTC.
ZOTUnicodeString ZOTJubDateText(long long seconds);
