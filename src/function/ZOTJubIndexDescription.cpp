// The description handlers of the index visitors and the parse of one description.
#include "ZOTJubIndexDescription.h"

#include "ZOTJubRegistration.h"

// Reads the XML description stored in an index element into a kind, two texts and a visibility
// flag. The adapter rows let each handler class answer the SAX content and error interfaces, and
// the parse attaches one handler object in both roles. The handler collects attribute values while
// the reader runs, and the parse copies them out once the reader has succeeded. The rows must be
// in place before the handler is converted to those interfaces.
ZOT_DEFINE_CLASS(myDictIndexVisitorDocHandler, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull",
                 "ZOTFormulary")
ZOT_DEFINE_CLASS(monDocHandler, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTFormulary")

ZOT_DEFINE_CREATE_TIE(ZOTISAXContentHandler, myDictIndexVisitorDocHandler,
                      TIEZOTISAXContentHandler<myDictIndexVisitorDocHandler>)
ZOT_DEFINE_CREATE_TIE(ZOTISAXErrorHandler, myDictIndexVisitorDocHandler,
                      TIEZOTISAXErrorHandler<myDictIndexVisitorDocHandler>)
ZOT_DEFINE_CREATE_TIE(ZOTISAXContentHandler, monDocHandler, TIEZOTISAXContentHandler<monDocHandler>)
ZOT_DEFINE_CREATE_TIE(ZOTISAXErrorHandler, monDocHandler, TIEZOTISAXErrorHandler<monDocHandler>)

void ZOTJubRegisterIndexHandlerRows() {
  ZOTJubRow<ZOTISAXContentHandler>(myDictIndexVisitorDocHandler::MetaObject(),
                                   CreateTIEZOTISAXContentHandlermyDictIndexVisitorDocHandler, ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTISAXErrorHandler>(myDictIndexVisitorDocHandler::MetaObject(),
                                 CreateTIEZOTISAXErrorHandlermyDictIndexVisitorDocHandler, ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTISAXContentHandler>(monDocHandler::MetaObject(), CreateTIEZOTISAXContentHandlermonDocHandler,
                                   ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTISAXErrorHandler>(monDocHandler::MetaObject(), CreateTIEZOTISAXErrorHandlermonDocHandler,
                                 ZOTFillDictionary::TIE);
}

HRESULT ZOTJubIndexDocHandler::StartDocument() {
  // Clears what an earlier document left, so a description without "Visible" counts as visible.
  kind_ = variableArgs_ = f_ = ZOTUnicodeString();
  visible_ = true;
  return S_OK;
}

HRESULT ZOTJubIndexDocHandler::StartElement(const ZOTUnicodeString&, const ZOTUnicodeString&, const ZOTUnicodeString&,
                                            const ZOTISAXAttributes_var& attributes) {
  if (attributes.IsNull()) return S_OK;
  const int n = attributes->GetLength();
  for (int i = 0; i < n; ++i) {
    ZOTUnicodeString name, value;
    // An attribute that cannot be read is skipped and the remaining ones still count, so the parse
    // goes on.
    if (FAILED(attributes->GetName(i, name)) || FAILED(attributes->GetValue(i, value))) continue;
    // The element's own name is not looked at. With "N" as "M" on one element and "A" on a later
    // one, kind_ ends as "A", which ZOTJubIndexKindCode turns into 2.
    if (name == "N")
      kind_ = value;
    else if (name == "VA")
      variableArgs_ = value;
    else if (name == "F")
      f_ = value;
    else if (name == "Visible")
      visible_ = value != "N";
  }
  return S_OK;
}

HRESULT ZOTJubParseIndexDescription(const ZOTJubDictionaryIndexElement& element, ZOTVar<ZOTJubIndexDocHandler> handler,
                                    ZOTJubIndexDescription& out) {
  ZOTJubRegisterLibrary();
  ZOTIXMLSAX2Factory_var factory;
  if (FAILED(CreateZOTIXMLSAX2Factory(factory, CLSID_XML4C_SAX)) || factory.IsNull()) return E_FAIL;
  // Bound to a reference, the bytes stay valid until the function returns, thus throughout Parse.
  const std::string& bytes = element.getBlob();
  ZOTISAXInputSource_var source;
  HRESULT hr = factory->CreateInputSource(bytes.data(), bytes.size(), "Buffer", source);
  // A success code with a null object becomes E_FAIL, so the caller never gets S_OK without a
  // result.
  if (FAILED(hr) || source.IsNull()) return FAILED(hr) ? hr : E_FAIL;
  ZOTISAXXMLReader_var reader;
  hr = factory->CreateXMLReader(reader);
  if (FAILED(hr) || reader.IsNull()) return FAILED(hr) ? hr : E_FAIL;
  if (FAILED(hr = reader->SetFeature(ZOTSAXXMLReaderOptions::ValidationFeature, false))) return hr;
  if (handler.IsNull()) return E_FAIL;
  const ZOTISAXContentHandler_var content(handler.get());
  const ZOTISAXErrorHandler_var errors(handler.get());
  if (content.IsNull() || errors.IsNull()) return E_NOINTERFACE;
  if (FAILED(hr = reader->SetContentHandler(content))) return hr;
  if (FAILED(hr = reader->SetErrorHandler(errors))) return hr;
  if (FAILED(hr = reader->Parse(source))) return hr;
  // The first write to out: on each failure above, the caller's structure is left as it was.
  out.kind = handler->kind_;
  out.variableArgs = handler->variableArgs_;
  out.f = handler->f_;
  out.visible = handler->visible_;
  return S_OK;
}

// The position in letters is the code, so the order of the letters matters and the loop bound must
// match their number. An unknown or empty text gives the same 0 as "F".
int ZOTJubIndexKindCode(const ZOTUnicodeString& n) {
  static const char* const letters[] = {"F", "M", "A", "O", "E", "S"};
  for (int code = 0; code < 6; ++code)
    if (n == letters[code]) return code;
  return 0;
}
