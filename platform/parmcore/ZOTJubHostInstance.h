// ZOTJubHostInstance: an object of a host type as the language sees it: named, typed, and
// holding one parameter per attribute its type (or an extension the host adds) describes
// (ZOTJubDescribedType), which the attribute evaluation reads and writes through ZOTIInstance.
// ZOTJubAttributeParm is such an attribute parameter.
#pragma once

#include "ZOTIAttributesDescription.h"
#include "ZOTIJubNaming.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTJubParm.h"

#include <vector>

// The attribute parameters of a host instance: the host's stored parameters, not volatile
// (they read as values as every parameter does).
class ZOTJubAttributeParm : public ZOTJubParm {
  ZOT_DECLARE_CLASS(ZOTJubAttributeParm);
  ZOTJubAttributeParm(const ZOTIJubType_var& type, const ZOTUnicodeString& name);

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

  // The main type, then the extensions, in the order they were added.
  HRESULT ListSupportedTypes(std::vector<ZOTIType_var>& types) override;

  // Host side: the object also supports the extension type and holds an unset parameter for
  // each attribute it describes that the object has not yet. S_OK; S_FALSE when the object
  // supports it already (nothing changes); E_FAIL for no type.
  HRESULT AddExtension(const ZOTIType_var& extension);
  // Host side: the attribute's parameter, null when the type does not describe it.
  ZOTIJubParm_var Attribute(const ZOTUnicodeString& name) const;
  // Every attribute parameter, in the order the type describes them.
  const std::vector<ZOTIJubParm_var>& Attributes() const { return attributes_; }

protected:
  ~ZOTJubHostInstance() override = default;

private:
  void AddAttributesOf(const ZOTIType_var& type);

  ZOTUnicodeString name_;
  ZOTIType_var type_;
  AttributeMaker maker_;
  std::vector<ZOTIType_var> extensions_;
  std::vector<ZOTIJubParm_var> attributes_;
};
