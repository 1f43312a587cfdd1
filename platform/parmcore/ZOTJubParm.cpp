// Parameters: values, text forms, units, flags; ParmSpec, reference and list parameters.
#include "ZOTJubParm.h"

#include "ZOTJubListItems.h"

#include "ZOTJubType.h"
#include "ZOTJubTypeDictionary.h"
#include "ZOTJubUsrAny.h"
#include "ZOTJubValueServices.h"
#include "ZOTParmDictionary.h"

#include <typeinfo>

ZOT_DEFINE_CLASS(ZOTJubParm, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTParmCore")
ZOT_DEFINE_CLASS(ZOTJubParmSpec, ZOTMetaClass::Implementation, ZOTJubParm::MetaObject(), "ZOTNull", "ZOTParmCore")
ZOT_DEFINE_CLASS(ZOTJubParmObjectRef, ZOTMetaClass::Implementation, ZOTJubParmSpec::MetaObject(), "ZOTNull",
                 "ZOTParmCore")
ZOT_DEFINE_CLASS(ZOTJubParmList, ZOTMetaClass::Implementation, ZOTJubParm::MetaObject(), "ZOTNull", "ZOTParmCore")

ZOTJubParm::ZOTJubParm(const ZOTIJubType_var& type, const ZOTUnicodeString& name, ZOTJub::Boolean isOutside,
                       const ZOTIJubInst_var& value)
    : type_(type), name_(name), outside_(isOutside ? ZOTJub::True : ZOTJub::False) {
  if (!value.IsNull()) value_ = type_.IsNull() ? value : ZOTJubUsrAny::Convert(type_, value);
}

ZOTJubParm::ZOTJubParm(const ZOTIJubInst_var& value, const ZOTUnicodeString& name, ZOTJub::Boolean isOutside)
    : ZOTJubParm(value.IsNull() ? ZOTIJubType_var() : value->Type(), name, isOutside, value) {}

namespace {
// The limits of a copy: its own, with the same contents (a tolerance of its own too).
std::shared_ptr<ZOTJubParmLimits> CopyOf(const std::shared_ptr<ZOTJubParmLimits>& limits) {
  if (!limits) return nullptr;
  auto copy = std::make_shared<ZOTJubParmLimits>(*limits);
  if (limits->tolerance)
    copy->tolerance = ZOTMakeNew<ZOTParmTolerance>(limits->tolerance->GetMinimum(), limits->tolerance->GetMaximum());
  return copy;
}
}  // namespace

// A copy is a new object with the same contents (its own reference count, no change counted).
ZOTJubParm::ZOTJubParm(const ZOTJubParm& other)
    : ZOTBaseUnknown(),
      ZOTIJubParm(),
      ZOTIParmVariable(),
      ZOTIJubMKS(),
      ZOTIParmAsStored(),
      ZOTIParmEvents(),
      type_(other.type_),
      name_(other.name_),
      value_(other.value_),
      unit_(other.unit_),
      flags_(other.flags_),
      userAccess_(other.userAccess_),
      outside_(other.outside_),
      volatile_(other.volatile_),
      limits_(CopyOf(other.limits_)) {}

ZOTJubParm& ZOTJubParm::operator=(const ZOTJubParm& other) {
  if (this == &other) return *this;
  type_ = other.type_;
  name_ = other.name_;
  value_ = other.value_;
  unit_ = other.unit_;
  flags_ = other.flags_;
  userAccess_ = other.userAccess_;
  outside_ = other.outside_;
  volatile_ = other.volatile_;
  limits_ = CopyOf(other.limits_);
  manipulator_ = nullptr;
  renewable_ = nullptr;
  ++changes_;
  return *this;
}

bool ZOTJubParm::DropForReuse() {
  if (typeid(*this) != typeid(ZOTJubParm) || !IsSolelyHeld()) return false;
  KeepSpareNumber();
  value_ = nullptr;
  unit_ = nullptr;
  renewable_ = nullptr;
  return true;
}

// A number value of the value class that nobody else holds: nobody can tell it from a new one.
void ZOTJubParm::KeepSpareNumber() {
  ZOTIJubInst* value = value_.get();
  if (!value || !static_cast<ZOTBaseUnknown*>(value)->IsSolelyHeld() || typeid(*value) != typeid(ZOTJubUsrAny)) return;
  const ZOTJubValueKind kind = static_cast<ZOTJubUsrAny*>(value)->GetData().kind;
  if (kind == ZOTJubValueKind::Integer || kind == ZOTJubValueKind::Real || kind == ZOTJubValueKind::Boolean)
    spareValue_ = std::move(value_);
}

bool ZOTJubParm::RenewAsNew(const ZOTIJubType_var& type, ZOTJub::Boolean outside) {
  if (typeid(*this) != typeid(ZOTJubParm) || !IsSolelyHeld()) return false;
  value_ = nullptr;
  unit_ = nullptr;
  RenewDropped(type, outside);
  return true;
}

void ZOTJubParm::RenewDropped(const ZOTIJubType_var& type, ZOTJub::Boolean outside) {
  if (type_.get() != type.get()) type_ = type;
  if (!name_.IsEmpty()) name_ = ZOTUnicodeString();
  flags_ = 0;
  userAccess_ = ReadWrite;
  outside_ = outside ? ZOTJub::True : ZOTJub::False;
  volatile_ = true;
  if (limits_) limits_ = nullptr;
  if (manipulator_) manipulator_ = nullptr;
  changes_ = 0;
  renewable_ = nullptr;
  renewableKind_ = ZOTJubValueKind::None;
  renewableGeneration_ = 0;
}

ZOTUnicodeString ZOTJubParm::RelativeName(const ZOTIParmPublisher_var& publisher) const {
  return publisher.IsNull() ? name_ : publisher->RelativeName(name_);
}

void ZOTJubParm::Store(const ZOTIJubInst_var& value) {
  value_ = value;
  renewable_ = nullptr;
  ++changes_;
}

void ZOTJubParm::Unset() { Store(nullptr); }

void ZOTJubParm::Valuate(const ZOTIJubInst_var& value) {
  if (value.IsNull()) {
    Unset();
    return;
  }
  if (RenewKnownHeldOf(value.get())) return;
  ZOTIJubInst_var v = type_.IsNull() ? value : ZOTJubUsrAny::Convert(type_, value);
  if (v.IsNull() || RenewHeldNumberOf(v)) return;
  Store(v);
}

// A number of the kind of the value found renewable before, of the same predefined type: the
// conversion to the parameter's type gives that very value (the type takes the kind), and
// RenewHeldNumberOf would take its number into the value held.
bool ZOTJubParm::RenewKnownHeldOf(ZOTIJubInst* raw) {
  if (!renewable_ || raw == value_.get() || typeid(*raw) != typeid(ZOTJubUsrAny)) return false;
  const auto* given = static_cast<const ZOTJubUsrAny*>(raw);
  const ZOTJubUsrAny::Data& data = given->GetData();
  if (data.kind != renewableKind_ || given->TypePtr() != renewable_->TypePtr()) return false;
  return RenewKnownHeld(data.kind, data.integer, data.real);
}

// Values are immutable, and valuating a number makes a new one. A parameter whose value is
// the number's kind, of the predefined type the new value would have, and seen by nobody else
// (the parameter holds the one reference) gives that value the number instead: nobody can tell
// the difference, and evaluation makes no value per operation. Only the plain classes do, whose
// Valuate of a value is this class's; the others (lists, attributes) valuate a new value.
namespace {
// The predefined type a new value of a number of kind would have.
inline const ZOTIJubType* PredefinedNumberType(ZOTJubValueKind kind) {
  const ZOTJubPredefinedType id = kind == ZOTJubValueKind::Real      ? ZOTJubPredefReal
                                  : kind == ZOTJubValueKind::Integer ? ZOTJubPredefInteger
                                                                     : ZOTJubPredefBoolean;
  return ZOTJubTypeDictionary::Current()->Predefined(id);
}
}  // namespace

// Without a value, Valuate makes one of the predefined type of the number's kind, stored as it
// is when the parameter's type takes the kind: the number value that DropForReuse kept aside, of
// that kind and type and seen by nobody, takes the number instead and becomes the value.
bool ZOTJubParm::RenewHeldNumber(ZOTJubValueKind kind, int integer, double real) {
  const bool spare = value_.IsNull();
  ZOTIJubInst* value = spare ? spareValue_.get() : value_.get();
  if (!value || !static_cast<ZOTBaseUnknown*>(value)->IsSolelyHeld()) return false;   // the cheap test first
  if (typeid(*this) != typeid(ZOTJubParm) && typeid(*this) != typeid(ZOTJubParmSpec)) return false;
  // Values are of the value class itself: its exact type asks for no cast.
  auto* held = typeid(*value) == typeid(ZOTJubUsrAny) ? static_cast<ZOTJubUsrAny*>(value)
                                                       : ZOTDynamicCast<ZOTJubUsrAny>(value);
  if (!held || held->GetData().kind != kind) return false;
  // The new value would keep its kind: the parameter's type takes any value, or values of that kind.
  const ZOTJubValueKind typeKind = type_.IsNull() ? ZOTJubValueKind::None : type_->ValueKind();
  if (typeKind != ZOTJubValueKind::None && typeKind != kind) return false;
  if (held->TypePtr() != PredefinedNumberType(kind)) return false;
  held->RenewNumber(integer, real);
  if (spare) value_ = std::move(spareValue_);
  ++changes_;
  renewable_ = held;
  renewableKind_ = kind;
  renewableGeneration_ = ZOTJubTypeDictionary::Generation();
  return true;
}

// Taking the number of a value rather than the value itself leaves that value to its giver
// alone: "s = s + i" in a loop renews both the sum's value and the value of s in place.
bool ZOTJubParm::RenewHeldNumberOf(const ZOTIJubInst_var& value) {
  if (!value_ || value_.get() == value.get()) return false;
  // Values are of the value class itself: its exact type asks for no cast.
  ZOTIJubInst* raw = value.get();
  auto* given = raw && typeid(*raw) == typeid(ZOTJubUsrAny) ? static_cast<ZOTJubUsrAny*>(raw)
                                                           : ZOTDynamicCast<ZOTJubUsrAny>(raw);
  if (!given) return false;
  const ZOTJubValueKind kind = given->Kind();
  const ZOTJubTypeConstant* made = kind == ZOTJubValueKind::Real      ? &ZOTParmDictionary::RealType
                                   : kind == ZOTJubValueKind::Integer ? &ZOTParmDictionary::IntegerType
                                   : kind == ZOTJubValueKind::Boolean ? &ZOTParmDictionary::BooleanType
                                                                      : nullptr;
  if (!made || given->TypePtr() != made->get()) return false;
  return RenewHeldNumber(kind, given->GetData().integer, given->GetData().real);
}

void ZOTJubParm::Valuate(ZOTJub::Boolean value) {
  if (RenewKnownHeld(ZOTJubValueKind::Boolean, value ? 1 : 0, 0) || RenewHeldNumber(ZOTJubValueKind::Boolean, value ? 1 : 0, 0)) return;
  Valuate(ZOTJubUsrAny::MakeBoolean(value));
}

void ZOTJubParm::Valuate(int value) {
  if (RenewKnownHeld(ZOTJubValueKind::Integer, value, 0) || RenewHeldNumber(ZOTJubValueKind::Integer, value, 0)) return;
  Valuate(ZOTJubUsrAny::MakeInteger(value));
}

void ZOTJubParm::Valuate(double value) {
  // A value found renewable before is a Real of a parameter whose type is no magnitude.
  if (RenewReal(value)) return;
  ValuateAnew(value);
}

void ZOTJubParm::ValuateAnew(double value) {
  // A magnitude takes the number as a value in base units.
  if (!type_.IsNull() && type_->ValueKind() == ZOTJubValueKind::Dimension) {
    Store(ZOTJubUsrAny::MakeDimension(type_, value));
    return;
  }
  if (RenewHeldNumber(ZOTJubValueKind::Real, 0, value)) return;
  Valuate(ZOTJubUsrAny::MakeReal(value));
}

void ZOTJubParm::Valuate(const ZOTUnicodeString& text) {
  if (type_.IsNull() || type_->ValueKind() == ZOTJubValueKind::String) {
    Valuate(ZOTJubUsrAny::MakeString(text));
    return;
  }
  ZOTIJubInst_var v = ZOTJubValueServices::DecodeText(type_, text);
  if (!v.IsNull()) Store(v);
}

// Only the plain classes keep the text itself: the others may valuate a text their own way.
void ZOTJubParm::Valuate(ZOTUnicodeString&& text) {
  const bool plain = typeid(*this) == typeid(ZOTJubParm) || typeid(*this) == typeid(ZOTJubParmSpec);
  if (plain && (type_.IsNull() || type_->ValueKind() == ZOTJubValueKind::String)) {
    Valuate(ZOTJubUsrAny::MakeString(std::move(text)));
    return;
  }
  Valuate(static_cast<const ZOTUnicodeString&>(text));
}

void ZOTJubParm::ValuateObject(const ZOTBaseUnknown_var& object) {
  const ZOTJubValueKind kind = type_.IsNull() ? ZOTJubValueKind::None : type_->ValueKind();
  if (kind == ZOTJubValueKind::Object || kind == ZOTJubValueKind::List || kind == ZOTJubValueKind::None) {
    Store(ZOTJubUsrAny::MakeObject(kind == ZOTJubValueKind::None ? ZOTIJubType_var() : type_, object));
    return;
  }
  // A literal parameter takes the value that the object holds.
  ZOTIJubParm_var parm(object);
  if (!parm.IsNull()) {
    Valuate(parm->Value());
    return;
  }
  ZOTIJubInst_var inst(object);
  if (!inst.IsNull()) Valuate(inst);
}

ZOTUnicodeString ZOTJubParm::Content() const {
  ZOTIJubInst_var v = Value();
  return v.IsNull() ? ZOTUnicodeString() : v->AsDisplayString();
}

ZOTUnicodeString ZOTJubParm::Show() const {
  ZOTIJubInst_var v = Value();
  return v.IsNull() ? ZOTUnicodeString("NULL") : v->AsDisplayString();
}

ZOTUnicodeString ZOTJubParm::ShowReal(const ZOTIJubUnit_var& unit) const {
  ZOTIJubInst_var v = Value();
  if (v.IsNull()) return ZOTUnicodeString();
  ZOTIJubMagnitude_var magnitude(type_);
  if (!magnitude.IsNull()) return magnitude->ValueToText(v->AsReal(), unit.get());
  if (!unit.IsNull() && (v->Kind() == ZOTJubValueKind::Real || v->Kind() == ZOTJubValueKind::Integer))
    return ZOTJubValueServices::RealText(unit->FromBase(v->AsReal())) + unit->Name();
  return v->AsDisplayString();
}

ZOTJubParmLimits& ZOTJubParm::Limits() {
  if (!limits_) limits_ = std::make_shared<ZOTJubParmLimits>();
  return *limits_;
}

void ZOTJubParm::SetRange(ZOTJub::Boolean hasInferior, double inferior, ZOTJub::Boolean hasSuperior, double superior) {
  ZOTJubParmLimits& limits = Limits();
  limits.hasInferior = hasInferior;
  limits.hasSuperior = hasSuperior;
  limits.inferior = inferior;
  limits.superior = superior;
}

void ZOTJubParm::GetRange(ZOTJub::Boolean& hasInferior, double& inferior, ZOTJub::Boolean& hasSuperior,
                          double& superior) const {
  const ZOTJubParmLimits none;
  const ZOTJubParmLimits& limits = limits_ ? *limits_ : none;
  hasInferior = ZOTJub::FromBool(limits.hasInferior);
  inferior = limits.inferior;
  hasSuperior = ZOTJub::FromBool(limits.hasSuperior);
  superior = limits.superior;
}

ZOTIParmManipulator_var ZOTJubParm::CreateManipulator() {
  if (!manipulator_) {
    Limits();
    manipulator_ = ZOTMakeNew<ZOTParmManipulator>(limits_);
  }
  return manipulator_;
}

void ZOTJubParm::GiveTolerance(double minimum, double maximum) {
  ZOTJubParmLimits& limits = Limits();
  if (limits.tolerance) {
    limits.tolerance->SetMinimum(minimum);
    limits.tolerance->SetMaximum(maximum);
  } else {
    limits.tolerance = ZOTMakeNew<ZOTParmTolerance>(minimum, maximum);
  }
  ZOTJubParmRegisterToleranceRow();
}

ZOTIParmTolerance_var ZOTJubParm::Tolerance() const {
  return limits_ && limits_->tolerance ? ZOTIParmTolerance_var(limits_->tolerance.get()) : nullptr;
}

ZOTJubValueKind ZOTJubParm::Kind() const {
  const ZOTIJubInst_var v = Value();
  return v ? v->Kind() : ZOTJubValueKind::None;
}
int ZOTJubParm::AsInteger() const {
  const ZOTIJubInst_var v = Value();
  return v ? v->AsInteger() : 0;
}
double ZOTJubParm::AsReal() const {
  const ZOTIJubInst_var v = Value();
  return v ? v->AsReal() : 0.0;
}
ZOTUnicodeString ZOTJubParm::AsString() const {
  const ZOTIJubInst_var v = Value();
  return v ? v->AsString() : ZOTUnicodeString();
}
ZOTJub::Boolean ZOTJubParm::AsBoolean() const {
  const ZOTIJubInst_var v = Value();
  return v ? v->AsBoolean() : ZOTJub::False;
}
ZOTBaseUnknown_var ZOTJubParm::AsObject() const {
  const ZOTIJubInst_var v = Value();
  return v ? v->AsObject() : nullptr;
}
long long ZOTJubParm::AsTime() const {
  const ZOTIJubInst_var v = Value();
  return v ? v->AsTime() : 0;
}
ZOTJub::Boolean ZOTJubParm::IsEqual(const ZOTIValue* other) const {
  const ZOTIJubInst_var v = Value();
  return v ? v->IsEqual(other) : ZOTJub::False;
}

HRESULT ZOTJubParm::IdentifyParameter(ParameterIdentification& identification) const {
  identification = volatile_ ? Volatile : Datum;
  return S_OK;
}

ZOTIJubMKSUnit_var ZOTJubParm::GetMKS() const {
  if (!unit_.IsNull()) return unit_;
  if (!type_.IsNull()) return type_->GetMKSUnit();
  return ZOTParmDictionary::GetVolatileFactory()->CreateMKSUnit();
}

HRESULT ZOTJubParm::SetMKS(const ZOTIJubMKSUnit_var& unit) {
  unit_ = unit;
  return S_OK;
}

HRESULT ZOTJubParm::GetStoredValue(double& value) const {
  ZOTIJubInst_var v = Value();
  value = v.IsNull() ? 0.0 : ZOTParmStoredUnits::ToStored(type_, v->AsReal());
  return v.IsNull() ? S_FALSE : S_OK;
}

ZOTJubParmSpec::ZOTJubParmSpec(const ZOTIJubType_var& type, const ZOTUnicodeString& name, ZOTJub::Boolean isOutside,
                               ZOTJub::Boolean isConst)
    : ZOTJubParm(type, name, isOutside) {
  SetConst(isConst);
}

ZOTJubParmSpec::ZOTJubParmSpec(const ZOTIJubInst_var& value, const ZOTUnicodeString& name, ZOTJub::Boolean isOutside)
    : ZOTJubParm(value, name, isOutside) {}

ZOTJubParmObjectRef::ZOTJubParmObjectRef(const ZOTIJubType_var& type, const ZOTBaseUnknown_var& object)
    : ZOTJubParmSpec(type.IsNull() ? ZOTIJubType_var(ZOTParmDictionary::FeatureType) : type, ZOTUnicodeString(),
                     ZOTJub::False, ZOTJub::False) {
  ValuateObject(object);
}

HRESULT ZOTJubParmObjectRef::IdentifyParameter(ParameterIdentification& identification) const {
  identification = ObjectReference;
  return S_OK;
}

ZOTJubParmList::ZOTJubParmList(const ZOTUnicodeString& name, const ZOTIJubType_var& type)
    : ZOTJubParm(type.IsNull() ? ZOTIJubType_var(ZOTParmDictionary::ListType) : type, name) {}

ZOTIJubInst_var ZOTJubParmList::Value() const {
  // A fresh value each time: a cached one would hold the list that holds it.
  return ZOTJubUsrAny::MakeObject(Type(), ZOTBaseUnknown_var(const_cast<ZOTJubParmList*>(this)));
}

void ZOTJubParmList::CopyFrom(const ZOTIList_var& list) {
  if (list.IsNull() || list.get() == static_cast<ZOTIList*>(this)) return;
  std::vector<ZOTBaseUnknown_var> items;
  const int size = list->Size();
  items.reserve(static_cast<std::size_t>(size > 0 ? size : 0));
  for (int i = 1; i <= size; ++i) items.push_back(list->Item(i));
  items_ = std::move(items);
}

void ZOTJubParmList::Valuate(const ZOTIJubInst_var& value) {
  if (value.IsNull()) {
    RemoveAll();
    return;
  }
  CopyFrom(ZOTIList_var(value->AsObject()));
}

void ZOTJubParmList::ValuateObject(const ZOTBaseUnknown_var& object) { CopyFrom(ZOTIList_var(object)); }

ZOTBaseUnknown_var ZOTJubParmList::Item(int position) const {
  if (!ZOTJubListItems::InRange(position, Size())) return nullptr;
  return items_[static_cast<std::size_t>(position - 1)];
}

HRESULT ZOTJubParmList::GetItem(int position, ZOTBaseUnknown_var& item) const {
  if (!ZOTJubListItems::InRange(position, Size())) return E_FAIL;
  item = items_[static_cast<std::size_t>(position - 1)];
  return S_OK;
}

int ZOTJubParmList::Locate(const ZOTBaseUnknown_var& object, int start) const {
  return ZOTJubListItems::Locate(*this, object, start);
}

HRESULT ZOTJubParmList::SetItem(int position, const ZOTBaseUnknown_var& item) {
  if (position == 0 || position == Size() + 1) {
    items_.push_back(ZOTJubListItems::StoredForm(item));
    return S_OK;
  }
  if (!ZOTJubListItems::InRange(position, Size())) return E_FAIL;
  items_[static_cast<std::size_t>(position - 1)] = ZOTJubListItems::StoredForm(item);
  return S_OK;
}

HRESULT ZOTJubParmList::InsertItem(int position, const ZOTBaseUnknown_var& item) {
  const ZOTBaseUnknown_var stored = ZOTJubListItems::StoredForm(item);
  if (ZOTJubListItems::InRange(position, Size())) items_.insert(items_.begin() + (position - 1), stored);
  else items_.push_back(stored);
  return S_OK;
}

HRESULT ZOTJubParmList::RemovePosition(int position) {
  if (!ZOTJubListItems::InRange(position, Size())) return E_FAIL;
  items_.erase(items_.begin() + (position - 1));
  return S_OK;
}

HRESULT ZOTJubParmList::MoveItem(int from, int to) {
  if (!ZOTJubListItems::InRange(from, Size()) || !ZOTJubListItems::InRange(to, Size())) return E_FAIL;
  ZOTBaseUnknown_var moved = std::move(items_[static_cast<std::size_t>(from - 1)]);
  items_.erase(items_.begin() + (from - 1));
  items_.insert(items_.begin() + (to - 1), std::move(moved));
  return S_OK;
}
