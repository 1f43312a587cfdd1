// Helpers of the method-dictionary, overload and function-factory tests: a fresh dictionary per
// test, signatures of a given shape, and fatal assertions that throw instead of ending the run.
#pragma once

#include "ZOTEnv.h"
#include "ZOTFatalError.h"
#include "ZOTFillDictionary.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTJubArg.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubSignature.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

// Counts its calls; runnable unless told otherwise.
class CountingEvaluator : public ZOTIJubEvalFunction, public ZOTIJubEvaluator {
public:
  explicit CountingEvaluator(bool runnable = true) : runnable_(runnable) {}
  void Do(ZOTListValZOTBaseUnknown_var*, const ZOTIJubParm_var&, const ZOTJubEvalContext*) override { ++calls; }
  ZOTJub::Boolean IsRunnable() override { return ZOTJub::FromBool(runnable_); }
  int calls = 0;

private:
  bool runnable_;
};

struct ArgSpec {
  ZOTIJubType_var type;
  ZOTIJubArg::Mode mode = ZOTIJubArg::In;
  ArgSpec(const ZOTIJubType_var& t, ZOTIJubArg::Mode m = ZOTIJubArg::In) : type(t), mode(m) {}
  ArgSpec(const ZOTJubTypeConstant& t, ZOTIJubArg::Mode m = ZOTIJubArg::In) : type(t), mode(m) {}
};

// A signature: name, arguments "a1".., result "rc"; an evaluator when evaluator is set.
inline ZOTVar<ZOTJubSignature> MakeSig(const ZOTUnicodeString& name, std::initializer_list<ArgSpec> args,
                                       const ZOTIJubType_var& result, bool withEvaluator = true,
                                       ZOTIJubSignature::Mode notation = ZOTIJubSignature::FunctionMode) {
  ZOTVar<ZOTJubSignature> s = ZOTMakeNew<ZOTJubSignature>(ZOTIJubType_var(ZOTJubContext::FunctionType), name);
  int k = 0;
  for (const ArgSpec& a : args)
    s->AddArgument(ZOTIJubArg_var(ZOTMakeNew<ZOTJubArg>(a.type, "a" + ZOTUnicodeString::BuildFromNum(++k), a.mode)));
  s->SetReturnedArg(ZOTIJubArg_var(ZOTMakeNew<ZOTJubArg>(result, ZOTUnicodeString("rc"), ZOTIJubArg::Out)));
  s->SetNotation(notation);
  if (withEvaluator) s->SetEvaluator(ZOTIJubEvalFunction_var::Adopt(new CountingEvaluator()));
  return s;
}

inline ZOTIJubSignature_var AsItf(const ZOTVar<ZOTJubSignature>& s) { return ZOTIJubSignature_var(s.get()); }

// A new object type named name under parent (Feature when null).
inline ZOTIJubType_var MakeType(const char* name, const ZOTIJubType_var& parent = nullptr) {
  ZOTIType_var p;
  p = parent.IsNull() ? ZOTIJubType_var(ZOTParmDictionary::FeatureType) : parent;
  ZOTIType_var made;
  ZOTGlobalFunctions::GetTypeDictionary()->CreateType(name, name, p, made, nullptr, nullptr);
  return ZOTIJubType_var(made);
}

inline std::vector<std::string> NamesOf(const ZOTListValZOTBaseUnknown_var& list) {
  std::vector<std::string> names;
  for (const ZOTBaseUnknown_var& item : list) {
    ZOTIJubSignature_var s(item);
    names.push_back(s ? s->Name().ConvertToUTF8() : std::string("<null>"));
  }
  return names;
}

struct FatalRaised : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The built-in library made empty: the tests of the dictionary's own mechanics see only the
// statements and what they register themselves.
inline ZOTBaseUnknown* NoBuiltinLibrary() { return nullptr; }
inline void UseEmptyBuiltinLibrary() {
  ZOTJubRegisterTypeLibraries();   // once per process; the override below must come after it
  ZOTFillDictionary::RegisterFunctionCreation("ZOTJubDicoBaseMath", NoBuiltinLibrary);
}
inline void UseRealBuiltinLibrary() {
  ZOTJubRegisterTypeLibraries();
  ZOTFillDictionary::RegisterFunctionCreation("ZOTJubDicoBaseMath", ZOTJubDicoBaseMathCreator());
}

// A fresh method dictionary over fresh types and the real built-in library, with no error kept,
// no switch read and an empty environment, whatever ran before.
inline void UseFreshEngineWithBuiltins() {
  UseRealBuiltinLibrary();
  ZOTJubMethodDictionary::DeleteStaticMethodDictionary();
  ZOTJubDictionary::ResetForTests();
  ZOTParmDictionary::ResetForTests();
  ZOTGoxErrorManager::ResetForTests();
  ZOTCachedSwitch::ResetForTests();
  ZOTSetEnvProvider(ZOTMapEnvProvider({}));
}

// Every test starts from an empty dictionary over fresh types, and a fatal assertion throws.
class DictionaryTest : public ::testing::Test {
protected:
  void SetUp() override {
    UseEmptyBuiltinLibrary();
    ZOTJubMethodDictionary::DeleteStaticMethodDictionary();
    ZOTJubDictionary::ResetForTests();
    ZOTParmDictionary::ResetForTests();
    ZOTGoxErrorManager::ResetForTests();
    previous_ = ZOTSetFatalHandler([](const ZOTFatalReport& r) { throw FatalRaised(r.message); });
    savedVersion_ = ZOTJubExprServices::LanguageVersion;
    d = ZOTJubMethodDictionary::GetMethodDictionary();
  }
  void TearDown() override {
    ZOTJubExprServices::LanguageVersion = savedVersion_;
    ZOTSetFatalHandler(previous_);
    ZOTJubMethodDictionary::DeleteStaticMethodDictionary();
    ZOTGoxErrorManager::ResetForTests();
    // The next test of the folder, whatever its fixture, finds the built-in library again.
    UseRealBuiltinLibrary();
  }
  ZOTJubMethodDictionary* d = nullptr;

private:
  ZOTFatalHandler previous_ = nullptr;
  int savedVersion_ = 2;
};

inline const std::vector<std::string> kStatementNames = {
    "and", "or", "ifthenD", "", "ifthen", "elseif", "ifthenelse", "elseifelse", "else", "for", "forwhile",
    "forwhilewithinit"};
