// ZOTJubExprServices: the right to modify an object, writing its attributes, declaring events.
#include "ZOTJubExprServices.h"

#include "ZOTEnv.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTIDynamicAttributes.h"
#include "ZOTIJubArg.h"
#include "ZOTIJubModelServices.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTIJubParmFactory.h"
#include "ZOTIPLMNavigation.h"
#include "ZOTITypeDictionary.h"
#include "ZOTJubEvalContext.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubSignature.h"
#include "ZOTJubValueServices.h"
#include "ZOTParmDictionary.h"

// Decides whether an object may be modified, writes attribute values and declares events. A write
// looks for the attribute on the object first, then on its technological representation, and as a
// last resort asks the object to add a dynamic attribute. The right to modify is tested before a
// dynamic attribute is added and before a value goes through the object, and a refusal there ends
// the operation. Problems met on the way are reported as evaluation errors with the caller's
// context. The two event entry points differ only by a flag given to one shared routine.
HRESULT ZOTJubExprServices::AttemptToModifyObject(const ZOTIJubObject_var& object, const ZOTUnicodeString& attribute,
                                                  const ZOTJubEvalContext* context) {
  ZOTIVolatileInstance_var instance(object);
  // Tested before the context, so an unprotected volatile instance is writable even where the
  // context forbids modifications.
  if (instance && instance->ShouldBeProtected() == 0) return S_OK;
  if (context && context->PreventsObjectModification() == 1) {
    // A null object under a forbidding context raises nothing, as there is no object to name in
    // the message, but still gets E_FAIL.
    if (object) {
      ZOTIAlias_var alias(object);
      ZOTGoxEvaluationError::RaiseEvaluationError(ZOTGoxEvaluationError::ZOTWibEvaluationErrors_CatalogName,
                                                  "ObjectModificationInfringement",
                                                  {alias ? alias->GetAlias() : ZOTUnicodeString(), attribute}, context);
    }
    return E_FAIL;
  }
  // A null object cannot be modified, whatever the context allows.
  return object ? S_OK : E_FAIL;
}

// ---- writing an attribute -------------------------------------------------------------------

namespace {

// Names the object in error messages; an object that answers no alias interface gives the empty
// text.
ZOTUnicodeString DisplayName(const ZOTBaseUnknown_var& object) {
  const ZOTIAlias_var alias(object);
  return alias ? alias->GetAlias() : ZOTUnicodeString();
}

void RaiseGox(const char* key, const std::vector<ZOTUnicodeString>& params, const ZOTJubEvalContext* context) {
  ZOTGoxEvaluationError::RaiseEvaluationError(ZOTGoxEvaluationError::ZOTGoxEvaluationErrors_CatalogName, key, params,
                                              context);
}

// Same as RaiseGox but for the other catalog, so a key has to be raised through the helper of the
// catalog that holds it: "UnableCreate" goes through here, the other keys of SetAttributeValue
// through RaiseGox.
void RaiseWib(const char* key, const std::vector<ZOTUnicodeString>& params, const ZOTJubEvalContext* context) {
  ZOTGoxEvaluationError::RaiseEvaluationError(ZOTGoxEvaluationError::ZOTWibEvaluationErrors_CatalogName, key, params,
                                              context);
}

// Accepts a null type, so a message can be built even for an attribute that has none.
ZOTUnicodeString TypeName(const ZOTIJubType_var& type) { return type ? type->Name() : ZOTUnicodeString(); }

// The compatibility switch JUB_MODIFIEDATTR_OLD (read once, through the cached switches).
bool CompareBeforeWriting() { return ZOTCachedSwitch::IsDefined("JUB_MODIFIEDATTR_OLD"); }

// The attribute on the technological representation of object (made, with the attribute from
// value, when create is set).
ZOTIJubParm_var AttributeOnTechnoRep(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name,
                                     const ZOTIJubParm_var& value, bool create) {
  // With create false nothing is made on this path: a missing container ends the search.
  const ZOTIParmPublisher_var publisher = ZOTJubExprServices::GetTechnoRepContainer(object, create);
  if (!publisher) return nullptr;
  ZOTIJubParm_var attribute = ZOTJubValueServices::FindAttributeValue(ZOTBaseUnknown_var(publisher), name, 0);
  // An attribute already there is returned as it is, even with create set; its value is left for
  // the caller to write.
  if (attribute || !create) return attribute;
  const ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  const ZOTIChildrenAccess_var container(publisher);
  ZOTIJubParm_var made = factory ? factory->CopyParm(value, ZOTJub::False) : nullptr;
  // Any failure here gives null, and SetAttributeValue then tries a dynamic attribute instead.
  if (!made || !container || FAILED(container->AddComponent(ZOTBaseUnknown_var(made)))) return nullptr;
  made->SetName(name);
  return made;
}

}  // namespace

ZOTIParmPublisher_var ZOTJubExprServices::GetTechnoRepContainer(const ZOTBaseUnknown_var& object, bool create) {
  ZOTBaseUnknown_var rep;
  // A representation reference is used directly; a reference is searched for its technological
  // representation, which create may bring into being. Any other object leaves rep null and has no
  // container.
  if (ZOTIPLMNavRepReference_var(object)) rep = object;
  else if (ZOTIPLMNavReference_var(object)) rep = FindTechnoRepUnderCurrentObject(object, create ? 1 : 0);
  if (!rep) return nullptr;
  // Runs only when the type dictionary answers this optional interface, and before the container
  // is requested below.
  if (const ZOTIWibProductOptional_var product(ZOTGlobalFunctions::GetTypeDictionary()); product)
    product->Prepare(rep, 0);
  const ZOTIJubModelServices_var services(ZOTJubGlobalFunctions::GetModelServices());
  ZOTIParmPublisher_var publisher;
  if (!services || FAILED(services->GetParmPublisher(rep, 0, create ? 1 : 0, publisher))) return nullptr;
  return publisher;
}

ZOTIJubParm_var ZOTJubExprServices::SetAttributeValue(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name,
                                                      const ZOTIJubParm_var& value, const ZOTJub::Boolean& create,
                                                      const ZOTJubEvalContext* context, ZOTJub::Boolean& unchanged,
                                                      const ZOTIJubType_var& type) {
  // Cleared before the first return, so the caller reads False on every path that doesn't reach
  // the comparison.
  unchanged = ZOTJub::False;
  if (!value) return nullptr;
  ZOTIJubType_var t = type ? type : value->Type();
  ZOTIJubParm_var attribute = ZOTJubValueServices::FindAttributeValue(object, name, 0);
  // With create set, the attribute may be made here from value; it then passes the same checks and
  // write as one that was found.
  if (!attribute) attribute = AttributeOnTechnoRep(object, name, value, create == ZOTJub::True);
  if (!attribute) {
    if (create != ZOTJub::True) {
      RaiseGox("InexistingAttribute", {name, DisplayName(object)}, context);
      return nullptr;
    }
    // A dynamic attribute of the object.
    const ZOTIDynamicAttributes_var dynamic(object);
    // Starts as a failure so that an object without dynamic attributes ends in the same
    // "UnableCreate" error as a failed Add.
    HRESULT status = E_FAIL;
    if (dynamic) {
      // A refusal returns at once, without adding "UnableCreate" to it.
      if (FAILED(AttemptToModifyObject(ZOTIJubObject_var(object), name, context))) return nullptr;
      status = dynamic->Add(name, ZOTIType_var(t), ZOTIValue_var(value), 0);
    }
    if (FAILED(status)) RaiseWib("UnableCreate", {TypeName(t)}, context);
    return nullptr;
  }
  // The attribute is returned although nothing was written, so a non-null result alone doesn't
  // mean success.
  if (attribute->IsReadOnly()) {
    RaiseGox("ReadOnlyAttribute", {name, DisplayName(object)}, context);
    return attribute;
  }
  // Both the attribute's type and the value's type must be compatible with t. When type is null, t
  // is the value's own type and the first test is the one that counts.
  if (!ZOTJubValueServices::IsValuationCompatible(attribute->Type(), t) ||
      !ZOTJubValueServices::IsValuationCompatible(value->Type(), t)) {
    RaiseGox("WriteAttributeBadKind", {name, DisplayName(object), TypeName(attribute->Type()), TypeName(value->Type())},
             context);
    return attribute;
  }
  // Without the switch, unchanged stays False and an equal value is written again. With it, a
  // missing value on either side counts as a difference.
  if (CompareBeforeWriting()) {
    const ZOTIJubInst_var current = attribute->Value(), next = value->Value();
    unchanged = ZOTJub::FromBool(current && next && current->IsEqual(next.get()));
  }
  if (unchanged == ZOTJub::True) return attribute;
  // Tells three outcomes apart: the object took the value, the right to modify was refused, or
  // SetValue answered E_ACCESSDENIED. All three stay false when the object isn't a ZOTIJubObject
  // or SetValue failed in another way.
  bool written = false, refused = false, denied = false;
  if (const ZOTIJubObject_var language(object); language) {
    if (SUCCEEDED(AttemptToModifyObject(language, name, context))) {
      const HRESULT status = ZOTJubSharedServices::SetValue(object, name, ZOTIValue_var(value));
      written = SUCCEEDED(status);
      denied = status == E_ACCESSDENIED;
    } else {
      // No further error is needed: language is not null here, so AttemptToModifyObject has
      // already raised one.
      refused = true;
    }
  }
  if (written || refused) return attribute;
  // The object refuses the write of this attribute: its parameter is not written past it.
  const ZOTIParmVariable_var variable(attribute);
  // If SetValue answered E_FAIL, denied is false and a non-volatile attribute gets the value
  // directly; if it answered E_ACCESSDENIED, the same attribute is left alone and
  // "ReadOnlyAttribute" is raised.
  if (!denied && variable && !variable->IsVolatile()) attribute->Valuate(value->Value());
  else RaiseGox("ReadOnlyAttribute", {name, DisplayName(object)}, context);
  return attribute;
}

// ---- events ---------------------------------------------------------------------------------

namespace {

HRESULT DeclareEvent(const ZOTUnicodeString& name, const ZOTListValZOTUnicodeString& argumentNames,
                     const ZOTListValZOTUnicodeString& typeNames, bool withReturnValue) {
  // Checked before CreateEvent, so mismatched lists or an empty name create no event.
  if (argumentNames.Size() != typeNames.Size() || name.IsEmpty()) return E_INVALIDARG;
  const ZOTIJubSignature_var event(ZOTParmDictionary::CreateEvent(name));
  if (!event) return E_FAIL;
  // The lists are 1-based and paired by position: the second name takes the second type.
  for (int i = 1; i <= argumentNames.Size(); ++i) {
    const ZOTIJubType_var type = ZOTParmDictionary::GetParmDictionary()->FindType(typeNames[i]);
    // Leaving here skips the package step, so an event with a bad argument doesn't enter
    // "ZOTPackageEvents".
    if (!type || argumentNames[i].IsEmpty()) return E_INVALIDARG;
    const ZOTIJubArg_var arg(ZOTParmDictionary::CreateArg(argumentNames[i], type, ZOTIJubArg::In));
    if (arg) event->AddArgument(arg);
  }
  // Only a ZOTJubSignature implementation can carry this mark; for another one the step is skipped
  // without failing.
  if (ZOTJubSignature* impl = ZOTDynamicCast<ZOTJubSignature>(event->GetImpl(0))) impl->SetInformation(ZOTJubSigInfoInternal);
  if (const ZOTITypeDictionary_var types = ZOTGlobalFunctions::GetTypeDictionary(); types)
    types->AddSignatureToPackage(ZOTBaseUnknown_var(event), "ZOTPackageEvents");
  // Added after the caller's arguments, so it comes last: two names give an event whose third
  // argument is "ReturnValue".
  if (withReturnValue) {
    const ZOTIJubArg_var returned(ZOTParmDictionary::CreateArg("ReturnValue", ZOTParmDictionary::IntegerType, ZOTIJubArg::In));
    if (returned) event->AddArgument(returned);
  }
  return S_OK;
}

}  // namespace

HRESULT ZOTJubExprServices::CreateEventW(const ZOTUnicodeString& name, const ZOTListValZOTUnicodeString& argumentNames,
                                         const ZOTListValZOTUnicodeString& typeNames) {
  return DeclareEvent(name, argumentNames, typeNames, false);
}

HRESULT ZOTJubExprServices::CreateEventWithReturnValue(const ZOTUnicodeString& name,
                                                       const ZOTListValZOTUnicodeString& argumentNames,
                                                       const ZOTListValZOTUnicodeString& typeNames) {
  return DeclareEvent(name, argumentNames, typeNames, true);
}
