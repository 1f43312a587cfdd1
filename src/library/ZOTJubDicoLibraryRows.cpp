// Evaluators, flags and entries of the registration rows.
#include "ZOTJubDicoLibraryRows.h"

#include "ZOTIJubFunctionFactory.h"
#include "ZOTJubEvaluatorBase.h"
#include "ZOTJubEvaluatorMath.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTParmDictionary.h"

#include <algorithm>

namespace ZOTJubDicoRows {
namespace {
// Yields null for a null signature, and also when GetImpl(1) gives an object of another class,
// since dynamic_cast then returns null. The setters below rely on this: they do nothing in either
// case and report nothing.
ZOTJubSignature* Impl(const ZOTIJubSignature_var& signature) {
  return signature.IsNull() ? nullptr : dynamic_cast<ZOTJubSignature*>(signature->GetImpl(1));
}

void SetEvaluator(const ZOTIJubSignature_var& signature, const ZOTBaseUnknown_var& evaluator) {
  if (ZOTJubSignature* impl = Impl(signature)) impl->SetEvaluator(ZOTIJubEvalFunction_var(evaluator));
}
}  // namespace

// A new evaluator is made per call, so a matrix size set on one signature's evaluator cannot reach
// another's. The id is read as an operator number here and as a mathematics number in
// SetMathEvaluator; the two are not interchangeable.
void SetBaseEvaluator(const ZOTIJubSignature_var& signature, int id) {
  ZOTJubEvaluatorBase_var evaluator = ZOTMakeNew<ZOTJubEvaluatorBase>(id);
  SetEvaluator(signature, ZOTBaseUnknown_var(evaluator.get()));
}

void SetMathEvaluator(const ZOTIJubSignature_var& signature, int id) {
  ZOTJubEvaluatorMath_var evaluator = ZOTMakeNew<ZOTJubEvaluatorMath>(id);
  SetEvaluator(signature, ZOTBaseUnknown_var(evaluator.get()));
}

void SetInformation(const ZOTIJubSignature_var& signature, std::uint32_t bits) {
  if (ZOTJubSignature* impl = Impl(signature)) impl->SetInformation(bits);
}

void SetInformation(const ZOTIJubSignature_var& signature, std::uint32_t bits, BuiltinTermCheck check) {
  if (ZOTJubSignature* impl = Impl(signature)) impl->SetInformation(bits, check);
}

// Writes just the flags that differ from their defaults, so applying a default Flags changes
// nothing and cannot undo an earlier setting. Rank 0 is a real rank and is passed on; -1 means
// none.
void Apply(const ZOTIJubSignature_var& s, const Flags& flags) {
  if (s.IsNull()) return;
  if (flags.quality) s->SetFunctionQuality(flags.quality);
  if (flags.optionalRank >= 0) s->SetRankOfOptionalArguments(flags.optionalRank);
  if (flags.variableArguments) s->SetVariableArgNb(ZOTJub::True);
  if (flags.hidden) s->SetUserVisibility(ZOTJub::False);
}

// Declares the package and makes it current; SetPackage does the second part alone.
void Registrar::DeclarePackage(const ZOTUnicodeString& package) {
  types_->DeclarePackage(package, {});
  package_ = package;
}

void Registrar::Enter(const ZOTIJubSignature_var& signature, bool inPackage) {
  if (signature.IsNull()) return;
  methods_->AddMethod(signature);
  if (inPackage) AddToPackage(signature);
}

ZOTIJubSignature_var EnterFunctionRow(Registrar& r, const ZOTUnicodeString& name, const ZOTIJubType_var& result,
                                      BuiltinEvaluationFunction evaluate, BuiltinMagnitudeCheck check, int notation,
                                      const std::vector<ArgumentSpec>& arguments, const Flags& flags, bool internal,
                                      bool inPackage) {
  ZOTIJubSignature_var s;
  s = ZOTParmDictionary::CreateFunction(name, result, evaluate, check, notation);
  if (s.IsNull()) return s;
  // Fetched when the first argument with information turns up, then reused for the rest of the
  // row.
  ZOTIJubFunctionFactory_var functions;
  for (const ArgumentSpec& a : arguments) {
    ZOTIJubArg_var arg;
    if (a.info.IsEmpty()) {
      arg = ZOTParmDictionary::CreateArg(a.name, a.type, a.mode);
    } else {
      if (!functions) functions = ZOTJubGlobalFunctions::GetFunctionFactory();
      if (functions) arg = functions->CreateArgWithInfo(a.name, a.type, a.info, a.values, a.mode);
    }
    // An argument that could not be made is left out, and the arguments after it move up one
    // place.
    if (!arg.IsNull()) s->AddArgument(arg);
  }
  // AddToPackage rather than Enter, because CreateFunction has already put the signature in the
  // method dictionary and Enter would add it again.
  if (inPackage) r.AddToPackage(s);
  Apply(s, flags);
  if (internal) SetInformation(s, ZOTJubSigInfoInternal);
  return s;
}

void Registrar::AddToPackage(const ZOTIJubSignature_var& signature) {
  if (!signature.IsNull()) methods_->EnterInPackage(types_, signature, package_);
}
std::vector<ArgumentSpec> ArgumentsOfText(std::string_view text, ZOTIJubType_var (*typeOf)(char)) {
  std::vector<ArgumentSpec> arguments;
  arguments.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), ';')) + 1);
  // A final ";" adds no empty argument, because start then equals the size and the loop ends. An
  // empty text gives an empty list.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view one = text.substr(start, end - start);
    // In "Format:S@CustomList@decimal,integer" the colon is at 6 and the two "@" at 8 and 19, so
    // the information is the 10 characters from 9. Without any "@", info is npos, info + 1 wraps
    // to 0, and the second search finds nothing either.
    const std::size_t colon = one.find(':'), info = one.find('@'), values = one.find('@', info + 1);
    ArgumentSpec a;
    a.name = ZOTUnicodeString(one.substr(0, colon));
    // Every piece needs a colon followed by its type letter; neither is checked here.
    a.type = typeOf(one[colon + 1]);
    if (info != std::string_view::npos) {
      // With a single "@", as in "severity:S@MsgTypes", the information runs to the end of the
      // piece and the values stay empty.
      a.info = ZOTUnicodeString(
          one.substr(info + 1, values == std::string_view::npos ? std::string_view::npos : values - info - 1));
      if (values != std::string_view::npos) a.values = ZOTUnicodeString(one.substr(values + 1));
    }
    arguments.push_back(std::move(a));
    start = end + 1;
  }
  return arguments;
}

}  // namespace ZOTJubDicoRows
