// ZOTJubTypeImpl: the platform's type object (answers ZOTIType and ZOTIJubType), and
// ZOTJubMagnitudeType, a type of magnitude values (answers ZOTIJubMagnitude as well).
//
// A type holds its parent by handle, so a chain stays alive as long as its most derived type.
#pragma once

#include "ZOTIJubMagnitude.h"
#include "ZOTITypeDictionary.h"
#include "ZOTMetaClass.h"

#include <vector>

// What the PLM typing knows of a type (ZOTJubPLMTyping.h reads it): whether it is a PLM type,
// and, for an extension, its kind, the discipline value it gives its objects, its
// sub-discipline mark and modeler type, the extensions it brings along, its nature and the
// types it may extend (none listed: any); the PLM naming of its objects, when it has one.
struct ZOTJubPLMMarks {
  enum ExtensionKind { NoExtension = 0, Deployment = 1, Applicative = 2, Customer = 3 };
  bool plm = false;
  ExtensionKind extension = NoExtension;
  ZOTUnicodeString discipline;
  bool subDiscipline = false;
  ZOTUnicodeString modelerType;
  std::vector<ZOTUnicodeString> related;
  int nature = 0;
  std::vector<ZOTUnicodeString> extends;
  // A type the vendor delivers, as opposed to one a customer made on it.
  bool delivered = false;
  bool named = false;
  ZOTUnicodeString prefix, interfix, suffix, separator;
};

class ZOTJubTypeImpl : public ZOTIType, public ZOTIJubType {
  ZOT_DECLARE_CLASS(ZOTJubTypeImpl);
  // predefinedId: the ZOTJubPredefinedType slot of a predefined type, -1 for the others.
  ZOTJubTypeImpl(const ZOTUnicodeString& name, const ZOTUnicodeString& displayName, ZOTJubTypeImpl* parent,
                 ZOTJubValueKind kind, int predefinedId = -1);

  // ZOTIType
  ZOTUnicodeString Name() const override { return name_; }
  ZOTUnicodeString DisplayName() const override { return displayName_.IsEmpty() ? name_ : displayName_; }
  HRESULT GetSuperType(ZOTIType_var& superType) const override;
  ZOTJub::Boolean IsaKindOfType(const ZOTIType* other) const override;
  ZOTJub::Boolean IsaKindOfName(const ZOTUnicodeString& typeName) const override;

  // ZOTIJubType
  using ZOTIJubType::IsaKindOf;
  using ZOTIJubType::Isa;
  using ZOTIType::IsaKindOfType;
  ZOTJub::Boolean IsaKindOf(const ZOTIJubType* other) const override;
  ZOTJub::Boolean IsaKindOf(const ZOTUnicodeString& typeName) const override { return IsaKindOfName(typeName); }
  ZOTJub::Boolean Isa(const ZOTIJubType* other) const override;
  ZOTIJubType_var SuperType() const override;
  ZOTJub::Boolean IsRootType() const override { return ZOTJub::FromBool(parent_.IsNull()); }
  ZOTJub::Boolean IsStringType() const override;
  ZOTJub::Boolean IsBooleanType() const override;
  ZOTJub::Boolean IsIntegerType() const override;
  ZOTJub::Boolean IsRealType() const override;
  ZOTIJubType_var ValueType() const override;
  ZOTJubValueKind ValueKind() const override { return kind_; }
  ZOTIJubMKSUnit_var GetMKSUnit() const override;
  std::vector<ZOTUnicodeString> EnumValues() const override { return enumValues_; }

  // Platform side
  // The name without a copy, for the tests of a type's name that every new term makes.
  const ZOTUnicodeString& NameRef() const { return name_; }
  ZOTJubTypeImpl* Parent() const { return parent_.get(); }
  int PredefinedId() const { return predefined_; }
  void SetEnumValues(std::vector<ZOTUnicodeString> values) { enumValues_ = std::move(values); }
  // 1-based rank of an enumeration value name, 0 when it is not one.
  int EnumRank(const ZOTUnicodeString& valueName) const;
  void SetInstantiate(ZOTJubInstantiateFunction fn) { instantiate_ = fn; }
  ZOTJubInstantiateFunction GetInstantiate() const { return instantiate_; }
  // The disciplines objects of the type may be given (those of the parents count too).
  void SetDisciplines(std::vector<ZOTUnicodeString> disciplines) { disciplines_ = std::move(disciplines); }
  const std::vector<ZOTUnicodeString>& Disciplines() const { return disciplines_; }
  void SetPLMMarks(ZOTJubPLMMarks marks) { plm_ = std::move(marks); }
  const ZOTJubPLMMarks& PLMMarks() const { return plm_; }
  void SetAttributes(const ZOTBaseUnknown_var& attributes) { attributes_ = attributes; }
  const ZOTBaseUnknown_var& GetAttributes() const { return attributes_; }
  // Where its objects live (ZOTJubTypeServices::GetLocation): 0 unless set.
  void SetLocation(int location) { location_ = location; }
  int Location() const { return location_; }

protected:
  ~ZOTJubTypeImpl() override = default;

private:
  ZOTUnicodeString name_, displayName_;
  ZOTVar<ZOTJubTypeImpl> parent_;
  ZOTJubValueKind kind_;
  int predefined_;
  std::vector<ZOTUnicodeString> enumValues_;
  ZOTJubInstantiateFunction instantiate_ = nullptr;
  std::vector<ZOTUnicodeString> disciplines_;
  ZOTJubPLMMarks plm_;
  ZOTBaseUnknown_var attributes_;
  int location_ = 0;
};
using ZOTJubTypeImpl_var = ZOTVar<ZOTJubTypeImpl>;

class ZOTJubMagnitudeType : public ZOTJubTypeImpl, public ZOTIJubMagnitude {
  ZOT_DECLARE_CLASS(ZOTJubMagnitudeType);
  // dimension: the base unit of the magnitude; ownUnit: the name of its own unit.
  ZOTJubMagnitudeType(const ZOTUnicodeString& name, ZOTJubTypeImpl* parent, const ZOTIJubMKSUnit_var& dimension,
                      const ZOTUnicodeString& ownUnit, int predefinedId = -1);

  ZOTUnicodeString Name() const override { return ZOTJubTypeImpl::Name(); }
  ZOTIJubMKSUnit_var GetMKSUnit() const override { return dimension_; }
  ZOTIJubUnit_var GetUnit() const override;
  ZOTIJubUnit_var GetUnitForScale(ZOTJubScale) const override { return GetUnit(); }
  std::vector<ZOTIJubUnit_var> ListUnits() const override;
  ZOTIJubUnit_var FindUnit(const ZOTUnicodeString& name) const override;
  ZOTJub::Boolean TextToValue(const ZOTUnicodeString& text, double& valueInBase) const override;
  ZOTUnicodeString ValueToText(double valueInBase, const ZOTIJubUnit* unit = nullptr) const override;

protected:
  ~ZOTJubMagnitudeType() override = default;

private:
  ZOTIJubMKSUnit_var dimension_;
  ZOTUnicodeString ownUnit_;
};

// The platform type behind a type handle (null when it is not one of this platform's).
ZOTJubTypeImpl* ZOTJubAsTypeImpl(const ZOTBaseUnknown* type);
// Makes an object of type through its instantiation function: E_NOTIMPL (object null) when the
// type has none.
HRESULT ZOTJubInstantiate(const ZOTIType_var& type, const ZOTIJubObject_var& father, const ZOTUnicodeString& name,
                          ZOTIJubObject_var& object);

// Reads a leading number of text, locale-independent: its value and the rest after blanks.
bool ZOTJubReadNumber(const ZOTUnicodeString& text, double& value, ZOTUnicodeString& rest);
