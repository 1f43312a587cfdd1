// The reading of an index element's description, shared by the visitors of the type
// dictionary's index (ZOTJubDictIndexVisitor, ZOTJubDictionaryIndexVisitorFunctions).
//
//   ZOTJubIndexDocHandler          what both description handlers do: at the start of the
//                                  document the texts are emptied and visible is set; at each
//                                  element start the attributes "N", "VA", "F" and "Visible" are
//                                  read by index, a later element overwriting an earlier value
//   myDictIndexVisitorDocHandler   the handler of ZOTJubDictIndexVisitor
//   monDocHandler                  the handler of ZOTJubDictionaryIndexVisitorFunctions
//   ZOTJubParseIndexDescription    parses a description with a new handler of either class
//   ZOTJubIndexKindCode            the kind code of an "N" text
//
// Both handlers answer ZOTISAXContentHandler and ZOTISAXErrorHandler through forwarding
// adapters, rows of their classes entered on the first parse.
#pragma once

#include "ZOTJubDictionaryIndex.h"
#include "ZOTSAXDefaultHandler.h"

class ZOTJubIndexDocHandler : public ZOTSAXDefaultHandler {
public:
  HRESULT StartDocument() override;
  HRESULT StartElement(const ZOTUnicodeString& uri, const ZOTUnicodeString& localName, const ZOTUnicodeString& qName,
                       const ZOTISAXAttributes_var& attributes) override;

  ZOTUnicodeString kind_;           // "N"
  ZOTUnicodeString variableArgs_;   // "VA"
  ZOTUnicodeString f_;              // "F"
  bool visible_ = true;             // "Visible" other than "N"

protected:
  ~ZOTJubIndexDocHandler() override = default;
};

class myDictIndexVisitorDocHandler : public ZOTJubIndexDocHandler {
  ZOT_DECLARE_CLASS(myDictIndexVisitorDocHandler);
protected:
  ~myDictIndexVisitorDocHandler() override = default;
};

class monDocHandler : public ZOTJubIndexDocHandler {
  ZOT_DECLARE_CLASS(monDocHandler);
protected:
  ~monDocHandler() override = default;
};

// What a description says.
struct ZOTJubIndexDescription {
  ZOTUnicodeString kind, variableArgs, f;
  bool visible = true;
};

// Parses the description of element with a new handler of class Handler (myDictIndexVisitorDocHandler
// or monDocHandler). S_OK and what it says; a negative HRESULT when a step fails (no factory, no
// source, no reader, a feature, a handler that cannot be set, or a text that does not parse).
HRESULT ZOTJubParseIndexDescription(const ZOTJubDictionaryIndexElement& element, ZOTVar<ZOTJubIndexDocHandler> handler,
                                    ZOTJubIndexDescription& out);
template <class Handler>
HRESULT ZOTJubParseIndexDescription(const ZOTJubDictionaryIndexElement& element, ZOTJubIndexDescription& out) {
  return ZOTJubParseIndexDescription(element, ZOTVar<ZOTJubIndexDocHandler>(ZOTMakeNew<Handler>().get()), out);
}

// "F" 0, "M" 1, "A" 2, "O" 3, "E" 4, "S" 5; any other text 0.
int ZOTJubIndexKindCode(const ZOTUnicodeString& n);
