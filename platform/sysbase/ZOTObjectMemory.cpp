// The blocks of objects: each thread keeps the blocks of the objects it dropped, by size, for the
// next objects of that size. A parse makes and drops a few hundred small objects; taking their
// blocks from a list of the thread is much cheaper than going to the heap every time.
//
// A kept block holds the link to the next one in its last bytes; the rest stays poisoned for the
// address sanitizer, so that a use after release is still caught (an object's virtual table
// pointer lies in its first bytes).
//
// The first objects of a process (the library's built-in methods and their arguments, made at
// start-up: a few thousand) take fresh blocks from one static slab, cut in order: in a process
// that has dropped nothing yet, the heap's path for a new small block costs more than making the
// object. A slab block is never given to the heap: dropped, it is kept like any other, or left
// unused when its thread keeps enough blocks of its size. Every other block comes from the global
// operator new and may be given back to it. Not with the address sanitizer, which must see each
// block as an allocation of its own.
#include "ZOTBaseUnknown.h"

#include <atomic>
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

void GiveBack(void* block);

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
        GiveBack(block);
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

#if defined(__SANITIZE_ADDRESS__)
bool InSlab(const void*) { return false; }
void* CutFromSlab(std::size_t) { return nullptr; }
#else
constexpr std::size_t kSlabBytes = 512 * 1024;   // in the zero-filled data: pages are touched as cut
alignas(kGrain) char slab[kSlabBytes];
std::atomic<std::size_t> slabUsed{0};

bool InSlab(const void* block) {
  const char* p = static_cast<const char*>(block);
  return p >= slab && p < slab + kSlabBytes;
}

// A fresh block of the class of size from the slab, or null (too large, or the slab is used up).
void* CutFromSlab(std::size_t size) {
  if (size == 0 || size > kLargest) return nullptr;
  const std::size_t blockSize = MadeSize(size);
  if (slabUsed.load(std::memory_order_relaxed) + blockSize > kSlabBytes) return nullptr;
  const std::size_t at = slabUsed.fetch_add(blockSize, std::memory_order_relaxed);
  return at + blockSize <= kSlabBytes ? slab + at : nullptr;
}
#endif

// Gives a block that is not kept back to where it came from.
void GiveBack(void* block) {
  if (!InSlab(block)) ::operator delete(block);
}

}  // namespace

void* ZOTBaseUnknown::operator new(std::size_t size) {
  if (void* block = TakeKept(size)) return block;
  if (void* block = CutFromSlab(size)) return block;
  return ::operator new(MadeSize(size));
}

void* ZOTBaseUnknown::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (void* block = TakeKept(size)) return block;
  if (void* block = CutFromSlab(size)) return block;
  return ::operator new(MadeSize(size), std::nothrow);
}

void ZOTBaseUnknown::operator delete(void* block, std::size_t size) noexcept {
  if (!block) return;
  KeptBlocks& kept = t_kept;
  const std::size_t c = size == 0 || size > kLargest ? kClasses : ClassOf(size);
  if (c >= kClasses || kept.count[c] >= kKeptPerClass) {
    GiveBack(block);
    return;
  }
  const std::size_t blockSize = BlockSize(c);
  LinkOf(block, blockSize) = kept.first[c];
  ASAN_POISON_MEMORY_REGION(block, blockSize - sizeof(void*));
  kept.first[c] = block;
  ++kept.count[c];
}

void ZOTBaseUnknown::operator delete(void* block, const std::nothrow_t&) noexcept { GiveBack(block); }
