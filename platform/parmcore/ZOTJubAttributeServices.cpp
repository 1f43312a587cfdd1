// The services around the attributes of instances: owners, read-only status, checked writes;
// the typing rules that protect attributes.
#include "ZOTJubSharedServices.h"
#include "ZOTJubTypeProtectedServices.h"

#include "ZOTJubType.h"
#include "ZOTParmManipulator.h"
#include "ZOTJubUsrAny.h"
#include "ZOTParmDictionary.h"
#include "ZOTSysSetting.h"

#include <map>

// The conversion to an instance gives null for an object that isn't one, and the answer is then
// null too.
ZOTIInstance_var ZOTJubSharedServices::GetOwner(const ZOTBaseUnknown_var& object) {
  const ZOTIInstance_var instance(object);
  return instance ? instance->GetOwner() : nullptr;
}

// Reads back the user access that MarkParmAsAttributeReadOnly sets; a null attribute counts as not
// read-only.
int ZOTJubSharedServices::ReadParmAsAttributeReadOnlyStatus(const ZOTIJubParm_var& attribute) {
  return attribute && attribute->UserAccess() == ZOTIJubParm::ReadOnly ? 1 : 0;
}

void ZOTJubSharedServices::MarkParmAsAttributeReadOnly(const ZOTIJubParm_var& attribute) {
  if (attribute) attribute->SetUserAccess(ZOTIJubParm::ReadOnly);
}

// Converts the given value to the attribute's type, checks it against the range and only then
// writes it, so a refused value leaves the attribute as it was. An unset value answers S_OK
// without writing anything, hence S_OK alone doesn't prove that the attribute changed.
HRESULT ZOTJubSharedServices::ValuatesAttributeValueWihRange(const ZOTIJubParm_var& attribute,
                                                             const ZOTIJubParm_var& value, int) {
  if (!attribute || !value) return E_FAIL;
  const ZOTIJubInst_var given = value->IsSet() ? value->Value() : nullptr;
  if (!given) return S_OK;
  const ZOTIJubType_var type = attribute->Type();
  // An attribute without a type takes the value as given.
  const ZOTIJubInst_var converted = type ? ZOTJubUsrAny::Convert(type, given) : given;
  if (!converted) return E_FAIL;
  ZOTJub::Boolean hasInferior = ZOTJub::False, hasSuperior = ZOTJub::False;
  double inferior = 0, superior = 0;
  attribute->GetRange(hasInferior, inferior, hasSuperior, superior);
  const ZOTJubValueKind kind = converted->Kind();
  // Only these kinds are held to the range; a value of another kind is written without that check.
  const bool number = kind == ZOTJubValueKind::Integer || kind == ZOTJubValueKind::Real ||
                      kind == ZOTJubValueKind::Dimension;
  if (number) {
    const double real = ZOTParmStoredUnits::ToStored(type, converted->AsReal());   // the range's units
    // The limits themselves are allowed: with a range of 0 to 10, 10 passes and 10.5 is refused.
    if ((hasInferior && real < inferior) || (hasSuperior && real > superior)) return E_FAIL;
  }
  attribute->Valuate(converted);
  return S_OK;
}

// ---- typing rules ---------------------------------------------------------------------------------

namespace {
bool& NewTypingTraces() {
  static bool active = false;
  return active;
}

// The code is emptied first and filled only after both checks, so a false answer comes with an
// empty code. The length must be exactly three characters: "ABC" is accepted, "AB" and "ABCD" are
// not.
bool ReadCode(const char* attribute, ZOTUnicodeString& code) {
  code = ZOTUnicodeString();
  ZOTUnicodeString read;
  // Comparing with S_OK makes other success codes, such as S_FALSE, count as no setting.
  if (ZOTSysSettingRepository::GetRepository("ProtectedAttributes")->ReadSetting(attribute, &read) != S_OK)
    return false;
  if (read.GetLengthInChar() != 3) return false;
  code = read;
  return true;
}
}  // namespace

// A discipline listed on any ancestor counts for the type as well. S_FALSE means that it is listed
// nowhere on the chain, E_FAIL that the type has no implementation to look at; since S_FALSE
// passes SUCCEEDED, callers must compare with S_OK.
HRESULT ZOTJubTypeProtectedServices::DisciplineCompatible(const ZOTIType_var& type, const ZOTUnicodeString& discipline,
                                                          int) {
  const ZOTJubTypeImpl* impl = ZOTJubAsTypeImpl(type.get());
  if (!impl) return E_FAIL;
  for (const ZOTJubTypeImpl* t = impl; t; t = t->Parent())
    for (const ZOTUnicodeString& listed : t->Disciplines())
      if (listed == discipline) return S_OK;
  return S_FALSE;
}

bool ZOTJubTypeProtectedServices::NewTypingTracesActive() { return NewTypingTraces(); }
void ZOTJubTypeProtectedServices::SetNewTypingTracesActive(bool active) { NewTypingTraces() = active; }
bool ZOTJubTypeProtectedServices::AuthorityControlCode(ZOTUnicodeString& code) {
  return ReadCode("AuthorityControlCode", code);
}
bool ZOTJubTypeProtectedServices::PolicyCode(ZOTUnicodeString& code) { return ReadCode("PolicyCode", code); }
namespace {
// The properties by type name, then key.
std::map<ZOTUnicodeString, std::map<ZOTUnicodeString, ZOTUnicodeString>>& Properties() {
  // The map is allocated once and not deleted, so it can still be used by code that runs while
  // static objects are destroyed at exit.
  static auto* properties = new std::map<ZOTUnicodeString, std::map<ZOTUnicodeString, ZOTUnicodeString>>;
  return *properties;
}
}  // namespace

// Setting the same key again replaces its text. Entries are kept by type name, so types with equal
// names share them.
void ZOTJubTypeProtectedServices::SetDynamicProperty(const ZOTUnicodeString& typeName, const ZOTUnicodeString& key,
                                                     const ZOTUnicodeString& text) {
  Properties()[typeName][key] = text;
}

// Walks from the type up through its parents and stops at the first that holds the key, so a
// type's own property hides an inherited one. If A derives from B and both hold the key, A's text
// is returned with A as holder. On failure value and holder are both null.
HRESULT ZOTJubTypeProtectedServices::LocateDynamicPropertyWithInheritance(const ZOTIType_var& type,
                                                                         const ZOTUnicodeString& key,
                                                                         ZOTIValue_var& value, ZOTIType_var& holder) {
  value = nullptr;
  holder = nullptr;
  ZOTIType_var current = type;
  // The bound also ends the walk if the parents form a cycle.
  for (int depth = 0; current && depth < 256; ++depth) {   // a chain of parents is never that long
    const auto found = Properties().find(current->Name());
    if (found != Properties().end())
      if (const auto text = found->second.find(key); text != found->second.end()) {
        // A new string value named after the key is made for each look-up.
        value = ZOTIValue_var(ZOTParmDictionary::GetVolatileFactory()->CreateString(key, text->second));
        holder = current;
        return S_OK;
      }
    ZOTIType_var parent;
    // A failed call ends the search; a success with a null parent ends it through the loop's
    // condition.
    if (FAILED(current->GetSuperType(parent))) break;
    current = parent;
  }
  return E_FAIL;
}

HRESULT ZOTJubTypeProtectedServices::ReadDynamicPropertyWithInheritance(const ZOTIType_var& type,
                                                                       const ZOTUnicodeString& key,
                                                                       ZOTIValue_var& value) {
  ZOTIType_var holder;
  return LocateDynamicPropertyWithInheritance(type, key, value, holder);
}

// The map is emptied, not replaced, so the pointer held by Properties() stays valid.
void ZOTJubTypeProtectedServices::ResetForTests() {
  NewTypingTraces() = false;
  Properties().clear();
}
