// The unit algebra over exponent vectors, and the named units.
#include "ZOTJubMKSUnit.h"

#include "ZOTGoxErrorManager.h"
#include "ZOTParmDictionary.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

// Models a unit as one integer exponent per base dimension plus a factor to base units, and
// computes products, quotients, powers and roots on them. An operation works out the new exponents
// and factor, then passes them to Make, which gives the result a table name and magnitude when a
// row matches. The last exponent marks the undetermined unit Nothing, which absorbs whatever it is
// combined with. Exponents beyond the limit are reported to the error manager and the operation
// answers False.
ZOT_DEFINE_CLASS(ZOTJubMKSUnit, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTParmCore")

namespace {
using Exponents = ZOTJubMKSUnit::Exponents;
constexpr int kMaxExponent = 99;
const char* const kBaseSymbols[ZOTJubMKSDimensionCount] = {"m", "kg", "s", "A", "K", "mol", "cd", "rad", "sr", ""};

struct NamedUnit {
  const char* name;
  int dimension;    // one base dimension, with exponent power
  int power;
  double factor;
  const char* magnitude;
};

// A row holds a single dimension, so a compound unit such as m*s-1 cannot be listed and gets a
// built name. No two rows share dimension, power and factor, which leaves Make at most one match;
// keep it so when adding rows.
const NamedUnit kNamedUnits[] = {
    {"m", 1, 1, 1.0, "Length"},        {"mm", 1, 1, 0.001, "Length"},   {"cm", 1, 1, 0.01, "Length"},
    {"dm", 1, 1, 0.1, "Length"},       {"km", 1, 1, 1000.0, "Length"},  {"in", 1, 1, 0.0254, "Length"},
    {"ft", 1, 1, 0.3048, "Length"},    {"rad", 8, 1, 1.0, "Angle"},     {"deg", 8, 1, std::numbers::pi / 180.0, "Angle"},
    {"s", 3, 1, 1.0, "TIME"},          {"ms", 3, 1, 0.001, "TIME"},     {"min", 3, 1, 60.0, "TIME"},
    {"h", 3, 1, 3600.0, "TIME"},       {"kg", 2, 1, 1.0, "Mass"},       {"g", 2, 1, 0.001, "Mass"},
    {"m2", 1, 2, 1.0, "Area"},         {"mm2", 1, 2, 1e-6, "Area"},     {"cm2", 1, 2, 1e-4, "Area"},
    {"m3", 1, 3, 1.0, "Volume"},       {"mm3", 1, 3, 1e-9, "Volume"},   {"cm3", 1, 3, 1e-6, "Volume"},
    {"l", 1, 3, 0.001, "Volume"},      {"Nothing", 10, 1, 1.0, ""},
};

Exponents ExponentsOf(const NamedUnit& u) {
  Exponents e{};
  e[static_cast<std::size_t>(u.dimension - 1)] = u.power;
  return e;
}

// The tolerance is relative because computed factors carry rounding and range from 1e-9 to
// thousands: 0.001 * 0.001 need not equal the literal 1e-6 bit for bit. Two zeros compare equal.
bool SameFactor(double a, double b) { return std::fabs(a - b) <= 1e-12 * std::fmax(std::fabs(a), std::fabs(b)); }

bool Undetermined(const Exponents& e) { return e[ZOTJubMKSUndetermined - 1] != 0; }

Exponents NothingExponents() {
  Exponents e{};
  e[ZOTJubMKSUndetermined - 1] = 1;
  return e;
}

// "m*s-1" for the vector; "" when dimensionless.
ZOTUnicodeString BaseName(const Exponents& e) {
  ZOTUnicodeString name;
  // The loop stops before the last slot, the undetermined one, whose symbol is empty. Symbols come
  // out in the order of kBaseSymbols, so length 2 with mass 1 gives "m2*kg".
  for (int d = 0; d < ZOTJubMKSDimensionCount - 1; ++d) {
    if (e[static_cast<std::size_t>(d)] == 0) continue;
    if (!name.IsEmpty()) name += "*";
    name += kBaseSymbols[d];
    if (e[static_cast<std::size_t>(d)] != 1) name += ZOTUnicodeString::BuildFromNum(e[static_cast<std::size_t>(d)]);
  }
  return name;
}

bool InRange(const Exponents& e) {
  for (int x : e)
    if (std::abs(x) > kMaxExponent) return false;
  return true;
}

// Hands the exponent overflow of an operation to the error manager, without unwinding.
void ReportRange(const ZOTUnicodeString& what) {
  // Without an error manager the report is dropped, and the False returned by the operation is the
  // only sign of the overflow.
  if (ZOTGoxErrorManager* m = ZOTGoxErrorManager::Instance()) {
    ZOTWIBError_var err = ZOTWIBError_var::Adopt(new ZOTWIBError(ZOTParmCoreCatalog, "UnitExponentRange", {what}));
    m->ErrorThrow(err.get());
  }
}

const ZOTJubMKSUnit* Impl(const ZOTIJubMKSUnit* u) { return ZOTJubAsMKSUnit(u); }

// Exponents of any unit interface (through the interface when it is not one of ours).
Exponents Of(const ZOTIJubMKSUnit* u) {
  if (const ZOTJubMKSUnit* p = Impl(u)) return p->GetExponents();
  Exponents e{};
  for (int d = 1; d <= ZOTJubMKSDimensionCount; ++d) e[static_cast<std::size_t>(d - 1)] = u->GetExponent(d);
  return e;
}
}  // namespace

const ZOTJubMKSUnit* ZOTJubAsMKSUnit(const ZOTBaseUnknown* unit) {
  if (!unit) return nullptr;
  return ZOTDynamicCast<const ZOTJubMKSUnit>(unit);
}

ZOTJubMKSUnit::ZOTJubMKSUnit(const Exponents& exps, double factor, const ZOTUnicodeString& name,
                             const ZOTUnicodeString& magnitudeName)
    : exps_(exps), factor_(factor), name_(name), magnitude_(magnitudeName) {}

ZOTJubMKSUnit_var ZOTJubMKSUnit::Make(const Exponents& exps, double factor, const ZOTUnicodeString& fallbackName) {
  // A nonzero undetermined exponent discards the other exponents, the factor and the fallback
  // name.
  if (Undetermined(exps)) return Nothing();
  // On a match the table's factor replaces the computed one, so rounding does not build up over a
  // chain of operations: mm * mm arrives with length 2 and about 1e-6, and leaves as mm2 with the
  // table's 1e-6 and the magnitude Area.
  for (const NamedUnit& u : kNamedUnits)
    if (ExponentsOf(u) == exps && SameFactor(u.factor, factor))
      return ZOTMakeNew<ZOTJubMKSUnit>(exps, u.factor, ZOTUnicodeString(u.name), ZOTUnicodeString(u.magnitude));
  // Base symbols alone would hide a scale, so a factor other than 1 keeps the operands' label: km
  // / h has the factor 1000 / 3600, about 0.278, and is named "km/h". Without a label the base
  // name is used whatever the factor. Neither name brings a magnitude.
  ZOTUnicodeString name = SameFactor(factor, 1.0) || fallbackName.IsEmpty() ? BaseName(exps) : fallbackName;
  return ZOTMakeNew<ZOTJubMKSUnit>(exps, factor, name);
}

ZOTUnicodeString ZOTJubMKSUnit::BaseUnitName() const { return BaseName(exps_); }

ZOTJubMKSUnit_var ZOTJubMKSUnit::Dimensionless() { return ZOTMakeNew<ZOTJubMKSUnit>(); }

ZOTJubMKSUnit_var ZOTJubMKSUnit::Nothing() {
  return ZOTMakeNew<ZOTJubMKSUnit>(NothingExponents(), 1.0, ZOTUnicodeString("Nothing"));
}

// An exponent beyond the limit is treated like a dimension out of range: the result is
// dimensionless and nothing is reported. Dimension 10 with a nonzero exponent ends as Nothing,
// through Make.
ZOTJubMKSUnit_var ZOTJubMKSUnit::OnDimension(int dimension, int exponent) {
  Exponents e{};
  if (dimension >= 1 && dimension <= ZOTJubMKSDimensionCount && std::abs(exponent) <= kMaxExponent)
    e[static_cast<std::size_t>(dimension - 1)] = exponent;
  return Make(e, 1.0);
}

ZOTJubMKSUnit_var ZOTJubMKSUnit::FindNamed(const ZOTUnicodeString& name) {
  for (const NamedUnit& u : kNamedUnits)
    if (name == u.name)
      return ZOTMakeNew<ZOTJubMKSUnit>(ExponentsOf(u), u.factor, ZOTUnicodeString(u.name),
                                       ZOTUnicodeString(u.magnitude));
  return nullptr;
}

std::vector<ZOTJubMKSUnit_var> ZOTJubMKSUnit::NamedUnitsOf(const ZOTUnicodeString& magnitudeName) {
  std::vector<ZOTJubMKSUnit_var> units;
  // Nothing has an empty magnitude in the table, so without the IsEmpty test an empty name would
  // list it.
  for (const NamedUnit& u : kNamedUnits)
    if (!magnitudeName.IsEmpty() && magnitudeName == u.magnitude) units.push_back(FindNamed(ZOTUnicodeString(u.name)));
  return units;
}

// Compares exponents and ignores the factor: mm and in count as the same unit, and values still
// have to be converted between them.
ZOTJub::Boolean ZOTJubMKSUnit::IsSameUnit(const ZOTIJubMKSUnit* other) const {
  if (!other) return ZOTJub::False;
  return ZOTJub::FromBool(Of(other) == exps_);
}

// The factor plays no part: mm / m has all exponents 0 and is dimensionless, yet keeps the factor
// 0.001.
ZOTJub::Boolean ZOTJubMKSUnit::IsDimensionless() const {
  for (int x : exps_)
    if (x != 0) return ZOTJub::False;
  return ZOTJub::True;
}

int ZOTJubMKSUnit::GetExponent(int dimension) const {
  if (dimension < 1 || dimension > ZOTJubMKSDimensionCount) return 0;
  return exps_[static_cast<std::size_t>(dimension - 1)];
}

// this * other^sign: the product (sign 1) or the quotient (sign -1).
ZOTJub::Boolean ZOTJubMKSUnit::Combine(const ZOTIJubMKSUnit* other, int sign, ZOTIJubMKSUnit_var& result) const {
  result = nullptr;
  if (!other) return ZOTJub::False;
  Exponents b = Of(other);
  if (Undetermined(exps_) || Undetermined(b)) {
    result = Nothing();
    return ZOTJub::True;
  }
  Exponents e{};
  // Adding sign times the other vector serves both operations: for m / s the length is 1 - 0 = 1
  // and the time 0 - 1 = -1.
  for (std::size_t i = 0; i < e.size(); ++i) e[i] = exps_[i] + sign * b[i];
  ZOTUnicodeString label = name_ + (sign > 0 ? "*" : "/") + other->Name();
  if (!InRange(e)) {
    ReportRange(label);
    return ZOTJub::False;
  }
  double factor = sign > 0 ? factor_ * other->GetFactor() : factor_ / other->GetFactor();
  result = Make(e, factor, label);
  return ZOTJub::True;
}

ZOTJub::Boolean ZOTJubMKSUnit::Product(const ZOTIJubMKSUnit* other, ZOTIJubMKSUnit_var& result) const {
  return Combine(other, 1, result);
}

ZOTJub::Boolean ZOTJubMKSUnit::Quotient(const ZOTIJubMKSUnit* other, ZOTIJubMKSUnit_var& result) const {
  return Combine(other, -1, result);
}

// A negative n asks for a root, not a reciprocal: on m2, Power(-2) gives m, while IntegerPower(-2)
// gives m-4.
ZOTJub::Boolean ZOTJubMKSUnit::Power(int n, ZOTIJubMKSUnit_var& result) const {
  if (n < 0) return Root(-n, result);
  return IntegerPower(n, result);
}

ZOTJub::Boolean ZOTJubMKSUnit::IntegerPower(int n, ZOTIJubMKSUnit_var& result) const {
  result = nullptr;
  if (Undetermined(exps_)) {
    result = Nothing();
    return ZOTJub::True;
  }
  // Bounding n before multiplying keeps the products small: from exponents within the limit they
  // reach at most 99 * 99 = 9801, well inside int, and InRange can then judge them.
  if (std::abs(n) > kMaxExponent) {
    ReportRange(name_);
    return ZOTJub::False;
  }
  Exponents e{};
  for (std::size_t i = 0; i < e.size(); ++i) e[i] = exps_[i] * n;
  ZOTUnicodeString label = "(" + name_ + ")" + ZOTUnicodeString::BuildFromNum(n);
  if (!InRange(e)) {
    ReportRange(label);
    return ZOTJub::False;
  }
  result = Make(e, std::pow(factor_, n), label);
  return ZOTJub::True;
}

ZOTJub::Boolean ZOTJubMKSUnit::Root(int k, ZOTIJubMKSUnit_var& result) const {
  result = nullptr;
  if (k < 1) return ZOTJub::False;
  if (Undetermined(exps_)) {
    result = Nothing();
    return ZOTJub::True;
  }
  Exponents e{};
  for (std::size_t i = 0; i < e.size(); ++i) {
    // Exponents are integers, so each must divide evenly: the square root of m2 is m, but for m3
    // the remainder is 1 and the answer is False with a null result and no report. Negative
    // exponents work too, as -3 % 2 is -1. Dividing cannot enlarge an exponent, hence no InRange
    // test afterwards.
    if (exps_[i] % k != 0) return ZOTJub::False;
    e[i] = exps_[i] / k;
  }
  ZOTUnicodeString label = "(" + name_ + ")1/" + ZOTUnicodeString::BuildFromNum(k);
  result = Make(e, std::pow(factor_, 1.0 / k), label);
  return ZOTJub::True;
}

ZOTIJubMagnitude_var ZOTJubMKSUnit::GetMagnitude() const {
  // Units with a built name, such as m*s-1, carry no magnitude name and answer null.
  if (magnitude_.IsEmpty()) return nullptr;
  return ZOTIJubMagnitude_var(ZOTJubGlobalFunctions::GetParmDictionary()->FindType(magnitude_));
}
