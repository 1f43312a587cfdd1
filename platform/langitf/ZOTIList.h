// ZOTIList: a list of objects, 1-based, as the language sees it (list parameters answer it).
//
// Positions run from 1 to Size. Items may be null. The contract every list of this platform
// keeps (the light list of the engine and the platform's list parameter alike):
//   GetItem       out of range: E_FAIL and the handle untouched; else S_OK, the item (or null)
//   Locate        the first match at or after start (raised to 1), 0 when none: a parameter
//                 that is volatile (or no parameter variable) is compared by value with the
//                 items that are parameters; any other object by identity
//   SetItem       0 and Size + 1 append, 1 to Size replace; E_FAIL elsewhere, nothing changed
//   InsertItem    1 to Size insert before that item; any other position appends
//   RemovePosition, MoveItem   E_FAIL out of range, nothing changed
// A specification parameter of the platform's own class (ZOTJubParmSpec, not a class derived
// from it) that merely carries an object is stored as the object it carries.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTJub.h"
#include "ZOTUnicodeString.h"

class ZOTIList : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIList);
  virtual int Size() const = 0;
  // The item at position, null out of range or for a null item.
  virtual ZOTBaseUnknown_var Item(int position) const = 0;
  virtual HRESULT GetItem(int position, ZOTBaseUnknown_var& item) const = 0;
  virtual int Locate(const ZOTBaseUnknown_var& object, int start) const = 0;
  virtual HRESULT SetItem(int position, const ZOTBaseUnknown_var& item) = 0;
  virtual HRESULT InsertItem(int position, const ZOTBaseUnknown_var& item) = 0;
  virtual HRESULT RemovePosition(int position) = 0;
  virtual HRESULT RemoveAll() = 0;
  // Takes the item at from out and inserts it at to of the shortened list.
  virtual HRESULT MoveItem(int from, int to) = 0;
  // The name of the type of the items the list is declared for: empty for a list of anything.
  virtual ZOTUnicodeString ListType() const = 0;
  // Whether the list accepts an item twice.
  virtual ZOTJub::Boolean Duplication() const = 0;
};
ZOT_DEFINE_IID(ZOTIList, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x30)
using ZOTIList_var = ZOTVar<ZOTIList>;
