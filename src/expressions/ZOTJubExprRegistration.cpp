// Forwarding adapters and registry rows of the expression model's base classes.
#include "ZOTJubExprRegistration.h"

#include "ZOTIJubFunction.h"
#include "ZOTIJubEvalTerm.h"
#include "ZOTJubArg.h"
#include "ZOTJubSignature.h"
#include "ZOTJubTerm.h"

#include "ZOTTie.h"

#include <mutex>

namespace {

template <class T>
class TIEZOTIJubArg : public ZOTTie<ZOTIJubArg, T> {
public:
  using ZOTTie<ZOTIJubArg, T>::ZOTTie;
  ZOTUnicodeString Name() override { return this->Impl()->Name(); }
  void Rename(const ZOTUnicodeString& name) override { this->Impl()->Rename(name); }
  // Texts for users: the type's display name.
  ZOTUnicodeString Show() override { return this->Impl()->Show(1); }
  ZOTIJubType_var Type() override { return this->Impl()->Type(); }
  ZOTIJubArg::Mode GetMode() override { return this->Impl()->GetMode(); }
  void SetMode(ZOTIJubArg::Mode mode) override { this->Impl()->SetMode(mode); }
};

template <class T>
class TIEZOTIJubArgWithInfo : public ZOTTie<ZOTIJubArgWithInfo, T> {
public:
  using ZOTTie<ZOTIJubArgWithInfo, T>::ZOTTie;
  ZOTUnicodeString GetAdditionalInfo() override { return this->Impl()->GetAdditionalInfo(); }
  ZOTListValZOTUnicodeString& GetIntellisenseArgs() override { return this->Impl()->GetIntellisenseArgs(); }
  ZOTIJubParm_var GetValue() override { return this->Impl()->GetValue(); }
};

template <class T>
class TIEZOTIJubFunction : public ZOTTie<ZOTIJubFunction, T> {
public:
  using ZOTTie<ZOTIJubFunction, T>::ZOTTie;
  ZOTIJubSignature_var GetDescription() override { return this->Impl()->GetDescription(); }
  ZOTJub::Boolean IsRunnable() override { return this->Impl()->IsRunnable(); }
  void Run(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
           const ZOTJubEvalContext* context) override {
    this->Impl()->Run(arguments, result, context);
  }
};

}  // namespace

ZOT_DEFINE_CREATE_BOA(ZOTIJubTerm, ZOTJubTerm)
ZOT_DEFINE_CREATE_TIE(ZOTIJubArg, ZOTJubArg, TIEZOTIJubArg<ZOTJubArg>)
ZOT_DEFINE_CREATE_TIE(ZOTIJubArgWithInfo, ZOTJubArgWithInfo, TIEZOTIJubArgWithInfo<ZOTJubArgWithInfo>)
ZOT_DEFINE_CREATE_BOA(ZOTIJubSignature, ZOTJubSignature)
ZOT_DEFINE_CREATE_TIE(ZOTIJubFunction, ZOTJubSignature, TIEZOTIJubFunction<ZOTJubSignature>)

void ZOTJubRegisterExpressionRows() {
  static std::once_flag once;
  std::call_once(once, [] {
    ZOTFillDictionary::RegisterInterface(IID_ZOTIJubTerm, "ZOTIJubTerm");
    ZOTFillDictionary::RegisterInterface(IID_ZOTIJubArg, "ZOTIJubArg");
    ZOTFillDictionary::RegisterInterface(IID_ZOTIJubArgWithInfo, "ZOTIJubArgWithInfo");
    ZOTFillDictionary::RegisterInterface(IID_ZOTIJubSignature, "ZOTIJubSignature");
    ZOTFillDictionary::RegisterInterface(IID_ZOTIJubFunction, "ZOTIJubFunction");
    ZOTIJubEvalTerm::MetaObject();   // also enters the interface in the dictionary
    ZOTFillDictionary::RegisterRow(ZOTJubTerm::MetaObject(), IID_ZOTIJubTerm, CreateBOAZOTIJubTermZOTJubTerm,
                                   ZOTFillDictionary::BOA);
    ZOTFillDictionary::RegisterRow(ZOTJubArg::MetaObject(), IID_ZOTIJubArg, CreateTIEZOTIJubArgZOTJubArg,
                                   ZOTFillDictionary::TIE);
    ZOTFillDictionary::RegisterRow(ZOTJubArgWithInfo::MetaObject(), IID_ZOTIJubArgWithInfo,
                                   CreateTIEZOTIJubArgWithInfoZOTJubArgWithInfo, ZOTFillDictionary::TIE);
    ZOTFillDictionary::RegisterRow(ZOTJubSignature::MetaObject(), IID_ZOTIJubSignature,
                                   CreateBOAZOTIJubSignatureZOTJubSignature, ZOTFillDictionary::BOA);
    ZOTFillDictionary::RegisterRow(ZOTJubSignature::MetaObject(), IID_ZOTIJubFunction,
                                   CreateTIEZOTIJubFunctionZOTJubSignature, ZOTFillDictionary::TIE);
  });
}
