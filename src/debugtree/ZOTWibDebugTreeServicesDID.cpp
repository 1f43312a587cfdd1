// ZOTWibDebugTreeServices, identifiers: of an attribute of an element, and of the element that
// owns an attribute.
#include "ZOTWibDebugTreeServices.h"

#include "ZOTWibDebugXML.h"

ZOTWibDID ZOTWibDebugTreeServices::CalculateAttributeDID(const ZOTWibDID& did, const ZOTUnicodeString& name) {
  // The name goes in as the identifier's writer writes a field, so that "<" or "&" in it
  // leave an identifier that still reads.
  ZOTIXMLDOMDocumentBuilder_var builder = ZOTWibDebugXMLBuilder();
  ZOTIDOMDocument_var document;
  ZOTUnicodeString opt;
  if (!builder || FAILED(builder->CreateDocument(document))) return did;
  ZOTIDOMElement_var field = ZOTWibAppendTextElement(document, nullptr, "OPT", name);
  if (!field || FAILED(builder->WriteToString(ZOTIDOMNode_var(field), opt))) return did;
  return ZOTWibDID(did.Serialize().ReplaceAll("<OPT></OPT>", opt));
}

ZOTWibDID ZOTWibDebugTreeServices::ExtractRelationalDID(const ZOTWibDID& did) {
  ZOTUnicodeString name, path, plmId, fileName, ele, featName, funcName, opt;
  ZOTWibDID::ParseXML(did.Serialize(), name, path, plmId, fileName, ele, featName, funcName, opt);
  return ZOTWibDID(ZOTWibDID::BuildXml(name, path, plmId, fileName, ele, featName, funcName, ZOTUnicodeString()));
}
