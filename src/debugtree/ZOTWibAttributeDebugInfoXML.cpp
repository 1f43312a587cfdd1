// Attribute records written to and read from the document model.
//
// Writing a record makes its "Attribute" element (in the given document under the given parent,
// or as the root of a new document whose text is returned), its "Value" and, for an expanded
// value or list record, the "childrens" of its live object. Without force only the children on
// the record's expanded paths are written: a child whose name is the head of a path is marked
// expanded and takes the rest of the path. With force every child of every written record is
// written; an object met again on the way down (objects that hold each other) is then written
// without its children, so that a forced write always ends.
#include "ZOTWibAttributeDebugInfo.h"

#include "ZOTWibDebugTreeIntrospection.h"
#include "ZOTWibDebugTreeServices.h"
#include "ZOTWibDebugXML.h"
#include "ZOTWibStringServices.h"

#include <algorithm>
#include <vector>

namespace {

const char* TrueFalse(unsigned char flag) { return flag ? "true" : "false"; }

// The objects whose children are being written, outermost first.
std::vector<const ZOTBaseUnknown*>& WriteChain() {
  thread_local std::vector<const ZOTBaseUnknown*> chain;
  return chain;
}

struct WriteEntry {
  explicit WriteEntry(const ZOTBaseUnknown* object) { WriteChain().push_back(object); }
  ~WriteEntry() { WriteChain().pop_back(); }
  WriteEntry(const WriteEntry&) = delete;
  WriteEntry& operator=(const WriteEntry&) = delete;
};

// The text of the first child node of node's first child node; "" when either is missing.
ZOTUnicodeString GrandchildText(const ZOTIDOMNode_var& node) {
  ZOTIDOMNode_var child = node ? node->GetFirstChild() : nullptr;
  ZOTIDOMNode_var grandchild = child ? child->GetFirstChild() : nullptr;
  return grandchild ? grandchild->GetNodeValue() : ZOTUnicodeString();
}

}  // namespace

// ---- the parts every kind writes ----

ZOTIDOMElement_var ZOTWibAttributeDebugInfoBase::WriteAttributeElement(ZOTIDOMDocument_var& document,
                                                                       const ZOTIDOMElement_var& parent,
                                                                       bool& madeDocument) {
  madeDocument = false;
  ZOTIDOMElement_var attribute;
  if (!document || !parent) {
    ZOTIXMLDOMDocumentBuilder_var builder = ZOTWibDebugXMLBuilder();
    document = nullptr;
    if (!builder || FAILED(builder->CreateDocument(document)) || FAILED(document->CreateElement("Attribute", attribute)) ||
        FAILED(document->AppendChild(ZOTIDOMNode_var(attribute))))
      return nullptr;
    madeDocument = true;
  } else if (FAILED(document->CreateElement("Attribute", attribute)) ||
             FAILED(parent->AppendChild(ZOTIDOMNode_var(attribute)))) {
    return nullptr;
  }
  const struct {
    const char* name;
    ZOTUnicodeString value;
  } attributes[] = {{"Name", GetName()},
                    {"Type", GetType()},
                    {"HasChildren", TrueFalse(HasChildren())},
                    {"IsExpanded", TrueFalse(IsExpanded())},
                    {"IsParamEditable", TrueFalse(IsParamEditable())},
                    {"ADID", GetDID().Serialize()}};
  for (const auto& a : attributes)
    if (FAILED(attribute->SetAttribute(a.name, a.value))) return nullptr;
  return attribute;
}

ZOTUnicodeString ZOTWibAttributeDebugInfoBase::DocumentText(const ZOTIDOMDocument_var& document, bool madeDocument) {
  ZOTUnicodeString text;
  ZOTIXMLDOMDocumentBuilder_var builder = ZOTWibDebugXMLBuilder();
  if (!madeDocument || !builder || FAILED(builder->WriteToString(ZOTIDOMNode_var(document), text)))
    return ZOTUnicodeString();
  return text;
}

void ZOTWibAttributeDebugInfoBase::SerializeChildren(const ZOTIDOMDocument_var& document,
                                                     const ZOTIDOMElement_var& element, const ZOTUnicodeString& path,
                                                     const unsigned char& force) {
  if (!document || !element || (!IsExpanded() && !force)) return;
  ZOTBaseUnknown_var live = GetConnectedElement();
  if (!live) return;
  const ZOTBaseUnknown* owner = ZOTWibChildrenOwner(live);
  if (force) {
    const auto& chain = WriteChain();
    if (std::find(chain.begin(), chain.end(), owner) != chain.end()) return;
  }
  WriteEntry entry(owner);
  ZOTListPtrZOTWibAttributeDebugInfoBase children = ZOTWibDebugTreeServices::GetChildrenOfElement(live, path);
  ZOTIDOMElement_var childrens;
  const bool made = SUCCEEDED(document->CreateElement("childrens", childrens));
  for (ZOTWibAttributeDebugInfoBase* child : children) {
    if (made && child) {
      if (!force) {
        for (const ZOTUnicodeString& expanded : GetExpandedPaths()) {
          ZOTUnicodeString head, rest;
          ZOTWibStringServices::SplitAtString(expanded, "->", 1, head, rest);
          if (head != child->GetName()) continue;
          child->SetExpanded(1);
          child->AddExpandedPath(rest);
        }
      }
      child->Serialize(document, childrens, ZOTUnicodeString(), force);
    }
    if (child) child->Release();
  }
  if (made) element->AppendChild(ZOTIDOMNode_var(childrens));
}

// ---- the kinds' writers ----

ZOTUnicodeString ZOTWibAttributeDebugInfoBase::SerializeWithText(const ZOTIDOMDocument_var& document,
                                                                 const ZOTIDOMElement_var& parent,
                                                                 const ZOTUnicodeString& value,
                                                                 const ZOTUnicodeString& childrenPath,
                                                                 const unsigned char& force) {
  ZOTIDOMDocument_var into = document;
  bool made = false;
  ZOTIDOMElement_var attribute = WriteAttributeElement(into, parent, made);
  if (!attribute || !ZOTWibAppendTextElement(into, ZOTIDOMNode_var(attribute), "Value", value))
    return ZOTUnicodeString();
  SerializeChildren(into, attribute, childrenPath, force);
  return DocumentText(into, made);
}

ZOTUnicodeString ZOTWibAttributeDebugInfoValue::Serialize(const ZOTIDOMDocument_var& document,
                                                          const ZOTIDOMElement_var& parent,
                                                          const ZOTUnicodeString& path, const unsigned char& force) {
  return SerializeWithText(document, parent, GetValue(), path, force);
}

// The value is the live item count between "<" and ">"; the items are named after the list
// unless a path is given.
ZOTUnicodeString ZOTWibAttributeDebugInfoList::Serialize(const ZOTIDOMDocument_var& document,
                                                         const ZOTIDOMElement_var& parent,
                                                         const ZOTUnicodeString& path, const unsigned char& force) {
  const ZOTUnicodeString count = "<" + ZOTUnicodeString::BuildFromNum(GetNbChildren()) + ">";
  return SerializeWithText(document, parent, count, path.IsEmpty() ? GetName() : path, force);
}

ZOTUnicodeString ZOTWibAttributeDebugInfoPointer::Serialize(const ZOTIDOMDocument_var& document,
                                                            const ZOTIDOMElement_var& parent,
                                                            const ZOTUnicodeString& path,
                                                            const unsigned char& force) {
  if (!pointed_) return ZOTUnicodeString();
  ZOTIDOMDocument_var into = document;
  bool made = false;
  ZOTIDOMElement_var attribute = WriteAttributeElement(into, parent, made);
  ZOTIDOMElement_var value;
  if (!attribute || FAILED(into->CreateElement("Value", value)) ||
      FAILED(attribute->AppendChild(ZOTIDOMNode_var(value))))
    return ZOTUnicodeString();
  pointed_->Serialize(into, value, path, force);
  return DocumentText(into, made);
}

// ---- the kinds' readers ----

ZOTWibAttributeDebugInfoValue::ZOTWibAttributeDebugInfoValue(ZOTWibFromDOMNode, const ZOTIDOMNode_var& node,
                                                             const ZOTBaseUnknown_var& parent)
    : ZOTWibAttributeDebugInfoBase(ZOTWibFromDOMNode{}, node, parent, E_TYPEVALUE), value_(GrandchildText(node)) {}

ZOTWibAttributeDebugInfoPointer::ZOTWibAttributeDebugInfoPointer(ZOTWibFromDOMNode, const ZOTIDOMNode_var& node,
                                                                 const ZOTBaseUnknown_var& parent)
    : ZOTWibAttributeDebugInfoBase(ZOTWibFromDOMNode{}, node, parent, E_TYPEPOINTER) {
  ZOTIDOMNode_var value = node ? node->GetFirstChild() : nullptr;
  ZOTIDOMElement_var nested(value ? value->GetFirstChild() : nullptr);
  if (!nested) return;
  pointed_ = ZOTWibDebugTreeServices::GetAttributeFromXMLBasedOntype(ZOTIDOMNode_var(nested),
                                                                     nested->GetAttribute("InternalType"), parent);
  NamePointed();
}

ZOTWibAttributeDebugInfoList::ZOTWibAttributeDebugInfoList(ZOTWibFromDOMNode, const ZOTIDOMNode_var&,
                                                           const ZOTBaseUnknown_var& parent)
    : ZOTWibAttributeDebugInfoBase(ZOTUnicodeString(), nullptr, ZOTUnicodeString(), E_NOIO, parent, E_TYPENONE) {}
