// Two adapters that show something else as an instance:
//
//   ZOTJubTypeAsInstance      a type of the type dictionary as an instance of the type "Type":
//                             its alias is the type's name, "UserName" its display name, any
//                             other attribute the type's dynamic property of that name (its own
//                             or a parent's); it is read-only (every write E_FAIL)
//   ZOTPathElementAsInstance  any object as an instance of a given type, for path navigation;
//                             attributes read and written as the instance base does
//
// Both answer ZOTIInstance (and the type ZOTIAlias) through forwarding adapters. A null type
// given to either is a broken invariant.
#pragma once

#include "ZOTWibInstanceAdapter.h"

class ZOTJubTypeAsInstance : public ZOTWibInstanceAdapter {
  ZOT_DECLARE_CLASS(ZOTJubTypeAsInstance);
  explicit ZOTJubTypeAsInstance(const ZOTIType_var& type);
  ZOTJubTypeAsInstance(const ZOTJubTypeAsInstance&) = default;
  ZOTJubTypeAsInstance& operator=(const ZOTJubTypeAsInstance&) = default;

  // The dictionary's type "Type" (null when the dictionary has none), whatever type is shown.
  ZOTIType_var TypeInternal() override;
  HRESULT SetValueInternal(const ZOTUnicodeString&, const ZOTIValue_var&) override { return E_FAIL; }
  ZOTIValue_var GetValueInternal(const ZOTUnicodeString& name) override;
  int IsTypedByDiscipline() override { return 0; }
  ZOTUnicodeString GetAlias() { return type_->Name(); }
  void SetAlias(const ZOTUnicodeString&) {}
  const ZOTIType_var& ShownType() const { return type_; }

protected:
  ~ZOTJubTypeAsInstance() override = default;

private:
  ZOTIType_var type_;
};

class ZOTPathElementAsInstance : public ZOTWibInstanceAdapter {
  ZOT_DECLARE_CLASS(ZOTPathElementAsInstance);
  ZOTPathElementAsInstance(const ZOTBaseUnknown_var& object, const ZOTIType_var& type);

  ZOTIType_var TypeInternal() override { return type_; }
  int IsTypedByDiscipline() override { return 0; }
  const ZOTBaseUnknown_var& GetUnderlyingObject() const { return object_; }

protected:
  ~ZOTPathElementAsInstance() override = default;

private:
  ZOTBaseUnknown_var object_;
  ZOTIType_var type_;
};

// The object-modeler rows of the two adapters (once per process).
void ZOTJubRegisterTypeAsInstanceRows();
void ZOTJubRegisterPathElementRows();
