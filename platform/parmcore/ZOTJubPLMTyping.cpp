// The PLM typing over the marks of types.
#include "ZOTJubPLMTyping.h"

#include "ZOTJubTypeDictionary.h"
#include "ZOTJubTypeProtectedServices.h"

namespace {
// Answers typing questions from the PLM marks on a type's implementation, and filters an object's
// supported types by them. Type queries reach the marks through Marks, and Known turns type names
// stored in marks into types when asked. Object queries get the type through ZOTIInstance first.
// The typing version and the new typing switch sit in one state shared by the whole process, which
// the queries on types and objects do not consult.
struct TypingState {
  int version = 2;
  bool newTyping = true;
};
// The static is built on first use, so a call made while other statics are still being initialised
// finds it ready.
TypingState& State() {
  static TypingState state;
  return state;
}

// The pointer leads into the type's implementation and is good only while that type lives. It is
// null for a null type or one not backed by ZOTJubTypeImpl, so callers test it before reading.
const ZOTJubPLMMarks* Marks(const ZOTBaseUnknown* type) {
  const ZOTJubTypeImpl* impl = ZOTJubAsTypeImpl(type);
  return impl ? &impl->PLMMarks() : nullptr;
}

ZOTIType_var Known(const ZOTUnicodeString& name) {
  return ZOTIType_var(static_cast<ZOTIType*>(ZOTJubTypeDictionary::Current()->Find(name)));
}

// The supported types of object beside its main type that are extensions of kind.
HRESULT ListExtensions(const ZOTBaseUnknown_var& object, ZOTJubPLMMarks::ExtensionKind kind,
                       std::vector<ZOTIType_var>& types) {
  const ZOTIInstance_var instance(object);
  if (!instance) return E_FAIL;
  std::vector<ZOTIType_var> supported;
  instance->ListSupportedTypes(supported);
  const ZOTIType_var main = instance->Type();
  for (const ZOTIType_var& type : supported) {
    // Types are compared through GetImpl(1) because two handles may reach one type by different
    // interfaces. The main type is left out even if its own marks carry the requested kind.
    if (main && type && type->GetImpl(1) == main->GetImpl(1)) continue;
    // Matches are appended, and whatever the caller already has in types stays.
    if (const ZOTJubPLMMarks* marks = Marks(type.get()); marks && marks->extension == kind) types.push_back(type);
  }
  return S_OK;
}
}  // namespace

// ---- questions on types ---------------------------------------------------------------------------

HRESULT ZOTJubTypeProtectedServices::IsAPLMType(const ZOTIType_var& type) {
  if (!type) return E_FAIL;
  const ZOTJubPLMMarks* marks = Marks(type.get());
  // S_FALSE is a success code as well, so callers must compare with S_OK, as IsAPLMObject does;
  // SUCCEEDED would accept both answers.
  return marks && marks->plm ? S_OK : S_FALSE;
}

// Looks at the type's own marks only, without climbing to its parents as FindFirstDiscipline does.
// On failure the caller's text is left untouched.
HRESULT ZOTJubTypeProtectedServices::GetDisciplineAttribute(const ZOTIType_var& type, ZOTUnicodeString& discipline) {
  const ZOTJubPLMMarks* marks = Marks(type.get());
  if (!marks || marks->discipline.IsEmpty()) return E_FAIL;
  discipline = marks->discipline;
  return S_OK;
}

HRESULT ZOTJubTypeProtectedServices::IsADiscipline(const ZOTIType_var& type, bool& subDiscipline) {
  subDiscipline = false;
  const ZOTJubPLMMarks* marks = Marks(type.get());
  // The discipline text decides: a type with the subDiscipline mark but no text fails, and the
  // caller reads false.
  if (!marks || marks->discipline.IsEmpty()) return E_FAIL;
  subDiscipline = marks->subDiscipline;
  return S_OK;
}

HRESULT ZOTJubTypeProtectedServices::FindFirstModelerType(const ZOTIType_var& type, ZOTIType_var& modeler) {
  const ZOTJubPLMMarks* marks = Marks(type.get());
  // A type without a modeler name and a name that Known cannot resolve both end as null and
  // E_FAIL.
  modeler = marks && !marks->modelerType.IsEmpty() ? Known(marks->modelerType) : nullptr;
  return modeler ? S_OK : E_FAIL;
}

bool ZOTJubTypeServices::NeedToValuateDisciplineAttribute(const ZOTIType_var& type) {
  const ZOTJubPLMMarks* marks = Marks(type.get());
  return marks && !marks->discipline.IsEmpty();
}

HRESULT ZOTJubTypeServices::FindFirstDiscipline(const ZOTIType_var& type, ZOTIType_var& discipline) {
  discipline = nullptr;
  // The search starts at the type itself and the nearest mark wins: if both a parent and a
  // grandparent have a discipline, the parent is returned.
  for (const ZOTJubTypeImpl* t = ZOTJubAsTypeImpl(type.get()); t; t = t->Parent())
    if (!t->PLMMarks().discipline.IsEmpty()) {
      // Parent hands out const types while the handle takes a non-const one; the cast serves that
      // conversion and nothing is modified here.
      discipline = ZOTIType_var(static_cast<ZOTIType*>(const_cast<ZOTJubTypeImpl*>(t)));
      return S_OK;
    }
  return E_FAIL;
}

HRESULT ZOTJubTypeServices::RelatedExtensions(const ZOTIType_var& type, std::vector<ZOTIType_var>& related) {
  const ZOTJubPLMMarks* marks = Marks(type.get());
  if (!marks) return E_FAIL;
  // A name that Known cannot resolve is skipped and the answer is still S_OK, so related may gain
  // fewer entries than the marks list.
  for (const ZOTUnicodeString& name : marks->related)
    if (ZOTIType_var found = Known(name)) related.push_back(found);
  return S_OK;
}

HRESULT ZOTJubTypeProtectedServices::GetAbstractStatus(const ZOTIType_var& type, int& abstract) {
  abstract = 0;
  return type ? S_OK : E_FAIL;
}

HRESULT ZOTJubTypeProtectedServices::FindFirstVNDType(const ZOTIType_var& type, ZOTIType_var& vnd) {
  vnd = nullptr;
  // Climbs through the type interface, so a type without marks is passed over and the search goes
  // on above it. A null type skips the loop and gives E_FAIL.
  for (ZOTIType_var t = type; t; t = ZOTJubTypeServices::RetrieveRealSuperType(t))
    if (const ZOTJubPLMMarks* marks = Marks(t.get()); marks && marks->delivered) {
      vnd = t;
      return S_OK;
    }
  return E_FAIL;
}

HRESULT ZOTJubTypeProtectedServices::IsACustomerExtension(const ZOTIType_var& type, bool& customer) {
  const ZOTJubPLMMarks* marks = Marks(type.get());
  // Written before the outcome is known, so the caller reads false when the type has no marks.
  customer = marks && marks->extension == ZOTJubPLMMarks::Customer;
  return marks ? S_OK : E_FAIL;
}

HRESULT ZOTJubTypeProtectedServices::RetrieveKnowledgeType(const ZOTUnicodeString&) { return S_OK; }

int ZOTJubTypeServices::GetNature(const ZOTIType_var& type) {
  const ZOTJubPLMMarks* marks = Marks(type.get());
  return marks ? marks->nature : 0;
}

int ZOTJubTypeServices::RetrieveInstantiationTypes(const ZOTIType_var&, ZOTIType_var& instantiation,
                                                   std::vector<ZOTIType_var>&, ZOTIType_var& other) {
  instantiation = nullptr;
  other = nullptr;
  return 1;
}

int ZOTJubTypeServices::TypingVersion() { return State().version; }
void ZOTJubTypeServices::SetTypingVersion(int version) { State().version = version; }
bool ZOTJubTypeServices::IsNewTypingOn() { return State().newTyping; }
void ZOTJubTypeServices::SetNewTyping(bool on) { State().newTyping = on; }
// Assigning a fresh TypingState brings back its defaults, version 2 and new typing on.
void ZOTJubTypeServices::ResetForTests() { State() = TypingState(); }

// ---- objects ------------------------------------------------------------------------------------

ZOTIType_var ZOTJubObjectTypeAccessServices::GetObjectTypeInV1(const ZOTBaseUnknown_var& object) {
  const ZOTIInstance_var instance(object);
  return instance ? instance->Type() : nullptr;
}

// Does not follow SetTypingVersion: an object answers 1 whatever version is set, and null answers
// 0.
int ZOTJubObjectTypeAccessServices::GetTypingVersion(const ZOTBaseUnknown_var& object) { return object ? 1 : 0; }

HRESULT ZOTJubObjectTypeAccessServices::ListDeploymentExtensions(const ZOTBaseUnknown_var& object,
                                                                 std::vector<ZOTIType_var>& types) {
  return ListExtensions(object, ZOTJubPLMMarks::Deployment, types);
}
HRESULT ZOTJubObjectTypeAccessServices::ListApplicativeExtensionTypes(const ZOTBaseUnknown_var& object,
                                                                      std::vector<ZOTIType_var>& types) {
  return ListExtensions(object, ZOTJubPLMMarks::Applicative, types);
}
HRESULT ZOTJubObjectTypeAccessServices::ListCustomerExtensions(const ZOTBaseUnknown_var& object,
                                                               std::vector<ZOTIType_var>& types) {
  return ListExtensions(object, ZOTJubPLMMarks::Customer, types);
}

HRESULT ZOTJubObjectTypeAccessServices::DoesObjectSupportsType(const ZOTBaseUnknown_var& object,
                                                               const ZOTIType_var& type) {
  const ZOTIInstance_var instance(object);
  // E_FAIL means the question could not be put, which callers can tell from S_FALSE, the answer
  // for a type that is not supported.
  if (!instance || !type) return E_FAIL;
  return instance->IsSupporting(type) ? S_OK : S_FALSE;
}

HRESULT ZOTJubObjectTypeAccessProtectedServices::IsAPLMObject(const ZOTBaseUnknown_var& object) {
  if (!object) return E_FAIL;
  const ZOTIType_var type = ZOTJubObjectTypeAccessServices::GetObjectTypeInV1(object);
  // An object without a type to ask about answers S_FALSE; E_FAIL is kept for a null object.
  return type && ZOTJubTypeProtectedServices::IsAPLMType(type) == S_OK ? S_OK : S_FALSE;
}

ZOTIType_var ZOTJubObjectTypeAccessProtectedServices::GetPrimaryType(const ZOTBaseUnknown_var& object) {
  return ZOTJubObjectTypeAccessServices::GetObjectTypeInV1(object);
}

ZOTIType_var ZOTJubObjectTypeAccessProtectedServices::GetFirstVNDType(const ZOTBaseUnknown_var& object) {
  // Without a delivered type above it, an object's main type is its modeler's own.
  const ZOTIType_var primary = GetPrimaryType(object);
  ZOTIType_var vnd;
  // With no main type the search fails too, and the null primary is returned.
  if (SUCCEEDED(ZOTJubTypeProtectedServices::FindFirstVNDType(primary, vnd))) return vnd;
  return primary;
}

// ---- attributes of PLM types ----------------------------------------------------------------------

HRESULT ZOTJubPLMTypeAttrPrivateServices::FindAttributes(int, const ZOTIType_var& type, const ZOTUnicodeString& name,
                                                         ZOTListValZOTAttributeInfos& list, int, int, bool, int, int,
                                                         int) {
  const ZOTIAttributesDescription_var description(type);
  if (!description) return E_FAIL;
  // Collecting into a separate list first means a failing List leaves the caller's list as it was.
  ZOTListValZOTAttributeInfos all;
  if (FAILED(description->List(&all, 1))) return E_FAIL;
  // An empty name takes every attribute. Repeated names are all appended, unlike in InspectObject,
  // and finding no match is still S_OK.
  for (const ZOTAttributeInfos& infos : all)
    if (name.IsEmpty() || infos.name == name) list.push_back(infos);
  return S_OK;
}
