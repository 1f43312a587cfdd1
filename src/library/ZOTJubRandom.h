// The 15-bit pseudo-random generator behind "Rand" and "SRand", shared with the seeding done by
// the evaluation contexts: integers from 0 to 32767 from a 32-bit linear congruential state
// (computed unsigned), the same sequence for the same seed on every platform.
//
// "LRand" has a generator of its own (ZOTJubLRandNext): L'Ecuyer's combined multiple recursive
// generator, process-wide state starting from a fixed state, never reseeded.
#pragma once

inline constexpr int ZOTJubRandomMax = 32767;

void ZOTJubSeedRandom(unsigned seed);
int ZOTJubDrawRandom();

// The next LRand value, in (0, 1].
double ZOTJubLRandNext();
// Tests only: the LRand state back to its initial values (the seed of Rand back to 1).
void ZOTJubResetRandomForTests();
