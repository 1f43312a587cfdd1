// ZOTJubExprFactory: creation of terms, variables, arguments, signatures, evaluators and
// parameters; the trace switches.
#include "ZOTJubExprFactory.h"
#include "ZOTJubParmAttr.h"

#include "ZOTEnv.h"
#include "ZOTIList.h"
#include "ZOTJubParmUndefined.h"
#include "ZOTWibLightList.h"
#include "ZOTJubArg.h"
#include "ZOTJubDictionary.h"
#include "ZOTJubEvaluatorExp.h"
#include "ZOTJubExpr.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubFvar.h"
#include "ZOTJubParm.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubSignature.h"
#include "ZOTParmDictionary.h"

// Builds the objects of the expression model and hands each one out through an interface handle,
// so callers need not know the implementing classes. Constructing a factory makes it the one
// Current() returns, which is how a test can put its own in place. Most parameter functions end in
// CreateParm, which picks the class from the kind and the type; CreateConstantParm makes its own
// choice from the value. The trace switches start at -1, meaning not read yet, and are read from
// their environment names on first query unless set before.
ZOTJubExprFactory::ZOTJubExprFactory() { ExprFactory = this; }

ZOTJubExprFactory::~ZOTJubExprFactory() {
  // Only the current factory clears the pointer. If A is built, then B, destroying A leaves B
  // current; destroying B first sets null, and Current() then falls back to Default(), not to A.
  if (ExprFactory == this) ExprFactory = nullptr;
}

ZOTJubExprFactory& ZOTJubExprFactory::Default() {
  // Built on the first call and kept until the program ends. Its constructor also sets
  // ExprFactory, so a first call made while another factory is current makes this one current
  // instead.
  static ZOTJubExprFactory factory;
  return factory;
}

// ---- Terms ----

ZOTIJubTerm_var ZOTJubExprFactory::CreateFctExpr(const ZOTIJubSignature_var& signature, const ZOTIJubType_var& type,
                                                 int callMode) {
  return ZOTIJubTerm_var(ZOTMakeNew<ZOTJubFctExpr>(signature, type, callMode).get());
}

ZOTIJubTerm_var ZOTJubExprFactory::CreateStatement(const ZOTIJubSignature_var& signature,
                                                   const ZOTIJubType_var& type) {
  // A statement has no class of its own: it is a function call term with call mode 0.
  return CreateFctExpr(signature, type, 0);
}

ZOTIJubTerm_var ZOTJubExprFactory::CreateFctExprBool(const ZOTIJubSignature_var& signature) {
  return ZOTIJubTerm_var(ZOTMakeNew<ZOTJubFctExprBool>(signature).get());
}

ZOTIJubTerm_var ZOTJubExprFactory::CreateComposedInstr(const ZOTIJubSignature_var& signature,
                                                       const ZOTIJubType_var& type) {
  return ZOTIJubTerm_var(ZOTMakeNew<ZOTJubInstr>(signature, type).get());
}

// ---- Formal variables ----

ZOTIJubFvar_var ZOTJubExprFactory::CreateFormalVar(const ZOTIJubArg_var& argument, int kind,
                                                   const ZOTUnicodeString& name) {
  ZOTVar<ZOTJubFvar> variable = ZOTMakeNew<ZOTJubFvar>(argument, kind, name);
  // The handle is built from the base pointer and finds the variable interface from there. The
  // local variable holds the object until the handle has its own reference.
  return ZOTIJubFvar_var(static_cast<ZOTBaseUnknown*>(variable.get()));
}

ZOTIJubFvar_var ZOTJubExprFactory::CreateFormalVar(const ZOTIJubType_var& type, const ZOTUnicodeString& name,
                                                   ZOTJub::Boolean flag) {
  ZOTVar<ZOTJubFvar> variable = ZOTMakeNew<ZOTJubFvar>(type, name, flag);
  return ZOTIJubFvar_var(static_cast<ZOTBaseUnknown*>(variable.get()));
}

ZOTIJubFvar_var ZOTJubExprFactory::CreateConstant(const ZOTIJubInst_var& value, const ZOTUnicodeString& name,
                                                  ZOTJub::Boolean flag) {
  ZOTVar<ZOTJubFvar> variable = ZOTMakeNew<ZOTJubFvar>(value, name, flag);
  return ZOTIJubFvar_var(static_cast<ZOTBaseUnknown*>(variable.get()));
}

ZOTIJubTerm_var ZOTJubExprFactory::CreateConstantTerm(const ZOTIJubInst_var& value, const ZOTUnicodeString& name,
                                                      ZOTJub::Boolean flag) {
  ZOTVar<ZOTJubFvar> variable = ZOTMakeNew<ZOTJubFvar>(value, name, flag);
  // Casting straight to the term interface uses the variable itself as the term, whereas
  // CreateConstant goes through the base pointer to reach the variable interface.
  return ZOTIJubTerm_var(static_cast<ZOTIJubTerm*>(variable.get()));
}

// ---- Arguments ----

namespace {
// The types of the arguments select the ZOTJubArgWithInfo constructor, so the overloads with a
// completion text, a completion list or neither share this function.
template <class... Args>
ZOTIJubArgWithInfo_var ArgWithInfo(const Args&... args) {
  ZOTVar<ZOTJubArgWithInfo> arg = ZOTMakeNew<ZOTJubArgWithInfo>(args...);
  return ZOTIJubArgWithInfo_var(static_cast<ZOTBaseUnknown*>(arg.get()));
}
}  // namespace

ZOTIJubArg_var ZOTJubExprFactory::CreateArg(const ZOTIJubType_var& type, const ZOTUnicodeString& name,
                                            ZOTIJubArg::Mode mode) {
  ZOTVar<ZOTJubArg> arg = ZOTMakeNew<ZOTJubArg>(type, name, mode);
  return ZOTIJubArg_var(static_cast<ZOTBaseUnknown*>(arg.get()));
}

ZOTIJubArgWithInfo_var ZOTJubExprFactory::CreateArgWithInfo(const ZOTIJubType_var& type, const ZOTUnicodeString& name,
                                                            const ZOTUnicodeString& info,
                                                            const ZOTUnicodeString& completionText,
                                                            ZOTIJubArg::Mode mode) {
  return ArgWithInfo(type, name, info, completionText, mode);
}

ZOTIJubArgWithInfo_var ZOTJubExprFactory::CreateArgWithInfo(const ZOTIJubType_var& type, const ZOTUnicodeString& name,
                                                            const ZOTUnicodeString& info,
                                                            const ZOTListValZOTUnicodeString& completionValues,
                                                            ZOTIJubArg::Mode mode) {
  return ArgWithInfo(type, name, info, completionValues, mode);
}

ZOTIJubArgWithInfo_var ZOTJubExprFactory::CreateArgWithInfo(const ZOTIJubType_var& type, const ZOTUnicodeString& name,
                                                            const ZOTUnicodeString& info, ZOTIJubArg::Mode mode) {
  return ArgWithInfo(type, name, info, mode);
}

ZOTIJubArg_var ZOTJubExprFactory::CreateArgWithValue(const ZOTIJubType_var& type, const ZOTUnicodeString& name,
                                                     ZOTIJubArg::Mode mode, const ZOTIJubParm_var& value) {
  ZOTVar<ZOTJubArgWithInfo> arg = ZOTMakeNew<ZOTJubArgWithInfo>(type, name, "", mode);
  // The information text is left empty, and a null value leaves the argument without a default
  // rather than with a null one.
  if (value) arg->SetValue(value);
  return ZOTIJubArg_var(static_cast<ZOTBaseUnknown*>(arg.get()));
}

// ---- Signatures and evaluators ----

ZOTIJubSignature_var ZOTJubExprFactory::CreateSignature(const ZOTIJubType_var& type, const ZOTUnicodeString& name) {
  return ZOTIJubSignature_var(ZOTMakeNew<ZOTJubSignature>(type, name).get());
}

ZOTIJubEvaluator_var ZOTJubExprFactory::CreateEvaluator(ZOTJubTerm* term) {
  return ZOTIJubEvaluator_var(ZOTMakeNew<ZOTJubEvaluatorExp>(term).get());
}

// ---- Parameters ----

ZOTIJubParm_var ZOTJubExprFactory::CreateParm(const ZOTIJubType_var& type, const ZOTUnicodeString& name, int kind) {
  // The value parameter of an attribute term.
  if (kind == 2) return ZOTIJubParm_var::Adopt(new ZOTJubParmAttr(type));
  // Attribute parameters have already returned above, so they need no type dictionary. For the
  // other kinds a missing dictionary gives a null handle, which callers have to test.
  if (!ZOTGlobalFunctions::GetTypeDictionary()) return nullptr;
  // Kind 0 gives False and kind 1 gives True; the functions here that build results and copies
  // pass 1.
  ZOTJub::Boolean outside = ZOTJub::FromBool(kind != 0);
  // The kind test first: it answers most types without copying the name.
  if (type->IsaKindOf(ZOTParmDictionary::ListType) && type->Name() != "Feature") {
    // Both branches pass on the name alone, so the kind has no effect on a list and the element
    // type is not recorded here.
    if (ZOTJubExprServices::ShouldCreateLightLists()) {
      ZOTVar<ZOTWibLightList> light = ZOTMakeNew<ZOTWibLightList>(name);
      return ZOTIJubParm_var(static_cast<ZOTIJubParm*>(light.get()));
    }
    return ZOTIJubParm_var(ZOTJubGlobalFunctions::GetVolatileFactory()->CreateList(name));
  }
  // Pointer types are recognised by identity, not by name: the implementations behind the handles
  // are compared, since two handles can differ and still stand for the same type. A pointer type
  // that is not set is skipped, and a match starts with a null target.
  ZOTBaseUnknown* typeImpl = type->GetImpl(1);
  if (ZOTJubExprServices::PointerType && typeImpl == ZOTJubExprServices::PointerType->GetImpl(1))
    return CreatePointer(nullptr, name);
  if (ZOTJubExprServices::ValuePointerType && typeImpl == ZOTJubExprServices::ValuePointerType->GetImpl(1))
    return CreateValuePointer(nullptr, name);
  // A list type named "Feature" was let past the list test, so it can still arrive here.
  if (type->IsaKindOf(ZOTParmDictionary::FeatureType))
    return ZOTIJubParm_var(ZOTMakeNew<ZOTJubParmSpec>(type, name, outside, ZOTJub::False).get());
  return ZOTIJubParm_var(ZOTMakeNew<ZOTJubParm>(type, name, outside).get());
}

namespace {

// A new list parameter named name holding copies of the elements of list: a parameter element
// becomes a new parameter with the same value, any other element is shared.
ZOTIJubParm_var CopyListConstant(const ZOTIList_var& list, const ZOTUnicodeString& name) {
  ZOTIList_var copy = ZOTJubGlobalFunctions::GetVolatileFactory()->CreateList(name);
  if (!copy) return nullptr;
  // Positions run from 1 to Size(). A null list ends the loop at once, so the result is an empty
  // list and not a null handle.
  for (int i = 1; list && i <= list->Size(); ++i) {
    ZOTBaseUnknown_var item;
    // An element that cannot be read is left out, so the copy can be shorter: with three elements
    // and a failure on the second, two are copied.
    if (FAILED(list->GetItem(i, item))) continue;
    if (ZOTIJubParm_var parm = ZOTIJubParm_var(item)) {
      ZOTIJubParm_var element = ZOTJubExprFactory::Current().CreateParmFromInst(parm->Value(), parm->Name());
      // CreateParmFromInst gives null when the parameter has no value or its value has no type.
      // The element is then made from its declared type, so it keeps its place and name without a
      // value.
      if (!element) element = ZOTJubExprFactory::Current().CreateParm(parm->Type(), parm->Name(), 1);
      item = ZOTBaseUnknown_var(element);
    }
    copy->SetItem(0, item);
  }
  return ZOTIJubParm_var(copy);
}

}  // namespace

ZOTIJubParm_var ZOTJubExprFactory::CreateConstantParm(const ZOTIJubInst_var& value, const ZOTUnicodeString& name,
                                                      ZOTJub::Boolean flag) {
  if (!value) return nullptr;
  ZOTIJubType_var type = value->Type();
  if (!type) return nullptr;   // a value without a type cannot make a parameter
  if (!ZOTGlobalFunctions::GetTypeDictionary()) return nullptr;
  // The undefined type is excluded by name before the kind test, so it cannot be taken for a list
  // and goes on to the ZOTJubParmSpec branch.
  if (type->Name() != "UndefinedType" && type->IsaKindOf(ZOTParmDictionary::ListType))
    return CopyListConstant(ZOTIList_var(value->AsObject()), name);
  if (type->IsaKindOf(ZOTJubContext::UndefinedType))
    return ZOTIJubParm_var(ZOTMakeNew<ZOTJubParmSpec>(value, name, flag).get());
  return ZOTIJubParm_var(ZOTMakeNew<ZOTJubParm>(value, name, flag).get());
}

ZOTIJubParm_var ZOTJubExprFactory::CreateExprResultParm(const ZOTBaseUnknown_var& value) {
  if (!value) return nullptr;
  if (ZOTIJubParm_var parm = ZOTIJubParm_var(value)) {
    // The result is a new parameter with an empty name, so setting or unsetting it later leaves
    // the source parameter as it was.
    ZOTIJubParm_var result = CreateParm(parm->Type(), "", 1);
    if (!result) return nullptr;
    result->Valuate(parm->Value());
    // This comes after Valuate, because valuating could mark the result as set. An unset source
    // thus gives an unset result of the same type.
    if (!parm->IsSet()) result->Unset();
    return result;
  }
  ZOTIJubType_var type;
  // The list test comes first, so a value that is both a list and an object is typed as a list.
  // Objects take the type found by the shared services, and whatever has no better type becomes a
  // feature.
  if (ZOTIList_var(value)) {
    type = ZOTJubContext::ListType;
  } else if (ZOTIJubObject_var(value)) {
    type = ZOTJubSharedServices::Type(value);
    if (!type) type = ZOTParmDictionary::FeatureType;
  } else {
    type = ZOTParmDictionary::FeatureType;
  }
  ZOTIJubParm_var result = CreateParm(type, "", 1);
  if (result) result->ValuateObject(value);
  return result;
}

ZOTIJubParm_var ZOTJubExprFactory::CreateUndefinedParm(const ZOTIJubType_var& type, const ZOTUnicodeString& name) {
  return ZOTIJubParm_var(static_cast<ZOTIJubParm*>(ZOTMakeNew<ZOTJubParmUndefined>(type, name).get()));
}

ZOTIJubParm_var ZOTJubExprFactory::CreateParmFromInst(const ZOTIJubInst_var& value, const ZOTUnicodeString& name) {
  if (!value) return nullptr;
  ZOTIJubType_var type = value->Type();
  if (!type) return nullptr;
  // Unlike CreateConstantParm, this picks the class from the type through CreateParm and sets the
  // value afterwards, so a value of a pointer type gets a pointer parameter.
  ZOTIJubParm_var parm = CreateParm(type, name, 1);
  if (parm) parm->Valuate(value);
  return parm;
}

// ---- Trace switches ----

namespace {
void SwitchOnLibraryTraces() {
  if (ZOTJubDictionary* dictionary = ZOTJubEquationContext::GetDictionary()) dictionary->SetLoadLibraryTraces(true);
}
}  // namespace

void ZOTJubExprFactory::EvaluationTrace(int level) {
  evalTrace_ = level;
  // Level 0 does not switch the library traces off again; it only leaves them as they are.
  if (level != 0) SwitchOnLibraryTraces();
}

void ZOTJubExprFactory::ReadEvaluationTrace() {
  const char* text = ZOTCachedSwitch::Value("JUB_EVAL_TRACES");
  // An absent setting counts as 0. Storing it replaces the -1, so the setting is not looked up
  // again until ResetForTests.
  EvaluationTrace(text ? ZOTJubContext::AtoI(text) : 0);
}

void ZOTJubExprFactory::ParseTrace(ZOTJub::Boolean on) {
  parseTrace_ = on == ZOTJub::True ? 1 : 0;
  if (parseTrace_) SwitchOnLibraryTraces();
}

ZOTJub::Boolean ZOTJubExprFactory::ParseTrace() {
  if (parseTrace_ == -1) {
    const char* text = ZOTCachedSwitch::Value("JUB_PARSE_TRACES");
    // A non-zero number turns the trace on, so "2" is stored as 1 and "0" or an absent setting as
    // 0.
    ParseTrace(ZOTJub::FromBool(text && ZOTJubContext::AtoI(text) != 0));
  }
  // The hidden flag only masks the answer. The stored switch is kept and applies again once the
  // flag is cleared.
  return ZOTJub::FromBool(parseTrace_ == 1 && !hidden_);
}
