// What the instance kinds of the built-in library share.
#include "ZOTWibBuiltinObjects.h"

#include "ZOTITypeDictionary.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTParmDictionary.h"

// No outcome of the look-up is tested here: without a dictionary the null handle goes back, so
// callers check before use.
ZOTIType_var ZOTWibBuiltinType(const char* name) {
  ZOTITypeDictionary_var dictionary = ZOTGlobalFunctions::GetTypeDictionary();
  ZOTIType_var type;
  if (dictionary) dictionary->FindType(name, type);
  return type;
}

bool ZOTWibValuateWithInstance(const ZOTIJubParm_var& result, ZOTBaseUnknown* object) {
  const ZOTIInstance_var instance(object);
  const ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  // Tested before the type is asked of instance and before result is touched, so a refusal keeps
  // its earlier value.
  if (!result || !instance || !factory) return false;
  const ZOTIJubParm_var holder =
      factory->CreateObjectParm(ZOTIJubType_var(instance->Type()), "", ZOTBaseUnknown_var(instance));
  if (!holder) return false;
  // The holder only carries the object as a typed value; result takes that value, not the
  // parameter.
  result->Valuate(holder->Value());
  return true;
}

ZOTBaseUnknown* ZOTWibObjectOfKind(const ZOTIJubParm_var& argument, const ZOTMetaClass* meta) {
  ZOTIJubInst_var value = argument ? argument->Value() : nullptr;
  ZOTBaseUnknown_var object = value ? value->AsObject() : nullptr;
  ZOTBaseUnknown* impl = object ? object->GetImpl(1) : nullptr;
  // The local handles let go on return, so the bare pointer is good only while the argument or
  // another owner keeps the object.
  return impl && impl->IsAKindOf(meta) ? impl : nullptr;
}
