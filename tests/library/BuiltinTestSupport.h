// Helpers of the tests of the string, date, message and regular-expression built-ins: a call of
// an evaluation function, a program run through the volatile expression factory, the keys of the
// errors a run raised, and a clean process-wide state around each test.
#pragma once

#include "LibraryTestSupport.h"

#include "ZOTGoxEvaluationError.h"

#include "ZOTEnv.h"
#include "ZOTIJubExpression.h"
#include "ZOTIJubFunction.h"
#include "ZOTJubBuiltinFunction.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubSharedServices.h"
#include "ZOTRecordingMessageSink.h"
#include "ZOTTime.h"
#include "ZOTWibRecServices.h"

#include <map>
#include <string>

namespace zotlib {

// The evaluated source of a context: a name.
class NamedSource : public ZOTIJubNaming {
public:
  explicit NamedSource(const char* name) : name_(name) {}
  ZOTUnicodeString Name() const override { return name_; }
private:
  ZOTUnicodeString name_;
};

// A context evaluating a named source (none for a null name), of a kind, maybe a business rule.
class SourceContext : public ZOTJubEvalContextSimple {
public:
  explicit SourceContext(const char* name, int businessRules = 0, SourceKind kind = 0)
      : ZOTJubEvalContextSimple(0, businessRules, kind),
        source_(name ? ZOTIJubNaming_var(ZOTMakeNew<NamedSource>(name).get()) : nullptr) {}
  ZOTIJubNaming_var Source() override { return source_; }
private:
  ZOTIJubNaming_var source_;
};

class BuiltinTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ZOTJubRegisterTypeLibraries();
    ZOTJubMethodDictionary::GetMethodDictionary()->Methods();
  }
  void SetUp() override {
    ZOTGoxErrorManager::ResetForTests();
    ZOTWibRecServices::ResetForTests();
    ZOTCachedSwitch::ResetForTests();
    ZOTSetEnvProvider(ZOTMapEnvProvider({}));
    ZOTJubExprFactory::Current().ResetForTests();
  }
  void TearDown() override {
    ZOTSetEnvProvider(nullptr);
    ZOTCachedSwitch::ResetForTests();
    ZOTJubExprFactory::Current().ResetForTests();
    ZOTJubSharedServices::SetBusinessRulesTrace(0);
    ZOTWibRecServices::ResetForTests();
    ZOTSetCurrentTimeSource(nullptr);
    ZOTGoxErrorManager::ResetForTests();
  }
};

// The environment seen by the engine from now on (switches are read again).
inline void Environment(std::map<std::string, std::string> values) {
  ZOTSetEnvProvider(ZOTMapEnvProvider(std::move(values)));
  ZOTCachedSwitch::ResetForTests();
}

// Calls fn with the arguments; the result parameter is of resultType, unset before the call
// unless given.
inline ZOTIJubParm_var Call(BuiltinEvaluationFunction fn, std::initializer_list<ZOTIJubParm_var> parms,
                            const ZOTJubTypeConstant& resultType, const ZOTJubEvalContext* context = nullptr) {
  ZOTIJubParm_var result = Unset(resultType);
  ZOTListValZOTBaseUnknown_var args = Args(parms);
  ZOTJubEvalContextSimple fresh;
  fn(&args, result, context ? context : &fresh);
  return result;
}

// Runs a program of the given arguments and body over parms (its outputs are written there).
inline void RunProgram(const char* arguments, const std::string& body, std::initializer_list<ZOTIJubParm_var> parms,
                ZOTJubEvalContextSimple* context = nullptr) {
  ZOTIJubExpression_var program =
      ZOTJubExpressionVolatileFactory::Get()->CreateProgram("P", "", ZOTUnicodeString(arguments), ZOTUnicodeString(body));
  ZOTIJubFunction_var function;
  function = ZOTBaseUnknown_var(program);
  ASSERT_TRUE(function);
  ZOTListValZOTBaseUnknown_var list = Args(parms);
  ZOTJubEvalContextSimple fresh;
  function->Run(&list, nullptr, context ? context : &fresh);
}
// The text a program of body leaves in its String output r ("(unset)" when it leaves none).
inline std::string TextOfBody(const std::string& body) {
  ZOTIJubParm_var out = Unset(ZOTParmDictionary::StringType);
  RunProgram("(r : #Out #String) : #Void", body, {out});
  return out->IsSet() == ZOTJub::True ? out->Value()->AsString().ConvertToUTF8() : "(unset)";
}
// The value of expression, assigned to an output of type typeName.
inline ZOTIJubParm_var Value(const char* typeName, const std::string& expression, const ZOTJubTypeConstant& type) {
  ZOTIJubParm_var out = Unset(type);
  RunProgram((std::string("(r : #Out #") + typeName + ") : #Void").c_str(), "r = " + expression, {out});
  return out;
}
inline std::string TextValue(const std::string& expression) {
  ZOTIJubParm_var r = Value("String", expression, ZOTParmDictionary::StringType);
  return r->IsSet() == ZOTJub::True ? r->Value()->AsString().ConvertToUTF8() : "(unset)";
}
inline int IntegerValue(const std::string& expression) {
  ZOTIJubParm_var r = Value("Integer", expression, ZOTParmDictionary::IntegerType);
  return r->IsSet() == ZOTJub::True ? r->Value()->AsInteger() : -999999;
}
inline bool BooleanValue(const std::string& expression) {
  ZOTIJubParm_var r = Value("Boolean", expression, ZOTParmDictionary::BooleanType);
  return r->IsSet() == ZOTJub::True && r->Value()->AsBoolean() == ZOTJub::True;
}

// The key and parameters of the errors recorded since mark.
struct Recorded {
  std::string key;
  std::vector<std::string> parameters;
  int severity = 0;
};
inline std::size_t Mark() { return ZOTGoxErrorManager::Instance()->LastErrorsMark(); }
inline std::vector<Recorded> ErrorsSince(std::size_t mark) {
  std::vector<Recorded> out;
  for (const ZOTWIBError_var& e : ZOTGoxErrorManager::Instance()->LastErrorsSince(mark)) {
    Recorded r;
    r.key = e->GetKey().str();
    for (const ZOTUnicodeString& p : e->GetParameters()) r.parameters.push_back(p.ConvertToUTF8());
    r.severity = e->GetSeverity();
    out.push_back(r);
  }
  return out;
}
// The key of the first error a program of body raises, its output r a String (or of type
// typeName), or "".
inline std::string RaisedByProgram(const std::string& body, const char* typeName = "String",
                                   const ZOTJubTypeConstant& type = ZOTParmDictionary::StringType) {
  const std::size_t mark = Mark();
  RunProgram((std::string("(r : #Out #") + typeName + ") : #Void").c_str(), body, {Unset(type)});
  const std::vector<Recorded> errors = ErrorsSince(mark);
  return errors.empty() ? std::string() : errors.front().key;
}

}  // namespace zotlib
