// Helpers shared by the expression-model tests.
#pragma once

#include "ZOTIJubFvar.h"
#include "ZOTJubContext.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubStream.h"
#include "ZOTJubTerm.h"
#include "ZOTJubType.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// The kind, file and line of the platform exception that fn raises; kind 0 when it raises none.
struct RaisedAt {
  int kind = 0;
  std::string file;
  int line = 0;
  std::string key;
  std::vector<ZOTUnicodeString> params;
};

// A ZOTErrorException is the one exception caught here; anything else fn throws passes through to
// the calling test. An error that AsRaised does not recognise gets kind -1, which keeps it apart
// from 0, where nothing was raised. File, line, key and parameters are filled in for both sorts of
// error.
inline RaisedAt CatchRaised(const std::function<void()>& fn) {
  RaisedAt r;
  try {
    fn();
  } catch (const ZOTErrorException& e) {
    ZOTError* err = e.Error();
    if (const ZOTJubRaisedException* raised = ZOTJubRaiseExc::AsRaised(e)) r.kind = raised->GetKind();
    else r.kind = -1;
    // Copied while still inside the handler, so the returned RaisedAt does not depend on the
    // exception object, which ends with the catch block.
    r.file = err->GetFile().str();
    r.line = err->GetLine();
    r.key = err->GetKey().str();
    r.params = err->GetParameters();
  }
  return r;
}

// A term kind with the abstract operations filled in, and sub-terms on demand.
class TestTerm : public ZOTJubTerm {
public:
  TestTerm(const ZOTIJubType_var& type, const ZOTUnicodeString& name, bool withSubTerms = false)
      : ZOTJubTerm(type, name), withSubTerms_(withSubTerms) {}
  ZOTIJubArg_var ReturnedArg() override { return nullptr; }
  ZOTIJubParm_var Result() override { return nullptr; }
  ZOTIJubFvar_var OutVar() override { return nullptr; }
  ZOTUnicodeString Content() override { return Name(); }
  ZOTJubStream& Gen(ZOTJubStream& stream, const ZOTIParmPublisher_var&) override {
    return stream << "gen(" << Name() << ")";
  }
  ZOTIJubArg::Mode CheckMode(const ZOTIJubFvar_var&, ZOTIJubArg::Mode mode) override { return mode; }
  void AddVars(const ZOTIJubTerm_var&) override {}
  void Add(const ZOTIJubFvar_var&) override {}
  // With the flag set, the list is handed out even while it is empty; null stands for a term that
  // has no sub-terms. The pointer is to the member itself, so a change made through it shows in
  // subTerms.
  ZOTListValZOTIJubTerm_var* SubExpressions() override { return withSubTerms_ ? &subTerms : nullptr; }
  void Clean() override {
    // Counted before the base class does its own cleaning, so a test can read how often Clean
    // reached this term.
    ++cleaned;
    ZOTJubTerm::Clean();
  }
  ZOTListValZOTIJubTerm_var subTerms;
  int cleaned = 0;

private:
  bool withSubTerms_;
};
