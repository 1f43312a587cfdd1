// How one registration row of the built-in libraries becomes a signature: the shapes that the
// rows take (operator, comparator, comparison, assignment, method, function), their arguments,
// the flags a row may carry, and the entry in the method dictionary and in the current package.
//
// Signatures and arguments are built on the expression model's classes, the shapes the method
// factory gives them: operators "rc" out, "a1" (left out for a null type) and "a2" in, notation
// 3; methods "rc" out and the owner "a1" in, notation 2; functions "rc" out, notation 1.
#pragma once

#include "ZOTITypeDictionary.h"
#include "ZOTJubSignature.h"

#include <cstdint>
#include <initializer_list>

class ZOTJubMethodDictionary;
class ZOTIJubFunctionFactory;

namespace ZOTJubDicoRows {
using Signature = ZOTVar<ZOTJubSignature>;

ZOTIJubArg_var Arg(const ZOTIJubType_var& type, ZOTIJubArg::Mode mode = ZOTIJubArg::In);
ZOTIJubArg_var Arg(const ZOTUnicodeString& name, const ZOTIJubType_var& type, ZOTIJubArg::Mode mode = ZOTIJubArg::In);

Signature Operator(const ZOTUnicodeString& name, const ZOTIJubType_var& result, const ZOTIJubType_var& a1,
                   const ZOTIJubType_var& a2);
Signature Comparator(const ZOTUnicodeString& name, const ZOTIJubType_var& a1, const ZOTIJubType_var& a2);
// "==" (equal) or "<>", with its own evaluator (operation 21 or 22).
Signature Comparison(const ZOTIJubType_var& a1, const ZOTIJubType_var& a2, bool equal);
// "=" (kind 0), "set" (1), "let" (2): "rc" Void, "a1" out, "a2" in; the evaluator's operation is the kind.
Signature Affectation(const ZOTIJubType_var& t1, const ZOTIJubType_var& t2, int kind);
Signature Method(const ZOTUnicodeString& name, const ZOTIJubType_var& result, const ZOTIJubType_var& owner);
Signature Function(const ZOTUnicodeString& name, const ZOTIJubType_var& result);

// Flags of a row.
struct Flags {
  std::uint16_t quality = 0;   // 0: the signature's default
  int optionalRank = -1;       // -1: none
  bool variableArguments = false;
  bool hidden = false;
};
void Apply(const Signature& signature, const Flags& flags);

// The registration run: enters rows in the method dictionary and in the current package.
class Registrar {
public:
  Registrar(const ZOTITypeDictionary_var& types, ZOTJubMethodDictionary* methods)
      : types_(types), methods_(methods) {}
  void SetPackage(const ZOTUnicodeString& package) { package_ = package; }
  const ZOTUnicodeString& Package() const { return package_; }
  void DeclarePackage(const ZOTUnicodeString& package);
  // AddMethod, then the current package unless inPackage is false.
  void Enter(const Signature& signature, bool inPackage = true);
  ZOTJubMethodDictionary* Methods() const { return methods_; }
  const ZOTITypeDictionary_var& Types() const { return types_; }

private:
  ZOTITypeDictionary_var types_;
  ZOTJubMethodDictionary* methods_;
  ZOTUnicodeString package_;
};
}  // namespace ZOTJubDicoRows
