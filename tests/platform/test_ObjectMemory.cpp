// The blocks of objects: those of dropped objects serve the next objects of their size, on the
// thread that dropped them, whichever thread made them.
#include "ZOTBaseUnknown.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

unsigned char ByteOf(int seed, std::size_t i) { return static_cast<unsigned char>(seed * 31 + static_cast<int>(i)); }

// An object of N bytes of payload, which it can check.
template <std::size_t N>
class Payload : public ZOTBaseUnknown {
public:
  explicit Payload(int seed) : seed_(seed) {
    for (std::size_t i = 0; i < N; ++i) bytes_[i] = ByteOf(seed, i);
  }
  bool Intact() const {
    for (std::size_t i = 0; i < N; ++i)
      if (bytes_[i] != ByteOf(seed_, i)) return false;
    return true;
  }
  int Seed() const { return seed_; }

private:
  int seed_;
  unsigned char bytes_[N];
};

// Objects of three sizes: two kept by size, one larger than any kept block.
using Small = Payload<8>;
using Middle = Payload<200>;
using Large = Payload<2000>;

template <class T>
std::vector<ZOTVar<T>> Make(int count, int seed) {
  std::vector<ZOTVar<T>> made;
  for (int i = 0; i < count; ++i) made.push_back(ZOTMakeNew<T>(seed + i));
  return made;
}

template <class T>
bool AllIntact(const std::vector<ZOTVar<T>>& objects, int seed) {
  for (std::size_t i = 0; i < objects.size(); ++i)
    if (!objects[i] || !objects[i]->Intact() || objects[i]->Seed() != seed + static_cast<int>(i)) return false;
  return true;
}

TEST(ObjectMemory, ObjectsMadeInDroppedBlocksHoldOnlyTheirOwnContents) {
  // More objects than a thread keeps blocks for, dropped every other one, then made again
  // while the others live.
  std::vector<ZOTVar<Small>> small = Make<Small>(600, 1);
  std::vector<ZOTVar<Middle>> middle = Make<Middle>(600, 2);
  std::vector<ZOTVar<Large>> large = Make<Large>(50, 3);
  for (std::size_t i = 0; i < small.size(); i += 2) small[i] = nullptr;
  for (std::size_t i = 0; i < middle.size(); i += 2) middle[i] = nullptr;
  large.clear();
  std::vector<ZOTVar<Small>> small2 = Make<Small>(400, 1000);
  std::vector<ZOTVar<Middle>> middle2 = Make<Middle>(400, 2000);
  std::vector<ZOTVar<Large>> large2 = Make<Large>(50, 3000);
  EXPECT_TRUE(AllIntact(small2, 1000));
  EXPECT_TRUE(AllIntact(middle2, 2000));
  EXPECT_TRUE(AllIntact(large2, 3000));
  for (std::size_t i = 1; i < small.size(); i += 2) EXPECT_TRUE(small[i]->Intact() && small[i]->Seed() == 1 + static_cast<int>(i));
  for (std::size_t i = 1; i < middle.size(); i += 2) EXPECT_TRUE(middle[i]->Intact() && middle[i]->Seed() == 2 + static_cast<int>(i));
}

TEST(ObjectMemory, AnObjectMayBeDroppedOnAnotherThreadThanItsMakers) {
  // Made here, dropped on a thread that ends; made on a thread that ends, dropped here.
  std::vector<ZOTVar<Middle>> mine = Make<Middle>(300, 10);
  std::thread dropper([&mine] { mine.clear(); });
  dropper.join();
  std::vector<ZOTVar<Middle>> theirs;
  std::thread maker([&theirs] {
    theirs = Make<Middle>(300, 20);
    std::vector<ZOTVar<Small>> scratch = Make<Small>(300, 30);   // dropped on its own thread
  });
  maker.join();
  EXPECT_TRUE(AllIntact(theirs, 20));
  theirs.clear();
  std::vector<ZOTVar<Middle>> again = Make<Middle>(300, 40);
  EXPECT_TRUE(AllIntact(again, 40));
}

TEST(ObjectMemory, ObjectsPastTheFirstBlocksOfTheProcessAndTheirDropsStaySound) {
  // Far more objects than the first blocks of a process hold: the later ones come from the heap.
  // Dropped all at once, a thread keeps a few of each size; the others go back where they came
  // from (the heap ends the process on a block it never gave).
  for (int round = 0; round < 3; ++round) {
    const int seed = 100 * round;
    std::vector<ZOTVar<Middle>> middle = Make<Middle>(5000, seed);
    std::vector<ZOTVar<Small>> small = Make<Small>(5000, seed + 50);
    EXPECT_TRUE(AllIntact(middle, seed));
    EXPECT_TRUE(AllIntact(small, seed + 50));
    std::thread dropper([&middle] { middle.clear(); });   // dropped by a thread that ends
    dropper.join();
    small.clear();
  }
  std::vector<ZOTVar<Middle>> again = Make<Middle>(600, 7);
  EXPECT_TRUE(AllIntact(again, 7));
}

}  // namespace
