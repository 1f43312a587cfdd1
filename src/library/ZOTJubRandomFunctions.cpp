// Rand, SRand and LRand.
#include "ZOTJubMathFunctions.h"
#include "ZOTJubRandom.h"

void RandMethod(ZOTListValZOTBaseUnknown_var*, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  if (!context || result.IsNull()) return;
  // Dividing by the largest draw makes both ends reachable: 0 gives 0.0 and 32767 gives 1.0.
  result->Valuate(ZOTJubDrawRandom() / static_cast<double>(ZOTJubRandomMax));
}

void SRandMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&, const ZOTJubEvalContext*) {
  ZOTIJubParm_var seed;
  if (arguments && arguments->Size() >= 1) seed = (*arguments)[1];
  if (seed.IsNull()) return;
  ZOTIJubInst_var value = seed->Value();
  if (value.IsNull()) return;
  ZOTJubSeedRandom(static_cast<unsigned>(value->AsInteger()));
  // The first number after seeding is thrown away, so the next Rand gives the second one of the
  // sequence.
  ZOTJubDrawRandom();
}

void LRandMethod(ZOTListValZOTBaseUnknown_var*, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
  // Drawn before the result is tested, so the sequence advances even without a result.
  double value = ZOTJubLRandNext();
  if (!result.IsNull()) result->Valuate(value);
}
