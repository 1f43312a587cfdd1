// The user factory and the volatile parameter factory.
#include "ZOTJubUsrFactory.h"

#include "ZOTJubMKSUnit.h"
#include "ZOTJubParm.h"
#include "ZOTJubUsrAny.h"
#include "ZOTJubValueServices.h"
#include "ZOTParmDictionary.h"

// Makes values and the parameters that carry them. The Bind functions get values from
// ZOTJubUsrAny; most typed Create functions take such a value through CreateParmFromValue to
// CreateParm, which picks the parameter class from the kind of the type. Enum names go through
// CreateParmFromText, which decodes them first. The current factory is one process-wide slot, read
// by Current and written by SetCurrent.
ZOT_DEFINE_CLASS(ZOTJubUsrFactory, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTParmCore")
ZOT_DEFINE_CLASS(ZOTJubVolatileParmFactory, ZOTMetaClass::Implementation, ZOTJubUsrFactory::MetaObject(), "ZOTNull",
                 "ZOTParmCore")

namespace {
// Returned by reference so that the reader and the writer share one variable. It is a plain
// pointer that holds no reference: an installed factory must stay alive until another, or null,
// replaces it.
ZOTJubUsrFactory*& CurrentSlot() {
  static ZOTJubUsrFactory* current = nullptr;
  return current;
}

// Adopt takes over the reference a new object starts with, so pass only a parameter just made with
// new, not one a handle already holds.
ZOTIJubParm_var Hold(ZOTJubParm* p) { return ZOTIJubParm_var::Adopt(p); }
}  // namespace

ZOTJubUsrFactory* ZOTJubUsrFactory::Current() {
  ZOTJubUsrFactory* f = CurrentSlot();
  // The fallback is chosen at each call and not stored, so setting null is enough to restore the
  // volatile factory.
  return f ? f : ZOTJubVolatileParmFactory::Instance();
}

void ZOTJubUsrFactory::SetCurrent(ZOTJubUsrFactory* factory) { CurrentSlot() = factory; }

ZOTIJubInst_var ZOTJubUsrFactory::Bind(ZOTJub::Boolean value) { return ZOTJubUsrAny::MakeBoolean(value); }
ZOTIJubInst_var ZOTJubUsrFactory::Bind(int value) { return ZOTJubUsrAny::MakeInteger(value); }
ZOTIJubInst_var ZOTJubUsrFactory::Bind(double value) { return ZOTJubUsrAny::MakeReal(value); }
ZOTIJubInst_var ZOTJubUsrFactory::Bind(const ZOTUnicodeString& value) { return ZOTJubUsrAny::MakeString(value); }
ZOTIJubInst_var ZOTJubUsrFactory::Bind(const ZOTIJubType_var& type, double value) {
  if (type.IsNull()) return ZOTJubUsrAny::MakeReal(value);
  if (type->ValueKind() == ZOTJubValueKind::Dimension) return ZOTJubUsrAny::MakeDimension(type, value);
  // Other kinds follow the conversion rules for a Real: with an Integer type 2.9 gives 2, with a
  // String type its text, and with an Enum type null, since only integers, text and enum values
  // convert to one.
  return ZOTJubUsrAny::Convert(type, ZOTJubUsrAny::MakeReal(value));
}
ZOTIJubInst_var ZOTJubUsrFactory::Bind(const ZOTBaseUnknown_var& object) {
  // The null type lets MakeObject choose: the List type for a list, the Feature type otherwise.
  return ZOTJubUsrAny::MakeObject(nullptr, object);
}
ZOTIJubInst_var ZOTJubUsrFactory::BindDate(int seconds) { return ZOTJubUsrAny::MakeDate(seconds); }
ZOTIJubInst_var ZOTJubUsrFactory::BindEnum(const ZOTIJubType_var& enumType, int rank) {
  return ZOTJubUsrAny::MakeEnum(enumType, rank);
}
ZOTIJubInst_var ZOTJubUsrFactory::CopyValue(const ZOTIJubInst_var& value) {
  // The null test comes first because Copy is called on the value itself.
  return value.IsNull() ? ZOTIJubInst_var() : value->Copy();
}
ZOTIJubParm_var ZOTJubUsrFactory::CreateObjectReference(const ZOTBaseUnknown_var& object) {
  if (object.IsNull()) return nullptr;
  return Hold(new ZOTJubParmObjectRef(nullptr, object));
}

ZOTJubVolatileParmFactory* ZOTJubVolatileParmFactory::Instance() {
  // The static handle keeps its reference for the life of the process, so callers get a bare
  // pointer they must not release. C++ makes this first construction happen once, even with
  // several threads.
  static ZOTVar<ZOTJubVolatileParmFactory> instance = ZOTMakeNew<ZOTJubVolatileParmFactory>();
  return instance.get();
}

ZOTIJubParm_var ZOTJubVolatileParmFactory::CreateParm(const ZOTIJubType_var& type, const ZOTUnicodeString& name,
                                                      ZOTJub::Boolean isOutside) {
  if (type.IsNull()) return nullptr;
  // A list type needs its own parameter class. Its constructor takes no outside flag, so the flag
  // is set apart, before the list is handed over.
  if (type->ValueKind() == ZOTJubValueKind::List) {
    ZOTJubParmList* list = new ZOTJubParmList(name, type);
    list->SetOutside(isOutside);
    return Hold(list);
  }
  return Hold(new ZOTJubParm(type, name, isOutside));
}

ZOTIJubParm_var ZOTJubVolatileParmFactory::CreateParmFromValue(const ZOTIJubType_var& type,
                                                               const ZOTUnicodeString& name,
                                                               const ZOTIJubInst_var& value) {
  // The value's type is used only when no type is given; with neither, CreateParm gives null and
  // so does this.
  ZOTIJubParm_var p = CreateParm(type.IsNull() && !value.IsNull() ? value->Type() : type, name);
  // A null value still gives a parameter, one that has not been valuated.
  if (!p.IsNull() && !value.IsNull()) p->Valuate(value);
  return p;
}

ZOTIJubParm_var ZOTJubVolatileParmFactory::CreateParmFromText(const ZOTIJubType_var& type,
                                                              const ZOTUnicodeString& name,
                                                              const ZOTUnicodeString& text) {
  ZOTIJubParm_var p = CreateParm(type, name);
  if (!p.IsNull()) {
    ZOTIJubInst_var v = ZOTJubValueServices::DecodeText(type, text);
    // Text that does not decode leaves the parameter without a value but still returns it, so a
    // non-null result does not prove the text was accepted.
    if (!v.IsNull()) p->Valuate(v);
  }
  return p;
}

ZOTIJubParm_var ZOTJubVolatileParmFactory::CreateBoolean(const ZOTUnicodeString& name, ZOTJub::Boolean value) {
  // Bind is virtual, so a derived factory that overrides it also changes the values set here and
  // in the creators below that call it.
  return CreateParmFromValue(ZOTParmDictionary::BooleanType, name, Bind(value));
}
ZOTIJubParm_var ZOTJubVolatileParmFactory::CreateInteger(const ZOTUnicodeString& name, int value) {
  return CreateParmFromValue(ZOTParmDictionary::IntegerType, name, Bind(value));
}
ZOTIJubParm_var ZOTJubVolatileParmFactory::CreateReal(const ZOTUnicodeString& name, double value) {
  return CreateParmFromValue(ZOTParmDictionary::RealType, name, Bind(value));
}
ZOTIJubParm_var ZOTJubVolatileParmFactory::CreateString(const ZOTUnicodeString& name, const ZOTUnicodeString& value) {
  return CreateParmFromValue(ZOTParmDictionary::StringType, name, Bind(value));
}
ZOTIJubParm_var ZOTJubVolatileParmFactory::CreateDimension(const ZOTIJubMagnitude_var& magnitude,
                                                           const ZOTUnicodeString& name, double valueInBase) {
  ZOTIJubType_var type(magnitude);
  // The magnitude must also answer as a type; a null one, or one that does not, gives null before
  // any value is made.
  if (type.IsNull()) return nullptr;
  return CreateParmFromValue(type, name, ZOTJubUsrAny::MakeDimension(type, valueInBase));
}
ZOTIJubParm_var ZOTJubVolatileParmFactory::CreateDate(const ZOTUnicodeString& name, int seconds) {
  return CreateParmFromValue(ZOTParmDictionary::DateType, name, BindDate(seconds));
}
ZOTIJubParm_var ZOTJubVolatileParmFactory::CreateEnum(const ZOTIJubType_var& enumType, const ZOTUnicodeString& name,
                                                      const ZOTUnicodeString& valueName) {
  // The name is decoded against the enumeration, so an unknown one follows the rule of
  // CreateParmFromText: a parameter with no value set.
  return CreateParmFromText(enumType, name, valueName);
}
ZOTIJubParm_var ZOTJubVolatileParmFactory::CreateObjectParm(const ZOTIJubType_var& type, const ZOTUnicodeString& name,
                                                            const ZOTBaseUnknown_var& object) {
  // The default is the Feature type even when object is a list, because the type is settled before
  // the object is looked at.
  ZOTIJubParm_var p = CreateParm(type.IsNull() ? ZOTIJubType_var(ZOTParmDictionary::FeatureType) : type, name);
  if (!p.IsNull()) p->ValuateObject(object);
  return p;
}
ZOTIJubParm_var ZOTJubVolatileParmFactory::CreateObjectReference(const ZOTBaseUnknown_var& object) {
  // Both base classes declare this function and this override serves both. The qualified name is
  // needed: a plain call would come back here without end.
  return ZOTJubUsrFactory::CreateObjectReference(object);
}
ZOTIList_var ZOTJubVolatileParmFactory::CreateList(const ZOTUnicodeString& name) {
  return ZOTIList_var::Adopt(new ZOTJubParmList(name));
}
ZOTIJubParm_var ZOTJubVolatileParmFactory::CopyParm(const ZOTIJubParm_var& parm, ZOTJub::Boolean isOutside) {
  if (!parm) return nullptr;
  // A specification parameter is copied as one (a parameter carrying an object stays one).
  const bool spec = parm->GetImpl(1)->IsAKindOf(ZOTJubParmSpec::MetaObject()) &&
                    parm->Type() && parm->Type()->ValueKind() != ZOTJubValueKind::List;
  // CreateParm does not make a ZOTJubParmSpec, so that case is built directly. Lists are left to
  // CreateParm, which gives them their own class. A source without a type also goes there and
  // gives null.
  ZOTIJubParm_var copy = spec ? Hold(new ZOTJubParmSpec(parm->Type(), parm->Name(), isOutside, ZOTJub::False))
                              : CreateParm(parm->Type(), parm->Name(), isOutside);
  if (!copy) return nullptr;
  // A source that is not set gives a copy that is not set.
  if (parm->IsSet()) copy->Valuate(parm->Value());
  const ZOTIJubMKS_var from(parm);
  const ZOTIJubMKS_var to(copy);
  if (from && to) {
    // The unit is carried over only when both parameters answer ZOTIJubMKS and the source has one;
    // otherwise the copy keeps what it was created with.
    if (ZOTIJubMKSUnit_var unit = from->GetMKS()) to->SetMKS(unit);
  }
  return copy;
}

ZOTIJubMKSUnit_var ZOTJubVolatileParmFactory::CreateMKSUnit() {
  return ZOTIJubMKSUnit_var(ZOTJubMKSUnit::Dimensionless().get());
}
ZOTIJubMKSUnit_var ZOTJubVolatileParmFactory::CreateMKSUnit(int dimension, int exponent) {
  return ZOTIJubMKSUnit_var(ZOTJubMKSUnit::OnDimension(dimension, exponent).get());
}
