// ZOTWibDebugTreeServices, attribute records: made for a value, the children of an element, the
// value at a path, records read back from XML.
#include "ZOTWibDebugTreeServices.h"

#include "ZOTIAttributesDescription.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTWibDebugTreeIntrospection.h"
#include "ZOTWibDebugXML.h"
#include "ZOTWibStringServices.h"

// ---- looking into an element ----

ZOTBaseUnknown_var ZOTWibDesignatedObject(const ZOTIJubParm_var& parm) {
  // A null parameter and a parameter without a value both give null, so callers need not test parm
  // first.
  ZOTIJubInst_var value = parm ? parm->Value() : nullptr;
  return value ? value->AsObject() : nullptr;
}

namespace {

// Both interfaces are required because the callers take the attribute names from the description
// and then read each value through ZOTIInstance. An object with only one of them counts as having
// no attributes to show.
bool IsDescribedInstance(const ZOTBaseUnknown_var& object) {
  return object && ZOTIInstance_var(object) && ZOTIAttributesDescription_var(object);
}

// The attribute descriptions of instance, its own and those it inherits alike.
ZOTListValZOTAttributeInfos DescriptionsOf(const ZOTBaseUnknown_var& instance) {
  // The description interface is used untested, so instance must already have passed
  // IsDescribedInstance, as any non-null result of ZOTWibInstanceLookedAt has.
  ZOTListValZOTAttributeInfos descriptions;
  ZOTIAttributesDescription_var(instance)->List(&descriptions, 0);
  return descriptions;
}

}  // namespace

// The element itself wins when it is a described instance. Only otherwise is it tried as a
// parameter, and the object it designates must then pass the same test. Null means there are no
// attributes to walk.
ZOTBaseUnknown_var ZOTWibInstanceLookedAt(const ZOTBaseUnknown_var& element) {
  if (IsDescribedInstance(element)) return element;
  ZOTIJubParm_var parm(element);
  if (!parm) return nullptr;
  ZOTBaseUnknown_var designated = ZOTWibDesignatedObject(parm);
  return IsDescribedInstance(designated) ? designated : nullptr;
}

// The list test comes first, so a list stands for itself even if it could also lead to an
// instance. Two plain parameters that designate the same described instance give the same pointer,
// that of the instance; an element with nothing to look into gives its own.
const ZOTBaseUnknown* ZOTWibChildrenOwner(const ZOTBaseUnknown_var& element) {
  if (!element) return nullptr;
  if (ZOTIList_var(element)) return element->GetImpl();
  ZOTBaseUnknown_var instance = ZOTWibInstanceLookedAt(element);
  return instance ? instance->GetImpl() : element->GetImpl();
}

// ---- records ----

ZOTWibAttributeDebugInfoBase_var ZOTWibDebugTreeServices::CreateAttInfo(const ZOTBaseUnknown_var& value,
                                                                        const ZOTBaseUnknown_var& parent) {
  ZOTWibAttributeDebugInfoBase* made = nullptr;
  switch (ZOTWibAttributeDebugInfoBase::GetTypeForObject(value)) {
    case ZOTWibAttributeDebugInfoBase::E_TYPEVALUE: made = new ZOTWibAttributeDebugInfoValue(value, parent); break;
    case ZOTWibAttributeDebugInfoBase::E_TYPEPOINTER: made = new ZOTWibAttributeDebugInfoPointer(value, parent); break;
    case ZOTWibAttributeDebugInfoBase::E_TYPELIST:
      made = new ZOTWibAttributeDebugInfoList(ZOTIList_var(value), parent);
      break;
    default: break;
  }
  // Adopt takes over the reference that comes with new. For a kind the switch makes no record for,
  // made is still null, so callers must test the result.
  return ZOTWibAttributeDebugInfoBase_var::Adopt(made);
}

// For a list the size alone decides. For an instance the walk stops at the first attribute that
// has a value; attributes without one do not count, just as GetChildrenOfElement leaves them out.
unsigned char ZOTWibDebugTreeServices::HasElementChildren(const ZOTBaseUnknown_var& element) {
  if (!element) return 0;
  if (ZOTIList_var list = ZOTIList_var(element)) return list->Size() > 0;
  ZOTBaseUnknown_var instance = ZOTWibInstanceLookedAt(element);
  if (!instance) return 0;
  ZOTIInstance_var attributes(instance);
  for (const ZOTAttributeInfos& description : DescriptionsOf(instance))
    if (attributes->GetValue(description.name)) return 1;
  return 0;
}

ZOTListPtrZOTWibAttributeDebugInfoBase ZOTWibDebugTreeServices::GetChildrenOfElement(const ZOTBaseUnknown_var& element,
                                                                                    const ZOTUnicodeString& path) {
  ZOTListPtrZOTWibAttributeDebugInfoBase children;
  if (!element) return children;
  ZOTIList_var list(element);
  if (list && ZOTIJubParm_var(element)) {
    ZOTUnicodeString first, second;
    ZOTWibStringServices::SplitAtString(path, "->", 2, first, second);
    const ZOTUnicodeString prefix = second.IsEmpty() ? path : path + "->" + second;
    // Positions start at 1 and go into the name unchanged. An item that is null or makes no record
    // is skipped without renumbering: if item 2 of 3 is null, the names end in [1] and [3], still
    // the real positions.
    for (int i = 1; i <= list->Size(); ++i) {
      ZOTBaseUnknown_var item = list->Item(i);
      ZOTWibAttributeDebugInfoBase_var record = item ? CreateAttInfo(item, element) : nullptr;
      if (!record) continue;
      record->SetName(prefix + "[" + ZOTUnicodeString::BuildFromNum(i) + "]");
      // The list holds plain pointers, so Detach passes the record's reference on with it, and
      // whoever receives the list has to release each entry.
      children.Append(record.Detach());
    }
    return children;
  }
  ZOTBaseUnknown_var instance = ZOTWibInstanceLookedAt(element);
  if (!instance) return children;
  // The arrow is added only after a non-empty path: "Pad" and a relative name "Length" give
  // "Pad->Length", while an empty path gives just "Length".
  const ZOTUnicodeString prefix = path.IsEmpty() ? ZOTUnicodeString() : path + "->";
  // Names relative to the object looked at; to none when the element is that object.
  const ZOTIParmPublisher_var publisher =
      instance->GetImpl() == element->GetImpl() ? nullptr : ZOTIParmPublisher_var(instance);
  ZOTIInstance_var attributes(instance);
  for (const ZOTAttributeInfos& description : DescriptionsOf(instance)) {
    ZOTBaseUnknown_var value(attributes->GetValue(description.name));
    ZOTWibAttributeDebugInfoBase_var record = value ? CreateAttInfo(value, element) : nullptr;
    if (!record) continue;
    // The local value goes at the end of each turn, so the record is given a strong reference of
    // its own before it is handed out.
    record->SetStrongReference(value);
    if (ZOTIJubParm_var parm = ZOTIJubParm_var(value)) record->SetName(prefix + parm->RelativeName(publisher));
    children.Append(record.Detach());
  }
  return children;
}

ZOTWibAttributeDebugInfoBase_var ZOTWibDebugTreeServices::GetSpecificAttribute(const ZOTBaseUnknown_var& element,
                                                                               const ZOTUnicodeString& path) {
  if (!element) return nullptr;
  ZOTUnicodeString head, rest;
  ZOTWibStringServices::SplitAtString(path, "->", 1, head, rest);
  // A list is addressed by position and never searched by name. A head without an index (-1) or
  // past the size gives null.
  if (ZOTIList_var list = ZOTIList_var(element)) {
    const int index = ZOTWibStringServices::GetListIndex(head);
    ZOTBaseUnknown_var item = index != -1 && index <= list->Size() ? list->Item(index) : nullptr;
    if (!item) return nullptr;
    // The path is used up one step per call. When this was the last step the record gets the list
    // as its parent; otherwise the item becomes the element for the rest.
    return rest.IsEmpty() ? CreateAttInfo(item, element) : GetSpecificAttribute(item, rest);
  }
  ZOTBaseUnknown_var instance = ZOTWibInstanceLookedAt(element);
  if (!instance) return nullptr;
  const ZOTIParmPublisher_var publisher(instance);
  ZOTIInstance_var attributes(instance);
  for (const ZOTAttributeInfos& description : DescriptionsOf(instance)) {
    ZOTBaseUnknown_var value(attributes->GetValue(description.name));
    if (!value) return nullptr;
    ZOTIJubParm_var parm(value);
    // Names come from the parameter interface, so a value that is no parameter cannot be matched.
    // For "Pad->Length" the head "Pad" is matched here, then the call below looks for "Length" in
    // the value found.
    if (!parm || parm->RelativeName(publisher) != head) continue;
    if (!rest.IsEmpty()) return GetSpecificAttribute(value, rest);
    ZOTWibAttributeDebugInfoBase_var record = CreateAttInfo(value, element);
    if (record) record->SetStrongReference(value);
    return record;
  }
  return nullptr;
}

// ---- records read back ----

ZOTWibAttributeDebugInfoBase_var ZOTWibDebugTreeServices::GetAttributeFromXMLBasedOntype(
    const ZOTIDOMNode_var& node, const ZOTUnicodeString& internalType, const ZOTBaseUnknown_var& parent) {
  ZOTWibAttributeDebugInfoBase* made = nullptr;
  // The type is matched as exact text against the three record kinds; any other text, an empty one
  // included, leaves made null and yields a null record.
  if (internalType == "E_TYPEVALUE") made = new ZOTWibAttributeDebugInfoValue(ZOTWibFromDOMNode{}, node, parent);
  else if (internalType == "E_TYPEPOINTER") made = new ZOTWibAttributeDebugInfoPointer(ZOTWibFromDOMNode{}, node, parent);
  else if (internalType == "E_TYPELIST") made = new ZOTWibAttributeDebugInfoList(ZOTWibFromDOMNode{}, node, parent);
  return ZOTWibAttributeDebugInfoBase_var::Adopt(made);
}

ZOTWibAttributeDebugInfoBase_var ZOTWibDebugTreeServices::GetAttributeFromXML(const ZOTUnicodeString& xml,
                                                                              ZOTUnicodeString& adid) {
  ZOTIDOMDocument_var document;
  if (FAILED(ZOTWibParseDebugXML(xml, document))) return nullptr;
  ZOTIDOMElement_var root = document->GetDocumentElement();
  if (!root) return nullptr;
  // adid is written before the record is made, so it is set even when the type is unknown and null
  // is returned. If parsing fails or there is no root, the caller's adid stays untouched.
  adid = root->GetAttribute("ADID");
  ZOTWibAttributeDebugInfoBase_var record =
      GetAttributeFromXMLBasedOntype(ZOTIDOMNode_var(root), root->GetAttribute("InternalType"), nullptr);
  if (record) record->SetMetaInfo("Icon", root->GetAttribute("Icon"));
  return record;
}
