// Types and magnitude types.
#include "ZOTJubType.h"

#include "ZOTJubMKSUnit.h"
#include "ZOTJubValueServices.h"
#include "ZOTParmDictionary.h"

#include <charconv>
#include <cstring>

// Implements the types of parameters as chains linked by parent, and on top of them magnitude
// types that have a dimension and units. Kind-of questions walk from a type up to its root.
// Magnitudes turn text into a number in the base unit and back, finding units by name through
// ZOTJubMKSUnit; TextToValue and ValueToText both fall back on GetUnit when no unit is given.
ZOT_DEFINE_CLASS(ZOTJubTypeImpl, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTParmCore")
ZOT_DEFINE_CLASS(ZOTJubMagnitudeType, ZOTMetaClass::Implementation, ZOTJubTypeImpl::MetaObject(), "ZOTNull",
                 "ZOTParmCore")

ZOTJubTypeImpl* ZOTJubAsTypeImpl(const ZOTBaseUnknown* type) {
  if (!type) return nullptr;
  return ZOTDynamicCast<ZOTJubTypeImpl>(const_cast<ZOTBaseUnknown*>(type));
}

HRESULT ZOTJubInstantiate(const ZOTIType_var& type, const ZOTIJubObject_var& father, const ZOTUnicodeString& name,
                          ZOTIJubObject_var& object) {
  // Cleared first, so a type without a creation function leaves the caller with null and not with
  // an older object.
  object = nullptr;
  const ZOTJubTypeImpl* impl = ZOTJubAsTypeImpl(type.get());
  if (!impl || !impl->GetInstantiate()) return E_NOTIMPL;
  return impl->GetInstantiate()(father, name, object);
}

ZOTJubTypeImpl::ZOTJubTypeImpl(const ZOTUnicodeString& name, const ZOTUnicodeString& displayName,
                               ZOTJubTypeImpl* parent, ZOTJubValueKind kind, int predefinedId)
    : name_(name), displayName_(displayName), parent_(parent), kind_(kind), predefined_(predefinedId) {}

HRESULT ZOTJubTypeImpl::GetSuperType(ZOTIType_var& superType) const {
  superType = parent_.get();
  // S_FALSE marks the root of a chain. It is a success code, so SUCCEEDED is true for it too; test
  // for S_OK or a null superType.
  return parent_.IsNull() ? S_FALSE : S_OK;
}

ZOTJub::Boolean ZOTJubTypeImpl::IsaKindOfType(const ZOTIType* other) const {
  const ZOTJubTypeImpl* target = ZOTJubAsTypeImpl(other);
  if (!target) return ZOTJub::False;
  // Starts at the type itself, so a type is a kind of itself. Types are compared by identity here,
  // while IsaKindOfName accepts any type in the chain that bears the name.
  for (const ZOTJubTypeImpl* t = this; t; t = t->Parent())
    if (t == target) return ZOTJub::True;
  return ZOTJub::False;
}

ZOTJub::Boolean ZOTJubTypeImpl::IsaKindOfName(const ZOTUnicodeString& typeName) const {
  for (const ZOTJubTypeImpl* t = this; t; t = t->Parent())
    if (t->name_ == typeName) return ZOTJub::True;
  return ZOTJub::False;
}

// A type has one ZOTIJubType part (no other base of the type classes derives from it), so the
// interface pointer of a type is the same for every holder: a type is found by comparing it,
// and anything else (an adapter, another implementation) is no type of the chain, as a cast
// would also say.
ZOTJub::Boolean ZOTJubTypeImpl::IsaKindOf(const ZOTIJubType* other) const {
  if (!other) return ZOTJub::False;
  for (const ZOTJubTypeImpl* t = this; t; t = t->Parent())
    if (static_cast<const ZOTIJubType*>(t) == other) return ZOTJub::True;
  return ZOTJub::False;
}

// True for this very type alone; unlike IsaKindOf, a parent does not count.
ZOTJub::Boolean ZOTJubTypeImpl::Isa(const ZOTIJubType* other) const {
  return ZOTJub::FromBool(other && static_cast<const ZOTIJubType*>(this) == other);
}

ZOTIJubType_var ZOTJubTypeImpl::SuperType() const { return ZOTIJubType_var(parent_.get()); }

ZOTJub::Boolean ZOTJubTypeImpl::IsStringType() const { return ZOTJub::FromBool(predefined_ == ZOTJubPredefString); }
ZOTJub::Boolean ZOTJubTypeImpl::IsBooleanType() const { return ZOTJub::FromBool(predefined_ == ZOTJubPredefBoolean); }
ZOTJub::Boolean ZOTJubTypeImpl::IsIntegerType() const { return ZOTJub::FromBool(predefined_ == ZOTJubPredefInteger); }
ZOTJub::Boolean ZOTJubTypeImpl::IsRealType() const { return ZOTJub::FromBool(predefined_ == ZOTJubPredefReal); }

ZOTIJubType_var ZOTJubTypeImpl::ValueType() const {
  return ZOTIJubType_var(const_cast<ZOTJubTypeImpl*>(this));
}

ZOTIJubMKSUnit_var ZOTJubTypeImpl::GetMKSUnit() const {
  // A Dimension that is no particular magnitude has no known unit.
  if (predefined_ == ZOTJubPredefDimension) return ZOTIJubMKSUnit_var(ZOTJubMKSUnit::Nothing());
  return ZOTIJubMKSUnit_var(ZOTJubMKSUnit::Dimensionless());
}

// Ranks start at 1, so 0 is free to mean not found. With the values A and B, B has rank 2; a
// repeated name gets the rank of its first place.
int ZOTJubTypeImpl::EnumRank(const ZOTUnicodeString& valueName) const {
  for (std::size_t i = 0; i < enumValues_.size(); ++i)
    if (enumValues_[i] == valueName) return static_cast<int>(i) + 1;
  return 0;
}

ZOTJubMagnitudeType::ZOTJubMagnitudeType(const ZOTUnicodeString& name, ZOTJubTypeImpl* parent,
                                         const ZOTIJubMKSUnit_var& dimension, const ZOTUnicodeString& ownUnit,
                                         int predefinedId)
    : ZOTJubTypeImpl(name, name, parent, ZOTJubValueKind::Dimension, predefinedId),
      dimension_(dimension),
      ownUnit_(ownUnit) {}

ZOTIJubUnit_var ZOTJubMagnitudeType::GetUnit() const {
  ZOTIJubUnit_var unit = FindUnit(ownUnit_);
  if (!unit.IsNull()) return unit;
  // A magnitude without named units shows in its base unit.
  const ZOTJubMKSUnit* base = ZOTJubAsMKSUnit(dimension_.get());
  if (!base) return nullptr;
  // Built anew on each call, so two results for the same magnitude are different objects and must
  // not be compared by pointer.
  return ZOTIJubUnit_var(ZOTMakeNew<ZOTJubMKSUnit>(base->GetExponents(), 1.0, dimension_->Name(), Name()));
}

std::vector<ZOTIJubUnit_var> ZOTJubMagnitudeType::ListUnits() const {
  std::vector<ZOTIJubUnit_var> units;
  // Selected by the magnitude's name, whereas FindUnit compares with the dimension; FindUnit can
  // therefore accept a unit that is not listed here.
  for (ZOTJubMKSUnit_var& u : ZOTJubMKSUnit::NamedUnitsOf(Name())) units.emplace_back(u.get());
  return units;
}

ZOTIJubUnit_var ZOTJubMagnitudeType::FindUnit(const ZOTUnicodeString& name) const {
  ZOTJubMKSUnit_var u = ZOTJubMKSUnit::FindNamed(name);
  // Names are looked up among all named units, so this check is what keeps a mass unit from being
  // accepted for a length.
  if (u.IsNull() || !u->IsSameUnit(dimension_.get())) return nullptr;
  return ZOTIJubUnit_var(u.get());
}

// Splits text into a leading number and what follows: " +2.5 mm" gives 2.5 and "mm". The decimal
// sign is a point whatever the locale, because from_chars ignores it.
bool ZOTJubReadNumber(const ZOTUnicodeString& text, double& value, ZOTUnicodeString& rest) {
  const std::string& s = text.ConvertToUTF8();
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  const char* begin = s.data() + i;
  const char* end = s.data() + s.size();
  if (begin < end && *begin == '+') ++begin;   // from_chars refuses a leading plus
  double v = 0;
  auto [ptr, ec] = std::from_chars(begin, end, v);
  // Also refuses a number outside the range of double, such as 1e999. Both outputs are still
  // untouched at this point.
  if (ec != std::errc() || ptr == begin) return false;
  value = v;
  rest = ZOTUnicodeString(std::string_view(ptr, static_cast<std::size_t>(end - ptr))).Strip();
  return true;
}

// For a length with base unit metre, "12mm" is read as 12 and "mm", and ToBase gives 0.012. A bare
// "12" is taken in the type's own unit, but an unknown unit name is a failure and does not fall
// back to it. On failure valueInBase is 0.
ZOTJub::Boolean ZOTJubMagnitudeType::TextToValue(const ZOTUnicodeString& text, double& valueInBase) const {
  valueInBase = 0;
  double v = 0;
  ZOTUnicodeString unitName;
  if (!ZOTJubReadNumber(text, v, unitName)) return ZOTJub::False;
  ZOTIJubUnit_var unit = unitName.IsEmpty() ? GetUnit() : FindUnit(unitName);
  if (unit.IsNull()) return ZOTJub::False;
  valueInBase = unit->ToBase(v);
  return ZOTJub::True;
}

ZOTUnicodeString ZOTJubMagnitudeType::ValueToText(double valueInBase, const ZOTIJubUnit* unit) const {
  // Declared outside the if because unit borrows its pointer from it until the return.
  ZOTIJubUnit_var own;
  if (!unit) {
    own = GetUnit();
    unit = own.get();
  }
  // Rounded to 15 digits, 0.012 m shows as 12mm and not as 12.000000000000002mm.
  if (!unit) return ZOTJubValueServices::RealText(valueInBase);
  // A unit passed in is not checked against dimension_, so the caller must choose one that fits.
  // Number and name are joined without a space, a form that ZOTJubReadNumber can split again.
  return ZOTJubValueServices::RealText(unit->FromBase(valueInBase)) + unit->Name();
}
