// Assignments to parameters: every result that reaches a host parameter or a local variable
// passes through one of these, with the pointer rules of ParmSpec parameters and the
// trace of assignments of unset values.
#include "ZOTJubExprServices.h"

#include "ZOTFatalError.h"
#include "ZOTIJubMagnitude.h"
#include "ZOTJubContext.h"
#include "ZOTJubEvalContext.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubParm.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubStream.h"

#include <charconv>
#include <string>
#include <typeinfo>

namespace {

const char* const kSource = "ZOTJubExprServices";

const ZOTUnicodeString& RealName() {
  static const ZOTUnicodeString name("Real");
  return name;
}

ZOTJubParm* SpecOf(ZOTBaseUnknown* impl) {
  return impl && impl->IsAKindOf(ZOTJubParmSpec::MetaObject()) ? ZOTDynamicCast<ZOTJubParm>(impl) : nullptr;
}

void SetBit(ZOTJubParm& parm, unsigned bit, bool on) {
  parm.SetFlags(on ? parm.GetFlags() | bit : parm.GetFlags() & ~bit);
}

bool TraceLevelOne() { return ZOTJubExprFactory::Current().EvaluationTrace() == 1; }

// The pointer rules of ParmSpec parameters. True when the assignment ended here (the
// value went to the target's pointee, or nowhere).
bool PropagatePointer(const ZOTIJubParm_var& target, const ZOTIJubParm_var& value, const ZOTJubEvalContext* context) {
  ZOTBaseUnknown* valuated = target->GetImpl(1);
  ZOTBaseUnknown* valuating = value->GetImpl(1);
  if (!valuated || !valuating) ZOTFatalError("implValuated && implValuating", kSource, __LINE__);
  ZOTIJubInst_var instance = value->Value();
  if (!instance) ZOTFatalError("i != NULL_var", kSource, __LINE__);
  ZOTJubParm* valueSpec = SpecOf(valuating);
  const bool propagates = valueSpec && (valueSpec->GetFlags() & ZOTJubParm::PropagatesPointerFlag) != 0;
  ZOTJubParm* targetSpec = SpecOf(valuated);
  if (!targetSpec) return false;
  if (propagates) {
    SetBit(*targetSpec, ZOTJubParm::HoldsPointerFlag, true);
    return false;
  }
  if ((targetSpec->GetFlags() & ZOTJubParm::HoldsPointerFlag) == 0) return false;
  // The target holds a pointer on a datum: the pointee receives the value.
  ZOTIJubInst_var held = target->Value();
  ZOTIJubParm_var pointee;
  if (held) pointee = held->AsObject();
  if (!pointee) return true;
  if (context && SUCCEEDED(context->IsInstanceLocked(ZOTBaseUnknown_var(pointee)))) return true;
  pointee->Valuate(instance);
  SetBit(*targetSpec, ZOTJubParm::HoldsPointerFlag, false);
  return true;
}

// The value type that the target's declared type asks for.
ZOTIJubType_var DeclaredValueType(const ZOTIJubParm_var& target) {
  ZOTIParmVariable_var variable;
  variable = ZOTBaseUnknown_var(target);
  ZOTIJubType_var declared = variable ? variable->VariableType() : target->Type();
  return declared ? declared->ValueType() : nullptr;
}

bool KindOf(const ZOTIJubType_var& type, const ZOTIJubType_var& other) {
  return type && other && type->IsaKindOf(other);
}

// The text without the blanks around it.
std::string Trimmed(const ZOTUnicodeString& text) {
  const std::string& bytes = text.ConvertToUTF8();
  const auto first = bytes.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  const auto last = bytes.find_last_not_of(" \t\r\n");
  return bytes.substr(first, last - first + 1);
}

// A decimal integer filling the whole text (blanks around it and a sign allowed).
bool WholeInteger(const ZOTUnicodeString& text, int& value) {
  std::string s = Trimmed(text);
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

HRESULT ZOTJubExprServices::Valuation(const ZOTIJubParm_var& target, const ZOTIJubParm_var& value,
                                      const ZOTJubEvalContext* context) {
  if (!target) return E_FAIL;
  if (!value || !value->IsSet()) {
    target->Unset();
    if (TraceLevelOne())
      ZOTJubOStream::out << "=> Warning: Affectation with an Unset value " << target->Show() << myendl;
    return S_OK;
  }
  // Two parameters of the plain class are no ParmSpec: the pointer rules have nothing to do (and
  // a set one holds a value).
  const bool plain = typeid(*target.get()) == typeid(ZOTJubParm) && typeid(*value.get()) == typeid(ZOTJubParm);
  if (!plain && PropagatePointer(target, value, context)) return S_OK;
  ZOTIJubType_var targetType = target->Type();
  ZOTIJubType_var valueType = value->Type();
  if (targetType && targetType->IsStringType() && valueType &&
      (valueType->IsBooleanType() || valueType->IsaKindOf(RealName()))) {
    target->Valuate(value->Show());
  } else {
    target->Valuate(value->Value());
  }
  return S_OK;
}

HRESULT ZOTJubExprServices::ValuationSet(const ZOTIJubParm_var& target, const ZOTIJubParm_var& value,
                                         const ZOTJubEvalContext* context, int mode) {
  if (!target) return E_FAIL;
  bool done = false;
  if (value && value->IsSet()) {
    const ZOTIJubType_var declared = DeclaredValueType(target);
    const ZOTIJubType_var valueType = value->Type();
    const ZOTIJubType_var atom = ZOTJubContext::AtomType;
    const bool fits = ZOTJubSharedServices::IsaKindOf(value, declared, 0) != 0 ||
                      (valueType && valueType.get() == atom.get() && KindOf(declared, atom));
    const bool valueIsPointer = KindOf(valueType, PointerType);
    if (fits) {
      if (!PropagatePointer(target, value, context)) target->Valuate(value->Value());
      done = true;
    } else if (!valueIsPointer) {
      if (KindOf(target->Type(), PointerType)) {
        ZOTIJubInst_var instance = value->Value();
        if (!KindOf(valueType, atom)) target->ValuateObject(instance ? instance->AsObject() : nullptr);
        else target->ValuateObject(ZOTBaseUnknown_var(value));
        done = true;
      }
    } else {
      // Dereference: the pointed object, or the value of the pointed parameter.
      ZOTIJubInst_var instance = value->Value();
      ZOTBaseUnknown_var object = instance ? instance->AsObject() : nullptr;
      if (object) {
        ZOTIJubParm_var pointed;
        pointed = object;
        if (pointed) target->Valuate(pointed->Value());
        else target->ValuateObject(object);
        done = true;
      }
    }
  }
  if (done) return S_OK;
  target->Unset();
  if (ZOTJubParm* spec = SpecOf(target->GetImpl(1))) SetBit(*spec, ZOTJubParm::HoldsPointerFlag, false);
  if (TraceLevelOne() && mode == 0)
    ZOTJubOStream::out << "=> Warning: Affectation with an Unset value (Cast failed)" << myendl;
  return E_FAIL;
}

HRESULT ZOTJubExprServices::ValuationSetWithObject(const ZOTIJubParm_var& target, const ZOTBaseUnknown_var& object,
                                                   const ZOTJubEvalContext* context) {
  if (!target) return E_FAIL;
  ZOTIJubParm_var parm;
  parm = object;
  if (parm) return ValuationSet(target, parm, context, 0);
  if (ZOTJubSharedServices::IsaKindOfObject(object, DeclaredValueType(target), 0) == 0) return E_FAIL;
  target->ValuateObject(object);
  return S_OK;
}

HRESULT ZOTJubExprServices::ValuateParamFromString(ZOTIJubParm_var& target, const ZOTUnicodeString& text) {
  if (!target) return E_FAIL;
  ZOTIJubType_var type = target->Type();
  if (!type) return E_FAIL;
  if (type->IsStringType()) {
    target->Valuate(text);
    return S_OK;
  }
  ZOTIJubMagnitude_var magnitude;
  magnitude = ZOTBaseUnknown_var(type);
  if (magnitude) {
    // A text that gives no value writes nothing (rather than the conversion's 0).
    double value = 0.0;
    if (magnitude->TextToValue(text, value)) target->Valuate(value);
    return S_OK;
  }
  if (type->IsIntegerType()) {
    int value = 0;
    if (WholeInteger(text, value)) target->Valuate(value);
    return S_OK;
  }
  if (type->IsRealType()) {
    double value = 0.0;
    if (ZOTJubContext::Convert(text.ConvertToUTF8().c_str(), value)) target->Valuate(value);
    return S_OK;
  }
  if (type->IsBooleanType()) {
    const ZOTUnicodeString lower = text.ToLower();
    if (lower == ZOTUnicodeString("false")) target->Valuate(ZOTJub::False);
    else if (lower == ZOTUnicodeString("true")) target->Valuate(ZOTJub::True);
    return S_OK;
  }
  return E_FAIL;
}
