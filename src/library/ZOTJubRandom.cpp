// The generators of Rand, SRand and LRand.
#include "ZOTJubRandom.h"

#include <cstdint>

namespace {
std::uint32_t& RandomState() {
  static std::uint32_t state = 1;
  return state;
}

struct LRandState {
  std::int64_t s[3] = {12345, 67890, 13579};
  std::int64_t t[3] = {24680, 98765, 43210};
};

LRandState& TheLRandState() {
  static LRandState state;
  return state;
}

constexpr std::int64_t M1 = 2147483647;
constexpr std::int64_t M2 = 2145483479;

// One step of a component: (plus * x[p] - minus * x[q]) modulo m, both products reduced first
// (exact in 64 bits); the state shifts and takes the new value last.
std::int64_t Step(std::int64_t (&x)[3], std::int64_t plus, int p, std::int64_t minus, int q, std::int64_t m) {
  std::int64_t r = (plus * x[p]) % m - (minus * x[q]) % m;
  if (r < 0) r += m;
  x[0] = x[1];
  x[1] = x[2];
  x[2] = r;
  return r;
}
}  // namespace

void ZOTJubSeedRandom(unsigned seed) { RandomState() = seed; }

int ZOTJubDrawRandom() {
  std::uint32_t& state = RandomState();
  state = state * 1103515245u + 12345u;
  return static_cast<int>((state / 65536u) % 32768u);
}

double ZOTJubLRandNext() {
  LRandState& st = TheLRandState();
  std::int64_t s2 = Step(st.s, 63308, 1, 183326, 0, M1);
  std::int64_t t2 = Step(st.t, 86098, 2, 539608, 0, M2);
  std::int64_t z = s2 - t2;
  if (s2 < t2) z += M1;
  return z == 0 ? 1.0 : static_cast<double>(z) * 4.656612873077393e-10;
}

void ZOTJubResetRandomForTests() {
  TheLRandState() = LRandState();
  RandomState() = 1;
}
