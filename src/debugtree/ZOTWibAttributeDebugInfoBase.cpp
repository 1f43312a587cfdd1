// What every attribute record has: its names and meta infos, its identifier, its tests on the
// live object, the viewer's expanded paths.
#include "ZOTWibAttributeDebugInfo.h"

#include "ZOTIJubObjectAttributes.h"
#include "ZOTIJubParm.h"
#include "ZOTWibDebugTreeServices.h"

// Fills a record from a live object, from given fields or from a document element, and lets it be
// compared and copied. Name, type and meta infos are stored in the record, while the tests for
// children and editing go back to the linked object at each call. The kinds take part through
// virtual methods: copying the pertinent information relies on their CalculateInternalDID and
// HasChildren.
ZOT_DEFINE_CLASS(ZOTWibAttributeDebugInfoBase, ZOTMetaClass::Implementation,
                 ZOTWibDebugTreeLiveConnexion::MetaObject(), "ZOTNull", "ZOTFormulary")

ZOTWibAttributeDebugInfoBase::ZOTWibAttributeDebugInfoBase(const ZOTBaseUnknown_var& value,
                                                           const ZOTBaseUnknown_var& parent, InternalType internalType)
    : ZOTWibDebugTreeLiveConnexion(value.get()), internalType_(internalType), parent_(parent.get()) {
  if (!value) return;
  // The order decides for an object that answers to several interfaces: one that is both a
  // parameter and an instance is described as a parameter.
  if (ZOTIJubParm_var parm = ZOTIJubParm_var(value)) {
    name_ = parm->RelativeName(ZOTIParmPublisher_var(parent));
    ZOTIJubType_var type = parm->Type();
    type_ = type ? type->Name() : ZOTUnicodeString();
    SetMetaInfo("Icon", ZOTWibDebugTreeServices::GetIconName(parm));
  } else if (ZOTIInstance_var instance = ZOTIInstance_var(value)) {
    name_ = instance->GetLogicalName();
    ZOTIType_var type = instance->Type();
    type_ = type ? type->Name() : ZOTUnicodeString();
  } else {
    // These two tests are independent, so one object can supply both a name and a type; what it
    // does not supply stays empty.
    if (ZOTIAlias_var alias = ZOTIAlias_var(value)) name_ = alias->GetAlias();
    if (ZOTIType_var type = ZOTIType_var(value)) type_ = type->Name();
  }
}

ZOTWibAttributeDebugInfoBase::ZOTWibAttributeDebugInfoBase(const ZOTUnicodeString& name,
                                                           const ZOTBaseUnknown_var& element,
                                                           const ZOTUnicodeString& type, IOTYPE ioType,
                                                           const ZOTBaseUnknown_var& parent, InternalType internalType)
    : internalType_(internalType) {
  // SetAll is virtual, and the qualified call names the version that runs while the base is being
  // built, before the derived part exists.
  ZOTWibAttributeDebugInfoBase::SetAll(name, element, type, ioType, parent);
}

ZOTWibAttributeDebugInfoBase::ZOTWibAttributeDebugInfoBase(ZOTWibFromDOMNode, const ZOTIDOMNode_var& node,
                                                           const ZOTBaseUnknown_var& parent, InternalType internalType)
    : internalType_(internalType), parent_(parent.get()) {
  ZOTIDOMElement_var element(node);
  if (!element) return;
  name_ = element->GetAttribute("Name");
  type_ = element->GetAttribute("Type");
  const ZOTUnicodeString icon = element->GetAttribute("Icon");
  if (!icon.IsEmpty()) SetMetaInfo("Icon", icon);
}

// ZOTBaseUnknown can be initialized here only because it is a virtual base. The members are listed
// by hand, so a new one must be added both here and in the assignment.
ZOTWibAttributeDebugInfoBase::ZOTWibAttributeDebugInfoBase(const ZOTWibAttributeDebugInfoBase& other)
    : ZOTBaseUnknown(other),
      ZOTWibDebugTreeLiveConnexion(other),
      name_(other.name_),
      type_(other.type_),
      internalType_(other.internalType_),
      metaInfos_(other.metaInfos_),
      ioType_(other.ioType_),
      did_(other.did_),
      parent_(other.parent_),
      const_(other.const_),
      return_(other.return_),
      expanded_(other.expanded_),
      hasChildren_(other.hasChildren_) {}

// The target keeps its own expanded paths, whereas a newly copied record starts with none.
ZOTWibAttributeDebugInfoBase& ZOTWibAttributeDebugInfoBase::operator=(const ZOTWibAttributeDebugInfoBase& other) {
  if (this == &other) return *this;
  ZOTWibDebugTreeLiveConnexion::operator=(other);
  name_ = other.name_;
  type_ = other.type_;
  internalType_ = other.internalType_;
  metaInfos_ = other.metaInfos_;
  ioType_ = other.ioType_;
  did_ = other.did_;
  parent_ = other.parent_;
  const_ = other.const_;
  return_ = other.return_;
  expanded_ = other.expanded_;
  hasChildren_ = other.hasChildren_;
  return *this;
}

// The kind, meta infos, identifier and flags are left as they were, so a reused record carries
// them over.
void ZOTWibAttributeDebugInfoBase::SetAll(const ZOTUnicodeString& name, const ZOTBaseUnknown_var& element,
                                          const ZOTUnicodeString& type, IOTYPE ioType,
                                          const ZOTBaseUnknown_var& parent) {
  name_ = name;
  SetConnectedElement(element.get());
  type_ = type;
  ioType_ = ioType;
  parent_ = parent.get();
}

ZOTUnicodeString ZOTWibAttributeDebugInfoBase::GetMetaInfo(const ZOTUnicodeString& key) const {
  const ZOTUnicodeString* value = metaInfos_.Locate(key);
  return value ? *value : ZOTUnicodeString();
}

// The direction matters, since only the keys of other are visited. If this record has "Icon" and
// "AuxName" and other has the same "Icon" alone, the answer is 1; asked the other way round it is
// 0, because the absent "AuxName" reads as "".
unsigned char ZOTWibAttributeDebugInfoBase::IsEqual(const ZOTWibAttributeDebugInfoBase* other) const {
  if (!other || name_ != other->name_ || type_ != other->type_ || internalType_ != other->internalType_ ||
      ioType_ != other->ioType_)
    return 0;
  for (int i = 1; i <= other->metaInfos_.Size(); ++i)
    if (GetMetaInfo(other->metaInfos_.KeyAt(i)) != other->metaInfos_.ValueAt(i)) return 0;
  return 1;
}

unsigned char ZOTWibAttributeDebugInfoBase::HasChildren() {
  return ZOTWibDebugTreeServices::HasElementChildren(GetConnectedElement());
}

unsigned char ZOTWibAttributeDebugInfoBase::IsParamEditable() {
  // An object that is not a parameter gives a null parm here and is reported as not editable, as
  // is a parameter without a type below.
  ZOTIJubParm_var parm(GetConnectedElement());
  if (!parm || parm->IsReadOnly()) return 0;
  ZOTIJubType_var type = parm->Type();
  return type && (type->IsStringType() || type->IsIntegerType() || type->IsaKindOf(ZOTUnicodeString("Real")));
}

void ZOTWibAttributeDebugInfoBase::AddExpandedPath(const ZOTUnicodeString& path) {
  // The loop below runs backwards so that a removal does not shift the positions still to be
  // visited. With "a", "b" and a new "a", position 3 finds its value at 1 and goes.
  expandedPaths_.Append(path);
  // The duplicates go, the first of each staying where it was.
  for (int i = expandedPaths_.Size(); i >= 1; --i)
    if (expandedPaths_.Locate(expandedPaths_[i]) < i) expandedPaths_.RemovePosition(i);
}

void ZOTWibAttributeDebugInfoBase::RemoveExpandedPath(const ZOTUnicodeString& path) {
  // The removal is repeated until it reports nothing removed, so no equal path stays behind.
  while (expandedPaths_.RemoveValue(path)) {
  }
}

void ZOTWibAttributeDebugInfoBase::CopyPertinentInformation(ZOTWibAttributeDebugInfoBase* other) {
  if (!other) return;
  // The name is set first because the identifier computed next takes its OPT from it. It is
  // written directly, not through SetName, which the pointer kind overrides to rename its pointed
  // record.
  name_ = other->GetName();
  CalculateInternalDID(other->GetDID());
  expanded_ = other->expanded_;
  // This stores the answer of other's own HasChildren, which a list overrides, and not its stored
  // flag.
  hasChildren_ = other->HasChildren();
}

ZOTWibAttributeDebugInfoBase::InternalType ZOTWibAttributeDebugInfoBase::GetTypeForObject(
    const ZOTBaseUnknown_var& object) {
  if (!object) return E_TYPENONE;
  // The list test comes before the parameter test, so an object that answers as both is recorded
  // as a list.
  if (ZOTIList_var(object)) return E_TYPELIST;
  if (ZOTIJubParm_var parm = ZOTIJubParm_var(object)) {
    ZOTIJubType_var type = parm->Type();
    return type && type->Name() == "Pointer" ? E_TYPEPOINTER : E_TYPEVALUE;
  }
  return object->GetImpl(1)->IsAKindOf("ObjectType") ? E_TYPEPOINTER : E_TYPEVALUE;
}
