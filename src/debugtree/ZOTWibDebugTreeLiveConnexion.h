// ZOTWibDebugTreeLiveConnexion: the weak link from a record of the debug tree (a node's
// component, an attribute record) to the live object whose evaluation it describes. The record
// can tell whether the object still exists and reach it while it does, without keeping it alive;
// a strong reference may be set besides, which then answers once the weak link has died.
//
// The link is held on the object's component (an adapter handed in is followed to the object
// it answers for), and its identity, the component's address, is kept and copied with the
// link but never used to reach the object.
#pragma once

#include "ZOTMetaClass.h"
#include "ZOTWeakRef.h"

class ZOTWibDebugTreeLiveConnexion : public virtual ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTWibDebugTreeLiveConnexion);
  ZOTWibDebugTreeLiveConnexion() = default;
  explicit ZOTWibDebugTreeLiveConnexion(ZOTBaseUnknown* element) { SetConnectedElement(element); }
  // The identity always; the link and the strong reference only while the source's link lives.
  ZOTWibDebugTreeLiveConnexion(const ZOTWibDebugTreeLiveConnexion& other);
  // The identity, and the link while the source's lives (cleared otherwise); the strong
  // reference stays the target's own.
  ZOTWibDebugTreeLiveConnexion& operator=(const ZOTWibDebugTreeLiveConnexion& other);

  // Links element (null clears the link and the identity).
  void SetConnectedElement(ZOTBaseUnknown* element);
  // The element while it lives; else the object of the strong reference; else null.
  ZOTBaseUnknown_var GetConnectedElement() const;
  bool IsAlive() const { return weak_.IsAlive(); }
  void SetStrongReference(const ZOTBaseUnknown_var& object) { strong_ = object; }
  // The address of the element once connected (null when never connected).
  const ZOTBaseUnknown* GetIdentity() const { return identity_; }

protected:
  ~ZOTWibDebugTreeLiveConnexion() override;

private:
  const ZOTBaseUnknown* identity_ = nullptr;
  ZOTBaseUnknown_WR weak_;
  ZOTBaseUnknown_var strong_;
};
