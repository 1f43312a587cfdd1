// The mathematical built-ins that are plain evaluation functions (atan2, the interpolations,
// min, max, int), their unit checks, and the random functions Rand, SRand and LRand.
#pragma once

#include "ZOTJubBuiltinFunction.h"

// Expects y then x. An unset argument, when a context is given to test it, ends the call before
// the result is written; the functions below down to IntMethod begin the same way.
void Atan2Method(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                 const ZOTJubEvalContext* context);
// Arguments are start, end and parameter, in that order, for both interpolations.
void LinearInterpolationMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                               const ZOTJubEvalContext* context);
void CubicInterpolationMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                              const ZOTJubEvalContext* context);
// Takes any number of arguments; having no value at all to compare raises an error.
void MinMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
               const ZOTJubEvalContext* context);
void MaxMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
               const ZOTJubEvalContext* context);
// Writes an int, or unsets the result and raises the overflow error.
void IntMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
               const ZOTJubEvalContext* context);

// The unit checks answer False after reporting a mismatch.
ZOTJub::Boolean CheckMagnitudeAtan2(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                    const ZOTJubEvalContext* context);
// Serves both interpolations' argument order: start and end must agree in unit, while the
// parameter may have its own.
ZOTJub::Boolean CheckMagnitudeInterpolation(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                            const ZOTJubEvalContext* context);
// Gives the result the first argument's unit, whatever the answer.
ZOTJub::Boolean CheckMagnitudeMinMax(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                     const ZOTJubEvalContext* context);

void RandMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                const ZOTJubEvalContext* context);
void SRandMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                 const ZOTJubEvalContext* context);
void LRandMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                 const ZOTJubEvalContext* context);
