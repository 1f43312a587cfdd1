// The computed attribute: the value a business rule works out for an object, and the value
// written to it handed to another rule.
#include "ZOTGoxAttributeAccess.h"

#include "ZOTBRUtilities.h"
#include "ZOTBRuleImplementation.h"
#include "ZOTIDynamicAttributes.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubSharedServices.h"
#include "ZOTParmDictionary.h"

#include <set>
#include <utility>

namespace {

using Text = ZOTUnicodeString;

// The attributes being computed on this thread, by object: a rule that reads the attribute it
// computes would otherwise compute it again without end.
using Computing = std::set<std::pair<const void*, Text>>;
// Each thread gets its own set, made at its first call and kept until the thread ends. A
// computation running on another thread therefore never looks like a nested one, and the set needs
// no lock.
Computing& InProgress() {
  thread_local Computing computing;
  return computing;
}

class ComputingGuard {
public:
  // The key pairs the pointer from GetImpl(1) with the name, so the same attribute reached through
  // another handle on the object gives the same key. The object must not be null, which Compute
  // checks first.
  ComputingGuard(const ZOTBaseUnknown_var& object, const Text& name) : key_(object->GetImpl(1), name) {
    // The insertion fails when the key is already there. If the rule for "A" on an object reads
    // "A" on it again, the inner guard is not entered; if it reads "B", the key differs and that
    // computation goes ahead.
    entered_ = InProgress().insert(key_).second;
  }
  ~ComputingGuard() {
    // Only the guard that inserted the key takes it out. If a nested guard erased it, the
    // attribute would be open to a new computation while the outer one still runs.
    if (entered_) InProgress().erase(key_);
  }
  // A copy would share the key and erase it when the first of the two guards dies.
  ComputingGuard(const ComputingGuard&) = delete;
  ComputingGuard& operator=(const ComputingGuard&) = delete;
  bool Entered() const { return entered_; }

private:
  std::pair<const void*, Text> key_;
  bool entered_ = false;
};

// A new rule context that takes attributes; null when there is none.
ZOTIDynamicAttributes_var NewContext(const ZOTIBRExecutionServices_var& services, ZOTIInstance_var& context) {
  if (FAILED(services->GenerateBRContext("", "", ZOTListValZOTIJubParm_var(), context)) || !context) return nullptr;
  return ZOTIDynamicAttributes_var(context);
}

// The context's attribute that names the attribute the rule is run for.
void AddAttributeName(const ZOTIDynamicAttributes_var& context, const ZOTIJubParmFactory_var& factory,
                      const Text& name) {
  context->Add(ZOTBRUtilities::BRID_INFRAComputedAttribute_Input_AttributeName,
               ZOTIType_var(ZOTParmDictionary::GetStringType()), ZOTIValue_var(factory->CreateString("", name)), 0);
}

}  // namespace

ZOTIValue_var ZOTGoxComputedAttribute::Compute(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name,
                                               const ZOTIJubType_var& type) {
  // These tests come before the guard is made, because its constructor dereferences the object.
  if (!object || !type || !ZOTJubGlobalFunctions::GetParmDictionary()) return nullptr;
  const ZOTIJubParmFactory_var factory = ZOTJubGlobalFunctions::GetVolatileFactory();
  const ZOTIBRExecutionServices_var services = ZOTBRGlobalFunctions::GetBRExecutionServicesLevel1();
  if (!factory || !services) return nullptr;
  // Lives until Compute returns, by whichever path, so the key covers the rule's execution and the
  // copy of its result.
  const ComputingGuard guard(object, name);
  if (!guard.Entered()) return nullptr;

  ZOTIInstance_var context;
  const ZOTIDynamicAttributes_var attributes = NewContext(services, context);
  if (!attributes) return nullptr;
  ZOTJubExprFactory& parms = ZOTJubExprFactory::Current();
  attributes->Add("ComputedValue", ZOTIType_var(type), ZOTIValue_var(parms.CreateParm(type, "", 1)), 0);
  AddAttributeName(attributes, factory, name);
  if (FAILED(services->ExecuteComputationService(ZOTBRUtilities::BRID_INFRAComputedAttribute,
                                                 ZOTIJubObject_var(object), context, 0)))
    return nullptr;

  // The answer is a parameter of its own, not the context's. When the context holds no computed
  // value, the caller gets this parameter as created, not null.
  const ZOTIJubParm_var result = parms.CreateParm(type, "", 1);
  if (!result) return nullptr;
  const ZOTIJubParm_var computed(context->GetValue(ZOTBRUtilities::BRID_INFRAComputedAttribute_Output_ComputedValue));
  if (computed) {
    result->Valuate(computed->Value());
    // Comes after Valuate, so that the computed parameter's set state decides the result's,
    // whatever the copied value did to it.
    if (!computed->IsSet()) result->Unset();
    ZOTJubSharedServices::PropagateParameterSubCharacteristics(computed, result, ZOTJubSharedServices::All);
  }
  return ZOTIValue_var(result);
}

// Makes no ComputingGuard, so a read of the same attribute by the write rule starts an ordinary
// computation.
HRESULT ZOTGoxComputedAttribute::Write(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name,
                                       const ZOTIJubType_var& type, const ZOTIValue_var& value) {
  if (!object || !type || !value || !ZOTJubGlobalFunctions::GetParmDictionary()) return E_FAIL;
  const ZOTIJubParmFactory_var factory = ZOTJubGlobalFunctions::GetVolatileFactory();
  if (!factory) return E_FAIL;
  const ZOTIBRExecutionServices_var services = ZOTBRGlobalFunctions::GetBRExecutionServicesLevel1();
  if (!services) return E_INVALIDARG;
  ZOTIInstance_var context;
  const ZOTIDynamicAttributes_var attributes = NewContext(services, context);
  if (!attributes) return E_INVALIDARG;
  attributes->Add(ZOTBRUtilities::BRID_INFRAComputedAttribute_Input_InputValue, ZOTIType_var(type), value, 0);
  AddAttributeName(attributes, factory, name);
  const HRESULT result = services->ExecuteRuleService(ZOTBRUtilities::BRID_INFRAComputedAttributeWrite,
                                                      ZOTIJubObject_var(object), context, 0);
  // Every failure code of the rule becomes E_INVALIDARG, while a success code other than S_OK,
  // such as S_FALSE, reaches the caller unchanged.
  return FAILED(result) ? E_INVALIDARG : result;
}
