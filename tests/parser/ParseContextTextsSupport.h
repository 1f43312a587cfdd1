// Helpers of the tests of calls, control statements and texts: a Majordome that knows the formal
// variables of the text's own signature (as the argument Majordome of the term factory does), a
// fixture that parses through the real parse context, registers the calls a test needs through
// the function factory, and walks the term trees.
#pragma once

#include "ParseContextTestSupport.h"

#include "ZOTJubFvar.h"
#include "ZOTJubParseErrors.h"
#include "ZOTMsgCatalog.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Answers, before the declared names, the formal variables handed over with SetSignature.
class TextMajordome : public ArgsMajordome {
public:
  void SetSignature(const ZOTIJubSignature_var& signature, ZOTListValZOTBaseUnknown_var* arguments) override {
    ++signatures;
    told = signature;
    if (!arguments) return;
    for (const ZOTBaseUnknown_var& item : *arguments)
      if (ZOTIJubFvar_var v(item); v) declared_.push_back(v);
  }
  ZOTIJubFvar_var FindParameter(const ZOTUnicodeString& name, int position, int decoded) override {
    for (const ZOTIJubFvar_var& v : declared_)
      if (ZOTIJubTerm_var(v)->Name() == name) return v;
    return ArgsMajordome::FindParameter(name, position, decoded);
  }
  void Raz() override {
    declared_.clear();
    ArgsMajordome::Raz();
  }
  // A variable whose type is not known yet takes the type it is told.
  int SetExpectedType(const ZOTIJubFvar_var& variable, const ZOTIJubType_var& type) override {
    variableTypes[variable.get()] = type;
    return 0;
  }
  ZOTJub::Boolean IsSupporting(const ZOTIJubFvar_var& variable, const ZOTIJubType_var& type) override {
    auto it = variableTypes.find(variable.get());
    return ZOTJub::FromBool(it != variableTypes.end() && it->second && it->second->IsaKindOf(type));
  }
  // The libraries the text includes, by name: their identifiers.
  ZOTUnicodeString GetIdOfLib(const ZOTUnicodeString& library) override {
    auto it = libraries.find(library.ConvertToUTF8());
    return it != libraries.end() ? ZOTUnicodeString(it->second) : ZOTUnicodeString();
  }
  std::map<std::string, std::string> libraries;
  int signatures = 0;
  ZOTIJubSignature_var told;

private:
  std::vector<ZOTIJubFvar_var> declared_;
};

class TextsTest : public ParseContextTest {
protected:
  void SetUp() override {
    ParseContextTest::SetUp();
    context_ = std::make_unique<ZOTJUBExpressionParseContext>(terms_, texts_);
  }
  void TearDown() override {
    context_.reset();
    ParseContextTest::TearDown();
  }

  // The outcome of one parse: the stored error's class, key, parameters and line.
  bool Finish(bool ok) {
    const ZOTJubParseError* error = context_->GetParseError();
    storedLine_ = error ? error->GetLine() : 0;
    errorClass_ = ok ? std::string() : LastErrorClass();
    return ok;
  }
  bool Edit(const char* header, const std::string& text) {
    term_ = nullptr;
    return Finish(context_->ParseEdit(ZOTUnicodeString(header), ZOTUnicodeString(text), term_) != ZOTJub::False);
  }
  bool Expression(const std::string& text) {
    term_ = nullptr;
    return Finish(context_->ParseExpression(ZOTUnicodeString(text), term_) != ZOTJub::False);
  }

  ZOTIJubFvar_var Declare(const char* name, const ZOTIJubType_var& type) { return texts_.Declare(name, type); }

  // A function (or, with an owner type, a method whose argument 1 is the object) registered in
  // the method dictionary.
  ZOTIJubSignature_var Function(const char* name, const ZOTIJubType_var& result,
                                std::initializer_list<ZOTIJubType_var> arguments,
                                ZOTIJubSignature::Mode mode = ZOTIJubSignature::FunctionMode) {
    ZOTIJubSignature_var s =
        factory_->CreateFunction(ZOTUnicodeString(name), result, NoEvaluation, ZOTJubStandardCheckMagnitude, mode);
    int k = 0;
    for (const ZOTIJubType_var& t : arguments)
      s->AddArgument(factory_->CreateArg(ZOTUnicodeString("a") + ZOTUnicodeString::BuildFromNum(++k), t, ZOTIJubArg::In));
    return s;
  }
  ZOTIJubSignature_var Method(const char* name, const ZOTIJubType_var& result, std::initializer_list<ZOTIJubType_var> arguments) {
    return Function(name, result, arguments, ZOTIJubSignature::MethodMode);
  }
  // "=" between two types, its first argument written.
  void Assignment(const ZOTIJubType_var& target, const ZOTIJubType_var& value) {
    ZOTIJubSignature_var s = Operator("=", ZOTParmDictionary::VoidType, target, value);
    ZOTIJubArg_var((*s->Prototype())[1])->SetMode(ZOTIJubArg::Out);
  }
  static ZOTIJubType_var NewType(const char* name, const ZOTIJubType_var& parent) {
    ZOTIType_var p;
    p = parent;
    ZOTIType_var made;
    ZOTGlobalFunctions::GetTypeDictionary()->CreateType(name, name, p, made, nullptr, nullptr);
    return ZOTIJubType_var(made);
  }

  // Sub-term i (from 1) of term; null when it has none there.
  static ZOTIJubTerm_var Sub(const ZOTIJubTerm_var& term, int i) {
    ZOTListValZOTIJubTerm_var* subs = term ? term->SubExpressions() : nullptr;
    if (!subs || i < 1 || i > subs->Size()) return nullptr;
    return (*subs)[i];
  }
  static int SubCount(const ZOTIJubTerm_var& term) {
    ZOTListValZOTIJubTerm_var* subs = term ? term->SubExpressions() : nullptr;
    return subs ? subs->Size() : 0;
  }
  static std::string SignatureName(const ZOTIJubTerm_var& term) {
    ZOTIJubSignature_var s = term ? term->Signature() : nullptr;
    return s ? s->Name().ConvertToUTF8() : std::string();
  }
  static std::string TypeName(const ZOTIJubTerm_var& term) {
    ZOTIJubArg_var arg = term ? term->ReturnedArg() : nullptr;
    return arg && arg->Type() ? arg->Type()->Name().ConvertToUTF8() : std::string();
  }
  static bool Same(const ZOTIJubTerm_var& term, const ZOTIJubFvar_var& variable) {
    return term && ZOTIJubFvar_var(term).get() == variable.get();
  }

  TextMajordome texts_;
  std::unique_ptr<ZOTJUBExpressionParseContext> context_;
  ZOTIJubTerm_var term_;
  std::string errorClass_;
  int storedLine_ = 0;
};
