// The plan's statements and texts: blocks, assignments, loops, conditions, and the operator
// evaluator's operations on texts. None is compilable yet: the tree walk runs them.
#include "ZOTJubPlan.h"

namespace ZOTJubPlan {

bool CompileStatement(Compiler&, ZOTIJubTerm*) { return false; }

bool CompileValueStatement(Compiler&, ZOTIJubTerm*, Reg&) { return false; }

bool CompileTextOperation(Compiler&, int, ZOTIJubTerm*, Reg&) { return false; }

}  // namespace ZOTJubPlan
