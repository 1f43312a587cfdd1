// Types: ZOTIType (a type of the type dictionary) and ZOTIJubType (a type as the language sees it).
//
// One object answers both. A type has a name (used by internal and editor texts), a display name
// (used by texts for users), at most one supertype, and a kind-of test that climbs the supertype
// chain. The value kind tells which values a parameter of the type holds.
//
// The predefined hierarchy (see ZOTParmDictionary.h):
//   Literal > Boolean, String, Date, Enum, Real > Integer, Dimension > Length, Angle, TIME, ...
//   Feature > List, Type, Matrix, Vector, BaseConcept
// so an Integer is a kind of Real and a Length is a kind of Dimension and of Real: integer and
// dimension operands reach the Real rows of the operator table through the kind-of test.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTIJubMKSUnit.h"
#include "ZOTJub.h"
#include "ZOTUnicodeString.h"

#include <vector>

// What a parameter of a type holds.
enum class ZOTJubValueKind : int {
  None = 0,        // Void, term types, undefined types
  Boolean = 1,
  Integer = 2,     // 32-bit, wrapping
  Real = 3,
  String = 4,
  Date = 5,        // seconds since 1970-01-01 00:00:00 UTC, held as a 32-bit integer
  Dimension = 6,   // a Real in the base unit of its magnitude (m, rad, s, kg, ...)
  Object = 7,      // an object handle (features, instances, types as values)
  List = 8,        // a list of objects
  Enum = 9,        // one of the type's enumeration values, held by its 1-based rank
};

class ZOTIType : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIType);
  virtual ZOTUnicodeString Name() const = 0;
  virtual ZOTUnicodeString DisplayName() const = 0;
  // S_OK with the supertype, or S_FALSE and a null handle for a root type.
  virtual HRESULT GetSuperType(ZOTVar<ZOTIType>& superType) const = 0;
  // True when this type is other or derives from it.
  virtual ZOTJub::Boolean IsaKindOfType(const ZOTIType* other) const = 0;
  ZOTJub::Boolean IsaKindOfType(const ZOTVar<ZOTIType>& other) const { return IsaKindOfType(other.get()); }
  // True when this type, or one of its supertypes, is named typeName.
  virtual ZOTJub::Boolean IsaKindOfName(const ZOTUnicodeString& typeName) const = 0;
};
ZOT_DEFINE_IID(ZOTIType, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 1)
using ZOTIType_var = ZOTVar<ZOTIType>;

class ZOTIJubType : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubType);
  virtual ZOTUnicodeString Name() const = 0;
  virtual ZOTUnicodeString DisplayName() const = 0;

  // Kind-of tests: this type is the given one or derives from it (by object, or by name).
  virtual ZOTJub::Boolean IsaKindOf(const ZOTIJubType* other) const = 0;
  virtual ZOTJub::Boolean IsaKindOf(const ZOTUnicodeString& typeName) const = 0;
  // Identity test of the type interface.
  virtual ZOTJub::Boolean Isa(const ZOTIJubType* other) const = 0;
  // The same tests on handles (and on anything that converts to one).
  ZOTJub::Boolean IsaKindOf(const ZOTVar<ZOTIJubType>& other) const { return IsaKindOf(other.get()); }
  ZOTJub::Boolean Isa(const ZOTVar<ZOTIJubType>& other) const { return Isa(other.get()); }

  // The type this one derives from; null for a root type (which ends a climb of the chain).
  virtual ZOTVar<ZOTIJubType> SuperType() const = 0;
  virtual ZOTJub::Boolean IsRootType() const = 0;

  // The four predicates on the predefined types (identity, not kind-of).
  virtual ZOTJub::Boolean IsStringType() const = 0;
  virtual ZOTJub::Boolean IsBooleanType() const = 0;
  virtual ZOTJub::Boolean IsIntegerType() const = 0;
  virtual ZOTJub::Boolean IsRealType() const = 0;

  // The language type that values of a parameter declared with this type must be a kind of.
  // For every type of this platform it is the type itself.
  virtual ZOTVar<ZOTIJubType> ValueType() const = 0;
  virtual ZOTJubValueKind ValueKind() const = 0;

  // The dimension of the values: a magnitude's base unit, dimensionless for the others.
  virtual ZOTVar<ZOTIJubMKSUnit> GetMKSUnit() const = 0;

  // Enumeration values in rank order (rank 1 is the first); empty for other types.
  virtual std::vector<ZOTUnicodeString> EnumValues() const = 0;
};
ZOT_DEFINE_IID(ZOTIJubType, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 2)
using ZOTIJubType_var = ZOTVar<ZOTIJubType>;
