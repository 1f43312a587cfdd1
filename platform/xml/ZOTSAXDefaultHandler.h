// ZOTSAXDefaultHandler: the base of SAX handlers. Every content callback accepts and ignores
// its event; Warning and Error are accepted too, FatalError stops the parse (E_FAIL).
//
// A handler derives from it and overrides what it needs; it answers ZOTISAXContentHandler and
// ZOTISAXErrorHandler through the forwarding adapters below, registered as rows of its class:
//   ZOT_DEFINE_CREATE_TIE(ZOTISAXContentHandler, MyHandler, TIEZOTISAXContentHandler<MyHandler>)
//   ZOT_DEFINE_CREATE_TIE(ZOTISAXErrorHandler, MyHandler, TIEZOTISAXErrorHandler<MyHandler>)
#pragma once

#include "ZOTMetaClass.h"
#include "ZOTSAX.h"
#include "ZOTTie.h"

class ZOTSAXDefaultHandler : public ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTSAXDefaultHandler);
  ZOTSAXDefaultHandler() = default;

  // Content
  virtual HRESULT StartDocument() { return S_OK; }
  virtual HRESULT EndDocument() { return S_OK; }
  virtual HRESULT StartElement(const ZOTUnicodeString&, const ZOTUnicodeString&, const ZOTUnicodeString&,
                               const ZOTISAXAttributes_var&) {
    return S_OK;
  }
  virtual HRESULT EndElement(const ZOTUnicodeString&, const ZOTUnicodeString&, const ZOTUnicodeString&) {
    return S_OK;
  }
  virtual HRESULT Characters(const ZOTUnicodeString&) { return S_OK; }
  // Errors
  virtual HRESULT Warning(const ZOTSAXParseError&) { return S_OK; }
  virtual HRESULT Error(const ZOTSAXParseError&) { return S_OK; }
  virtual HRESULT FatalError(const ZOTSAXParseError&) { return E_FAIL; }

protected:
  ~ZOTSAXDefaultHandler() override = default;
};

template <class T>
class TIEZOTISAXContentHandler : public ZOTTie<ZOTISAXContentHandler, T> {
public:
  using ZOTTie<ZOTISAXContentHandler, T>::ZOTTie;
  HRESULT StartDocument() override { return this->Impl()->StartDocument(); }
  HRESULT EndDocument() override { return this->Impl()->EndDocument(); }
  HRESULT StartElement(const ZOTUnicodeString& uri, const ZOTUnicodeString& localName, const ZOTUnicodeString& qName,
                       const ZOTISAXAttributes_var& attributes) override {
    return this->Impl()->StartElement(uri, localName, qName, attributes);
  }
  HRESULT EndElement(const ZOTUnicodeString& uri, const ZOTUnicodeString& localName,
                     const ZOTUnicodeString& qName) override {
    return this->Impl()->EndElement(uri, localName, qName);
  }
  HRESULT Characters(const ZOTUnicodeString& text) override { return this->Impl()->Characters(text); }
};

template <class T>
class TIEZOTISAXErrorHandler : public ZOTTie<ZOTISAXErrorHandler, T> {
public:
  using ZOTTie<ZOTISAXErrorHandler, T>::ZOTTie;
  HRESULT Warning(const ZOTSAXParseError& error) override { return this->Impl()->Warning(error); }
  HRESULT Error(const ZOTSAXParseError& error) override { return this->Impl()->Error(error); }
  HRESULT FatalError(const ZOTSAXParseError& error) override { return this->Impl()->FatalError(error); }
};
