// ZOTJubInstanceServices: one attribute of any object of the language, read as a Boolean, an
// integer, a real number, a text, an object, a parameter or a list (or a list's items into a
// plain collection), or written with an object. Reads go through ZOTJubSharedServices::GetValue
// and the write through ZOTJubSharedServices::SetValue, so they serve every kind of instance.
//
// Nothing is raised: a null object, a missing attribute or value, or a value of another kind
// gives the neutral answer (0, 0.0, false, the empty text, null, an empty collection); a list
// item of another kind gives the neutral entry of its kind; a failed write is silent.
#pragma once

#include "ZOTIJubNaming.h"
#include "ZOTIJubParm.h"
#include "ZOTIList.h"
#include "ZOTListVal.h"

class ZOTJubInstanceServices {
public:
  static unsigned char ValueAsBool(const ZOTIJubObject_var& object, const ZOTUnicodeString& name);
  static int ValueAsInt(const ZOTIJubObject_var& object, const ZOTUnicodeString& name);
  static double ValueAsReal(const ZOTIJubObject_var& object, const ZOTUnicodeString& name);
  static ZOTUnicodeString ValueAsString(const ZOTIJubObject_var& object, const ZOTUnicodeString& name);
  static ZOTBaseUnknown_var ValueAsObject(const ZOTIJubObject_var& object, const ZOTUnicodeString& name);
  static ZOTIJubParm_var ValueAsParm(const ZOTIJubObject_var& object, const ZOTUnicodeString& name);
  static ZOTIList_var ValueAsList(const ZOTIJubObject_var& object, const ZOTUnicodeString& name);
  // Reals as stored, without unit conversion.
  static ZOTRawColldouble ValueAsListDouble(const ZOTIJubObject_var& object, const ZOTUnicodeString& name);
  static ZOTRawCollint ValueAsListInt(const ZOTIJubObject_var& object, const ZOTUnicodeString& name);
  static ZOTListValZOTBaseUnknown_var ValueAsListObjects(const ZOTIJubObject_var& object, const ZOTUnicodeString& name);
  static ZOTListValZOTUnicodeString ValueAsListStrings(const ZOTIJubObject_var& object, const ZOTUnicodeString& name);
  // Writes an object parameter holding value; a null value does nothing.
  static void ValuateObject(const ZOTIJubObject_var& object, const ZOTUnicodeString& name, const ZOTBaseUnknown_var& value);
};
