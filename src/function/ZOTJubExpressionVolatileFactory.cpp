// The volatile expression factory: in-memory expressions, their copies, script files and the
// host's preparation of the type dictionary.
#include "ZOTJubExpressionVolatileFactory.h"

#include "ZOTEnv.h"
#include "ZOTError.h"
#include "ZOTFatalError.h"
#include "ZOTFillDictionary.h"
#include "ZOTJubContext.h"
#include "ZOTJubDictionary.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubExpressionBase.h"
#include "ZOTJubExpressionFeat.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubInstanceFederation.h"
#include "ZOTJubProc.h"
#include "ZOTJubProgramFeat.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubTermFactory.h"
#include "ZOTTie.h"
#include "ZOTWibAccessorsMgt.h"
#include "ZOTWibIncludesSourceGeneric.h"
#include "ZOTWibVersions.h"
#include "ZOTYolLanguageSheetSettingCtrl.h"
#include "ZOTJubRegistration.h"

#include <memory>

ZOT_DEFINE_CREATABLE_CLASS(ZOTJubExpressionVolatileFactory, ZOTMetaClass::CodeExtension,
                           ZOTBaseUnknownMetaObject(), "ZOTJubUsrFactory", "ZOTFormulary")

namespace {

const char* const kSource = "ZOTJubExpressionVolatileFactory";
using Text = ZOTUnicodeString;

// Adapter between the interface and the implementation: each call goes to the implementation
// object with its arguments in the same order, and its result comes back unchanged.
// CreateInstanceFederation has no entry here, so it is reached through the class itself and not
// through a ZOTIJubExpressionFactory handle.
template <class T>
class TIEZOTIJubExpressionFactory : public ZOTTie<ZOTIJubExpressionFactory, T> {
public:
  using ZOTTie<ZOTIJubExpressionFactory, T>::ZOTTie;
  ZOTIJubExpression_var CreateOptConstraint(const Text& name, const Text& comment, const Text& params,
                                            const Text& body) override {
    return this->Impl()->CreateOptConstraint(name, comment, params, body);
  }
  ZOTIJubExpression_var CreateConstraint(const Text& name, const Text& comment, const Text& params,
                                         const Text& body) override {
    return this->Impl()->CreateConstraint(name, comment, params, body);
  }
  ZOTIJubExpression_var CreateProgram(const Text& name, const Text& comment, const Text& params,
                                      const Text& body) override {
    return this->Impl()->CreateProgram(name, comment, params, body);
  }
  ZOTIJubExpression_var CreateFunctionalExpression(const Text& name, const Text& comment, const Text& params,
                                                   const Text& body) override {
    return this->Impl()->CreateFunctionalExpression(name, comment, params, body);
  }
  ZOTIJubExpression_var CopyExpression(const ZOTIJubExpression_var& expression) override {
    return this->Impl()->CopyExpression(expression);
  }
  void Init() override { this->Impl()->Init(); }
  ZOTIList_var CreateList(const Text& name) override { return this->Impl()->CreateList(name); }
  HRESULT CreateProgramFromFile(const Text& path, ZOTIJubExpression_var& program) override {
    return this->Impl()->CreateProgramFromFile(path, program);
  }
  ZOTIInstance_var CreateInternalVolatileInstance(const Text& name, const ZOTIType_var& type,
                                                  unsigned char flag) override {
    return this->Impl()->CreateInternalVolatileInstance(name, type, flag);
  }
  ZOTIInstance_var CreateVolatileInstance(const Text& name, const ZOTIType_var& type,
                                          ZOTListValZOTBaseUnknown_var* attributes,
                                          ZOTListValZOTBaseUnknown_var* components, unsigned char tracking,
                                          const ZOTIType_var& plmType) override {
    return this->Impl()->CreateVolatileInstance(name, type, attributes, components, tracking, plmType);
  }
};

// The only handle of a new storage, as an expression (the storage's expression object answers).
template <class Storage>
ZOTIJubExpression_var NewExpression(const Text& name, const Text& comment, const Text& params, const Text& body) {
  // The storage constructor takes its texts as name, parameters, body, comment, while the factory
  // methods take name, comment, parameters, body. All four have the same type, so the compiler
  // would not notice a swap.
  ZOTVar<Storage> storage = ZOTMakeNew<Storage>(name, params, body, comment);
  ZOTIJubExpression_var expression;
  // The assignment asks the storage for its expression interface. The returned handle then keeps
  // the object alive once the local storage handle is gone; a storage that does not answer the
  // interface is a fatal error, so callers need no null test.
  expression = ZOTBaseUnknown_var(storage.get());
  if (!expression) ZOTFatalError("exp != NULL_var", kSource, __LINE__);
  return expression;
}

ZOTJubProc* ProcOf(const ZOTIJubTerm_var& term) {
  // Gives null for a null term, for a term without an implementation and for one that is not a
  // procedure, so the caller has a single test to make.
  ZOTBaseUnknown* impl = term ? term->GetImpl(1) : nullptr;
  return impl && impl->IsAKindOf(ZOTJubProc::MetaObject()) ? dynamic_cast<ZOTJubProc*>(impl) : nullptr;
}

// A null type is of no kind. In CopyExpression an expression without a type therefore fails each
// test and ends in the null result.
bool IsKind(const ZOTIJubType_var& type, const ZOTJubTypeConstant& kind) {
  return type && type->IsaKindOf(kind.get());
}

}  // namespace

ZOT_DEFINE_CREATE_TIE(ZOTIJubExpressionFactory, ZOTJubExpressionVolatileFactory,
                      TIEZOTIJubExpressionFactory<ZOTJubExpressionVolatileFactory>)

// ---- registration and process-wide state ---------------------------------------------------------

void ZOTJubRegisterVolatileFactoryRows() {
  ZOTJubRow<ZOTIJubExpressionFactory>(ZOTJubExpressionVolatileFactory::MetaObject(),
                                      CreateTIEZOTIJubExpressionFactoryZOTJubExpressionVolatileFactory,
                                      ZOTFillDictionary::TIE);
}

void ZOTJubExpressionVolatileFactory::Register() { ZOTJubRegisterLibrary(); }

ZOTIJubExpressionFactory_var ZOTJubExpressionVolatileFactory::Get() {
  // Registration comes before the request, because the component can only answer
  // ZOTIJubExpressionFactory once its interface row has been entered.
  Register();
  ZOTIJubExpressionFactory_var factory;
  factory = ZOTJubGlobalFunctions::GetVolatileExpressionFactory();
  if (!factory) ZOTFatalError("NULL_var != fact", kSource, __LINE__);
  return factory;
}

unsigned char& ZOTJubExpressionVolatileFactory::InitializedFlag() {
  // A local static, initialised on first use, so the flag can be read or set from other static
  // initialisers whatever their order. IsInitialized, ResetForTests and Init share this one
  // variable.
  static unsigned char initialized = 0;
  return initialized;
}

unsigned char ZOTJubExpressionVolatileFactory::IsInitialized() { return InitializedFlag(); }

void ZOTJubExpressionVolatileFactory::ResetForTests() { InitializedFlag() = 0; }

// ---- expressions from texts ----------------------------------------------------------------------

ZOTIJubExpression_var ZOTJubExpressionVolatileFactory::CreateOptConstraint(const Text&, const Text&, const Text&,
                                                                           const Text&) {
  // The source and line are recorded first so that the error raised next carries them. The raising
  // call does not come back, which is why no value is returned.
  ZOTJubRaiseExc::Locate(kSource, __LINE__);
  ZOTJubRaiseExc::RaiseNotYetImplemented();
}

ZOTIJubExpression_var ZOTJubExpressionVolatileFactory::CreateConstraint(const Text& name, const Text& comment,
                                                                        const Text& params, const Text& body) {
  return NewExpression<ZOTJubCheckVol>(name, comment, params, body);
}

ZOTIJubExpression_var ZOTJubExpressionVolatileFactory::CreateProgram(const Text& name, const Text& comment,
                                                                     const Text& params, const Text& body) {
  return NewExpression<ZOTJubRuleVol>(name, comment, params, body);
}

ZOTIJubExpression_var ZOTJubExpressionVolatileFactory::CreateFunctionalExpression(const Text& name,
                                                                                  const Text& comment,
                                                                                  const Text& params,
                                                                                  const Text& body) {
  return NewExpression<ZOTJubExpressionVol>(name, comment, params, body);
}

ZOTIJubExpression_var ZOTJubExpressionVolatileFactory::CopyExpression(const ZOTIJubExpression_var& expression) {
  if (!expression) return nullptr;
  ZOTIJubType_var type = expression->Type();
  ZOTJubExpressionFeat* feat = ZOTJubExpressionFeat::Of(expression.get());
  // An expression without the feature object is a fatal error, unlike one of an unsupported kind,
  // which gives null at the end: the parameter text can only be read from the feature.
  if (!feat) ZOTFatalError("pimpl", kSource, __LINE__);
  // Through the factory's own interface, as a host would create them.
  ZOTIJubExpressionFactory_var fact;
  fact = ZOTBaseUnknown_var(GetImpl(0));
  if (!fact) ZOTFatalError("NULL_var != fact", kSource, __LINE__);

  // Only these four texts reach the copy. The parsed term is not handed over, whereas
  // CreateProgramFromFile installs one with Replace.
  const Text name = expression->Name();
  ZOTIAllowUserInfo_var info(expression);
  const Text comment = info->GetComment();   // an expression without it: the null-handle error
  const Text params = feat->GetParam();
  const Text body = expression->Body();
  // The first kind that matches decides which creation method is called. An optimisation
  // constraint is passed to CreateOptConstraint, so copying one ends in the not-yet-implemented
  // error and not in a null result.
  if (IsKind(type, ZOTJubContext::ProgramType)) return fact->CreateProgram(name, comment, params, body);
  if (IsKind(type, ZOTJubContext::ValuationType)) return fact->CreateFunctionalExpression(name, comment, params, body);
  // An optimisation constraint is also a kind of check: asked first, or it would be copied as one.
  if (IsKind(type, ZOTJubContext::OptConstraintExpType)) return fact->CreateOptConstraint(name, comment, params, body);
  if (IsKind(type, ZOTJubContext::ConstraintType)) return fact->CreateConstraint(name, comment, params, body);
  return nullptr;
}

ZOTIInstance_var ZOTJubExpressionVolatileFactory::CreateInternalVolatileInstance(const Text& name,
                                                                                 const ZOTIType_var& type,
                                                                                 unsigned char flag) {
  return ZOTJubExprServices::CreateInternalVolatileInstance(name, type, flag);
}

ZOTIInstance_var ZOTJubExpressionVolatileFactory::CreateVolatileInstance(const Text& name, const ZOTIType_var& type,
                                                                         ZOTListValZOTBaseUnknown_var* attributes,
                                                                         ZOTListValZOTBaseUnknown_var* components,
                                                                         unsigned char, const ZOTIType_var& plmType) {
  return ZOTJubExprServices::CreateVolatileInstance(name, type, attributes, components, 1, plmType, 0);
}

HRESULT ZOTJubExpressionVolatileFactory::CreateInstanceFederation(const ZOTIInstance_var& instance,
                                                                 const ZOTIType_var& type,
                                                                 ZOTIInstance_var& federation) {
  // Cleared before any test, so each early return leaves the caller with a null handle and not
  // with an earlier value.
  federation = nullptr;
  if (!instance || !type) return E_INVALIDARG;
  const ZOTIAttributeComputed_var accessor =
      ZOTWibAccessorsMgt::GetAccessor(Text(ZOTWibAccessorsMgt::FederationPrefix) + type->Name());
  if (!accessor) return E_FAIL;
  // S_FALSE is a success code: SUCCEEDED is true for it although federation is null. Callers have
  // to compare with S_OK or test the handle.
  if (!accessor->Accepts(ZOTBaseUnknown_var(instance))) return S_FALSE;
  const ZOTVar<ZOTJubInstanceFederation> made = ZOTMakeNew<ZOTJubInstanceFederation>(instance, type);
  federation = ZOTBaseUnknown_var(made.get());
  if (!federation) ZOTFatalError("oOutput != NULL_var", __FILE__, __LINE__);
  return S_OK;
}

ZOTIList_var ZOTJubExpressionVolatileFactory::CreateList(const Text& name) {
  return ZOTJubGlobalFunctions::GetVolatileFactory()->CreateList(name);
}

// ---- script files --------------------------------------------------------------------------------

HRESULT ZOTJubExpressionVolatileFactory::CreateProgramFromFile(const Text& path, ZOTIJubExpression_var& program) {
  program = nullptr;
  Text text;
  const HRESULT read = ZOTJubSharedServices::LoadScriptFromFile(path, text);
  // A failure of the reader goes back as it is. The success code is kept too and returned at the
  // end, so a success other than S_OK also reaches the caller.
  if (FAILED(read)) return read;
  // The marker has to go before the text is split, since everything in front of the first
  // parenthesis is taken as the written name.
  text = text.ReplaceSubString(Text("#Prog"), Text()).ReplaceAll(Text("\r"), Text());

  // A text without its argument part or its braced body is no program: a failure, not a
  // success without a program.
  Text params, body;
  // Success here also means that the text has an opening parenthesis, which the search for the
  // written name below relies on. For a text starting "Area(r) {", the written name is "Area".
  if (FAILED(ZOTJubTermFactory::ExtractBody(text, params, body))) return E_FAIL;

  // A static member, so it has to be set before the parse and keeps this value after the method
  // returns.
  ZOTJubExprServices::LanguageVersion = ZOTWibVersions::GetWibParserVersion();
  // Parsed as the program text of its name, argument part and body, so that the include lines
  // of the body are read first, as they are for any program: the libraries a script includes
  // are known to its parse. The name is the one the parsed signature gives.
  const Text written = text.Left(text.SearchChar(U'(')).Strip();
  ZOTIJubTerm_var term;
  // The program keeps the libraries its include lines name: its sub-expressions see them too.
  ZOTIWibIncludesSource_var includes;
  // Created empty before the parse, which receives it as an argument, and handed to the program's
  // feature at the end. The same object must serve both, or the program would lose the libraries
  // found by the parse.
  includes = ZOTBaseUnknown_var(ZOTMakeNew<ZOTWibIncludesSourceGeneric>().get());
  std::unique_ptr<ZOTJubParseError> error(
      ZOTJubTermFactory::myFactory().ParseRule(written, Text(), params, body, term, includes, ZOTJub::False));
  // An error object counts as failure even if a term came back with it. The unique_ptr frees it on
  // each way out.
  if (error || !term) return E_FAIL;

  ZOTJubProc* procedure = ProcOf(term);
  // A text that does not parse has already returned E_FAIL, so a term that is no procedure here
  // breaks an internal rule and is fatal.
  if (!procedure) ZOTFatalError("pp", kSource, __LINE__);
  // The procedure receives the same body text as the program created below, so the term and the
  // expression agree on their source.
  procedure->SetText(body);
  ZOTIJubSignature_var signature = term->Signature();
  // The signature's name is used here, not the written one. Without a signature the program gets
  // an empty name.
  const Text name = signature ? signature->Name() : Text();
  // The program is first made from its texts alone; Replace then gives it the term already parsed.
  // The out parameter is set before that step, so the handler has to clear it again to keep the
  // rule that a failure leaves it null.
  program = CreateProgram(name, Text(), params, body);
  // A text can parse and still give no program that links (a result type that is no type):
  // that is a failure of this reader like any other, not an error through the host.
  try {
    program->Replace(term);
  } catch (const ZOTErrorException&) {
    program = nullptr;
    return E_FAIL;
  }
  // Done only once Replace has succeeded. If the feature is not a program feature the step is
  // skipped and the result is still a success.
  if (auto* feat = dynamic_cast<ZOTJubProgramFeat*>(ZOTJubExpressionFeat::Of(program.get())))
    feat->KeepIncludedLibs(includes);
  return read;
}

// ---- the host's preparation ----------------------------------------------------------------------

void ZOTJubExpressionVolatileFactory::Init() {
  // Set before the work starts, so IsInitialized answers 1 even when Init returns early because
  // the settings component is not available. Nothing here tests the flag: a second call runs all
  // the steps again.
  InitializedFlag() = 1;
  ZOTJubDictionary* dictionary = ZOTJubEquationContext::GetDictionary();
  ZOTJubExprServices::LoadSettingPackages();
  // The variable wins over the settings' list because it comes after it.
  if (const char* libraries = ZOTCachedSwitch::Value("JUB_LOAD_LIBRARIES")) {
    dictionary->SetLoadLibrary(Text(libraries));
    dictionary->SetDynamicLibrairies(1);
  }
  ZOTJubExprServices::LoadSettingTypesDirectory();

  // The settings component is created by its class name just below, so its classes have to be
  // registered first.
  ZOTYolLanguageSheetSettingCtrl::RegisterClasses();
  void* out = nullptr;
  // Without the component Init stops here. What was loaded above stays in force, and the
  // dynamic-libraries switch stays as those steps left it.
  if (FAILED(ZOTInstantiateComponent("ZOTYolLanguageSheetSettingCtrl", ZOTIYolLanguageSheetSettingAtt::ClassIID(),
                                     &out)) ||
      !out)
    return;
  ZOTIYolLanguageSheetSettingAtt_var settings =
      ZOTIYolLanguageSheetSettingAtt_var::Adopt(static_cast<ZOTIYolLanguageSheetSettingAtt*>(out));
  // A getter that fails has its value put back to 0 or empty, so an unreadable setting counts as
  // off. With extended 1, all 0 and packages "P" the switch is turned on; with the same values and
  // empty packages, or with extended 0, it is left alone.
  int extended = 0, all = 0;
  Text packages;
  if (FAILED(settings->GetExtendedLanguage(extended))) extended = 0;
  if (FAILED(settings->GetAllPackages(all))) all = 0;
  if (FAILED(settings->GetLoadPackage(packages))) packages = Text();
  // Only ever turned on: what the variable switched on stays on.
  if (!dictionary->GetDynamicLibrairies() && extended == 1 && (all != 0 || !packages.IsEmpty()))
    dictionary->SetDynamicLibrairies(1);
}
