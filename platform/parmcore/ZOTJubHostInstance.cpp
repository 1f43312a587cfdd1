// Host instances and their attribute parameters.
#include "ZOTJubHostInstance.h"

#include "ZOTIAttributesDescription.h"
#include "ZOTJubUsrAny.h"

// Gives an object one parameter for each attribute its type describes, and lets a host add
// extension types later. The constructor and AddExtension both go through AddAttributesOf, which
// fills attributes_. GetValue and SetValue find a parameter there by name, so reads and writes
// meet in the same parameter objects.
ZOT_DEFINE_CLASS(ZOTJubAttributeParm, ZOTMetaClass::Implementation, ZOTJubParm::MetaObject(), "ZOTNull",
                 "ZOTParmCore")
ZOT_DEFINE_CLASS(ZOTJubHostInstance, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull",
                 "ZOTParmCore")

// ---- attribute parameters -----------------------------------------------------------------------

ZOTJubAttributeParm::ZOTJubAttributeParm(const ZOTIJubType_var& type, const ZOTUnicodeString& name)
    : ZOTJubParm(type, name) {
  SetVolatile(false);
}


// ---- host instances -----------------------------------------------------------------------------

ZOTJubHostInstance::ZOTJubHostInstance(const ZOTUnicodeString& name, const ZOTIType_var& type, AttributeMaker maker)
    : name_(name), type_(type), maker_(maker) {
  AddAttributesOf(type_);
}

void ZOTJubHostInstance::AddAttributesOf(const ZOTIType_var& type) {
  ZOTIAttributesDescription_var description(type);
  ZOTListValZOTAttributeInfos described;
  if (description) description->List(&described, 1);
  for (const ZOTAttributeInfos& infos : described) {
    // The first description of a name wins: a name repeated within one type or by a later
    // extension gets no second parameter, and a value already set stays.
    if (Attribute(infos.name)) continue;
    ZOTIJubParm_var made = maker_ ? maker_(infos) : nullptr;
    if (!made) made = ZOTIJubParm_var(ZOTMakeNew<ZOTJubAttributeParm>(infos.type, infos.name).get());
    attributes_.push_back(made);
  }
}

HRESULT ZOTJubHostInstance::AddExtension(const ZOTIType_var& extension) {
  if (!extension) return E_FAIL;
  if (IsSupporting(extension)) return S_FALSE;
  extensions_.push_back(extension);
  AddAttributesOf(extension);
  return S_OK;
}

HRESULT ZOTJubHostInstance::ListSupportedTypes(std::vector<ZOTIType_var>& types) {
  if (type_) types.push_back(type_);
  types.insert(types.end(), extensions_.begin(), extensions_.end());
  return S_OK;
}

ZOTIJubParm_var ZOTJubHostInstance::Attribute(const ZOTUnicodeString& name) const {
  for (const ZOTIJubParm_var& attribute : attributes_)
    if (attribute->Name() == name) return attribute;
  return nullptr;
}

ZOTIValue_var ZOTJubHostInstance::GetValue(const ZOTUnicodeString& name) {
  ZOTIJubParm_var attribute = Attribute(name);
  return ZOTIValue_var(attribute);
}

HRESULT ZOTJubHostInstance::SetValue(const ZOTUnicodeString& name, const ZOTIValue_var& value) {
  ZOTIJubParm_var attribute = Attribute(name);
  if (!attribute) return E_FAIL;
  // A parameter hands over its value (unset for an unset one); a value of the language itself.
  const ZOTIJubParm_var parm(value);
  const ZOTIJubInst_var given = parm ? parm->Value() : ZOTIJubInst_var(value);
  // Neither a parameter nor a value of the language, null included: the attribute keeps what it
  // had.
  if (!parm && !given) return E_FAIL;
  // Only an unset parameter gets this far without a value, so assigning from it clears the
  // attribute.
  if (!given) {
    attribute->Unset();
    return S_OK;
  }
  // A value that does not meet the attribute's type is refused rather than dropped silently.
  const ZOTIJubType_var type = attribute->Type();
  // An attribute without a type skips this test and takes the value as it comes. A refusal happens
  // before Valuate, so the old value survives it.
  if (type && !ZOTJubUsrAny::Convert(type, given)) return E_FAIL;
  attribute->Valuate(given);
  return S_OK;
}
