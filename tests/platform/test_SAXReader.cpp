// The SAX2 reader: events in document order, attributes by index, callbacks that stop the parse,
// and outside texts that are malformed or reach for entities, DTDs and files.
#include "ZOTSAXDefaultHandler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Writes every event as one line; answers stop from the element start named stopAt.
class Recorder : public ZOTSAXDefaultHandler {
public:
  // Answering S_OK lets the parse go on, so the event callbacks that only record return whatever
  // Log returns.
  HRESULT StartDocument() override { return Log("start"); }
  HRESULT EndDocument() override { return Log("end"); }
  HRESULT StartElement(const ZOTUnicodeString& uri, const ZOTUnicodeString& localName, const ZOTUnicodeString& qName,
                       const ZOTISAXAttributes_var& attributes) override {
    std::string line = "<" + qName.ConvertToUTF8();
    // The local name and the URI are written only when they add something: "g" without a prefix
    // gives "<g", while "f:d" gives "<f:d local=d uri=urn:x".
    if (localName != qName) line += " local=" + localName.ConvertToUTF8();
    if (!uri.IsEmpty()) line += " uri=" + uri.ConvertToUTF8();
    for (int i = 0; i < attributes->GetLength(); ++i) {
      ZOTUnicodeString name, value;
      attributes->GetName(i, name);
      attributes->GetValue(i, value);
      line += " " + name.ConvertToUTF8() + "=" + value.ConvertToUTF8();
    }
    Log(line);
    ZOTUnicodeString v;
    // The first index past the end and -1 must both be refused. The flag is overwritten at each
    // element start, so after a parse it speaks for the last element alone.
    outOfRangeRefused = attributes->GetName(attributes->GetLength(), v) == E_INVALIDARG &&
                        attributes->GetValue(-1, v) == E_INVALIDARG;
    // A missing y resets the field to an empty string, so no value of an earlier element is left
    // behind.
    y = SUCCEEDED(attributes->GetValue(ZOTUnicodeString("y"), v)) ? v.ConvertToUTF8() : "";
    zMissing = attributes->GetValue(ZOTUnicodeString("z"), v) == E_FAIL;
    // The line is already logged at this point, so an element that throws or stops still shows in
    // Events(). An unset stopAt or throwAt is empty and matches no element name.
    if (qName == throwAt) throw std::runtime_error("from the handler");
    return qName == stopAt ? stop : S_OK;
  }
  HRESULT EndElement(const ZOTUnicodeString&, const ZOTUnicodeString&, const ZOTUnicodeString& qName) override {
    return Log("</" + qName.ConvertToUTF8());
  }
  // The single quote opens the line and is not closed. Every call makes a line of its own, which
  // shows where the reader splits text.
  HRESULT Characters(const ZOTUnicodeString& text) override { return Log("'" + text.ConvertToUTF8()); }
  // Counts the errors and keeps the last one, so a test can check both that the reader reported
  // and what it reported.
  HRESULT FatalError(const ZOTSAXParseError& e) override {
    ++fatal;
    lastError = e;
    return E_FAIL;
  }

  std::string Events() const {
    std::string all;
    for (const std::string& e : events) all += e + "\n";
    return all;
  }

  std::vector<std::string> events;
  ZOTUnicodeString stopAt, throwAt;
  HRESULT stop = S_OK;
  int fatal = 0;
  ZOTSAXParseError lastError;
  bool outOfRangeRefused = false, zMissing = false;   // of the last element start
  std::string y;

private:
  // Answers S_OK without exception; only StartElement and FatalError can return anything else to
  // the reader.
  HRESULT Log(std::string e) {
    events.push_back(std::move(e));
    return S_OK;
  }
};

// These two lines provide the creator functions that SetUp registers, one for each handler
// interface that Recorder is passed as.
ZOT_DEFINE_CREATE_TIE(ZOTISAXContentHandler, Recorder, TIEZOTISAXContentHandler<Recorder>)
ZOT_DEFINE_CREATE_TIE(ZOTISAXErrorHandler, Recorder, TIEZOTISAXErrorHandler<Recorder>)

class SAXReader : public ::testing::Test {
protected:
  void SetUp() override {
    // Rows again each time: other tests of this executable reset the registry.
    ZOTFillDictionary::RegisterRow(ZOTSAXDefaultHandler::MetaObject(), IID_ZOTISAXContentHandler,
                                   CreateTIEZOTISAXContentHandlerRecorder, ZOTFillDictionary::TIE);
    // The rows name the class ZOTSAXDefaultHandler because Recorder declares no class of its own.
    // Without them the handler variables in Parse could not be made from a Recorder.
    ZOTFillDictionary::RegisterRow(ZOTSAXDefaultHandler::MetaObject(), IID_ZOTISAXErrorHandler,
                                   CreateTIEZOTISAXErrorHandlerRecorder, ZOTFillDictionary::TIE);
    // ASSERT rather than EXPECT: a failure here ends SetUp and skips the test body, which would
    // otherwise use a null factory.
    ASSERT_EQ(CreateZOTIXMLSAX2Factory(factory, CLSID_XML4C_SAX), S_OK);
    recorder = ZOTMakeNew<Recorder>();
  }
  // Runs one text through a new source and a new reader, with the current recorder as both
  // handlers, and returns the reader's own answer. Only the factory and the recorder outlive the
  // call, so events of two calls on one recorder would pile up.
  HRESULT Parse(const std::string& text) {
    ZOTISAXInputSource_var source;
    EXPECT_EQ(factory->CreateInputSource(text.data(), text.size(), "Buffer", source), S_OK);
    ZOTISAXXMLReader_var reader;
    EXPECT_EQ(factory->CreateXMLReader(reader), S_OK);
    EXPECT_EQ(reader->SetFeature(ZOTSAXXMLReaderOptions::ValidationFeature, false), S_OK);
    const ZOTISAXContentHandler_var content(recorder.get());
    const ZOTISAXErrorHandler_var errors(recorder.get());
    // A failed conversion would leave a null handler and an empty event list, so it is caught here
    // and not in a later comparison.
    EXPECT_TRUE(content && errors);
    reader->SetContentHandler(content);
    reader->SetErrorHandler(errors);
    return reader->Parse(source);
  }
  ZOTIXMLSAX2Factory_var factory;
  ZOTVar<Recorder> recorder;
};

TEST_F(SAXReader, ReportsEventsAndAttributesInDocumentOrder) {
  // References are resolved exactly once: "&amp;#38;" becomes the text "&#38;", while "&#38;"
  // becomes "&". The CDATA section arrives as a separate text event, and xmlns:f shows up as the
  // URI, not among the attributes.
  const std::string text =
      "<?xml version=\"1.0\"?>\n"
      "<f:d xmlns:f=\"urn:x\" N=\"F\" VA='Y'><e a=\"1 &amp; 2 &amp;#38; &#38;\" b=\"&#233;\">t<![CDATA[<c>]]></e><g/></f:d>";
  EXPECT_EQ(Parse(text), S_OK);
  EXPECT_EQ(recorder->Events(),
            "start\n"
            "<f:d local=d uri=urn:x N=F VA=Y\n"
            "<e a=1 & 2 &#38; & b=\xC3\xA9\n"
            "'t\n"
            "'<c>\n"
            "</e\n"
            "<g\n"
            "</g\n"
            "</f:d\n"
            "end\n");
  EXPECT_EQ(recorder->fatal, 0);
}

TEST_F(SAXReader, AttributesOutOfRangeAndByName) {
  // With a single element the recorder's fields describe exactly this one: its length is 2, so the
  // indexes tried are 2 and -1.
  EXPECT_EQ(Parse("<a x=\"1\" y=\"2\"/>"), S_OK);
  EXPECT_TRUE(recorder->outOfRangeRefused);
  EXPECT_EQ(recorder->y, "2");
  EXPECT_TRUE(recorder->zMissing);
}

// Nothing of these texts is ever fetched or expanded, and none of them crashes: each is refused.
TEST_F(SAXReader, MalformedAndReachingTextsAreRefused) {
  using namespace std::string_literals;
  // The s suffix matters for the last text: it keeps the zero byte and what follows, where a plain
  // C string would end after "<a>".
  const std::string texts[] = {
      ""s,
      "<a"s,
      "<a></b>"s,
      "<a x='1' x='2'/>"s,
      "<a/><b/>"s,
      "no markup at all"s,
      "<a>\xFF\xFE</a>"s,
      "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>"s,
      "<!DOCTYPE a [<!ENTITY e \"x\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;\">]><a>&f;&f;&f;</a>"s,
      "<!DOCTYPE a [<!ENTITY e SYSTEM \"http://192.0.2.1/x\">]><a>&e;</a>"s,
      "<a>&undeclared;</a>"s,
      "<a>\0</a>"s,
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    // A new recorder for each text, so that neither the error count nor the events of the previous
    // one can satisfy the checks.
    recorder = ZOTMakeNew<Recorder>();
    EXPECT_LT(Parse(text), 0);
    EXPECT_GE(recorder->fatal, 1);
    // "root:" would be content of the named file, and "'x" the expanded entity e arriving as text.
    EXPECT_EQ(recorder->Events().find("root:"), std::string::npos);
    EXPECT_EQ(recorder->Events().find("'x"), std::string::npos);
  }
  // Looks at the last text only. The identifier is the name that Parse gave to CreateInputSource.
  EXPECT_EQ(recorder->lastError.systemId, "Buffer");
}

// An external DTD is neither fetched nor read: the document is read as it stands.
TEST_F(SAXReader, AnExternalDTDIsNotLoaded) {
  EXPECT_EQ(Parse("<!DOCTYPE a SYSTEM \"http://192.0.2.1/a.dtd\"><a b=\"c\"/>"), S_OK);
  EXPECT_EQ(recorder->Events(), "start\n<a b=c\n</a\nend\n");
}

TEST_F(SAXReader, ACallbackStopsTheParseWithItsAnswer) {
  recorder->stopAt = "b";
  // The top bit marks a failure. The exact value must come back from Parse, not some general error
  // code.
  recorder->stop = static_cast<HRESULT>(0x80040001u);
  EXPECT_EQ(Parse("<a><b/><c/></a>"), recorder->stop);
  // After the stop there is no end of b, no c and no end of the document.
  EXPECT_EQ(recorder->Events(), "start\n<a\n<b\n");
}

TEST_F(SAXReader, AnExceptionOfACallbackComesBackAfterTheParse) {
  recorder->throwAt = "b";
  EXPECT_THROW(Parse("<a><b/><c/></a>"), std::runtime_error);
  EXPECT_EQ(recorder->Events(), "start\n<a\n<b\n");
}

TEST_F(SAXReader, FactoryFeaturesAndSources) {
  ZOTIXMLSAX2Factory_var other;
  // An identifier that is not the SAX class is refused, and the variable stays null.
  EXPECT_EQ(CreateZOTIXMLSAX2Factory(other, IID_ZOTBaseUnknown), E_FAIL);
  EXPECT_TRUE(other.IsNull());
  ZOTISAXXMLReader_var reader;
  ASSERT_EQ(factory->CreateXMLReader(reader), S_OK);
  // Starts as true, so the false checked below can only come from GetFeature.
  bool on = true;
  EXPECT_EQ(reader->GetFeature(ZOTSAXXMLReaderOptions::ValidationFeature, on), S_OK);
  EXPECT_FALSE(on);
  // Switching validation off is accepted, as Parse does above; switching it on is known but not
  // supported, and an unknown feature name is a bad argument.
  EXPECT_EQ(reader->SetFeature(ZOTSAXXMLReaderOptions::ValidationFeature, true), E_NOTIMPL);
  EXPECT_EQ(reader->SetFeature("urn:unknown", false), E_INVALIDARG);
  EXPECT_EQ(reader->Parse(nullptr), E_INVALIDARG);
  ZOTISAXInputSource_var source;
  EXPECT_EQ(factory->CreateInputSource(nullptr, 3, "Buffer", source), E_INVALIDARG);
  // A source keeps its own copy of the bytes.
  std::string text = "<a/>";
  ASSERT_EQ(factory->CreateInputSource(text.data(), text.size(), "Buffer", source), S_OK);
  // The same length with other bytes: a source that only pointed into the string would now show
  // "<<<<".
  text = "<<<<";
  EXPECT_EQ(std::string(source->GetBytes(), source->GetSize()), "<a/>");
  EXPECT_EQ(reader->Parse(source), S_OK);   // no handler at all
}

}  // namespace
