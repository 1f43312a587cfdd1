// ZOTJubFvar: construction, value layers, texts, Assign and the out-of-expression analysis.
#include "ZOTJubFvar.h"

#include "ZOTGoxEvaluationError.h"
#include "ZOTJubTermAnalysisTie.h"
#include "ZOTJubArg.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubParm.h"
#include "ZOTJubTypeGeneration.h"
#include "ZOTJubExpressionContextForShow.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubRegistration.h"
#include "ZOTJubStream.h"
#include "ZOTJubTypeDictionary.h"
#include "ZOTJubValueServices.h"
#include "ZOTMsgCatalog.h"
#include "ZOTParmDictionary.h"
#include "ZOTTie.h"

#include <exception>
#include <typeinfo>

// Implements a variable or constant term whose value lives in a stack of layers, so that a
// recursive call can work on its own value and then give the caller's back. layers_ has one slot
// per open layer, current_ is the one in use, value_ is the parameter shown, and pending_ marks
// layers whose parameter is not made yet. Opening a layer normally only marks it; Assign then
// binds an argument to it, or MakeCurrent makes a fresh parameter. Leaving it shows the caller's
// slot again and offers the dropped parameter to spare_, which NewValue tries before the factory.
// Constants skip the layer operations.
ZOT_DEFINE_CLASS(ZOTJubFvar, ZOTMetaClass::Implementation, ZOTJubTerm::MetaObject(), "ZOTNull", "ZOTFormulary")

namespace {

// The adapter through which ZOTIJubFvar handles reach the implementation. Its overrides forward to
// Impl() with the same arguments and hold no state, so behaviour is changed in ZOTJubFvar and not
// here.
template <class T>
class TIEZOTIJubFvar : public ZOTTie<ZOTIJubFvar, T> {
public:
  using ZOTTie<ZOTIJubFvar, T>::ZOTTie;
  ZOTUnicodeString Show() override { return this->Impl()->Show(); }
  ZOTIJubType_var Type() override { return this->Impl()->Type(); }
  ZOTIJubArg_var ReturnedArg() override { return this->Impl()->ReturnedArg(); }
  ZOTIJubParm_var Result() override { return this->Impl()->Result(); }
  ZOTIJubFvar_var OutVar() override { return this->Impl()->OutVar(); }
  int Layers() override { return this->Impl()->Layers(); }
  int CurrentLayer() override { return this->Impl()->CurrentLayer(); }
  void NewLayer(int layer) override { this->Impl()->NewLayer(layer); }
  void DeleteLayers() override { this->Impl()->DeleteLayers(); }
  void RemoveLayer(int layer) override { this->Impl()->RemoveLayer(layer); }
  void SelectLayer(int layer) override { this->Impl()->SelectLayer(layer); }
  void Clear() override { this->Impl()->Clear(); }
  ZOTListValZOTBaseUnknown_var* FormalVars() override { return this->Impl()->FormalVars(); }
  ZOTUnicodeString Content() override { return this->Impl()->Content(); }
  ZOTJubStream& Gen(ZOTJubStream& stream, const ZOTIParmPublisher_var& publisher) override {
    return this->Impl()->Gen(stream, publisher);
  }
  ZOTIJubArg::Mode CheckMode(const ZOTIJubFvar_var& variable, ZOTIJubArg::Mode mode) override {
    return this->Impl()->CheckMode(variable, mode);
  }
  ZOTJub::Boolean IsRunnable() override { return this->Impl()->IsRunnable(); }
  void Eval(const ZOTJubEvalContext* context) override { this->Impl()->Eval(context); }
  ZOTJub::Boolean CheckMagnitude(const ZOTJubEvalContext* context) override {
    return this->Impl()->CheckMagnitude(context);
  }
  void AddVars(const ZOTIJubTerm_var& term) override { this->Impl()->AddVars(term); }
  void Add(const ZOTIJubFvar_var& variable) override { this->Impl()->Add(variable); }
  ZOTUnicodeString Identify() override { return this->Impl()->Identify(); }
  ZOTIJubSignature_var Signature() override { return this->Impl()->Signature(); }
  void SetPrototype(const ZOTIJubSignature_var& signature) override { this->Impl()->SetPrototype(signature); }
  void EvalSubTerm(int index, const ZOTJubEvalContext* context) override { this->Impl()->EvalSubTerm(index, context); }
  ZOTListValZOTBaseUnknown_var* Interface() override { return this->Impl()->Interface(); }
  void SetResult(const ZOTIJubParm_var& value) override { this->Impl()->SetResult(value); }
  void SetLocalVars(const ZOTListValZOTBaseUnknown_var& variables) override { this->Impl()->SetLocalVars(variables); }
  ZOTListValZOTBaseUnknown_var* LocalVars() override { return this->Impl()->LocalVars(); }
  ZOTListValZOTIJubTerm_var* SubExpressions() override { return this->Impl()->SubExpressions(); }
  ZOTIJubTerm_var GetSubExpr(int index) override { return this->Impl()->GetSubExpr(index); }
  void AddSubExpr(const ZOTIJubTerm_var& term) override { this->Impl()->AddSubExpr(term); }
  void SetLineno(int line) override { this->Impl()->SetLineno(line); }
  void SetLineno(int start, int end) override { this->Impl()->SetLineno(start, end); }
  int GetStartLineno() override { return this->Impl()->GetStartLineno(); }
  int GetLineno() override { return this->Impl()->GetLineno(); }
  HRESULT ParseSubExpression(ZOTJub::Boolean& ok) override { return this->Impl()->ParseSubExpression(ok); }
  int IsDebugable() override { return this->Impl()->IsDebugable(); }
  ZOTUnicodeString Name() override { return this->Impl()->Name(); }
  ZOTUnicodeString RelativeName(const ZOTIParmPublisher_var& publisher) override {
    return this->Impl()->RelativeName(publisher);
  }
  void Rename(const ZOTUnicodeString& name) override { this->Impl()->Rename(name); }
  ZOTIJubArg_var Argument() override { return this->Impl()->Argument(); }
  ZOTJub::Boolean IsSet() override { return this->Impl()->IsSet(); }
  ZOTJub::Boolean IsOutside() override { return this->Impl()->IsOutside(); }
  ZOTIJubInst_var Value() override { return this->Impl()->Value(); }
  ZOTJub::Boolean IsConst() override { return this->Impl()->IsConst(); }
  void Valuate(const ZOTIJubInst_var& value) override { this->Impl()->Valuate(value); }
  void Assign(const ZOTIJubParm_var& parameter) override { this->Impl()->Assign(parameter); }
  void Unset() override { this->Impl()->Unset(); }
  ZOTIJubUnit_var Unit() override { return this->Impl()->Unit(); }
  void SetUnit(const ZOTIJubUnit_var& unit) override { this->Impl()->SetUnit(unit); }
};

}  // namespace

ZOT_DEFINE_CREATE_TIE(ZOTIJubFvar, ZOTJubFvar, TIEZOTIJubFvar<ZOTJubFvar>)
ZOT_DEFINE_CREATE_TIE(ZOTIJubTermAnalysis, ZOTJubFvar, TIEZOTIJubTermAnalysis<ZOTJubFvar>)

void ZOTJubRegisterFvarRows() {
  // The two creation functions come from the ZOT_DEFINE_CREATE_TIE lines above; a further
  // interface of the variable needs both such a line and a row here.
  ZOTJubRow<ZOTIJubFvar>(ZOTJubFvar::MetaObject(), CreateTIEZOTIJubFvarZOTJubFvar, ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIJubTermAnalysis>(ZOTJubFvar::MetaObject(), CreateTIEZOTIJubTermAnalysisZOTJubFvar,
                                 ZOTFillDictionary::TIE);
}

namespace {

// The mode of a declared argument seen from inside the body: "in" gives "out" (the variable only
// yields its value), "out" gives "in"; any other mode stays.
ZOTIJubArg::Mode InsideMode(ZOTIJubArg::Mode declared) {
  // An argument declared "in" thus gets an own argument of mode out, which
  // ZOTJubFctExpr::AddSubExpr refuses where a callee declares an out argument: the body cannot
  // have its input overwritten. InOut passes through unchanged and stays writable.
  switch (static_cast<int>(declared)) {
    case ZOTIJubArg::In: return ZOTIJubArg::Out;
    case ZOTIJubArg::Out: return ZOTIJubArg::In;
    default: return declared;
  }
}

// A static, so that the reference stays valid for callers that keep it beyond the expression.
const ZOTIJubType_var& NullType() {
  static const ZOTIJubType_var none;
  return none;
}

// The name of every value parameter a variable makes, made once.
const ZOTUnicodeString& NoName() {
  static const ZOTUnicodeString none;
  return none;
}

}  // namespace

// Goes from a handle or adapter to the implementation behind it, found with GetImpl(1). Null gives
// null; the const_cast is there because GetImpl is called on a non-const object.
ZOTJubFvar* ZOTJubFvarImpl(const ZOTBaseUnknown* object) {
  if (!object) return nullptr;
  return ZOTDynamicCast<ZOTJubFvar>(const_cast<ZOTBaseUnknown*>(object)->GetImpl(1));
}

// ---- Construction ----

ZOTJubFvar::ZOTJubFvar(const ZOTIJubArg_var& argument, int kind, const ZOTUnicodeString& name)
    : ZOTJubTerm(ZOTJubContext::FormalVarType, name), kind_(kind) {
  ZOTJubRegisterLibrary();
  // Must come before the argument is read for its type, name and mode below.
  if (!argument) ZOTRaiseNullHandle("ZOTIJubArg");
  // Kept beside the own argument: Name and Rename work on the declaration, while type checks and
  // new values use the own argument.
  declaredArg_ = argument;
  MakeOwnArg(argument->Type(), argument->Name(), argument->GetMode());
}

// As above, but type, argument name and mode come from the caller instead of the declared
// argument. That one still supplies the variable's name through declaredArg_.
ZOTJubFvar::ZOTJubFvar(const ZOTIJubArg_var& argument, int kind, const ZOTUnicodeString& name,
                       const ZOTIJubType_var& type, const ZOTUnicodeString& argumentName, ZOTIJubArg::Mode mode)
    : ZOTJubTerm(ZOTJubContext::FormalVarType, name), kind_(kind) {
  ZOTJubRegisterLibrary();
  if (!argument) ZOTRaiseNullHandle("ZOTIJubArg");
  declaredArg_ = argument;
  MakeOwnArg(type, argumentName, mode);
}

// A constant has no declared argument, so Name falls back to the term's name. A null value is
// accepted and gives a null type. ConstFlag makes the layer operations return early, so the single
// layer pushed here stays the only one.
ZOTJubFvar::ZOTJubFvar(const ZOTIJubInst_var& value, const ZOTUnicodeString& name, ZOTJub::Boolean flag)
    : ZOTJubTerm(ZOTJubContext::ConstantType, name), kind_(flag ? 1 : 0), flags_(ConstFlag) {
  ZOTJubRegisterLibrary();
  // Mode out marks the constant as read only for AddSubExpr, like an input argument seen from
  // inside the body.
  SetOwnArg(value ? value->Type() : NullType(), NoName(), ZOTIJubArg::Out);
  Hold(ZOTJubExprFactory::Current().CreateConstantParm(value, NoName(), flag));
  layers_.push_back(value_);
}

ZOTJubFvar::ZOTJubFvar(const ZOTIJubType_var& type, const ZOTUnicodeString& name, ZOTJub::Boolean flag)
    : ZOTJubTerm(ZOTJubContext::FormalVarType, name), kind_(flag ? 1 : 0) {
  ZOTJubRegisterLibrary();
  // The mode is given directly as seen from inside, without InsideMode: in lets the variable be
  // passed where a callee writes its argument.
  SetOwnArg(type, name, ZOTIJubArg::In);
  Hold(ZOTJubExprFactory::Current().CreateParm(type, NoName(), kind_));
  layers_.push_back(value_);
}

// ownArgImpl_ is a bare pointer to the object that ownArg_ keeps alive, used to read the type
// without going through the interface. Both must be set together, or NewValue and Assign would
// read the type of a released argument.
void ZOTJubFvar::SetOwnArg(const ZOTIJubType_var& type, const ZOTUnicodeString& name, ZOTIJubArg::Mode mode) {
  ZOTVar<ZOTJubArg> own = ZOTMakeNew<ZOTJubArg>(type, name, mode);
  ownArgImpl_ = own.get();
  ownArg_ = ZOTIJubArg_var(own);
}

void ZOTJubFvar::MakeOwnArg(const ZOTIJubType_var& type, const ZOTUnicodeString& name, ZOTIJubArg::Mode declared) {
  // A plain argument, whatever the declared one is, made with the inside mode at once.
  SetOwnArg(type, name, InsideMode(declared));
  // value_ and slot 0 share one parameter from the start. Later code relies on the current slot
  // and value_ agreeing unless the layer is still waiting for its parameter.
  Hold(ZOTJubExprFactory::Current().CreateParm(type, NoName(), kind_));
  layers_.push_back(value_);
}

ZOTIJubFvar_var ZOTJubFvar::SelfF() {
  ZOTIJubFvar_var self(static_cast<ZOTBaseUnknown*>(this));
  return self;
}

namespace {

// Bounds what spare_ holds on to: when a recursion 20 layers deep unwinds, at most 8 dropped
// parameters are kept and the others are released.
constexpr std::size_t kSpareLayers = 8;

}  // namespace

// The factory's choice reads the pointer types' implementations; the same handles give the same.
// The factory makes nothing without a type dictionary, which is the current one (always made).
[[gnu::always_inline]] inline bool ZOTJubFvar::MakesPlainValue(const ZOTIJubType_var& type) const {
  // Compares with what NewValue recorded the last time the factory made a plain parameter.
  // plainType_ is a bare address, so the type generation must match as well. A mismatch costs only
  // a call to the factory.
  return type && type.get() == plainType_ && plainGeneration_ == ZOTJubTypeGenerationSlot() &&
         plainPointer_ == ZOTJubExprServices::PointerType.get() &&
         plainValuePointer_ == ZOTJubExprServices::ValuePointerType.get() && ZOTJubTypeDictionary::Current();
}

// Gives a dropped parameter a new life, or returns null to send NewValue to the factory. The cast
// below is sound because KeepForReuse accepts exactly ZOTJubParm.
[[gnu::always_inline]] inline ZOTIJubParm_var ZOTJubFvar::ReuseSpare(const ZOTIJubType_var& type) {
  if (spare_.empty() || !MakesPlainValue(type)) return nullptr;
  // Dropped by KeepForReuse, and held here alone since (else it is let go).
  ZOTIJubParm_var reused = std::move(spare_.back());
  spare_.pop_back();
  auto* parm = static_cast<ZOTJubParm*>(reused.get());
  // Somebody took a handle on it after it was dropped; renewing it would change a value they can
  // see. It is already out of spare_, so it is not tried again.
  if (!parm->IsSolelyHeld()) return nullptr;
  // Kind 2 does not get here, since NewValue records no plain type for it.
  parm->RenewDropped(type, ZOTJub::FromBool(kind_ != 0));
  return reused;
}

// Makes the parameter of a layer: a spare one if the type is known to give a plain parameter,
// otherwise a new one from the factory, whose answer is remembered for the next time.
[[gnu::always_inline]] inline ZOTIJubParm_var ZOTJubFvar::NewValue() {
  // The usual case reads the own argument's type in place.
  if (ownArgImpl_)
    if (ZOTIJubParm_var reused = ReuseSpare(ownArgImpl_->HeldType())) return reused;
  ZOTIJubType_var type = ownArg_ ? ownArg_->Type() : NullType();
  if (!ownArgImpl_)
    if (ZOTIJubParm_var reused = ReuseSpare(type)) return reused;
  ZOTIJubParm_var made = ZOTJubExprFactory::Current().CreateParm(type, "", kind_);
  // The exact class is tested, not a kind of it: a derived parameter could not be replaced by a
  // renewed plain one.
  if (kind_ != 2 && made && typeid(*made) == typeid(ZOTJubParm)) {
    plainType_ = type.get();
    plainGeneration_ = ZOTJubTypeGenerationSlot();
    plainPointer_ = ZOTJubExprServices::PointerType.get();
    plainValuePointer_ = ZOTJubExprServices::ValuePointerType.get();
  }
  return made;
}

// Takes a parameter that a layer no longer uses. Callers must first let go of it in value_ and in
// the slot, because one that is held elsewhere is not fit for reuse. When it is not kept, the
// caller's handle releases it as usual.
[[gnu::always_inline]] inline void ZOTJubFvar::KeepForReuse(ZOTIJubParm_var&& parm) {
  if (!parm || spare_.size() >= kSpareLayers || typeid(*parm) != typeid(ZOTJubParm)) return;
  // Its value goes now, as it would with the parameter.
  if (static_cast<ZOTJubParm*>(parm.get())->DropForReuse()) spare_.push_back(std::move(parm));
}

// ---- Value layers ----

[[gnu::always_inline]] inline bool ZOTJubFvar::Open(int layer) {
  // Already at this layer means that the variable was reached before through another term of the
  // same call; a second slot would be left behind when the call ends. True tells the caller to
  // count a change.
  if (IsConst() || layer == current_) return false;
  const int index = Layers();
  // pending_ has one bit per layer, so a layer at kLazyLayers or beyond cannot wait and gets its
  // parameter at once. False is returned because SelectLayer, through Hold, already counts that
  // change.
  if (index >= kLazyLayers) {
    OpenEager(index);
    return false;
  }
  // The slot stays empty and value_ still refers to the earlier layer's parameter. With one layer
  // open and current_ 0, Open(1) appends slot 1, sets Bit(1) and makes current_ 1.
  layers_.emplace_back();
  pending_ |= Bit(index);
  current_ = index;
  return true;
}

// The new parameter must be in its slot before SelectLayer, which reads the slot to set value_.
void ZOTJubFvar::OpenEager(int index) {
  layers_.push_back(NewValue());
  ++current_;
  SelectLayer(index);
}

void ZOTJubFvar::NewLayer(int layer) {
  if (Open(layer)) CountChange();
}

namespace {

// The count of a pass over a call's variables, made once when it ends: nothing is evaluated
// while a pass runs, so that every later reading of the count sees what the pass changed. A
// pass left by an error counts whatever it changed before.
struct PassCount {
  bool changed = false;
  // The number already in flight is the baseline, so a pass run during another error's unwinding
  // is not taken for a failed one: with 1 at the start and 1 at the end, only changed decides.
  const int errors = std::uncaught_exceptions();
  ~PassCount() {
    if (changed || std::uncaught_exceptions() > errors) ZOTJubFvar::CountPass();
  }
};

}  // namespace

void ZOTJubFvar::OpenLayers(const std::vector<ZOTJubFvar*>& variables, int layer) {
  PassCount count;
  // Open stands on the left of the "or" on purpose: the other way round, the first change would
  // stop the remaining variables from being opened.
  for (ZOTJubFvar* variable : variables) count.changed = variable->Open(layer) || count.changed;
}

// Gives a waiting layer its parameter at last. If NewValue throws, the pending bit is still set,
// so the layer goes on waiting instead of passing for one that holds nothing.
void ZOTJubFvar::MakeCurrent() {
  ZOTIJubParm_var& slot = Slot(current_);
  slot = NewValue();
  pending_ &= ~CurrentBit();
  Hold(slot);
}

void ZOTJubFvar::SelectLayer(int layer) {
  if (IsConst()) return;
  // The same parameter again (the variable is reached from several terms) costs no count.
  const ZOTIJubParm_var& chosen = Slot(layer);
  if (value_.get() != chosen.get()) Hold(chosen);
  current_ = layer;
}

// Removes only the current layer, and not layer 0; another number is ignored, so a variable
// reached twice loses one layer. Unlike Leave, it goes back to the layer just below.
void ZOTJubFvar::RemoveLayer(int layer) {
  if (IsConst() || layer != current_ || layer == 0) return;
  ZOTIJubParm_var removed = std::move(Slot(layer));
  LeaveWaiting();
  RemoveSlot(layer);
  current_ = layer - 1;
  SelectLayer(layer - 1);
  // Last, since value_ may hold the removed parameter until SelectLayer has replaced it.
  KeepForReuse(std::move(removed));
}

// Removes the current layer and shows the caller's in one step. The caller need not be the layer
// below: leaving 4 for caller 2 drops slot 4 and selects slot 2. True asks for a count; where
// SelectLayer does the work, it has counted already.
[[gnu::always_inline]] inline bool ZOTJubFvar::Leave(int layer, int caller) {
  if (IsConst()) return false;
  if (layer != current_ || layer == 0) {
    SelectLayer(caller);
    return false;
  }
  ZOTIJubParm_var removed = std::move(Slot(layer));
  // The layer waited for its parameter: what the variable shows changes as it goes.
  bool changed = (pending_ & CurrentBit()) != 0;
  // Before current_ changes, as CurrentBit follows it; a bit left set would make a later layer at
  // this index look as if it were waiting.
  pending_ &= ~CurrentBit();
  RemoveSlot(layer);
  // SelectLayer(caller), in place: every call of a recursion goes this way.
  const ZOTIJubParm_var& chosen = Slot(caller);
  if (value_.get() != chosen.get()) {
    value_ = chosen;
    changed = true;
  }
  current_ = caller;
  KeepForReuse(std::move(removed));
  return changed;
}

void ZOTJubFvar::LeaveLayer(int layer, int caller) {
  if (Leave(layer, caller)) CountChange();
}

void ZOTJubFvar::LeaveLayers(const std::vector<ZOTJubFvar*>& variables, int layer, int caller) {
  PassCount count;
  // As in OpenLayers, Leave comes first so that it runs for all the variables.
  for (ZOTJubFvar* variable : variables) count.changed = variable->Leave(layer, caller) || count.changed;
}

// Goes back to a single layer 0 with a fresh value; the old layer 0's value is not carried over.
// value_ still refers to an old parameter until SelectLayer(0) replaces it.
void ZOTJubFvar::DeleteLayers() {
  if (IsConst()) return;
  layers_.clear();
  pending_ = 0;
  layers_.push_back(NewValue());
  current_ = 0;
  SelectLayer(0);
}

void ZOTJubFvar::Clear() {
  if (IsConst() || !Made()) return;
  if (!IsOutside()) {
    // Starts as Datum, so a parameter that IdentifyParameter leaves unidentified keeps its value;
    // only one identified as something else is unset.
    ZOTIParmVariable::ParameterIdentification id = ZOTIParmVariable::Datum;
    ZOTJubExprServices::IdentifyParameter(value_, id);
    if (id != ZOTIParmVariable::Datum) value_->Unset();
    return;
  }
  // An object of the model held from outside is forgotten, so that the next evaluation binds
  // it again.
  ZOTIJubType_var baseConcept = ZOTParmDictionary::GetParmDictionary()->FindType("BaseConcept");
  if (baseConcept && value_->Type() && value_->Type()->IsaKindOf(baseConcept)) {
    Hold(nullptr);
    Slot(Layers() - 1) = nullptr;
    // Without this, a waiting layer would be given a new parameter instead of staying empty until
    // something is bound to it.
    pending_ &= ~Bit(Layers() - 1);
  }
}

// ---- Texts ----

bool ZOTJubFvar::ValueIsKindOf(const ZOTIJubType_var& type) {
  return Made() && value_->Type() && type && value_->Type()->IsaKindOf(type);
}

ZOTUnicodeString ZOTJubFvar::Name() { return declaredArg_ ? declaredArg_->Name() : ZOTJubTerm::Name(); }

void ZOTJubFvar::Rename(const ZOTUnicodeString& name) {
  if (declaredArg_) declaredArg_->Rename(name);
  else ZOTJubTerm::Rename(name);
}

// No parameter gives an empty text, while an unset one gives NULL. While an expression is being
// shown, a string gets escaped quotes, so abc becomes \"abc\" and can stand inside a quoted text.
ZOTUnicodeString ZOTJubFvar::Content() {
  if (!Made()) return {};
  if (!value_->IsSet()) return "NULL";
  ZOTUnicodeString content = value_->Content();
  if (ZOTJubExpressionContextForShow::showExpression && ValueIsKindOf(ZOTParmDictionary::StringType))
    return "\\\"" + content + "\\\"";
  return content;
}

ZOTUnicodeString ZOTJubFvar::ShownName() {
  ZOTUnicodeString name = Name();
  ZOTUnicodeString corrected;
  if (ZOTJubValueServices::ValidPathname(name, corrected)) return name;
  return corrected;
}

// An unnamed variable shows its value, in unit_ if one is set; a named one shows its name, written
// according to the out-of-expression analysis at the end.
ZOTUnicodeString ZOTJubFvar::Show() {
  if (!IsNamed()) {
    if (!unit_) return Content();
    if (!Made()) return {};
    return value_->ShowReal(unit_);
  }
  if (NeedToBeOutOfExpression()) {
    bool isString = ValueIsKindOf(ZOTParmDictionary::StringType);
    // Closes the surrounding quoted text, adds the variable and opens the text again: x gives
    // "+x+" and, for a string, \""+x+"\" so that its value ends up between escaped quotes.
    return ZOTUnicodeString(isString ? "\\\"\"+" : "\"+") + ShownName() + (isString ? "+\"\\\"" : "+\"");
  }
  if (PropagateNeedToBeOutOfExpression()) return ShownName();
  return Name();
}

ZOTJubStream& ZOTJubFvar::Gen(ZOTJubStream& stream, const ZOTIParmPublisher_var& publisher) {
  if (!publisher || !Made()) return stream << Show();
  return stream << value_->RelativeName(publisher);
}

ZOTUnicodeString ZOTJubFvar::RelativeName(const ZOTIParmPublisher_var& publisher) {
  return Made() ? value_->RelativeName(publisher) : ZOTUnicodeString();
}

ZOTUnicodeString ZOTJubFvar::Identify() {
  ZOTUnicodeString text;
  // The declared argument comes first because Rename changes that one and leaves the own argument
  // as it was.
  ZOTIJubArg_var arg = declaredArg_ ? declaredArg_ : ownArg_;
  if (arg) text = ZOTJubTypeIdentification(arg->Type()) + " " + arg->Name();
  if (!IsNamed()) text += Content();
  return text;
}

void ZOTJubFvar::AddVars(const ZOTIJubTerm_var& term) {
  // The answer to ZOTJubFctExpr::AddSubExpr, which passes the call itself as term: the variable
  // adds its handle to that call.
  if (term) term->Add(SelfF());
}

// ---- Assign ----

namespace {

// Whether parameter is a plain parameter holding nothing or a plain value (no object), whose
// type is type itself: the kind test would take it at once (a type is a kind of itself).
bool IsPlainOfType(const ZOTIJubParm* parameter, const ZOTIJubType* type) {
  // The exact class makes the static casts valid. A false result is no refusal; it only sends
  // Assign to the full kind test.
  if (typeid(*parameter) != typeid(ZOTJubParm)) return false;
  const auto* plain = static_cast<const ZOTJubParm*>(parameter);
  const ZOTIJubInst_var& value = plain->CachedValue();
  if (!value) return plain->Type().get() == type;
  if (typeid(*value) != typeid(ZOTJubUsrAny)) return false;
  const auto* any = static_cast<const ZOTJubUsrAny*>(value.get());
  return any->TypePtr() == type && !any->GetData().object;
}

}  // namespace

// Binds the current layer to the given parameter itself, not to a copy of its value. A null
// parameter, or a variable without an own argument or type, is ignored silently. The type and
// constant checks come before any change, so a refused parameter leaves the layer untouched.
void ZOTJubFvar::Assign(const ZOTIJubParm_var& parameter) {
  if (!parameter || !ownArg_) return;
  // The own argument's type, read in place when the argument is exactly one of ours.
  ZOTIJubType_var asked;
  const ZOTIJubType_var& ownType = ownArgImpl_ ? ownArgImpl_->HeldType() : (asked = ownArg_->Type());
  if (!ownType) return;
  // A type that has a value type is checked against that one; the error message still names the
  // own type.
  ZOTIJubType_var expected = ownType->ValueType();
  const ZOTIJubType_var& kind = expected ? expected : ownType;
  if (!IsPlainOfType(parameter.get(), kind.get()) && !ZOTJubExprServices::IsaKindOf(parameter, kind)) {
    ZOTIJubType_var given = parameter->Type();
    std::vector<ZOTUnicodeString> params = {given ? given->Name() : ZOTUnicodeString(), ownType->Name()};
    ZOTUnicodeString message = ZOTGetNlsString(ZOTGoxEvaluationError::ZOTWibEvaluationErrors_CatalogName,
                                               ZOTGoxEvaluationError::KeyBadTypeError, params);
    ZOTGoxEvaluationError_var error =
        ZOTMakeNew<ZOTGoxEvaluationError>(ZOTIJubNaming_var(), message, ZOTWIBErrorSeverity::Error, 0, -1);
    error->SetCatalogAndKey(ZOTGoxEvaluationError::ZOTWibEvaluationErrors_CatalogName,
                            ZOTGoxEvaluationError::KeyBadTypeError);
    error->SetParameters(params);
    error->Throw();
    return;   // kept by an open error scope: the variable stays as it was
  }
  // A constant may be bound again, but only to a parameter that is constant too.
  if (IsConst() && !parameter->IsConst()) {
    ZOTJubRaiseExc::Locate("ZOTJubFvar", 413);
    ZOTJubRaiseExc::RaiseConstObject();
  }
  // Bound again to the parameter it holds ("ToReturn" to its own at each call): nothing changes.
  ZOTIJubParm_var& slot = Slot(current_);
  // Both are compared because a waiting layer has an empty slot while value_ may still show the
  // caller's parameter. Passing that same parameter on must still fill the slot.
  if (slot.get() == parameter.get() && value_.get() == parameter.get()) return;
  // The layer's own parameter, replaced, goes for reuse when nobody else holds it: a recursive
  // call's new layer is bound at once to the caller's arguments.
  ZOTIJubParm_var replaced = std::move(slot);
  slot = parameter;
  // The layer has its parameter now; left marked as waiting, it would get a fresh one in place of
  // the argument.
  pending_ &= ~CurrentBit();
  Hold(parameter);
  KeepForReuse(std::move(replaced));
}

// ---- Out-of-expression analysis ----

bool ZOTJubFvar::IsTopVariable(bool& named) {
  named = IsNamed() != 0;
  return named && ZOTJubExpressionContextForShow::IsTopEditorVariable(ShownName());
}

// While an expression is shown, a named top variable with a literal value needs to go out itself,
// and one with another value passes the need on. A named variable that is not a top one forbids
// it, and an unnamed one answers false to all three questions.
bool ZOTJubFvar::NeedToBeOutOfExpression() {
  if (!ZOTJubExpressionContextForShow::showExpression) return false;
  bool named = false;
  return IsTopVariable(named) && ValueIsKindOf(ZOTParmDictionary::LiteralType);
}

bool ZOTJubFvar::PropagateNeedToBeOutOfExpression() {
  if (!ZOTJubExpressionContextForShow::showExpression) return false;
  bool named = false;
  // The enclosing call picks this up from its arguments and goes out as a whole once its own
  // returned type is a literal.
  return IsTopVariable(named) && !ValueIsKindOf(ZOTParmDictionary::LiteralType);
}

bool ZOTJubFvar::CantBeOutOfExpression() {
  if (!ZOTJubExpressionContextForShow::showExpression) return false;
  bool named = false;
  // The order matters: IsTopVariable sets named, which is read only after it has returned false.
  return !IsTopVariable(named) && named;
}
