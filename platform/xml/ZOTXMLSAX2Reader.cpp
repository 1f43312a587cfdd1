// The SAX2 reader over libxml2's SAX2 interface.
//
// Safety of outside text: the parser context never loads the external subset or any external
// entity (no DTD loading, no network), declares no entity of the document's own DTD (so none is
// ever expanded: a reference to one is an undeclared-entity error), and keeps libxml2's nesting
// limit. A callback's exception never crosses libxml2's C frames: it stops the parse and is
// raised again once the context is freed.
#include "ZOTSAX.h"

#include "ZOTError.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

ZOTUnicodeString Text(const xmlChar* s) { return s ? ZOTUnicodeString(reinterpret_cast<const char*>(s)) : ZOTUnicodeString(); }
ZOTUnicodeString Text(const xmlChar* s, std::size_t n) {
  return ZOTUnicodeString(reinterpret_cast<const char*>(s), n);
}

class InputSource : public ZOTISAXInputSource {
public:
  InputSource(const char* bytes, std::size_t size, const ZOTUnicodeString& systemId)
      : bytes_(bytes ? std::string(bytes, size) : std::string()), systemId_(systemId) {}
  ZOTUnicodeString GetSystemId() override { return systemId_; }
  const char* GetBytes() override { return bytes_.data(); }
  std::size_t GetSize() override { return bytes_.size(); }

private:
  std::string bytes_;
  ZOTUnicodeString systemId_;
};

class Attributes : public ZOTISAXAttributes {
public:
  void Add(ZOTUnicodeString name, ZOTUnicodeString value) { items_.emplace_back(std::move(name), std::move(value)); }
  int GetLength() override { return static_cast<int>(items_.size()); }
  HRESULT GetName(int index, ZOTUnicodeString& name) override {
    if (index < 0 || index >= GetLength()) return E_INVALIDARG;
    name = items_[static_cast<std::size_t>(index)].first;
    return S_OK;
  }
  HRESULT GetValue(int index, ZOTUnicodeString& value) override {
    if (index < 0 || index >= GetLength()) return E_INVALIDARG;
    value = items_[static_cast<std::size_t>(index)].second;
    return S_OK;
  }
  HRESULT GetValue(const ZOTUnicodeString& name, ZOTUnicodeString& value) override {
    for (const auto& [n, v] : items_)
      if (n == name) {
        value = v;
        return S_OK;
      }
    return E_FAIL;
  }

private:
  std::vector<std::pair<ZOTUnicodeString, ZOTUnicodeString>> items_;
};

// What the callbacks share during one parse.
struct ParseState {
  xmlParserCtxtPtr context = nullptr;
  ZOTISAXContentHandler* content = nullptr;
  ZOTISAXErrorHandler* errors = nullptr;
  ZOTUnicodeString systemId;
  HRESULT stopped = S_OK;          // the first negative answer of a callback
  std::exception_ptr exception;    // the first exception of a callback
  // What the platform's last error tells of a failed parse: the first fatal error of the text,
  // or where a callback stopped the parse.
  bool fatal = false;
  ZOTUnicodeString fatalMessage;
  int line = 0, column = 0;
};

ParseState& StateOf(void* userData) { return *static_cast<ParseState*>(userData); }

// Runs one callback; a negative answer or an exception stops the parse.
template <class F>
void Guarded(void* userData, F&& call) {
  ParseState& s = StateOf(userData);
  if (FAILED(s.stopped) || s.exception) return;
  HRESULT hr = S_OK;
  try {
    hr = call(s);
  } catch (...) {
    s.exception = std::current_exception();
    hr = E_FAIL;
  }
  if (FAILED(hr)) {
    s.stopped = hr;
    s.line = xmlSAX2GetLineNumber(s.context);
    s.column = xmlSAX2GetColumnNumber(s.context);
    xmlStopParser(s.context);
  }
}

void OnStartDocument(void* ud) {
  Guarded(ud, [](ParseState& s) { return s.content ? s.content->StartDocument() : S_OK; });
}

void OnEndDocument(void* ud) {
  Guarded(ud, [](ParseState& s) { return s.content ? s.content->EndDocument() : S_OK; });
}

ZOTUnicodeString QName(const xmlChar* prefix, const xmlChar* localName) {
  if (!prefix) return Text(localName);
  return Text(prefix) + ":" + Text(localName);
}

// Without entity substitution libxml2 hands an attribute value over with each "&" that the
// document wrote as a reference (&amp;, &#38;) kept as "&#38;"; any other "&" in the value
// started such a reference, so turning each "&#38;" back gives the value exactly.
ZOTUnicodeString AttributeValue(const xmlChar* begin, const xmlChar* end) {
  const std::string_view raw(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin));
  std::string value;
  value.reserve(raw.size());
  std::size_t from = 0;
  for (std::size_t at = raw.find("&#38;"); at != std::string_view::npos; at = raw.find("&#38;", from)) {
    value.append(raw.substr(from, at - from)).push_back('&');
    from = at + 5;
  }
  value.append(raw.substr(from));
  return ZOTUnicodeString(std::move(value));
}

void OnStartElement(void* ud, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri, int, const xmlChar**,
                    int count, int, const xmlChar** attributes) {
  Guarded(ud, [&](ParseState& s) {
    if (!s.content) return S_OK;
    ZOTVar<Attributes> list = ZOTMakeNew<Attributes>();
    // Five pointers per attribute: local name, prefix, namespace, value start, value end.
    for (int i = 0; i < count; ++i) {
      const xmlChar** a = attributes + 5 * i;
      list->Add(QName(a[1], a[0]), AttributeValue(a[3], a[4]));
    }
    return s.content->StartElement(Text(uri), Text(localName), QName(prefix, localName),
                                   ZOTISAXAttributes_var(list.get()));
  });
}

void OnEndElement(void* ud, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri) {
  Guarded(ud, [&](ParseState& s) {
    return s.content ? s.content->EndElement(Text(uri), Text(localName), QName(prefix, localName)) : S_OK;
  });
}

void OnCharacters(void* ud, const xmlChar* text, int length) {
  Guarded(ud, [&](ParseState& s) {
    return s.content && length > 0 ? s.content->Characters(Text(text, static_cast<std::size_t>(length))) : S_OK;
  });
}

ZOTSAXParseError ErrorRecord(const ParseState& s, const char* message, int line, int column) {
  ZOTSAXParseError e;
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  e.message = ZOTUnicodeString(text);
  e.systemId = s.systemId;
  e.line = line;
  e.column = column;
  return e;
}

// libxml2's structured errors go to the error handler by their level.
void OnError(void* ud, xmlErrorPtr error) {
  if (!error) return;
  ParseState& state = StateOf(ud);
  if (error->level == XML_ERR_FATAL && !state.fatal && SUCCEEDED(state.stopped)) {
    state.fatal = true;
    state.fatalMessage = ErrorRecord(state, error->message, 0, 0).message;
    state.line = error->line;
    state.column = error->int2;
  }
  Guarded(ud, [&](ParseState& s) {
    if (!s.errors) return S_OK;
    const ZOTSAXParseError e = ErrorRecord(s, error->message, error->line, error->int2);
    switch (error->level) {
      case XML_ERR_WARNING: return s.errors->Warning(e);
      case XML_ERR_ERROR: return s.errors->Error(e);
      case XML_ERR_FATAL: s.errors->FatalError(e); return S_OK;   // the parse stops anyway
      default: return S_OK;
    }
  });
}

xmlSAXHandler Callbacks() {
  xmlSAXHandler h;
  std::memset(&h, 0, sizeof h);   // no entity, DTD or external-subset callback at all
  h.initialized = XML_SAX2_MAGIC;
  h.startDocument = OnStartDocument;
  h.endDocument = OnEndDocument;
  h.startElementNs = OnStartElement;
  h.endElementNs = OnEndElement;
  h.characters = OnCharacters;
  h.cdataBlock = OnCharacters;
  h.serror = OnError;
  return h;
}

// Leaves the reason of a failed parse as the platform's last error.
void LeaveLastError(const ParseState& s) {
  ZOTError_var error;
  if (s.fatal)
    error = ZOTError_var::Adopt(new ZOTError("ZOTSysBaseMessages", "XMLParseError",
                                             {s.fatalMessage, ZOTUnicodeString::BuildFromNum(s.line),
                                              ZOTUnicodeString::BuildFromNum(s.column)}));
  else
    error = ZOTError_var::Adopt(new ZOTError("ZOTSysBaseMessages", "XMLParseStopped",
                                             {ZOTUnicodeString::BuildFromNum(s.line),
                                              ZOTUnicodeString::BuildFromNum(s.column)}));
  ZOTError::ZOTSetLastError(error.get());
}

class Reader : public ZOTISAXXMLReader {
public:
  HRESULT SetFeature(const char* name, bool on) override {
    if (!IsValidation(name)) return E_INVALIDARG;
    return on ? E_NOTIMPL : S_OK;
  }
  HRESULT GetFeature(const char* name, bool& on) override {
    on = false;
    return IsValidation(name) ? S_OK : E_INVALIDARG;
  }
  HRESULT SetContentHandler(const ZOTISAXContentHandler_var& handler) override {
    content_ = handler;
    return S_OK;
  }
  HRESULT SetErrorHandler(const ZOTISAXErrorHandler_var& handler) override {
    errors_ = handler;
    return S_OK;
  }
  HRESULT Parse(const ZOTISAXInputSource_var& source) override;

private:
  static bool IsValidation(const char* name) {
    return name && std::strcmp(name, ZOTSAXXMLReaderOptions::ValidationFeature) == 0;
  }
  ZOTISAXContentHandler_var content_;
  ZOTISAXErrorHandler_var errors_;
};

HRESULT Reader::Parse(const ZOTISAXInputSource_var& source) {
  if (source.IsNull()) return E_INVALIDARG;
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
  // The handlers stay alive for the parse even when a callback drops them from the reader.
  const ZOTISAXContentHandler_var content = content_;
  const ZOTISAXErrorHandler_var errors = errors_;
  ParseState state;
  state.content = content.get();
  state.errors = errors.get();
  state.systemId = source->GetSystemId();
  const std::size_t size = source->GetSize();
  if (size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
    const ZOTSAXParseError e = ErrorRecord(state, size ? "Document too large" : "Document is empty", 0, 0);
    state.fatal = true;
    state.fatalMessage = e.message;
    LeaveLastError(state);
    if (state.errors) state.errors->FatalError(e);
    return E_FAIL;
  }
  xmlParserCtxtPtr context = xmlCreateMemoryParserCtxt(source->GetBytes(), static_cast<int>(size));
  if (!context) return E_OUTOFMEMORY;
  xmlCtxtUseOptions(context, XML_PARSE_NONET);   // and neither DTD loading nor entity substitution
  const xmlSAXHandler callbacks = Callbacks();
  std::memcpy(context->sax, &callbacks, sizeof callbacks);
  context->userData = &state;
  state.context = context;
  xmlParseDocument(context);
  const bool wellFormed = context->wellFormed != 0;
  if (context->myDoc) xmlFreeDoc(context->myDoc);
  context->myDoc = nullptr;
  xmlFreeParserCtxt(context);
  if (state.exception) std::rethrow_exception(state.exception);
  if (FAILED(state.stopped) || !wellFormed) LeaveLastError(state);
  if (FAILED(state.stopped)) return state.stopped;
  return wellFormed ? S_OK : E_FAIL;
}

class Factory : public ZOTIXMLSAX2Factory {
public:
  HRESULT CreateInputSource(const char* bytes, std::size_t size, const ZOTUnicodeString& systemId,
                            ZOTISAXInputSource_var& source) override {
    source = nullptr;
    if (!bytes && size) return E_INVALIDARG;
    source = ZOTISAXInputSource_var(ZOTMakeNew<InputSource>(bytes, size, systemId).get());
    return S_OK;
  }
  HRESULT CreateXMLReader(ZOTISAXXMLReader_var& reader) override {
    reader = ZOTISAXXMLReader_var(ZOTMakeNew<Reader>().get());
    return S_OK;
  }
};

}  // namespace

HRESULT CreateZOTIXMLSAX2Factory(ZOTIXMLSAX2Factory_var& factory, const ZOTIID& clsid) {
  factory = nullptr;
  if (!(clsid == CLSID_XML4C_SAX)) return E_FAIL;
  factory = ZOTIXMLSAX2Factory_var(ZOTMakeNew<Factory>().get());
  return S_OK;
}
