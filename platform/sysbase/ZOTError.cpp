// The root error: copies, the composed message, and the raisers.
#include "ZOTError.h"
#include "ZOTMetaClass.h"
#include "ZOTMsgCatalog.h"

// Builds and throws reference-counted errors and keeps one last error per thread. Both raisers end
// in ZOTThrowError. A null error there goes to ZOTRaiseNullHandle, which comes back to
// ZOTThrowError with a new error object, so the detour ends after one round.
ZOT_DEFINE_CLASS(ZOTError, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTSysBase")

ZOTError::ZOTError(const ZOTString& catalog, const ZOTString& key, std::vector<ZOTUnicodeString> params)
    : catalog_(catalog), key_(key), params_(std::move(params)) {}

ZOTError* ZOTError::Clone() const { return new ZOTError(*this); }

ZOTUnicodeString ZOTError::GetMessage() const {
  if (hasMessage_) return message_;
  return ZOTGetNlsString(catalog_.c_str(), key_.c_str(), params_);
}

namespace {
ZOTError_var& LastError() {
  thread_local ZOTError_var last;
  return last;
}
}  // namespace

ZOTError* ZOTError::ZOTGetLastError() { return LastError().get(); }
void ZOTError::ZOTSetLastError(ZOTError* error) { LastError() = error; }
void ZOTError::ZOTCleanLastError() { LastError() = nullptr; }

void ZOTThrowError(ZOTError* err) {
  if (!err) ZOTRaiseNullHandle("ZOTError");
  throw ZOTErrorException(err);
}

void ZOTRaiseError(const ZOTString& catalog, const ZOTString& key, std::vector<ZOTUnicodeString> params) {
  // This handle owns the first reference and drops it while the throw unwinds; the exception holds
  // a reference of its own, so the error outlives this function.
  ZOTError_var err = ZOTError_var::Adopt(new ZOTError(catalog, key, std::move(params)));
  ZOTThrowError(err.get());
}

void ZOTRaiseNullHandle(const char* interfaceName) {
  ZOTRaiseError("ZOTSysBaseMessages", "NullHandle", {ZOTUnicodeString(interfaceName ? interfaceName : "")});
}
