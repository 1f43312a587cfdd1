// ZOTJubListItems: the rules that every list of the platform shares (ZOTIList.h): the object a
// list stores for what it is given, and the search of Locate. The engine's light list follows
// them as the platform's list parameter does, so that the built-ins behave alike on both.
#pragma once

#include "ZOTIList.h"

namespace ZOTJubListItems {
// What a list stores for object: the object that a parameter of the class ZOTJubParmSpec
// itself (not a class derived from it) carries, when it carries one; object otherwise.
ZOTBaseUnknown_var StoredForm(const ZOTBaseUnknown_var& object);
// The first position from start (raised to 1) to list.Size() whose item matches object, 0 when
// none. The object searched is object's stored form. A parameter that is volatile, or that is
// no parameter variable, matches the items that are parameters of an equal value; any other
// object matches itself only. A null object matches nothing.
int Locate(const ZOTIList& list, const ZOTBaseUnknown_var& object, int start);
// Whether position is one of the list's (1 to size).
inline bool InRange(int position, int size) { return position >= 1 && position <= size; }
}  // namespace ZOTJubListItems
