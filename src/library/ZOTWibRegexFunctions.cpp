// The regular-expression package's evaluation functions.
#include "ZOTWibRegexFunctions.h"

#include "ZOTWibBuiltinArguments.h"
#include "ZOTWibBuiltinObjects.h"
#include "ZOTWibRegexInstance.h"

#include "ZOTIJubObjectAttributes.h"
#include "ZOTIJubParmFactory.h"
#include "ZOTParmDictionary.h"

using namespace ZOTWibBuiltins;

namespace {

// The object of a call of count arguments whose first is a Regex object and whose others are
// parameters; null otherwise (the function then does nothing).
ZOTWibRegexInstance* RegexOfCall(const ZOTListValZOTBaseUnknown_var* arguments, int count) {
  // The count must match exactly and is tested before any argument is read as a parameter, so a
  // call with one argument too many also gives null.
  if (Count(arguments) != count || !AreParms(arguments, count)) return nullptr;
  return RegexInstanceFromArgument(Parm(arguments, 1));
}

// Common body of Match and Search. The attempt runs on the expression held by the Regex object
// itself, not on a copy, so the groups it captures stay there for a later GroupCount or Group call
// on the same object.
void Attempt(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context,
             bool whole) {
  // The pointer carries no reference of its own; the argument list has to keep the object alive
  // for the whole call.
  ZOTWibRegexInstance* regex = RegexOfCall(arguments, 2);
  if (!regex || !result) return;
  ZOTOvuRegex& expression = regex->Expression();
  const ZOTOvuUTF8String text(TextOf(Parm(arguments, 2)));
  const bool found = whole ? expression.Match(text) : expression.Search(text);
  // Tested before the result is written: an attempt stopped by an engine limit also comes back
  // without a match, and must not be given out as a plain "no". The result then keeps the value it
  // had.
  if (!ZOTWibRegexAttemptEnded(expression, context)) return;
  result->Valuate(ZOTJub::FromBool(found));
}

}  // namespace

// To be called right after the attempt, since it reads the failure that the expression recorded
// last. Code 0 means a normal end, whether or not the text matched.
bool ZOTWibRegexAttemptEnded(const ZOTOvuRegex& regex, const ZOTJubEvalContext* context) {
  const ZOTOvuRegexError& failure = regex.LastFailure();
  if (failure.code == 0) return true;
  // Raise can come back when a scope keeps the error, so callers rely on the false below, and not
  // on an exception, to leave their result alone.
  Raise(failure.kind == ZOTOvuRegexError::Replacement ? "PatternRegexError" : "RegexMatchLimit", {failure.text}, context);
  return false;
}

void CreateRegexMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                       const ZOTJubEvalContext* context) {
  if (Count(arguments) != 1 || !AreParms(arguments, 1) || !result) return;
  // Each call makes a new instance, so two objects made from the same pattern do not share their
  // captured groups.
  ZOTVar<ZOTWibRegexInstance> regex = ZOTMakeNew<ZOTWibRegexInstance>();
  const ZOTOvuRegexError error = regex->Expression().Compile(ZOTOvuUTF8String(TextOf(Parm(arguments, 1))), ZOTOvuRegex::UTF);
  if (error.code != 0) {
    Raise("PatternRegexError", {error.text}, context);
    return;   // the instance goes with its handle: no object after a failed compile
  }
  // The handle still owns the instance here, which keeps the raw pointer valid during the call.
  ZOTWibValuateWithInstance(result, regex.get());
}

void MatchRegexMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                      const ZOTJubEvalContext* context) {
  Attempt(arguments, result, context, true);
}

void SearchRegexMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                       const ZOTJubEvalContext* context) {
  Attempt(arguments, result, context, false);
}

void ReplaceRegexMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext* context) {
  ZOTWibRegexInstance* regex = RegexOfCall(arguments, 4);
  if (!regex || !result) return;
  // Filled by Sub and copied to the result only after the attempt is known to have ended normally,
  // so a refused replacement leaves no partial text behind.
  ZOTOvuUTF8String replaced;
  // stringToReplace is the replacement, stringToSearch the text searched.
  regex->Expression().Sub(ZOTOvuUTF8String(TextOf(Parm(arguments, 2))), ZOTOvuUTF8String(TextOf(Parm(arguments, 3))),
                          replaced, IntegerOf(Parm(arguments, 4)));
  if (!ZOTWibRegexAttemptEnded(regex->Expression(), context)) return;
  result->Valuate(replaced.asString());
}

void GroupCountRegexMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                           const ZOTJubEvalContext*) {
  ZOTWibRegexInstance* regex = RegexOfCall(arguments, 1);
  // Nothing is raised here: an argument that is no Regex object just leaves the result as it was.
  if (regex && result) result->Valuate(regex->Expression().GroupCount());
}

void GroupRegexMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                      const ZOTJubEvalContext* context) {
  ZOTWibRegexInstance* regex = RegexOfCall(arguments, 2);
  if (!regex || !result) return;
  // Valid indexes run from 0 to count - 1. With a count of 3, index 2 is read, while 3 and -1
  // raise the error with the index and the count as its parameters.
  const int index = IntegerOf(Parm(arguments, 2)), count = regex->Expression().GroupCount();
  if (index < 0 || index >= count) {
    Raise("IndexGroupCaptureError", {ZOTUnicodeString::BuildFromNum(index), ZOTUnicodeString::BuildFromNum(count)}, context);
    return;   // no group read out of range
  }
  result->Valuate(regex->Expression().Group(index).asString());
}
