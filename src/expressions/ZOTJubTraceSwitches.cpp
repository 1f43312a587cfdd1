// The trace switches read from the environment.
#include "ZOTJubTraceSwitches.h"

#include "ZOTEnv.h"

bool ZOTJubParseTraceOn() { return ZOTCachedSwitch::IsDefined("JUB_PARSE_TRACES"); }

int ZOTJubEvaluationTraceLevel() {
  // A defined variable whose text is not a number counts as 0, like an undefined one.
  return ZOTCachedSwitch::IntValue("JUB_EVAL_TRACES", 0);
}
