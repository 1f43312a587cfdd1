// ZOTMetaClass: the class descriptor of the object modeler.
//
// Every class has one descriptor, made once by fct_RetrieveMetaObject and kept for the whole
// process (descriptors are never freed, so the pointers cached in classes stay valid; the test
// reset of the registry leaves them alone). A descriptor carries:
//   name        the class name; class tests (IsA, IsAKindOf) go by this name
//   kind        1 implementation, 2 data extension, 3 code extension, 4 list-value extension
//   base        the declared base descriptor; it may differ from the C++ base classes
//   late type   the type the class extends (kinds 2 to 4); "ZOTNull"/"ZOTnull" for kind 1
//   module      the name of the module that registered it
// An extension can extend further late types (SetExtensionOf). A class made by name carries a
// creation function (SetCreator), used for data and code extensions and ZOTCreateClassInstance.
#pragma once

#include "ZOTBaseUnknown.h"

#include <cstddef>
#include <string>
#include <vector>

class ZOTMetaClass {
public:
  enum Kind { Implementation = 1, DataExtension = 2, CodeExtension = 3, ListValueExtension = 4 };
  using Creator = ZOTBaseUnknown* (*)();   // a new object with one reference

  ZOTMetaClass(const char* name, int kind, const ZOTMetaClass* base, const char* lateType,
               const char* module, std::size_t size);
  ZOTMetaClass(const ZOTMetaClass&) = delete;
  ZOTMetaClass& operator=(const ZOTMetaClass&) = delete;

  const char* GetName() const { return name_.c_str(); }
  int GetKind() const { return kind_; }
  const ZOTMetaClass* GetBase() const { return base_; }
  const char* GetLateType() const { return lateType_.c_str(); }
  const char* GetModuleName() const { return module_.c_str(); }
  std::size_t GetSize() const { return size_; }
  bool IsExtension() const { return kind_ >= DataExtension && kind_ <= ListValueExtension; }

  // The late types this class extends: its own late type, then those attached with SetExtensionOf.
  const std::vector<std::string>& GetExtendedTypes() const { return extended_; }
  bool Extends(const char* lateType) const;
  // Makes this class an extension of a second late type too (ignored when already extended).
  void SetExtensionOf(const char* lateType);
  void SetExtensionOf(const ZOTMetaClass* lateTypeMeta);

  void SetCreator(Creator fn) { creator_ = fn; }
  Creator GetCreator() const { return creator_; }

  // True when name is this class or one of its declared bases.
  bool IsAKindOf(const char* className) const;
  bool IsAKindOf(const ZOTMetaClass* meta) const;

private:
  friend const ZOTMetaClass* fct_RetrieveMetaObject(const char*, int, const ZOTMetaClass*, const char*,
                                                    const char*, std::size_t);
  // Set on the one descriptor the registry keeps for a name: two registered descriptors have
  // the same name only when they are the same descriptor.
  bool registered_ = false;
  std::string name_;
  int kind_;
  const ZOTMetaClass* base_;
  std::string lateType_, module_;
  std::size_t size_;
  std::vector<std::string> extended_;
  Creator creator_ = nullptr;
};

// The descriptor named name: the existing one, or a new one made with these fields. The first
// call for a name fixes its fields; later calls return that descriptor unchanged.
const ZOTMetaClass* fct_RetrieveMetaObject(const char* name, int kind, const ZOTMetaClass* base,
                                           const char* lateType, const char* module, std::size_t size);
// The descriptor named name, or null.
const ZOTMetaClass* fct_FindMetaObject(const char* name);
// Every extension descriptor extending lateType, in the order they were made.
std::vector<const ZOTMetaClass*> ZOTFindExtensionsOf(const char* lateType);
// A count that changes whenever a descriptor is made or a class extends one more late type:
// what was worked out from the descriptors holds while it stays the same.
unsigned ZOTMetaClassGeneration();
// Descriptor of the root class ZOTBaseUnknown (kind 1, no base).
const ZOTMetaClass* ZOTBaseUnknownMetaObject();

// The descriptor of interface I (kind 1, base ZOTBaseUnknown, named I::InterfaceName()), for
// classes that name an interface as their declared base.
template <class I>
const ZOTMetaClass* ZOTInterfaceMetaObject() {
  static const ZOTMetaClass* meta = fct_RetrieveMetaObject(I::InterfaceName(), 1, ZOTBaseUnknownMetaObject(),
                                                           "ZOTNull", "ZOTSysBase", sizeof(void*));
  return meta;
}

// Writable access for SetExtensionOf and SetCreator on a descriptor found by name.
ZOTMetaClass* ZOTMutableMetaObject(const ZOTMetaClass* meta);

// Declares the descriptor of a class inside its body (what follows it is public):
//   class ZOTFoo : public ZOTBaseUnknown { ZOT_DECLARE_CLASS(ZOTFoo); ... };
#define ZOT_DECLARE_CLASS(Class)                  \
public:                                           \
  static const ZOTMetaClass* MetaObject();        \
  const ZOTMetaClass* GetMetaObject() const override

// Defines it at namespace scope, in one source file:
//   ZOT_DEFINE_CLASS(ZOTFoo, 1, ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTFormulary")
// The descriptor is cached in a function-local static on first use.
#define ZOT_DEFINE_CLASS(Class, Kind, BaseMeta, LateType, Module)                                    \
  const ZOTMetaClass* Class::MetaObject() {                                                         \
    static const ZOTMetaClass* meta_object =                                                        \
        fct_RetrieveMetaObject(#Class, Kind, BaseMeta, LateType, Module, sizeof(Class));            \
    return meta_object;                                                                             \
  }                                                                                                 \
  const ZOTMetaClass* Class::GetMetaObject() const { return Class::MetaObject(); }

// The same for an extension that also extends a second late type, attached when the descriptor
// is made: ZOT_DEFINE_CREATABLE_CLASS_EXTENDING(ZOTFoo, 2, base, "Expression", module, "ZOTFooVol").
#define ZOT_DEFINE_CREATABLE_CLASS_EXTENDING(Class, Kind, BaseMeta, LateType, Module, SecondLateType)  \
  const ZOTMetaClass* Class::MetaObject() {                                                         \
    static const ZOTMetaClass* meta_object = [] {                                                   \
      const ZOTMetaClass* m =                                                                       \
          fct_RetrieveMetaObject(#Class, Kind, BaseMeta, LateType, Module, sizeof(Class));          \
      ZOTMutableMetaObject(m)->SetCreator([]() -> ZOTBaseUnknown* { return new Class(); });        \
      ZOTMutableMetaObject(m)->SetExtensionOf(SecondLateType);                                      \
      return m;                                                                                     \
    }();                                                                                            \
    return meta_object;                                                                             \
  }                                                                                                 \
  const ZOTMetaClass* Class::GetMetaObject() const { return Class::MetaObject(); }

// The same for a default-constructible class that the modeler may create by name (extensions,
// classes made by ZOTCreateClassInstance): the descriptor also gets the creation function.
#define ZOT_DEFINE_CREATABLE_CLASS(Class, Kind, BaseMeta, LateType, Module)                           \
  const ZOTMetaClass* Class::MetaObject() {                                                         \
    static const ZOTMetaClass* meta_object = [] {                                                   \
      const ZOTMetaClass* m =                                                                       \
          fct_RetrieveMetaObject(#Class, Kind, BaseMeta, LateType, Module, sizeof(Class));          \
      ZOTMutableMetaObject(m)->SetCreator([]() -> ZOTBaseUnknown* { return new Class(); });        \
      return m;                                                                                     \
    }();                                                                                            \
    return meta_object;                                                                             \
  }                                                                                                 \
  const ZOTMetaClass* Class::GetMetaObject() const { return Class::MetaObject(); }
