// The document model as the debug tree uses it: one builder for the process, the making of a
// "field" element holding one text node, and the reading of a text into a document (a SAX input
// source named "none" over the text's 8-bit form, read by the builder).
#pragma once

#include "ZOTDOM.h"

// The builder; null when the platform has none.
ZOTIXMLDOMDocumentBuilder_var ZOTWibDebugXMLBuilder();
// A new element tag of document holding one text node with text (an empty text gives an empty
// text node), appended to parent when parent is not null. Null on any failure.
ZOTIDOMElement_var ZOTWibAppendTextElement(const ZOTIDOMDocument_var& document, const ZOTIDOMNode_var& parent,
                                           const ZOTUnicodeString& tag, const ZOTUnicodeString& text);
// The document read from text: S_OK, or E_FAIL and null.
HRESULT ZOTWibParseDebugXML(const ZOTUnicodeString& text, ZOTIDOMDocument_var& document);
