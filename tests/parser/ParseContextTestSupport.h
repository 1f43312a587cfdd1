// Helpers of the parse-context tests: a Majordome that knows a few declared arguments, a context
// that keeps the body of an edit text (the text actions come later), a fresh process state per
// test, and the operators a test needs, registered through the function factory.
#pragma once

#include "ZOTFatalError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTJUBExpressionParseContext.h"
#include "ZOTJubDictionary.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubFunctionFactory.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubTermFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>

// Answers the names it was told as formal variables of their type, the rest as the base does.
class ArgsMajordome : public ZOTJubMajordome {
public:
  ZOTIJubFvar_var Declare(const std::string& name, const ZOTIJubType_var& type) {
    ZOTIJubFvar_var v = ZOTJubExprFactory::Current().CreateFormalVar(type, ZOTUnicodeString(name), ZOTJub::False);
    args_[name] = v;
    return v;
  }
  ZOTIJubFvar_var FindParameter(const ZOTUnicodeString& name, int position, int decoded) override {
    ++lookups;
    if (onLookup) onLookup();
    auto it = args_.find(name.ConvertToUTF8());
    if (it != args_.end()) return it->second;
    return ZOTJubMajordome::FindParameter(name, position, decoded);
  }
  // The type a light formula's undetermined variable has taken so far.
  ZOTIJubType_var VariableType(const ZOTIJubFvar_var& variable) override {
    ++typeQuestions;
    auto it = variableTypes.find(variable.get());
    return it != variableTypes.end() ? it->second : ZOTJubMajordome::VariableType(variable);
  }
  void Raz() override {
    ++resets;
    ZOTJubMajordome::Raz();
  }
  std::map<ZOTIJubFvar*, ZOTIJubType_var> variableTypes;
  int typeQuestions = 0;
  int lookups = 0;
  int resets = 0;
  std::function<void()> onLookup;

private:
  std::map<std::string, ZOTIJubFvar_var> args_;
};

// A context that keeps the body of a formula edit text as its result.
class BodyContext : public ZOTJUBExpressionParseContext {
public:
  using ZOTJUBExpressionParseContext::ZOTJUBExpressionParseContext;
  void MakeFormulaEdit(const Term& body) override {
    resultTerm_ = body;
    currentExpression_ = body;
  }
  void MakeRuleEdit(const Term& body) override { MakeFormulaEdit(body); }
  using ZOTJUBExpressionParseContext::FindParameter;
};

struct FatalRaised : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline void NoEvaluation(ZOTListValZOTBaseUnknown_var*, const ZOTIJubParm_var&, const ZOTJubEvalContext*) {}

class ParseContextTest : public ::testing::Test {
protected:
  void SetUp() override {
    ZOTJubMethodDictionary::DeleteStaticMethodDictionary();
    ZOTJubDictionary::ResetForTests();
    ZOTParmDictionary::ResetForTests();
    ZOTGoxErrorManager::ResetForTests();
    ZOTJubExprFactory::Current().ResetForTests();
    ZOTJubParseActions::ResetParseNesting();
    previous_ = ZOTSetFatalHandler([](const ZOTFatalReport& r) { throw FatalRaised(r.message); });
    savedVersion_ = ZOTJubExprServices::LanguageVersion;
    factory_ = ZOTMakeNew<ZOTJubFunctionFactory>();
  }
  void TearDown() override {
    ZOTJubExprServices::LanguageVersion = savedVersion_;
    ZOTSetFatalHandler(previous_);
    ZOTJubMethodDictionary::DeleteStaticMethodDictionary();
    ZOTGoxErrorManager::ResetForTests();
  }

  // A binary (or, with a null t1, unary) operator registered in the method dictionary.
  ZOTIJubSignature_var Operator(const char* name, const ZOTIJubType_var& result, const ZOTIJubType_var& t1,
                                const ZOTIJubType_var& t2) {
    ZOTIJubSignature_var s = factory_->CreateFunction(ZOTUnicodeString(name), result, NoEvaluation,
                                                      ZOTJubStandardCheckMagnitude, ZOTIJubSignature::OperatorMode);
    if (t1) s->AddArgument(factory_->CreateArg(ZOTUnicodeString("a1"), t1, ZOTIJubArg::In));
    s->AddArgument(factory_->CreateArg(ZOTUnicodeString("a2"), t2, ZOTIJubArg::In));
    return s;
  }

  // The class name of the last error handed to the error manager ("" when none).
  static std::string LastErrorClass() {
    const auto& last = ZOTGoxErrorManager::Instance()->LastErrors();
    return last.empty() ? std::string() : std::string(last.back()->ErrorClassName());
  }
  static std::string LastErrorKey() {
    const auto& last = ZOTGoxErrorManager::Instance()->LastErrors();
    return last.empty() ? std::string() : last.back()->GetKey().str();
  }
  static std::vector<std::string> LastErrorParams() {
    std::vector<std::string> out;
    const auto& last = ZOTGoxErrorManager::Instance()->LastErrors();
    if (!last.empty())
      for (const ZOTUnicodeString& p : last.back()->GetParameters()) out.push_back(p.ConvertToUTF8());
    return out;
  }

  ZOTJubTermFactory terms_;
  ArgsMajordome majordome_;
  ZOTVar<ZOTJubFunctionFactory> factory_;

private:
  ZOTFatalHandler previous_ = nullptr;
  int savedVersion_ = 2;
};
