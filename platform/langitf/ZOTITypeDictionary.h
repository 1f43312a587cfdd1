// The type dictionary: packages of types and signatures.
//
//   ZOTITypeDictionary          packages, look-up and creation of types, package contents
//   ZOTITypeDictionaryInternal  the engine's side: look-up by name first, creation without
//                               attributes, the index of signatures (ZOTJubDictionaryIndex.h)
//   ZOTITypeDictionaryDelegate  the host's delegate of the dictionary, which the dictionary
//                               answers once a host installed one (none by default)
// Signatures are held as objects (the language's signature interface belongs to the engine).
#pragma once

#include "ZOTIJubNaming.h"
#include "ZOTIType.h"
#include "ZOTFillDictionary.h"

#include <vector>

class ZOTJubDictionaryIndexElement;
class ZOTJubDictionaryIndexVisitor;

// The instantiation function of a type: makes an object of the type named name under father
// (may be null): S_OK and the object, or a failure (object null unless the type's own
// instantiation documents otherwise).
using ZOTJubInstantiateFunction = HRESULT (*)(const ZOTIJubObject_var& father, const ZOTUnicodeString& name,
                                              ZOTIJubObject_var& object);

class ZOTITypeDictionary : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTITypeDictionary);
  // Declares a package (again: S_FALSE, its contents stay) that uses the packages named in uses.
  virtual HRESULT DeclarePackage(const ZOTUnicodeString& name, const std::vector<ZOTUnicodeString>& uses) = 0;
  // S_OK and the type; E_FAIL and null when there is none.
  virtual HRESULT FindType(const ZOTUnicodeString& name, ZOTIType_var& type) = 0;
  // Creates a type (S_OK). When a type of that name exists it is answered with S_FALSE: types
  // registered again after a flush keep the existing object. attributes is kept opaque;
  // instantiate makes objects of the type under a father (may be null).
  virtual HRESULT CreateType(const ZOTUnicodeString& name, const ZOTUnicodeString& displayName,
                             const ZOTIType_var& parent, ZOTIType_var& type,
                             const ZOTBaseUnknown_var& attributes, ZOTJubInstantiateFunction instantiate) = 0;
  virtual HRESULT AddTypeToPackage(const ZOTIType_var& type, const ZOTUnicodeString& package, int flag) = 0;
  virtual HRESULT AddSignatureToPackage(const ZOTBaseUnknown_var& signature, const ZOTUnicodeString& package) = 0;

  // Reading back.
  virtual std::vector<ZOTUnicodeString> ListPackages() const = 0;
  virtual std::vector<ZOTIType_var> ListTypesOfPackage(const ZOTUnicodeString& package) const = 0;
  virtual std::vector<ZOTBaseUnknown_var> ListSignaturesOfPackage(const ZOTUnicodeString& package) const = 0;
};
ZOT_DEFINE_IID(ZOTITypeDictionary, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x40)
using ZOTITypeDictionary_var = ZOTVar<ZOTITypeDictionary>;

class ZOTITypeDictionaryInternal : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTITypeDictionaryInternal);
  virtual HRESULT FindType(const ZOTUnicodeString& name, ZOTIType_var& type) = 0;
  virtual HRESULT CreateType(const ZOTUnicodeString& name, const ZOTUnicodeString& displayName,
                             const ZOTIType_var& parent, ZOTIType_var& type, void* reserved) = 0;
  // The index: an element declared by a type library (E_INVALIDARG for an empty key), and the
  // visit of every element in declaration order (S_OK).
  virtual HRESULT DeclareIndexElement(const ZOTJubDictionaryIndexElement& element) = 0;
  virtual HRESULT VisitIndex(ZOTJubDictionaryIndexVisitor& visitor) = 0;
};
ZOT_DEFINE_IID(ZOTITypeDictionaryInternal, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x41)
using ZOTITypeDictionaryInternal_var = ZOTVar<ZOTITypeDictionaryInternal>;

class ZOTITypeDictionaryDelegate : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTITypeDictionaryDelegate);
  // Declares the types the host defines for its users; called when the library of user types
  // is added. What it declares is the host's.
  virtual HRESULT AddUserTypes() = 0;
};
ZOT_DEFINE_IID(ZOTITypeDictionaryDelegate, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x43)
using ZOTITypeDictionaryDelegate_var = ZOTVar<ZOTITypeDictionaryDelegate>;

// A type library created by name: its Add registers what the library declares.
class ZOTIAddTypeLibrary : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIAddTypeLibrary);
  virtual void Add() = 0;
};
ZOT_DEFINE_IID(ZOTIAddTypeLibrary, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x42)
using ZOTIAddTypeLibrary_var = ZOTVar<ZOTIAddTypeLibrary>;
