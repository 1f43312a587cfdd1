// ZOTWibListServices: static services that move values between the language's lists (ZOTIList,
// light or not) and plain collections: a volatile copy of a list, filling a list from texts,
// numbers or objects, reading a list back into texts, numbers or objects, and the typed reading
// of one item.
//
// Items are read with GetItem and added with SetItem (0, item). The parameters made are those of
// the volatile parameter factory, with empty names. Numbers cross with a unit factor: the angle
// type in degrees (0.01745329251993889 to radians and 57.29577951309679 back, exact inverses of
// each other so that values return unchanged), the length type in millimetres (0.001 and 1000),
// any other type unchanged. Position and type mismatches give neutral answers; only a null list on
// the writing side answers E_FAIL, and a list that is not volatile is never filled.
#pragma once

#include "ZOTIList.h"
#include "ZOTIJubParm.h"
#include "ZOTListVal.h"

class ZOTWibListServices {
public:
  // A new list of the factory holding, in order: a volatile copy of each item that is a list, a
  // copy of each volatile parameter, every other item (objects, stored parameters, null items)
  // itself. A list already being copied on the way down is shared rather than copied again, so
  // that lists that hold each other are copied once. E_FAIL for a null list.
  static HRESULT CreateVolatileListCopy(const ZOTIList_var& list, ZOTIList_var& copy);
  // The same copy with the new lists (the copy and those of nested lists) made by make.
  using ListMaker = ZOTIList_var (*)(const ZOTUnicodeString& name);
  static HRESULT CopyListWith(const ZOTIList_var& list, ZOTIList_var& copy, ListMaker make);
  // Appends a String parameter per text (the list is not emptied first).
  static HRESULT FillZOTIListWith(const ZOTIList_var& list, const ZOTListValZOTUnicodeString& texts);
  // Appends a Real parameter per number, times the unit factor of type (which is not given to
  // the parameters).
  static HRESULT FillZOTIListWith(const ZOTIList_var& list, const ZOTRawColldouble& numbers, const ZOTIJubType_var& type);
  // Appends the non-null items; a non-zero flag empties the collection first. The answer is that
  // of the last GetItem (S_OK for a null or empty list).
  static HRESULT FillCollectionFromList(const ZOTIList_var& list, ZOTListValZOTBaseUnknown_var& collection, int flag);
  // Appends the elements; a non-zero flag empties the list first.
  static HRESULT FillListFromCollection(const ZOTListValZOTBaseUnknown_var& collection, const ZOTIList_var& list,
                                        int flag);
  // Appends the text of each item that is a String parameter.
  static HRESULT FillListWithZOTIList(ZOTListValZOTUnicodeString& texts, const ZOTIList_var& list);
  // Appends the real value of each item that is a Real parameter, times the inverse unit factor.
  static HRESULT FillListWithZOTIList(ZOTRawColldouble& numbers, const ZOTIList_var& list, const ZOTIJubType_var& type);

  // The item at position read as its kind (no conversion between kinds): false, 0 or 0.0 for a
  // null list, a position out of range or an item of another kind.
  static unsigned char GetItemAsBoolean(const ZOTIList_var& list, int position);
  static int GetItemAsInt(const ZOTIList_var& list, int position);
  static double GetItemAsReal(const ZOTIList_var& list, int position);
  // A String parameter's text, another parameter's Show text, "" otherwise.
  static ZOTUnicodeString GetItemAsString(const ZOTIList_var& list, int position);
  // A list item as the list, the object a feature parameter holds, any other item itself.
  static ZOTBaseUnknown_var GetItemAsObject(const ZOTIList_var& list, int position);
  // The item as a parameter, null when it is none.
  static ZOTIJubParm_var GetItemAsParm(const ZOTIList_var& list, int position);

  // The unit factors (from the unit of type into the stored value, and back).
  static double FactorTo(const ZOTIJubType_var& type);
  static double FactorFrom(const ZOTIJubType_var& type);
};
