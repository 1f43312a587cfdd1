// The type library objects and their object-modeler rows.
#include "ZOTJubDicoBaseMath.h"

#include "ZOTFillDictionary.h"
#include "ZOTJubDicoLibraryBase.h"
#include "ZOTJubDicoLibraryMath.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTTie.h"

#include <mutex>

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

void ZOTJubRegisterTypeLibraries() {
  static std::once_flag once;
  std::call_once(once, [] {
    ZOTFillDictionary::RegisterInterface(IID_ZOTIAddTypeLibrary, "ZOTIAddTypeLibrary");
    ZOTFillDictionary::RegisterRow(ZOTJubDicoBaseMath::MetaObject(), IID_ZOTIAddTypeLibrary,
                                   CreateTIEZOTIAddTypeLibraryZOTJubDicoBaseMath, ZOTFillDictionary::TIE);
    ZOTFillDictionary::RegisterRow(ZOTJubDicoLibraryUserType::MetaObject(), IID_ZOTIAddTypeLibrary,
                                   CreateTIEZOTIAddTypeLibraryZOTJubDicoLibraryUserType, ZOTFillDictionary::TIE);
    ZOTFillDictionary::RegisterFunctionCreation("ZOTJubDicoBaseMath", NewBaseMath);
    ZOTFillDictionary::RegisterFunctionCreation("ZOTJubDicoLibraryUserType", NewUserType);
  });
}

void ZOTJubDicoBaseMath::Add() {
  {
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
  if (dico.IsNull()) return;
  dico->DeclarePackage("UserDefinedType", {});
}
