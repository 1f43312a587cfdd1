// The blocks of objects: each thread keeps the blocks of the objects it dropped, by size, for the
// next objects of that size. A parse makes and drops a few hundred small objects; taking their
// blocks from a list of the thread is much cheaper than going to the heap every time.
//
// A kept block holds the link to the next one in its last bytes; the rest stays poisoned for the
// address sanitizer, so that a use after release is still caught (an object's virtual table
// pointer lies in its first bytes). Every block comes from the global operator new, so any of
// them may also be given back to it.
#include "ZOTBaseUnknown.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace {

constexpr std::size_t kGrain = 16;             // sizes are kept in steps of this many bytes
constexpr std::size_t kLargest = 512;          // larger objects go to the heap directly
constexpr std::size_t kClasses = kLargest / kGrain;
constexpr std::size_t kKeptPerClass = 256;

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }
std::size_t BlockSize(std::size_t index) { return (index + 1) * kGrain; }

void*& LinkOf(void* block, std::size_t blockSize) {
  return *reinterpret_cast<void**>(static_cast<char*>(block) + blockSize - sizeof(void*));
}

struct KeptBlocks {
  void* first[kClasses] = {};
  std::size_t count[kClasses] = {};
  // At the end of the thread the blocks go back; objects dropped later on it are freed at once.
  ~KeptBlocks() {
    for (std::size_t c = 0; c < kClasses; ++c) {
      const std::size_t blockSize = BlockSize(c);
      while (void* block = first[c]) {
        first[c] = LinkOf(block, blockSize);
        ASAN_UNPOISON_MEMORY_REGION(block, blockSize);
        ::operator delete(block);
      }
      count[c] = kKeptPerClass;
    }
  }
};
thread_local KeptBlocks t_kept __attribute__((tls_model("initial-exec")));

// A kept block of the class of size, or null.
void* TakeKept(std::size_t size) {
  if (size == 0 || size > kLargest) return nullptr;
  KeptBlocks& kept = t_kept;
  const std::size_t c = ClassOf(size);
  void* block = kept.first[c];
  if (!block) return nullptr;
  const std::size_t blockSize = BlockSize(c);
  ASAN_UNPOISON_MEMORY_REGION(block, blockSize);
  kept.first[c] = LinkOf(block, blockSize);
  --kept.count[c];
  return block;
}

// The size a new block of size is made with: its class's, so that it can be kept when dropped.
std::size_t MadeSize(std::size_t size) { return size == 0 || size > kLargest ? size : BlockSize(ClassOf(size)); }

}  // namespace

void* ZOTBaseUnknown::operator new(std::size_t size) {
  if (void* block = TakeKept(size)) return block;
  return ::operator new(MadeSize(size));
}

void* ZOTBaseUnknown::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (void* block = TakeKept(size)) return block;
  return ::operator new(MadeSize(size), std::nothrow);
}

void ZOTBaseUnknown::operator delete(void* block, std::size_t size) noexcept {
  if (!block) return;
  KeptBlocks& kept = t_kept;
  const std::size_t c = size == 0 || size > kLargest ? kClasses : ClassOf(size);
  if (c >= kClasses || kept.count[c] >= kKeptPerClass) {
    ::operator delete(block);
    return;
  }
  const std::size_t blockSize = BlockSize(c);
  LinkOf(block, blockSize) = kept.first[c];
  ASAN_POISON_MEMORY_REGION(block, blockSize - sizeof(void*));
  kept.first[c] = block;
  ++kept.count[c];
}

void ZOTBaseUnknown::operator delete(void* block, const std::nothrow_t&) noexcept { ::operator delete(block); }
