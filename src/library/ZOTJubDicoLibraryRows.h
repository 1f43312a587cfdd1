// How one registration row of the built-in libraries becomes a signature, beyond the shape the
// method factory gives it (ZOTJubMethodFactory: operators, comparators, comparisons,
// assignments, methods, functions and their arguments): the evaluator object it carries, the
// flags a row may carry, and its entry in the method dictionary and in the current package.
#pragma once

#include "ZOTITypeDictionary.h"
#include "ZOTJubBuiltinFunction.h"
#include "ZOTJubMethodFactory.h"
#include "ZOTJubSignature.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ZOTJubMethodDictionary;

namespace ZOTJubDicoRows {
// The method factory of the registrations.
inline ZOTJubMethodFactory& Shapes() { return ZOTJubMethodFactory::Instance(); }

// The evaluator of a row: an operator or a mathematics evaluator with its operation number.
void SetBaseEvaluator(const ZOTIJubSignature_var& signature, int id);
void SetMathEvaluator(const ZOTIJubSignature_var& signature, int id);
// Information bits on the signature's implementation; with a term check, the check the parser
// runs on every call term of the signature.
void SetInformation(const ZOTIJubSignature_var& signature, std::uint32_t bits);
void SetInformation(const ZOTIJubSignature_var& signature, std::uint32_t bits, BuiltinTermCheck check);

// Flags of a row.
struct Flags {
  std::uint16_t quality = 0;   // 0: the signature's default
  int optionalRank = -1;       // -1: none
  bool variableArguments = false;
  bool hidden = false;
};
void Apply(const ZOTIJubSignature_var& signature, const Flags& flags);

// The registration run: enters rows in the method dictionary and in the current package.
class Registrar {
public:
  Registrar(const ZOTITypeDictionary_var& types, ZOTJubMethodDictionary* methods)
      : types_(types), methods_(methods) {}
  void SetPackage(const ZOTUnicodeString& package) { package_ = package; }
  const ZOTUnicodeString& Package() const { return package_; }
  void DeclarePackage(const ZOTUnicodeString& package);
  // AddMethod, then the current package unless inPackage is false. A null signature (a shape
  // the factory could not make) is skipped.
  void Enter(const ZOTIJubSignature_var& signature, bool inPackage = true);
  // The current package only (rows whose signature the dictionary already holds).
  void AddToPackage(const ZOTIJubSignature_var& signature);
  ZOTJubMethodDictionary* Methods() const { return methods_; }
  const ZOTITypeDictionary_var& Types() const { return types_; }

private:
  ZOTITypeDictionary_var types_;
  ZOTJubMethodDictionary* methods_;
  ZOTUnicodeString package_;
};
// One argument of a row bound to an evaluation function; an information text (and completion
// values, comma-separated) make it an argument with information.
struct ArgumentSpec {
  ZOTUnicodeString name;
  ZOTIJubType_var type;
  ZOTUnicodeString info, values;
  ZOTIJubArg::Mode mode = ZOTIJubArg::In;
};

// A row bound to an evaluation function: the parameter dictionary makes the signature (and enters
// it in the method dictionary), the arguments follow in order (of their modes), then the row
// joins the current package unless inPackage is false, takes its flags and, when internal, the
// internal information flag. A null signature (no such result type) is skipped.
ZOTIJubSignature_var EnterFunctionRow(Registrar& r, const ZOTUnicodeString& name, const ZOTIJubType_var& result,
                                      BuiltinEvaluationFunction evaluate, BuiltinMagnitudeCheck check, int notation,
                                      const std::vector<ArgumentSpec>& arguments, const Flags& flags, bool internal,
                                      bool inPackage = true);

// The arguments of a row written as text: "name:T" separated by ";", T a type letter that typeOf
// reads; an argument with information adds "@info" and, after it, "@values" (comma-separated).
std::vector<ArgumentSpec> ArgumentsOfText(std::string_view text, ZOTIJubType_var (*typeOf)(char));
}  // namespace ZOTJubDicoRows
