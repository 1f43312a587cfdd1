// ZOTJubHostInstance: an object of a host type as the language sees it: named, typed, and
// holding one parameter per attribute its type describes (ZOTJubDescribedType), which the
// attribute evaluation reads and writes through ZOTIInstance. ZOTJubAttributeParm is such an
// attribute parameter: it also reads as a value (ZOTIValue: the value it holds).
#pragma once

#include "ZOTIAttributesDescription.h"
#include "ZOTIJubNaming.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTJubParm.h"

#include <vector>

// The attribute parameters of a host instance read as values too (ZOTIValue: the value they
// hold; the switches and the text are the parameter's). They are the host's stored parameters:
// not volatile.
class ZOTJubAttributeParm : public ZOTJubParm, public ZOTIValue {
  ZOT_DECLARE_CLASS(ZOTJubAttributeParm);
  ZOTJubAttributeParm(const ZOTIJubType_var& type, const ZOTUnicodeString& name);

  ZOTJubValueKind Kind() const override;
  int AsInteger() const override;
  double AsReal() const override;
  ZOTUnicodeString AsString() const override;
  ZOTJub::Boolean AsBoolean() const override;
  ZOTBaseUnknown_var AsObject() const override;
  ZOTJub::Boolean IsSet() const override { return ZOTJubParm::IsSet(); }
  void Unset() override { ZOTJubParm::Unset(); }
  ZOTJub::Boolean IsReadOnly() const override { return ZOTJub::FromBool(UserAccess() == ReadOnly); }
  void SetReadOnly(ZOTJub::Boolean readOnly) override { SetUserAccess(readOnly ? ReadOnly : ReadWrite); }
  ZOTJub::Boolean IsConst() const override { return ZOTJubParm::IsConst(); }
  void SetConst(ZOTJub::Boolean isConst) override { ZOTJubParm::SetConst(isConst); }
  ZOTUnicodeString Show() const override { return ZOTJubParm::Show(); }
  long long AsTime() const override;
  ZOTJub::Boolean IsEqual(const ZOTIValue* other) const override;

protected:
  ~ZOTJubAttributeParm() override = default;
};

class ZOTJubHostInstance : public ZOTIJubObject, public ZOTIAlias, public ZOTIInstance {
  ZOT_DECLARE_CLASS(ZOTJubHostInstance);
  // Makes the parameter of one described attribute; it must also answer ZOTIValue.
  using AttributeMaker = ZOTIJubParm_var (*)(const ZOTAttributeInfos& infos);
  // One unset attribute parameter per attribute the type describes (own and inherited, a
  // hidden one once); a type that describes none gives an object without attributes. The
  // parameters are ZOTJubAttributeParm, or what maker makes (a null answer: the plain one).
  ZOTJubHostInstance(const ZOTUnicodeString& name, const ZOTIType_var& type, AttributeMaker maker = nullptr);

  // ZOTIJubObject, ZOTIAlias: the name.
  ZOTUnicodeString Name() const override { return name_; }
  ZOTUnicodeString GetAlias() override { return name_; }
  // ZOTIInstance
  ZOTIType_var Type() override { return type_; }
  ZOTIValue_var GetValue(const ZOTUnicodeString& name) override;
  // Valuates the attribute with the value (a value of the language, or a parameter's value);
  // E_FAIL for an attribute the type does not describe or a value that does not read as one.
  HRESULT SetValue(const ZOTUnicodeString& name, const ZOTIValue_var& value) override;

  // Host side: the attribute's parameter, null when the type does not describe it.
  ZOTIJubParm_var Attribute(const ZOTUnicodeString& name) const;

protected:
  ~ZOTJubHostInstance() override = default;

private:
  ZOTUnicodeString name_;
  ZOTIType_var type_;
  std::vector<ZOTIJubParm_var> attributes_;
};
