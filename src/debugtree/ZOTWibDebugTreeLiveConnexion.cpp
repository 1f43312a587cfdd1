// Weak links of the debug tree's records.
#include "ZOTWibDebugTreeLiveConnexion.h"

// Copying and assigning carry the identity over even from a dead link, while the weak link follows
// only when the source is alive, so a record can still name an object it can no longer reach.
ZOT_DEFINE_CLASS(ZOTWibDebugTreeLiveConnexion, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull",
                 "ZOTFormulary")

ZOTWibDebugTreeLiveConnexion::ZOTWibDebugTreeLiveConnexion(const ZOTWibDebugTreeLiveConnexion& other)
    : ZOTBaseUnknown(other), identity_(other.identity_) {
  if (!other.IsAlive()) return;
  weak_ = other.weak_;
  strong_ = other.strong_;
}

ZOTWibDebugTreeLiveConnexion& ZOTWibDebugTreeLiveConnexion::operator=(const ZOTWibDebugTreeLiveConnexion& other) {
  if (this == &other) return *this;
  identity_ = other.identity_;
  weak_ = other.IsAlive() ? other.weak_ : ZOTBaseUnknown_WR();
  return *this;
}

void ZOTWibDebugTreeLiveConnexion::SetConnectedElement(ZOTBaseUnknown* element) {
  ZOTBaseUnknown* component = element ? element->GetImpl() : nullptr;
  identity_ = component;
  weak_ = component;
}

ZOTBaseUnknown_var ZOTWibDebugTreeLiveConnexion::GetConnectedElement() const {
  // The result of Lock is tested rather than IsAlive, so the object cannot disappear between the
  // test and its use.
  if (ZOTBaseUnknown_var element = weak_.Lock()) return element;
  return strong_;
}

ZOTWibDebugTreeLiveConnexion::~ZOTWibDebugTreeLiveConnexion() {
  identity_ = nullptr;
  weak_ = ZOTBaseUnknown_WR();
  strong_ = nullptr;
}
