// The components of objects by name and type, and what kind of product-structure object an
// object is: reference, instance, representation, technological representation, product.
#include "ZOTJubExprServices.h"

#include "ZOTIJubObjectAttributes.h"
#include "ZOTIPLMNavigation.h"
#include "ZOTITypeDictionary.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubLanguageServices.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubType.h"

#include <initializer_list>
#include <string_view>

namespace {

// The exact class name of the object's implementation is one of names.
bool ClassNamed(const ZOTBaseUnknown_var& object, std::initializer_list<std::string_view> names) {
  // A null object, one without implementation or one without class information is false, so
  // callers need no null test of their own.
  if (!object) return false;
  const ZOTBaseUnknown* impl = object->GetImpl(0);
  const ZOTMetaClass* meta = impl ? impl->GetMetaObject() : nullptr;
  if (!meta) return false;
  // The match is exact and case-sensitive: a derived class is recognised only if its own name is
  // in the list.
  const std::string_view name(meta->GetName());
  for (std::string_view candidate : names)
    if (name == candidate) return true;
  return false;
}

// The attribute's value read as text; empty when the instance has no such attribute.
ZOTUnicodeString AttributeText(const ZOTIInstance_var& instance, const char* name) {
  // A missing attribute reads as empty text, which simply fails the comparisons in IsATechnoRep.
  const ZOTIValue_var value = instance->GetValue(name);
  return value ? value->AsString() : ZOTUnicodeString();
}

}  // namespace

int ZOTJubExprServices::FindComponentOfType(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name,
                                            const ZOTIType_var& type, ZOTIJubObject_var& component) {
  // Cleared first, so a result of 0 always comes with a null component.
  component = nullptr;
  ZOTListValZOTBaseUnknown_var components;
  VisitComponents<ZOTIJubObject>(object, components, 0);
  for (const ZOTBaseUnknown_var& candidate : components) {
    const ZOTIJubObject_var named(candidate);
    if (!named || named->Name() != name) continue;
    // Tested after the name and without ending the search: with two children named "A", of which
    // only the second supports type, the first is passed over and the second returned. With a null
    // type the first "A" wins.
    if (type && !ZOTJubSharedServices::IsSupporting(candidate, ZOTIJubType_var(type))) continue;
    component = named;
    return 1;
  }
  return 0;
}

int ZOTJubExprServices::FindComponent(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name,
                                      ZOTIJubObject_var& component) {
  return FindComponentOfType(object, name, nullptr, component);
}

ZOTBaseUnknown_var ZOTJubExprServices::FindTechnoRepUnderCurrentObject(const ZOTBaseUnknown_var& object,
                                                                       unsigned char create) {
  // An object that isn't a reference skips the search and goes straight to the create test.
  if (const ZOTIPLMNavReference_var reference(object); reference) {
    ZOTListValZOTBaseUnknown_var instances;
    reference->ListRepInstances(instances, 1, 3);
    for (const ZOTBaseUnknown_var& instance : instances) {
      const ZOTIPLMNavRepInstance_var rep(instance);
      const ZOTBaseUnknown_var representation = rep ? rep->GetRepReferenceInstanceOf() : nullptr;
      // The first match ends the search. An instance without a representation hands over null,
      // which IsATechnoRep answers with false.
      if (IsATechnoRep(representation)) return representation;
    }
  }
  // Reached only when no technological representation was found, so create never adds one beside
  // one the search found.
  if (!create || !object) return nullptr;
  // A new object of the type "Pellucine" under the object, made as the language makes objects.
  const ZOTITypeDictionaryInternal_var internal(ZOTGlobalFunctions::GetTypeDictionary());
  ZOTIType_var type;
  // Without the type in the dictionary nothing is made and the caller gets null.
  if (!internal || FAILED(internal->FindType("Pellucine", type)) || !type) return nullptr;
  ZOTIJubObject_var made;
  ZOTUnicodeString message;
  // The message stays local: a failed creation is told to the caller only by the null result.
  if (FAILED(ZOTJubLanguageServices::NewPLMObject(type, ZOTIJubObject_var(object), nullptr, made, message, true,
                                                  nullptr, nullptr)))
    return nullptr;
  return ZOTBaseUnknown_var(made);
}

ZOTIJubObject_var ZOTJubExprServices::GetPLMComponentFromLinkable(const ZOTBaseUnknown_var& object) {
  // Comes first, so a product-structure component is returned as itself even if it is linkable
  // too.
  if (ZOTIPLMComponent_var(object)) return ZOTIJubObject_var(object);
  if (!ZOTILinkableObject_var(object)) return nullptr;
  void* out = nullptr;
  // The pointer comes back untyped; the cast below relies on the interface requested here being
  // ZOTIPLMLinkable.
  if (FAILED(ZOTInstantiateComponent("ZOTPLMLinkable", ZOTIPLMLinkable::ClassIID(), &out)) || !out) return nullptr;
  const ZOTIPLMLinkable_var linkable = ZOTIPLMLinkable_var::Adopt(static_cast<ZOTIPLMLinkable*>(out));
  ZOTBaseUnknown_var mapped;
  if (!linkable || FAILED(linkable->MapToObject(object, mapped))) return nullptr;
  return ZOTIJubObject_var(mapped);
}

// This test and the three after it ask the object for an interface and look at no class name,
// unlike the Isa tests further down.
bool ZOTJubExprServices::IsAReference(const ZOTBaseUnknown_var& object) { return !ZOTIPLMNavReference_var(object).IsNull(); }
bool ZOTJubExprServices::IsAnInstance(const ZOTBaseUnknown_var& object) { return !ZOTIPLMNavInstance_var(object).IsNull(); }
bool ZOTJubExprServices::IsARepReference(const ZOTBaseUnknown_var& object) {
  return !ZOTIPLMNavRepReference_var(object).IsNull();
}
bool ZOTJubExprServices::IsARepInstance(const ZOTBaseUnknown_var& object) {
  return !ZOTIPLMNavRepInstance_var(object).IsNull();
}
bool ZOTJubExprServices::IsAPLMInstanceOrReference(const ZOTBaseUnknown_var& object) {
  return IsAReference(object) || IsAnInstance(object) || IsARepReference(object) || IsARepInstance(object);
}

bool ZOTJubExprServices::IsATechnoRep(const ZOTBaseUnknown_var& object) {
  // The class is tested before any attribute is read. An "IpxMemVYXRepReference" with V_discipline
  // "Pellucine" but V_nature "Design" passes here and fails on the nature.
  if (!IsaProductRepReference(object)) return false;
  const ZOTIInstance_var instance(object);
  if (!instance) return false;
  return AttributeText(instance, "V_discipline") == ZOTUnicodeString("Pellucine") &&
         AttributeText(instance, "V_nature") == ZOTUnicodeString("Specification");
}

bool ZOTJubExprServices::IsaMechanicalPart(const ZOTBaseUnknown_var& object) {
  return ClassNamed(object, {"MechanicalPart"});
}
bool ZOTJubExprServices::IsaProduct(const ZOTBaseUnknown_var& object) {
  // The list holds class names for both references and instances, so a true answer doesn't tell
  // which of the two the object is.
  return ClassNamed(object, {"VYXProduct", "ASMPRODUCT", "IpxMemVYXReference", "IpxMemVYXInstance"});
}
bool ZOTJubExprServices::IsaProductRepInstance(const ZOTBaseUnknown_var& object) {
  return ClassNamed(object, {"VYXRepInstance", "PRDREP", "IpxMemVYXRepInstance"});
}
// IsATechnoRep starts with this test, so a class name added here also widens what
// FindTechnoRepUnderCurrentObject can return.
bool ZOTJubExprServices::IsaProductRepReference(const ZOTBaseUnknown_var& object) {
  return ClassNamed(object, {"ZOTRepresentationReference", "IpxMemVYXRepReference"});
}
