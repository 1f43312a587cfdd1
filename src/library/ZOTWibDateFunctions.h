// The date functions of the string package: DateFormat writes a date with the directives of
// ZOTTime, BuildDate makes one from its parts (no part: now; year, month, day; and the time of
// the day too). Dates are counts of seconds from 1970 UTC held in 32 bits: from
// 2038-01-19 03:14:08 UTC a date cannot be held, and BuildDate unsets its result.
#pragma once

#include "ZOTJubBuiltinFunction.h"

void DateFormatMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                      const ZOTJubEvalContext* context);
void BuildDateMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                     const ZOTJubEvalContext* context);
