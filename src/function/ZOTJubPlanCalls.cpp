// The plan's calls of user functions: call sites, frames and the nesting limit. No call is
// compilable yet: the tree walk runs them.
#include "ZOTJubPlan.h"

namespace ZOTJubPlan {

bool CompileCall(Compiler&, ZOTIJubTerm*, Reg&) { return false; }

bool Invoke(const CallSite&, Slot*, ZOTUnicodeString*) { return false; }

}  // namespace ZOTJubPlan
