// SAX2 reading of XML texts.
//
//   ZOTISAXAttributes        the attributes of one element start, by index (name, value)
//   ZOTISAXContentHandler    document, element and character events
//   ZOTISAXErrorHandler      warnings, errors and fatal errors of the reader
//   ZOTISAXInputSource       the text to read and its name
//   ZOTISAXXMLReader         features, handlers, Parse
//   ZOTIXMLSAX2Factory       makes input sources and readers
//   CreateZOTIXMLSAX2Factory the factory of a reader implementation (CLSID_XML4C_SAX)
//
// Every callback answers an HRESULT: a negative one stops the parse, and Parse answers it. A
// failed Parse leaves its reason as the platform's last error (ZOTError::ZOTGetLastError):
// "XMLParseError" (the reader's message, line, column) or "XMLParseStopped" (line, column).
// A text that is not well-formed makes Parse answer a negative HRESULT after the error handler
// heard of it; nothing in a text ever loads an external entity, a DTD or anything from the
// network, and entity references are never expanded beyond the predefined ones.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTUnicodeString.h"

#include <cstddef>

class ZOTISAXAttributes : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTISAXAttributes);
  virtual int GetLength() = 0;
  // The qualified name and the value of attribute index (0 to GetLength() - 1); E_INVALIDARG
  // out of range.
  virtual HRESULT GetName(int index, ZOTUnicodeString& name) = 0;
  virtual HRESULT GetValue(int index, ZOTUnicodeString& value) = 0;
  // The value of the attribute named name; E_FAIL when the element has none.
  virtual HRESULT GetValue(const ZOTUnicodeString& name, ZOTUnicodeString& value) = 0;
};
ZOT_DEFINE_IID(ZOTISAXAttributes, 0x5a4f5445, 0x0005, 0x0000, 0, 0, 0, 0, 0, 0, 0, 1)
using ZOTISAXAttributes_var = ZOTVar<ZOTISAXAttributes>;

class ZOTISAXContentHandler : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTISAXContentHandler);
  virtual HRESULT StartDocument() = 0;
  virtual HRESULT EndDocument() = 0;
  // uri: the namespace of the element (empty when none); localName without prefix; qName as written.
  virtual HRESULT StartElement(const ZOTUnicodeString& uri, const ZOTUnicodeString& localName,
                               const ZOTUnicodeString& qName, const ZOTISAXAttributes_var& attributes) = 0;
  virtual HRESULT EndElement(const ZOTUnicodeString& uri, const ZOTUnicodeString& localName,
                             const ZOTUnicodeString& qName) = 0;
  // One piece of character data (text or CDATA); a text may come in several pieces.
  virtual HRESULT Characters(const ZOTUnicodeString& text) = 0;
};
ZOT_DEFINE_IID(ZOTISAXContentHandler, 0x5a4f5445, 0x0005, 0x0000, 0, 0, 0, 0, 0, 0, 0, 2)
using ZOTISAXContentHandler_var = ZOTVar<ZOTISAXContentHandler>;

// What the reader tells of a problem: its message, where it is (1-based; 0 when unknown) and
// the name of the input source.
struct ZOTSAXParseError {
  ZOTUnicodeString message;
  ZOTUnicodeString systemId;
  int line = 0;
  int column = 0;
};

class ZOTISAXErrorHandler : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTISAXErrorHandler);
  // A negative answer stops the parse. After a fatal error the parse stops whatever the answer.
  virtual HRESULT Warning(const ZOTSAXParseError& error) = 0;
  virtual HRESULT Error(const ZOTSAXParseError& error) = 0;
  virtual HRESULT FatalError(const ZOTSAXParseError& error) = 0;
};
ZOT_DEFINE_IID(ZOTISAXErrorHandler, 0x5a4f5445, 0x0005, 0x0000, 0, 0, 0, 0, 0, 0, 0, 3)
using ZOTISAXErrorHandler_var = ZOTVar<ZOTISAXErrorHandler>;

class ZOTISAXInputSource : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTISAXInputSource);
  virtual ZOTUnicodeString GetSystemId() = 0;
  // The bytes to read (they stay owned by the source).
  virtual const char* GetBytes() = 0;
  virtual std::size_t GetSize() = 0;
};
ZOT_DEFINE_IID(ZOTISAXInputSource, 0x5a4f5445, 0x0005, 0x0000, 0, 0, 0, 0, 0, 0, 0, 4)
using ZOTISAXInputSource_var = ZOTVar<ZOTISAXInputSource>;

// Names of the reader's features.
struct ZOTSAXXMLReaderOptions {
  // Validation against the document's DTD. This reader never loads a DTD: switching it on makes
  // SetFeature answer E_NOTIMPL; off is the only state.
  static constexpr const char* ValidationFeature = "http://xml.org/sax/features/validation";
};

class ZOTISAXXMLReader : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTISAXXMLReader);
  // S_OK; E_INVALIDARG for a feature the reader does not know.
  virtual HRESULT SetFeature(const char* name, bool on) = 0;
  virtual HRESULT GetFeature(const char* name, bool& on) = 0;
  virtual HRESULT SetContentHandler(const ZOTISAXContentHandler_var& handler) = 0;
  virtual HRESULT SetErrorHandler(const ZOTISAXErrorHandler_var& handler) = 0;
  // S_OK when the whole text was read; the first negative answer of a callback; E_FAIL for a
  // text that is not well-formed; E_INVALIDARG without a source.
  virtual HRESULT Parse(const ZOTISAXInputSource_var& source) = 0;
};
ZOT_DEFINE_IID(ZOTISAXXMLReader, 0x5a4f5445, 0x0005, 0x0000, 0, 0, 0, 0, 0, 0, 0, 5)
using ZOTISAXXMLReader_var = ZOTVar<ZOTISAXXMLReader>;

class ZOTIXMLSAX2Factory : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIXMLSAX2Factory);
  // A source over a copy of size bytes at bytes, named systemId. E_INVALIDARG when bytes is null
  // and size is not 0.
  virtual HRESULT CreateInputSource(const char* bytes, std::size_t size, const ZOTUnicodeString& systemId,
                                    ZOTISAXInputSource_var& source) = 0;
  virtual HRESULT CreateXMLReader(ZOTISAXXMLReader_var& reader) = 0;
};
ZOT_DEFINE_IID(ZOTIXMLSAX2Factory, 0x5a4f5445, 0x0005, 0x0000, 0, 0, 0, 0, 0, 0, 0, 6)
using ZOTIXMLSAX2Factory_var = ZOTVar<ZOTIXMLSAX2Factory>;

// The reader implementation this platform has.
inline constexpr ZOTIID CLSID_XML4C_SAX = {0x5a4f5445, 0x0005, 0x0000, {0, 0, 0, 0, 0, 0, 1, 0}};

// The factory of the implementation clsid: S_OK, or E_FAIL and a null factory for an unknown one.
HRESULT CreateZOTIXMLSAX2Factory(ZOTIXMLSAX2Factory_var& factory, const ZOTIID& clsid);
