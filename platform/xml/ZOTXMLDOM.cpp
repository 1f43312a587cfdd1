// The document model over libxml2's tree.
//
// A document object owns its xmlDoc; every node object holds a reference on its document and
// points into that tree. Nodes are linked by hand rather than with xmlAddChild, which merges a
// text node into a neighbouring one (and frees it under the object that holds it). The nodes a
// document made and that never got a parent are freed with it.
//
// Reading keeps the safety rules of the SAX reader: no network, no DTD loading, no entity
// substitution (only the predefined entities and character references are read), and a
// document type declaration stops the parse, so that no entity is ever declared at all.
#include "ZOTDOM.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <climits>
#include <mutex>
#include <string>
#include <vector>

namespace {

const xmlChar* X(const ZOTUnicodeString& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// A text libxml2 allocated, taken over and freed.
ZOTUnicodeString Take(xmlChar* s) {
  if (!s) return ZOTUnicodeString();
  ZOTUnicodeString text(reinterpret_cast<const char*>(s));
  xmlFree(s);
  return text;
}

bool IsName(const ZOTUnicodeString& name) { return !name.IsEmpty() && xmlValidateName(X(name), 0) == 0; }

void InitParser() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

class Document;

// What every node object knows: its document and its node of the tree.
class NodeCore {
public:
  NodeCore(Document* document, xmlNodePtr node) : document_(document), node_(node) {}
  virtual ~NodeCore() = default;
  Document* OwnerDocument() const { return document_; }
  xmlNodePtr Node() const { return node_; }

protected:
  Document* document_;
  xmlNodePtr node_;
};

ZOTIDOMNode_var Wrap(Document* document, xmlNodePtr node);

class Document : public ZOTIDOMDocument, public NodeCore {
public:
  // The document is told it is UTF-8, so that its writer keeps every character as it is rather
  // than writing the ones beyond ASCII as references.
  explicit Document(xmlDocPtr doc) : NodeCore(this, reinterpret_cast<xmlNodePtr>(doc)) {
    if (doc->encoding) xmlFree(const_cast<xmlChar*>(doc->encoding));
    doc->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));
  }
  xmlDocPtr Doc() const { return reinterpret_cast<xmlDocPtr>(node_); }
  // Remembers a node made by this document, to free it with the document unless it was linked.
  void Made(xmlNodePtr node) { made_.push_back(node); }

  NodeType GetNodeType() override { return DOCUMENT_NODE; }
  ZOTUnicodeString GetNodeName() override { return "#document"; }
  ZOTUnicodeString GetNodeValue() override { return ZOTUnicodeString(); }
  ZOTIDOMNode_var GetFirstChild() override { return Wrap(this, node_->children); }
  ZOTIDOMNodeList_var GetChildNodes() override;
  bool HasChildNodes() override { return node_->children != nullptr; }
  HRESULT AppendChild(const ZOTIDOMNode_var& child) override;

  HRESULT CreateElement(const ZOTUnicodeString& tagName, ZOTIDOMElement_var& element) override {
    element = nullptr;
    if (!IsName(tagName)) return E_INVALIDARG;
    xmlNodePtr node = xmlNewDocNode(Doc(), nullptr, X(tagName), nullptr);
    if (!node) return E_OUTOFMEMORY;
    Made(node);
    element = ZOTIDOMElement_var(Wrap(this, node));
    return S_OK;
  }
  HRESULT CreateTextNode(const ZOTUnicodeString& text, ZOTIDOMText_var& node) override {
    node = nullptr;
    xmlNodePtr made = xmlNewDocText(Doc(), X(text));
    if (!made) return E_OUTOFMEMORY;
    Made(made);
    node = ZOTIDOMText_var(Wrap(this, made));
    return S_OK;
  }
  ZOTIDOMElement_var GetDocumentElement() override { return ZOTIDOMElement_var(Wrap(this, xmlDocGetRootElement(Doc()))); }

protected:
  ~Document() override {
    // The unlinked roots first: the pointers of linked nodes die with the tree.
    std::vector<xmlNodePtr> unlinked;
    for (xmlNodePtr node : made_)
      if (!node->parent) unlinked.push_back(node);
    for (xmlNodePtr node : unlinked) xmlFreeNode(node);
    xmlFreeDoc(Doc());
  }

private:
  std::vector<xmlNodePtr> made_;
};

// The operations of ZOTIDOMNode for the nodes that are not the document.
template <class I>
class NodeOf : public I, public NodeCore {
public:
  NodeOf(Document* document, xmlNodePtr node) : NodeCore(document, node) { document_->AddRef(); }

  ZOTIDOMNode::NodeType GetNodeType() override {
    switch (node_->type) {
      case XML_ELEMENT_NODE: return ZOTIDOMNode::ELEMENT_NODE;
      case XML_TEXT_NODE: return ZOTIDOMNode::TEXT_NODE;
      case XML_CDATA_SECTION_NODE: return ZOTIDOMNode::CDATA_SECTION_NODE;
      case XML_ENTITY_REF_NODE: return ZOTIDOMNode::ENTITY_REFERENCE_NODE;
      case XML_PI_NODE: return ZOTIDOMNode::PROCESSING_INSTRUCTION_NODE;
      case XML_COMMENT_NODE: return ZOTIDOMNode::COMMENT_NODE;
      default: return ZOTIDOMNode::OTHER_NODE;
    }
  }
  ZOTUnicodeString GetNodeName() override {
    if (node_->type == XML_TEXT_NODE) return "#text";
    return node_->name ? ZOTUnicodeString(reinterpret_cast<const char*>(node_->name)) : ZOTUnicodeString();
  }
  ZOTUnicodeString GetNodeValue() override {
    switch (node_->type) {
      case XML_TEXT_NODE:
      case XML_CDATA_SECTION_NODE:
      case XML_COMMENT_NODE:
      case XML_PI_NODE: return node_->content ? ZOTUnicodeString(reinterpret_cast<const char*>(node_->content)) : ZOTUnicodeString();
      default: return ZOTUnicodeString();
    }
  }
  ZOTIDOMNode_var GetFirstChild() override { return Wrap(document_, node_->children); }
  ZOTIDOMNodeList_var GetChildNodes() override;
  bool HasChildNodes() override { return node_->type == XML_ELEMENT_NODE && node_->children != nullptr; }
  HRESULT AppendChild(const ZOTIDOMNode_var& child) override;

protected:
  ~NodeOf() override { document_->Release(); }
};

class Text : public NodeOf<ZOTIDOMText> {
public:
  using NodeOf::NodeOf;
  ZOTUnicodeString GetData() override { return GetNodeValue(); }
};

class Element : public NodeOf<ZOTIDOMElement> {
public:
  using NodeOf::NodeOf;
  ZOTUnicodeString GetTagName() override { return GetNodeName(); }
  ZOTUnicodeString GetAttribute(const ZOTUnicodeString& name) override { return Take(xmlGetProp(node_, X(name))); }
  bool HasAttribute(const ZOTUnicodeString& name) override { return xmlHasProp(node_, X(name)) != nullptr; }
  HRESULT SetAttribute(const ZOTUnicodeString& name, const ZOTUnicodeString& value) override {
    if (!IsName(name)) return E_INVALIDARG;
    return xmlSetProp(node_, X(name), X(value)) ? S_OK : E_OUTOFMEMORY;
  }
};

class OtherNode : public NodeOf<ZOTIDOMNode> {
public:
  using NodeOf::NodeOf;
};

class NodeList : public ZOTIDOMNodeList {
public:
  NodeList(Document* document, xmlNodePtr parent) : document_(document), parent_(parent) { document_->AddRef(); }
  int GetLength() override {
    int n = 0;
    for (xmlNodePtr c = parent_->children; c && n < INT_MAX; c = c->next) ++n;
    return n;
  }
  ZOTIDOMNode_var Item(int index) override {
    if (index < 0) return nullptr;
    xmlNodePtr c = parent_->children;
    for (int i = 0; c && i < index; ++i) c = c->next;
    return Wrap(document_, c);
  }

protected:
  ~NodeList() override { document_->Release(); }

private:
  Document* document_;
  xmlNodePtr parent_;
};

ZOTIDOMNode_var Wrap(Document* document, xmlNodePtr node) {
  if (!node) return nullptr;
  switch (node->type) {
    case XML_DOCUMENT_NODE: return ZOTIDOMNode_var(static_cast<ZOTIDOMDocument*>(document));
    case XML_ELEMENT_NODE: return ZOTIDOMNode_var(ZOTMakeNew<Element>(document, node).get());
    case XML_TEXT_NODE: return ZOTIDOMNode_var(ZOTMakeNew<Text>(document, node).get());
    default: return ZOTIDOMNode_var(ZOTMakeNew<OtherNode>(document, node).get());
  }
}

ZOTIDOMNodeList_var Document::GetChildNodes() { return ZOTIDOMNodeList_var(ZOTMakeNew<NodeList>(this, node_).get()); }

template <class I>
ZOTIDOMNodeList_var NodeOf<I>::GetChildNodes() {
  return ZOTIDOMNodeList_var(ZOTMakeNew<NodeList>(document_, node_).get());
}

// Links child as the last child of parent, after the checks of AppendChild.
HRESULT Link(Document* document, xmlNodePtr parent, const ZOTIDOMNode_var& child) {
  NodeCore* core = child ? ZOTDynamicCast<NodeCore>(child.get()) : nullptr;
  if (!core || core->OwnerDocument() != document) return E_INVALIDARG;
  xmlNodePtr node = core->Node();
  if (node->type == XML_DOCUMENT_NODE) return E_INVALIDARG;
  for (xmlNodePtr p = parent; p; p = p->parent)
    if (p == node) return E_INVALIDARG;
  if (parent->type == XML_DOCUMENT_NODE) {
    if (node->type != XML_ELEMENT_NODE || xmlDocGetRootElement(document->Doc())) return E_FAIL;
  } else if (parent->type != XML_ELEMENT_NODE) {
    return E_FAIL;
  }
  if (node->parent) xmlUnlinkNode(node);
  node->parent = parent;
  node->next = nullptr;
  node->prev = parent->last;
  if (parent->last) parent->last->next = node;
  else parent->children = node;
  parent->last = node;
  return S_OK;
}

HRESULT Document::AppendChild(const ZOTIDOMNode_var& child) { return Link(this, node_, child); }

template <class I>
HRESULT NodeOf<I>::AppendChild(const ZOTIDOMNode_var& child) {
  return Link(document_, node_, child);
}

// A document type declaration stops the parse: no entity of the text is ever declared.
struct ReadState {
  bool refused = false;
};

void RefuseDoctype(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
  static_cast<ReadState*>(ctxt->_private)->refused = true;
  xmlStopParser(ctxt);
}

void Silent(void*, xmlErrorPtr) {}

class Builder : public ZOTIXMLDOMDocumentBuilder {
public:
  HRESULT CreateDocument(ZOTIDOMDocument_var& document) override {
    document = nullptr;
    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (!doc) return E_OUTOFMEMORY;
    document = ZOTIDOMDocument_var(ZOTMakeNew<Document>(doc).get());
    return S_OK;
  }

  HRESULT Parse(const ZOTISAXInputSource_var& source, ZOTIDOMDocument_var& document) override {
    document = nullptr;
    if (!source) return E_INVALIDARG;
    const std::size_t size = source->GetSize();
    if (size == 0 || size > static_cast<std::size_t>(INT_MAX)) return E_FAIL;
    InitParser();
    xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(source->GetBytes(), static_cast<int>(size));
    if (!ctxt) return E_OUTOFMEMORY;
    xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    ReadState state;
    ctxt->_private = &state;
    ctxt->sax->internalSubset = RefuseDoctype;
    ctxt->sax->externalSubset = nullptr;
    ctxt->sax->serror = Silent;
    xmlParseDocument(ctxt);
    xmlDocPtr doc = ctxt->myDoc;
    ctxt->myDoc = nullptr;
    const bool ok = ctxt->wellFormed && !state.refused && doc;
    xmlFreeParserCtxt(ctxt);
    if (!ok) {
      if (doc) xmlFreeDoc(doc);
      return E_FAIL;
    }
    document = ZOTIDOMDocument_var(ZOTMakeNew<Document>(doc).get());
    return S_OK;
  }

  HRESULT WriteToString(const ZOTIDOMNode_var& node, ZOTUnicodeString& text) override {
    text = ZOTUnicodeString();
    NodeCore* core = node ? ZOTDynamicCast<NodeCore>(node.get()) : nullptr;
    if (!core) return E_INVALIDARG;
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer) return E_OUTOFMEMORY;
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_NO_EMPTY);
    if (!save) {
      xmlBufferFree(buffer);
      return E_OUTOFMEMORY;
    }
    // A document is written as its top-level nodes one after the other, with nothing between.
    xmlNodePtr n = core->Node();
    if (n->type == XML_DOCUMENT_NODE) {
      for (xmlNodePtr c = n->children; c; c = c->next) xmlSaveTree(save, c);
    } else {
      xmlSaveTree(save, n);
    }
    const bool failed = xmlSaveClose(save) < 0;
    if (!failed) text = ZOTUnicodeString(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                                         static_cast<std::size_t>(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    return failed ? E_FAIL : S_OK;
  }
};

}  // namespace

HRESULT CreateZOTIXMLDOMDocumentBuilder(ZOTIXMLDOMDocumentBuilder_var& builder) {
  InitParser();
  builder = ZOTIXMLDOMDocumentBuilder_var(ZOTMakeNew<Builder>().get());
  return S_OK;
}
