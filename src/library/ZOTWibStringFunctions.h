// The evaluation functions of the string package: wildcard comparison (like, notlike),
// replacement, splitting and counting of sub-texts, pattern tests with a regular expression given
// as text, case, character codes, environment variables, repetition and number formatting.
// The date functions of the same package are in ZOTWibDateFunctions.h, the catalog messages in
// ZOTWibMessageFunctions.h.
#pragma once

#include "ZOTJubBuiltinFunction.h"

void LikeStringMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                      const ZOTJubEvalContext* context);
void NotLikeStringMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                         const ZOTJubEvalContext* context);
void ReplaceSubTextMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                          const ZOTJubEvalContext* context);
void ReplaceAllMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                      const ZOTJubEvalContext* context);
void SplitStringMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                       const ZOTJubEvalContext* context);
void CountOccurrencesMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                            const ZOTJubEvalContext* context);
void MatchPatternMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext* context);
void SearchPatternMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                         const ZOTJubEvalContext* context);
void ToUpperMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                   const ZOTJubEvalContext* context);
void ToLowerMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                   const ZOTJubEvalContext* context);
void ChrMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
               const ZOTJubEvalContext* context);
void AscMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
               const ZOTJubEvalContext* context);
void GetEnvVariableValueMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                               const ZOTJubEvalContext* context);
void RepeatMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                  const ZOTJubEvalContext* context);
void FormatNumberMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext* context);

// The text of x in a FormatNumber form ("decimal", "scientific", "integer", "hexadecimal",
// "octal", "binary"; any other word is "integer") with accuracy digits after the point.
ZOTUnicodeString ZOTWibFormatNumber(double x, const ZOTUnicodeString& form, const ZOTUnicodeString& accuracy);
