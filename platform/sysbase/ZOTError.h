// ZOTError: root of every error object, and the exception that carries it.
//
// Errors are heap objects with a reference count. Raising one throws ZOTErrorException, which
// holds a handle to the error; catch it by const reference. Every error keeps the catalog, the key
// and the parameters of its message so that callers and tests can tell errors apart without
// reading texts; the text is composed from the catalog when asked.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTString.h"
#include "ZOTUnicodeString.h"

#include <vector>

class ZOTError : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTError);

  ZOTError() = default;
  ZOTError(const ZOTString& catalog, const ZOTString& key, std::vector<ZOTUnicodeString> params = {});

  // A new error with the same class and contents, one reference held by the caller.
  virtual ZOTError* Clone() const;
  // Class name of the error, as given by the class descriptor.
  const char* ErrorClassName() const { return IsA(); }

  const ZOTString& GetCatalog() const { return catalog_; }
  const ZOTString& GetKey() const { return key_; }
  const std::vector<ZOTUnicodeString>& GetParameters() const { return params_; }
  void SetCatalogAndKey(const ZOTString& catalog, const ZOTString& key) { catalog_ = catalog; key_ = key; }
  void SetParameters(std::vector<ZOTUnicodeString> params) { params_ = std::move(params); }
  void AddParameter(const ZOTUnicodeString& p) { params_.push_back(p); }

  // The message: an explicit text when one was set, otherwise the catalog text with parameters.
  virtual ZOTUnicodeString GetMessage() const;
  void SetMessage(const ZOTUnicodeString& text) { message_ = text; hasMessage_ = true; }
  bool HasExplicitMessage() const { return hasMessage_; }

  // Where the error was raised (source file and line of the code that raised it).
  void SetLocation(const char* file, int line) { file_ = file ? file : ""; line_ = line; }
  const ZOTString& GetFile() const { return file_; }
  int GetLine() const { return line_; }

  // The platform's last error on this thread: a platform service that fails leaves its error
  // here (the SAX reader leaves the message of a failed parse) for its caller to read and
  // clear. ZOTGetLastError adds no reference; null when there is none.
  static ZOTError* ZOTGetLastError();
  static void ZOTSetLastError(ZOTError* error);
  static void ZOTCleanLastError();

  // Class descriptor "ZOTError" (kind 1, base ZOTBaseUnknown); derived errors name it as their base.
  static const ZOTMetaClass* MetaObject();
  const ZOTMetaClass* GetMetaObject() const override;

protected:
  ~ZOTError() override = default;
  ZOTError(const ZOTError&) = default;

private:
  ZOTString catalog_, key_;
  std::vector<ZOTUnicodeString> params_;
  ZOTUnicodeString message_;
  bool hasMessage_ = false;
  ZOTString file_;
  int line_ = 0;
};
ZOT_DEFINE_IID(ZOTError, 0x5a4f5445, 0x0001, 0x0000, 0, 0, 0, 0, 0, 0, 0, 1)

using ZOTError_var = ZOTVar<ZOTError>;

// The C++ exception that transports an error object.
class ZOTErrorException {
public:
  explicit ZOTErrorException(ZOTError* error) : error_(error) {}   // takes a new reference
  ZOTError* Error() const { return error_.get(); }
private:
  ZOTError_var error_;
};

// Throws err (the exception takes its own reference; the caller keeps or drops its reference).
// A null err throws the null-handle error instead.
[[noreturn]] void ZOTThrowError(ZOTError* err);
// Makes a ZOTError of catalog and key with parameters, and throws it.
[[noreturn]] void ZOTRaiseError(const ZOTString& catalog, const ZOTString& key,
                                std::vector<ZOTUnicodeString> params = {});
