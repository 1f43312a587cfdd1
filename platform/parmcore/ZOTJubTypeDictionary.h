// ZOTJubTypeDictionary: the process-wide type dictionary (answers ZOTITypeDictionary and
// ZOTITypeDictionaryInternal). It holds every type by name, the packages, and the slots of the
// predefined types, and the index of the signatures that type libraries declare.
#pragma once

#include "ZOTJubDictionaryIndex.h"
#include "ZOTJubType.h"
#include "ZOTJubTypeGeneration.h"
#include "ZOTParmDictionary.h"

#include <map>
#include <string>
#include <unordered_map>

class ZOTJubTypeDictionary : public ZOTITypeDictionary, public ZOTITypeDictionaryInternal {
  ZOT_DECLARE_CLASS(ZOTJubTypeDictionary);
  ZOTJubTypeDictionary();   // makes the predefined types

  // The current dictionary; Reset (tests only) replaces it by a fresh one. Inline: every
  // predefined type constant asks for it.
  static ZOTJubTypeDictionary* Current() {
    ZOTJubTypeDictionary* current = CurrentSlot().get();
    return current ? current : MakeCurrent();
  }
  static void Reset();
  // The host's delegate, which the dictionaries answer by query from then on (null: none, the
  // default). Reset leaves it in place.
  static void SetDelegate(const ZOTITypeDictionaryDelegate_var& delegate);
  static ZOTITypeDictionaryDelegate_var Delegate();
  // The signatures a registration still holds back (the method dictionary enters its rows on
  // first need): enter is called before a package's signatures are read or added to, and before
  // a reset, so that packages hold what an entry all at once gives. Null: nothing held back.
  static void SetHeldBackSignatures(void (*enter)()) { HeldBackSlot() = enter; }
  // Counts the dictionaries made and gone: a value found of a predefined type stays of it while
  // the generation it was found in is the current one.
  static unsigned Generation() { return ZOTJubTypeGenerationSlot(); }

  // ZOTITypeDictionary
  HRESULT DeclarePackage(const ZOTUnicodeString& name, const std::vector<ZOTUnicodeString>& uses) override;
  HRESULT FindType(const ZOTUnicodeString& name, ZOTIType_var& type) override;
  HRESULT CreateType(const ZOTUnicodeString& name, const ZOTUnicodeString& displayName, const ZOTIType_var& parent,
                     ZOTIType_var& type, const ZOTBaseUnknown_var& attributes,
                     ZOTJubInstantiateFunction instantiate) override;
  HRESULT AddTypeToPackage(const ZOTIType_var& type, const ZOTUnicodeString& package, int flag) override;
  HRESULT AddSignatureToPackage(const ZOTBaseUnknown_var& signature, const ZOTUnicodeString& package) override;
  std::vector<ZOTUnicodeString> ListPackages() const override;
  std::vector<ZOTIType_var> ListTypesOfPackage(const ZOTUnicodeString& package) const override;
  std::vector<ZOTBaseUnknown_var> ListSignaturesOfPackage(const ZOTUnicodeString& package) const override;
  // ZOTITypeDictionaryInternal
  HRESULT CreateType(const ZOTUnicodeString& name, const ZOTUnicodeString& displayName, const ZOTIType_var& parent,
                     ZOTIType_var& type, void* reserved) override;
  HRESULT DeclareIndexElement(const ZOTJubDictionaryIndexElement& element) override;
  HRESULT VisitIndex(ZOTJubDictionaryIndexVisitor& visitor) override;

  // Platform side
  ZOTJubTypeImpl* Find(const ZOTUnicodeString& name) const;
  ZOTJubTypeImpl* Predefined(ZOTJubPredefinedType id) const { return predefined_[id]; }
  // Adds type unless one of that name exists; answers the one kept.
  ZOTJubTypeImpl* Add(ZOTJubTypeImpl* type);
  const std::vector<ZOTJubTypeImpl_var>& Types() const { return order_; }

protected:
  // A dictionary that goes ends its generation: no type of it is taken for a current one.
  ~ZOTJubTypeDictionary() override { ++ZOTJubTypeGenerationSlot(); }

private:
  static ZOTVar<ZOTJubTypeDictionary>& CurrentSlot() {
    static ZOTVar<ZOTJubTypeDictionary> current;
    return current;
  }
  static ZOTJubTypeDictionary* MakeCurrent();
  static void (*&HeldBackSlot())() {
    static void (*enter)() = nullptr;
    return enter;
  }
  static void EnterHeldBack() {
    if (void (*enter)() = HeldBackSlot()) enter();
  }

  struct Package {
    std::vector<ZOTUnicodeString> uses;
    std::vector<ZOTIType_var> types;
    std::vector<ZOTBaseUnknown_var> signatures;
  };
  void MakePredefined();
  ZOTJubTypeImpl* Make(ZOTJubPredefinedType id, const char* name, ZOTJubPredefinedType parent, ZOTJubValueKind kind);
  ZOTJubTypeImpl* MakeMagnitude(ZOTJubPredefinedType id, const char* name, int dimension, int exponent,
                                const char* ownUnit);

  std::unordered_map<std::string, ZOTJubTypeImpl_var> byName_;   // found by name only, never listed
  std::vector<ZOTJubTypeImpl_var> order_;
  ZOTJubTypeImpl* predefined_[ZOTJubPredefCount] = {};
  std::map<std::string, Package> packages_;
  std::vector<std::string> packageOrder_;
  std::vector<ZOTJubDictionaryIndexElement> index_;
};
