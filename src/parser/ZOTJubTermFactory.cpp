// The text entry points of the term factory: one per text kind, each writing the header that
// selects the grammar's start rule, and the edit forms that parse a body with the caller's
// Majordome; the two static text utilities.
#include "ZOTJubTermFactory.h"

#include "ZOTError.h"
#include "ZOTFatalError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTJUBExpressionParseContext.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubMajordomeArg.h"
#include "ZOTJubParseErrors.h"
#include "ZOTJubProc.h"
#include "ZOTJubStream.h"
#include "ZOTMsgCatalog.h"

#include <memory>

namespace {

const char* const kSource = "ZOTJubTermFactory";
using Text = ZOTUnicodeString;

bool Tracing() { return ZOTJubExprFactory::Current().ParseTrace() != ZOTJub::False; }

// "H N P" + gap + "{\n" + B + "\n}".
Text Framed(const char* header, const Text& name, const Text& params, const char* gap, const Text& body) {
  // "#Exp", "F", "(x: Real)", a gap of one space and the body "x" give "#Exp F (x: Real) {", then
  // "x", then "}" on lines of their own. The body thus starts one line below the header.
  return Text(header) + " " + name + " " + params + gap + "{" + "\n" + body + "\n" + "}";
}

// A copy of the record of a parse error object, which is released.
ZOTJubParseError* TakeRecord(ZOTJubParseException* error) {
  // The copy is made before Release, since the record belongs to the error object and may go with
  // it. An error without a record gives an empty one, so the result is never null and the caller
  // owns it.
  ZOTJubParseError* copy = error->GetParseError() ? error->GetParseError()->Clone() : new ZOTJubParseError();
  error->Release();
  return copy;
}

// What a failed parse hands out: a copy of the context's stored error. A parse that failed
// without storing one gets a generic parse error instead of ending the process.
ZOTJubParseError* FailureOf(const ZOTJUBExpressionParseContext& context) {
  // Cloned because the stored error stays with the context, which is often a local of the calling
  // method and gone once that method returns.
  if (const ZOTJubParseError* stored = context.GetParseError()) return stored->Clone();
  return TakeRecord(new ZOTJubGenericParseError(Text("parse failed"), context.GetErrorLine()));
}

// The owned context of one parse: a new one on the factory and the Majordome, or the caller's.
struct ContextOf {
  // A given context is borrowed: it is never deleted here, and majordome is then ignored. Without
  // one, majordome must not be null, as it is dereferenced to build the owned context.
  ContextOf(ZOTJubTermFactory& factory, ZOTJubMajordome* majordome, ZOTJUBExpressionParseContext* given) {
    if (given) {
      context = given;
      return;
    }
    owned = std::make_unique<ZOTJUBExpressionParseContext>(factory, *majordome);
    context = owned.get();
  }
  std::unique_ptr<ZOTJUBExpressionParseContext> owned;
  ZOTJUBExpressionParseContext* context = nullptr;
};

ZOTJubProc* ProcOf(const ZOTIJubTerm_var& term) {
  // Answers null for a null term, for a term without an implementation and for one of another
  // kind; the kind is tested before the cast.
  ZOTBaseUnknown* impl = term ? term->GetImpl(1) : nullptr;
  return impl && impl->IsAKindOf(ZOTJubProc::MetaObject()) ? ZOTDynamicCast<ZOTJubProc>(impl) : nullptr;
}

// A parse error made here (line 0, flag true) from a key of "ZOTWibParseErrors".
ZOTJubParseError* KeyError(const char* key) {
  return ZOTJubParseError::FromCatalog(ZOTWibParseErrorsCatalog, key, {}, 0);
}

// Hands error's message to the error manager as a new error of severity 2.
void ReportToManager(const ZOTJubParseError* error) {
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  // A null error is accepted and does nothing, which lets ParseCheck call this on its success path
  // as well. The error remains the caller's; only its message is passed on.
  if (!manager || !error) return;
  ZOTWIBError_var reported = ZOTMakeNew<ZOTWIBError>();
  reported->SetMessage(ZOTJubParseException::errmsg(error->GetMessage(), error));
  reported->SetSeverity(ZOTWIBErrorSeverity::Error);
  manager->ErrorThrow(reported.get());
}

// Constraint refuses a body that is no predicate with the invalid-type exception; the check edit
// form answers its own parse error for it instead of letting the exception reach its caller.
ZOTIJubTerm_var ConstraintOf(const ZOTJubTermFactory& factory, const ZOTIJubSignature_var& signature,
                             const ZOTIJubTerm_var& body) {
  try {
    return factory.Constraint(signature, body);
  } catch (const ZOTErrorException&) {
    // Null is also what the builder answers when it refuses, so ParseCheck turns both cases into
    // the same "ExprIsNotACheck" error.
    return nullptr;
  }
}

// The Majordome's signature of what an edit form parsed. Deducing it walks the term for the
// modes of its variables, and the engine may refuse a term the grammar accepted (a block with more
// statements than its signature declares, say); the refusal becomes the form's parse error.
ZOTIJubSignature_var Deduce(ZOTJubMajordome& majordome, const ZOTIJubTerm_var& body, const ZOTIJubType_var& type,
                            ZOTJubParseError*& error) {
  try {
    return majordome.DeduceSignature(body, type);
  } catch (const ZOTErrorException& e) {
    // The engine's own message is kept when the exception carries an error; "parse failed" stands
    // in otherwise. Callers recognise the refusal by the null signature and return this error,
    // which they then own.
    error = TakeRecord(new ZOTJubGenericParseError(e.Error() ? e.Error()->GetMessage() : Text("parse failed"), 0));
    return nullptr;
  }
}

}  // namespace

// ---- the common frame ----------------------------------------------------------------------------

ZOTJubParseError* ZOTJubTermFactory::ParseTerm(const Text& text, Term& term, const ZOTJubTypeConstant* kind,
                                               ZOTJUBExpressionParseContext* given, ZOTJubMajordome* majordome,
                                               const char* kindName) {
  // Declared before cxt so that it is destroyed after it: an owned context is built on this
  // Majordome when the caller passes none.
  ZOTJubMajordomeArg own;
  ContextOf cxt(*this, majordome ? majordome : &own, given);
  Term parsed;
  if (!cxt.context->ParseExpression(text, parsed)) return FailureOf(*cxt.context);
  // A successful parse of these headers always leaves a term of the kind they ask for.
  if (!parsed) return FailureOf(*cxt.context);
  // A null kind skips the check, as ParseMatrix does. For the others a term of the wrong kind is a
  // fatal assertion and not a parse error, since the header already selected the start rule;
  // kindName only completes the text of the condition.
  if (kind) {
    ZOTIJubType_var type = parsed->Type();
    if (!type || !type->IsaKindOf(kind->get())) {
      const std::string condition = std::string("(terme->Type()->IsaKindOf(ZOTJubContext::") + kindName + "))";
      ZOTFatalError(condition.c_str(), kSource, __LINE__);
    }
  }
  // Written only after every check has passed. The entry points set term to null before calling,
  // so a failure leaves it null and not holding an earlier result.
  term = parsed;
  return nullptr;
}

// ---- text entry points ---------------------------------------------------------------------------

ZOTJubParseError* ZOTJubTermFactory::ParseFormula(const Text& name, const Text&, const Text& params, const Text& body,
                                                  Term& term) {
  term = nullptr;
  return ParseTerm(Framed("#Exp", name, params, " ", body), term, &ZOTJubContext::ValuationType, nullptr, nullptr,
                   "ValuationType");
}

ZOTJubParseError* ZOTJubTermFactory::ParseCheck(const Text& name, const Text&, const Text& params, const Text& body,
                                                Term& term, const Includes& includes) {
  term = nullptr;
  ZOTJubMajordomeArg majordome;
  if (includes) {
    majordome.SetIncludesSource(includes);
    // An error in the includes is returned before the body is parsed. The Majordome that read them
    // is the one handed to ParseTerm; with a fresh one the parse would start without them.
    if (ZOTJubParseError* error = majordome.ReadIncludes(body)) return error;
  }
  return ParseTerm(Framed("#Chk", name, params, "  ", body), term, &ZOTJubContext::ConstraintType, nullptr,
                   &majordome, "ConstraintType");
}

ZOTJubParseError* ZOTJubTermFactory::ParseOptConstraint(const Text& name, const Text&, const Text& params,
                                                        const Text& body, Term& term) {
  term = nullptr;
  return ParseTerm(Framed("#Con", name, params, "  ", body), term, &ZOTJubContext::OptConstraintExpType, nullptr,
                   nullptr, "OptConstraintExpType");
}

ZOTJubParseError* ZOTJubTermFactory::ParseRule(const Text& name, const Text&, const Text& params, const Text& body,
                                               Term& term, const Includes& includes,
                                               ZOTJub::Boolean reusableFunctionContext) {
  term = nullptr;
  Text text;
  // Unlike Framed, this puts the body directly after the opening brace, so the first line of the
  // body shares a line with the header.
  GenerateRuleTextFromParamBody(name, params, body, text);
  ZOTJubMajordomeArg majordome;
  if (includes) majordome.SetIncludesSource(includes);
  // Runs even when no source was given, unlike in ParseCheck, where the includes are read only
  // with a source.
  if (ZOTJubParseError* error = majordome.ReadIncludes(body)) return error;
  // Built here and not left to ParseTerm because the reusable-function flag has to be set before
  // the parse. It is declared after the Majordome it refers to and so is destroyed first.
  ZOTJUBExpressionParseContext context(*this, majordome);
  context.SetReusableFunctionContext(reusableFunctionContext ? 1 : 0);
  return ParseTerm(text, term, &ZOTJubContext::ProgramType, &context, &majordome, "ProgramType");
}

ZOTJubParseError* ZOTJubTermFactory::ParseRule(const Text& text, Term& term) {
  term = nullptr;
  // The text must already hold the name, the parameters and the braced body; only the header that
  // selects the start rule is added.
  return ParseTerm(Text("#Prog") + " " + text, term, &ZOTJubContext::ProgramType, nullptr, nullptr, "ProgramType");
}

ZOTJubParseError* ZOTJubTermFactory::ParseSetOfEquations(const Text& name, const Text&, const Text& params,
                                                         const Text& body, ZOTJUBExpressionParseContext* context,
                                                         Term& term) {
  term = nullptr;
  // The caller must supply the context, and a null one is fatal. ParseTerm then works on that
  // context and its own local Majordome plays no part.
  if (!context) ZOTFatalError("cxt", kSource, __LINE__);
  return ParseTerm(Framed("#Equ", name, params, "  ", body), term, &ZOTJubContext::SetOfEquationType, context,
                   nullptr, "SetOfEquationType");
}

ZOTJubParseError* ZOTJubTermFactory::ParseKbeLanguage(const Text&, const Text&, const Text&, const Text& text,
                                                      ZOTJUBExpressionParseContext* context, Term& term) {
  term = nullptr;
  if (!context) ZOTFatalError("cxt", kSource, __LINE__);
  const Text full = Text("#KbeL") + " {" + " {" + " {" + " " + text + " }" + " }" + " }";
  Term parsed;
  if (!context->ParseExpression(full, parsed)) {
    const ZOTJubParseError* stored = context->GetParseError();
    // A null answer does not by itself mean success here: when the parse fails without a stored
    // error, only the null term tells the caller so.
    return stored ? stored->Clone() : nullptr;
  }
  // Called only after a successful parse, and before the term is handed out. No kind check
  // follows, in contrast to the forms that go through ParseTerm.
  context->FinishKBEConcepts();
  term = parsed;
  return nullptr;
}

ZOTJubParseError* ZOTJubTermFactory::ParseSignature(const Text& name, const Text& signatureText, Signature& signature) {
  signature = nullptr;
  ZOTJubMajordomeArg majordome;
  ZOTJUBExpressionParseContext context(*this, majordome);
  Signature parsed;
  if (!context.ParseSignature(name + " " + signatureText, parsed)) return FailureOf(context);
  signature = parsed;
  return nullptr;
}

ZOTJubParseError* ZOTJubTermFactory::ParseSignatureProxy(const Text& name, const Text& signatureText,
                                                         const Text& proxyName, Signature& signature,
                                                         const ZOTIWibFunctionsProvider_var& provider) {
  signature = nullptr;
  ZOTJubMajordomeArg majordome;
  ZOTJUBExpressionParseContext context(*this, majordome);
  // The provider has to be set before the parse starts, since the context is what carries it into
  // ParseSignatureProxy.
  context.SetIncludeForSigProxy(provider);
  Signature parsed;
  if (!context.ParseSignatureProxy(name + " " + signatureText, proxyName, parsed)) return FailureOf(context);
  signature = parsed;
  return nullptr;
}

ZOTJubParseError* ZOTJubTermFactory::ParseDictionary(const Text& text, ZOTListValZOTBaseUnknown_var* list) {
  if (!list) ZOTFatalError("sig", kSource, __LINE__);
  ZOTJubMajordomeArg majordome;
  ZOTJUBExpressionParseContext context(*this, majordome);
  ZOTListValZOTBaseUnknown_var* found = nullptr;
  const ZOTJub::Boolean ok = context.ParseDictionary(text, found);
  // The items are appended before ok is looked at, so the signatures read ahead of an error are
  // still delivered. The list is not cleared first: new items follow whatever the caller had in
  // it. found stays null when the context hands out no list.
  if (found)
    for (const ZOTBaseUnknown_var& item : *found) list->Append(item);
  return ok ? nullptr : FailureOf(context);
}

ZOTJubParseError* ZOTJubTermFactory::ParseMatrix(const Text& text, Term& term) {
  term = nullptr;
  // The null kind turns off the type check, which is why the kind name can be empty.
  return ParseTerm(Text("#Mat") + " { \n" + text + " } \n", term, nullptr, nullptr, nullptr, "");
}

// ---- edit forms ----------------------------------------------------------------------------------

ZOTJubParseError* ZOTJubTermFactory::ParseEditForm(ZOTJubMajordome& majordome, const char* header, const Text& body,
                                                   Term& term, ZOTJUBExpressionParseContext* given) {
  term = nullptr;
  // With a given context the Majordome passed here is not used to build one, so that context
  // parses with the Majordome it already has.
  ContextOf cxt(*this, &majordome, given);
  Term parsed;
  // A parse that succeeds but leaves no term counts as a failure too, so callers can use the term
  // without testing it whenever the answer is null.
  if (!cxt.context->ParseEdit(Text(header), body, parsed) || !parsed) return FailureOf(*cxt.context);
  term = parsed;
  return nullptr;
}

void ZOTJubTermFactory::FinishEdit(ZOTJubMajordome& majordome, const Term& term, const Signature& signature) {
  ZOTJubProc* procedure = ProcOf(term);
  // The term must be a procedure; anything else is fatal. Callers whose builder may answer null
  // test the term before coming here.
  if (!procedure) ZOTFatalError("pp", kSource, __LINE__);
  // The procedure keeps the Majordome's renamed text and not the body as typed. This happens
  // before the trace test, so it does not depend on tracing.
  procedure->SetText(majordome.TextRenamed());
  if (!Tracing()) return;
  ZOTJubOStream::out << "> Deduced Signature   " << myendl << (signature ? signature->Show() : Text()) << myendl
                     << "> Renamed body  " << myendl << majordome.TextRenamed() << myendl;
}

ZOTJubParseError* ZOTJubTermFactory::ParseFormula(ZOTJubMajordome& majordome, const ZOTIJubType_var& expected,
                                                  const Text& body, Term& term) {
  // The parse goes into a local, and term is written only once the procedure is built. After an
  // early error the caller's term keeps its former value, whereas the text entry points clear it
  // first.
  Term parsed;
  if (ZOTJubParseError* error = ParseEditForm(majordome, "#ExpEd", body, parsed, nullptr)) return error;
  ZOTIJubArg_var returned = parsed->ReturnedArg();
  ZOTIJubType_var returnedType = returned ? returned->Type() : nullptr;
  // The comparison needs both types. Without a returned argument, or with a null expected type,
  // the formula is accepted at this point and goes straight to the deduction.
  if (returnedType && expected && !ZOTJubExprServices::FulfillArgumentType(returnedType, expected)) {
    bool accepted = false;
    // Null unless the whole formula is a single formal variable. Such a variable with a still
    // undetermined type takes the expected one if the Majordome supports it: for "x" with Length
    // expected, x becomes a Length and no error arises. A formula of any other shape with a
    // mismatched type is refused.
    ZOTIJubFvar_var variable = parsed;
    if (returnedType.get() == ZOTJubContext::UndeterminedType.get() && variable &&
        majordome.IsSupporting(variable, expected)) {
      majordome.SetExpectedType(variable, expected);
      accepted = true;
    }
    if (!accepted) {
      // Held until the throw is past: with no error scope open it unwinds to the caller.
      auto refused = ZOTMakeNew<ZOTJubInvalidExpression>(returnedType->Name(), expected->Name(), 0);
      if (Tracing()) ZOTJubOStream::out << "> Parse ERROR  " << myendl << refused->ToString() << myendl;
      // Copied before Throw, which may not return. If it unwinds, the unique_ptr frees the copy;
      // if an open error scope lets it return, release hands the copy to the caller, who then gets
      // the refusal both in the scope and as the answer.
      std::unique_ptr<ZOTJubParseError> copy(refused->GetParseError() ? refused->GetParseError()->Clone()
                                                                      : new ZOTJubParseError());
      refused->Throw();
      return copy.release();
    }
  }
  // The formula is the procedure's body itself, not a block around it: the user-expression
  // evaluator hands back the result of the body's first term, and a block's result is Void.
  ZOTJubParseError* refused = nullptr;
  // The expected type is passed on as the result type of the signature; the other edit forms pass
  // VoidType, as they yield no value.
  Signature signature = Deduce(majordome, parsed, expected, refused);
  if (!signature) return refused;
  term = FunctionalExpression(signature, parsed);
  FinishEdit(majordome, term, signature);
  return nullptr;
}

// One error variable runs through parsing, deduction and building. Each step is entered only if
// the one before succeeded, and there is no early return, so that every failure reaches the report
// at the end.
ZOTJubParseError* ZOTJubTermFactory::ParseCheck(ZOTJubMajordome& majordome, const Text& body, Term& term) {
  Term parsed;
  ZOTJubParseError* error = ParseEditForm(majordome, "#ChkEd", body, parsed, nullptr);
  if (!error) {
    Signature signature = Deduce(majordome, parsed, ZOTParmDictionary::VoidType, error);
    if (signature) {
      term = ConstraintOf(*this, signature, parsed);
      if (term) FinishEdit(majordome, term, signature);
      else error = KeyError("ExprIsNotACheck");
    }
  }
  // Every failure of the check form also goes to the error manager.
  ReportToManager(error);
  return error;
}

ZOTJubParseError* ZOTJubTermFactory::ParseOptConstraint(ZOTJubMajordome& majordome, const Text& body, Term& term) {
  Term parsed;
  // Parse and deduction errors are only returned here; the error manager is told just of a body
  // that turns out to be no optimisation constraint. ParseCheck reports all three.
  if (ZOTJubParseError* error = ParseEditForm(majordome, "#ConEd", body, parsed, nullptr)) return error;
  ZOTJubParseError* refused = nullptr;
  Signature signature = Deduce(majordome, parsed, ZOTParmDictionary::VoidType, refused);
  if (!signature) return refused;
  // Called directly and not through ConstraintOf, so an exception thrown by the builder passes to
  // the caller; only a null answer becomes the parse error below.
  term = Constraint(signature, parsed);
  if (term) {
    FinishEdit(majordome, term, signature);
    return nullptr;
  }
  ZOTJubParseError* error = KeyError("ExprIsNotAnOptConstraint");
  ReportToManager(error);
  return error;
}

ZOTJubParseError* ZOTJubTermFactory::ParseRule(ZOTJubMajordome& majordome, const Text& body, Term& term) {
  // The includes go into the caller's Majordome, the same one that parses the body next, so they
  // must be read first. An error in them ends the call before any parsing.
  if (ZOTJubParseError* error = majordome.ReadIncludes(body)) return error;
  Term parsed;
  if (ZOTJubParseError* error = ParseEditForm(majordome, "#ProgEd", body, parsed, nullptr)) return error;
  ZOTJubParseError* refused = nullptr;
  Signature signature = Deduce(majordome, parsed, ZOTParmDictionary::VoidType, refused);
  if (!signature) return refused;
  term = Program(signature, parsed);
  if (term) FinishEdit(majordome, term, signature);
  return nullptr;
}

ZOTJubParseError* ZOTJubTermFactory::ParseSetOfEquations(ZOTJubMajordome& majordome, const Text& body,
                                                         ZOTJUBExpressionParseContext* context, Term& term) {
  Term parsed;
  // The context may be null here, unlike in the text form: ParseEditForm then builds one on the
  // Majordome for this single parse.
  if (ZOTJubParseError* error = ParseEditForm(majordome, "#EquEd", body, parsed, context)) return error;
  ZOTJubParseError* refused = nullptr;
  Signature signature = Deduce(majordome, parsed, ZOTParmDictionary::VoidType, refused);
  if (!signature) return refused;
  term = SetOfEquations(signature, parsed);
  if (term) FinishEdit(majordome, term, signature);
  return nullptr;
}

// ---- text utilities ------------------------------------------------------------------------------

HRESULT ZOTJubTermFactory::GenerateRuleTextFromParamBody(const Text& name, const Text& params, const Text& body,
                                                         Text& text) {
  // The line feed before the closing brace is the one ExtractBody takes off again, so a body "a"
  // written here comes back as "a".
  text = Text("#Prog") + " " + name + " " + params + "  " + "{" + body + "\n" + "}";
  return S_OK;
}

HRESULT ZOTJubTermFactory::ExtractBody(const Text& rule, Text& params, Text& body) {
  // Cleared before anything is examined, so E_FAIL always comes with empty outputs.
  params = Text();
  body = Text();
  const Text text = rule.ReplaceAll(Text("#Prog"), Text());
  const int open = text.SearchChar(U'(');
  const int brace = text.SearchChar(U'{');
  // Searched from the end, so that it pairs with the first opening brace and nested blocks stay
  // whole inside the body.
  const int close = text.SearchCharBackward(U'}');
  // A negative index means the mark is absent. The strict order also keeps both lengths below from
  // going negative; an empty body, with the braces side by side, passes with length 0.
  if (open < 0 || brace < 0 || close < 0 || !(open < brace) || !(brace < close)) return E_FAIL;
  // For "#Prog R (x)  {a", a line feed and "}", the text left after removing the header has the
  // marks at 3, 8 and 11. The parameters are the 5 characters from 3, "(x)" with its two trailing
  // spaces, and the body is the 2 characters from 9, "a" and the line feed.
  params = text.SubString(open, brace - open);
  body = text.SubString(brace + 1, close - brace - 1);
  if (!body.IsEmpty()) {
    // At most one line feed is removed at each end, so further blank lines of the body are kept.
    if (body.StartsWith(Text("\n"))) body = body.SubString(1, body.Length() - 1);
    if (body.EndsWith(Text("\n"))) body = body.Left(body.Length() - 1);
  }
  return S_OK;
}
