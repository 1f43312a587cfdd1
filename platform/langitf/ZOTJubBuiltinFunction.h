// The shapes of the functions bound to built-in signatures.
//
//   BuiltinEvaluationFunction  evaluates: argument parameters (1-based list), result parameter,
//                              evaluation context (may be null)
//   BuiltinMagnitudeCheck      checks the units before evaluation, same arguments; true when
//                              they fit (a misfit has been handed to the error manager)
//   BuiltinTermCheck           checks a call term when it is parsed: S_OK, the verdict in
//                              accepted (a refusal has raised its parse error)
#pragma once

#include "ZOTIJubParm.h"
#include "ZOTListVal.h"

class ZOTJubEvalContext;
class ZOTIJubTerm;

using BuiltinEvaluationFunction = void (*)(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                           const ZOTJubEvalContext* context);
using BuiltinMagnitudeCheck = ZOTJub::Boolean (*)(ZOTListValZOTBaseUnknown_var* arguments,
                                                  const ZOTIJubParm_var& result, const ZOTJubEvalContext* context);
using BuiltinTermCheck = HRESULT (*)(const ZOTVar<ZOTIJubTerm>& term, ZOTJub::Boolean& accepted);
