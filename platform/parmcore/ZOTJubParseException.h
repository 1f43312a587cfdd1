// Parse errors: ZOTJubParseError (the record a caller gets: message, line, flag) and
// ZOTJubParseException, the base of every parse error class of the parser.
//
// An exception owns its record. The parser builds the message (from its catalogs, or with
// SetMsg) and the record's text follows it; the catalog, key and parameters of the message
// (SetCatalogMsg, SetOrigin) are kept by both, so that a caller that only gets the record can
// still tell errors apart without reading texts. errmsg is the framing of catalog messages; this
// platform frames a message as the message itself (the line stays in the record).
#pragma once

#include "ZOTJub.h"
#include "ZOTWIBError.h"

#include <memory>
#include <vector>

class ZOTJubParseError {
public:
  ZOTJubParseError() = default;
  ZOTJubParseError(const ZOTUnicodeString& message, int line, ZOTJub::Boolean flag)
      : message_(message), line_(line), flag_(flag) {}
  // A record whose message is the catalog's text of key with params; it keeps all three.
  static ZOTJubParseError* FromCatalog(const char* catalog, const char* key, std::vector<ZOTUnicodeString> params,
                                       int line);
  // A record with the message, catalog, key and parameters of error.
  static ZOTJubParseError* FromError(const ZOTError& error, int line);
  // A copy the caller owns.
  ZOTJubParseError* Clone() const { return new ZOTJubParseError(*this); }

  const ZOTUnicodeString& GetMessage() const { return message_; }
  void SetMessage(const ZOTUnicodeString& message) { message_ = message; }
  int GetLine() const { return line_; }
  void SetLine(int line) { line_ = line; }
  ZOTJub::Boolean GetFlag() const { return flag_; }
  void SetFlag(ZOTJub::Boolean flag) { flag_ = flag; }

  // What the message was made from: a catalog, a key naming the failure and the texts put in
  // (empty for a record made from a bare text).
  const ZOTString& GetCatalog() const { return catalog_; }
  const ZOTString& GetKey() const { return key_; }
  const std::vector<ZOTUnicodeString>& GetParameters() const { return params_; }
  void SetOrigin(const ZOTString& catalog, const ZOTString& key, std::vector<ZOTUnicodeString> params) {
    catalog_ = catalog;
    key_ = key;
    params_ = std::move(params);
  }

private:
  ZOTUnicodeString message_;
  int line_ = 0;
  ZOTJub::Boolean flag_ = ZOTJub::True;
  ZOTString catalog_, key_;
  std::vector<ZOTUnicodeString> params_;
};

class ZOTJubParseException : public ZOTGoxError {
  ZOT_DECLARE_CLASS(ZOTJubParseException);
  // Takes ownership of record (a new empty record when null).
  explicit ZOTJubParseException(ZOTJubParseError* record,
                                ZOTWIBErrorSeverity::Severity severity = ZOTWIBErrorSeverity::Error);
  ZOTJubParseException* Clone() const override;
  static const char* ClassName() { return "ZOTJubParseException"; }

  // The record (owned by the exception; Clone it to keep it).
  ZOTJubParseError* GetParseError() const { return record_.get(); }
  int GetLine() const { return record_->GetLine(); }

  // Sets the message (and the record's text) from one text, or from two texts through the
  // catalog key "TwoTextParseError" (/P1 and /P2).
  void SetMsg(const ZOTUnicodeString& text);
  void SetMsg(const ZOTUnicodeString& first, const ZOTUnicodeString& second);
  // Sets the message from a catalog key with parameters (empty when the catalog is missing);
  // the error and its record keep catalog, key and parameters.
  void SetCatalogMsg(const char* catalog, const char* key, std::vector<ZOTUnicodeString> params);
  // Catalog, key and parameters of the error and of its record, the message left as it is: for
  // a message made elsewhere (from a catalog, or a bare text).
  void SetOrigin(const ZOTString& catalog, const ZOTString& key, std::vector<ZOTUnicodeString> params);
  // Framing of a catalog message with the record's information.
  static ZOTUnicodeString errmsg(const ZOTUnicodeString& message, const ZOTJubParseError* record);

protected:
  ~ZOTJubParseException() override = default;
  ZOTJubParseException(const ZOTJubParseException& other);

private:
  std::unique_ptr<ZOTJubParseError> record_;
};
using ZOTJubParseException_var = ZOTVar<ZOTJubParseException>;
