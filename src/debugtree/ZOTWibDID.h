// ZOTWibDID: the debug identifier of an evaluated element (a formula, rule, check or function of
// the host) and, when its last field is filled, of one attribute of it; the engine and a
// debugger in another library name nodes, breakpoints and attribute records by it.
//
// It is held as the text of a small XML document, copied by value and compared as text (two
// texts with the same fields written differently are different identifiers):
//   <DID><Name>..</Name><Path>..</Path>
//        <Database><PLMID>..</PLMID><FileName>..</FileName><ELE>..</ELE>
//                  <FeatName>..</FeatName><FuncName>..</FuncName><OPT>..</OPT></Database></DID>
// with no XML declaration and nothing between the elements; an empty field holds an empty text
// node and is written "<OPT></OPT>". OPT names the attribute of an attribute identifier.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTUnicodeString.h"

class ZOTWibDID {
public:
  // The text of an empty identifier: "".
  static inline const ZOTUnicodeString EMPTYXML;

  ZOTWibDID() : xml_(EMPTYXML) {}
  explicit ZOTWibDID(const ZOTUnicodeString& xml) : xml_(xml) {}
  ZOTWibDID(const ZOTWibDID&) = default;
  ZOTWibDID& operator=(const ZOTWibDID&) = default;
  virtual ~ZOTWibDID() = default;

  virtual ZOTUnicodeString Serialize() const { return xml_; }
  virtual void UpdateFromString(const ZOTUnicodeString& xml) { xml_ = xml; }

  bool operator==(const ZOTWibDID& other) const { return xml_ == other.xml_; }
  bool operator!=(const ZOTWibDID& other) const { return xml_ != other.xml_; }

  // The text of the identifier with these fields; "" when the document model fails.
  static ZOTUnicodeString BuildXml(const ZOTUnicodeString& name, const ZOTUnicodeString& path,
                                   const ZOTUnicodeString& plmId, const ZOTUnicodeString& fileName,
                                   const ZOTUnicodeString& ele, const ZOTUnicodeString& featName,
                                   const ZOTUnicodeString& funcName, const ZOTUnicodeString& opt);
  // Reads the fields of text, by position (element names play no part): the document element
  // must have exactly three child nodes (Name, Path, the database element) and the database
  // element exactly six (PLMID, FileName, ELE, FeatName, FuncName, OPT). A field takes the text
  // of its element's first child node when that is a text node, and keeps the caller's value
  // otherwise. S_OK; E_FAIL for a text that does not read or whose counts differ (the fields
  // read so far are written).
  static HRESULT ParseXML(const ZOTUnicodeString& text, ZOTUnicodeString& name, ZOTUnicodeString& path,
                          ZOTUnicodeString& plmId, ZOTUnicodeString& fileName, ZOTUnicodeString& ele,
                          ZOTUnicodeString& featName, ZOTUnicodeString& funcName, ZOTUnicodeString& opt);

private:
  ZOTUnicodeString xml_;
};
