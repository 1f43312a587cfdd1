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
}  // namespace

void ZOTJubSeedRandom(unsigned seed) { RandomState() = seed; }

int ZOTJubDrawRandom() {
  std::uint32_t& state = RandomState();
  state = state * 1103515245u + 12345u;
  return static_cast<int>((state / 65536u) % 32768u);
}

double ZOTJubLRandNext() {
  LRandState& st = TheLRandState();
  std::int64_t p13 = (183326 * st.s[0]) % M1, p12 = (63308 * st.s[1]) % M1;
  std::int64_t r1 = p12 - p13;
  if (r1 < 0) r1 += M1;
  st.s[0] = st.s[1];
  st.s[1] = st.s[2];
  st.s[2] = r1;

  std::int64_t p23 = (539608 * st.t[0]) % M2, p21 = (86098 * st.t[2]) % M2;
  std::int64_t r2 = p21 - p23;
  if (r2 < 0) r2 += M2;
  st.t[0] = st.t[1];
  st.t[1] = st.t[2];
  st.t[2] = r2;

  std::int64_t z = st.s[2] - st.t[2];
  if (st.s[2] < st.t[2]) z += M1;
  return z == 0 ? 1.0 : static_cast<double>(z) * 4.656612873077393e-10;
}

void ZOTJubResetRandomForTests() {
  TheLRandState() = LRandState();
  RandomState() = 1;
}
