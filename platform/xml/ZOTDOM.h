// The document model: building XML documents, writing them to text and reading them back.
//
//   ZOTIDOMNode                 a node of a document: its kind, name, text, children
//   ZOTIDOMNodeList             the children of a node, by index from 0
//   ZOTIDOMText                 a text node
//   ZOTIDOMElement              an element with its attributes
//   ZOTIDOMDocument             a document: makes its elements and text nodes, holds one root
//   ZOTIXMLDOMDocumentBuilder   makes documents, reads one from a SAX input source, writes a
//                               document or one of its nodes to text
//   CreateZOTIXMLDOMDocumentBuilder   the builder of this platform
//
// A node belongs to the document that made it and keeps that document alive. A node made but
// never appended is freed with its document. Nodes are never merged: a text node appended next
// to another stays a node of its own, and an empty text node is a child like any other.
//
// Writing gives UTF-8 text without an XML declaration and without any whitespace of its own;
// an element without children, or with only empty text nodes, is written as its start tag
// directly followed by its end tag ("<A></A>", never "<A/>").
//
// Reading keeps every text node, blank ones between elements included. Nothing in a text is
// ever loaded from the network or a file, no entity is expanded beyond the predefined ones and
// the character references, and a text with a document type declaration is refused.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTSAX.h"
#include "ZOTUnicodeString.h"

class ZOTIDOMNodeList;
class ZOTIDOMDocument;

class ZOTIDOMNode : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIDOMNode);
  // The kinds of nodes, numbered as the document model numbers them.
  enum NodeType {
    ELEMENT_NODE = 1,
    ATTRIBUTE_NODE = 2,
    TEXT_NODE = 3,
    CDATA_SECTION_NODE = 4,
    ENTITY_REFERENCE_NODE = 5,
    PROCESSING_INSTRUCTION_NODE = 7,
    COMMENT_NODE = 8,
    DOCUMENT_NODE = 9,
    OTHER_NODE = 12,
  };
  virtual NodeType GetNodeType() = 0;
  // The tag of an element, "#text" for a text node, "#document" for a document.
  virtual ZOTUnicodeString GetNodeName() = 0;
  // The text of a text, CDATA, comment or processing-instruction node; empty for the others.
  virtual ZOTUnicodeString GetNodeValue() = 0;
  virtual ZOTVar<ZOTIDOMNode> GetFirstChild() = 0;
  virtual ZOTVar<ZOTIDOMNodeList> GetChildNodes() = 0;
  virtual bool HasChildNodes() = 0;
  // Appends child as the last child of this node. E_INVALIDARG for a null child, one of another
  // document, this node or one of its ancestors; E_FAIL when this node takes no children (a
  // text node), or for a second element or a text under a document. A child that already has a
  // parent leaves it first.
  virtual HRESULT AppendChild(const ZOTVar<ZOTIDOMNode>& child) = 0;
};
ZOT_DEFINE_IID(ZOTIDOMNode, 0x5a4f5445, 0x0006, 0x0000, 0, 0, 0, 0, 0, 0, 0, 1)
using ZOTIDOMNode_var = ZOTVar<ZOTIDOMNode>;

class ZOTIDOMNodeList : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIDOMNodeList);
  virtual int GetLength() = 0;
  // The node at index (0 to GetLength() - 1), null elsewhere.
  virtual ZOTIDOMNode_var Item(int index) = 0;
};
ZOT_DEFINE_IID(ZOTIDOMNodeList, 0x5a4f5445, 0x0006, 0x0000, 0, 0, 0, 0, 0, 0, 0, 2)
using ZOTIDOMNodeList_var = ZOTVar<ZOTIDOMNodeList>;

class ZOTIDOMText : public ZOTIDOMNode {
public:
  ZOT_DECLARE_INTERFACE(ZOTIDOMText);
  virtual ZOTUnicodeString GetData() = 0;
};
ZOT_DEFINE_IID(ZOTIDOMText, 0x5a4f5445, 0x0006, 0x0000, 0, 0, 0, 0, 0, 0, 0, 3)
using ZOTIDOMText_var = ZOTVar<ZOTIDOMText>;

class ZOTIDOMElement : public ZOTIDOMNode {
public:
  ZOT_DECLARE_INTERFACE(ZOTIDOMElement);
  virtual ZOTUnicodeString GetTagName() = 0;
  // The value of the attribute, empty when the element has none.
  virtual ZOTUnicodeString GetAttribute(const ZOTUnicodeString& name) = 0;
  virtual bool HasAttribute(const ZOTUnicodeString& name) = 0;
  // Adds the attribute or replaces its value; E_INVALIDARG for a name that is not an XML name.
  virtual HRESULT SetAttribute(const ZOTUnicodeString& name, const ZOTUnicodeString& value) = 0;
};
ZOT_DEFINE_IID(ZOTIDOMElement, 0x5a4f5445, 0x0006, 0x0000, 0, 0, 0, 0, 0, 0, 0, 4)
using ZOTIDOMElement_var = ZOTVar<ZOTIDOMElement>;

class ZOTIDOMDocument : public ZOTIDOMNode {
public:
  ZOT_DECLARE_INTERFACE(ZOTIDOMDocument);
  // A new element of this document, not appended anywhere; E_INVALIDARG (and null) for a name
  // that is not an XML name.
  virtual HRESULT CreateElement(const ZOTUnicodeString& tagName, ZOTIDOMElement_var& element) = 0;
  // A new text node of this document holding text (which may be empty), not appended anywhere.
  virtual HRESULT CreateTextNode(const ZOTUnicodeString& text, ZOTIDOMText_var& node) = 0;
  // The root element, null while there is none.
  virtual ZOTIDOMElement_var GetDocumentElement() = 0;
};
ZOT_DEFINE_IID(ZOTIDOMDocument, 0x5a4f5445, 0x0006, 0x0000, 0, 0, 0, 0, 0, 0, 0, 5)
using ZOTIDOMDocument_var = ZOTVar<ZOTIDOMDocument>;

class ZOTIXMLDOMDocumentBuilder : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIXMLDOMDocumentBuilder);
  // A new empty document.
  virtual HRESULT CreateDocument(ZOTIDOMDocument_var& document) = 0;
  // The document read from source: S_OK; E_INVALIDARG without a source; E_FAIL (and null) for a
  // text that is empty, not well-formed or has a document type declaration.
  virtual HRESULT Parse(const ZOTISAXInputSource_var& source, ZOTIDOMDocument_var& document) = 0;
  // The text of a document, or of one node with its descendants; E_INVALIDARG for a null node.
  virtual HRESULT WriteToString(const ZOTIDOMNode_var& node, ZOTUnicodeString& text) = 0;
};
ZOT_DEFINE_IID(ZOTIXMLDOMDocumentBuilder, 0x5a4f5445, 0x0006, 0x0000, 0, 0, 0, 0, 0, 0, 0, 6)
using ZOTIXMLDOMDocumentBuilder_var = ZOTVar<ZOTIXMLDOMDocumentBuilder>;

// The document builder of this platform: S_OK with a new builder.
HRESULT CreateZOTIXMLDOMDocumentBuilder(ZOTIXMLDOMDocumentBuilder_var& builder);
