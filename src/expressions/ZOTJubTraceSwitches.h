// The trace switches of the expression model: parse traces (JUB_PARSE_TRACES) and the level of
// evaluation traces (JUB_EVAL_TRACES), read once through the cached switch reader.
//
// The expression factory owns these switches (it silences both while it builds a hidden
// expression); until it exists, and for the code below it, these functions answer them.
#pragma once

bool ZOTJubParseTraceOn();
int ZOTJubEvaluationTraceLevel();
