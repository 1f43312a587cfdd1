// Calls: a global function with an argument list, a method of an object, an attribute of an
// object, and a function or method taken from a named library of reusable functions.
//
// Each call takes its actual arguments from the innermost argument frame, builds two candidate
// signatures (the primary one from the declared types, the one looked up; the secondary one
// from the variable types, the one an error names, built only when the look-up fails) and asks
// the method dictionary for the best registered signature. A lookup may load a library and parse it: when that nested parse is
// detected the pass ends and the outer text is parsed again.
#include "ZOTJUBExpressionParseContext.h"

#include "ZOTFatalError.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubMethodFactory.h"
#include "ZOTJubParseErrors.h"
#include "ZOTJubSignatureFromExprTree.h"
#include "ZOTMsgCatalog.h"

namespace {
const char* const kSource = "ZOTJUBExpressionParseContext";

ZOTJubMethodFactory& Methods() { return ZOTJubMethodFactory::Instance(); }
ZOTJubExprFactory& Exprs() { return ZOTJubExprFactory::Current(); }

// A null term and a term without a returned argument both give a null type, so a caller tests the
// result and needs no check of its own on the term.
ZOTIJubType_var DeclaredType(const ZOTIJubTerm_var& term) {
  ZOTIJubArg_var returned = term ? term->ReturnedArg() : nullptr;
  return returned ? returned->Type() : nullptr;
}
}  // namespace

// ---- shared steps ------------------------------------------------------------------------------

ZOTJUBExpressionParseContext::CallCandidate ZOTJUBExpressionParseContext::CallCandidates(const Text& name,
                                                                                        const Term& object,
                                                                                        const TermList& arguments) {
  CallCandidate call;
  call.name = name;
  const int n = arguments.Size();
  // The shape of the primary candidate: the factory's own types (they change when the type
  // dictionary does), the object's declared type (null for a function), the arguments' ones.
  constexpr std::size_t kOwn = 3;
  // Slots 0 to 2 are fixed and the arguments follow: a call with two arguments has five slots, the
  // arguments in 3 and 4. Slot 2 stays null for a function, so an argument has the same position
  // in both forms.
  std::vector<Type> shape(kOwn + static_cast<std::size_t>(n));
  shape[0] = object ? Type(ZOTJubContext::MethodType) : Type(ZOTJubContext::FunctionType);
  shape[1] = ZOTJubContext::ObjectType;
  // One call yields both types of the object: the declared one goes into the shape for the primary
  // candidate, the variable one is kept in the call for SecondaryCandidate.
  if (object) TypeOfTerm(majordome_, object, shape[2], call.objectVariable);
  call.variables.resize(static_cast<std::size_t>(n));
  // Term lists count from 1 and vectors from 0: argument 1 fills shape[3] and variables[0],
  // argument 2 fills shape[4] and variables[1].
  for (int i = 1; i <= n; ++i)
    TypeOfTerm(majordome_, arguments[i], shape[kOwn + static_cast<std::size_t>(i - 1)],
               call.variables[static_cast<std::size_t>(i - 1)]);
  // The types and the count the builder uses also show in the kind, the name or the shape handed
  // over with it. Keep it so: a new input to the builder belongs in the shape too, or two
  // different candidates would have the same description. The builder captures locals by
  // reference, so it must not outlive this call.
  call.primary = KeptCandidate(object ? MethodKind : FunctionKind, name, shape.data(), shape.size(), [&] {
    Signature primary = object ? Methods().CreateMethod(name, ZOTJubContext::ObjectType, shape[2], n)
                               : Methods().CreateFunction(name, ZOTJubContext::ObjectType, n);
    // The factory may give no signature, and primary is then null. Starting at kOwn keeps the
    // three leading types out of the parameter list.
    if (primary)
      for (std::size_t i = kOwn; i < shape.size(); ++i) primary->AddArgument(Methods().CreateArg(shape[i], ZOTIJubArg::In));
    return primary;
  });
  return call;
}

// Works from the types CallCandidates stored, so no term is typed a second time. The method flag
// must agree with whether an object was given there, because objectVariable is filled only in that
// case.
ZOTIJubSignature_var ZOTJUBExpressionParseContext::SecondaryCandidate(const CallCandidate& call, bool method) {
  const int n = static_cast<int>(call.variables.size());
  Signature secondary = method ? Methods().CreateMethod(call.name, ZOTJubContext::ObjectType, call.objectVariable, n)
                               : Methods().CreateFunction(call.name, ZOTJubContext::ObjectType, n);
  if (secondary)
    for (const Type& variable : call.variables) secondary->AddArgument(Methods().CreateArg(variable, ZOTIJubArg::In));
  return secondary;
}

void ZOTJUBExpressionParseContext::CheckSubParsing() {
  if (ParseNesting().subParsingDetected) Fail(new ZOTJubSubParsingDetected());
}

void ZOTJUBExpressionParseContext::AttachCall(const Term& call, const Term& object, const TermList& arguments,
                                              int kind, const Signature& found, const Signature& primary) {
  // The sub-expressions are attached under the name of the signature found, not the name written
  // in the call.
  const Text name = found->Name();
  int rank = 0;
  ZOTJubParseException* error = nullptr;
  // The object takes rank 1 and pushes the arguments back by one: a method with two arguments uses
  // ranks 1, 2 and 3, a function with two uses 1 and 2.
  if (object) error = AddSubExpr(call, object, ++rank, kind, name);
  // The loop stops at the first error, and does not start if the object already failed, so the
  // error reported below is the first one and no earlier error is overwritten.
  for (int i = 1; i <= arguments.Size() && !error; ++i) error = AddSubExpr(call, arguments[i], ++rank, kind, name);
  if (error) ParseFailedWithTrace(error, Tracing() && primary ? primary->Show() : Text(), ZOTJub::True);
}

// ---- functions and methods ---------------------------------------------------------------------

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeCall(const Term& object, const Text& name, int line) {
  // A null object is what selects a function here and in the steps below. The line comes from the
  // caller, as the function form reads Lineno(0) and the method form Lineno(1).
  const int kind = object ? MethodKind : FunctionKind;
  TermList arguments = GetParameters();
  CallCandidate call = CallCandidates(name, object, arguments);
  const Signature& primary = call.primary;
  ZOTJubSignatureFromExprTree actuals(object, nullptr, &arguments, majordome_);
  Signature found = FindBest(primary, actuals);
  // Must come before found is tested: otherwise a search disturbed by a nested parse could be
  // reported as an unknown function, or its result used.
  CheckSubParsing();
  if (!found) {
    Signature nearest = methodDictionary_->SoLetsGetTheNearestMethod();
    Signature secondary = SecondaryCandidate(call, object);
    // This call must not return, since found is null here and is dereferenced further down.
    RaiseAccurateError(secondary, nearest, kind);
  }
  // The getter takes no key, so its answer concerns the dictionary's latest search; read it before
  // anything that could start another one.
  const int flag = methodDictionary_->LastMethodUsedListForMultipleArgs();
  majordome_->DeduceSignatureInfo(found);
  Term term = Exprs().CreateFctExpr(found, ZOTJubContext::FunctionnalExprType, flag);
  AttachCall(term, object, arguments, kind, found, primary);
  term->SetLineno(firstLineOfInstruction_, line);
  return term;
}

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprFunction(const Text& name) {
  return MakeCall(nullptr, name, Lineno(0));
}

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprMethod(const Term& object, const Text& name) {
  // Without this guard a null object would make MakeCall search for a global function of the same
  // name.
  if (!object) ZOTFatalError("!!objet", kSource, __LINE__);
  return MakeCall(object, name, Lineno(1));
}

// ---- attributes --------------------------------------------------------------------------------

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprAttribute(const Term& object, const Text& name) {
  if (!object) ZOTFatalError("!!objet", kSource, __LINE__);
  const int line = Lineno(1);
  const Type owner = DeclaredType(object);
  Signature candidate, found;
  Text lookupText;
  // An object without a declared type is not looked up at all: found and lookupText stay empty,
  // and the attribute is reported as non-existing.
  if (owner) {
    candidate = Methods().CreateAttribute(name, ZOTJubContext::ObjectType, owner);
    ZOTJubSignatureFromExprTree actuals(object, nullptr, nullptr, majordome_);
    if (candidate) found = methodDictionary_->FindBestMethod(candidate, ZOTJub::False, &actuals, &lookupText);
  }
  if (!found) {
    const Text looked = Tracing() && candidate ? candidate->Show() : Text();
    ZOTJubParseException* error = nullptr;
    // A text left by the look-up takes precedence over the general message, which names only the
    // attribute.
    if (!lookupText.IsEmpty()) error = new ZOTJubGenericParseError(lookupText, Lineno(1));
    else error = new ZOTJubNonExistingAttribute(name, Lineno(1));
    ParseFailedWithTrace(error, looked, ZOTJub::True);
  }
  Term term = Exprs().CreateAttribute(found);
  // Unlike in AttachCall, an error here is released without being raised, and the term is returned
  // either way.
  if (ZOTJubParseException* error = AddSubExpr(term, object, 1, MethodKind, found->Name())) error->Release();
  term->SetLineno(firstLineOfInstruction_, line);
  return term;
}

// ---- functions and methods of a named library ------------------------------------------------

namespace {
ZOTJubParseException* BadLibrary(const ZOTUnicodeString& library, int line) {
  return ZOTJubNewFromCatalog<ZOTJubBadLibraryName>("ZOTWibParseErrors", "InvalidLibName", {library}, line);
}
ZOTJubParseException* BadReusableName(const ZOTUnicodeString& library, const ZOTUnicodeString& name, int line) {
  return ZOTJubNewFromCatalog<ZOTJubBadReusableFunctionName>("ZOTWibParseErrors", "InvalidReusableFunctionName",
                                                             {library, name}, line);
}
}  // namespace

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeReusableCall(const Term& object, const Text& library,
                                                                        const Text& name) {
  const int kind = object ? MethodKind : FunctionKind;
  const int line = Lineno(1);
  TermList arguments = GetParameters();
  CallCandidate call = CallCandidates(name, object, arguments);
  const Signature& primary = call.primary;
  ZOTJubSignatureFromExprTree actuals(object, nullptr, &arguments, majordome_);
  const Text identifier = majordome_ ? majordome_->GetIdOfLib(library) : Text();
  ZOTIWibFunctionsProvider_var provider = majordome_ ? majordome_->GetProvider(library) : nullptr;
  // An empty identifier means the library is not known, or that there is no majordome to ask; the
  // call is refused before the dictionary is searched.
  if (identifier.IsEmpty()) Fail(BadLibrary(library, Lineno(1)));
  Signature found = primary ? methodDictionary_->FindBestMethodInLib(identifier, primary, &actuals) : nullptr;
  const int flag = methodDictionary_->LastMethodUsedListForMultipleArgs();
  if (!found) {
    Signature nearest = methodDictionary_->SoLetsGetTheNearestMethod();
    // For a method, a nearest method of another name says nothing about this one: the name is
    // unknown in the library.
    if (!nearest || (object && nearest->Name() != name)) Fail(BadReusableName(library, name, Lineno(1)));
    // Reached only with a nearest signature: for a method it bears the requested name, so the
    // mismatch lies elsewhere in the signature, while for a function it may bear another name.
    Signature secondary = SecondaryCandidate(call, object);
    RaiseAccurateError(secondary, nearest, kind);
  }
  majordome_->DeduceSignatureInfo(found);
  // The term also receives the provider and the library name, which the term built by MakeCall
  // does not carry.
  Term term = Exprs().CreateCallToReusable(found, provider, library, ZOTJubContext::FunctionnalExprType, flag);
  AttachCall(term, object, arguments, kind, found, primary);
  term->SetLineno(firstLineOfInstruction_, line);
  return term;
}

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprReusableFunction(const Text& library,
                                                                                const Text& name) {
  return MakeReusableCall(nullptr, library, name);
}

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprReusableMethod(const Term& object, const Text& library,
                                                                              const Text& name) {
  if (!object) ZOTFatalError("!!objet", kSource, __LINE__);
  return MakeReusableCall(object, library, name);
}
