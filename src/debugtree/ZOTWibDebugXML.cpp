// The document model as the debug tree uses it.
#include "ZOTWibDebugXML.h"

// Makes text elements and parses text into documents for the debug tree, turning a failed HRESULT
// into a null handle or E_FAIL. The builder is made on the first request and kept for the process,
// so a creation that failed is not tried again. Parsing uses that builder; the element maker needs
// only the document it is given.
ZOTIXMLDOMDocumentBuilder_var ZOTWibDebugXMLBuilder() {
  static const ZOTIXMLDOMDocumentBuilder_var builder = [] {
    ZOTIXMLDOMDocumentBuilder_var made;
    CreateZOTIXMLDOMDocumentBuilder(made);
    return made;
  }();
  return builder;
}

ZOTIDOMElement_var ZOTWibAppendTextElement(const ZOTIDOMDocument_var& document, const ZOTIDOMNode_var& parent,
                                           const ZOTUnicodeString& tag, const ZOTUnicodeString& text) {
  if (!document) return nullptr;
  ZOTIDOMElement_var element;
  ZOTIDOMText_var node;
  // The parent is touched last, so a failure in these calls leaves it unchanged.
  if (FAILED(document->CreateElement(tag, element)) || FAILED(document->CreateTextNode(text, node)) ||
      FAILED(element->AppendChild(ZOTIDOMNode_var(node))))
    return nullptr;
  if (parent && FAILED(parent->AppendChild(ZOTIDOMNode_var(element)))) return nullptr;
  return element;
}

HRESULT ZOTWibParseDebugXML(const ZOTUnicodeString& text, ZOTIDOMDocument_var& document) {
  document = nullptr;
  ZOTIXMLDOMDocumentBuilder_var builder = ZOTWibDebugXMLBuilder();
  ZOTIXMLSAX2Factory_var factory;
  ZOTISAXInputSource_var source;
  // Held by reference until the function returns, so the bytes are still there when Parse reads
  // the source.
  const std::string& bytes = text.ConvertToUTF8();
  if (!builder || FAILED(CreateZOTIXMLSAX2Factory(factory, CLSID_XML4C_SAX)) ||
      FAILED(factory->CreateInputSource(bytes.data(), bytes.size(), "none", source)))
    return E_FAIL;
  return SUCCEEDED(builder->Parse(source, document)) && document ? S_OK : E_FAIL;
}
