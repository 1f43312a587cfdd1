// ZOTJubObject and ZOTJubExprComponent.
#include "ZOTJubObject.h"

#include "ZOTJubRaiseExc.h"

// Answers type questions by asking the type that the virtual Type() returns, so a derived class
// has to supply only that for the tests to work. A null type makes each test answer false. The
// component class keeps the type and name itself, refuses a null type when built, and joins the
// two into one identifying text.
ZOT_DEFINE_CLASS(ZOTJubObject, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTJubExprComponent, ZOTMetaClass::Implementation, ZOTJubObject::MetaObject(), "ZOTNull",
                 "ZOTFormulary")

ZOTUnicodeString ZOTJubTypeIdentification(const ZOTIJubType_var& type) {
  return "<" + (type ? type->Name() : ZOTUnicodeString()) + ">";
}

ZOTJub::Boolean ZOTJubObject::Isa(const ZOTIJubType_var& type) {
  ZOTIJubType_var mine = Type();
  return mine ? mine->Isa(type.get()) : ZOTJub::False;
}

ZOTJub::Boolean ZOTJubObject::IsaKindOf(const ZOTIJubType_var& type) {
  ZOTIJubType_var mine = Type();
  return mine ? mine->IsaKindOf(type.get()) : ZOTJub::False;
}

ZOTJub::Boolean ZOTJubObject::IsaBoolean() {
  ZOTIJubType_var mine = Type();
  return mine ? mine->IsBooleanType() : ZOTJub::False;
}

ZOTJub::Boolean ZOTJubObject::IsaInteger() {
  ZOTIJubType_var mine = Type();
  return mine ? mine->IsIntegerType() : ZOTJub::False;
}

ZOTJub::Boolean ZOTJubObject::IsaString() {
  ZOTIJubType_var mine = Type();
  return mine ? mine->IsStringType() : ZOTJub::False;
}

ZOTUnicodeString ZOTJubObject::Name() { return ZOTUnicodeString(); }
// Goes through the virtual Name(), so a class that overrides only Name() gets a matching answer
// here and from Show().
ZOTJub::Boolean ZOTJubObject::IsNamed() { return ZOTJub::FromBool(!Name().IsEmpty()); }
ZOTUnicodeString ZOTJubObject::Show() { return Name(); }

void ZOTJubObject::Rename(const ZOTUnicodeString&) {
  // Locate comes first because the raise that follows takes no argument to say where the failure
  // arose.
  ZOTJubRaiseExc::Locate("ZOTJubObject", 54);
  ZOTJubRaiseExc::RaiseInvalidType();
}

ZOTJubExprComponent::ZOTJubExprComponent(const ZOTIJubType_var& type, const ZOTUnicodeString& name)
    : name_(name), type_(type) {
  if (!type_) {
    ZOTJubRaiseExc::Locate("ZOTJubExprComponent", 33);
    ZOTJubRaiseExc::RaiseNullPtrAccess();
  }
}

// A type named Real and the name a1 give "<Real> a1"; an empty name leaves the trailing blank.
ZOTUnicodeString ZOTJubExprComponent::Identify() { return IdtType() + " " + Name(); }
ZOTUnicodeString ZOTJubExprComponent::IdtType() { return ZOTJubTypeIdentification(type_); }
