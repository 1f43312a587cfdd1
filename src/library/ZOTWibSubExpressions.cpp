// The sub-expression services: literal arguments of call terms, type look-up with its report,
// the raise of their errors in either mode, the item type test and the four builders.
#include "ZOTWibSubExpressions.h"

#include "ZOTFatalError.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTIJubFvar.h"
#include "ZOTITypeDictionary.h"
#include "ZOTJubDictionary.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubParseErrors.h"
#include "ZOTJubStream.h"
#include "ZOTMsgCatalog.h"
#include "ZOTParmDictionary.h"

namespace {

// Given to the fatal error in the place where a file name would go.
constexpr const char* kSource = "ZOTWibSubExpressions";
// The catalog of the errors that the look-ups and builders here raise. RaiseSubExpressionError
// takes its catalog as a parameter, so its other callers are not tied to this one.
constexpr const char* kWib = ZOTGoxEvaluationError::ZOTWibEvaluationErrors_CatalogName;

// The argument of the call at the 1-based position, null when there is none.
ZOTIJubTerm_var ArgumentAt(const ZOTIJubTerm_var& term, int position) {
  // A null term is fatal, unlike a missing argument, which gives null and lets the caller decide.
  if (!term) ZOTFatalError("iTerm != NULL_var", kSource, __LINE__);
  ZOTIJubTerm::TermList* arguments = term->SubExpressions();
  if (!arguments || position < 1 || position > arguments->Size()) return nullptr;
  // Positions count from 1 and sub-expressions from 0: position 2 of a call with two arguments
  // reads index 1, and position 3 was already turned away above.
  return term->GetSubExpr(position - 1);
}

// The expression factory the builders use: the one the volatile parameter factory answers.
ZOTIJubExpressionFactory_var ExpressionFactory() {
  // The handle is filled by converting the parameter factory to the expression interface. It may
  // stay null, which is why every builder tests it before use.
  ZOTIJubExpressionFactory_var factory;
  factory = ZOTBaseUnknown_var(ZOTParmDictionary::GetVolatileFactory());
  return factory;
}

// A null type gives an empty name. Builders for which a null type means "no second variable" must
// therefore test the type itself, not the name.
ZOTUnicodeString NameOf(const ZOTIType_var& type) { return type ? type->Name() : ZOTUnicodeString(); }

// Selects the factory call in Build: a condition becomes a constraint, a formula a functional
// expression, a program a program.
enum class Kind { Condition, Formula, Program };

// Steps 4 to 7 of every builder: the expression of kind from params and text, its includes,
// its evaluability and, with parseNow, its sub-expressions.
bool Build(Kind kind, const ZOTIJubExpressionFactory_var& factory, int mode, const ZOTUnicodeString& params,
           const ZOTUnicodeString& text, const char* key, const ZOTJubEvalContext* context,
           ZOTIJubExpression_var& expression, bool parseNow) {
  // The two leading texts of each factory call are left empty; what varies is the signature in
  // params and the body in text.
  const ZOTUnicodeString none;
  switch (kind) {
    case Kind::Condition: expression = factory->CreateConstraint(none, none, params, text); break;
    case Kind::Formula: expression = factory->CreateFunctionalExpression(none, none, params, text); break;
    case Kind::Program: expression = factory->CreateProgram(none, none, params, text); break;
  }
  // True does not promise an expression: the factory may have given none. Callers have to test the
  // expression as well as the answer.
  if (!expression) return true;
  // The functions of the libraries the calling text includes are visible in the sub-expression.
  ZOTListValZOTUnicodeString names;
  ZOTListValZOTBaseUnknown_var providers;
  ZOTJubExprServices::GetIncludesForSubExpression(names, providers);
  // Has to come before the evaluability test and the parse, so that both see the included
  // functions.
  expression->SetAutoIncludes(names, providers);
  ZOTUnicodeString message;
  if (!ZOTJubExprServices::CanBeEvaluated(expression, message)) {
    // The caller's key says which built-in failed and the text becomes the message parameter; the
    // reason found by the test is added as detail. The expression stays set in the caller's
    // variable although the answer is false.
    RaiseSubExpressionError(mode, kWib, key, {text}, context, message);
    return false;
  }
  // Without parseNow, true means only that the expression passed the evaluability test; its
  // sub-expressions have not been parsed yet.
  if (!parseNow) return true;
  // Starts as false, so a parse that does not set the flag counts as a failure. That failure is
  // passed back as false, with no error raised at this level.
  ZOTJub::Boolean parsed = ZOTJub::False;
  expression->ParseSubExpression(parsed);
  return parsed == ZOTJub::True;
}

// Looks in the type dictionary first, then in the dictionary of the equation context. The flag
// separates "no dictionary to ask" from "name unknown", because only the second is reported by the
// callers.
ZOTIType_var FindType(const ZOTUnicodeString& name, bool& dictionary) {
  ZOTITypeDictionaryInternal_var internal;
  internal = ZOTBaseUnknown_var(ZOTGlobalFunctions::GetTypeDictionary());
  dictionary = !internal.IsNull();
  // An empty name is not searched for, yet the flag is already true, so the callers report it as
  // an unknown type.
  if (!dictionary || name.IsEmpty()) return nullptr;
  ZOTIType_var type;
  // Clears whatever a failed look-up may have left, so that the second look-up runs.
  if (FAILED(internal->FindType(name, type))) type = nullptr;
  if (!type) type = ZOTIType_var(ZOTJubEquationContext::GetDictionary()->FindType(name, ZOTUnicodeString(), 1));
  return type;
}

}  // namespace

// ---- literal arguments ---------------------------------------------------------------------------

bool GetLiteralStringArgument(const ZOTIJubTerm_var& term, int position, ZOTUnicodeString& text) {
  // Emptied first, so a false answer never leaves an old text behind. True says only that the
  // argument is a constant: when it holds no value the text stays empty.
  text = ZOTUnicodeString();
  const ZOTIJubFvar_var variable(ArgumentAt(term, position));
  if (!variable || variable->IsConst() != ZOTJub::True) return false;
  const ZOTIJubParm_var value = variable->Result();
  const ZOTIJubInst_var held = value ? value->Value() : nullptr;
  if (held) text = held->AsString();
  return true;
}

bool GetArgumentType(const ZOTIJubTerm_var& term, int position, ZOTIType_var& type) {
  // Here the argument need not be a constant, only a variable term. True with a null type is
  // possible, when the variable has no result to take a type from.
  type = nullptr;
  const ZOTIJubFvar_var variable(ArgumentAt(term, position));
  if (!variable) return false;
  const ZOTIJubParm_var value = variable->Result();
  if (value) type = ZOTIType_var(value->Type());
  return true;
}

// ---- types ---------------------------------------------------------------------------------------

ZOTIType_var FindTypeOrReport(int mode, const ZOTUnicodeString& name, const char* key,
                              const ZOTJubEvalContext* context) {
  bool dictionary = false;
  ZOTIType_var type = FindType(name, dictionary);
  // A null type does not prove that an error was raised: without a dictionary the function stays
  // silent.
  if (!type && dictionary) RaiseSubExpressionError(mode, kWib, key, {name}, context);
  return type;
}

ZOTIType_var FindTypeOrReportWithOperation(int mode, const ZOTUnicodeString& operation, const ZOTUnicodeString& name,
                                           const char* key, const ZOTJubEvalContext* context) {
  bool dictionary = false;
  ZOTIType_var type = FindType(name, dictionary);
  // The operation comes before the type name in the message parameters; the catalog message has to
  // number them in that order.
  if (!type && dictionary) RaiseSubExpressionError(mode, kWib, key, {operation, name}, context);
  return type;
}

int IsItemOfType(const ZOTIType_var& type, const ZOTBaseUnknown_var& item) {
  // A type without the language's type interface, like a null item, answers 0 and raises nothing.
  const ZOTIJubType_var language(type);
  if (!language || !item) return 0;
  return ZOTJubExprServices::IsaKindOfObject(item, language->ValueType());
}

// ---- errors --------------------------------------------------------------------------------------

void RaiseSubExpressionError(int mode, const char* catalog, const char* key,
                             const std::vector<ZOTUnicodeString>& params, const ZOTJubEvalContext* context,
                             const ZOTUnicodeString& detail) {
  // Stays empty if the catalog cannot be loaded. The error is raised all the same, and its catalog
  // and key still identify it.
  ZOTUnicodeString message;
  ZOTMsgCatalog texts;
  if (texts.LoadMsgCatalog(catalog)) {
    message = texts.BuildMessage(key, params);
    // Adds the detail in angle brackets: a message "M" with detail "d" reads "M: <d>".
    if (!detail.IsEmpty()) message += ": <" + detail + ">";
  }
  // Mode 0 raises an evaluation error tied to the source of the context; every other mode raises a
  // parse error, which does not use the context.
  if (mode == 0) {
    ZOTIJubNaming_var source = context ? const_cast<ZOTJubEvalContext*>(context)->Source() : nullptr;
    ZOTGoxEvaluationError_var error =
        ZOTMakeNew<ZOTGoxEvaluationError>(source, message, ZOTWIBErrorSeverity::Error, 0, -1);
    error->SetCatalogAndKey(catalog, key);
    error->SetParameters(params);
    error->Throw();
    // Keeps an evaluation error from being raised a second time as a parse error if Throw comes
    // back.
    return;
  }
  // The parse error keeps the check's catalog, key and parameters: hosts tell errors apart by them.
  ZOTJubParseMultiLevel* error = new ZOTJubParseMultiLevel(message, 0);
  error->SetOrigin(catalog, key, params);
  if (ZOTJubExprFactory::Current().ParseTrace() == ZOTJub::True)
    ZOTJubOStream::out << "> Parse ERROR  " << myendl << error->ToString() << myendl;
  // Gives back the reference that came with new, whether Throw leaves by an exception or returns
  // normally.
  struct Release {
    ZOTJubParseMultiLevel* error;
    ~Release() { error->Release(); }
  } release{error};
  error->Throw();
}

// ---- builders ------------------------------------------------------------------------------------

bool CreateConditionSubExpression(int mode, const ZOTIType_var& type, const ZOTUnicodeString& text, const char* key,
                                  const ZOTJubEvalContext* context, ZOTIJubExpression_var& expression, bool parseNow) {
  const ZOTIJubExpressionFactory_var factory = ExpressionFactory();
  // An empty condition is not an error: the answer is true and the expression is left as the
  // caller passed it.
  if (text.IsEmpty() || !factory) return true;
  // For a type named Hole the signature is (x : #In "Hole") : VoidType. This builder puts the type
  // name in quotes; the other three write it bare.
  const ZOTUnicodeString params = "(x : #In \"" + NameOf(type) + "\") : VoidType\n";
  return Build(Kind::Condition, factory, mode, params, text, key, context, expression, parseNow);
}

bool CreateFormulaSubExpression(int mode, const ZOTIType_var& inputType, const ZOTIType_var& resultType,
                                const ZOTUnicodeString& text, const char* key, const ZOTJubEvalContext* context,
                                ZOTIJubExpression_var& expression, bool parseNow) {
  const ZOTIJubExpressionFactory_var factory = ExpressionFactory();
  // Unlike in the other builders, an empty text is not let through here but goes on to the
  // factory.
  if (!factory) return true;
  // A formula is the one kind whose signature names a result type: Hole and Length give (x : #In
  // Hole) : Length.
  const ZOTUnicodeString params = "(x : #In " + NameOf(inputType) + ") : " + NameOf(resultType) + "\n";
  return Build(Kind::Formula, factory, mode, params, text, key, context, expression, parseNow);
}

bool CreateTwoInputConditionSubExpression(int mode, const ZOTIType_var& firstType, const ZOTIType_var& secondType,
                                          const ZOTUnicodeString& text, const char* key,
                                          const ZOTJubEvalContext* context, ZOTIJubExpression_var& expression,
                                          bool parseNow) {
  const ZOTIJubExpressionFactory_var factory = ExpressionFactory();
  if (text.IsEmpty() || !factory) return true;
  ZOTUnicodeString params = "(x : #In " + NameOf(firstType);
  // The second input y exists only if its type is given, so a text that uses y needs a non-null
  // secondType.
  if (secondType) params += ", y : #In " + NameOf(secondType);
  params += ") : VoidType\n";
  return Build(Kind::Condition, factory, mode, params, text, key, context, expression, parseNow);
}

bool CreateProgramSubExpression(int mode, const ZOTIType_var& inputType, const ZOTIType_var& outputType,
                                const ZOTUnicodeString& text, const char* key, const ZOTJubEvalContext* context,
                                ZOTIJubExpression_var& expression, bool parseNow) {
  const ZOTIJubExpressionFactory_var factory = ExpressionFactory();
  if (text.IsEmpty() || !factory) return true;
  ZOTUnicodeString params = "(x : #In " + NameOf(inputType);
  // A program has no return value, its signature ending in VoidType, so it hands back its outcome
  // through the output y. With a null outputType it has the input x alone.
  if (outputType) params += ", y : #Out " + NameOf(outputType);
  params += ") : VoidType\n";
  return Build(Kind::Program, factory, mode, params, text, key, context, expression, parseNow);
}
