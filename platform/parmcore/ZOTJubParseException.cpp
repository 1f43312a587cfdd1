// The base of parse errors and its record.
#include "ZOTJubParseException.h"

#include "ZOTMsgCatalog.h"

// Keeps a parse exception and the record it owns in step. Two texts go through SetCatalogMsg,
// which stores the origin in both objects, looks up the text and ends in the one-text SetMsg,
// which writes it to both. The two factories fill a record alone, without an exception.
ZOT_DEFINE_CLASS(ZOTJubParseException, ZOTMetaClass::Implementation, ZOTGoxError::MetaObject(), "ZOTNull",
                 "ZOTParmCore")

ZOTJubParseException::ZOTJubParseException(ZOTJubParseError* record, ZOTWIBErrorSeverity::Severity severity)
    : record_(record ? record : new ZOTJubParseError()) {
  SetSeverity(severity);
}

// The record is cloned because each exception deletes its own. The source's record_ can be
// dereferenced since the constructor replaces a null record.
ZOTJubParseException::ZOTJubParseException(const ZOTJubParseException& other)
    : ZOTBaseUnknown(), ZOTGoxError(other), record_(other.record_->Clone()) {}

ZOTJubParseException* ZOTJubParseException::Clone() const { return new ZOTJubParseException(*this); }

void ZOTJubParseException::SetMsg(const ZOTUnicodeString& text) {
  SetMessage(text);
  record_->SetMessage(text);
}

void ZOTJubParseException::SetMsg(const ZOTUnicodeString& first, const ZOTUnicodeString& second) {
  SetCatalogMsg(ZOTParmCoreCatalog, "TwoTextParseError", {first, second});
}

// The origin goes first: params is moved away there, and the lookup then reads the stored copy
// through GetParameters().
void ZOTJubParseException::SetCatalogMsg(const char* catalog, const char* key, std::vector<ZOTUnicodeString> params) {
  SetOrigin(catalog, key, std::move(params));
  SetMsg(ZOTGetNlsString(catalog, key, GetParameters()));
}

void ZOTJubParseException::SetOrigin(const ZOTString& catalog, const ZOTString& key,
                                     std::vector<ZOTUnicodeString> params) {
  SetCatalogAndKey(catalog, key);
  SetParameters(std::move(params));
  record_->SetOrigin(catalog, key, GetParameters());
}

ZOTJubParseError* ZOTJubParseError::FromCatalog(const char* catalog, const char* key,
                                                std::vector<ZOTUnicodeString> params, int line) {
  // The text is built before the next statement moves params away.
  auto* record = new ZOTJubParseError(ZOTGetNlsString(catalog, key, params), line, ZOTJub::True);
  record->SetOrigin(catalog, key, std::move(params));
  return record;
}

ZOTJubParseError* ZOTJubParseError::FromError(const ZOTError& error, int line) {
  auto* record = new ZOTJubParseError(error.GetMessage(), line, ZOTJub::True);
  record->SetOrigin(error.GetCatalog(), error.GetKey(), error.GetParameters());
  return record;
}

ZOTUnicodeString ZOTJubParseException::errmsg(const ZOTUnicodeString& message, const ZOTJubParseError*) {
  return message;
}
