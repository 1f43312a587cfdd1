// The base of parse errors and its record.
#include "ZOTJubParseException.h"

#include "ZOTMsgCatalog.h"

ZOT_DEFINE_CLASS(ZOTJubParseException, ZOTMetaClass::Implementation, ZOTGoxError::MetaObject(), "ZOTNull",
                 "ZOTParmCore")

ZOTJubParseException::ZOTJubParseException(ZOTJubParseError* record, ZOTWIBErrorSeverity::Severity severity)
    : record_(record ? record : new ZOTJubParseError()) {
  SetSeverity(severity);
}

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

void ZOTJubParseException::SetCatalogMsg(const char* catalog, const char* key, std::vector<ZOTUnicodeString> params) {
  SetCatalogAndKey(catalog, key);
  SetParameters(std::move(params));
  SetMsg(ZOTGetNlsString(catalog, key, GetParameters()));
}

ZOTUnicodeString ZOTJubParseException::errmsg(const ZOTUnicodeString& message, const ZOTJubParseError*) {
  return message;
}
