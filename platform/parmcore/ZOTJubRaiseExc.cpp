// The raisers of located platform exceptions; they always unwind.
#include "ZOTJubRaiseExc.h"

#include <string>

// Turns a broken expectation into a thrown ZOTErrorException. Locate stores a file and line for
// the calling thread; the raiser called next passes its kind, key and own parameters to Raise,
// which uses up that location and throws. On the catching side, AsRaised and IsParseStop recover
// the raised error and its kind.
ZOT_DEFINE_CLASS(ZOTJubRaisedException, ZOTMetaClass::Implementation, ZOTWIBError::MetaObject(), "ZOTNull",
                 "ZOTParmCore")

namespace {
struct Location {
  std::string file;
  int line = 0;
};
Location& Current() {
  thread_local Location where;
  return where;
}

// File and line come before the raiser's own values, and message texts depend on that order.
// Locate("a.cpp", 12) followed by RaiseBoundError(0, 3, 5) gives the parameters a.cpp, 12, 0, 3,
// 5.
[[noreturn]] void Raise(ZOTJubRaisedException::Kind kind, const char* key, std::vector<ZOTUnicodeString> extra) {
  Location where = Current();
  Current() = Location();
  std::vector<ZOTUnicodeString> params{ZOTUnicodeString(where.file), ZOTUnicodeString::BuildFromNum(where.line)};
  for (ZOTUnicodeString& p : extra) params.push_back(std::move(p));
  ZOTVar<ZOTJubRaisedException> err =
      ZOTVar<ZOTJubRaisedException>::Adopt(new ZOTJubRaisedException(kind, key, std::move(params)));
  err->SetLocation(where.file.c_str(), where.line);
  ZOTThrowError(err.get());
}
}  // namespace

ZOTJubRaisedException::ZOTJubRaisedException(Kind kind, const char* key, std::vector<ZOTUnicodeString> params)
    : ZOTWIBError(ZOTParmCoreCatalog, key, std::move(params)), kind_(kind) {}

ZOTJubRaisedException* ZOTJubRaisedException::Clone() const { return new ZOTJubRaisedException(*this); }

void ZOTJubRaiseExc::Locate(const char* sourceFile, int line) {
  // A std::string must not be assigned a null pointer, so a null file name is stored as empty.
  Current().file = sourceFile ? sourceFile : "";
  Current().line = line;
}

void ZOTJubRaiseExc::RaiseNullPtrAccess() { Raise(ZOTJubRaisedException::NullPtrAccess, "NullPtrAccess", {}); }

void ZOTJubRaiseExc::RaiseBoundError(int low, int high, int value) {
  Raise(ZOTJubRaisedException::BoundError, "BoundError",
        {ZOTUnicodeString::BuildFromNum(low), ZOTUnicodeString::BuildFromNum(high),
         ZOTUnicodeString::BuildFromNum(value)});
}

void ZOTJubRaiseExc::RaiseInvalidType() { Raise(ZOTJubRaisedException::InvalidType, "InvalidType", {}); }
void ZOTJubRaiseExc::RaiseAssertFailed() { Raise(ZOTJubRaisedException::AssertFailed, "AssertFailed", {}); }
void ZOTJubRaiseExc::RaiseNotYetImplemented() {
  Raise(ZOTJubRaisedException::NotYetImplemented, "NotYetImplemented", {});
}
void ZOTJubRaiseExc::RaiseParseStop() { Raise(ZOTJubRaisedException::ParseStop, "ParseStop", {}); }
void ZOTJubRaiseExc::RaiseConstObject() { Raise(ZOTJubRaisedException::ConstObject, "ConstObject", {}); }
void ZOTJubRaiseExc::RaiseUnderlyingError(const ZOTUnicodeString& text) {
  Raise(ZOTJubRaisedException::UnderlyingError, "UnderlyingError", {text});
}
void ZOTJubRaiseExc::RaiseNotEvaluable(const ZOTUnicodeString& text) {
  Raise(ZOTJubRaisedException::NotEvaluable, "NotEvaluable", {text});
}

void ZOTJubRaiseExc::RaiseInvalidArgument(const ZOTUnicodeString& argumentName) {
  Raise(ZOTJubRaisedException::InvalidArgument, "InvalidArgument", {argumentName});
}

const ZOTJubRaisedException* ZOTJubRaiseExc::AsRaised(const ZOTErrorException& e) {
  ZOTError* err = e.Error();
  // An exception that carries no error, or one of another class, yields null, which IsParseStop
  // turns into false.
  if (!err || !err->IsAKindOf(ZOTJubRaisedException::MetaObject())) return nullptr;
  return dynamic_cast<const ZOTJubRaisedException*>(err);
}

bool ZOTJubRaiseExc::IsParseStop(const ZOTErrorException& e) {
  const ZOTJubRaisedException* r = AsRaised(e);
  return r && r->GetKind() == ZOTJubRaisedException::ParseStop;
}
