// How the built-in evaluation functions of the string, date, message and regular-expression
// packages read their arguments and raise their errors.
//
// Arguments come as a 1-based list; an entry that is not a parameter reads as none. A parameter
// is read through its value; an unset one reads as the empty text, 0 or false, so that a
// function without the unset check never follows a null value.
#pragma once

#include "ZOTGoxEvaluationError.h"
#include "ZOTIJubParm.h"
#include "ZOTJubEvalContext.h"
#include "ZOTListVal.h"

#include <vector>

namespace ZOTWibBuiltins {

inline int Count(const ZOTListValZOTBaseUnknown_var* arguments) { return arguments ? arguments->Size() : 0; }

// The argument of 1-based position as a parameter; null when missing or not a parameter.
inline ZOTIJubParm_var Parm(const ZOTListValZOTBaseUnknown_var* arguments, int position) {
  ZOTIJubParm_var parm;
  if (arguments && position >= 1 && position <= arguments->Size()) parm = (*arguments)[position];
  return parm;
}

// Whether each of the first n arguments is a parameter.
inline bool AreParms(const ZOTListValZOTBaseUnknown_var* arguments, int n) {
  for (int i = 1; i <= n; ++i)
    if (!Parm(arguments, i)) return false;
  return true;
}

inline ZOTUnicodeString TextOf(const ZOTIJubParm_var& parm) {
  ZOTIJubInst_var value = parm ? parm->Value() : nullptr;
  return value ? value->AsString() : ZOTUnicodeString();
}
inline int IntegerOf(const ZOTIJubParm_var& parm) {
  ZOTIJubInst_var value = parm ? parm->Value() : nullptr;
  return value ? value->AsInteger() : 0;
}
inline double RealOf(const ZOTIJubParm_var& parm) {
  ZOTIJubInst_var value = parm ? parm->Value() : nullptr;
  return value ? value->AsReal() : 0.0;
}
// The object a parameter's value designates; null when it is unset or designates none.
inline ZOTBaseUnknown_var ObjectOf(const ZOTIJubParm_var& parm) {
  const ZOTIJubInst_var value = parm ? parm->Value() : nullptr;
  return value ? value->AsObject() : nullptr;
}

// An object result: through the context when there is one, else into the result parameter.
inline void GiveObject(const ZOTBaseUnknown_var& object, const ZOTIJubParm_var& result,
                       const ZOTJubEvalContext* context, bool propagate) {
  if (context) context->ValuateResult(object, propagate);
  else if (result) result->ValuateObject(object);
}

// The unset check of a function: true when the call may go on (every argument set); false when
// an unset argument raised and a silencing scope kept the error.
inline bool UnsetCheckPasses(ZOTListValZOTBaseUnknown_var* arguments, const ZOTJubEvalContext* context,
                             const char* function) {
  return ZOTGoxEvalUnsetError::Generate(arguments, context, ZOTUnicodeString(function)) != ZOTJub::True;
}

// Raises key of "ZOTWibEvaluationErrors", severity 2, code 0. It returns when a silencing scope
// kept the error: the caller then stops.
inline void Raise(const char* key, const std::vector<ZOTUnicodeString>& params, const ZOTJubEvalContext* context) {
  ZOTGoxEvaluationError::RaiseEvaluationError(ZOTGoxEvaluationError::ZOTWibEvaluationErrors_CatalogName, key, &params,
                                              context, ZOTWIBErrorSeverity::Error, 0);
}

}  // namespace ZOTWibBuiltins
