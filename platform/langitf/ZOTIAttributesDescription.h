// Attribute descriptions: what a type (or an object) tells of the attributes its objects carry.
//
//   ZOTAttributeInfos            one attribute: its type, its name, its name in the user's
//                                language (the display name), three flag bytes, the name of an
//                                access implementation (usually empty), a dynamic mark, and
//                                what a PLM type tells of it: a default value, whether it is
//                                computed or writable, and the values it accepts
//   ZOTListValZOTAttributeInfos  descriptions in declaration order
//   ZOTJubAttributeInfosList     the descriptions handed to the type dictionary with a new type
//                                (the attributes argument of CreateType)
//   ZOTIAttributesDescription    answered by a type that describes attributes: the type dictionary
//                                makes one of every type created with descriptions, and of every
//                                type whose parent answers it; such a type also describes the
//                                attributes it inherits
//
// A record handed out by FindByName or FindByNLSName is a new object owned by the caller.
#pragma once

#include "ZOTIType.h"
#include "ZOTMetaClass.h"

#include <vector>

struct ZOTAttributeInfos {
  ZOTIJubType_var type;
  ZOTUnicodeString name;
  ZOTUnicodeString displayName;
  unsigned char flags[3] = {0, 0, 0};
  ZOTUnicodeString access;
  // An attribute added to one object at run time rather than described by its type.
  bool dynamic = false;
  void SetDynamic(bool isDynamic) { dynamic = isDynamic; }
  bool IsDynamic() const { return dynamic; }

  // The default: a parameter of the attribute's type (it may be unset); null when none.
  ZOTBaseUnknown_var defaultValue;
  // A computed attribute is worked out by its type, never stored on an object.
  bool computed = false;
  bool writable = true;
  // The texts the attribute accepts; empty: any.
  std::vector<ZOTUnicodeString> authorized;
  // S_OK and the default, or E_FAIL and null when there is none.
  HRESULT GetDefaultValue(ZOTBaseUnknown_var& value) const {
    value = defaultValue;
    return defaultValue ? S_OK : E_FAIL;
  }
  bool IsComputed() const { return computed; }
  bool IsWritable() const { return writable; }
};

using ZOTListValZOTAttributeInfos = std::vector<ZOTAttributeInfos>;

class ZOTJubAttributeInfosList : public virtual ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTJubAttributeInfosList);
  ZOTJubAttributeInfosList() = default;
  // Appends an attribute with the flags 0, 0, 1 and no access implementation.
  void Add(const ZOTIJubType_var& type, const ZOTUnicodeString& name, const ZOTUnicodeString& displayName) {
    ZOTAttributeInfos infos;
    infos.type = type;
    infos.name = name;
    infos.displayName = displayName;
    infos.flags[2] = 1;
    items.push_back(infos);
  }
  void Add(const ZOTAttributeInfos& infos) { items.push_back(infos); }
  ZOTListValZOTAttributeInfos items;
protected:
  ~ZOTJubAttributeInfosList() override = default;
};

class ZOTIAttributesDescription : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIAttributesDescription);
  // Appends the descriptions to *list: the own ones in declaration order, then, with inherited
  // set, those of the parent types (nearest first). E_FAIL for a null list.
  virtual HRESULT List(ZOTListValZOTAttributeInfos* list, int inherited) = 0;
  // The attribute of that name (own first, then inherited): S_OK and a new record, or E_FAIL
  // and null. FindByNLSName looks the name up among the display names.
  virtual HRESULT FindByName(const ZOTUnicodeString& name, ZOTAttributeInfos*& infos) = 0;
  virtual HRESULT FindByNLSName(const ZOTUnicodeString& nlsName, ZOTAttributeInfos*& infos) = 0;
};
ZOT_DEFINE_IID(ZOTIAttributesDescription, 0x5a4f5445, 0x0311, 0x0000, 0, 0, 0, 0, 0, 0, 0, 6)
using ZOTIAttributesDescription_var = ZOTVar<ZOTIAttributesDescription>;
