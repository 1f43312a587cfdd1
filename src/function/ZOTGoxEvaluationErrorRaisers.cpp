// The raisers of evaluation errors and the subclasses of ZOTGoxEvaluationError.
#include "ZOTGoxEvaluationError.h"

#include "ZOTJubEvalContextSimple.h"

#include "ZOTFatalError.h"
#include "ZOTMsgCatalog.h"
#include "ZOTWibRecServices.h"

// Raises located errors for failed evaluations and builds the specialised errors for unset values,
// updates, creations and size limits. A raiser turns a catalog key and parameters into text,
// locates the error through the evaluation context, attaches the key and parameters, and throws
// last. The unset and update errors instead build their base with an empty text, then replace the
// message from the catalog in the constructor body. Throw can return while a silencing scope is
// open, so code after a raise is reachable and must not assume that evaluation stopped.
ZOT_DEFINE_CLASS(ZOTGoxEvalUnsetError, ZOTMetaClass::Implementation, ZOTGoxEvaluationError::MetaObject(), "ZOTNull",
                 "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTGoxEvalUpdateError, ZOTMetaClass::Implementation, ZOTGoxEvaluationError::MetaObject(), "ZOTNull",
                 "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTGoxEvalMaxSizeAttributeError, ZOTMetaClass::Implementation, ZOTGoxEvaluationError::MetaObject(),
                 "ZOTNull", "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTGoxSLCreationError, ZOTMetaClass::Implementation, ZOTGoxEvaluationError::MetaObject(), "ZOTNull",
                 "ZOTFormulary")

namespace {

// Serves the raisers that choose their own key; RaiseEvaluationError itself takes whatever catalog
// its caller names.
const char* const Catalog = ZOTGoxEvaluationError::ZOTGoxEvaluationErrors_CatalogName;

// The catalog text of key with params; empty when the catalog cannot be loaded.
ZOTUnicodeString CatalogText(const char* catalog, const char* key, const std::vector<ZOTUnicodeString>& params) {
  ZOTMsgCatalog cat;
  // A failed load is not reported here: the error is still raised, only with an empty text.
  // Generate tests for that empty text and supplies its own wording.
  if (!cat.LoadMsgCatalog(catalog)) return ZOTUnicodeString();
  return cat.BuildMessage(key, params);
}

// The located error of RaiseEvaluationErrorWithMessage, not yet thrown.
ZOTGoxEvaluationError_var Locate(const ZOTUnicodeString& message, const ZOTJubEvalContext* context,
                                 ZOTWIBErrorSeverity::Severity severity, int code) {
  // Without a context the naming stays null and the line stays -1, for which LinePrefix gives no
  // text. The same -1 is kept when the context has line numbers disabled.
  ZOTIJubNaming_var naming;
  int line = -1;
  if (context) {
    ZOTJubEvalContextSimple* simple = ZOTJubEvalContextSimple::From(context);
    naming = simple->Source();
    if (!simple->IsLineNumDisabled()) line = simple->GetLineno();
  }
  // In a record context whose version is below 18, and outside recording, the error is located by
  // its source alone and carries no call stack. So version 17 takes this branch, while version 18,
  // or 17 during recording, goes on to the context form.
  if (ZOTWibRecServices::IsRecordContext() && ZOTWibRecServices::GetRecordVersion() < 18 &&
      !ZOTWibRecServices::IsRecording())
    return ZOTMakeNew<ZOTGoxEvaluationError>(naming, message, severity, code, line);
  // The version is set only after the test above; setting it earlier would make that test false
  // each time and the form without a call stack unreachable.
  ZOTWibRecServices::SetRecordVersion(18);
  return ZOTMakeNew<ZOTGoxEvaluationError>(context, message, severity, code, line);
}

}  // namespace

// ---- Raisers ----

void ZOTGoxEvaluationError::RaiseEvaluationErrorWithMessage(const ZOTUnicodeString& message,
                                                            const ZOTJubEvalContext* context, Severity severity,
                                                            int code) {
  // The error keeps no catalog or key on this path, since the caller gave a ready text. A normal
  // return means that a silencing scope kept the error.
  Locate(message, context, severity, code)->Throw();
}

void ZOTGoxEvaluationError::RaiseEvaluationError(const ZOTString& catalog, const ZOTString& key,
                                                 const std::vector<ZOTUnicodeString>* params,
                                                 const ZOTJubEvalContext* context, Severity severity, int code) {
  // A null params pointer means no parameters. The empty list is static so that the reference
  // bound to it stays valid for the whole call.
  static const std::vector<ZOTUnicodeString> none;
  const std::vector<ZOTUnicodeString>& parameters = params ? *params : none;
  ZOTGoxEvaluationError_var error =
      Locate(CatalogText(catalog.c_str(), key.c_str(), parameters), context, severity, code);
  // Catalog, key and parameters stay with the error, so callers can tell errors apart.
  error->SetCatalogAndKey(catalog, key);
  // Key and parameters must be set before Throw, which may leave this function for good.
  error->SetParameters(parameters);
  error->Throw();
}

void ZOTGoxEvaluationError::RaiseArgumentInvalidError(int rank, int isMethod, const ZOTIJubParm_var& argument,
                                                      const ZOTUnicodeString& function,
                                                      const ZOTJubEvalContext* context) {
  // The rank goes into the message as given, with no adjustment for a method's object. A null
  // argument shows as an empty value instead of being dereferenced.
  RaiseEvaluationError(Catalog, "ValueNotAuthorizedAsArgument",
                       {TypeSignature(isMethod ? 4 : 5), function, ZOTUnicodeString::BuildFromNum(rank),
                        argument ? argument->Show() : ZOTUnicodeString()},
                       context, ZOTWIBErrorSeverity::Error, 0);
}

void ZOTGoxEvaluationError::RaiseMethodOnNullObject(const ZOTUnicodeString& method, const ZOTIJubParm_var& object,
                                                    const ZOTJubEvalContext* context) {
  RaiseEvaluationError(Catalog, "MethodOnNullObject", {method, object ? object->Name() : ZOTUnicodeString("??")},
                       context, ZOTWIBErrorSeverity::Error, 0);
}

// Stricter than Generate: an argument that is null or no parameter at all counts as unset here,
// whereas Generate skips it.
ZOTJub::Boolean ZOTGoxEvaluationError::TestAndRaiseArgumentUnsetError(int rank, int isMethod,
                                                                      const ZOTListValZOTBaseUnknown_var* arguments,
                                                                      const ZOTUnicodeString& function,
                                                                      const ZOTJubEvalContext* context) {
  // The null test comes first because the range test reads the list. Ranks run from 1 to Size(),
  // so 0 is refused just like Size() + 1.
  if (!arguments || rank < 1 || rank > arguments->Size())
    ZOTFatalError("arguments && rank >= 1 && rank <= arguments->Size()", "ZOTGoxEvaluationError", __LINE__);
  // The rank indexes the list directly, object included; only the number shown is lowered. For a
  // method, rank 3 reads the third entry and reports argument 2.
  ZOTIJubParm_var parm((*arguments)[rank]);
  if (!parm || !parm->IsSet()) {
    // The object of a method is its first argument and is not counted.
    RaiseEvaluationError(Catalog, "ArgumentNULL",
                         {ZOTUnicodeString::BuildFromNum(isMethod ? rank - 1 : rank), function}, context,
                         ZOTWIBErrorSeverity::Error, 0);
  }
  // Also reached after a silenced raise, so the result cannot tell the caller whether the argument
  // was set.
  return ZOTJub::False;
}

ZOTUnicodeString ZOTGoxEvaluationError::TypeSignature(int kind) {
  // A kind other than 4, 5 or 6 falls through to "Operator"; no value is rejected.
  const char* key = kind == 4 ? "Method" : kind == 5 ? "Function" : kind == 6 ? "Keyword" : "Operator";
  return CatalogText("ZOTMethodName", key, {});
}

// ---- Unset values ----

ZOTGoxEvalUnsetError::ZOTGoxEvalUnsetError(const ZOTJubEvalContext* context)
    : ZOTGoxEvaluationError(context, ZOTGoxEvalUpdateError::_Empty(), ZOTWIBErrorSeverity::Error, 0, -1) {
  // Runs once the base is built, because it reads the line stored there and overwrites the message
  // composed from the empty text.
  errmsg2();
}

ZOTGoxEvalUnsetError::ZOTGoxEvalUnsetError(const ZOTIJubNaming_var& naming)
    : ZOTGoxEvaluationError(naming, ZOTGoxEvalUpdateError::_Empty(), ZOTWIBErrorSeverity::Error, 0, -1) {
  errmsg2();
}

// Each subclass overrides Clone so that a copy keeps its concrete type; the inherited one is
// declared to give a plain ZOTGoxEvaluationError.
ZOTGoxEvalUnsetError* ZOTGoxEvalUnsetError::Clone() const { return new ZOTGoxEvalUnsetError(*this); }

// The message is the key's text after the line; the key stays with the error, as with the other
// raisers.
void ZOTGoxEvalUnsetError::errmsg2() {
  SetMessage(LinePrefix(GetLineno()) + CatalogText(Catalog, "Unset", {}));
  SetCatalogAndKey(Catalog, "Unset");
  SetParameters({});
}

// Stops at the first unset parameter. With a set parameter, a non-parameter and two unset ones,
// the third entry raises and the fourth is not examined.
ZOTJub::Boolean ZOTGoxEvalUnsetError::Generate(const ZOTListValZOTBaseUnknown_var* arguments,
                                               const ZOTJubEvalContext* context, const ZOTUnicodeString& operation) {
  if (!context || !arguments) return ZOTJub::False;
  for (const ZOTBaseUnknown_var& element : *arguments) {
    ZOTIJubParm_var parm(element);
    // Null entries and values that are not parameters are passed over, not treated as unset.
    if (!parm || parm->IsSet()) continue;
    if (operation.IsEmpty()) {
      // Built from the context's source only, so this form carries no call stack; the form for a
      // named operation below receives the whole context.
      ZOTVar<ZOTGoxEvalUnsetError> error =
          ZOTMakeNew<ZOTGoxEvalUnsetError>(ZOTJubEvalContextSimple::From(context)->Source());
      error->Throw();
    } else {
      ZOTUnicodeString text = CatalogText(Catalog, "UnsetValueInOperation", {operation});
      // Keeps the error readable when the catalog gives no text. The key and the operation are
      // still attached below, so callers can identify the error either way.
      if (text.IsEmpty()) text = "An unset value has been used in the operation.\nThe result is unpredictable.";
      // Created directly and not through Locate, so the record version is neither consulted nor
      // changed.
      ZOTGoxEvaluationError_var error =
          ZOTMakeNew<ZOTGoxEvaluationError>(context, text, ZOTWIBErrorSeverity::Error, 0, -1);
      error->SetCatalogAndKey(Catalog, "UnsetValueInOperation");
      error->SetParameters({operation});
      error->Throw();
    }
    return ZOTJub::True;   // a silencing scope kept the error
  }
  return ZOTJub::False;
}

// ---- Updates ----

const ZOTUnicodeString& ZOTGoxEvalUpdateError::_Empty() {
  // Built on first use, so constructors in this unit can pass it to their base whatever the order
  // of static initialisation.
  static const ZOTUnicodeString empty;
  return empty;
}

ZOTGoxEvalUpdateError::ZOTGoxEvalUpdateError(const ZOTJubEvalContext* context, const ZOTUnicodeString& text)
    : ZOTGoxEvaluationError(context, _Empty(), ZOTWIBErrorSeverity::Error, 0, -1) {
  errmsg2(text);
}

ZOTGoxEvalUpdateError::ZOTGoxEvalUpdateError(const ZOTIJubNaming_var& naming, const ZOTUnicodeString& text)
    : ZOTGoxEvaluationError(naming, _Empty(), ZOTWIBErrorSeverity::Error, 0, -1) {
  errmsg2(text);
}

ZOTGoxEvalUpdateError* ZOTGoxEvalUpdateError::Clone() const { return new ZOTGoxEvalUpdateError(*this); }

void ZOTGoxEvalUpdateError::errmsg2(const ZOTUnicodeString& text) {
  // The text selects the key and the parameter count together: an empty text gives "Update" with
  // no parameter, "abc" gives "Update2" with the single parameter "abc". The two must stay in
  // step, as both are also stored with the error.
  const char* key = text.IsEmpty() ? "Update" : "Update2";
  std::vector<ZOTUnicodeString> params;
  if (!text.IsEmpty()) params.push_back(text);
  SetMessage(LinePrefix(GetLineno()) + CatalogText(Catalog, key, params));
  SetCatalogAndKey(Catalog, key);
  SetParameters(params);
}

// ---- Creations ----

ZOTGoxSLCreationError::ZOTGoxSLCreationError(const ZOTJubEvalContext* context, const ZOTUnicodeString& message)
    : ZOTGoxEvaluationError(context, message, ZOTWIBErrorSeverity::Error, 0, -1) {}

ZOTGoxSLCreationError::ZOTGoxSLCreationError(const ZOTIJubNaming_var& naming, const ZOTUnicodeString& message)
    : ZOTGoxEvaluationError(naming, message, ZOTWIBErrorSeverity::Error, 0, -1) {}

// The copy constructor carries over the message, location and code held by the base.
ZOTGoxSLCreationError* ZOTGoxSLCreationError::Clone() const { return new ZOTGoxSLCreationError(*this); }

// ---- Maximum sizes ----

ZOTGoxEvalMaxSizeAttributeError::ZOTGoxEvalMaxSizeAttributeError(const ZOTIJubNaming_var& naming,
                                                                 const ZOTJubAttributeValuationFailing& record,
                                                                 Severity severity)
    : ZOTGoxEvaluationError(naming, record.ErrorMessage(), severity, ZOTWIBEvaluationErrors::MaxSizeAttribute, -1),
      record_(record) {}

ZOTGoxEvalMaxSizeAttributeError* ZOTGoxEvalMaxSizeAttributeError::Clone() const {
  // Copies the valuation record too, so the clone's details do not depend on the original staying
  // alive.
  return new ZOTGoxEvalMaxSizeAttributeError(*this);
}
