// The attributes that a type serves by a provider: the access implementation an attribute
// description names, made by that name for each read and write.
#include "ZOTFillDictionary.h"
#include "ZOTIAttributeAccess.h"
#include "ZOTIAttributesDescription.h"
#include "ZOTIParmManipulator.h"
#include "ZOTJubDescribedType.h"
#include "ZOTJubSharedServices.h"
#include "ZOTWibAccessorsMgt.h"

#include <memory>

namespace {

// What the description of the instance's type says of the attribute: the name of its access
// implementation and its type; false when it names none.
bool ProviderOf(const ZOTIInstance_var& instance, const ZOTUnicodeString& name, ZOTUnicodeString& access,
                ZOTIJubType_var& type) {
  const ZOTIType_var own = instance->Type();
  if (!own) return false;
  // Described types answer from their own record, which is only borrowed here and must not be
  // deleted. Other types go through the description interface below. Both paths refuse an
  // attribute whose access name is empty, and leave access and type untouched when they do.
  if (const ZOTJubDescribedType* described = ZOTJubDescribedType::From(own.get())) {
    const ZOTAttributeInfos* infos = described->Described(name);
    if (!infos || infos->access.IsEmpty()) return false;
    access = infos->access;
    type = infos->type;
    return true;
  }
  const ZOTIAttributesDescription_var description(own);
  ZOTAttributeInfos* found = nullptr;
  if (!description || FAILED(description->FindByName(name, found)) || !found) return false;
  // The description found by name is owned here, so it is released on the early return as well as
  // after the copies.
  const std::unique_ptr<ZOTAttributeInfos> infos(found);
  if (infos->access.IsEmpty()) return false;
  access = infos->access;
  type = infos->type;
  return true;
}

// The provider of that name as the interface I; null when none can be made.
template <class I>
ZOTVar<I> MakeProvider(const ZOTUnicodeString& access) {
  // The component is asked for by the identifier of I, which is why the untyped pointer can be
  // cast straight to I. A success code with a null pointer counts as a failure.
  void* made = nullptr;
  if (FAILED(ZOTInstantiateComponent(access.ConvertToUTF8().c_str(), I::ClassIID(), &made)) || !made)
    return nullptr;
  return ZOTVar<I>::Adopt(static_cast<I*>(made));
}

}  // namespace

// True means that the attribute names a provider, not that a value was read: when no provider can
// be made, the answer is true and value stays null. False tells the caller that no provider is
// named for this attribute.
bool ZOTJubSharedServices::ReadProvidedValue(const ZOTIInstance_var& instance, const ZOTUnicodeString& name,
                                             ZOTIValue_var& value) {
  value = nullptr;
  ZOTUnicodeString access;
  ZOTIJubType_var type;
  if (!instance || !ProviderOf(instance, name, access, type)) return false;
  const ZOTBaseUnknown_var object(instance);
  // Direct access is tried first; only when the component can't be made with that interface is it
  // asked for as a computed attribute, which also needs the attribute's type.
  if (const ZOTIAttributeAccess_var provider = MakeProvider<ZOTIAttributeAccess>(access))
    value = provider->Read(object, name);
  else if (const ZOTIAttributeComputed_var computed = MakeProvider<ZOTIAttributeComputed>(access))
    value = computed->Compute(object, name, type);
  return true;
}

// As in ReadProvidedValue, the returned flag and the outcome are separate. If the attribute names
// a provider but neither interface can be made, the answer is true with result still E_FAIL, so
// callers must check both.
bool ZOTJubSharedServices::WriteProvidedValue(const ZOTIInstance_var& instance, const ZOTUnicodeString& name,
                                              const ZOTIValue_var& value, HRESULT& result) {
  result = E_FAIL;
  ZOTUnicodeString access;
  ZOTIJubType_var type;
  if (!instance || !ProviderOf(instance, name, access, type)) return false;
  const ZOTBaseUnknown_var object(instance);
  if (const ZOTIAttributeAccess_var provider = MakeProvider<ZOTIAttributeAccess>(access))
    result = provider->Write(object, name, value);
  else if (const ZOTIAttributeComputed_var computed = MakeProvider<ZOTIAttributeComputed>(access))
    result = computed->Write(object, name, type, value);
  return true;
}

// The bits of which select what is copied, and both may be set in one call. A characteristic that
// the source doesn't have is skipped, so it never clears the one the target already has.
void ZOTJubSharedServices::PropagateParameterSubCharacteristics(const ZOTIJubParm_var& from, const ZOTIJubParm_var& to,
                                                                int which) {
  if (!from || !to) return;
  if (which & Range) {
    ZOTJub::Boolean hasInferior = ZOTJub::False, hasSuperior = ZOTJub::False;
    double inferior = 0, superior = 0;
    from->GetRange(hasInferior, inferior, hasSuperior, superior);
    // The flags go along with the limits, so a range bounded on one side only stays open on the
    // other.
    if (hasInferior || hasSuperior) to->SetRange(hasInferior, inferior, hasSuperior, superior);
  }
  if (which & AuthorizedValues) {
    const ZOTIParmManipulator_var source = from->CreateManipulator();
    if (!source) return;
    ZOTListValZOTUnicodeString texts;
    ZOTRawColldouble reals;
    // The two overloads fill the text list and the real list separately; each is passed on only if
    // it holds something.
    source->GetAuthorizedValues(texts);
    source->GetAuthorizedValues(reals);
    if (texts.Size() == 0 && reals.Size() == 0) return;
    const ZOTIParmManipulator_var target = to->CreateManipulator();
    if (!target) return;
    if (texts.Size() > 0) target->SetAuthorizedValues(texts);
    if (reals.Size() > 0) target->SetAuthorizedValues(reals);
  }
}
