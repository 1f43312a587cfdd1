// ZOTJubRaiseExc: the platform's exceptions for broken expectations inside the engine.
//
// A caller first locates the exception (Locate with its source file and line), then calls one
// raiser. Raisers always unwind, whatever error scopes are open: they throw a
// ZOTErrorException carrying a ZOTJubRaisedException whose kind tells which raiser it was.
// Messages: catalog "ZOTParmCoreErrors", the key named after the raiser ("NullPtrAccess", ...),
// parameters: the located file and line, then the raiser's own (RaiseBoundError: low, high,
// value; RaiseUnderlyingError and RaiseNotEvaluable: an optional text; RaiseInvalidArgument:
// the argument's name).
#pragma once

#include "ZOTWIBError.h"

class ZOTJubRaisedException : public ZOTWIBError {
  ZOT_DECLARE_CLASS(ZOTJubRaisedException);
  enum Kind {
    NullPtrAccess = 1,
    BoundError,
    InvalidType,
    AssertFailed,
    NotYetImplemented,
    ParseStop,
    ConstObject,
    UnderlyingError,
    NotEvaluable,
    InvalidArgument,
  };
  ZOTJubRaisedException(Kind kind, const char* key, std::vector<ZOTUnicodeString> params);
  ZOTJubRaisedException* Clone() const override;
  Kind GetKind() const { return kind_; }
protected:
  ~ZOTJubRaisedException() override = default;
  ZOTJubRaisedException(const ZOTJubRaisedException&) = default;
private:
  Kind kind_;
};

class ZOTJubRaiseExc {
public:
  // Records where the next raise happens (per thread).
  static void Locate(const char* sourceFile, int line);
  [[noreturn]] static void RaiseNullPtrAccess();
  [[noreturn]] static void RaiseBoundError(int low, int high, int value);
  [[noreturn]] static void RaiseInvalidType();
  [[noreturn]] static void RaiseAssertFailed();
  [[noreturn]] static void RaiseNotYetImplemented();
  // Ends a parse pass: the parser driver catches it.
  [[noreturn]] static void RaiseParseStop();
  [[noreturn]] static void RaiseConstObject();
  [[noreturn]] static void RaiseUnderlyingError(const ZOTUnicodeString& text = {});
  [[noreturn]] static void RaiseNotEvaluable(const ZOTUnicodeString& text = {});
  // An argument that the operation refuses, named by its name.
  [[noreturn]] static void RaiseInvalidArgument(const ZOTUnicodeString& argumentName);

  // The raised exception of kind kind behind an exception's error, or null.
  static const ZOTJubRaisedException* AsRaised(const ZOTErrorException& e);
  static bool IsParseStop(const ZOTErrorException& e);
};
