// ZOTJubDebugGenerative: the hook through which a host tool watches the objects that the
// language creates, extends and deletes. The host derives a spy from it and installs one
// instance process-wide; the installed spy is owned by the class and deleted when another
// replaces it (or on ResetForTests).
//
// Installing the spy that is already installed changes nothing. Without a spy, every register
// operation answers E_FAIL and does nothing else.
#pragma once

#include "ZOTIJubNaming.h"

class ZOTJubDebugGenerative {
public:
  ZOTJubDebugGenerative() = default;
  ZOTJubDebugGenerative& operator=(const ZOTJubDebugGenerative&) = default;
  virtual ~ZOTJubDebugGenerative() = default;

  virtual HRESULT OnNew(const ZOTIJubObject_var& object, const ZOTIJubObject_var& father, int flag) = 0;
  virtual HRESULT OnAddExtension(const ZOTIJubObject_var& object, const ZOTIJubObject_var& father, int flag) = 0;
  virtual HRESULT OnDelete(const ZOTIJubObject_var& object, const ZOTIJubObject_var& father, int flag) = 0;
  virtual HRESULT OnRemoveExtension(const ZOTIJubObject_var& object, const ZOTIJubObject_var& father, int flag) = 0;

  // Deletes the installed spy (unless it is spy itself) and installs spy; null uninstalls.
  static void SetCurrentDebugSpy(ZOTJubDebugGenerative* spy);
  static bool IsDebugSpyActive();
  static HRESULT RegisterNew(const ZOTIJubObject_var& object, const ZOTIJubObject_var& father, int flag);
  static HRESULT RegisterAddExtension(const ZOTIJubObject_var& object, const ZOTIJubObject_var& father, int flag);
  static HRESULT RegisterDelete(const ZOTIJubObject_var& object, const ZOTIJubObject_var& father, int flag);
  static HRESULT RegisterRemoveExtension(const ZOTIJubObject_var& object, const ZOTIJubObject_var& father, int flag);

  // Tests only: deletes the installed spy.
  static void ResetForTests() { SetCurrentDebugSpy(nullptr); }

private:
  static ZOTJubDebugGenerative*& Current();
};
