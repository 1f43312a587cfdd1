// Parse errors: ZOTJubParseError (the record a caller gets: message, line, flag) and
// ZOTJubParseException, the base of every parse error class of the parser.
//
// An exception owns its record. The parser builds the message (from its catalogs, or with
// SetMsg) and the record's text follows it. errmsg is the framing of catalog messages; this
// platform frames a message as the message itself (the line stays in the record).
#pragma once

#include "ZOTJub.h"
#include "ZOTWIBError.h"

#include <memory>

class ZOTJubParseError {
public:
  ZOTJubParseError() = default;
  ZOTJubParseError(const ZOTUnicodeString& message, int line, ZOTJub::Boolean flag)
      : message_(message), line_(line), flag_(flag) {}
  // A copy the caller owns.
  ZOTJubParseError* Clone() const { return new ZOTJubParseError(*this); }

  const ZOTUnicodeString& GetMessage() const { return message_; }
  void SetMessage(const ZOTUnicodeString& message) { message_ = message; }
  int GetLine() const { return line_; }
  void SetLine(int line) { line_ = line; }
  ZOTJub::Boolean GetFlag() const { return flag_; }
  void SetFlag(ZOTJub::Boolean flag) { flag_ = flag; }

private:
  ZOTUnicodeString message_;
  int line_ = 0;
  ZOTJub::Boolean flag_ = ZOTJub::True;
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
  // Sets the message from a catalog key with parameters (empty when the catalog is missing).
  void SetCatalogMsg(const char* catalog, const char* key, std::vector<ZOTUnicodeString> params);
  // Framing of a catalog message with the record's information.
  static ZOTUnicodeString errmsg(const ZOTUnicodeString& message, const ZOTJubParseError* record);

protected:
  ~ZOTJubParseException() override = default;
  ZOTJubParseException(const ZOTJubParseException& other);

private:
  std::unique_ptr<ZOTJubParseError> record_;
};
using ZOTJubParseException_var = ZOTVar<ZOTJubParseException>;
