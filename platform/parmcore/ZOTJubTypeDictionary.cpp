// The type dictionary: predefined types, types by name, packages.
#include "ZOTJubTypeDictionary.h"

#include "ZOTJubDescribedType.h"
#include "ZOTJubMKSUnit.h"

#include <algorithm>

// Keeps one registry of types under their names and a second one of packages that group types and
// signatures. Building a dictionary fills the predefined slots, and from then on new types come in
// through CreateType; both ways end in Add, where the first type of a name wins. The name map and
// the creation-order list hold the references, so the raw pointers in the predefined slots and
// those Find answers last as long as the dictionary. Each package sits in a map, with its key in a
// separate list that remembers the order of first mention; the two must grow together.
ZOT_DEFINE_CLASS(ZOTJubTypeDictionary, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull",
                 "ZOTParmCore")

ZOTJubTypeDictionary* ZOTJubTypeDictionary::MakeCurrent() {
  ZOTVar<ZOTJubTypeDictionary>& slot = CurrentSlot();
  // The slot is filled only once the constructor has returned, so nothing the constructor calls
  // may ask for Current(): it would find the slot empty and start another dictionary.
  slot = ZOTMakeNew<ZOTJubTypeDictionary>();
  ++ZOTJubTypeGenerationSlot();
  return slot.get();
}

void ZOTJubTypeDictionary::Reset() {
  // Runs while the old dictionary is still the current one; after the next line the slot names the
  // fresh one.
  EnterHeldBack();
  CurrentSlot() = ZOTMakeNew<ZOTJubTypeDictionary>();
  // The destructor counts too, so a reset may move the generation by two: from 1 to 3 when the
  // slot held the last reference to the old dictionary. Holders should compare generations for
  // equality and not count resets by them.
  ++ZOTJubTypeGenerationSlot();
}

// The rows of the instanciation interfaces of types and of the dictionary (ZOTJubTypeInstanciation.cpp).
void ZOTJubRegisterTypeInstanciationRows();

ZOTJubTypeDictionary::ZOTJubTypeDictionary() {
  byName_.reserve(256);   // the predefined and the library's types, made before the first formula
  // Runs for each dictionary made, but the rows are tied to classes and not to an instance, so a
  // once flag lets only the first call enter them.
  ZOTJubRegisterTypeInstanciationRows();
  MakePredefined();
}

namespace {

ZOTITypeDictionaryDelegate_var& DelegateSlot() {
  static ZOTITypeDictionaryDelegate_var* delegate = new ZOTITypeDictionaryDelegate_var;   // objects may go at exit
  return *delegate;
}

// The answer of a dictionary for the delegate's interface: the delegate itself, with a reference.
ZOTBaseUnknown* AnswerDelegate(ZOTBaseUnknown*, ZOTBaseUnknown* impl, void** asInterface) {
  // The slot is read at each query, so a delegate replaced or removed later takes effect without
  // touching the registered row.
  ZOTITypeDictionaryDelegate* delegate = DelegateSlot().get();
  if (!delegate || !impl->IsAKindOf(ZOTJubTypeDictionary::MetaObject())) return nullptr;
  // This reference belongs to the caller that made the query; the slot keeps its own.
  delegate->AddRef();
  *asInterface = delegate;
  return delegate;
}

}  // namespace

void ZOTJubTypeDictionary::SetDelegate(const ZOTITypeDictionaryDelegate_var& delegate) {
  static bool entered = false;
  // The row is entered with the first delegate that is not null, and only once. A later null
  // leaves the row in place, and AnswerDelegate then answers null.
  if (delegate && !entered) {
    ZOTFillDictionary::RegisterInterface(IID_ZOTITypeDictionaryDelegate, ZOTITypeDictionaryDelegate::InterfaceName());
    ZOTFillDictionary::RegisterRow(MetaObject(), IID_ZOTITypeDictionaryDelegate, &AnswerDelegate,
                                   ZOTFillDictionary::BOA);
    entered = true;
  }
  DelegateSlot() = delegate;
}

ZOTITypeDictionaryDelegate_var ZOTJubTypeDictionary::Delegate() { return DelegateSlot(); }

ZOTJubTypeImpl* ZOTJubTypeDictionary::Make(ZOTJubPredefinedType id, const char* name, ZOTJubPredefinedType parent,
                                           ZOTJubValueKind kind) {
  // ZOTJubPredefCount is one past the last slot and stands for "no parent" here. Any other parent
  // must already be in its slot: an empty slot gives a null pointer, and the type would silently
  // become a root.
  ZOTJubTypeImpl* p = parent == ZOTJubPredefCount ? nullptr : predefined_[parent];
  ZOTJubTypeImpl_var t = ZOTMakeNew<ZOTJubTypeImpl>(ZOTUnicodeString(name), ZOTUnicodeString(name), p, kind, id);
  // The slot takes what Add answers, not t, because Add may keep an earlier type of the same name.
  // The slot holds no reference of its own.
  predefined_[id] = Add(t.get());
  return predefined_[id];
}

ZOTJubTypeImpl* ZOTJubTypeDictionary::MakeMagnitude(ZOTJubPredefinedType id, const char* name, int dimension,
                                                    int exponent, const char* ownUnit) {
  ZOTIJubMKSUnit_var base(ZOTJubMKSUnit::OnDimension(dimension, exponent).get());
  // The parent is read from the Dimension slot, so Dimension has to be made before the first
  // magnitude.
  ZOTVar<ZOTJubMagnitudeType> t = ZOTMakeNew<ZOTJubMagnitudeType>(ZOTUnicodeString(name),
                                                                   predefined_[ZOTJubPredefDimension], base,
                                                                   ZOTUnicodeString(ownUnit), id);
  predefined_[id] = Add(t.get());
  return predefined_[id];
}

// The order of the calls matters: each type comes after its parent, since Make and MakeMagnitude
// read the parent's slot at once. A new type goes below its parent's line.
void ZOTJubTypeDictionary::MakePredefined() {
  using K = ZOTJubValueKind;
  constexpr ZOTJubPredefinedType kRoot = ZOTJubPredefCount;
  Make(ZOTJubPredefObject, "ObjectType", kRoot, K::Object);
  Make(ZOTJubPredefAtom, "AtomType", ZOTJubPredefObject, K::None);
  Make(ZOTJubPredefLiteral, "Literal", ZOTJubPredefAtom, K::None);
  Make(ZOTJubPredefBoolean, "Boolean", ZOTJubPredefLiteral, K::Boolean);
  Make(ZOTJubPredefString, "String", ZOTJubPredefLiteral, K::String);
  Make(ZOTJubPredefDate, "Date", ZOTJubPredefLiteral, K::Date);
  Make(ZOTJubPredefEnum, "Enum", ZOTJubPredefLiteral, K::Enum);
  Make(ZOTJubPredefMagnitude, "Magnitude", ZOTJubPredefLiteral, K::None);
  Make(ZOTJubPredefReal, "Real", ZOTJubPredefLiteral, K::Real);
  Make(ZOTJubPredefInteger, "Integer", ZOTJubPredefReal, K::Integer);
  Make(ZOTJubPredefDimension, "Dimension", ZOTJubPredefReal, K::Dimension);
  // With Dimension as parent, the chain from here runs Length, Dimension, Real, Literal, AtomType,
  // ObjectType.
  MakeMagnitude(ZOTJubPredefLength, "Length", ZOTJubMKSLength, 1, "mm");
  MakeMagnitude(ZOTJubPredefAngle, "Angle", ZOTJubMKSAngle, 1, "deg");
  MakeMagnitude(ZOTJubPredefTime, "TIME", ZOTJubMKSTime, 1, "s");
  MakeMagnitude(ZOTJubPredefMass, "Mass", ZOTJubMKSMass, 1, "kg");
  // Area and Volume have no dimension of their own: they are the length dimension with exponent 2
  // and 3.
  MakeMagnitude(ZOTJubPredefArea, "Area", ZOTJubMKSLength, 2, "mm2");
  MakeMagnitude(ZOTJubPredefVolume, "Volume", ZOTJubMKSLength, 3, "mm3");
  Make(ZOTJubPredefFeature, "Feature", ZOTJubPredefObject, K::Object);
  Make(ZOTJubPredefList, "List", ZOTJubPredefFeature, K::List);
  Make(ZOTJubPredefType, "Type", ZOTJubPredefFeature, K::Object);
  Make(ZOTJubPredefMatrix, "Matrix", ZOTJubPredefFeature, K::Object);
  Make(ZOTJubPredefVector, "Vector", ZOTJubPredefFeature, K::Object);
  Make(ZOTJubPredefBaseConcept, "BaseConcept", ZOTJubPredefFeature, K::Object);
  Make(ZOTJubPredefUndefined, "UndefinedType", ZOTJubPredefObject, K::None);
  Make(ZOTJubPredefUndetermined, "UndeterminedType", ZOTJubPredefObject, K::None);
  Make(ZOTJubPredefDictionnary, "DictionnaryType", ZOTJubPredefObject, K::None);
  Make(ZOTJubPredefVoid, "Void", ZOTJubPredefObject, K::None);

  // TermType starts a second tree with no parent, so walking up from any type below it ends here
  // and does not reach ObjectType.
  Make(ZOTJubPredefTerm, "TermType", kRoot, K::None);
  Make(ZOTJubPredefFormalVar, "FormalVarType", ZOTJubPredefTerm, K::None);
  Make(ZOTJubPredefConstant, "ConstantType", ZOTJubPredefFormalVar, K::None);
  Make(ZOTJubPredefExpr, "ExprType", ZOTJubPredefTerm, K::None);
  Make(ZOTJubPredefFunctionnalExpr, "FunctionnalExprType", ZOTJubPredefExpr, K::None);
  Make(ZOTJubPredefClause, "ClauseType", ZOTJubPredefExpr, K::None);
  Make(ZOTJubPredefPredicate, "PredicateType", ZOTJubPredefExpr, K::None);
  Make(ZOTJubPredefInstruction, "InstructionType", ZOTJubPredefExpr, K::None);
  Make(ZOTJubPredefBlock, "BlockType", ZOTJubPredefInstruction, K::None);
  Make(ZOTJubPredefIfThenD, "IfThenDType", ZOTJubPredefInstruction, K::None);
  Make(ZOTJubPredefComposedInstr, "ComposedInstrType", ZOTJubPredefInstruction, K::None);
  Make(ZOTJubPredefCompound, "CompoundType", ZOTJubPredefInstruction, K::None);
  Make(ZOTJubPredefConstraint, "ConstraintType", ZOTJubPredefExpr, K::None);
  Make(ZOTJubPredefOptConstraintExp, "OptConstraintExpType", ZOTJubPredefConstraint, K::None);
  Make(ZOTJubPredefSetOfEquation, "SetOfEquationType", ZOTJubPredefExpr, K::None);
  Make(ZOTJubPredefJubAction, "JubActionType", ZOTJubPredefExpr, K::None);
  Make(ZOTJubPredefProgram, "ProgramType", ZOTJubPredefTerm, K::None);
  Make(ZOTJubPredefValuation, "ValuationType", ZOTJubPredefTerm, K::None);
  Make(ZOTJubPredefRelationExpFct, "RelationExpFctType", ZOTJubPredefValuation, K::None);
  Make(ZOTJubPredefRelationExpPg, "RelationExpPgType", ZOTJubPredefValuation, K::None);
  Make(ZOTJubPredefRelationExpCtr, "RelationExpCtrType", ZOTJubPredefValuation, K::None);
  Make(ZOTJubPredefSignature, "SignatureType", ZOTJubPredefTerm, K::None);
  Make(ZOTJubPredefFunction, "FunctionType", ZOTJubPredefSignature, K::None);
  Make(ZOTJubPredefMethod, "MethodType", ZOTJubPredefSignature, K::None);
  Make(ZOTJubPredefOperator, "OperatorType", ZOTJubPredefSignature, K::None);
}

// The key is the exact UTF-8 text, so case counts: "TIME" finds the predefined type, "Time" does
// not.
ZOTJubTypeImpl* ZOTJubTypeDictionary::Find(const ZOTUnicodeString& name) const {
  auto it = byName_.find(name.ConvertToUTF8());
  return it == byName_.end() ? nullptr : it->second.get();
}

ZOTJubTypeImpl* ZOTJubTypeDictionary::Add(ZOTJubTypeImpl* type) {
  if (!type) return nullptr;
  // One look-up of the name: a type of a name already known is that one.
  const auto [named, made] = byName_.try_emplace(type->Name().ConvertToUTF8(), type);
  // The type passed in is not kept in this case, so callers must go on with the answer and not
  // with their argument.
  if (!made) return named->second.get();
  // Only a type that is really new gets here, which keeps the list free of duplicates and in
  // creation order; the hash map has no order to offer.
  order_.push_back(named->second);
  return type;
}

HRESULT ZOTJubTypeDictionary::DeclarePackage(const ZOTUnicodeString& name, const std::vector<ZOTUnicodeString>& uses) {
  if (name.IsEmpty()) return E_INVALIDARG;
  const auto [declared, made] = packages_.try_emplace(name.ConvertToUTF8());
  // A package that exists keeps the uses it has; the new list is ignored.
  if (!made) return S_FALSE;
  declared->second.uses = uses;
  packageOrder_.push_back(declared->first);
  return S_OK;
}

HRESULT ZOTJubTypeDictionary::FindType(const ZOTUnicodeString& name, ZOTIType_var& type) {
  ZOTJubTypeImpl* t = Find(name);
  // Also clears the caller's handle when the name is unknown, so no earlier type stays in it
  // beside E_FAIL.
  type = t;
  return t ? S_OK : E_FAIL;
}

HRESULT ZOTJubTypeDictionary::CreateType(const ZOTUnicodeString& name, const ZOTUnicodeString& displayName,
                                         const ZOTIType_var& parent, ZOTIType_var& type,
                                         const ZOTBaseUnknown_var& attributes, ZOTJubInstantiateFunction instantiate) {
  // Cleared first so that each error return leaves it null. The caller must therefore not pass one
  // handle as both parent and type, since the parent would be lost here.
  type = nullptr;
  if (name.IsEmpty()) return E_INVALIDARG;
  // Only the name counts: the existing type keeps its parent, display name, attributes and
  // function, whatever this call passes. Asking for "Length" answers the predefined magnitude with
  // S_FALSE.
  if (ZOTJubTypeImpl* existing = Find(name)) {   // registered again, after a flush for example
    type = existing;
    return S_FALSE;
  }
  ZOTJubTypeImpl* p = ZOTJubAsTypeImpl(parent.get());
  // A null parent is allowed and makes a root type; a parent that is not a type of this platform
  // is refused rather than dropped.
  if (!parent.IsNull() && !p) return E_INVALIDARG;
  // A new type holds the values of its parent's kind (objects when it has no parent).
  ZOTJubValueKind kind = p ? p->ValueKind() : ZOTJubValueKind::Object;
  // Attribute descriptions make a described type, and so does a described parent: a subtype
  // describes what it inherits.
  ZOTVar<ZOTJubAttributeInfosList> described(attributes);
  ZOTJubTypeImpl_var t;
  // The list may be null here, when only the parent is described.
  if (described || ZOTJubDescribedType::From(p)) {
    t = ZOTMakeNew<ZOTJubDescribedType>(name, displayName, p, kind, described).get();
  } else {
    t = ZOTMakeNew<ZOTJubTypeImpl>(name, displayName, p, kind);
    // Attributes that are not a description list are just kept on the plain type; a described type
    // receives its list through the constructor instead.
    t->SetAttributes(attributes);
  }
  // Null is allowed: such a type does not answer ZOTIInstanciation. The parent's function is not
  // copied to it.
  t->SetInstantiate(instantiate);
  type = Add(t.get());
  return S_OK;
}

HRESULT ZOTJubTypeDictionary::CreateType(const ZOTUnicodeString& name, const ZOTUnicodeString& displayName,
                                         const ZOTIType_var& parent, ZOTIType_var& type, void*) {
  // The reserved argument is ignored. Without attributes the type is a plain one, unless its
  // parent is described.
  return CreateType(name, displayName, parent, type, nullptr, nullptr);
}

HRESULT ZOTJubTypeDictionary::AddTypeToPackage(const ZOTIType_var& type, const ZOTUnicodeString& package, int) {
  if (type.IsNull() || package.IsEmpty()) return E_INVALIDARG;
  const auto [named, made] = packages_.try_emplace(package.ConvertToUTF8());
  if (made) packageOrder_.push_back(named->first);   // a package named first here exists from now on
  Package& p = named->second;
  // Compares the objects themselves, not their names. The scan covers this package only, so one
  // type may belong to several.
  for (const ZOTIType_var& t : p.types)
    if (t.get() == type.get()) return S_FALSE;
  p.types.push_back(type);
  return S_OK;
}

HRESULT ZOTJubTypeDictionary::AddSignatureToPackage(const ZOTBaseUnknown_var& signature, const ZOTUnicodeString& package) {
  if (signature.IsNull() || package.IsEmpty()) return E_INVALIDARG;
  // Comes before the look-up, because entering the held-back signatures may itself make this
  // package or add to it.
  EnterHeldBack();
  const std::string& key = package.ConvertToUTF8();
  auto it = packages_.find(key);
  if (it == packages_.end()) {
    // The key goes into the order list exactly when the package is made, as in AddTypeToPackage;
    // otherwise ListPackages would miss it or name it twice.
    packageOrder_.push_back(key);
    it = packages_.emplace(key, Package()).first;
  }
  Package& p = it->second;
  for (const ZOTBaseUnknown_var& s : p.signatures)
    if (s.get() == signature.get()) return S_FALSE;
  p.signatures.push_back(signature);
  return S_OK;
}

std::vector<ZOTUnicodeString> ZOTJubTypeDictionary::ListPackages() const {
  std::vector<ZOTUnicodeString> names;
  // Goes through the order list because the map would give the names sorted by key.
  for (const std::string& n : packageOrder_) names.emplace_back(n);
  return names;
}

std::vector<ZOTIType_var> ZOTJubTypeDictionary::ListTypesOfPackage(const ZOTUnicodeString& package) const {
  auto it = packages_.find(package.ConvertToUTF8());
  // Answers a copy, so the caller may add types while going through it. An unknown package and one
  // without types both give an empty list.
  return it == packages_.end() ? std::vector<ZOTIType_var>() : it->second.types;
}

std::vector<ZOTBaseUnknown_var> ZOTJubTypeDictionary::ListSignaturesOfPackage(const ZOTUnicodeString& package) const {
  // Has to precede the find: a package made by the entry would be missed by an earlier look-up.
  EnterHeldBack();
  auto it = packages_.find(package.ConvertToUTF8());
  return it == packages_.end() ? std::vector<ZOTBaseUnknown_var>() : it->second.signatures;
}
