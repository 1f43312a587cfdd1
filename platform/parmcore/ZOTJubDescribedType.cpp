// Described types: their own attribute descriptions, then their parents'.
#include "ZOTJubDescribedType.h"

#include "ZOTJubGlobalFunctions.h"
#include "ZOTParmDictionary.h"

// Keeps attribute descriptions on types and looks them up through the chain of parents. The
// Declare overloads pass their input on in fuller form until the last one wraps the descriptions
// in a list object and gives it to the type dictionary's CreateType. The constructor stores such a
// list as the type's attributes, Own reads it back, and Find and List climb to the parents through
// From, which gives null for a type that is not a described one.
ZOT_DEFINE_CLASS(ZOTJubAttributeInfosList, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull",
                 "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTJubDescribedType, ZOTMetaClass::Implementation, ZOTJubTypeImpl::MetaObject(), "ZOTNull",
                 "ZOTParmCore")

// ---- described types ----------------------------------------------------------------------------

ZOTJubDescribedType::ZOTJubDescribedType(const ZOTUnicodeString& name, const ZOTUnicodeString& displayName,
                                         ZOTJubTypeImpl* parent, ZOTJubValueKind kind,
                                         const ZOTVar<ZOTJubAttributeInfosList>& attributes)
    : ZOTJubTypeImpl(name, displayName, parent, kind) {
  SetAttributes(ZOTBaseUnknown_var(attributes.get()));
}

ZOTJubDescribedType* ZOTJubDescribedType::From(const ZOTBaseUnknown* type) {
  return dynamic_cast<ZOTJubDescribedType*>(ZOTJubAsTypeImpl(type));
}

ZOTIJubType_var ZOTJubDescribedType::Declare(const ZOTUnicodeString& name, const ZOTIJubType_var& parent,
                                             std::initializer_list<AttributeDeclaration> attributes) {
  // The conversion to a vector picks the next overload; passing the initializer list on unchanged
  // would call this same function again without end.
  return Declare(name, parent, std::vector<AttributeDeclaration>(attributes));
}

ZOTIJubType_var ZOTJubDescribedType::Declare(const ZOTUnicodeString& name, const ZOTIJubType_var& parent,
                                             const std::vector<AttributeDeclaration>& attributes) {
  ZOTListValZOTAttributeInfos described;
  for (const AttributeDeclaration& attribute : attributes) {
    ZOTAttributeInfos infos;
    infos.type = attribute.type;
    infos.name = attribute.name;
    infos.displayName = attribute.displayName;
    infos.flags[2] = 1;
    described.push_back(infos);
  }
  return Declare(name, parent, described);
}

ZOTIJubType_var ZOTJubDescribedType::Declare(const ZOTUnicodeString& name, const ZOTIJubType_var& parent,
                                             const ZOTListValZOTAttributeInfos& attributes) {
  auto list = ZOTMakeNew<ZOTJubAttributeInfosList>();
  for (const ZOTAttributeInfos& attribute : attributes) list->Add(attribute);
  ZOTIType_var under;
  under = parent ? parent : ZOTIJubType_var(ZOTParmDictionary::FeatureType);
  ZOTIType_var made;
  if (FAILED(ZOTGlobalFunctions::GetTypeDictionary()->CreateType(name, name, under, made,
                                                                ZOTBaseUnknown_var(list.get()), nullptr)))
    return nullptr;
  return ZOTIJubType_var(made);
}

const ZOTListValZOTAttributeInfos& ZOTJubDescribedType::Own() const {
  // Static because Own returns a reference, which must outlive the call when the type has no list.
  static const ZOTListValZOTAttributeInfos none;
  auto* list = dynamic_cast<ZOTJubAttributeInfosList*>(GetAttributes().get());
  return list ? list->items : none;
}

const ZOTAttributeInfos* ZOTJubDescribedType::Find(const ZOTUnicodeString& wanted, bool byDisplayName) const {
  // The climb ends at the first parent that From does not recognise, so descriptions above such a
  // gap are not seen. The pointer returned leads into the type's own list, not to a copy.
  for (const ZOTJubDescribedType* t = this; t; t = From(t->Parent()))
    for (const ZOTAttributeInfos& infos : t->Own())
      if ((byDisplayName ? infos.displayName : infos.name) == wanted) return &infos;
  return nullptr;
}

HRESULT ZOTJubDescribedType::List(ZOTListValZOTAttributeInfos* list, int inherited) {
  if (!list) return E_FAIL;
  // Entries are appended after what the list already holds, and redeclared names are not merged:
  // own Length, Width over inherited Width, Height gives Length, Width, Width, Height.
  for (const ZOTJubDescribedType* t = this; t; t = inherited ? From(t->Parent()) : nullptr)
    list->insert(list->end(), t->Own().begin(), t->Own().end());
  return S_OK;
}

HRESULT ZOTJubDescribedType::FindByName(const ZOTUnicodeString& name, ZOTAttributeInfos*& infos) {
  const ZOTAttributeInfos* found = Find(name, false);
  // The caller gets a new copy, so changing its name or flags does not alter the description the
  // type keeps; infos is null on failure.
  infos = found ? new ZOTAttributeInfos(*found) : nullptr;
  return found ? S_OK : E_FAIL;
}

HRESULT ZOTJubDescribedType::FindByNLSName(const ZOTUnicodeString& nlsName, ZOTAttributeInfos*& infos) {
  const ZOTAttributeInfos* found = Find(nlsName, true);
  infos = found ? new ZOTAttributeInfos(*found) : nullptr;
  return found ? S_OK : E_FAIL;
}
