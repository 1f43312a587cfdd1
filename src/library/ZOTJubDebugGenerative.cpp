// The installed debug-generative spy.
#include "ZOTJubDebugGenerative.h"

// Returns a reference so that SetCurrentDebugSpy can assign through it. The local static starts as
// null at the first call, whatever the order in which other files initialise.
ZOTJubDebugGenerative*& ZOTJubDebugGenerative::Current() {
  static ZOTJubDebugGenerative* current = nullptr;
  return current;
}

void ZOTJubDebugGenerative::SetCurrentDebugSpy(ZOTJubDebugGenerative* spy) {
  ZOTJubDebugGenerative*& current = Current();
  // Deleting the spy being installed again would leave a deleted spy installed.
  if (spy == current) return;
  // The spy must come from new, as it is deleted here. Its destructor runs while it is still
  // installed, so it must not call the register operations.
  delete current;
  current = spy;
}

bool ZOTJubDebugGenerative::IsDebugSpyActive() { return Current() != nullptr; }

// The spy's own result is handed back, so an E_FAIL can also come from the spy itself.
HRESULT ZOTJubDebugGenerative::RegisterNew(const ZOTIJubObject_var& object, const ZOTIJubObject_var& father, int flag) {
  return Current() ? Current()->OnNew(object, father, flag) : E_FAIL;
}

HRESULT ZOTJubDebugGenerative::RegisterAddExtension(const ZOTIJubObject_var& object, const ZOTIJubObject_var& father,
                                                    int flag) {
  return Current() ? Current()->OnAddExtension(object, father, flag) : E_FAIL;
}

HRESULT ZOTJubDebugGenerative::RegisterDelete(const ZOTIJubObject_var& object, const ZOTIJubObject_var& father,
                                              int flag) {
  return Current() ? Current()->OnDelete(object, father, flag) : E_FAIL;
}

HRESULT ZOTJubDebugGenerative::RegisterRemoveExtension(const ZOTIJubObject_var& object,
                                                       const ZOTIJubObject_var& father, int flag) {
  return Current() ? Current()->OnRemoveExtension(object, father, flag) : E_FAIL;
}
