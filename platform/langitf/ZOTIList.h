// ZOTIList: a list of objects, 1-based, as the language sees it (list parameters answer it).
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTJub.h"

class ZOTIList : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIList);
  virtual int Size() const = 0;
  // Item at position 1..Size: S_OK; E_INVALIDARG and a null handle out of range.
  virtual HRESULT GetItem(int position, ZOTBaseUnknown_var& item) const = 0;
  virtual HRESULT SetItem(int position, const ZOTBaseUnknown_var& item) = 0;
  virtual HRESULT AddItem(const ZOTBaseUnknown_var& item) = 0;
  // Inserts before position (Size+1 appends).
  virtual HRESULT InsertItem(int position, const ZOTBaseUnknown_var& item) = 0;
  virtual HRESULT RemoveItem(int position) = 0;
  virtual void RemoveAll() = 0;
  // Position of the first item that is the same object, 0 when absent.
  virtual int Locate(const ZOTBaseUnknown* item) const = 0;
};
ZOT_DEFINE_IID(ZOTIList, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x30)
using ZOTIList_var = ZOTVar<ZOTIList>;
