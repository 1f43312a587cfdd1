// The criteria file handler and its object-modeler rows.
#include "ZOTRetrieveXMLHandler.h"

#include "ZOTJubRegistration.h"

// The declared base is the object base, as for the other handlers of the library's table.
ZOT_DEFINE_CLASS(ZOTRetrieveXMLHandler, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull",
                 "ZOTFormulary")

ZOT_DEFINE_CREATE_TIE(ZOTISAXContentHandler, ZOTRetrieveXMLHandler, TIEZOTISAXContentHandler<ZOTRetrieveXMLHandler>)
ZOT_DEFINE_CREATE_TIE(ZOTISAXErrorHandler, ZOTRetrieveXMLHandler, TIEZOTISAXErrorHandler<ZOTRetrieveXMLHandler>)

void ZOTJubRegisterRetrieveXMLHandlerRows() {
  ZOTJubRow<ZOTISAXContentHandler>(ZOTRetrieveXMLHandler::MetaObject(),
                                   CreateTIEZOTISAXContentHandlerZOTRetrieveXMLHandler, ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTISAXErrorHandler>(ZOTRetrieveXMLHandler::MetaObject(), CreateTIEZOTISAXErrorHandlerZOTRetrieveXMLHandler,
                                 ZOTFillDictionary::TIE);
}

namespace {

// The value of the attribute called name, when the element has it.
bool AttributeOf(const ZOTISAXAttributes_var& attributes, const char* name, ZOTUnicodeString& value) {
  return SUCCEEDED(attributes->GetValue(ZOTUnicodeString(name), value));
}

}  // namespace

ZOTRetrieveXMLHandler::ZOTRetrieveXMLHandler(const ZOTUnicodeString& criterion, const ZOTUnicodeString& key)
    : criterion_(criterion), key_(key) {
  ZOTJubRegisterLibrary();
}

HRESULT ZOTRetrieveXMLHandler::StartDocument() {
  state_ = Outside;
  valueType_ = valueText_ = ZOTUnicodeString();
  valueHasText_ = parmCollected_ = false;
  texts_ = ZOTListValZOTUnicodeString();
  return S_OK;
}

HRESULT ZOTRetrieveXMLHandler::StartElement(const ZOTUnicodeString&, const ZOTUnicodeString&,
                                            const ZOTUnicodeString& qName, const ZOTISAXAttributes_var& attributes) {
  if (attributes.IsNull()) return S_OK;
  ZOTUnicodeString value;
  if (qName == "criterion") {
    if (AttributeOf(attributes, "id", value) && value == criterion_) state_ = InCriterion;
  } else if (qName == "parm") {
    // The key first, then the kind, however the file orders them.
    if (state_ == InCriterion && !parmCollected_ && AttributeOf(attributes, "key", value) && value == key_)
      state_ = InParm;
    if (state_ == InParm && AttributeOf(attributes, "type", value)) {
      state_ = BetweenValues;
      texts_.Append(value);
    }
  } else if (qName == "value") {
    if (state_ == BetweenValues && AttributeOf(attributes, "type", value)) {
      state_ = InValue;
      valueType_ = value;
      valueText_ = ZOTUnicodeString();
      valueHasText_ = false;
    }
  }
  return S_OK;
}

HRESULT ZOTRetrieveXMLHandler::EndElement(const ZOTUnicodeString&, const ZOTUnicodeString&,
                                          const ZOTUnicodeString& qName) {
  if (qName == "criterion") {
    state_ = Outside;
  } else if (qName == "parm") {
    // Only the end of a "parm" inside the wanted criterion leads back into it.
    if (state_ == BetweenValues || state_ == InValue) parmCollected_ = true;
    if (state_ != Outside) state_ = InCriterion;
  } else if (qName == "value" && state_ == InValue) {
    if (valueHasText_) {
      texts_.Append(valueType_);
      texts_.Append(valueText_);
    }
    state_ = BetweenValues;
  }
  return S_OK;
}

HRESULT ZOTRetrieveXMLHandler::Characters(const ZOTUnicodeString& text) {
  if (state_ != InValue) return S_OK;
  valueText_ += text;
  valueHasText_ = true;
  return S_OK;
}
