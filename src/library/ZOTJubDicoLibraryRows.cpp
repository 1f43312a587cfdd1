// The row shapes of the built-in registration.
#include "ZOTJubDicoLibraryRows.h"

#include "ZOTJubArg.h"
#include "ZOTJubContext.h"
#include "ZOTJubEvaluatorBase.h"
#include "ZOTJubMethodDictionary.h"

namespace ZOTJubDicoRows {
ZOTIJubArg_var Arg(const ZOTIJubType_var& type, ZOTIJubArg::Mode mode) { return Arg(ZOTUnicodeString(), type, mode); }

ZOTIJubArg_var Arg(const ZOTUnicodeString& name, const ZOTIJubType_var& type, ZOTIJubArg::Mode mode) {
  return ZOTIJubArg_var(ZOTMakeNew<ZOTJubArg>(type, name, mode));
}

namespace {
Signature Make(const ZOTIJubType_var& kind, const ZOTUnicodeString& name, const ZOTIJubType_var& result,
               ZOTIJubSignature::Mode notation) {
  Signature s = ZOTMakeNew<ZOTJubSignature>(kind, name);
  s->SetReturnedArg(Arg("rc", result, ZOTIJubArg::Out));
  s->SetNotation(notation);
  return s;
}

void SetEvaluator(const Signature& s, int id) {
  ZOTJubEvaluatorBase_var evaluator = ZOTMakeNew<ZOTJubEvaluatorBase>(id);
  s->SetEvaluator(ZOTIJubEvalFunction_var(evaluator));
}
}  // namespace

Signature Operator(const ZOTUnicodeString& name, const ZOTIJubType_var& result, const ZOTIJubType_var& a1,
                   const ZOTIJubType_var& a2) {
  Signature s = Make(ZOTJubContext::OperatorType, name, result, ZOTIJubSignature::OperatorMode);
  if (!a1.IsNull()) s->AddArgument(Arg("a1", a1));
  s->AddArgument(Arg("a2", a2));
  return s;
}

Signature Comparator(const ZOTUnicodeString& name, const ZOTIJubType_var& a1, const ZOTIJubType_var& a2) {
  return Operator(name, ZOTParmDictionary::BooleanType, a1, a2);
}

Signature Comparison(const ZOTIJubType_var& a1, const ZOTIJubType_var& a2, bool equal) {
  Signature s = Comparator(equal ? "==" : "<>", a1, a2);
  SetEvaluator(s, equal ? ZOTJubOperator::Equal : ZOTJubOperator::NotEqual);
  return s;
}

Signature Affectation(const ZOTIJubType_var& t1, const ZOTIJubType_var& t2, int kind) {
  static const char* const names[] = {"=", "set", "let"};
  Signature s = Make(ZOTJubContext::OperatorType, names[kind >= 0 && kind <= 2 ? kind : 0],
                     ZOTParmDictionary::VoidType, ZOTIJubSignature::OperatorMode);
  s->AddArgument(Arg("a1", t1, ZOTIJubArg::Out));
  s->AddArgument(Arg("a2", t2));
  SetEvaluator(s, kind);
  return s;
}

Signature Method(const ZOTUnicodeString& name, const ZOTIJubType_var& result, const ZOTIJubType_var& owner) {
  Signature s = Make(ZOTJubContext::MethodType, name, result, ZOTIJubSignature::MethodMode);
  s->AddArgument(Arg("a1", owner));
  return s;
}

Signature Function(const ZOTUnicodeString& name, const ZOTIJubType_var& result) {
  return Make(ZOTJubContext::FunctionType, name, result, ZOTIJubSignature::FunctionMode);
}

void Apply(const Signature& s, const Flags& flags) {
  if (flags.quality) s->SetFunctionQuality(flags.quality);
  if (flags.optionalRank >= 0) s->SetRankOfOptionalArguments(flags.optionalRank);
  if (flags.variableArguments) s->SetVariableArgNb(ZOTJub::True);
  if (flags.hidden) s->SetUserVisibility(ZOTJub::False);
}

void Registrar::DeclarePackage(const ZOTUnicodeString& package) {
  types_->DeclarePackage(package, {});
  package_ = package;
}

void Registrar::Enter(const Signature& s, bool inPackage) {
  ZOTIJubSignature_var signature(s.get());
  methods_->AddMethod(signature);
  if (inPackage) types_->AddSignatureToPackage(ZOTBaseUnknown_var(signature), package_);
}
}  // namespace ZOTJubDicoRows
