// ZOTOvuBaseVector: a growable vector of plain pointers, indexed from 0.
//
// It owns nothing: whoever stores a pointer decides what it holds (the engine's light list keeps
// one reference in each). Reading an index out of range answers null; the other operations
// expect an index in range (insertion: 0 to Size) and do nothing otherwise.
#pragma once

#include <cstddef>
#include <vector>

class ZOTOvuBaseVector {
public:
  ZOTOvuBaseVector() = default;

  int Size() const { return static_cast<int>(items_.size()); }
  bool InRange(int index) const { return index >= 0 && index < Size(); }
  void* Get(int index) const { return InRange(index) ? items_[static_cast<std::size_t>(index)] : nullptr; }
  void Set(int index, void* pointer) {
    if (InRange(index)) items_[static_cast<std::size_t>(index)] = pointer;
  }
  void Append(void* pointer) { items_.push_back(pointer); }
  void Insert(int index, void* pointer);
  // Takes the pointer at index out of the vector and answers it (null out of range).
  void* Remove(int index);
  // Takes the pointer at from out and inserts it at to of the shortened vector.
  void Move(int from, int to);
  void RemoveAll() { items_.clear(); }
  void Reserve(int size) {
    if (size > 0) items_.reserve(static_cast<std::size_t>(size));
  }
  const std::vector<void*>& Pointers() const { return items_; }

private:
  std::vector<void*> items_;
};
