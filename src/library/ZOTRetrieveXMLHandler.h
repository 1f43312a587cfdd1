// ZOTRetrieveXMLHandler: the SAX handler that collects one parameter of one criterion of a
// criteria file, for RetrieveCriteriaParameters (ZOTWibCompliancyFunctions.h).
//
// A criteria file holds "criterion" elements (attribute "id"), each with "parm" elements
// (attributes "key" and "type", the parameter's kind: "value", "tuple" or "minmax"), each with
// "value" elements (attribute "type": "string", "decimal" or "integer") whose character data is
// the value. Everything else is ignored; names are compared exactly with the qualified names.
//
// The collected texts are the kind of the wanted "parm", then one pair (value type, text) per
// "value" that holds character data. Only the first "parm" of the wanted key inside the wanted
// criterion is collected; the attributes of an element are read by name, whatever their order;
// the character data of one "value" (text, references, CDATA, however the reader cuts it) is
// one text.
//
// It answers ZOTISAXContentHandler and ZOTISAXErrorHandler through the default handler's
// forwarding adapters (rows of its class); errors are the default handler's. It lives for one
// reading.
#pragma once

#include "ZOTListVal.h"
#include "ZOTSAXDefaultHandler.h"

class ZOTRetrieveXMLHandler : public ZOTSAXDefaultHandler {
  ZOT_DECLARE_CLASS(ZOTRetrieveXMLHandler);
  // The states of the reading.
  enum State : int {
    Outside = 0,        // outside the wanted criterion
    InCriterion = 1,    // inside the wanted criterion
    InParm = 2,         // inside the wanted "parm", before its kind
    BetweenValues = 3,  // inside the wanted "parm", between values
    InValue = 4,        // inside a "value" of the wanted "parm"
  };

  ZOTRetrieveXMLHandler(const ZOTUnicodeString& criterion, const ZOTUnicodeString& key);

  HRESULT StartDocument() override;
  HRESULT StartElement(const ZOTUnicodeString& uri, const ZOTUnicodeString& localName, const ZOTUnicodeString& qName,
                       const ZOTISAXAttributes_var& attributes) override;
  HRESULT EndElement(const ZOTUnicodeString& uri, const ZOTUnicodeString& localName,
                     const ZOTUnicodeString& qName) override;
  HRESULT Characters(const ZOTUnicodeString& text) override;

  int GetState() const { return state_; }
  const ZOTListValZOTUnicodeString& Texts() const { return texts_; }

protected:
  ~ZOTRetrieveXMLHandler() override = default;

private:
  int state_ = Outside;
  ZOTUnicodeString valueType_;
  ZOTUnicodeString criterion_, key_;
  ZOTListValZOTUnicodeString texts_;
  // The character data of the current "value", and whether it had any.
  ZOTUnicodeString valueText_;
  bool valueHasText_ = false;
  // Set once the wanted "parm" has ended: later ones are not collected.
  bool parmCollected_ = false;
};
