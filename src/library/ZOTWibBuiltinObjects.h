// What the instance kinds of the built-in library share: the built-in type an object reports,
// the object-modeler row through which it answers ZOTIInstance, how a built-in hands a new object
// back and how it finds the object behind an argument.
#pragma once

#include "ZOTIJubParm.h"
#include "ZOTFillDictionary.h"
#include "ZOTWibInstanceAdapter.h"

#include <mutex>

// The type of that name in the type dictionary (with one reference), or null.
ZOTIType_var ZOTWibBuiltinType(const char* name);

// Registers, once per class, the row through which the instances of T answer ZOTIInstance
// (create is the adapter's creation function).
template <class T>
void ZOTWibRegisterInstanceRow(ZOTCreateFunction create) {
  static std::once_flag once;
  std::call_once(once, [create] {
    ZOTFillDictionary::RegisterInterface(IID_ZOTIInstance, "ZOTIInstance");
    ZOTFillDictionary::RegisterRow(T::MetaObject(), IID_ZOTIInstance, create, ZOTFillDictionary::TIE);
  });
}

// Valuates result with object seen as ZOTIInstance, held by a new volatile object parameter of
// the object's type; false (result untouched) when the object answers no instance.
bool ZOTWibValuateWithInstance(const ZOTIJubParm_var& result, ZOTBaseUnknown* object);

// The implementation of the object held by the argument's value when its class descriptor is a
// kind of meta; null otherwise. No reference is added.
ZOTBaseUnknown* ZOTWibObjectOfKind(const ZOTIJubParm_var& argument, const ZOTMetaClass* meta);
