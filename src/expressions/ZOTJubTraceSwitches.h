// The trace switches of the expression model as every subsystem reads them: parse traces
// (JUB_PARSE_TRACES) and the level of evaluation traces (JUB_EVAL_TRACES). They are the
// process-wide expression factory's, which silences both while it builds a hidden expression.
#pragma once

bool ZOTJubParseTraceOn();
int ZOTJubEvaluationTraceLevel();
