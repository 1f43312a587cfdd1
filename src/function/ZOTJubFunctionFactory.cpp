// The function factory: host functions, their arguments, constants, contexts, errors.
#include "ZOTJubFunctionFactory.h"

#include "ZOTFatalError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTJubArg.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubEvaluatorFct.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubParseException.h"
#include "ZOTJubSignature.h"
#include "ZOTJubTermFactory.h"
#include "ZOTParmDictionary.h"
#include "ZOTTie.h"
#include "ZOTJubRegistration.h"


// Lets host code add functions, arguments and constants to the language, and read back the errors
// that were raised. Calls arrive through two adapters, one for creation and one for error
// collection, which forward to a factory object that keeps no data of its own. Finished signatures
// and constants go into the shared method dictionary. The parameter dictionary reaches the same
// creation code through a provider installed at registration. Errors travel the other way: they
// are raised into the error manager, kept there while a collection is open, and searched by kind
// afterwards.
ZOT_DEFINE_CREATABLE_CLASS_EXTENDING(ZOTJubFunctionFactory, ZOTMetaClass::CodeExtension, ZOTBaseUnknownMetaObject(),
                                     "ZOTJubUsrFactory", "ZOTFormulary", "ZOTJubRuse")

namespace {

// The evaluator of a host function: its plain function, after its unit check when it has one.
// A null function raises the null-pointer error.
ZOTIJubEvalFunction_var MakeHostEvaluator(BuiltinEvaluationFunction evaluate, BuiltinMagnitudeCheck check) {
  ZOTBaseUnknown_var evaluator = ZOTBaseUnknown_var::Adopt(new ZOTJubEvaluatorFct(evaluate, check));
  // The evaluator is handed on only through its evaluation interface, which is the form
  // SetEvaluator takes in CreateFunction.
  return ZOTIJubEvalFunction_var(evaluator);
}

ZOTIJubArg_var NewArg(const ZOTUnicodeString& name, const ZOTIJubType_var& type, ZOTIJubArg::Mode mode) {
  return ZOTIJubArg_var(ZOTMakeNew<ZOTJubArg>(type, name, mode));
}

// The three CreateArgWithInfo overloads share this helper. The mode stands before the pack here
// because a trailing pack can be deduced from the call, but the constructor gets it last: type,
// name, the information values in their given order, then mode. The type of the second information
// value, list or string, selects the constructor.
template <class... Info>
ZOTIJubArg_var NewArgWithInfo(const ZOTUnicodeString& name, const ZOTIJubType_var& type, ZOTIJubArg::Mode mode,
                              const Info&... info) {
  return ZOTIJubArg_var(ZOTMakeNew<ZOTJubArgWithInfo>(type, name, info..., mode));
}

// The same factory object for every call of the parameter dictionary's provider.
ZOTJubFunctionFactory& Factory() {
  // A function-local static is built on the first call and, since C++11, only once even when
  // threads race. The variable holds its reference until the process ends, so the returned
  // reference stays valid between calls.
  static ZOTVar<ZOTJubFunctionFactory> factory = ZOTMakeNew<ZOTJubFunctionFactory>();
  return *factory;
}

// The parameter dictionary creates function signatures through the function factory.
class FunctionProvider : public ZOTJubFunctionProvider {
public:
  // The notation crosses this interface as a plain int and is cast back without a range check, so
  // callers must pass a value of ZOTIJubSignature::Mode. The call picks the overload that takes a
  // type object, which also enters the signature in the method dictionary.
  ZOTBaseUnknown_var CreateFunction(const ZOTUnicodeString& name, const ZOTIJubType_var& resultType,
                                    BuiltinEvaluationFunction evaluate, BuiltinMagnitudeCheck check,
                                    int notation) override {
    return ZOTBaseUnknown_var(
        Factory().CreateFunction(name, resultType, evaluate, check, static_cast<ZOTIJubSignature::Mode>(notation)));
  }
  ZOTBaseUnknown_var CreateArg(const ZOTUnicodeString& name, const ZOTIJubType_var& type, int mode) override {
    return ZOTBaseUnknown_var(NewArg(name, type, static_cast<ZOTIJubArg::Mode>(mode)));
  }
  // An event is a bare signature with a name and the event notation. Unlike
  // CreateFunctionSignature, this neither marks it as external nor adds it to the method
  // dictionary, so the returned reference is the only thing passed on.
  ZOTBaseUnknown_var CreateEvent(const ZOTUnicodeString& name) override {
    ZOTVar<ZOTJubSignature> event = ZOTMakeNew<ZOTJubSignature>(ZOTIJubType_var(ZOTJubContext::FunctionType), name);
    event->SetNotation(ZOTIJubSignature::EventMode);
    return ZOTBaseUnknown_var(event.get());
  }
};

// Pure forwarding: each override hands its arguments unchanged to the implementation object, so
// behaviour belongs in the factory and not here. A new interface method needs an override here as
// well as a factory method. The explicit this-> is required because Impl comes from a base class
// that depends on T, where an unqualified name would not be looked up.
template <class T>
class TIEZOTIJubFunctionFactory : public ZOTTie<ZOTIJubFunctionFactory, T> {
public:
  using ZOTTie<ZOTIJubFunctionFactory, T>::ZOTTie;
  ZOTIJubSignature_var CreateFunction(const ZOTUnicodeString& name, const ZOTUnicodeString& returnTypeName,
                                      BuiltinEvaluationFunction evaluate, BuiltinMagnitudeCheck check,
                                      ZOTIJubSignature::Mode notation) override {
    return this->Impl()->CreateFunction(name, returnTypeName, evaluate, check, notation);
  }
  ZOTIJubSignature_var CreateFunction(const ZOTUnicodeString& name, const ZOTIJubType_var& returnType,
                                      BuiltinEvaluationFunction evaluate, BuiltinMagnitudeCheck check,
                                      ZOTIJubSignature::Mode notation) override {
    return this->Impl()->CreateFunction(name, returnType, evaluate, check, notation);
  }
  ZOTIJubArg_var CreateArg(const ZOTUnicodeString& name, const ZOTUnicodeString& typeName,
                           ZOTIJubArg::Mode mode) override {
    return this->Impl()->CreateArg(name, typeName, mode);
  }
  ZOTIJubArg_var CreateArg(const ZOTUnicodeString& name, const ZOTIJubType_var& type, ZOTIJubArg::Mode mode) override {
    return this->Impl()->CreateArg(name, type, mode);
  }
  ZOTIJubArg_var CreateArgWithInfo(const ZOTUnicodeString& name, const ZOTIJubType_var& type,
                                   const ZOTUnicodeString& info, const ZOTListValZOTUnicodeString& completionValues,
                                   ZOTIJubArg::Mode mode) override {
    return this->Impl()->CreateArgWithInfo(name, type, info, completionValues, mode);
  }
  ZOTIJubArg_var CreateArgWithInfo(const ZOTUnicodeString& name, const ZOTIJubType_var& type,
                                   const ZOTUnicodeString& info, const ZOTUnicodeString& values,
                                   ZOTIJubArg::Mode mode) override {
    return this->Impl()->CreateArgWithInfo(name, type, info, values, mode);
  }
  ZOTIJubArg_var CreateArgWithInfo(const ZOTUnicodeString& name, const ZOTIJubType_var& type,
                                   const ZOTUnicodeString& info, ZOTIJubArg::Mode mode) override {
    return this->Impl()->CreateArgWithInfo(name, type, info, mode);
  }
  void InitMethods() override { this->Impl()->InitMethods(); }
  void AddConstant(const ZOTIJubParm_var& constant) override { this->Impl()->AddConstant(constant); }
  ZOTIJubInst_var ParseAndEval(const ZOTUnicodeString& text, const ZOTIJubMagnitude_var& magnitude,
                               ZOTJubScale scale) override {
    return this->Impl()->ParseAndEval(text, magnitude, scale);
  }
  // Hands out the address of the static CheckAssignMagnitude, which a host can pass as the check
  // argument of CreateFunction to get unit checking for its own function.
  BuiltinMagnitudeCheck GetAssignMagnitudeCheck() override { return this->Impl()->GetAssignMagnitudeCheck(); }
  ZOTIJubSignature_var CreateFunctionSignature(const ZOTUnicodeString& name) override {
    return this->Impl()->CreateFunctionSignature(name);
  }
  ZOTJubEvalContextSimple* CreateEvaluationContext(const ZOTBaseUnknown_var& root, int preventsObjectModification,
                                                   int businessRulesContext,
                                                   ZOTJubEvalContext::SourceKind kind) override {
    return this->Impl()->CreateEvaluationContext(root, preventsObjectModification, businessRulesContext, kind);
  }
  HRESULT AddEnumeratedConstants(const ZOTIJubType_var& enumeration) override {
    return this->Impl()->AddEnumeratedConstants(enumeration);
  }
  HRESULT SendError(const ZOTUnicodeString& message, ZOTWIBErrorSeverity::Severity severity,
                    const ZOTBaseUnknown_var& source, int code) override {
    return this->Impl()->SendError(message, severity, source, code);
  }
  HRESULT RaiseMaxSizeAttributeError(ZOTWIBErrorSeverity::Severity severity, const ZOTIJubObject_var& object,
                                     const ZOTUnicodeString& first, const ZOTUnicodeString& second,
                                     int value) override {
    return this->Impl()->RaiseMaxSizeAttributeError(severity, object, first, second, value);
  }
};

// The error side of the same component. It is a separate adapter because it implements a different
// interface, yet it forwards to the same factory class.
template <class T>
class TIEZOTIWibErrorManager : public ZOTTie<ZOTIWibErrorManager, T> {
public:
  using ZOTTie<ZOTIWibErrorManager, T>::ZOTTie;
  void BeginErrorCollection() override { this->Impl()->BeginErrorCollection(); }
  void EndErrorCollection(int mode) override { this->Impl()->EndErrorCollection(mode); }
  int GetLastError(int kind, int mode, ZOTUnicodeString& message, int& line, int& errorType) override {
    return this->Impl()->GetLastError(kind, mode, message, line, errorType);
  }
};

}  // namespace

// These macros define the creation functions that the registration rows below refer to. Their
// names are joined from the interface and the class, as in
// CreateTIEZOTIWibErrorManagerZOTJubFunctionFactory, so renaming either one means changing the
// rows too.
ZOT_DEFINE_CREATE_TIE(ZOTIJubFunctionFactory, ZOTJubFunctionFactory, TIEZOTIJubFunctionFactory<ZOTJubFunctionFactory>)
ZOT_DEFINE_CREATE_TIE(ZOTIWibErrorManager, ZOTJubFunctionFactory, TIEZOTIWibErrorManager<ZOTJubFunctionFactory>)

// The rows, and the factory installed as the parameter dictionary's provider of functions.
void ZOTJubRegisterFunctionFactoryRows() {
  // Each row ties an interface to this class's meta-object and to the function that builds the
  // adapter. An interface added to the factory needs its own row here.
  ZOTJubRow<ZOTIJubFunctionFactory>(ZOTJubFunctionFactory::MetaObject(),
                                    CreateTIEZOTIJubFunctionFactoryZOTJubFunctionFactory, ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIWibErrorManager>(ZOTJubFunctionFactory::MetaObject(), CreateTIEZOTIWibErrorManagerZOTJubFunctionFactory,
                                 ZOTFillDictionary::TIE);
  // Static because the parameter dictionary is given only a pointer, which must still be valid
  // after this function returns. The factory object behind the provider is not built here but on
  // the provider's first CreateFunction call.
  static FunctionProvider provider;
  ZOTParmDictionary::SetFunctionProvider(&provider);
}

// Asks for registration of the whole library instead of calling the row function above directly.
void ZOTJubFunctionFactory::Register() { ZOTJubRegisterLibrary(); }

// ---- functions and arguments ----

ZOTIJubSignature_var ZOTJubFunctionFactory::CreateFunction(const ZOTUnicodeString& name,
                                                           const ZOTUnicodeString& returnTypeName,
                                                           BuiltinEvaluationFunction evaluate,
                                                           BuiltinMagnitudeCheck check,
                                                           ZOTIJubSignature::Mode notation) {
  // The type name is not resolved here. The parameter dictionary does the work, and it creates
  // signatures through the provider installed above, while the overload below builds the signature
  // itself from a type object.
  return ZOTIJubSignature_var(ZOTParmDictionary::CreateFunction(name, returnTypeName, evaluate, check, notation));
}

ZOTIJubSignature_var ZOTJubFunctionFactory::CreateFunction(const ZOTUnicodeString& name,
                                                           const ZOTIJubType_var& returnType,
                                                           BuiltinEvaluationFunction evaluate,
                                                           BuiltinMagnitudeCheck check,
                                                           ZOTIJubSignature::Mode notation) {
  // Tested before anything is created, so a call with a null type leaves the method dictionary
  // unchanged.
  if (returnType.IsNull()) return nullptr;
  ZOTVar<ZOTJubSignature> signature = ZOTMakeNew<ZOTJubSignature>(ZOTIJubType_var(ZOTJubContext::FunctionType), name);
  // The result is modelled as an output argument named rc. CheckAssignMagnitude later reads its
  // type through ReturnedArg to decide which unit the result gets.
  signature->SetReturnedArg(NewArg("rc", returnType, ZOTIJubArg::Out));
  ZOTIJubEvalFunction_var evaluator = MakeHostEvaluator(evaluate, check);
  signature->SetEvaluator(evaluator);
  signature->SetNotation(notation);
  signature->SetInformation(ZOTJubSigInfoExternal);
  ZOTIJubSignature_var result(signature.get());
  // Added last, so the dictionary receives a signature that already has its result type, evaluator
  // and notation. No input arguments are set in this method: CreateArg makes them, but does not
  // attach them to a signature.
  ZOTJubMethodDictionary::GetMethodDictionary()->AddMethod(result);
  return result;
}

ZOTIJubArg_var ZOTJubFunctionFactory::CreateArg(const ZOTUnicodeString& name, const ZOTUnicodeString& typeName,
                                                ZOTIJubArg::Mode mode) {
  ZOTIJubType_var type = ZOTJubEquationContext::GetDictionary()->FindType(typeName, "", 1);
  // A name for which the dictionary finds no type gives a null argument instead of an error, so
  // callers must test the result.
  if (type.IsNull()) return nullptr;
  return NewArg(name, type, mode);
}

ZOTIJubArg_var ZOTJubFunctionFactory::CreateArg(const ZOTUnicodeString& name, const ZOTIJubType_var& type,
                                                ZOTIJubArg::Mode mode) {
  // The type is used as given, with no lookup, so the caller answers for it.
  return NewArg(name, type, mode);
}

ZOTIJubArg_var ZOTJubFunctionFactory::CreateArgWithInfo(const ZOTUnicodeString& name, const ZOTIJubType_var& type,
                                                        const ZOTUnicodeString& info,
                                                        const ZOTListValZOTUnicodeString& completionValues,
                                                        ZOTIJubArg::Mode mode) {
  // The completion values are a list here and a single string in the next overload. Both follow
  // the information text into the constructor.
  return NewArgWithInfo(name, type, mode, info, completionValues);
}

ZOTIJubArg_var ZOTJubFunctionFactory::CreateArgWithInfo(const ZOTUnicodeString& name, const ZOTIJubType_var& type,
                                                        const ZOTUnicodeString& info, const ZOTUnicodeString& values,
                                                        ZOTIJubArg::Mode mode) {
  return NewArgWithInfo(name, type, mode, info, values);
}

ZOTIJubArg_var ZOTJubFunctionFactory::CreateArgWithInfo(const ZOTUnicodeString& name, const ZOTIJubType_var& type,
                                                        const ZOTUnicodeString& info, ZOTIJubArg::Mode mode) {
  return NewArgWithInfo(name, type, mode, info);
}

ZOTIJubSignature_var ZOTJubFunctionFactory::CreateFunctionSignature(const ZOTUnicodeString& name) {
  // Only the name, notation and external mark are set. Unlike CreateFunction, this sets no
  // returned argument and no evaluator, so whoever needs them must supply them on the returned
  // signature.
  ZOTVar<ZOTJubSignature> signature = ZOTMakeNew<ZOTJubSignature>(ZOTIJubType_var(ZOTJubContext::FunctionType), name);
  signature->SetNotation(ZOTIJubSignature::EventMode);   // 6: made empty through this factory
  signature->SetInformation(ZOTJubSigInfoExternal);
  ZOTIJubSignature_var result(signature.get());
  ZOTJubMethodDictionary::GetMethodDictionary()->AddMethod(result);
  return result;
}

// ---- constants and the dictionary ----

void ZOTJubFunctionFactory::InitMethods() {
  ZOTJubMethodDictionary* dictionary = ZOTJubMethodDictionary::GetMethodDictionary();
  dictionary->InitMethods();
  // Sorting follows initialisation so that it also covers the methods which initialisation has
  // just entered.
  dictionary->SortMethods();
}

void ZOTJubFunctionFactory::AddConstant(const ZOTIJubParm_var& constant) {
  ZOTJubMethodDictionary::GetMethodDictionary()->AddConstant(constant);
}

HRESULT ZOTJubFunctionFactory::AddEnumeratedConstants(const ZOTIJubType_var& enumeration) {
  // Refused before the dictionary is touched, so a null type adds no constants.
  if (enumeration.IsNull()) return E_INVALIDARG;
  ZOTIJubParmFactory_var factory = ZOTJubGlobalFunctions::GetVolatileFactory();
  ZOTJubMethodDictionary* dictionary = ZOTJubMethodDictionary::GetMethodDictionary();
  // The same string is passed twice for each constant. A type with the values Red and Blue
  // therefore adds two constants, one for each, while a type without values adds none and still
  // answers S_OK.
  for (const ZOTUnicodeString& value : enumeration->EnumValues())
    dictionary->AddConstant(factory->CreateEnum(enumeration, value, value));
  return S_OK;
}

ZOTIJubInst_var ZOTJubFunctionFactory::ParseAndEval(const ZOTUnicodeString& text, const ZOTIJubMagnitude_var& magnitude,
                                                    ZOTJubScale scale) {
  return ZOTJubTermFactory::myFactory().ParseAndEval(text, magnitude, scale);
}

ZOTJubEvalContextSimple* ZOTJubFunctionFactory::CreateEvaluationContext(const ZOTBaseUnknown_var& root,
                                                                        int preventsObjectModification,
                                                                        int businessRulesContext,
                                                                        ZOTJubEvalContext::SourceKind kind) {
  // With std::nothrow a failed allocation gives null instead of throwing std::bad_alloc, so the
  // caller must test the pointer as well as own it. The root is passed on through its publisher
  // interface.
  return new (std::nothrow)
      ZOTJubEvalContextSimple(ZOTIParmPublisher_var(root), preventsObjectModification, businessRulesContext, kind);
}

// ---- errors ----

HRESULT ZOTJubFunctionFactory::SendError(const ZOTUnicodeString& message, ZOTWIBErrorSeverity::Severity severity,
                                         const ZOTBaseUnknown_var& source, int code) {
  // Without a manager nothing can keep the error, so the call fails before the error object is
  // made. S_OK therefore means that the error was raised and that the raise returned, not that the
  // evaluation went well.
  if (!ZOTGoxErrorManager::Instance()) return E_FAIL;
  ZOTVar<ZOTGoxEvaluationError> error =
      ZOTVar<ZOTGoxEvaluationError>::Adopt(new ZOTGoxEvaluationError(ZOTIJubNaming_var(source), message, severity, code, -1));
  error->Throw();   // returns while the error manager keeps errors
  return S_OK;
}

HRESULT ZOTJubFunctionFactory::RaiseMaxSizeAttributeError(ZOTWIBErrorSeverity::Severity severity,
                                                          const ZOTIJubObject_var& object, const ZOTUnicodeString& first,
                                                          const ZOTUnicodeString& second, int value) {
  const ZOTJubAttributeValuationFailing record(object, first, second, value);
  if (!ZOTGoxErrorManager::Instance()) return E_FAIL;
  // The first argument is null because no separate source is given: the object concerned travels
  // inside the record, together with the two texts and the value.
  ZOTVar<ZOTGoxEvalMaxSizeAttributeError> error =
      ZOTVar<ZOTGoxEvalMaxSizeAttributeError>::Adopt(new ZOTGoxEvalMaxSizeAttributeError(nullptr, record, severity));
  error->Throw();   // returns while the error manager keeps errors
  return S_OK;
}

void ZOTJubFunctionFactory::BeginErrorCollection() {
  // Opens a scope in the error manager, and without a manager does nothing. Each scope opened here
  // needs one matching end, either from EndErrorCollection or from a GetLastError that returns 1.
  if (ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance()) manager->BeginErrorScope();
}

void ZOTJubFunctionFactory::EndErrorCollection(int mode) {
  // Meant for a collection that is still open. After GetLastError has returned 1 the scope is
  // already closed, and calling this as well would end a further one.
  if (ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance()) manager->EndErrorScope(mode);
}

namespace {

// This platform has no common class of unit errors: the two unit-error classes stand for it.
bool IsUnitError(const ZOTWIBError* error) {
  return error->IsAKindOf("ZOTJubAssignMKS") || error->IsAKindOf("ZOTJubCompareMKS");
}

bool IsOfKind(const ZOTWIBError* error, int kind) {
  // A kind that matches none of the three named cases falls to the default, which accepts every
  // error derived from ZOTGoxError. An unknown number thus widens the search instead of failing
  // it.
  switch (kind) {
    case ZOTIWibErrorManager::ParseErrors: return error->IsAKindOf(ZOTJubParseException::ClassName());
    case ZOTIWibErrorManager::UnitErrors: return IsUnitError(error);
    case ZOTIWibErrorManager::EvaluationErrors: return error->IsAKindOf(ZOTGoxEvaluationError::ClassName());
    default: return error->IsAKindOf(ZOTGoxError::ClassName());
  }
}

}  // namespace

int ZOTJubFunctionFactory::GetLastError(int kind, int mode, ZOTUnicodeString& message, int& line, int& errorType) {
  line = 0;
  errorType = 1;
  message = ZOTUnicodeString();
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  if (!manager) return 0;
  int found = 0;
  for (const ZOTWIBError_var& error : manager->KeptErrors()) {
    if (error.IsNull() || !IsOfKind(error.get(), kind)) continue;
    ++found;
    message = error->ToString();
    if (error->IsAKindOf(ZOTJubParseException::ClassName())) {
      // The cast relies on the class test just above. Only parse exceptions carry a line here.
      line = static_cast<const ZOTJubParseException*>(error.get())->GetLine();
      // Type 2 needs an error that is both a parse exception and one of the two unit-error
      // classes. Otherwise the initial 1 stays.
      if (IsUnitError(error.get())) errorType = 2;
    }
  }
  if (!found) return 0;   // the collection stays open
  // Closed only after the loop has finished and the message has been taken, because the errors
  // being read are those the manager keeps. The return value is a flag, so three matches also give
  // 1.
  manager->EndErrorScope(mode);
  return 1;
}

ZOTJub::Boolean ZOTJubFunctionFactory::CheckAssignMagnitude(ZOTListValZOTBaseUnknown_var* arguments,
                                                            const ZOTIJubParm_var& result,
                                                            const ZOTJubEvalContext* context) {
  // Without a context or a signature there is nothing to compare with, so the call is allowed and
  // the result's unit is left alone.
  ZOTIJubSignature_var signature = context ? context->GetSignature() : nullptr;
  if (signature.IsNull()) return ZOTJub::True;
  const int n = signature->PrototypeSize();
  ZOTListValZOTBaseUnknown_var* prototype = signature->Prototype();
  const bool variable = signature->HasVariableArgNb() != ZOTJub::False;
  const int actualCount = arguments ? arguments->Size() : 0;
  ZOTUnicodeString declaredText, actualText;

  auto declaredMagnitude = [&](int j) -> ZOTIJubMagnitude_var {
    // Positions in these lists start at 1, so the valid range is 1 to Size. Anything outside it,
    // or a declared type that is not a magnitude, gives null, which the callers read as no unit
    // demanded.
    if (!prototype || j < 1 || j > prototype->Size()) return nullptr;
    ZOTIJubArg_var declared((*prototype)[j]);
    return declared ? ZOTIJubMagnitude_var(declared->Type()) : nullptr;
  };
  // Actual argument i against declared argument j; only a declared magnitude and an actual with
  // a unit can disagree.
  auto check = [&](int i, int j) {
    ZOTIJubMagnitude_var magnitude = declaredMagnitude(j);
    // The count is tested before the list is indexed. A missing actual argument passes, since this
    // check judges units and not the number of arguments.
    if (magnitude.IsNull() || i > actualCount) return true;
    ZOTIJubMKS_var actual((*arguments)[i]);
    if (actual.IsNull()) return true;
    ZOTIJubMKSUnit_var declaredUnit = magnitude->GetMKSUnit(), actualUnit = actual->GetMKS();
    // A unit missing on either side counts as agreement. If the declared unit is the metre, an
    // actual in metres passes here, while one in seconds goes on to the dimensionless test and is
    // then refused.
    if (declaredUnit.IsNull() || actualUnit.IsNull() || declaredUnit->IsSameUnit(actualUnit.get())) return true;
    // Every parameter of this platform answers the unit interface: a plain number's is
    // dimensionless, and a plain number has no unit to disagree with.
    if (actualUnit->IsDimensionless()) return true;
    // The names are stored only on a misfit, and both loops stop at the first one, so the error
    // raised below describes the first argument that disagrees.
    declaredText = declaredUnit->Name();
    actualText = actualUnit->Name();
    return false;
  };

  bool ok = true;
  // With a variable tail the last declared argument is left to the second loop. For three declared
  // and five actual arguments, this loop checks 1 and 2 against their own declarations, and the
  // next checks 3, 4 and 5 against declaration 3. A variable signature with n equal to 0 gives -1,
  // so neither loop runs.
  const int fixed = variable ? n - 1 : n;
  for (int i = 1; i <= fixed && ok; ++i) ok = check(i, i);
  // The tail is walked only when at least one actual argument reaches it and its declaration has a
  // magnitude. Otherwise every step would pass anyway.
  if (ok && variable && n >= 1 && actualCount >= n && !declaredMagnitude(n).IsNull())
    for (int i = n; i <= actualCount && ok; ++i) ok = check(i, n);

  if (ok) {
    ZOTIJubMKS_var resultUnit(result);
    ZOTIJubArg_var returned = signature->ReturnedArg();
    ZOTIJubMagnitude_var resultMagnitude = returned ? ZOTIJubMagnitude_var(returned->Type()) : nullptr;
    // The unit is set only when the result answers the unit interface and the declared result type
    // is a magnitude. If either is lacking, the result keeps what it had and the check still
    // succeeds.
    if (resultUnit && resultMagnitude) resultUnit->SetMKS(resultMagnitude->GetMKSUnit());
    return ZOTJub::True;
  }
  // Without an error manager there is nobody to tell: the refusal alone stops the call.
  if (ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance()) {
    // The error carries the expected unit, the unit found and the function's name, in that order.
    ZOTVar<ZOTJubAssignMKS> error =
        ZOTVar<ZOTJubAssignMKS>::Adopt(new ZOTJubAssignMKS(declaredText, actualText, signature->Name()));
    manager->ErrorThrow(error.get());
  }
  return ZOTJub::False;
}
