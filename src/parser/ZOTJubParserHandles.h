// Handles of the expression model that the parser carries without looking inside: terms, types
// and expression objects. The grammar moves them from one parse-context call to the next.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTIJubTerm.h"
#include "ZOTIType.h"
#include "ZOTUnicodeString.h"

// The expression object made by a concept formula.
#include "ZOTIJubExpression.h"
