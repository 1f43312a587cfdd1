// Weak references and their control blocks.
#include "ZOTWeakRef.h"

// Counts the holders of a control block: it starts at one for the object, each weak reference that
// is set adds one, and the release that reaches zero deletes it.
void ZOTWeakBlockAddRef(ZOTBaseUnknown::WeakBlock* block) { ++block->refs; }

void ZOTWeakBlockRelease(ZOTBaseUnknown::WeakBlock* block) {
  if (--block->refs == 0) delete block;
}

ZOTBaseUnknown_WR::ZOTBaseUnknown_WR(ZOTBaseUnknown* object) {
  if (!object) return;
  block_ = object->GetWeakBlock();
  ZOTWeakBlockAddRef(block_);
}

ZOTBaseUnknown_WR::ZOTBaseUnknown_WR(const ZOTBaseUnknown_WR& o) : block_(o.block_) {
  if (block_) ZOTWeakBlockAddRef(block_);
}

ZOTBaseUnknown_WR& ZOTBaseUnknown_WR::operator=(const ZOTBaseUnknown_WR& o) {
  // Counting the new block before releasing the old one keeps it alive when a reference is
  // assigned to itself.
  if (o.block_) ZOTWeakBlockAddRef(o.block_);
  if (block_) ZOTWeakBlockRelease(block_);
  block_ = o.block_;
  return *this;
}

ZOTBaseUnknown_WR& ZOTBaseUnknown_WR::operator=(ZOTBaseUnknown* object) { return *this = ZOTBaseUnknown_WR(object); }

ZOTBaseUnknown_WR::~ZOTBaseUnknown_WR() {
  if (block_) ZOTWeakBlockRelease(block_);
}
