// The parameter dictionary: predefined type constants, look-ups, function creation.
#include "ZOTParmDictionary.h"

#include "ZOTJubContext.h"
#include "ZOTJubDictionary.h"
#include "ZOTJubMKSUnit.h"
#include "ZOTJubTypeDictionary.h"
#include "ZOTJubUsrFactory.h"

// Names the predefined types and gives process-wide access to types, units, function signatures,
// factories and installed services. The constants hold just an id and are initialised at compile
// time, so other units' static initialisers may use them. Look-ups go to the type dictionary
// current at the time of the call. Function signatures, arguments and events are made by an
// installed provider, and the create calls return null until there is one. Provider, setup
// services, engine registration and model services sit in function-local statics, each starting
// out null.
const ZOTJubTypeConstant ZOTParmDictionary::BooleanType{ZOTJubPredefBoolean};
const ZOTJubTypeConstant ZOTParmDictionary::IntegerType{ZOTJubPredefInteger};
const ZOTJubTypeConstant ZOTParmDictionary::RealType{ZOTJubPredefReal};
const ZOTJubTypeConstant ZOTParmDictionary::StringType{ZOTJubPredefString};
const ZOTJubTypeConstant ZOTParmDictionary::VoidType{ZOTJubPredefVoid};
const ZOTJubTypeConstant ZOTParmDictionary::FeatureType{ZOTJubPredefFeature};
const ZOTJubTypeConstant ZOTParmDictionary::ListType{ZOTJubPredefList};
const ZOTJubTypeConstant ZOTParmDictionary::EnumType{ZOTJubPredefEnum};
const ZOTJubTypeConstant ZOTParmDictionary::LengthType{ZOTJubPredefLength};
const ZOTJubTypeConstant ZOTParmDictionary::AngleType{ZOTJubPredefAngle};
const ZOTJubTypeConstant ZOTParmDictionary::DimensionType{ZOTJubPredefDimension};
const ZOTJubTypeConstant ZOTParmDictionary::DateType{ZOTJubPredefDate};
const ZOTJubTypeConstant ZOTParmDictionary::TimeType{ZOTJubPredefTime};
const ZOTJubTypeConstant ZOTParmDictionary::MassType{ZOTJubPredefMass};
const ZOTJubTypeConstant ZOTParmDictionary::AreaType{ZOTJubPredefArea};
const ZOTJubTypeConstant ZOTParmDictionary::VolumeType{ZOTJubPredefVolume};
const ZOTJubTypeConstant ZOTParmDictionary::LiteralType{ZOTJubPredefLiteral};
const ZOTJubTypeConstant ZOTParmDictionary::MagnitudeType{ZOTJubPredefMagnitude};
const ZOTJubTypeConstant ZOTParmDictionary::TypeType{ZOTJubPredefType};
const ZOTJubTypeConstant ZOTParmDictionary::MatrixType{ZOTJubPredefMatrix};
const ZOTJubTypeConstant ZOTParmDictionary::VectorType{ZOTJubPredefVector};
const ZOTJubTypeConstant ZOTParmDictionary::BaseConceptType{ZOTJubPredefBaseConcept};

// The slow path of get(), taken when the kept generation differs from the current one or no type
// is kept. Example: generation 4 is read, and the look-up makes a dictionary that moves the slot
// to 5; the entry is stored with 4, so the next get() sees a mismatch and asks again.
ZOTIJubType* ZOTJubTypeConstant::Find() const {
  // The generation is read first: a dictionary made while the type is looked up leaves the kept
  // type stale at once, never current.
  const unsigned generation = ZOTJubTypeGenerationSlot();
  ZOTIJubType* type = ZOTJubTypeDictionary::Current()->Predefined(id_);
  Found& found = found_[id_];
  found.type.store(type, std::memory_order_relaxed);
  // Must follow the store of the type. The release here pairs with the acquire in get(), so a
  // reader that sees this generation also sees the type stored before it; in reverse order it
  // could pair the new generation with an old type.
  found.generation.store(generation, std::memory_order_release);
  return type;
}


namespace {
// A plain pointer that is never deleted here: whoever installs the provider owns it and must keep
// it alive until another or null is set.
ZOTJubFunctionProvider*& Provider() {
  static ZOTJubFunctionProvider* provider = nullptr;
  return provider;
}
}  // namespace

ZOTParmDictionary* ZOTParmDictionary::GetParmDictionary() {
  static ZOTParmDictionary dictionary;
  return &dictionary;
}

ZOTIJubType_var ZOTParmDictionary::GetPredefinedType(ZOTJubPredefinedType id) {
  // The enumeration is int-based, so a cast can bring in a number outside the table;
  // ZOTJubPredefCount is the first one refused at the upper end.
  if (id < 0 || id >= ZOTJubPredefCount) return nullptr;
  return ZOTIJubType_var(ZOTJubTypeDictionary::Current()->Predefined(id));
}

ZOTIJubType_var ZOTParmDictionary::FindType(const ZOTUnicodeString& name) const {
  // Asks the current dictionary on each call and keeps nothing, so a type added a moment ago is
  // found.
  return ZOTIJubType_var(ZOTJubTypeDictionary::Current()->Find(name));
}

std::vector<ZOTIJubMagnitude_var> ZOTParmDictionary::ListMagnitudes() const {
  std::vector<ZOTIJubMagnitude_var> list;
  // Goes through all types and keeps those whose class is a magnitude, in the order the dictionary
  // holds them.
  for (const ZOTJubTypeImpl_var& t : ZOTJubTypeDictionary::Current()->Types())
    if (auto* m = dynamic_cast<ZOTJubMagnitudeType*>(t.get())) list.emplace_back(m);
  return list;
}

ZOTIJubUnit_var ZOTParmDictionary::FindUnit(const ZOTUnicodeString& name, ZOTIJubMagnitude_var* magnitude) const {
  // The output is optional and cleared before the search, so an unknown unit cannot leave an
  // earlier magnitude in the caller's handle.
  if (magnitude) *magnitude = nullptr;
  ZOTJubMKSUnit_var unit = ZOTJubMKSUnit::FindNamed(name);
  if (unit.IsNull()) return nullptr;
  if (magnitude) *magnitude = unit->GetMagnitude();
  return ZOTIJubUnit_var(unit.get());
}

ZOTIJubType_var ZOTParmDictionary::AddType(const ZOTIJubType_var& type) {
  // The answer may be a different object from the one passed in, when the name was taken; callers
  // should go on with the returned type.
  return ZOTIJubType_var(ZOTJubTypeDictionary::Current()->Add(ZOTJubAsTypeImpl(type.get())));
}

ZOTIJubParmFactory_var ZOTParmDictionary::GetVolatileFactory() {
  return ZOTIJubParmFactory_var(ZOTJubVolatileParmFactory::Instance());
}

void ZOTParmDictionary::SetFunctionProvider(ZOTJubFunctionProvider* provider) { Provider() = provider; }
ZOTJubFunctionProvider* ZOTParmDictionary::GetFunctionProvider() { return Provider(); }

ZOTBaseUnknown_var ZOTParmDictionary::CreateFunction(const ZOTUnicodeString& name, const ZOTIJubType_var& resultType,
                                                     BuiltinEvaluationFunction evaluate, BuiltinMagnitudeCheck check,
                                                     int notation) {
  // The provider gets the arguments unchanged; the result type is not tested here.
  if (!Provider()) return nullptr;
  return Provider()->CreateFunction(name, resultType, evaluate, check, notation);
}

ZOTBaseUnknown_var ZOTParmDictionary::CreateFunction(const ZOTUnicodeString& name,
                                                     const ZOTUnicodeString& resultTypeName,
                                                     BuiltinEvaluationFunction evaluate, BuiltinMagnitudeCheck check,
                                                     int notation) {
  // Resolves the name to a type and then joins the overload above. Null can thus mean an unknown
  // type name or an absent provider.
  ZOTIJubType_var type = GetParmDictionary()->FindType(resultTypeName);
  if (type.IsNull()) return nullptr;
  return CreateFunction(name, type, evaluate, check, notation);
}

ZOTBaseUnknown_var ZOTParmDictionary::CreateArg(const ZOTUnicodeString& name, const ZOTIJubType_var& type, int mode) {
  // An argument without a type is refused before the provider is asked.
  if (!Provider() || type.IsNull()) return nullptr;
  return Provider()->CreateArg(name, type, mode);
}

ZOTBaseUnknown_var ZOTParmDictionary::CreateEvent(const ZOTUnicodeString& name) {
  if (!Provider()) return nullptr;
  return Provider()->CreateEvent(name);
}

namespace {
// A function-local static, so services can be installed from another unit's static initialiser.
ZOTISetupDataGlobalFunctions_var& SetupData() {
  static ZOTISetupDataGlobalFunctions_var services;
  return services;
}
}  // namespace

ZOTISetupDataGlobalFunctions_var ZOTParmDictionary::GetSetupDataGlobalFunctions() { return SetupData(); }

void ZOTParmDictionary::SetSetupDataGlobalFunctions(const ZOTISetupDataGlobalFunctions_var& services) {
  SetupData() = services;
}

void ZOTParmDictionary::ResetForTests() {
  // Constants look their type up again after this, but a plain pointer taken from get() earlier
  // still names a type of the previous dictionary and must not be kept across a reset. The
  // services installed through the statics here are not cleared by this method.
  ZOTJubTypeDictionary::Reset();
  ZOTJubDictionary::ResetForTests();
}

// Global accessors of the language platform.
ZOTParmDictionary* ZOTJubGlobalFunctions::GetParmDictionary() { return ZOTParmDictionary::GetParmDictionary(); }
ZOTIJubParmFactory_var ZOTJubGlobalFunctions::GetVolatileFactory() { return ZOTParmDictionary::GetVolatileFactory(); }
namespace {
// Null until the engine sets it; the accessors below work without it and then skip the
// registration call.
ZOTJubGlobalFunctions::EngineRegistration& Registration() {
  static ZOTJubGlobalFunctions::EngineRegistration registration = nullptr;
  return registration;
}
// The engine's factories are extensions of the user-factory component: their rows must be in the
// registry before the component is asked for them.
ZOTBaseUnknown_var UserFactoryComponent() {
  // Runs on each request, not just the first, so the registration function must bear being called
  // repeatedly.
  if (ZOTJubGlobalFunctions::EngineRegistration registration = Registration()) registration();
  return ZOTBaseUnknown_var(ZOTJubVolatileParmFactory::Instance());
}
}  // namespace
void ZOTJubGlobalFunctions::SetEngineRegistration(EngineRegistration registration) { Registration() = registration; }
// This accessor and the two after it return the same component; they differ in name only, and the
// caller asks the component for the interface it needs.
ZOTBaseUnknown_var ZOTJubGlobalFunctions::GetVolatileExpressionFactory() { return UserFactoryComponent(); }
ZOTBaseUnknown_var ZOTJubGlobalFunctions::GetFunctionFactory() { return UserFactoryComponent(); }
ZOTBaseUnknown_var ZOTJubGlobalFunctions::GetErrorManager() { return UserFactoryComponent(); }
namespace {
// Held as a general handle, so this unit needs no knowledge of the model services' interface;
// users convert it themselves.
ZOTBaseUnknown_var& ModelServices() {
  static ZOTBaseUnknown_var services;
  return services;
}
}  // namespace
ZOTBaseUnknown_var ZOTJubGlobalFunctions::GetModelServices() { return ModelServices(); }
void ZOTJubGlobalFunctions::SetModelServices(const ZOTBaseUnknown_var& services) { ModelServices() = services; }

ZOTITypeDictionary_var ZOTGlobalFunctions::GetTypeDictionary() {
  // The handle is for the dictionary of this moment; after a reset it must be fetched again.
  return ZOTITypeDictionary_var(ZOTJubTypeDictionary::Current());
}

ZOTJub::Boolean ZOTJubStandardCheckMagnitude(ZOTListValZOTBaseUnknown_var*, const ZOTIJubParm_var& result,
                                             const ZOTJubEvalContext*) {
  ZOTIJubMKS_var mks(result);
  // A result that carries no unit, or a null one, passes through untouched, and the answer is
  // still true.
  if (!mks.IsNull()) mks->SetMKS(nullptr);
  return ZOTJub::True;
}
