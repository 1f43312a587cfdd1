// The type library objects and their object-modeler rows.
#include "ZOTJubDicoBaseMath.h"

#include "ZOTFillDictionary.h"
#include "ZOTJubDicoLibraryBase.h"
#include "ZOTJubDicoLibraryMath.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubRegistration.h"
#include "ZOTTie.h"

// Turns two named objects into the loaders of the built-in type libraries. Registration ties each
// class to ZOTIAddTypeLibrary and enters a creation function under its name, so a caller holding
// only the name can create the object, ask for that interface and call Add. The tie forwards Add
// to the object behind it. One Add runs the base registrar and then the mathematics one; the other
// declares a package and then asks the dictionary's delegate, if there is one, for its types.
ZOT_DEFINE_CLASS(ZOTJubDicoBaseMath, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull",
                 "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTJubDicoLibraryUserType, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTnull",
                 "ZOTFormulary")

namespace {
template <class T>
class TIEZOTIAddTypeLibrary : public ZOTTie<ZOTIAddTypeLibrary, T> {
public:
  using ZOTTie<ZOTIAddTypeLibrary, T>::ZOTTie;
  void Add() override { this->Impl()->Add(); }
};

ZOTBaseUnknown* NewBaseMath() { return new ZOTJubDicoBaseMath(); }
ZOTBaseUnknown* NewUserType() { return new ZOTJubDicoLibraryUserType(); }
}  // namespace

ZOT_DEFINE_CREATE_TIE(ZOTIAddTypeLibrary, ZOTJubDicoBaseMath, TIEZOTIAddTypeLibrary<ZOTJubDicoBaseMath>)
ZOT_DEFINE_CREATE_TIE(ZOTIAddTypeLibrary, ZOTJubDicoLibraryUserType, TIEZOTIAddTypeLibrary<ZOTJubDicoLibraryUserType>)

ZOTBaseUnknown* (*ZOTJubDicoBaseMathCreator())() { return NewBaseMath; }

void ZOTJubRegisterTypeLibraryRows() {
  ZOTJubRow<ZOTIAddTypeLibrary>(ZOTJubDicoBaseMath::MetaObject(), CreateTIEZOTIAddTypeLibraryZOTJubDicoBaseMath,
                                ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIAddTypeLibrary>(ZOTJubDicoLibraryUserType::MetaObject(),
                                CreateTIEZOTIAddTypeLibraryZOTJubDicoLibraryUserType, ZOTFillDictionary::TIE);
  ZOTFillDictionary::RegisterFunctionCreation("ZOTJubDicoBaseMath", NewBaseMath);
  ZOTFillDictionary::RegisterFunctionCreation("ZOTJubDicoLibraryUserType", NewUserType);
}

void ZOTJubRegisterTypeLibraries() { ZOTJubRegisterLibrary(); }

void ZOTJubDicoBaseMath::Add() {
  {
    // The inner block destroys the base registrar before the mathematics one is built. The rows it
    // deferred do not need it: they share state of their own.
    ZOTJubDicoLibraryBase base;
    base.Add();
  }
  ZOTJubDicoLibraryMath math;
  math.Add();
}

// The type dictionary of this platform has no delegate for user-defined types: declaring the
// package is all there is to do.
void ZOTJubDicoLibraryUserType::Add() {
  ZOTITypeDictionary_var dico = ZOTGlobalFunctions::GetTypeDictionary();
  // Without a type dictionary this returns quietly, whereas the base library's Add ends the
  // process.
  if (dico.IsNull()) return;
  dico->DeclarePackage("UserDefinedType", {});
  // The host's delegate declares the types it defines (its answer is not used).
  if (ZOTITypeDictionaryDelegate_var delegate = dico) (void)delegate->AddUserTypes();
}
