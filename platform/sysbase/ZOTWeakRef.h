// Weak references: they do not keep an object alive and tell whether it still exists.
//
// An object makes its control block on the first weak reference; the block outlives the object
// and is cleared when the object is destroyed. ZOTBaseUnknown_WR is the value form; ZOTSysWeakRef
// is the reference-counted form that ZOTBaseUnknown::GetComponentWeakRef hands out.
#pragma once

#include "ZOTBaseUnknown.h"

struct ZOTBaseUnknown::WeakBlock {
  std::atomic<unsigned long> refs{1};   // the object's own reference, then one per weak reference
  ZOTBaseUnknown* object = nullptr;     // null once the object is destroyed
};

void ZOTWeakBlockAddRef(ZOTBaseUnknown::WeakBlock* block);
void ZOTWeakBlockRelease(ZOTBaseUnknown::WeakBlock* block);

class ZOTBaseUnknown_WR {
public:
  ZOTBaseUnknown_WR() = default;
  explicit ZOTBaseUnknown_WR(ZOTBaseUnknown* object);
  ZOTBaseUnknown_WR(const ZOTBaseUnknown_WR& o);
  ZOTBaseUnknown_WR& operator=(const ZOTBaseUnknown_WR& o);
  ZOTBaseUnknown_WR& operator=(ZOTBaseUnknown* object);
  ~ZOTBaseUnknown_WR();

  // The object while it lives (no reference added: wrap it in a handle at once), else null.
  ZOTBaseUnknown* Get() const { return block_ ? block_->object : nullptr; }
  // A handle holding a new reference on the object, null when it is gone.
  ZOTBaseUnknown_var Lock() const { return ZOTBaseUnknown_var(Get()); }
  bool IsAlive() const { return Get() != nullptr; }
  bool IsNull() const { return block_ == nullptr; }   // never set

private:
  ZOTBaseUnknown::WeakBlock* block_ = nullptr;
};

class ZOTSysWeakRef : public ZOTBaseUnknown {
public:
  explicit ZOTSysWeakRef(ZOTBaseUnknown* object) : ref_(object) {}
  // The object while it lives (no reference added), else null.
  ZOTBaseUnknown* GetComponent() const { return ref_.Get(); }
protected:
  ~ZOTSysWeakRef() override = default;
private:
  ZOTBaseUnknown_WR ref_;
};
