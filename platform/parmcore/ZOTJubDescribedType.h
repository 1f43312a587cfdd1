// ZOTJubDescribedType: a type that describes the attributes of its objects (answers
// ZOTIAttributesDescription). ZOTJubHostInstance.h gives the objects a host makes of it.
//
// The type dictionary makes a described type of every type created with attribute descriptions
// and of every type whose parent is a described type, so a subtype describes its own attributes
// first, then those of its parents. An attribute redeclared by a subtype hides the parent's.
#pragma once

#include "ZOTIAttributesDescription.h"
#include "ZOTJubType.h"

#include <initializer_list>
#include <vector>

class ZOTJubDescribedType : public ZOTJubTypeImpl, public ZOTIAttributesDescription {
  ZOT_DECLARE_CLASS(ZOTJubDescribedType);
  // attributes may be null (no attribute of its own).
  ZOTJubDescribedType(const ZOTUnicodeString& name, const ZOTUnicodeString& displayName, ZOTJubTypeImpl* parent,
                      ZOTJubValueKind kind, const ZOTVar<ZOTJubAttributeInfosList>& attributes);

  // ZOTIAttributesDescription
  HRESULT List(ZOTListValZOTAttributeInfos* list, int inherited) override;
  HRESULT FindByName(const ZOTUnicodeString& name, ZOTAttributeInfos*& infos) override;
  HRESULT FindByNLSName(const ZOTUnicodeString& nlsName, ZOTAttributeInfos*& infos) override;
  // The description of that name, own then inherited, without a copy; null when there is none.
  const ZOTAttributeInfos* Described(const ZOTUnicodeString& name) const { return Find(name, false); }

  // The described type behind a type handle, null when it describes no attributes.
  static ZOTJubDescribedType* From(const ZOTBaseUnknown* type);
  // For hosts: the type name under parent (Feature when null) with these attributes (flags 0,
  // 0, 1), created in the type dictionary (or the type already of that name); null when the
  // dictionary refuses.
  struct AttributeDeclaration {
    ZOTIJubType_var type;
    ZOTUnicodeString name;
    ZOTUnicodeString displayName;
  };
  static ZOTIJubType_var Declare(const ZOTUnicodeString& name, const ZOTIJubType_var& parent,
                                 std::initializer_list<AttributeDeclaration> attributes);
  static ZOTIJubType_var Declare(const ZOTUnicodeString& name, const ZOTIJubType_var& parent,
                                 const std::vector<AttributeDeclaration>& attributes);
  // The same with whole descriptions (defaults, computed and writable marks, accepted values).
  static ZOTIJubType_var Declare(const ZOTUnicodeString& name, const ZOTIJubType_var& parent,
                                 const ZOTListValZOTAttributeInfos& attributes);

protected:
  ~ZOTJubDescribedType() override = default;

private:
  // The first description, own then inherited, whose name (or display name) is wanted.
  const ZOTAttributeInfos* Find(const ZOTUnicodeString& wanted, bool byDisplayName) const;
  const ZOTListValZOTAttributeInfos& Own() const;
};
