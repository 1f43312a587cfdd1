// The pointer vector.
#include "ZOTOvuBaseVector.h"

void ZOTOvuBaseVector::Insert(int index, void* pointer) {
  if (index < 0 || index > Size()) return;
  items_.insert(items_.begin() + index, pointer);
}

void* ZOTOvuBaseVector::Remove(int index) {
  if (!InRange(index)) return nullptr;
  void* removed = items_[static_cast<std::size_t>(index)];
  items_.erase(items_.begin() + index);
  return removed;
}

// The target index counts after the removal: with A B C D, moving 0 to 2 gives B C A D, and a
// target of 3 puts A last.
void ZOTOvuBaseVector::Move(int from, int to) {
  if (!InRange(from) || !InRange(to) || from == to) return;
  void* moved = Remove(from);
  items_.insert(items_.begin() + to, moved);
}
