// ZOTGoxEvaluationError: construction from a context or a naming, and message composition.
#include "ZOTGoxEvaluationError.h"

#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExecutionManager.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubTraceSwitches.h"
#include "ZOTWibDebugServices.h"

#include "ZOTEnv.h"
#include "ZOTJubContext.h"
#include "ZOTJubStream.h"
#include "ZOTMsgCatalog.h"
#include "ZOTWibRecServices.h"

#include <algorithm>

// Composes the message, summary, severity, source and call stack of an evaluation error. A
// constructor first settles severity and line, then passes the raw message through errmsg, which
// reads both of them and sets the summary along the way. The context form also captures the stack
// of calls and may record a copy in the execution-step tree, while the naming form has no stack.
// The raw message is kept beside the composed one so that SetRelation can compose again for
// another source.
ZOT_DEFINE_CLASS(ZOTGoxEvaluationError, ZOTMetaClass::Implementation, ZOTGoxError::MetaObject(), "ZOTNull",
                 "ZOTFormulary")

namespace {

const char* const Catalog = ZOTGoxEvaluationError::ZOTGoxEvaluationErrors_CatalogName;

// During the replay of an old record, errors built from a context are informations, unless the
// host asks to keep their severity.
bool ReplayLowersSeverity() {
  // All the conditions must hold together: a replayed record of version 17 is lowered, one of
  // version 18 keeps the severity it was given.
  return ZOTWibRecServices::IsRecordContext() && ZOTWibRecServices::GetRecordVersion() < 18 &&
         !ZOTWibRecServices::IsRecording() && ZOTWibRecServices::IsReplaying() &&
         !ZOTCachedSwitch::IsDefined("JubKeepErrorSeverityInQEX");
}

// A null naming reaches this function with an empty source name, so the early return must stay
// ahead of naming->Type(). The first matching type wins; an unmatched or null type gives the
// relation key.
ZOTUnicodeString MainKey(const ZOTIJubNaming_var& naming, const ZOTUnicodeString& sourceName) {
  if (sourceName.IsEmpty()) return "MainMessageNeutral";
  ZOTIJubType_var type = naming->Type();
  if (type) {
    if (type->IsaKindOf(ZOTJubContext::RelationExpFctType.get())) return "MainMessageFormula";
    if (type->IsaKindOf(ZOTJubContext::RelationExpPgType.get())) return "MainMessageRule";
    if (type->IsaKindOf(ZOTJubContext::RelationExpCtrType.get())) return "MainMessageCheck";
  }
  return "MainMessageRelation";
}

// Suffix of the catalog key: a rule with a warning gives "MainMessageRuleWarning", while the other
// severities leave the bare "MainMessageRule".
ZOTUnicodeString SeverityWord(ZOTWIBErrorSeverity::Severity severity) {
  switch (severity) {
    case ZOTWIBErrorSeverity::Warning: return "Warning";
    case ZOTWIBErrorSeverity::Information: return "Information";
    default: return ZOTUnicodeString();
  }
}

// Expects a catalog that is already loaded; the callers test that first.
ZOTUnicodeString LineNumberText(const ZOTMsgCatalog& catalog, int line) {
  return catalog.BuildMessage("LineNumber", {ZOTUnicodeString::BuildFromNum(line)});
}

}  // namespace

ZOTGoxEvaluationError::ZOTGoxEvaluationError(const ZOTJubEvalContext* context, const ZOTUnicodeString& message,
                                             Severity severity, int code, int line)
    : code_(code) {
  SetMessage(" ");
  SetSummary(" ");
  // Must come before errmsg, which picks the catalog key from the severity.
  SetSeverity(ReplayLowersSeverity() ? ZOTWIBErrorSeverity::Information : severity);
  emittingFunction_ = ZOTJubExprServices::GetCurrentFunction();
  if (context) {
    ZOTJubEvalContextSimple* simple = ZOTJubEvalContextSimple::From(context);
    stackLines_ = simple->GetStackLinesNos();
    stackNames_ = simple->GetStackNames();
    stackLibraries_ = simple->GetStackLibraries();
    const bool noLineNumbers = simple->IsLineNumDisabled();
    const bool noFunctionNames = simple->IsFunctionNameDisabled();
    // The context's line replaces the line argument. It is set before errmsg, which shows it when
    // there is no usable stack.
    line_ = simple->GetLineno();
    relation_ = simple->Source();
    SetMessage(errmsg(relation_, message, stackNames_, stackLines_, noLineNumbers, noFunctionNames));
    SetSource(ZOTBaseUnknown_var(relation_));
  } else {
    line_ = line;
    // Without a context there is no source nor call stack: the plain form of the raw message.
    SetMessage(errmsg(nullptr, message, {}, {}, false, false));
  }
  // Stored before the copy below is made, so that the recorded error carries the raw message too.
  rawMessage_ = message;
  if (ZOTJubExecutionManager::NeedToRegister(1) && ZOTWibDebugServices::AreErrorsRecorded()) {
    // The error stands as an ended leaf of the execution-step tree.
    ZOTBaseUnknown_var copy = ZOTBaseUnknown_var::Adopt(Clone());
    ZOTJubExecutionManager::UnregisterExecutionStep(ZOTJubExecutionManager::RegisterExecutionStep(nullptr, copy));
  }
}

ZOTGoxEvaluationError::ZOTGoxEvaluationError(const ZOTIJubNaming_var& naming, const ZOTUnicodeString& message,
                                             Severity severity, int code, int line)
    : line_(line), relation_(naming), rawMessage_(message), code_(code) {
  SetMessage(" ");
  SetSummary(" ");
  SetSource(ZOTBaseUnknown_var(naming));
  SetSeverity(severity);
  SetMessage(errmsg(naming, message, {}, {}, false, false));
  // The global current line, once the text is composed (the text does not show it).
  if (line_ == -1) line_ = ZOTJubExprServices::GetCurrentLineno();
  emittingFunction_ = ZOTJubExprServices::GetCurrentFunction();
}

// The caller takes over the new object, as the constructor above does with Adopt.
ZOTGoxEvaluationError* ZOTGoxEvaluationError::Clone() const { return new ZOTGoxEvaluationError(*this); }

// Replaces the kept stack with the context's, less its last leftOut entries: with 5 names and
// leftOut 2, entries 1 to 3 stay. A negative leftOut counts as 0, and one above the size leaves an
// empty stack. The composed message is not touched.
void ZOTGoxEvaluationError::KeepCallStack(const ZOTJubEvalContext* context, int leftOut) {
  if (!context) return;
  const ZOTJubEvalContextSimple* simple = ZOTJubEvalContextSimple::From(context);
  ZOTListValZOTUnicodeString names = simple->GetStackNames();
  ZOTRawCollint lines = simple->GetStackLinesNos();
  std::vector<ZOTIWibFunctionsProvider_var> libraries = simple->GetStackLibraries();
  const int kept = std::max(0, names.Size() - std::max(0, leftOut));
  stackNames_ = ZOTListValZOTUnicodeString(kept);
  stackLines_ = ZOTRawCollint(kept);
  for (int i = 1; i <= kept; ++i) {
    stackNames_.Append(names[i]);
    stackLines_.Append(lines[i]);
  }
  // The vector follows the same count as the two lists, so the three stay parallel.
  libraries.resize(static_cast<std::size_t>(kept));
  stackLibraries_ = std::move(libraries);
}

HRESULT ZOTGoxEvaluationError::SetRelation(const ZOTIJubNaming_var& naming) {
  if (!naming) return E_FAIL;
  relation_ = naming;
  SetSource(ZOTBaseUnknown_var(naming));
  // Composed without names, so the calls leave the text while the stack fields remain. A line
  // taken from the global current line after construction can now appear in it.
  SetMessage(errmsg(naming, rawMessage_, {}, {}, false, false));
  return S_OK;
}

ZOTUnicodeString ZOTGoxEvaluationError::LinePrefix(int line) {
  if (line <= 0) return ZOTUnicodeString();
  ZOTMsgCatalog catalog;
  if (!catalog.LoadMsgCatalog(Catalog)) return ZOTUnicodeString();
  return LineNumberText(catalog, line);
}

ZOTUnicodeString ZOTGoxEvaluationError::errmsg(const ZOTIJubNaming_var& naming, const ZOTUnicodeString& raw,
                                               const ZOTListValZOTUnicodeString& names, const ZOTRawCollint& lines,
                                               bool noLineNumbers, bool noFunctionNames) {
  ZOTMsgCatalog catalog;
  const bool loaded = catalog.LoadMsgCatalog(Catalog) != 0;
  const ZOTUnicodeString sourceName = naming ? naming->Name() : ZOTUnicodeString();
  const ZOTUnicodeString key = MainKey(naming, sourceName) + SeverityWord(GetSeverity());
  // Built even when the catalog did not load, but used below only if it did.
  const ZOTUnicodeString mainMessage = catalog.BuildMessage(key.c_str(), {sourceName});

  ZOTUnicodeString text;
  const int n = names.Size();
  // The stack form needs one line number per name; an empty stack or differing sizes fall to the
  // single-line form.
  if (n > 0 && lines.Size() == n) {
    if (loaded) {
      SetSummary((noLineNumbers ? ZOTUnicodeString() : LineNumberText(catalog, lines[1])) + mainMessage);
      for (int i = 1; i <= n; ++i) {
        if (!noLineNumbers) text += LineNumberText(catalog, lines[i]);
        // Each row names the caller, then the function called. With source R and names A, B, the
        // rows read R calling A, then A calling B, and only the last one carries the raw message.
        text += catalog.BuildMessage("MainMessageNeutral2", {i == 1 ? sourceName : names[i - 1]});
        text += " ";
        if (!noFunctionNames) text += catalog.BuildMessage("CallingMessage", {names[i]});
        if (i == n) text += " - " + raw;
        text += "\n";
      }
    }
    text += "\n";
  } else {
    // A line of -1 means unknown and gets no prefix; 0 is still shown.
    if (line_ >= 0 && !noLineNumbers && loaded) text += LineNumberText(catalog, line_);
    if (loaded) {
      text += mainMessage;
      // Taken before the raw message is appended, so the summary holds only the line and the main
      // message.
      SetSummary(text);
    }
    text += "\n" + raw;
  }
  if (ZOTJubEvaluationTraceLevel() == 1) ZOTJubOStream::out << "=> Evaluation Error: " << text << myendl;
  return text;
}
