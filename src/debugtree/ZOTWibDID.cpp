// Debug identifiers written and read through the document model.
#include "ZOTWibDID.h"

#include "ZOTWibDebugXML.h"

// Turns the fields of a debug identifier into XML text and back. The writer builds a small
// document and returns its text, or an empty text as soon as one step fails. The reader parses
// such a text and picks the fields by position alone, so both sides must keep the same order of
// elements; a field added or moved in one has to be added or moved in the other, along with the
// child counts the reader checks.
ZOTUnicodeString ZOTWibDID::BuildXml(const ZOTUnicodeString& name, const ZOTUnicodeString& path,
                                     const ZOTUnicodeString& plmId, const ZOTUnicodeString& fileName,
                                     const ZOTUnicodeString& ele, const ZOTUnicodeString& featName,
                                     const ZOTUnicodeString& funcName, const ZOTUnicodeString& opt) {
  ZOTIXMLDOMDocumentBuilder_var builder = ZOTWibDebugXMLBuilder();
  ZOTIDOMDocument_var document;
  ZOTIDOMElement_var did, database;
  if (!builder || FAILED(builder->CreateDocument(document)) || FAILED(document->CreateElement("DID", did)) ||
      FAILED(document->AppendChild(ZOTIDOMNode_var(did))) || FAILED(document->CreateElement("Database", database)))
    return ZOTUnicodeString();
  const ZOTIDOMNode_var top(did), base(database);
  const struct {
    const ZOTIDOMNode_var& parent;
    const char* tag;
    const ZOTUnicodeString& text;
  } fields[] = {{top, "Name", name},         {top, "Path", path},         {base, "PLMID", plmId},
                {base, "FileName", fileName}, {base, "ELE", ele},          {base, "FeatName", featName},
                {base, "FuncName", funcName}, {base, "OPT", opt}};
  for (int i = 0; i < 8; ++i) {
    // The database element is attached once Name and Path are in place, which makes it the third
    // child, where ParseXML looks for it. Its six fields are then added to it in the loop.
    if (i == 2 && FAILED(did->AppendChild(base))) return ZOTUnicodeString();
    if (!ZOTWibAppendTextElement(document, fields[i].parent, fields[i].tag, fields[i].text)) return ZOTUnicodeString();
  }
  ZOTUnicodeString text;
  // Writes from the DID element rather than from the document, so the text starts at that element.
  return SUCCEEDED(builder->WriteToString(top, text)) ? text : ZOTUnicodeString();
}

namespace {

// The text of the field element's first child node, when that is a text node.
void ReadField(const ZOTIDOMNode_var& field, ZOTUnicodeString& value) {
  ZOTIDOMNode_var first = field ? field->GetFirstChild() : nullptr;
  if (first && first->GetNodeType() == ZOTIDOMNode::TEXT_NODE) value = first->GetNodeValue();
}

}  // namespace

HRESULT ZOTWibDID::ParseXML(const ZOTUnicodeString& text, ZOTUnicodeString& name, ZOTUnicodeString& path,
                            ZOTUnicodeString& plmId, ZOTUnicodeString& fileName, ZOTUnicodeString& ele,
                            ZOTUnicodeString& featName, ZOTUnicodeString& funcName, ZOTUnicodeString& opt) {
  ZOTIDOMDocument_var document;
  if (FAILED(ZOTWibParseDebugXML(text, document))) return E_FAIL;
  ZOTIDOMElement_var root = document->GetDocumentElement();
  ZOTIDOMNodeList_var top = root ? root->GetChildNodes() : nullptr;
  // The count is exact, so an extra node between the elements makes the text unreadable instead of
  // shifting the fields.
  if (!top || top->GetLength() != 3) return E_FAIL;
  ReadField(top->Item(0), name);
  ReadField(top->Item(1), path);
  ZOTIDOMNode_var database = top->Item(2);
  ZOTIDOMNodeList_var fields = database->GetChildNodes();
  if (!fields || fields->GetLength() != 6) return E_FAIL;
  // The order here must match the last six entries of the table in BuildXml.
  ZOTUnicodeString* values[] = {&plmId, &fileName, &ele, &featName, &funcName, &opt};
  for (int i = 0; i < 6; ++i) ReadField(fields->Item(i), *values[i]);
  return S_OK;
}
