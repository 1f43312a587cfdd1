// Forwarding adapters and registry rows of the expression model's base classes: the term
// (row 47), the arguments (rows 56, 57) and the signature (rows 65, 66).
#include "ZOTJubExprRegistration.h"

#include "ZOTIJubFunction.h"
#include "ZOTIJubEvalTerm.h"
#include "ZOTJubArg.h"
#include "ZOTJubSignature.h"
#include "ZOTJubTerm.h"
#include "ZOTJubRegistration.h"

#include "ZOTTie.h"


namespace {

// Connects the classes for terms, arguments and signatures to the interfaces that callers hold.
// The tie templates forward each call to the implementing object and keep no state of their own.
// The macros below then define one creation function per pair of interface and class, and the
// register functions enter these in the registry, where a handle's request for an interface can
// find them.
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
  // The reference is passed through without a copy, so the caller works on the list the argument
  // returns and must not use it after the argument is gone.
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
    // The argument list goes on as a plain pointer, so ownership does not change here, and the
    // result is delivered through the parameter the caller supplied.
    this->Impl()->Run(arguments, result, context);
  }
};

}  // namespace

// Each macro builds a function name from its kind, interface and class: ZOTIJubArg with ZOTJubArg
// gives CreateTIEZOTIJubArgZOTJubArg, the name used in the rows below. BOA pairs name no adapter
// template, while TIE pairs do.
ZOT_DEFINE_CREATE_BOA(ZOTIJubTerm, ZOTJubTerm)
ZOT_DEFINE_CREATE_TIE(ZOTIJubArg, ZOTJubArg, TIEZOTIJubArg<ZOTJubArg>)
ZOT_DEFINE_CREATE_TIE(ZOTIJubArgWithInfo, ZOTJubArgWithInfo, TIEZOTIJubArgWithInfo<ZOTJubArgWithInfo>)
ZOT_DEFINE_CREATE_BOA(ZOTIJubSignature, ZOTJubSignature)
ZOT_DEFINE_CREATE_TIE(ZOTIJubFunction, ZOTJubSignature, TIEZOTIJubFunction<ZOTJubSignature>)

void ZOTJubRegisterTermRows() {
  // The last argument has to match the macro that defined the creation function, BOA here and TIE
  // for the arguments.
  ZOTJubRow<ZOTIJubTerm>(ZOTJubTerm::MetaObject(), CreateBOAZOTIJubTermZOTJubTerm, ZOTFillDictionary::BOA);
}

void ZOTJubRegisterArgRows() {
  ZOTJubRow<ZOTIJubArg>(ZOTJubArg::MetaObject(), CreateTIEZOTIJubArgZOTJubArg, ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIJubArgWithInfo>(ZOTJubArgWithInfo::MetaObject(), CreateTIEZOTIJubArgWithInfoZOTJubArgWithInfo,
                                ZOTFillDictionary::TIE);
}

void ZOTJubRegisterSignatureRows() {
  // A signature answers to two interfaces by different means: it can be run as a function through
  // a tie, while its own interface uses the BOA form.
  ZOTJubRow<ZOTIJubFunction>(ZOTJubSignature::MetaObject(), CreateTIEZOTIJubFunctionZOTJubSignature,
                             ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIJubSignature>(ZOTJubSignature::MetaObject(), CreateBOAZOTIJubSignatureZOTJubSignature,
                              ZOTFillDictionary::BOA);
}
