// ZOTJubSignature: prototype, returned argument, edition contexts, text forms and running.
#include "ZOTJubSignature.h"

#include "ZOTJubArg.h"
#include "ZOTJubExprRegistration.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubTraceSwitches.h"

#include "ZOTJubContext.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubStream.h"

ZOT_DEFINE_CLASS(ZOTJubSignature, ZOTMetaClass::Implementation, ZOTInterfaceMetaObject<ZOTIJubSignature>(), "ZOTNull",
                 "ZOTFormulary")

namespace {

// The text of one argument: its Identify text (identification form), or its text with the
// type's display name (user form) or name. An argument of another implementation is written
// from its interface; an element that is no argument writes nothing (a malformed prototype
// must not end the process).
ZOTUnicodeString ArgumentShow(const ZOTBaseUnknown_var& element, bool identification, bool userForm) {
  if (ZOTJubArg* impl = element ? dynamic_cast<ZOTJubArg*>(element->GetImpl(1)) : nullptr) {
    if (identification) return impl->Identify();
    return userForm ? ZOTIJubArg_var(element)->Show() : impl->Show(0);
  }
  ZOTIJubArg_var arg(element);
  if (!arg) return ZOTUnicodeString();
  if (identification) return ZOTJubTypeIdentification(arg->Type()) + " " + arg->Name();
  return userForm ? arg->Show() : ZOTJubArg::ArgumentText(arg->Name(), arg->GetMode(), arg->Type(), 0);
}

bool IsOutArgument(const ZOTBaseUnknown_var& element) {
  ZOTIJubArg_var arg(element);
  return arg && arg->GetMode() == ZOTIJubArg::Out;
}

ZOTUnicodeString TypeText(const ZOTIJubType_var& type, bool userForm) {
  return userForm ? type->DisplayName() : type->Name();
}

}  // namespace

ZOTJubSignature::ZOTJubSignature(const ZOTIJubType_var& type, const ZOTUnicodeString& name,
                                 const ZOTIJubEvalFunction_var& evalFunction)
    : evalFunction_(evalFunction), name_(name), type_(type) {
  ZOTJubRegisterLibrary();
  // Statement signatures of the method dictionary carry their statement's instruction type.
  if (!type_ || !(type_->IsaKindOf(ZOTJubContext::SignatureType.get()) ||
                  type_->IsaKindOf(ZOTJubContext::InstructionType.get()))) {
    ZOTJubRaiseExc::Locate("ZOTJubSignature", 85);
    ZOTJubRaiseExc::RaiseInvalidType();
  }
}

// Nearly every signature is given its returned argument right after it is made: the void one
// is made only when it is asked for before that.
const ZOTIJubArg_var& ZOTJubSignature::Returned() {
  if (!returned_)
    returned_ = ZOTIJubArg_var(
        ZOTMakeNew<ZOTJubArg>(ZOTIJubType_var(ZOTParmDictionary::VoidType), ZOTUnicodeString(), ZOTIJubArg::Out));
  return returned_;
}

void ZOTJubSignature::NoteOutArgument(const ZOTBaseUnknown_var& argument) {
  if (IsOutArgument(argument)) editionContext_ = OutArgumentEditionContext;
}

void ZOTJubSignature::AddArgument(const ZOTIJubArg_var& argument) {
  if (!argument) return;
  // Room for four at the first: most signatures have no more.
  if (prototype_.IsEmpty()) prototype_ = ZOTListValZOTBaseUnknown_var(4);
  prototype_.Append(ZOTBaseUnknown_var(argument));
  if (argument->GetMode() == ZOTIJubArg::Out) editionContext_ = OutArgumentEditionContext;
}

void ZOTJubSignature::SetPrototype(const ZOTListValZOTBaseUnknown_var* prototype) {
  prototype_ = prototype ? *prototype : ZOTListValZOTBaseUnknown_var();
  for (const ZOTBaseUnknown_var& element : prototype_) NoteOutArgument(element);
}

void ZOTJubSignature::SetReturnedArg(const ZOTIJubArg_var& argument) {
  // A null handle is refused like any argument that is not out (it used to end the process).
  if (!argument || argument->GetMode() != ZOTIJubArg::Out) {
    ZOTJubRaiseExc::Locate("ZOTJubSignature", 309);
    ZOTJubRaiseExc::RaiseInvalidArgument(argument ? argument->Name() : ZOTUnicodeString());
  }
  returned_ = argument;
}

void ZOTJubSignature::SetAllowedEditionContext(std::uint16_t mask) {
  editionContext_ = editionContext_ == OutArgumentEditionContext
                        ? static_cast<std::uint16_t>(mask & OutArgumentEditionContext)
                        : mask;
}

void ZOTJubSignature::SetFunctionQuality(std::uint16_t quality) {
  unsigned mask = editionContext_ == OutArgumentEditionContext ? editionContext_ : 255u;
  if (!(quality & 1)) mask &= ~32u;
  if (quality & 2) mask &= ~(64u | 128u);
  if (quality & 4) {
    mask &= ~1u;
    if (ZOTJubVersion8 != 0) mask &= ~2u;
    mask &= ~(4u | 8u | 64u);
  }
  if (quality & 8) mask &= ~(1u | 2u | 4u | 8u);
  editionContext_ = static_cast<std::uint16_t>(mask);
}

void ZOTJubSignature::SetRankOfOptionalArguments(int rank) {
  if (rank >= 0 && rank <= PrototypeSize()) optionalRank_ = rank;
}

void ZOTJubSignature::Run(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                          const ZOTJubEvalContext* context) {
  // Through the virtual operation, so that a proxy compiles its function first.
  ZOTIJubEvalFunction_var fn = EvalFunction();
  if (fn) fn->Do(arguments, result, context);
}

ZOTJub::Boolean ZOTJubSignature::IsRunnable() {
  // Through the virtual operation, so that a proxy compiles its function first.
  ZOTIJubEvaluator_var evaluator = Evaluator();
  if (!evalFunction_) return ZOTJub::False;
  return evaluator ? evaluator->IsRunnable() : ZOTJub::True;
}

ZOTUnicodeString ZOTJubSignature::ShowIt(bool identification, bool userForm) {
  ZOTUnicodeString text;
  const int n = PrototypeSize();
  int first = 1;
  if ((notation_ == MethodMode || notation_ == AttributeMode) && n != 0) {
    // Argument 1 is the object the call applies to: written before the name, not listed again.
    ZOTIJubArg_var object(prototype_[1]);
    if (object && object->Type()) {
      text += TypeText(object->Type(), userForm) + "->";
      first = 2;
    }
  }
  text += name_;
  if (notation_ != AttributeMode) text += " (";
  ZOTIJubSignature_var self(this);
  for (int i = first; i <= n; ++i) {
    ZOTIJubParm_var defaultValue = ZOTJubExprServices::GetArgumentDefaultValue(i, self);
    text += ArgumentShow(prototype_[i], identification, userForm);
    if (defaultValue) {
      ZOTIJubType_var type = defaultValue->Type();
      if (type && type->IsaKindOf(ZOTJubContext::AtomType.get()))
        text += "=" + defaultValue->Show();
      else
        text += "=NULL";
    }
    if (i != n) text += ", ";
  }
  if (HasVariableArgNb()) text += ", ...";
  if (notation_ != AttributeMode) text += ")";
  text += ": ";
  if (identification) {
    text += ArgumentShow(ZOTBaseUnknown_var(Returned()), true, false);
  } else if (ZOTIJubType_var type = Returned()->Type()) {
    text += TypeText(type, userForm);
  }
  return text;
}

HRESULT ZOTJubSignature::DisplayForSignatureEditors(ZOTUnicodeString& out) {
  HRESULT hr = E_FAIL;
  ZOTUnicodeString text("(");
  const int n = PrototypeSize();
  for (int i = 1; i <= n; ++i) {
    ZOTIJubArg_var arg(prototype_[i]);
    if (arg) {
      text += arg->Name() + " : ";
      if (arg->GetMode() == ZOTIJubArg::Out) text += "Out ";
      if (ZOTIJubType_var type = arg->Type()) text += type->Name();
    }
    if (i != n) text += ", ";
  }
  text += ")";
  text += " : ";
  if (ZOTIJubType_var type = Returned()->Type()) {
    text += type->Name();
    hr = S_OK;
  }
  text += "\n";
  // " : " and the void type's name: a void returned type is not shown.
  const ZOTUnicodeString voidReturn = " : " + ZOTParmDictionary::VoidType->Name();
  for (const ZOTUnicodeString& removed :
       {ZOTUnicodeString("SignatureName "), ZOTUnicodeString("("), ZOTUnicodeString(")"), voidReturn,
        ZOTUnicodeString("\n")})
    text = text.ReplaceAll(removed, ZOTUnicodeString());
  out = text;
  return hr;
}

HRESULT ZOTJubSignature::ParseSubExpression(const ZOTIJubTerm_var& term, ZOTJub::Boolean& ok) {
  ok = ZOTJub::True;
  if (!subExprParse_) return S_OK;
  if (ZOTJubParseTraceOn()) ZOTJubOStream::out << "> Multi level parse of method " << name_ << myendl;
  HRESULT hr = subExprParse_(term, ok);
  // This line is written whether or not tracing is on.
  ZOTJubOStream::out << (ok ? "> PARSE OK " : "> PARSE IN ERROR !!! ") << myendl;
  return hr;
}
