// How this platform's types and type dictionary answer the host's instanciation interfaces: a
// type with an instantiation function answers ZOTIInstanciation (the function makes its
// objects); the dictionary answers ZOTIWibPLMTypeAttrServices2, whose check refuses an
// extension that names the types it may extend when the object is of none of them, and which
// gives the PLM naming of a type that has one.
#include "ZOTFillDictionary.h"
#include "ZOTIChildrenAccess.h"
#include "ZOTIDynamicAttributes.h"
#include "ZOTJubSharedServices.h"
#include "ZOTIInstanciation.h"
#include "ZOTJubTypeDictionary.h"
#include "ZOTTie.h"

#include <mutex>

namespace {

class TypeInstanciation : public ZOTTie<ZOTIInstanciation, ZOTJubTypeImpl> {
public:
  using ZOTTie<ZOTIInstanciation, ZOTJubTypeImpl>::ZOTTie;
  HRESULT Instanciate(const ZOTIJubObject_var& father, const ZOTUnicodeString& name, ZOTIJubObject_var& object,
                      ZOTInstanciationContext*, const ZOTUnicodeString&) override {
    object = nullptr;
    return Impl()->GetInstantiate()(father, name, object);
  }
};

// Only a type with an instantiation function answers.
ZOTBaseUnknown* AnswerInstanciation(ZOTBaseUnknown* component, ZOTBaseUnknown* impl, void** asInterface) {
  const ZOTJubTypeImpl* type = ZOTJubAsTypeImpl(impl);
  if (!type || !type->GetInstantiate()) return nullptr;
  return ZOTCreateTIE<ZOTIInstanciation, ZOTJubTypeImpl, TypeInstanciation>(component, impl, asInterface);
}

class ExtensionRules : public ZOTIWibPLMTypeAttrServices2 {
public:
  int CheckExtension(const ZOTBaseUnknown_var& object, const ZOTIType_var& type, ZOTUnicodeString& message) override {
    const ZOTJubTypeImpl* extension = ZOTJubAsTypeImpl(type.get());
    if (!extension || extension->PLMMarks().extends.empty()) return 0;
    const ZOTIInstance_var instance(object);
    const ZOTIType_var objectType = instance ? instance->Type() : nullptr;
    for (const ZOTUnicodeString& allowed : extension->PLMMarks().extends)
      if (objectType && objectType->IsaKindOfName(allowed)) return 0;
    message = "The extension " + type->Name() + " cannot extend an object of type " +
              (objectType ? objectType->Name() : ZOTUnicodeString());
    return 1;
  }
  HRESULT FinishCreation(const ZOTIInstance_var&, const ZOTBaseUnknown_var&) override { return S_OK; }
  // The PLM naming a type itself was given (0); 1 for a type without one.
  int GetNamingParameters(const ZOTIType_var& type, ZOTUnicodeString& prefix, ZOTUnicodeString& interfix,
                          ZOTUnicodeString& suffix, ZOTUnicodeString& separator) override {
    const ZOTJubTypeImpl* impl = ZOTJubAsTypeImpl(type.get());
    if (!impl || !impl->PLMMarks().named) return 1;
    const ZOTJubPLMMarks& marks = impl->PLMMarks();
    prefix = marks.prefix;
    interfix = marks.interfix;
    suffix = marks.suffix;
    separator = marks.separator;
    return 0;
  }
};

ZOTBaseUnknown* AnswerExtensionRules(ZOTBaseUnknown*, ZOTBaseUnknown* impl, void** asInterface) {
  if (!impl->IsAKindOf(ZOTJubTypeDictionary::MetaObject())) return nullptr;
  static ExtensionRules* rules = new ExtensionRules();   // held for the process
  rules->AddRef();
  *asInterface = static_cast<ZOTIWibPLMTypeAttrServices2*>(rules);
  return rules;
}

}  // namespace

void ZOTJubSharedServices::AddContextForIncrementalMode(void*) {}
void ZOTJubSharedServices::RemoveContextForIncrementalMode(void*) {}

HRESULT ZOTJubSharedServices::SuppressObjectDefaultImplementation(const ZOTBaseUnknown_var& object,
                                                                  const ZOTIType_var& type, const void*) {
  // Taking one type off never deletes the whole object.
  if (type) {
    const ZOTIDynamicAttributes_var dynamic(object);
    return dynamic ? dynamic->RemoveTypeSupport(type) : E_FAIL;
  }
  const ZOTIInstance_var owner = GetOwner(object);
  const ZOTIChildrenAccess_var children(owner);
  if (!children) return E_FAIL;
  return children->RemoveComponent(object);
}

void ZOTJubRegisterTypeInstanciationRows() {
  static std::once_flag once;
  std::call_once(once, [] {
    ZOTFillDictionary::RegisterInterface(IID_ZOTIInstanciation, "ZOTIInstanciation");
    ZOTFillDictionary::RegisterInterface(IID_ZOTIDelegateInstanciation, "ZOTIDelegateInstanciation");
    ZOTFillDictionary::RegisterInterface(IID_ZOTIWibPLMTypeAttrServices2, "ZOTIWibPLMTypeAttrServices2");
    ZOTFillDictionary::RegisterInterface(IID_ZOTIJubSolve, "ZOTIJubSolve");
    ZOTFillDictionary::RegisterRow(ZOTJubTypeImpl::MetaObject(), IID_ZOTIInstanciation, &AnswerInstanciation,
                                   ZOTFillDictionary::TIE);
    ZOTFillDictionary::RegisterRow(ZOTJubTypeDictionary::MetaObject(), IID_ZOTIWibPLMTypeAttrServices2,
                                   &AnswerExtensionRules, ZOTFillDictionary::BOA);
  });
}
