// Helpers shared by the evaluation tests: a named source, a context with a source, catalog texts.
#pragma once

#include "ZOTGoxEvaluationError.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExprServices.h"

#include "ZOTEnv.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTJubContext.h"
#include "ZOTMsgCatalog.h"
#include "ZOTWibRecServices.h"

#include <gtest/gtest.h>

#include <functional>

// The evaluated source of an error: a name and a kind.
class TestNaming : public ZOTIJubNaming {
public:
  TestNaming(const char* name, const ZOTIJubType_var& type) : name_(name), type_(type) {}
  ZOTUnicodeString Name() const override { return name_; }
  ZOTIJubType_var Type() const override { return type_; }
private:
  ZOTUnicodeString name_;
  ZOTIJubType_var type_;
};

inline ZOTIJubNaming_var Naming(const char* name, const ZOTIJubType_var& type = ZOTJubContext::RelationExpFctType) {
  return ZOTIJubNaming_var(ZOTMakeNew<TestNaming>(name, type).get());
}

// A context evaluating a given source.
class SourceContext : public ZOTJubEvalContextSimple {
public:
  explicit SourceContext(const ZOTIJubNaming_var& source) : source_(source) {}
  ZOTIJubNaming_var Source() override { return source_; }
private:
  ZOTIJubNaming_var source_;
};

// A text of the evaluation-error catalog.
inline ZOTUnicodeString Text(const char* key, std::vector<ZOTUnicodeString> params = {}) {
  return ZOTGetNlsString(ZOTGoxEvaluationError::ZOTGoxEvaluationErrors_CatalogName, key, params);
}
inline ZOTUnicodeString LineText(int line) { return Text("LineNumber", {ZOTUnicodeString::BuildFromNum(line)}); }

// The evaluation error that fn raises (null when it raises none).
inline ZOTGoxEvaluationError_var CatchEvaluationError(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const ZOTErrorException& e) {
    ZOTGoxEvaluationError* err = dynamic_cast<ZOTGoxEvaluationError*>(e.Error());
    return ZOTGoxEvaluationError_var(err);
  }
  return nullptr;
}

// Every process-wide state these tests touch, back to its value at load.
inline void ResetEvaluationState() {
  ZOTGoxErrorManager::ResetForTests();
  ZOTWibRecServices::ResetForTests();
  ZOTJubExprServices::ResetForTests();
  ZOTCachedSwitch::ResetForTests();
  ZOTSetEnvProvider(ZOTMapEnvProvider({}));
}

class EvaluationTest : public ::testing::Test {
protected:
  void SetUp() override { ResetEvaluationState(); }
  void TearDown() override {
    ResetEvaluationState();
    ZOTSetEnvProvider(nullptr);
  }
};
