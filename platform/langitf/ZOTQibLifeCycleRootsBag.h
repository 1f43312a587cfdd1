// ZOTQibLifeCycleRootsBag: keeps objects alive for the life of the bag.
#pragma once

#include "ZOTBaseUnknown.h"

#include <vector>

class ZOTQibLifeCycleRootsBag {
public:
  // Keeps object (once); nothing for null.
  void Insert(const ZOTBaseUnknown_var& object) {
    if (object.IsNull()) return;
    for (const ZOTBaseUnknown_var& kept : roots_)
      if (kept.get() == object.get()) return;
    roots_.push_back(object);
  }
  int Size() const { return static_cast<int>(roots_.size()); }

private:
  std::vector<ZOTBaseUnknown_var> roots_;
};
