// The named, typed objects of the expression model.
//
//   ZOTJubObject          root: answers type questions from its type, carries a name
//   ZOTJubExprComponent   stores its name and its type (never null); base of the arguments
#pragma once

#include "ZOTIType.h"
#include "ZOTMetaClass.h"

class ZOTJubObject : public virtual ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTJubObject);

  virtual ZOTIJubType_var Type() = 0;
  // The type's own identity test.
  virtual ZOTJub::Boolean Isa(const ZOTIJubType_var& type);
  virtual ZOTJub::Boolean IsaKindOf(const ZOTIJubType_var& type);
  // The predefined Boolean, Integer and String types themselves (not a kind of them).
  virtual ZOTJub::Boolean IsaBoolean();
  virtual ZOTJub::Boolean IsaInteger();
  virtual ZOTJub::Boolean IsaString();
  virtual ZOTUnicodeString Name();
  virtual ZOTJub::Boolean IsNamed();
  virtual ZOTUnicodeString Show();
  // Only named components can be renamed: the invalid-type exception here.
  virtual void Rename(const ZOTUnicodeString& name);

protected:
  ZOTJubObject() = default;
  ~ZOTJubObject() override = default;
};

class ZOTJubExprComponent : public ZOTJubObject {
  ZOT_DECLARE_CLASS(ZOTJubExprComponent);

  // A null type raises the null-pointer exception (after the fields are set).
  ZOTJubExprComponent(const ZOTIJubType_var& type, const ZOTUnicodeString& name);

  ZOTIJubType_var Type() override { return type_; }
  // What Type() answers, without a reference of its own.
  const ZOTIJubType_var& HeldType() const { return type_; }
  ZOTUnicodeString Name() override { return name_; }
  void Rename(const ZOTUnicodeString& name) override { name_ = name; }
  // Replaces the type handle (the type of a light formula's argument, settled by its uses).
  void SetType(const ZOTIJubType_var& type) { type_ = type; }
  // "<", the type's name, ">", a blank and the name.
  virtual ZOTUnicodeString Identify();
  // "<", the type's name, ">".
  ZOTUnicodeString IdtType();

protected:
  ~ZOTJubExprComponent() override = default;
  ZOTJubExprComponent(const ZOTJubExprComponent&) = default;

private:
  ZOTUnicodeString name_;
  ZOTIJubType_var type_;
};

// "<", the name of type (empty for a null type), ">".
ZOTUnicodeString ZOTJubTypeIdentification(const ZOTIJubType_var& type);
