// ZOTJubInstance: the attributes: look-up, Add, Remove, List, the write, the protected write
// and the forced modification tag.
#include "ZOTJubInstance.h"

#include "ZOTEnv.h"
#include "ZOTError.h"
#include "ZOTJubContext.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubStream.h"
#include "ZOTJubTypeProtectedServices.h"
#include "ZOTJubValueServices.h"
#include "ZOTParmDictionary.h"

namespace {

// Compares identity, not type names. A null on either side gives false, even when both are null.
bool SameType(const ZOTBaseUnknown_var& a, const ZOTBaseUnknown_var& b) {
  return a && b && a->GetImpl(1) == b->GetImpl(1);
}

// The text of the attribute's current value (empty when unset).
ZOTUnicodeString CurrentText(const ZOTIJubParm_var& attribute) {
  const ZOTIJubInst_var value = attribute->Value();
  return value ? value->AsString() : ZOTUnicodeString();
}

// With JUB_MODIFIEDATTR_OLD defined, a write of an equal value to a set attribute is not
// recorded as a modification.
bool RecordsOnlyChanges() { return ZOTCachedSwitch::IsDefined("JUB_MODIFIEDATTR_OLD"); }

bool IsDynamic(int access) { return access == ZOTIJubParm::Dynamic || access == ZOTIJubParm::DynamicHidden; }

}  // namespace

ZOTIJubParm_var ZOTJubInstance::FindAttributeByName(const ZOTUnicodeString& name) const {
  for (const ZOTBaseUnknown_var& entry : *attributes_)
    if (ZOTIJubParm_var parm(entry); parm && parm->Name() == name) return parm;
  return nullptr;
}

ZOTIJubParm_var ZOTJubInstance::MakeAttribute(const ZOTIType_var& type, const ZOTUnicodeString& name) {
  // A parameter that could not be created is passed on as null, which Add turns into E_FAIL.
  ZOTIJubParm_var parm = ZOTJubExprFactory::Current().CreateParm(ZOTIJubType_var(type), name, 1);
  if (parm) parm->SetUserAccess(ZOTIJubParm::Dynamic);
  return parm;
}

ZOTIValue_var ZOTJubInstance::GetValueInternal(const ZOTUnicodeString& name) {
  // Hands out the attribute's own parameter. A change made directly on it goes through neither the
  // read-only test nor the record that the write below applies.
  return ZOTIValue_var(FindAttributeByName(name));
}

ZOTIJubParm_var ZOTJubInstance::GetReferenceOnAttribute(const ZOTUnicodeString& name, int) {
  return ZOTIJubParm_var(GetValue(name));
}

// ---- Add, Remove, List --------------------------------------------------------------------------

HRESULT ZOTJubInstance::Add(const ZOTUnicodeString& name, const ZOTIType_var& type, const ZOTIValue_var& value,
                            int aggregate) {
  // Adding a Real "Mass" twice gives S_FALSE the second time, and the second value is ignored;
  // adding it again as a String gives E_FAIL. Optimized mode saves the look-up, so a second
  // attribute of the same name can enter the list, where look-ups keep finding the first.
  if (!IsOptimizedMode())
    if (ZOTIJubParm_var existing = FindAttributeByName(name))
      return SameType(ZOTBaseUnknown_var(existing->Type()), ZOTBaseUnknown_var(type)) ? S_FALSE : E_FAIL;
  ZOTIJubParm_var parm = MakeAttribute(type, name);
  if (!parm) return E_FAIL;
  if (value) {
    const ZOTIJubParm_var given(value);
    parm->Valuate(given->Value());   // a value that is no parameter: the null-handle error
    if (given->IsConst()) parm->SetConst(ZOTJub::True);
    // Only dates are unset here. For another type, an unset parameter leaves the attribute in the
    // state Valuate gave it.
    if (!given->IsSet() && !given->IsConst() && SameType(ZOTBaseUnknown_var(type), ZOTBaseUnknown_var(ZOTIType_var(ZOTParmDictionary::DateType))))
      parm->Unset();
  }
  // Appended only once the parameter is complete, so an error while it is valued leaves both the
  // list and the record unchanged.
  attributes_->Append(ZOTBaseUnknown_var(parm));
  if (Tracking()) modifications_->AttributeAdded(name);
  if (!aggregate) return S_OK;
  // The attribute stays added whatever the component's answer.
  const ZOTIInstance_var component(parm->Value() ? parm->Value()->AsObject() : nullptr);
  return component ? AddComponent(ZOTBaseUnknown_var(component)) : E_FAIL;
}

HRESULT ZOTJubInstance::Remove(const ZOTUnicodeString& name) {
  const ZOTIJubParm_var attribute = FindAttributeByName(name);
  // Stricter than the dynamic flag in List: a DynamicHidden attribute is listed as dynamic but
  // cannot be removed.
  if (!attribute || attribute->UserAccess() != ZOTIJubParm::Dynamic) return E_FAIL;
  // Looks for the very parameter found above, not for its name, and stops after the removal
  // because the later positions have shifted.
  for (int i = 1; i <= attributes_->Size(); ++i)
    if ((*attributes_)[i].get() && (*attributes_)[i]->GetImpl(1) == attribute->GetImpl(1)) {
      attributes_->RemovePosition(i);
      break;
    }
  if (Tracking()) modifications_->AttributeRemoved(name);
  return S_OK;
}

HRESULT ZOTJubInstance::List(ZOTListValZOTAttributeInfos* list, int inherited) {
  // The infos are appended to the caller's list, which is not emptied first.
  if (!list) return E_FAIL;
  for (const ZOTBaseUnknown_var& entry : *attributes_) {
    const ZOTIJubParm_var parm(entry);
    if (!parm) continue;
    ZOTAttributeInfos infos;
    infos.type = parm->Type();
    infos.name = parm->Name();
    infos.displayName = parm->Name();
    infos.flags[0] = 1;
    infos.flags[1] = 0;
    infos.flags[2] = 1;
    infos.SetDynamic(IsDynamic(parm->UserAccess()));
    list->push_back(infos);
  }
  // The base type of in-memory objects (the feature type) describes no attribute of its own.
  if (inherited)
    if (const ZOTIAttributesDescription_var base{ZOTIType_var(ZOTParmDictionary::FeatureType)}; base)
      base->List(list, 1);
  return S_OK;
}

// ---- the write ----------------------------------------------------------------------------------

HRESULT ZOTJubInstance::SetValueInternal(const ZOTUnicodeString& name, const ZOTIValue_var& value) {
  return _SetValueInternal_Reuse(name, ZOTBaseUnknown_var(value), 0);
}

HRESULT ZOTJubInstance::_SetValueInternal_Reuse(const ZOTUnicodeString& name, const ZOTBaseUnknown_var& value,
                                                int force) {
  // The value must itself be a parameter, since its set state is needed below as well as its
  // value.
  const ZOTIJubParm_var written(value);
  if (!written) return E_FAIL;
  const ZOTIJubParm_var attribute = FindAttributeByName(name);
  if (!attribute) return E_FAIL;
  const bool optimized = IsOptimizedMode() != 0;

  bool readOnly = !optimized && ZOTJubSharedServices::ReadParmAsAttributeReadOnlyStatus(attribute) != 0;
  // Lifts the protection before the discipline cases, so a forced write skips their compatibility
  // test and does not propagate the discipline.
  if (force || AuthorizeModicationOfReadOnlyAttributes()) readOnly = false;
  // The first write of an empty discipline attribute may pass.
  bool propagate = false;
  if (readOnly && !optimized) {
    const ZOTUnicodeString current = CurrentText(attribute);
    // Passes on emptiness alone, without a compatibility test or propagation. Once the attribute
    // holds a text such as "X", the next unforced write is refused while it is read-only.
    if (name == "V_CustoDiscipline" && current.IsEmpty()) {
      readOnly = false;
    } else if (name == ZOTJubPLMDefinitions::Attribute_Discipline && current.IsEmpty()) {
      const ZOTUnicodeString discipline = CurrentText(written);
      if (ZOTJubTypeProtectedServices::DisciplineCompatible(type_, discipline, 1) == S_OK) {
        readOnly = false;
        propagate = true;
      } else if (ZOTJubTypeProtectedServices::NewTypingTracesActive()) {
        ZOTJubOStream::out << "Discipline attribute " << discipline << " is not compatible with type "
                           << (type_ ? type_->Name() : ZOTUnicodeString()) << myendl;
      }
    }
  }
  // Stands before the record, so a refused write leaves no entry.
  if (readOnly) return E_ACCESSDENIED;

  // Recorded before the value is written: a write that fails still leaves its entry.
  if (Tracking() && !HasEntry(name)) {
    // With the switch defined, writing 5 over a set 5 records nothing, while writing 5 to an unset
    // attribute or 6 over 5 does. Without it, the first condition is true and the values are not
    // compared.
    const bool record = !RecordsOnlyChanges() || !attribute->IsSet() ||
                        ZOTJubValueServices::CompareParametersValues(written, attribute) != 0;
    if (record) modifications_->AttributeModified(name);
  }

  try {
    // The optimized write only sets the value: no range handling, no unset and no notification.
    if (optimized) {
      attribute->Valuate(written->Value());
      return S_OK;
    }
    const HRESULT result = ZOTJubSharedServices::ValuatesAttributeValueWihRange(attribute, written, 0);
    // Any answer but S_OK stops here, even a success code such as S_FALSE, so nobody is advised of
    // the change.
    if (result != S_OK) return result;
    // Follows the valuation so that the unset state is the final one. A subclass can keep the
    // attribute set through WantPropagateUnset.
    if (!written->IsSet() && WantPropagateUnset(written) == ZOTJub::True) attribute->Unset();
    // Sent last, when the value and the set state are both final.
    AdviseAttributeChanged(name, ZOTIValue_var(attribute));
    if (propagate) PropagateV_disciplineChange(CurrentText(written));
    return S_OK;
  } catch (const ZOTErrorException&) {
    return E_FAIL;
  }
}

HRESULT ZOTJubInstance::SetValueOnProtectedAttribute(const ZOTUnicodeString& name, const ZOTUnicodeString& code,
                                                     const ZOTIValue_var& value) {
  ZOTUnicodeString authority, policy;
  // A wrong code, or a code that cannot be obtained, does not return here but falls through to the
  // name test below.
  if (name == "V_AuthorityControl" && ZOTJubTypeProtectedServices::AuthorityControlCode(authority) && code == authority)
    return _SetValueInternal_Reuse(name, ZOTBaseUnknown_var(value), 1);
  if (name != ZOTJubPLMDefinitions::Attribute_Policy && name != ZOTJubPLMDefinitions::Attribute_Discipline)
    return E_INVALIDARG;
  if (!ZOTJubTypeProtectedServices::PolicyCode(policy) || code != policy) return E_INVALIDARG;
  // Force lifts only the read-only refusal; the record, the range handling and the notification
  // stay as in an ordinary write.
  return _SetValueInternal_Reuse(name, ZOTBaseUnknown_var(value), 1);
}

HRESULT ZOTJubInstance::ForceAttributeModification(const ZOTUnicodeString& name) {
  // Tested before tracking, so an unknown name gives E_INVALIDARG even without a record. S_FALSE
  // means that nothing was added, either for lack of tracking or because the name already has an
  // entry.
  if (!FindAttributeByName(name)) return E_INVALIDARG;
  if (!Tracking() || HasEntry(name)) return S_FALSE;
  modifications_->AttributeModified(name);
  return S_OK;
}
