// The random functions: one generator behind Rand, SRand and the seeding of evaluation
// contexts; LRand on its own process-wide state.
#include "LibraryTestSupport.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubMathFunctions.h"
#include "ZOTJubRandom.h"
#include "ZOTJubValueServices.h"

#include <algorithm>
#include <climits>
#include <vector>

using namespace zotlib;

namespace {
// Tests the random functions mostly by comparing sequences: set a seed, take a run of draws, then
// expect the same run, or a different one, after some step in between. The helpers wrap argument
// lists and result parameters so that the tests deal in plain numbers. Generator state and the
// message switch outlive a test, so they are put back on both sides of it.
class Random : public ::testing::Test {
protected:
  void SetUp() override {
    ZOTJubResetRandomForTests();
    // Off, so that the contexts created by the tests leave the seed given to SRand alone.
    ZOTJubValueServices::SetWIBMessagesEnabled(false);
    ZOTJubValueServices::SetWIBUIEventsEnabled(false);
  }
  void TearDown() override {
    ZOTJubValueServices::SetWIBMessagesEnabled(false);
    ZOTJubResetRandomForTests();
  }

  static void SRand(const ZOTIJubParm_var& seed) {
    ZOTListValZOTBaseUnknown_var args = Args({seed});
    SRandMethod(&args, nullptr, nullptr);
  }
  static double Rand(const ZOTJubEvalContext& context) {
    ZOTIJubParm_var r = Unset(ZOTParmDictionary::RealType);
    ZOTListValZOTBaseUnknown_var none;
    RandMethod(&none, r, &context);
    EXPECT_EQ(r->IsSet(), ZOTJub::True);
    // -1 lies outside the range 0 to 1, so an unset result cannot pass for a draw.
    return r->IsSet() == ZOTJub::True ? r->Value()->AsReal() : -1;
  }
  static std::vector<double> Rands(const ZOTJubEvalContext& context, int n = 5) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) out.push_back(Rand(context));
    return out;
  }
  static double LRand(const ZOTJubEvalContext* context = nullptr) {
    ZOTIJubParm_var r = Unset(ZOTParmDictionary::RealType);
    LRandMethod(nullptr, r, context);
    return r->Value()->AsReal();
  }
};

TEST_F(Random, SRandRepeatsTheSequenceForEverySeed) {
  ZOTJubEvalContextSimple context;
  std::vector<std::vector<double>> sequences;
  for (int seed : {0, 1, -1, 42, INT_MAX}) {
    SRand(Int(seed));
    std::vector<double> first = Rands(context);
    Rand(context);   // the generator moves on
    SRand(Int(seed));
    EXPECT_EQ(Rands(context), first) << seed;
    sequences.push_back(first);
  }
  // Each sequence is compared with that of seed 0 only, not with all the others.
  for (std::size_t i = 1; i < sequences.size(); ++i) EXPECT_NE(sequences[i], sequences[0]) << i;
}

TEST_F(Random, SRandWithoutAValueChangesNothing) {
  ZOTJubEvalContextSimple context;
  SRand(Int(5));
  std::vector<double> expected = Rands(context);
  SRand(Int(5));
  // Three ways to give no seed follow: an unset parameter, an empty list and no list. Had one of
  // them reseeded or drawn, the run would no longer equal that of seed 5.
  SRand(Unset(ZOTParmDictionary::IntegerType));
  ZOTListValZOTBaseUnknown_var empty;
  SRandMethod(&empty, nullptr, nullptr);
  SRandMethod(nullptr, nullptr, nullptr);
  EXPECT_EQ(Rands(context), expected);
}

// Rand, SRand and the evaluation contexts share one generator: an outermost context created
// while language messages are on reseeds the very sequence Rand draws from.
TEST_F(Random, TheOutermostContextReseedsTheGeneratorOfRand) {
  std::vector<double> after9;
  {
    // The block ends this context before the next is created, so that each one in this test is an
    // outermost context.
    ZOTJubEvalContextSimple quiet;
    SRand(Int(9));
    after9 = Rands(quiet);
  }
  SRand(Int(9));
  {
    ZOTJubEvalContextSimple quiet;   // messages off: no seeding
    EXPECT_EQ(Rands(quiet), after9);
  }
  ZOTJubValueServices::SetWIBMessagesEnabled(true);
  SRand(Int(9));
  // Must come after SRand: its creation replaces seed 9, which is why the draws differ. Seeding
  // afterwards would bring the old run back.
  ZOTJubEvalContextSimple seeding;
  EXPECT_NE(Rands(seeding), after9);
}

TEST_F(Random, RandReachesBothEnds) {
  ZOTJubEvalContextSimple context;
  SRand(Int(3));
  bool zero = false, one = false;
  // At most 4,194,304 draws, ending early once both ends were met exactly. The seed is fixed, so
  // the outcome does not vary between runs.
  for (int i = 0; i < (1 << 22) && !(zero && one); ++i) {
    double v = Rand(context);
    ASSERT_GE(v, 0.0);
    ASSERT_LE(v, 1.0);
    zero = zero || v == 0.0;
    one = one || v == 1.0;
  }
  EXPECT_TRUE(zero);
  EXPECT_TRUE(one);
}

TEST_F(Random, LRandFollowsItsOwnStateOnly) {
  // Neither SRand nor the seeding of a context moves it; a call without a result still advances it.
  SRand(Int(1234));
  ZOTJubValueServices::SetWIBMessagesEnabled(true);
  ZOTJubEvalContextSimple seeding;
  EXPECT_EQ(LRand(&seeding), 0.42125308653339744);
  LRandMethod(nullptr, nullptr, nullptr);
  // This is the third value of the sequence. The call without a result used up the second,
  // 0.192444936838001, which shows up after the reset below.
  EXPECT_EQ(LRand(), 0.942279911134392);
  ZOTJubResetRandomForTests();
  EXPECT_EQ(LRand(), 0.42125308653339744);
  EXPECT_EQ(LRand(), 0.192444936838001);
}

TEST_F(Random, LRandStaysWithinZeroExcludedAndOne) {
  // Each starts at the opposite end, so the first draw already moves them. An even spread would
  // put about 50 of the 50000 draws within 1e-3 of either end.
  double low = 1, high = 0;
  for (int i = 0; i < 50000; ++i) {
    double v = LRand();
    ASSERT_GT(v, 0.0) << i;
    ASSERT_LE(v, 1.0) << i;
    low = std::min(low, v);
    high = std::max(high, v);
  }
  EXPECT_LT(low, 1e-3);
  EXPECT_GT(high, 1 - 1e-3);
}
}  // namespace
