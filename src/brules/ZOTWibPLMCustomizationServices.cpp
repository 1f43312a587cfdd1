// The PLM customization services: proxies made from types and objects, extended by types, and
// the propagation of a fact into a rule context.
#include "ZOTWibPLMCustomizationServices.h"

#include "ZOTEnv.h"
#include "ZOTFatalError.h"
#include "ZOTIDynamicAttributes.h"
#include "ZOTIJubExpression.h"
#include "ZOTJubBLTraces.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubInstance.h"
#include "ZOTJubPLMTyping.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubStream.h"
#include "ZOTJubTypeProtectedServices.h"
#include "ZOTParmDictionary.h"

#include <algorithm>

namespace {

// Builds volatile proxies in two ways. The creations collect one parameter per attribute in a
// list, with a second list of names kept in step, and hand the parameters over to a new instance;
// the extensions instead add type support and missing attributes to a living proxy through
// ZOTIDynamicAttributes. Both make their parameters with CreateAttributeParm, and creation with an
// extension runs the first way and then the second. Related extensions are followed recursively,
// with a list of the types already met to end cycles. The last part writes a fact's values as text
// attributes on a rule context.
bool StringMustBeValued() { return !ZOTCachedSwitch::IsDefined("JUB_STRING_CAN_BE_UNSET"); }
bool PropagateUnsetFromInstance() { return ZOTCachedSwitch::IsDefined("JUB_PROPAG_UNSET_FROM_INST"); }

// Compares the implementation pointers, not the handles, because two handles on one type may
// differ. A null type on either side gives false.
bool IsOfType(const ZOTIJubType_var& type, const ZOTJubTypeConstant& predefined) {
  const ZOTIJubType_var wanted(predefined);
  return type && wanted && type->GetImpl(1) == wanted->GetImpl(1);
}

ZOTIJubParmFactory_var Factory() { return ZOTJubGlobalFunctions::GetVolatileFactory(); }

void Trace(const ZOTUnicodeString& text) { ZOTJubNewTypingTraceLine(text); }

// A trace line on the engine's output stream, while new-typing traces are on.
void TraceOut(const ZOTUnicodeString& text) {
  if (ZOTJubTypeProtectedServices::NewTypingTracesActive()) ZOTJubOStream::out << text << myendl;
}

// The attribute descriptions of type: a PLM type's through the PLM attribute search, another's
// through its own list (inherited ones too).
ZOTListValZOTAttributeInfos Describe(bool plm, const ZOTIType_var& type, int search) {
  // A type that describes no attributes gives an empty list, not an error, so callers simply loop
  // over nothing. The search argument counts only on the PLM path: creation from a type passes 1,
  // creation from an instance 0.
  ZOTListValZOTAttributeInfos list;
  const ZOTIAttributesDescription_var description(type);
  if (!description) return list;
  if (plm)
    ZOTJubPLMTypeAttrPrivateServices::FindAttributes(0, type, ZOTUnicodeString(), list, 0, 1,
                                                     !ZOTJubTypeServices::IsNewTypingOn(), 1, 0, search);
  else
    description->List(&list, 1);
  return list;
}

// The value's parameter when it is one that holds a value, else null.
ZOTIJubParm_var AsParm(const ZOTIValue_var& value) { return value ? ZOTIJubParm_var(value) : nullptr; }

// The attribute of instance as text: true when it is set.
bool ReadAsText(const ZOTIInstance_var& instance, const ZOTUnicodeString& name, ZOTUnicodeString& text) {
  // The instance must not be null. On false the text keeps its former content, so callers may use
  // it only after a true answer.
  const ZOTIJubParm_var parm = AsParm(instance->GetValue(name));
  if (!parm || !parm->IsSet() || !parm->Value()) return false;
  text = parm->Value()->AsString();
  return true;
}

// Makes parm constant and read-only when the attribute is not writable.
void ApplyWritable(const ZOTAttributeInfos& infos, const ZOTIJubParm_var& parm) {
  parm->SetConst(ZOTJub::FromBool(!infos.IsWritable()));
  if (!infos.IsWritable()) ZOTJubSharedServices::MarkParmAsAttributeReadOnly(parm);
}

// A list parameter takes the items of the default's list text: the default list itself.
void HandListText(const ZOTIJubParm_var& parm, const ZOTAttributeInfos& infos, const ZOTUnicodeString& listText) {
  // The text serves only as a sign that the default was a list. The items are fetched again as a
  // value from the description, so nothing is parsed out of the text.
  if (listText.IsEmpty() || !ZOTJubSharedServices::IsaList(ZOTBaseUnknown_var(parm))) return;
  ZOTBaseUnknown_var fallback;
  if (SUCCEEDED(infos.GetDefaultValue(fallback)))
    if (const ZOTIJubParm_var given(fallback); given && given->IsSet()) parm->Valuate(given->Value());
}

// Identity is that of the implementation pointer, the same one ExtendProxyInternal pushes. The
// type must not be null.
bool Followed(const std::vector<const ZOTBaseUnknown*>& followed, const ZOTIType_var& type) {
  return std::find(followed.begin(), followed.end(), type->GetImpl(1)) != followed.end();
}

}  // namespace

// ---- new-typing traces --------------------------------------------------------------------------

void ZOTWibPLMCustomizationServices::NewTypingTracesPrint(const ZOTUnicodeString& text) {
  ZOTJubTracePrintPieces(ZOTJubNewTypingTraces(), text);
}
void ZOTWibPLMCustomizationServices::NewTypingTracesEndLine() {
  ZOTTrace& trace = ZOTJubNewTypingTraces();
  if (trace.IsActive()) trace.EndLine();
}
// The indentation is shared with the business-rule traces and nothing in this class shortens it
// again; a caller has to balance each call, for instance with ZOTBRRemoveTraceIndent.
void ZOTWibPLMCustomizationServices::NewTypingTracesIndent() { ZOTJubNewTypingTracesIndent() += "  "; }

// ---- attribute parameters -----------------------------------------------------------------------

HRESULT ZOTWibPLMCustomizationServices::CreateAttributeParm(const ZOTAttributeInfos& infos, ZOTIJubParm_var& parm,
                                                            ZOTUnicodeString& listText) {
  // Makes the parameter from the description's type and name, then carries over the default's
  // value and range. The listText argument is written only when the default is a list, so callers
  // pass in an empty text.
  const ZOTIJubParmFactory_var factory = Factory();
  parm = factory ? factory->CreateParm(infos.type, infos.name) : nullptr;
  if (!parm) return E_FAIL;
  ZOTBaseUnknown_var found;
  const ZOTIJubParm_var fallback = SUCCEEDED(infos.GetDefaultValue(found)) ? ZOTIJubParm_var(found) : nullptr;
  // No default at all leaves even a String unset; the empty text below is given only when a
  // default parameter exists but holds no value.
  if (!fallback) {
    parm->Unset();
    return S_OK;
  }
  // Three cases: a default of 5 gives 5; an unset String default gives the empty text unless
  // JUB_STRING_CAN_BE_UNSET is defined; an unset default of another type, such as a Real, leaves
  // the parameter unset.
  if (fallback->IsSet())
    parm->Valuate(fallback->Value());
  else if (StringMustBeValued() && IsOfType(fallback->Type(), ZOTParmDictionary::StringType))
    parm->Valuate(ZOTUnicodeString());
  else
    parm->Unset();
  // Each flag tells whether its bound counts, and one bound is enough to set a range. A default
  // with only a lower limit of 2 passes on 2 with the lower flag on and the upper flag off, so the
  // upper number is no limit.
  ZOTJub::Boolean hasInferior = ZOTJub::False, hasSuperior = ZOTJub::False;
  double inferior = 0, superior = 0;
  fallback->GetRange(hasInferior, inferior, hasSuperior, superior);
  if (hasInferior || hasSuperior) parm->SetRange(hasInferior, inferior, hasSuperior, superior);
  if (ZOTJubSharedServices::IsaList(ZOTBaseUnknown_var(fallback))) listText = fallback->Show();
  return S_OK;
}

HRESULT ZOTWibPLMCustomizationServices::CreateAttributesParms(bool plm, const ZOTIInstance_var& source,
                                                              const ZOTIType_var& type,
                                                              ZOTListValZOTBaseUnknown_var& attributes,
                                                              ZOTListValZOTUnicodeString* names, int search) {
  // Called once per type on the same two lists, so the order of the calls decides which type's
  // description is kept for a shared name. A null type is the one failure reported; an attribute
  // whose parameter cannot be made is left out and the loop goes on.
  if (!type) return E_FAIL;
  for (const ZOTAttributeInfos& infos : Describe(plm, type, search)) {
    if (infos.IsComputed()) continue;
    ZOTIJubParm_var parm;
    ZOTUnicodeString listText;
    if (FAILED(CreateAttributeParm(infos, parm, listText))) continue;
    if (names && names->Locate(infos.name)) continue;   // the first type that brings a name wins
    attributes.Append(ZOTBaseUnknown_var(parm));
    // Both lists grow together, so the position of a name is also the position of its parameter.
    // FillDefaultValues relies on this; appending to one list alone would send initial values to
    // the wrong attributes.
    if (names) names->Append(infos.name);
    if (source)
      if (const ZOTIJubParm_var value = AsParm(source->GetValue(infos.name))) {
        if (value->IsSet()) parm->Valuate(value->Value());
        // An unset source attribute otherwise keeps the default already in the parameter. With a
        // default of "A" and an unset source, a String copy holds "A", while a Date copy is unset.
        // The switch extends the Date behaviour to attributes of every type, not just String.
        const bool date = IsOfType(infos.type, ZOTParmDictionary::DateType);
        if ((PropagateUnsetFromInstance() || date) && !value->IsSet()) parm->Unset();
      }
    ApplyWritable(infos, parm);
    HandListText(parm, infos, listText);
  }
  return S_OK;
}

HRESULT ZOTWibPLMCustomizationServices::FillDefaultValues(ZOTListValZOTBaseUnknown_var& attributes,
                                                          const ZOTListValZOTUnicodeString* names,
                                                          const ZOTListValZOTIJubParm_var* initialValues) {
  // Applies the initial values in list order, so the last one of a repeated name wins. Having no
  // initial values is no error.
  if (!names || !initialValues) return S_OK;
  HRESULT result = S_OK;
  for (const ZOTIJubParm_var& initial : *initialValues) {
    if (!initial) continue;
    // Positions count from 1, and 0 means the name was not found.
    const int position = names->Locate(initial->Name());
    if (!position) {
      // The loop goes on with the other values, but the error is kept to the end and the creating
      // caller then gives up the whole proxy.
      result = E_INVALIDARG;
      continue;
    }
    const ZOTIJubParm_var attribute(attributes[position]);
    if (!attribute) continue;
    if (initial->IsSet()) attribute->Valuate(initial->Value());
    else attribute->Unset();
    // Access is only tightened: a read-only initial value makes the attribute read-only, while any
    // other access leaves the attribute's own as it is.
    if (initial->UserAccess() == ZOTIJubParm::ReadOnly) attribute->SetUserAccess(ZOTIJubParm::ReadOnly);
  }
  return result;
}

// ---- creations ----------------------------------------------------------------------------------

HRESULT ZOTWibPLMCustomizationServices::_CreateVolatileInstanceFromTypeInternal(
    const ZOTIType_var& type, ZOTIInstance_var& instance, const ZOTListValZOTIJubParm_var* initialValues,
    unsigned char authorize) {
  // Cleared first, so that a failure further down cannot leave the caller with an earlier proxy.
  instance = nullptr;
  if (!type) return E_FAIL;
  const bool plm = ZOTJubTypeProtectedServices::IsAPLMType(type) == S_OK;
  auto* attributes = new ZOTListValZOTBaseUnknown_var;
  ZOTListValZOTUnicodeString names;
  // The result can be ignored: a null type is its only failure, and that was ruled out above.
  CreateAttributesParms(plm, nullptr, type, *attributes, &names, 1);
  if (const HRESULT filled = FillDefaultValues(*attributes, &names, initialValues); FAILED(filled)) {
    // The list has not been handed to an instance yet, so it is still this method's to free.
    delete attributes;
    return filled;
  }
  instance = ZOTJubExprServices::CreateVolatileInstance(ZOTUnicodeString(), type, attributes, nullptr, 1, nullptr,
                                                        authorize);
  return instance ? S_OK : E_FAIL;
}

HRESULT ZOTWibPLMCustomizationServices::CreateVolatileInstanceFromType(const ZOTIType_var& type,
                                                                       ZOTIInstance_var& instance,
                                                                       const ZOTListValZOTIJubParm_var* initialValues) {
  return _CreateVolatileInstanceFromTypeInternal(type, instance, initialValues, 0);
}

void ZOTWibPLMCustomizationServices::RemoveDisciplineParms(ZOTListValZOTIJubParm_var& initialValues) {
  // Goes from the end to the start because a removal shifts the later entries down. With matches
  // at 2 and 3, a forward loop would remove 2, then look at 3 and miss the entry that had just
  // moved to 2.
  for (int i = initialValues.Size(); i >= 1; --i)
    if (initialValues[i] && initialValues[i]->Name() == ZOTJubPLMDefinitions::Attribute_Discipline)
      initialValues.RemovePosition(i);
}

HRESULT ZOTWibPLMCustomizationServices::CreateExtendedVolatileInstanceFromType(
    const ZOTIType_var& type, ZOTIInstance_var& instance, const ZOTListValZOTIJubParm_var* initialValues,
    const ZOTIType_var& extension, unsigned char authorize) {
  Trace("CreateExtendedVolatileInstanceFromType");
  // Lives until the method returns, on each path, so the trace lines of the nested calls are
  // indented below the first one.
  const ZOTBRTraceIndent indent;
  // A copy of the caller's list: the discipline parameters are taken out of it and added to it.
  ZOTListValZOTIJubParm_var values;
  if (initialValues) values = *initialValues;
  ZOTUnicodeString discipline;
  if (extension && SUCCEEDED(ZOTJubTypeProtectedServices::GetDisciplineAttribute(extension, discipline))) {
    Trace("Pre valuation of attribute V_discipline before creating proxy, with value " + discipline);
    // Without authorize the caller's own discipline values give way to the extension's. For a
    // caller value "A" and an extension value "B", the list becomes just "B"; with authorize it
    // holds "A" then "B", and since values are applied in order, "B" still ends up on the proxy
    // when it is appended below.
    if (!authorize) RemoveDisciplineParms(values);
    bool subDiscipline = false;
    if (SUCCEEDED(ZOTJubTypeProtectedServices::IsADiscipline(extension, subDiscipline)) && subDiscipline) {
      ZOTIType_var modeler;
      // A sub-discipline is accepted only when the type to create is a kind of the first modeler
      // type found for it. A null type or no modeler counts as not fitting, and the check comes
      // before any proxy is made.
      const bool fits = SUCCEEDED(ZOTJubTypeProtectedServices::FindFirstModelerType(extension, modeler)) &&
                        modeler && type && type->IsaKindOfType(modeler.get());
      if (!fits) {
        Trace("Discipline attribute " + discipline + " is not compatible with type " +
              (type ? type->Name() : ZOTUnicodeString()));
        return E_FAIL;
      }
    }
    // The value travels as an ordinary initial value, so the type must have this attribute itself:
    // FillDefaultValues answers E_INVALIDARG for an unknown name and no proxy is created.
    if (ZOTJubTypeServices::NeedToValuateDisciplineAttribute(extension))
      if (const ZOTIJubParmFactory_var factory = Factory())
        values.Append(factory->CreateString(ZOTJubPLMDefinitions::Attribute_Discipline, discipline));
  }
  HRESULT result = _CreateVolatileInstanceFromTypeInternal(type, instance, &values, authorize);
  if (FAILED(result) || !instance) return result;
  // With new typing the extension brings its attributes too, and the ignore flag lets these be
  // added even when the proxy refuses the type support. Otherwise only the type support is added,
  // and only if the object does not have it yet.
  if (ZOTJubTypeServices::IsNewTypingOn() && extension) {
    ExtendProxyInternal(instance, extension, true, nullptr);
  } else if (extension &&
             ZOTJubObjectTypeAccessServices::DoesObjectSupportsType(ZOTBaseUnknown_var(instance), extension) != S_OK) {
    const ZOTIDynamicAttributes_var dynamic(instance);
    if (!dynamic) ZOTFatalError("dyn!= NULL_var", "ZOTWibPLMCustomizationServices", 1);
    dynamic->AddTypeSupport(extension);
    Trace("We add the sub discipline type on the proxy " + extension->Name());
  }
  std::vector<ZOTIType_var> related;
  // Tries each related extension even after one has failed. With new typing on, the call above may
  // already have followed them; a type supported by then is not added a second time.
  if (extension && SUCCEEDED(ZOTJubTypeServices::RelatedExtensions(extension, related)))
    for (const ZOTIType_var& other : related) {
      result = ExtendProxyInternal(instance, other, false, nullptr);
      Trace((SUCCEEDED(result) ? "Extension of the proxy with the related extension "
                               : "Failed in extending the proxy with the related extension ") +
            other->Name());
    }
  return result;
}

HRESULT ZOTWibPLMCustomizationServices::CreateUnconstrainedVolatileInstance(ZOTIInstance_var& instance) {
  ZOTIJubObject_var object;
  const HRESULT result = ZOTJubInstance::InstanciateVolatileInstance2(nullptr, ZOTUnicodeString(), object, 1);
  instance = ZOTIInstance_var(object);
  return result;
}

HRESULT ZOTWibPLMCustomizationServices::CreateVolatileInstanceFromInstance(const ZOTBaseUnknown_var& source,
                                                                           const ZOTIType_var& type,
                                                                           ZOTIInstance_var& instance, int extensions) {
  instance = nullptr;
  const ZOTIInstance_var from(source);
  if (!source || !from) return E_FAIL;
  // Decided by the source object, not by each type, and then used to describe the main type and
  // all its extensions alike.
  const bool plm = ZOTJubObjectTypeAccessProtectedServices::IsAPLMObject(source) == S_OK;
  ZOTIType_var main = type;
  std::vector<ZOTIType_var> deployment, applicative, customer;
  // Deployment extensions are looked up only when the caller leaves the type open; a type passed
  // in is taken as it stands. They also need a typing version other than 1 and a source whose own
  // version is not 0.
  if (!main) {
    main = ZOTJubObjectTypeAccessServices::GetObjectTypeInV1(source);
    if (ZOTJubTypeServices::TypingVersion() != 1 && ZOTJubObjectTypeAccessServices::GetTypingVersion(source) != 0)
      ZOTJubObjectTypeAccessServices::ListDeploymentExtensions(source, deployment);
  }
  if (!main) return E_FAIL;
  if (extensions) {
    ZOTJubObjectTypeAccessServices::ListApplicativeExtensionTypes(source, applicative);
    ZOTJubObjectTypeAccessServices::ListCustomerExtensions(source, customer);
  }
  auto* attributes = new ZOTListValZOTBaseUnknown_var;
  ZOTListValZOTUnicodeString names;
  // The order is a precedence: deployment, main type, applicative, customer. If a deployment
  // extension and the main type both describe Color, the parameter takes its default, range and
  // writability from the extension, while a set value comes from the source in either case.
  for (const ZOTIType_var& extension : deployment) CreateAttributesParms(plm, from, extension, *attributes, &names, 0);
  CreateAttributesParms(plm, from, main, *attributes, &names, 0);
  for (const ZOTIType_var& extension : applicative) CreateAttributesParms(plm, from, extension, *attributes, &names, 0);
  for (const ZOTIType_var& extension : customer) CreateAttributesParms(plm, from, extension, *attributes, &names, 0);

  const ZOTIJubExpressionFactory_var factory(ZOTJubGlobalFunctions::GetVolatileFactory());
  instance = factory ? factory->CreateVolatileInstance(ZOTUnicodeString(), main, attributes, nullptr, 1, nullptr)
                     : nullptr;
  if (!instance) {
    delete attributes;
    return E_FAIL;
  }
  const ZOTIDynamicAttributes_var dynamic(instance);
  if (!dynamic) ZOTFatalError("dyn!= NULL_var", "ZOTWibPLMCustomizationServices", 2);
  // The attributes of these types are already in the proxy, so only the type support is declared.
  // The main type is left out because the instance was created with it.
  for (const auto* group : {&deployment, &applicative, &customer})
    for (const ZOTIType_var& extension : *group) dynamic->AddTypeSupport(extension);
  return S_OK;
}

HRESULT ZOTWibPLMCustomizationServices::CreateVolatilePLMEntity(ZOTIInstance_var& instance) {
  const ZOTITypeDictionary_var dictionary = ZOTGlobalFunctions::GetTypeDictionary();
  if (!dictionary) ZOTFatalError("dico != NULL_var", "ZOTWibPLMCustomizationServices", 3);
  ZOTIType_var entity;
  // The answer is not tested here: if the entity stays null, the creation below returns E_FAIL
  // with a null instance.
  dictionary->FindType("PLMEntity", entity);
  return _CreateVolatileInstanceFromTypeInternal(entity, instance, nullptr, 0);
}

// ---- extensions ---------------------------------------------------------------------------------

HRESULT ZOTWibPLMCustomizationServices::ExtendProxyWithType(const ZOTIInstance_var& proxy, const ZOTIType_var& type,
                                                            const ZOTListValZOTIJubParm_var* initialValues) {
  return ExtendProxyInternal(proxy, type, false, initialValues);
}

HRESULT ZOTWibPLMCustomizationServices::ExtendProxyInternal(const ZOTIInstance_var& proxy, const ZOTIType_var& type,
                                                            bool ignore,
                                                            const ZOTListValZOTIJubParm_var* initialValues) {
  // A fresh list for each outside call, so a type followed in one call can be followed again in
  // the next.
  std::vector<const ZOTBaseUnknown*> followed;
  return ExtendProxyInternal(proxy, type, ignore, initialValues, followed);
}

HRESULT ZOTWibPLMCustomizationServices::ExtendProxyInternal(const ZOTIInstance_var& proxy, const ZOTIType_var& type,
                                                            bool ignore,
                                                            const ZOTListValZOTIJubParm_var* initialValues,
                                                            std::vector<const ZOTBaseUnknown*>& followed) {
  // Works in three steps: type support, missing attributes, related extensions. A refused type
  // support ends it before any attribute is touched, unless ignore is set.
  if (!proxy || !type) return E_INVALIDARG;
  const ZOTIDynamicAttributes_var dynamic(proxy);
  if (!dynamic) return E_INVALIDARG;
  // Entered before the related types are read, and never taken out. If A names B and B names A,
  // the list is A, then A and B, and the way back to A is skipped; a type reached by two routes is
  // followed once.
  followed.push_back(type->GetImpl(1));
  // S_FALSE is a success code, so a proxy that already supports the type still goes through the
  // attributes and gets those it lacks.
  HRESULT result = proxy->IsSupporting(type) ? S_FALSE : dynamic->AddTypeSupport(type);
  if (ignore) result = S_OK;
  if (FAILED(result)) return result;

  if (ZOTIAttributesDescription_var(type)) {
    ZOTListValZOTAttributeInfos described;
    ZOTJubPLMTypeAttrPrivateServices::FindAttributes(0, type, ZOTUnicodeString(), described, 0, 1,
                                                     !ZOTJubTypeServices::IsNewTypingOn(), 1, 0, 0);
    const ZOTIInstanceModifiedAttributes_var record(proxy);
    for (const ZOTAttributeInfos& infos : described) {
      // An attribute the proxy already has keeps its parameter and value, whichever type brought
      // it.
      if (proxy->GetValue(infos.name)) continue;
      ZOTIJubParm_var parm;
      ZOTUnicodeString listText;
      if (FAILED(CreateAttributeParm(infos, parm, listText))) {
        result = E_FAIL;
        continue;
      }
      // Only set initial values count here, and a name that matches no attribute is passed over
      // without an error, unlike in FillDefaultValues.
      if (initialValues)
        for (const ZOTIJubParm_var& initial : *initialValues)
          if (initial && initial->Name() == infos.name && initial->IsSet()) parm->Valuate(initial->Value());
      // Taken before ApplyWritable and put back on the stored parameter after Add, so the proxy's
      // attribute ends with the user access the parameter had when created, whatever marking and
      // adding do to it.
      const int access = parm->UserAccess();
      ApplyWritable(infos, parm);
      HandListText(parm, infos, listText);
      const HRESULT added = dynamic->Add(infos.name, ZOTIType_var(infos.type), ZOTIValue_var(parm), 0);
      if (FAILED(added)) {
        result = E_FAIL;
        continue;
      }
      // Any other success code means the stored attribute is left alone, with its access and
      // modified tag as they are.
      if (added != S_OK) continue;
      // Read back from the proxy because the stored parameter need not be the object handed to
      // Add; the access must go onto the one the proxy really holds.
      const ZOTIValue_var existing = proxy->GetValue(infos.name);
      if (!existing) ZOTFatalError("valexisting!=NULL_var", "ZOTWibPLMCustomizationServices", 4);
      const ZOTIJubParm_var stored(existing);
      if (!stored) ZOTFatalError("parm2!=NULL_var", "ZOTWibPLMCustomizationServices", 5);
      stored->SetUserAccess(access);
      if (record) record->RemoveModifiedTagOnAttribute(infos.name);
    }
  }
  // One failed attribute does not stop the others, but it does keep the related extensions from
  // being followed.
  if (FAILED(result)) return result;
  std::vector<ZOTIType_var> related;
  if (SUCCEEDED(ZOTJubTypeServices::RelatedExtensions(type, related)))
    for (const ZOTIType_var& other : related) {
      if (Followed(followed, other)) continue;   // a type already followed in this call: a cycle
      // The initial values belong to the type the caller named and are not passed on; related
      // types start from their defaults.
      result = ExtendProxyInternal(proxy, other, false, nullptr, followed);
      TraceOut((SUCCEEDED(result) ? "Extending automatically the proxy with a related extension "
                                  : "Failed in extending automatically the proxy with a related extension ") +
               other->Name());
    }
  return result;
}

HRESULT ZOTWibPLMCustomizationServices::ExtendProxyWithDiscipline(const ZOTIInstance_var& proxy,
                                                                  const ZOTIType_var& type) {
  // Extends first and writes the discipline value afterwards, since the extension itself may bring
  // the attribute that takes it.
  if (!proxy || !type) return E_INVALIDARG;
  ZOTIType_var first;
  // Starts as true, so that only a clear answer of "not a sub-discipline" lets the type through.
  bool subDiscipline = true;
  if (FAILED(ZOTJubTypeServices::FindFirstDiscipline(type, first)) || !first ||
      FAILED(ZOTJubTypeProtectedServices::IsADiscipline(first, subDiscipline)) || subDiscipline)
    return E_INVALIDARG;
  ZOTUnicodeString discipline;
  HRESULT result = ZOTJubTypeProtectedServices::GetDisciplineAttribute(type, discipline);
  const HRESULT extended = ExtendProxyInternal(proxy, type, false, nullptr);
  // The proxy is extended even when the discipline value could not be read, and the earlier
  // failure is then the one reported. An S_FALSE from an already supported type is a success and
  // goes on to the value.
  if (SUCCEEDED(result)) result = extended;
  if (FAILED(result) || !ZOTJubTypeServices::NeedToValuateDisciplineAttribute(type)) return result;
  ZOTUnicodeString current;
  const ZOTUnicodeString name = ZOTJubPLMDefinitions::Attribute_Discipline;
  // An empty text counts as free just like an unset attribute. This matters because
  // CreateAttributeParm gives a String with an unset default the empty text, which would otherwise
  // block the discipline.
  if (ReadAsText(proxy, name, current) && !current.IsEmpty()) {
    Trace("ExtendProxyWithDiscipline: Impossible to valuate the V_discipline with value " + discipline +
          " because it is already set");
    return result;
  }
  if (const ZOTIJubParmFactory_var factory = Factory())
    proxy->SetValue(name, ZOTIValue_var(factory->CreateString(name, discipline)));
  Trace("ExtendProxyWithDiscipline: Valuating the V_discipline attribute of the proxy " + discipline);
  // Takes the tag off after SetValue, so the discipline does not count as a change made by the
  // proxy's user.
  if (const ZOTIInstanceModifiedAttributes_var record(proxy); record) record->RemoveModifiedTagOnAttribute(name);
  return result;
}

int ZOTWibPLMCustomizationServices::IsaKindOf(const ZOTIJubParm_var& parm, const ZOTIType_var& type) {
  return ZOTJubSharedServices::IsaKindOf(parm, ZOTIJubType_var(type), 0);
}

// ---- the rule context ---------------------------------------------------------------------------

HRESULT ZOTWibPLMCustomizationServices::PropagateFactAttributeToBRContext(const ZOTIInstance_var& fact,
                                                                          const ZOTIInstance_var& context,
                                                                          int discipline, int type, int policy) {
  // One test covers two cases: a null context and a context that takes no dynamic attributes both
  // leave this handle null.
  const ZOTIDynamicAttributes_var dynamic(context);
  if (!fact || !dynamic) return E_INVALIDARG;
  const ZOTIJubParmFactory_var factory = Factory();
  if (!factory) return E_FAIL;
  const ZOTIType_var text(ZOTParmDictionary::StringType);
  const auto add = [&](const char* name, const ZOTUnicodeString& value) {
    dynamic->Add(name, text, ZOTIValue_var(factory->CreateString(name, value)), 0);
  };
  ZOTUnicodeString value;
  // A discipline or policy that is unset adds nothing, so the context then lacks the attribute
  // instead of holding an empty one. With all flags on, a fact of type Part with no discipline and
  // the policy "P1" gives CustoType "Part" and Policy "P1".
  if (discipline && ReadAsText(fact, ZOTJubPLMDefinitions::Attribute_Discipline, value)) {
    TraceOut("Propagation of the discipline " + value + " on Business rules context ");
    add("Discipline", value);
  }
  if (type) {
    const ZOTIType_var factType = fact->Type();
    // Unlike the other two, CustoType is added even when the fact has no type, and then holds the
    // empty text.
    const ZOTUnicodeString name = factType ? factType->Name() : ZOTUnicodeString();
    TraceOut("Propagation of the Custo Type  " + name + " on Business rules context ");
    add("CustoType", name);
  }
  // The text variable is shared with the discipline above, but it is used only after a successful
  // read, so an old discipline cannot pass as the policy.
  if (policy && ReadAsText(fact, ZOTJubPLMDefinitions::Attribute_Policy, value)) {
    TraceOut("Propagation of the policy " + value + " on Business rules context ");
    add("Policy", value);
  }
  return S_OK;
}
