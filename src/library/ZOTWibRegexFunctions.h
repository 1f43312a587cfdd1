// The regular-expression functions: Regex compiles a pattern into an object of type "Regex"
// (ZOTWibRegexInstance), on which Match (the whole text), Search (any part), Replace, GroupCount
// and Group (of the last Match or Search) work. A match that reaches the engine's limits raises
// "RegexMatchLimit" instead of answering no.
#pragma once

#include "ZOTJubBuiltinFunction.h"

class ZOTOvuRegex;

void CreateRegexMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                       const ZOTJubEvalContext* context);
void MatchRegexMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                      const ZOTJubEvalContext* context);
void SearchRegexMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                       const ZOTJubEvalContext* context);
void ReplaceRegexMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext* context);
void GroupCountRegexMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                           const ZOTJubEvalContext* context);
void GroupRegexMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                      const ZOTJubEvalContext* context);

// Whether the last Match, Search or Sub of regex ended normally; otherwise its failure is raised
// ("RegexMatchLimit" for a limit, "PatternRegexError" for a replacement the engine refuses) and
// the answer is false, also when a silencing scope kept the error.
bool ZOTWibRegexAttemptEnded(const ZOTOvuRegex& regex, const ZOTJubEvalContext* context);
