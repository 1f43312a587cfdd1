// The trace switches, answered by the process-wide expression factory.
#include "ZOTJubTraceSwitches.h"

#include "ZOTJubExprFactory.h"

bool ZOTJubParseTraceOn() { return ZOTJubExprFactory::Current().ParseTrace() != ZOTJub::False; }
int ZOTJubEvaluationTraceLevel() { return ZOTJubExprFactory::Current().EvaluationTrace(); }
