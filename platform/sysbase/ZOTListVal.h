// Value lists and raw collections: growable arrays with 1-based positions.
//
//   ZOTListVal<T>                  the template; the aliases below are the names the code uses
//   ZOTListValZOTBaseUnknown_var   object handles (each element holds one reference)
//   ZOTListValZOTUnicodeString     texts
//   ZOTListValint, ZOTListValdouble, ZOTListValZOTString
//   ZOTRawCollPV, ZOTRawCollint, ZOTRawColldouble   raw pointers (not owned) and numbers
//
// Positions run from 1 to Size(). Every access is checked: position 0, a negative position or a
// position past the end raises the bound error (catalog "ZOTSysBaseMessages", key "BoundError",
// parameters the position and the size) and never touches memory. Insertion positions run from
// 1 to Size() + 1. A failed search answers 0.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTString.h"
#include "ZOTUnicodeString.h"

#include <utility>
#include <vector>

// Raises the bound error for position in a collection of size elements.
[[noreturn]] void ZOTRaiseBoundError(int position, int size);

// What emptying a collection does with its storage.
struct ZOTCollec {
  enum MemoryHandling { KeepAllocatedMemory = 0, ReleaseAllocatedMemory = 1 };
};

template <class T>
class ZOTListVal {
public:
  using value_type = T;
  // Comparison of two elements for QuickSort: negative, zero or positive.
  using Compare = int (*)(T* a, T* b);

  ZOTListVal() = default;
  explicit ZOTListVal(int reserve) { if (reserve > 0) items_.reserve(static_cast<std::size_t>(reserve)); }

  int Size() const { return static_cast<int>(items_.size()); }
  int Length() const { return Size(); }
  bool IsEmpty() const { return items_.empty(); }

  T& operator[](int position) { return items_[Index(position)]; }
  const T& operator[](int position) const { return items_[Index(position)]; }
  T& Item(int position) { return (*this)[position]; }
  const T& Item(int position) const { return (*this)[position]; }

  void Append(const T& value) { items_.push_back(value); }
  void Append(T&& value) { items_.push_back(std::move(value)); }
  void Append(const ZOTListVal& other) { items_.insert(items_.end(), other.items_.begin(), other.items_.end()); }
  // Inserts value so that it becomes the element at position (1 to Size() + 1).
  void InsertAt(int position, const T& value) {
    if (position < 1 || position > Size() + 1) ZOTRaiseBoundError(position, Size());
    items_.insert(items_.begin() + (position - 1), value);
  }
  void Replace(int position, const T& value) { items_[Index(position)] = value; }
  void RemovePosition(int position) { items_.erase(items_.begin() + static_cast<long>(Index(position))); }
  // Removes the first element equal to value; answers its former position or 0.
  int RemoveValue(const T& value) {
    int p = Locate(value);
    if (p) RemovePosition(p);
    return p;
  }
  void RemoveAll() { items_.clear(); }
  void RemoveAll(ZOTCollec::MemoryHandling memory) {
    items_.clear();
    if (memory == ZOTCollec::ReleaseAllocatedMemory) items_.shrink_to_fit();
  }
  // Position of the first element equal to value at or after start, or 0.
  int Locate(const T& value, int start = 1) const {
    for (int i = start < 1 ? 1 : start; i <= Size(); ++i)
      if (items_[static_cast<std::size_t>(i - 1)] == value) return i;
    return 0;
  }
  void Swap(int a, int b) { std::swap(items_[Index(a)], items_[Index(b)]); }

  // Sorts with cmp (not stable). Any answer of cmp is safe, even an inconsistent one.
  void QuickSort(Compare cmp) {
    if (cmp && items_.size() > 1) Sort(0, static_cast<long>(items_.size()) - 1, cmp);
  }

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  const std::vector<T>& Values() const { return items_; }

  bool operator==(const ZOTListVal& o) const { return items_ == o.items_; }

private:
  std::size_t Index(int position) const {
    if (position < 1 || position > Size()) ZOTRaiseBoundError(position, Size());
    return static_cast<std::size_t>(position - 1);
  }
  // Lomuto partition on [lo, hi]; recursion on the smaller side keeps the depth logarithmic.
  void Sort(long lo, long hi, Compare cmp) {
    while (lo < hi) {
      std::swap(items_[static_cast<std::size_t>((lo + hi) / 2)], items_[static_cast<std::size_t>(hi)]);
      T* pivot = &items_[static_cast<std::size_t>(hi)];
      long store = lo;
      for (long i = lo; i < hi; ++i)
        if (cmp(&items_[static_cast<std::size_t>(i)], pivot) < 0)
          std::swap(items_[static_cast<std::size_t>(i)], items_[static_cast<std::size_t>(store++)]);
      std::swap(items_[static_cast<std::size_t>(store)], items_[static_cast<std::size_t>(hi)]);
      if (store - lo < hi - store) {
        Sort(lo, store - 1, cmp);
        lo = store + 1;
      } else {
        Sort(store + 1, hi, cmp);
        hi = store - 1;
      }
    }
  }
  std::vector<T> items_;
};

using ZOTListValZOTBaseUnknown_var = ZOTListVal<ZOTBaseUnknown_var>;
using ZOTListValZOTUnicodeString = ZOTListVal<ZOTUnicodeString>;
using ZOTListValZOTString = ZOTListVal<ZOTString>;
using ZOTListValint = ZOTListVal<int>;
using ZOTListValdouble = ZOTListVal<double>;

using ZOTRawCollPV = ZOTListVal<void*>;
using ZOTRawCollint = ZOTListVal<int>;
using ZOTRawColldouble = ZOTListVal<double>;
