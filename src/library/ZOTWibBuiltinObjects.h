// What the instance kinds of the built-in library share: the built-in type an object reports,
// how a built-in hands a new object back and how it finds the object behind an argument.
#pragma once

#include "ZOTIJubParm.h"
#include "ZOTFillDictionary.h"
#include "ZOTWibInstanceAdapter.h"

// The type of that name in the type dictionary (with one reference), or null.
ZOTIType_var ZOTWibBuiltinType(const char* name);

// Valuates result with object seen as ZOTIInstance, held by a new volatile object parameter of
// the object's type; false (result untouched) when the object answers no instance.
bool ZOTWibValuateWithInstance(const ZOTIJubParm_var& result, ZOTBaseUnknown* object);

// The implementation of the object held by the argument's value when its class descriptor is a
// kind of meta; null otherwise. No reference is added.
ZOTBaseUnknown* ZOTWibObjectOfKind(const ZOTIJubParm_var& argument, const ZOTMetaClass* meta);
