// The string package's evaluation functions.
#include "ZOTWibStringFunctions.h"

#include "ZOTWibBuiltinArguments.h"

#include "ZOTEnv.h"
#include "ZOTFatalError.h"
#include "ZOTIJubParmFactory.h"
#include "ZOTJubEvaluatorBaseOps.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubUsrAny.h"
#include "ZOTOvuRegex.h"
#include "ZOTParmDictionary.h"
#include "ZOTToken.h"
#include "ZOTWibRegexFunctions.h"

#include <cmath>
#include <string>

using namespace ZOTWibBuiltins;

namespace {

// like and notlike: both texts must be parameters (a broken invariant otherwise).
void Like(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result, bool negate) {
  // Reads its two operands by position and does not look at the count. No evaluation context is
  // needed, because the one error here is the assertion and not a catalog message.
  ZOTIJubParm_var text = Parm(arguments, 1), pattern = Parm(arguments, 2);
  if (!text || !pattern) {
    ZOTJubRaiseExc::Locate(__FILE__, __LINE__);
    ZOTJubRaiseExc::RaiseAssertFailed();
  }
  // Star is the wildcard and backslash the escape character handed to WildMatch.
  const bool matches = TextOf(text).WildMatch(TextOf(pattern), U'*', U'\\');
  // The inequality flips the answer for notlike: a match with negate true gives false, a mismatch
  // with negate true gives true, and with negate false the answer passes through unchanged.
  if (result) result->Valuate(ZOTJub::FromBool(matches != negate));
}

// The three texts of ReplaceAll and ReplaceSubText, after the unset check.
bool ReplaceArguments(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                      const ZOTJubEvalContext* context, const char* function) {
  // At least three arguments are asked for, so further ones are tolerated and ignored. The shape
  // of the call is tested first; the unset check comes last because it reports under the name of
  // the function.
  if (!result || Count(arguments) < 3 || !AreParms(arguments, 3)) return false;
  return UnsetCheckPasses(arguments, context, function);
}

// The pattern of MatchPattern and SearchPattern compiled, or false once the error was raised.
bool CompilePattern(ZOTOvuRegex& regex, const ZOTIJubParm_var& pattern, const ZOTJubEvalContext* context) {
  // MatchPattern and SearchPattern report a bad pattern under the same key, which differs from the
  // "PatternRegexError" that the Regex function raises.
  const ZOTOvuRegexError error = regex.Compile(ZOTOvuUTF8String(TextOf(pattern)), ZOTOvuRegex::UTF);
  if (error.code == 0) return true;
  Raise("MatchPatternNotRecognized", {error.text}, context);
  return false;
}

// Common body of ToUpper and ToLower. The flag chooses both the conversion and the function name
// given to the unset check, so the two stay in step.
void ChangeCase(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                const ZOTJubEvalContext* context, bool upper) {
  ZOTIJubParm_var text = Parm(arguments, 1);
  if (!text || !result || !UnsetCheckPasses(arguments, context, upper ? "ToUpper" : "ToLower")) return;
  result->Valuate(upper ? TextOf(text).ToUpper() : TextOf(text).ToLower());
}

ZOTUnicodeString Binary(int magnitude) {
  // Zero needs its own answer, since the loop below would run no turn and leave the text empty.
  if (magnitude == 0) return ZOTUnicodeString("0");
  std::string digits;
  // Takes the lowest bit first and puts each digit in front of the earlier ones: 6 yields 0, then
  // 1, then 1, which reads "110". The value is unsigned so that the shift brings in zeros and the
  // loop ends for every input.
  for (unsigned v = static_cast<unsigned>(magnitude); v != 0; v >>= 1) digits.insert(digits.begin(), (v & 1) ? '1' : '0');
  return ZOTUnicodeString(std::move(digits));
}

}  // namespace

void LikeStringMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                      const ZOTJubEvalContext*) {
  Like(arguments, result, false);
}

void NotLikeStringMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                         const ZOTJubEvalContext*) {
  Like(arguments, result, true);
}

void ReplaceSubTextMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                          const ZOTJubEvalContext* context) {
  if (!ReplaceArguments(arguments, result, context, "ReplaceSubText")) return;
  // The second and third arguments are passed on in the order of the call; swapping them would
  // exchange the text sought and its replacement.
  result->Valuate(TextOf(Parm(arguments, 1)).ReplaceSubString(TextOf(Parm(arguments, 2)), TextOf(Parm(arguments, 3))));
}

void ReplaceAllMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                      const ZOTJubEvalContext* context) {
  if (!ReplaceArguments(arguments, result, context, "ReplaceAll")) return;
  result->Valuate(TextOf(Parm(arguments, 1)).ReplaceAll(TextOf(Parm(arguments, 2)), TextOf(Parm(arguments, 3))));
}

void SplitStringMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                       const ZOTJubEvalContext* context) {
  if (!result || Count(arguments) < 2 || !AreParms(arguments, 2)) return;
  if (!UnsetCheckPasses(arguments, context, "SplitString")) return;
  // The factory makes both the list and its string items. If either the factory or the list cannot
  // be had, the result is left as it was.
  ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  if (!factory) return;
  ZOTIList_var list = factory->CreateList("ListOfObjects");
  if (!list) return;
  ZOTToken tokens(TextOf(Parm(arguments, 1)));
  const ZOTUnicodeString separators = TextOf(Parm(arguments, 2));
  // The loop stops at the first empty token. The test looks at the token before Strip, so a token
  // that Strip empties still adds an item and does not cut the list short.
  for (ZOTUnicodeString token = tokens.GetNextToken(separators); !token.IsEmpty(); token = tokens.GetNextToken(separators)) {
    const ZOTUnicodeString item = token.Strip();
    list->SetItem(0, ZOTBaseUnknown_var(factory->CreateString(item, item)));   // 0 appends
  }
  // The result receives the value of the list seen as a parameter, and is left alone if the list
  // has no such interface.
  ZOTIJubParm_var listParm(list);
  if (listParm) result->Valuate(listParm->Value());
}

void CountOccurrencesMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                            const ZOTJubEvalContext* context) {
  if (!result || Count(arguments) < 2 || !AreParms(arguments, 2)) return;
  if (!UnsetCheckPasses(arguments, context, "CountOccurrences")) return;
  const ZOTUnicodeString text = TextOf(Parm(arguments, 1)), what = TextOf(Parm(arguments, 2));
  // Hits do not overlap, because each search resumes after the whole of the previous hit: in
  // "aaa", "aa" is found at 0, the next search starts at 2 and finds nothing, so the count is 1.
  // An empty first text is answered without any search.
  int hits = 0;
  // A search for the empty text answers -1: an empty second text counts nothing.
  for (int at = text.IsEmpty() ? -1 : text.FindPosition(what, 0); at >= 0; at = text.FindPosition(what, at + what.Length()))
    ++hits;
  result->Valuate(hits);
}

void MatchPatternMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext* context) {
  if (Count(arguments) != 2 || !AreParms(arguments, 2) || !result) return;
  // False is written first, so a pattern that does not compile or an attempt that hits a limit
  // leaves false when the error is kept. Match on a Regex object leaves its result untouched
  // instead.
  result->Valuate(ZOTJub::False);
  // The expression lives for this call alone: the pattern is compiled again each time, and its
  // groups are not available to the Group function.
  ZOTOvuRegex regex;
  if (!CompilePattern(regex, Parm(arguments, 2), context)) return;
  const bool matches = regex.Match(ZOTOvuUTF8String(TextOf(Parm(arguments, 1))));
  if (!ZOTWibRegexAttemptEnded(regex, context)) return;
  if (matches) result->Valuate(ZOTJub::True);
}

void SearchPatternMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                         const ZOTJubEvalContext* context) {
  if (Count(arguments) != 2 || !AreParms(arguments, 2) || !result) return;
  // The empty text stands for "not found" and also remains after a kept error, for the same reason
  // as in MatchPattern.
  result->Valuate(ZOTUnicodeString());
  ZOTOvuRegex regex;
  if (!CompilePattern(regex, Parm(arguments, 2), context)) return;
  const bool found = regex.Search(ZOTOvuUTF8String(TextOf(Parm(arguments, 1))));
  if (!ZOTWibRegexAttemptEnded(regex, context)) return;
  // Group 0 is the whole part that matched. A pattern that matches an empty part therefore gives
  // the same result as no match.
  if (found) result->Valuate(regex.Group(0).asString());
}

void ToUpperMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                   const ZOTJubEvalContext* context) {
  ChangeCase(arguments, result, context, true);
}

void ToLowerMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                   const ZOTJubEvalContext* context) {
  ChangeCase(arguments, result, context, false);
}

void ChrMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
  if (Count(arguments) != 1 || !AreParms(arguments, 1) || !result) return;
  // A code that is no character gives U+FFFD, the code 0 the empty text (the string's rules).
  const int code = IntegerOf(Parm(arguments, 1));
  // Code 65 gives "A". A negative code turns into a very large unsigned number, -1 becoming
  // 0xFFFFFFFF, which is no character and so follows the replacement rule.
  result->Valuate(ZOTUnicodeString(ZOTUnicodeChar(static_cast<char32_t>(static_cast<unsigned>(code)))));
}

void AscMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
  if (Count(arguments) != 1 || !AreParms(arguments, 1) || !result) return;
  // The first byte of the UTF-8 form, signed: 'é' gives -61, the empty text 0.
  const ZOTUnicodeString text = TextOf(Parm(arguments, 1));
  // The cast to signed char makes the result the same on platforms where plain char is unsigned.
  // In the example the first byte is 0xC3, or 195, and 195 - 256 is -61. For the empty text the
  // byte read is the terminator.
  result->Valuate(static_cast<int>(static_cast<signed char>(text.CastToCharPtr()[0])));
}

void GetEnvVariableValueMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                               const ZOTJubEvalContext*) {
  ZOTIJubParm_var name = Parm(arguments, 1);
  if (!name || !result) return;
  // The converted name is a temporary that lives until the end of this statement, long enough for
  // the look-up.
  const char* value = ZOTGetEnv(TextOf(name).ConvertToUTF8().c_str());
  // A variable that is not set reads as empty text, so the language cannot tell it from one set to
  // nothing.
  result->Valuate(ZOTUnicodeString(value ? value : ""));
}

void RepeatMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                  const ZOTJubEvalContext* context) {
  // A missing list is treated as a fatal error, whereas a missing text or count simply ends the
  // call without a result.
  if (!arguments) ZOTFatalError("iList != NULL", __FILE__, __LINE__);
  ZOTIJubParm_var text = Parm(arguments, 1), count = Parm(arguments, 2);
  if (!text || !count || !result || !UnsetCheckPasses(arguments, context, "Repeat")) return;
  // The result is handed over rather than written here, so its value and any error about the count
  // come from the operator.
  ZOTJubOperator::RepeatText(TextOf(text), IntegerOf(count), result, context);
}

// The form is compared word by word, and the accuracy matters to the first two forms only; the
// others round to a whole number. The accuracy arrives as text because it becomes part of the
// number format.
ZOTUnicodeString ZOTWibFormatNumber(double x, const ZOTUnicodeString& form, const ZOTUnicodeString& accuracy) {
  if (form == "decimal") return ZOTUnicodeString::BuildFromNum(x, ("%." + accuracy.ConvertToUTF8() + "lf").c_str());
  if (form == "scientific") return ZOTUnicodeString::BuildFromNum(x, ("%." + accuracy.ConvertToUTF8() + "le").c_str());
  // The magnitude's forms drop the sign. Reals out of the 32 bits are clamped, as the platform
  // reads a Real as an integer (NaN gives 0).
  const int magnitude = ZOTJubToInteger(std::fabs(x) + 0.5);
  if (form == "hexadecimal") return ZOTUnicodeString::BuildFromNum(magnitude, "%#lx");
  if (form == "octal") return ZOTUnicodeString::BuildFromNum(magnitude, "%lo");
  // Adding 0.5 to the magnitude rounds halves up, so -2.5 becomes 2.5, then 3, and is written
  // "11".
  if (form == "binary") return Binary(magnitude);
  // The integer form keeps the sign, so the half is added away from zero: 2.5 gives 3 and -2.5
  // gives -3.
  return ZOTUnicodeString::BuildFromNum(ZOTJubToInteger(x < 0 ? x - 0.5 : x + 0.5), "%ld");
}

void FormatNumberMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext* context) {
  if (!arguments) ZOTFatalError("iList != NULL", __FILE__, __LINE__);
  if (!AreParms(arguments, 2) || !result) return;
  // Without a third argument no digits follow the point, so 2.7 in the decimal form is written
  // "3".
  ZOTUnicodeString accuracy("0");
  if (Count(arguments) >= 3) {
    // A third argument that is present but is no parameter ends the call; it does not fall back to
    // the default accuracy.
    ZOTIJubParm_var third = Parm(arguments, 3);
    if (!third) return;
    accuracy = TextOf(third);
  }
  // The check runs over the whole list, once its shape is known to be good and before any number
  // is formatted.
  if (!UnsetCheckPasses(arguments, context, "FormatNumber")) return;
  result->Valuate(ZOTWibFormatNumber(RealOf(Parm(arguments, 1)), TextOf(Parm(arguments, 2)), accuracy));
}
