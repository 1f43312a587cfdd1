// Message texts and the message functions (Trace is in ZOTWibTraceFunctions.cpp).
#include "ZOTWibMessageFunctions.h"

#include "ZOTWibBuiltinArguments.h"

#include "ZOTEnv.h"
#include "ZOTFatalError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTIJubParmContext.h"
#include "ZOTIWibNotify.h"
#include "ZOTInteractiveServices.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubStream.h"
#include "ZOTJubValueServices.h"
#include "ZOTMsgCatalog.h"
#include "ZOTParmDictionary.h"
#include "ZOTSession.h"
#include "ZOTWibRecServices.h"

#include <algorithm>
#include <string>

using namespace ZOTWibBuiltins;

namespace {

using PieceFn = ZOTUnicodeString (*)(const ZOTIJubParm_var& argument);

// Compares the type objects themselves, so a type that merely derives from String does not count.
// A null parameter or one without a type is no String either.
bool IsString(const ZOTIJubParm_var& parm) {
  return parm && parm->Type() && parm->Type().get() == ZOTParmDictionary::StringType.get();
}

// A String argument's text, or the other arguments' text of the message functions.
ZOTUnicodeString MessagePiece(const ZOTIJubParm_var& argument) {
  // A null argument is no String, so it goes to ValueToMessageText, which answers with an empty
  // text.
  return IsString(argument) ? TextOf(argument) : ValueToMessageText(argument);
}
// The same for questions: the shown text, without the "NULL" rule.
ZOTUnicodeString QuestionPiece(const ZOTIJubParm_var& argument) {
  // This test has to come first: IsString is false for a null argument, and Show would then be
  // called on it.
  if (!argument) return ZOTUnicodeString();
  return IsString(argument) ? TextOf(argument) : argument->Show();
}

// The format's '#' take the arguments from firstValue on, while there are some; its '|' become
// line feeds; the arguments left over follow the rest of the format.
ZOTUnicodeString Compose(const ZOTUnicodeString& format, const ZOTListValZOTBaseUnknown_var* arguments, int firstValue,
                         PieceFn piece) {
  // The search runs over UTF-8 bytes. Both marks are ASCII and no byte of a multi-byte character
  // can equal them, so the text is never cut inside a character.
  const std::string& f = format.ConvertToUTF8();
  const int n = Count(arguments);
  std::string out;
  std::size_t pos = 0;
  int k = firstValue;
  for (;;) {
    const std::size_t hash = f.find('#', pos), bar = f.find('|', pos);
    // The nearer mark is handled first, and a '#' counts only while a value is left. With the
    // format "a#b|c#" and the single value X, the first turn gives "aX", the second adds "b" and a
    // line feed, and the third finds no value and no bar and ends the loop; the rest "c#" is
    // copied as it stands.
    if (hash != std::string::npos && (bar == std::string::npos || hash < bar) && k <= n) {
      out.append(f, pos, hash - pos);
      out += piece(Parm(arguments, k++)).ConvertToUTF8();
      pos = hash + 1;
    } else if (bar != std::string::npos) {
      out.append(f, pos, bar - pos);
      out += '\n';
      pos = bar + 1;
    } else {
      break;
    }
  }
  out.append(f, pos, std::string::npos);
  // No separator is put in: the format "a" with the values X and Y gives "aXY".
  for (; k <= n; ++k) out += piece(Parm(arguments, k)).ConvertToUTF8();
  return ZOTUnicodeString(std::move(out));
}

// The format of the message functions: a parameter, or a broken invariant (raised, not fatal:
// a call can name a function without its format).
ZOTIJubParm_var FormatOf(const ZOTListValZOTBaseUnknown_var* arguments, int position) {
  ZOTIJubParm_var format = Parm(arguments, position);
  if (!format) {
    ZOTJubRaiseExc::Locate(__FILE__, __LINE__);
    ZOTJubRaiseExc::RaiseAssertFailed();
  }
  return format;
}

// Source is called through a const_cast because the built-ins receive their context as const. A
// null context gives a null source, for which MessageTitle leaves out the name.
ZOTIJubNaming_var SourceOf(const ZOTJubEvalContext* context) {
  return context ? const_cast<ZOTJubEvalContext*>(context)->Source() : nullptr;
}

ZOTUnicodeString Title(const char* key) { return ZOTGetNlsString(ZOTWibMessages::TitleCatalog, key); }

// The "Message" title, after the source's name when there is one.
ZOTUnicodeString MessageTitle(const ZOTIJubNaming_var& source) {
  return source ? source->Name() + " : " + Title("Message") : Title("Message");
}

// Message, PopupMessage, Notify, Report and TextFormat stop here on a null context. Question
// simply returns in that case, and BuildMessageNLS goes on without a source object.
void AssertContext(const ZOTJubEvalContext* context) {
  if (!context) ZOTFatalError("pevalcontext", __FILE__, __LINE__);
}

// Message and PopupMessage are refused while a business rule runs; true when refused.
bool RefusedInBusinessRule(const ZOTJubEvalContext* context) {
  // The context is used untested, so AssertContext has to be called before this function.
  if (!context->BusinessRulesContext()) return false;
  Raise("FunctionNotAllowedInBR", {}, context);
  return true;
}

// Counts the same byte that Compose looks for, so Report sets aside one value for each '#' that
// Compose can fill.
int CountHashes(const ZOTUnicodeString& text) {
  const std::string& bytes = text.ConvertToUTF8();
  return static_cast<int>(std::count(bytes.begin(), bytes.end(), '#'));
}

// The list of one Report part: its format, then its values (as far as they exist).
ZOTListValZOTBaseUnknown_var ReportPart(const ZOTListValZOTBaseUnknown_var* arguments, int format, int first, int count) {
  ZOTListValZOTBaseUnknown_var part;
  // With the format as item 1 and the values from item 2 on, the part has the layout
  // BuildMessageText reads with offset 0.
  part.Append((*arguments)[format]);
  // Stops at the end of the arguments when the format has more '#' than there are values; Compose
  // then leaves the surplus '#' in the text.
  for (int i = first; i < first + count && i <= Count(arguments); ++i) part.Append((*arguments)[i]);
  return part;
}

}  // namespace

// "NULL" is given only for types that derive from FeatureType; a value of another type goes to
// Show even when it is unset. A null argument gives an empty text, not "NULL".
ZOTUnicodeString ValueToMessageText(const ZOTIJubParm_var& argument) {
  if (!argument) return ZOTUnicodeString();
  const ZOTIJubType_var type = argument->Type();
  if (type && type->IsaKindOf(ZOTParmDictionary::FeatureType.get())) {
    const ZOTIJubInst_var value = argument->Value();
    if (!value || !value->AsObject()) return ZOTUnicodeString("NULL");
  }
  return argument->Show();
}

// offset skips leading arguments that are not part of the message: with 0 the format is argument 1
// and the values start at 2, with 1 they move to 2 and 3. The result parameter and the context are
// not used for the text.
ZOTUnicodeString BuildMessageText(ZOTUnicodeString& text, int offset, ZOTListValZOTBaseUnknown_var* arguments,
                                  const ZOTIJubParm_var&, const ZOTJubEvalContext*, ZOTWibMessages::Mode mode) {
  const ZOTIJubParm_var format = FormatOf(arguments, offset + 1);
  text = Compose(TextOf(format), arguments, offset + 2, MessagePiece);
  const bool traced = ZOTJubExprFactory::Current().EvaluationTrace() == 1 || ZOTJubSharedServices::BusinessRulesTrace() == 1;
  if (mode != ZOTWibMessages::PlainText && traced) {
    ZOTMsgCatalog catalog;
    // A catalog that cannot be loaded costs only the echo; the text is still returned.
    if (catalog.LoadMsgCatalog(ZOTGoxEvaluationError::ZOTWibEvaluationErrors_CatalogName))
      ZOTJubOStream::out << catalog.BuildMessage(mode == ZOTWibMessages::TraceText ? "TraceRaised" : "MessageRaised")
                         << text << myendl;
  }
  return text;
}

// The text leaves by one of three ways: shown at once under the plain title when there is no
// usable source, shown at once under the source's name while a record is in use, or else handed
// over as a delayed message with an identifier.
void MessageMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                   const ZOTJubEvalContext* context) {
  AssertContext(context);
  if (Count(arguments) < 1 || RefusedInBusinessRule(context)) return;
  // One call repeated in loops is told apart by the iteration numbers of the loops.
  const ZOTUnicodeString identifier = TextOf(FormatOf(arguments, 1)) + ZOTJubExprServices::ComputeLoopIdentifier();
  ZOTUnicodeString text;
  BuildMessageText(text, 0, arguments, result, context, ZOTWibMessages::MessageText);
  const ZOTIJubNaming_var source = SourceOf(context);
  const int kind = context->GetSourceKind();
  // Source kinds 10 and 11 are treated like a missing source: the message is not delayed and its
  // title does not carry the source's name.
  if (!source || kind == 10 || kind == 11) {
    ZOTShowInformation(text, MessageTitle(nullptr), "Info");
    return;
  }
  const ZOTUnicodeString title = MessageTitle(source);
  if (ZOTWibRecServices::GetRecordVersion() >= 1 || ZOTWibRecServices::IsRecording()) {
    // Once this is set, the version alone keeps later messages on this path, even if IsRecording
    // turns false, until something lowers it.
    ZOTWibRecServices::SetRecordVersion(1);
    ZOTShowInformation(text, title, "Info");
    return;
  }
  const ZOTBaseUnknown_var sender(source);
  // The identifier is made from the unfilled format, not from the finished text, so it stays the
  // same when only the values of the call change.
  ZOTJubValueServices::AddDelayedMessage(nullptr, ZOTJubExprServices::GetObjectPathname(sender, nullptr), text, title,
                                         "I", 1, identifier, sender, 0);
}

// Has the same checks as Message, but the text is shown at once in every case: neither the source
// kind nor a running record is looked at, and nothing is delayed.
void PopupMessageMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext* context) {
  AssertContext(context);
  if (Count(arguments) < 1 || RefusedInBusinessRule(context)) return;
  ZOTUnicodeString text;
  BuildMessageText(text, 0, arguments, result, context, ZOTWibMessages::MessageText);
  ZOTShowInformation(text, MessageTitle(SourceOf(context)), "Info");
}

// Unlike Message and PopupMessage, this is not refused while a business rule runs.
void NotifyMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                  const ZOTJubEvalContext* context) {
  AssertContext(context);
  if (Count(arguments) < 1) return;
  const ZOTUnicodeString format = TextOf(FormatOf(arguments, 1));
  const bool showAtOnce = format.StartsWith("|");
  ZOTListValZOTBaseUnknown_var copy;
  ZOTListValZOTBaseUnknown_var* list = arguments;
  if (showAtOnce) {
    // The leading '|' asks the host to show the notification at once; it is no line break.
    copy.Append(ZOTBaseUnknown_var(ZOTParmDictionary::GetVolatileFactory()->CreateString("", format.SubString(1, format.Length()))));
    // The values keep their positions from 2 on, so copy reads just like the original list with
    // only the format replaced. The caller's own list stays unchanged.
    for (int i = 2; i <= Count(arguments); ++i) copy.Append((*arguments)[i]);
    list = &copy;
  }
  ZOTUnicodeString text;
  BuildMessageText(text, 0, list, result, context, ZOTWibMessages::MessageText);
  // When the session offers no notification interface, the text has still been built and, if
  // tracing is on, echoed; it is just not sent.
  ZOTIWibNotify_var notify(ZOTSession::GetPtrSession());
  if (!notify) return;
  notify->Notify(text);
  // Must follow Notify, so that the new notification is among those shown.
  if (showAtOnce) notify->ShowNotifications();
}

void QuestionMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                    const ZOTJubEvalContext* context) {
  if (!context || Count(arguments) < 1) return;
  // Defining JUB_BR_MESSAGE lets questions through while a business rule runs; Message and
  // PopupMessage have no such exception.
  if (context->BusinessRulesContext() && !ZOTCachedSwitch::IsDefined("JUB_BR_MESSAGE")) {
    Raise("FunctionNotAllowedInBR", {}, context);
    return;
  }
  const ZOTUnicodeString text = Compose(TextOf(FormatOf(arguments, 1)), arguments, 2, QuestionPiece);
  const int answer = ZOTAskQuestion(text, Title("Question"), "Question");
  // Any answer other than yes gives false. Without a result the question is still asked and its
  // answer dropped.
  if (result) result->Valuate(ZOTJub::FromBool(answer == ZOTAnswerYes));
}

// The arguments are the severity, the summary's format, the message's format, then the values of
// the summary followed by those of the message. The '#' counts divide them: with two in the
// summary and one in the message, the summary takes arguments 4 and 5 and the message takes 6.
// Values beyond that are left out of both texts.
void ReportMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                  const ZOTJubEvalContext* context) {
  AssertContext(context);
  if (Count(arguments) < 3) return;
  const ZOTIJubParm_var severityText = Parm(arguments, 1);
  const int s = CountHashes(TextOf(FormatOf(arguments, 2))), m = CountHashes(TextOf(FormatOf(arguments, 3)));
  ZOTListValZOTBaseUnknown_var summaryPart = ReportPart(arguments, 2, 4, s), messagePart = ReportPart(arguments, 3, 4 + s, m);
  ZOTUnicodeString summary, message;
  BuildMessageText(summary, 0, &summaryPart, result, context, ZOTWibMessages::MessageText);
  BuildMessageText(message, 0, &messagePart, result, context, ZOTWibMessages::MessageText);
  // Upper and lower case do not matter. A word other than "warning" or "error", an empty one
  // included, counts as information.
  const ZOTUnicodeString word = TextOf(severityText).ToLower();
  const ZOTWIBErrorSeverity::Severity severity = word == "warning" ? ZOTWIBErrorSeverity::Warning
                                                 : word == "error" ? ZOTWIBErrorSeverity::Error
                                                                   : ZOTWIBErrorSeverity::Information;
  ZOTGoxEvaluationError_var error = ZOTMakeNew<ZOTGoxEvaluationError>(context, message, severity, 0, -1);
  error->SetSummary(summary);
  // Handed over, never thrown: the run goes on and the host reads it afterwards.
  if (ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance()) manager->ErrorThrow(error.get());
}

// PlainText keeps the text out of the trace echo, which suits a function that only computes a
// value.
void TextFormatMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                      const ZOTJubEvalContext* context) {
  AssertContext(context);
  if (Count(arguments) < 1 || !result) return;
  ZOTUnicodeString text;
  result->Valuate(BuildMessageText(text, 0, arguments, result, context, ZOTWibMessages::PlainText));
}

void BuildMessageNLSMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                           const ZOTJubEvalContext* context) {
  if (Count(arguments) < 2 || !result) return;
  const std::string catalogName = TextOf(Parm(arguments, 1)).ConvertToUTF8(), key = TextOf(Parm(arguments, 2)).ConvertToUTF8();
  ZOTMsgCatalog catalog;
  if (!catalog.LoadMsgCatalog(catalogName.c_str())) {
    // Written explicitly, so that the result does not keep an earlier value when the catalog
    // cannot be loaded.
    result->Valuate(ZOTUnicodeString());
    return;
  }
  const ZOTUnicodeString message = catalog.GetCatalogMsg(key.c_str());
  const int taken = ZOTMsg::GetNbParameters(message);
  const ZOTBaseUnknown_var sourceObject(context ? const_cast<ZOTJubEvalContext*>(context)->SourceAsObject() : nullptr);
  std::vector<ZOTUnicodeString> params;
  for (int i = 1; i <= taken; ++i) {
    if (i + 2 > Count(arguments)) {
      params.emplace_back("???");
      continue;
    }
    const ZOTIJubParm_var argument = Parm(arguments, i + 2);
    if (IsString(argument)) {
      params.push_back(TextOf(argument));
      continue;
    }
    // Has to come before Show, so that an argument which depends on a context object has the
    // program's source set when its text is made.
    if (ZOTIJubParmContext_var contextual(argument); contextual) contextual->SetContextObject(sourceObject);
    params.push_back(argument ? argument->Show() : ZOTUnicodeString());
  }
  result->Valuate(ZOTMsg::BuildMessage(message, params));
}
