// ZOTJubParmAttr: reads and writes of an attribute through its signature's evaluation function.
#include "ZOTJubParmAttr.h"

#include "ZOTEnv.h"
#include "ZOTJubEvalContext.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubParmTies.h"
#include "ZOTJubRegistration.h"
#include "ZOTJubUsrFactory.h"

#include <algorithm>
#include <vector>

// Turns reads and writes of an attribute into calls of the bound signature's evaluation function,
// with the object and a scratch parameter as arguments. Value() calls Get() when nothing is
// cached, while the Valuate overloads defined here and Unset() end in Set(). Each parameter that
// has a context is kept in one shared list, so that UnbindContext can find it when that context
// ends. SetSignature keeps the list and the context field in step, and the busy bytes keep nested
// accesses off a scratch that is already in use.
ZOT_DEFINE_CLASS(ZOTJubParmAttr, ZOTMetaClass::Implementation, ZOTJubParm::MetaObject(), "ZOTNull", "ZOTFormulary")
ZOT_DEFINE_CREATE_TIE(ZOTIParmVariable, ZOTJubParmAttr, TIEZOTIParmVariable<ZOTJubParmAttr>)

void ZOTJubRegisterParmAttrRows() {
  ZOTJubRow<ZOTIParmVariable>(ZOTJubParmAttr::MetaObject(), CreateTIEZOTIParmVariableZOTJubParmAttr,
                              ZOTFillDictionary::TIE);
}

namespace {

// The parameters bound to a context. A parameter leaves the list when it is
// unbound or destroyed, so the list never holds a dead one.
std::vector<ZOTJubParmAttr*>& Bound() {
  static std::vector<ZOTJubParmAttr*> bound;
  return bound;
}

void Forget(ZOTJubParmAttr* parm) {
  auto& bound = Bound();
  bound.erase(std::remove(bound.begin(), bound.end(), parm), bound.end());
}

bool IsList(const ZOTIJubType_var& type) { return type && type->IsaKindOf(ZOTUnicodeString("List")); }

bool UnsetsPropagated() { return !ZOTCachedSwitch::IsDefined("JUB_NO_PROPAG_UNSET_ATTR"); }

ZOTJubEvalContext* Writable(const ZOTJubEvalContext* context) { return const_cast<ZOTJubEvalContext*>(context); }

}  // namespace

ZOTJubParmAttr::ZOTJubParmAttr(const ZOTIJubType_var& type) : ZOTJubParm(type, ZOTUnicodeString(), ZOTJub::False) {
  ZOTJubRegisterLibrary();
  // For a list type the byte starts at 1, and Get() clears it only after finding it at 0, so it
  // stays 1 and each read makes a fresh parameter.
  readBusy_ = IsList(type) ? 1 : 0;
}

ZOTJubParmAttr::ZOTJubParmAttr(const ZOTJubParmAttr& other)
    : ZOTJubParm(other), setFlag_(other.setFlag_) {
  // The copy is bound as the original is (and unbound with it at the end of the evaluation);
  // it has no object nor scratch of its own yet.
  SetSignature(other.signature_, other.context_);
  readBusy_ = IsList(other.Type()) ? 1 : 0;
}

ZOTJubParmAttr& ZOTJubParmAttr::operator=(const ZOTJubParmAttr& other) {
  if (this == &other) return *this;
  ZOTJubParm::operator=(other);
  // Goes through SetSignature rather than plain assignment so that this object leaves the shared
  // list for its old context and enters it for the new one.
  SetSignature(other.signature_, other.context_);
  object_ = other.object_;
  writeScratch_ = other.writeScratch_;
  readScratch_ = other.readScratch_;
  writeBusy_ = other.writeBusy_;
  readBusy_ = other.readBusy_;
  setFlag_ = other.setFlag_;
  return *this;
}

ZOTJubParmAttr::~ZOTJubParmAttr() {
  if (context_) Forget(this);
}

void ZOTJubParmAttr::SetObject(const ZOTIJubParm_var& object) {
  object_ = object;
  SetCachedValue(nullptr);
}

void ZOTJubParmAttr::SetSignature(const ZOTIJubSignature_var& signature, const ZOTJubEvalContext* context) {
  // Leaving the list before joining it again keeps at most one entry per parameter when it is
  // rebound. A parameter is listed exactly when context_ is not null, which the destructor relies
  // on.
  if (context_) Forget(this);
  if (context) Bound().push_back(this);
  signature_ = signature;
  context_ = context;
}

ZOTIJubParm_var ZOTJubParmAttr::NewScratch() const { return ZOTJubExprFactory::Current().CreateParm(Type(), "", 1); }

ZOTIJubInst_var ZOTJubParmAttr::Get() {
  ZOTIJubParm_var scratch;
  const bool reused = readBusy_ == 0;
  if (reused) {
    if (!readScratch_) readScratch_ = NewScratch();
    scratch = readScratch_;
    // Marked before the evaluation function runs: if that function reads this attribute again, the
    // inner Get() finds 1 and takes its own parameter instead of overwriting this scratch.
    readBusy_ = 1;
  } else {
    scratch = NewScratch();
  }
  if (IsBound()) {
    Writable(context_)->SetAttrInfo(signature_->Name(), 0);
    ZOTListValZOTBaseUnknown_var arguments;
    arguments.Append(ZOTBaseUnknown_var(object_));
    arguments.Append(ZOTBaseUnknown_var(scratch));
    if (ZOTIJubEvalFunction_var function = signature_->EvalFunction()) function->Do(&arguments, nullptr, context_);
    Writable(context_)->SetAttrInfo(ZOTUnicodeString(), 0);
  }
  // Unbound, nothing was read: the attribute counts as not set, whatever the scratch says.
  setFlag_ = IsBound() && scratch->IsSet() ? 1 : 0;
  if (!reused) return scratch->Value();
  // The copy must come before Unset(), because this scratch is kept for the next read and is
  // emptied here. A fresh scratch is not kept by this object, so its value is returned above
  // without a copy.
  ZOTIJubInst_var value = ZOTJubUsrFactory::Current()->CopyValue(scratch->Value());
  readBusy_ = 0;
  scratch->Unset();
  return value;
}

void ZOTJubParmAttr::Set(const ZOTIJubInst_var& value) {
  if (!IsBound()) return;
  // A null value means unset; when the switch is defined it is dropped here, before the context or
  // the evaluation function is touched.
  if (!value && !UnsetsPropagated()) return;
  Writable(context_)->SetAttrInfo(signature_->Name(), 1);
  ZOTListValZOTBaseUnknown_var arguments;
  arguments.Append(ZOTBaseUnknown_var(object_));
  const bool reused = writeBusy_ == 0;
  if (reused) {
    if (!writeScratch_) writeScratch_ = NewScratch();
    if (value) writeScratch_->Valuate(value);
    else writeScratch_->Unset();
    arguments.Append(ZOTBaseUnknown_var(writeScratch_));
    writeBusy_ = 1;
  } else if (value) {
    arguments.Append(ZOTBaseUnknown_var(ZOTJubExprFactory::Current().CreateParmFromInst(value, "")));
  } else {
    // A nested unset cannot use the kept scratch, which the outer write still holds, so it passes
    // a new parameter that is never given a value.
    arguments.Append(ZOTBaseUnknown_var(NewScratch()));
  }
  if (ZOTIJubEvalFunction_var function = signature_->EvalFunction()) function->Do(&arguments, nullptr, context_);
  Writable(context_)->SetAttrInfo(ZOTUnicodeString(), 1);
  if (reused) {
    writeBusy_ = 0;
    writeScratch_->Unset();
  }
}

ZOTIJubInst_var ZOTJubParmAttr::Value() const {
  auto* self = const_cast<ZOTJubParmAttr*>(this);
  // A read that gives null leaves the cache empty, so the next call runs the evaluation function
  // again.
  if (!CachedValue()) self->SetCachedValue(self->Get());
  return CachedValue();
}

ZOTJub::Boolean ZOTJubParmAttr::IsSet() const {
  // Called for its effect on setFlag_: a read refreshes the flag, but when a value is already
  // cached the flag stays as it was.
  Value();
  return ZOTJub::FromBool(setFlag_ & 1u);
}

void ZOTJubParmAttr::Unset() {
  if (IsBound()) Set(nullptr);
}

void ZOTJubParmAttr::Valuate(const ZOTIJubInst_var& value) { Set(value); }
void ZOTJubParmAttr::Valuate(ZOTJub::Boolean value) { Set(ZOTJubUsrFactory::Current()->Bind(value)); }
void ZOTJubParmAttr::Valuate(const ZOTUnicodeString& text) { Set(ZOTJubUsrFactory::Current()->Bind(text)); }
void ZOTJubParmAttr::Valuate(int value) { Set(ZOTJubUsrFactory::Current()->Bind(value)); }
void ZOTJubParmAttr::Valuate(double value) { Set(ZOTJubUsrFactory::Current()->Bind(value)); }
void ZOTJubParmAttr::ValuateObject(const ZOTBaseUnknown_var& object) { Set(ZOTJubUsrFactory::Current()->Bind(object)); }

ZOTUnicodeString ZOTJubParmAttr::Content() const {
  ZOTIJubInst_var value = Value();
  if (!value || !value->GetImpl(1)->IsAKindOf("ZOTJubUsrAny")) return ZOTUnicodeString();
  return value->AsDisplayString();
}

HRESULT ZOTJubParmAttr::IdentifyParameter(ParameterIdentification& identification) const {
  identification = Attribute;
  return S_OK;
}

void ZOTJubParmAttr::UnbindContext(const ZOTJubEvalContext* context) {
  if (!context) return;
  // Copied first: unbinding edits the list.
  std::vector<ZOTJubParmAttr*> bound = Bound();
  // Only the context is dropped and the signature is kept, which is enough for IsBound() to answer
  // false.
  for (ZOTJubParmAttr* parm : bound)
    if (parm->context_ == context) parm->SetSignature(parm->signature_, nullptr);
}
