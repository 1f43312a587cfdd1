// The expression object: storage access, parse levels, parsing the stored texts, linking a
// built term, and the state questions of the host.
#include "ZOTJubExpressionFeat.h"

#include "ZOTFatalError.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubExpressionBase.h"
#include "ZOTJubProc.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubStream.h"
#include "ZOTJubTermFactory.h"
#include "ZOTJubValueServices.h"

#include <memory>

namespace {

const ZOTUnicodeString kKbeRule("<KBERule>");

bool Has(std::uint32_t set, std::uint32_t mask) { return ZOTJubSigInfoHas(set, mask); }

// What a signature carries over a re-parse: notation, optional rank and the default values.
struct Carried {
  ZOTIJubSignature::Mode notation = ZOTIJubSignature::FunctionMode;
  int rank = 0;
  std::vector<ZOTIJubParm_var> defaults;
};

// Reads these settings out before the re-parse replaces the signature. A null signature gives the
// defaults: function notation, rank 0 and an empty list.
Carried CarriedFrom(const ZOTIJubSignature_var& sig) {
  Carried carried;
  if (!sig) return carried;
  carried.notation = sig->Notation();
  carried.rank = sig->RankOfOptionalArguments();
  // Rank 0 stands for no optional arguments. Otherwise the rank is the 1-based position of the
  // first one and the range runs to the last parameter: rank 3 with a prototype of 4 reads
  // positions 3 and 4.
  if (carried.rank != 0)
    for (int r = carried.rank; r <= sig->PrototypeSize(); ++r)
      if (ZOTIJubParm_var value = ZOTJubExprServices::GetArgumentDefaultValue(r, sig)) carried.defaults.push_back(value);
  return carried;
}

// Gives null for a null term and for an implementation that is not a ZOTJubProc, so callers must
// test the result.
ZOTJubProc* ProcOf(const ZOTIJubTerm_var& term) {
  ZOTBaseUnknown* impl = term ? term->GetImpl(1) : nullptr;
  return impl && impl->IsAKindOf(ZOTJubProc::MetaObject()) ? dynamic_cast<ZOTJubProc*>(impl) : nullptr;
}

}  // namespace

// ---- storage ------------------------------------------------------------------------------------

ZOTJubExpressionBase* ZOTJubExpressionFeat::GetExpressionBase() {
  // The storage is normally the component itself. When the component answers to ZOTIJubSpecImpl,
  // its GetImpl(1) is used instead. A failed cast is fatal here, which is why callers use the
  // result without a null test.
  ZOTBaseUnknown* component = GetImpl(0);
  ZOTBaseUnknown* storage = component;
  if (component) {
    ZOTIJubSpecImpl_var spec;
    spec = ZOTBaseUnknown_var(component);
    if (spec) storage = spec->GetImpl(1);
  }
  auto* base = ZOTDynamicCast<ZOTJubExpressionBase>(storage);
  if (!base) ZOTFatalError("pImplOrExt != NULL", "ZOTJubExpressionFeat", __LINE__);
  return base;
}

int ZOTJubExpressionFeat::GetParserVersion() { return GetExpressionBase()->GetParserVersion(); }

unsigned long ZOTJubExpressionFeat::GetOpenedStatus() {
  // Going through 32 bits first prevents sign extension where unsigned long has 64 bits: a stored
  // -1 reads as 4294967295, so it still compares equal to a 32-bit mask.
  return static_cast<std::uint32_t>(GetExpressionBase()->GetOpened());
}

void ZOTJubExpressionFeat::SetOpenedStatus(unsigned long status) {
  // Writes only on a real change, so storing the same status again leaves the storage untouched.
  // SetOpenedInternal writes unconditionally.
  if (GetOpenedStatus() != status) GetExpressionBase()->SetOpened(static_cast<int>(status));
}

void ZOTJubExpressionFeat::SetOpenedInternal(int status) { GetExpressionBase()->SetOpened(status); }

void ZOTJubExpressionFeat::SetBody(const ZOTUnicodeString& body) { SetBodyInternal(body); }
void ZOTJubExpressionFeat::SetParam(const ZOTUnicodeString& params) { SetParamInternal(params); }
void ZOTJubExpressionFeat::SetBodyInternal(const ZOTUnicodeString& body) { GetExpressionBase()->SetBody(body); }
void ZOTJubExpressionFeat::SetParamInternal(const ZOTUnicodeString& params) { GetExpressionBase()->SetParam(params); }

// ---- levels -------------------------------------------------------------------------------------

void ZOTJubExpressionFeat::Initialise(int level) {
  // Level 1 parses the parameters only, a higher level parses the whole formula. The level is
  // recorded before the work starts, so a nested request for the same level returns at once, and a
  // failed parse is not repeated by later calls at that level.
  if (level <= parseLevel_) return;
  parseLevel_ = level;
  if (level == 1) ParseSignature();
  else Parse();
}

ZOTIJubSignature_var ZOTJubExpressionFeat::Signature() {
  Initialise(1);
  return sig_;
}

ZOTJub::Boolean ZOTJubExpressionFeat::CanBeEvaluated() {
  // The bit is meaningful only after a full parse or a Link, hence level 2 first.
  Initialise(2);
  return ZOTJub::FromBool((flags_ & EvaluableBit) != 0);
}

// ---- parsing ------------------------------------------------------------------------------------

void ZOTJubExpressionFeat::ParseSignature() {
  // The previous signature is held because notation, rank and default values are copied from it
  // below, after sig_ has been cleared.
  ZOTIJubSignature_var old = sig_;
  sig_ = nullptr;
  // Invalid is the starting assumption; each early return on failure relies on it.
  sigInfo_ = ZOTJubSigInfoInvalid;
  const ZOTUnicodeString params = GetExpressionBase()->GetParam();
  ZOTIJubSignature_var parsed;
  std::unique_ptr<ZOTJubParseError> error;
  error.reset(ZOTJubTermFactory::myFactory().ParseSignature("SignatureName", params, parsed));
  const bool kbeRule = GetComment() == kKbeRule;
  if (error) {
    // For a rule the earlier signature stays usable after a failed parse, while sigInfo_ still
    // reports Invalid.
    if (kbeRule) sig_ = old;
    return;
  }
  if (!parsed) ZOTFatalError("!!sig_", "ZOTJubExpressionFeat", __LINE__);
  sig_ = parsed;
  // The parser was given a fixed name, so the signature must take the expression's own name here.
  sig_->Rename(Name());
  sigInfo_ = sig_->GetInformation();
  if (sigInfo_ == ZOTJubSigInfoInvalid && kbeRule) {
    sig_ = old;
    return;
  }
  if (!old) return;
  sig_->SetNotation(old->Notation());
  const int rank = old->RankOfOptionalArguments();
  sig_->SetRankOfOptionalArguments(rank);
  if (rank == 0) return;
  for (int r = rank; r <= sig_->PrototypeSize(); ++r)
    if (ZOTIJubParm_var value = ZOTJubExprServices::GetArgumentDefaultValue(r, old))
      ZOTJubExprServices::SetArgumentDefaultValue(r, sig_, value);
}

ZOTIJubTerm_var ZOTJubExpressionFeat::JustParse() {
  ZOTJubExpressionBase* base = GetExpressionBase();
  ZOTIJubTerm_var term;
  std::unique_ptr<ZOTJubParseError> error;
  {
    // The stored parser version governs how the text is read. The inner block limits the guard to
    // this one parse.
    ZOTJubLanguageVersionGuard version(base->GetParserVersion());
    error.reset(ZOTJubTermFactory::myFactory().ParseFormula("ExpressionName", Comment(), base->GetParam(),
                                                            base->GetBody(), term));
  }
  // A term filled in alongside an error is discarded, so a null result is the only failure sign
  // callers get.
  return error ? nullptr : term;
}

void ZOTJubExpressionFeat::Parse() {
  DropPlan();
  root_ = nullptr;
  flags_ &= ~EvaluableBit;
  sigInfo_ = ZOTJubSigInfoInvalid;
  // Must come before any assignment to sig_, since both the failure path and the success path
  // replace it.
  const Carried carried = CarriedFrom(sig_);
  {
    unsigned long options = 0;
    (void)RetrieveOptions(options);
    ZOTJubParseOptionGuard option(static_cast<std::uint32_t>(options));
    root_ = JustParse();
  }
  if (!root_) {
    // Even with a broken formula the parameters may parse, which keeps a signature available. That
    // call can mark the information valid, so Invalid is set again afterwards.
    ParseSignature();
    sigInfo_ = ZOTJubSigInfoInvalid;
    return;
  }
  ZOTIJubSignature_var sig = root_->Signature();
  if (!sig) return;
  sig_ = sig;
  sig_->Rename(Name());
  sig_->SetNotation(carried.notation);
  sig_->SetRankOfOptionalArguments(carried.rank);
  if (carried.rank != 0) {
    std::size_t next = 0;
    for (int r = carried.rank; r <= sig_->PrototypeSize() && next < carried.defaults.size(); ++r, ++next)
      ZOTJubExprServices::SetArgumentDefaultValue(r, sig_, carried.defaults[next]);
  }
  sigInfo_ = sig_->GetInformation();
  ZOTIJubEvaluator_var evaluator = sig_->Evaluator();
  if (evaluator && evaluator->IsRunnable()) {
    flags_ |= EvaluableBit;
    ZOTJubProc* procedure = ProcOf(root_);
    if (!procedure) ZOTFatalError("pp", "ZOTJubExpressionFeat", __LINE__);
    // The procedure keeps the source text of the body; Link reads such text back through GetText.
    procedure->SetText(GetExpressionBase()->GetBody());
  }
}

HRESULT ZOTJubExpressionFeat::SetBody(const ZOTUnicodeString& params, const ZOTUnicodeString& body) {
  SetParam(params);
  SetBody(body);
  // Set directly because Initialise would skip the parse for an expression already at level 2.
  // Both texts are stored first, so one parse sees the new pair, and the outcome goes into the
  // opened status rather than the return code.
  parseLevel_ = 2;
  Parse();
  SetOpenedStatus(sigInfo_);
  return S_OK;
}

// ---- linking ------------------------------------------------------------------------------------

namespace {

ZOTUnicodeString TypeNameForText(const ZOTIJubType_var& type) {
  ZOTUnicodeString name = type ? type->Name() : ZOTUnicodeString();
  ZOTUnicodeString corrected;
  if (!ZOTJubValueServices::ValidPathname(name, corrected)) name = corrected;
  return name;
}

// "(a :  #In Real,b :  #Out Real) : Real" and a newline.
ZOTUnicodeString ParameterText(const ZOTIJubSignature_var& sig) {
  ZOTUnicodeString text("(");
  bool first = true;
  if (ZOTListValZOTBaseUnknown_var* prototype = sig->Prototype()) {
    for (const ZOTBaseUnknown_var& item : *prototype) {
      ZOTIJubArg_var arg = item;
      if (!arg) continue;
      // The comma is written before each argument except the first, and only once the item has
      // proved to be an argument, so skipped items leave no stray separator.
      if (!first) text += ",";
      first = false;
      const ZOTIJubArg::Mode mode = arg->GetMode();
      const char* word = mode == ZOTIJubArg::In ? "#In " : mode == ZOTIJubArg::Out ? "#Out " : "#InOut ";
      // Appended piece by piece: a linked formula writes this text each time it is parsed.
      text += arg->Name();
      text += " :  ";
      text += word;
      text += TypeNameForText(arg->Type());
    }
  }
  // With no arguments and no returned type the text is "() : " and a newline.
  ZOTIJubArg_var returned = sig->ReturnedArg();
  ZOTIJubType_var returnedType = returned ? returned->Type() : nullptr;
  text += ") : ";
  if (returnedType) text += returnedType->Name();
  text += "\n";
  return text;
}

}  // namespace

void ZOTJubExpressionFeat::Link(const ZOTIJubTerm_var& term) {
  DropPlan();
  root_ = term;
  flags_ &= ~EvaluableBit;
  // Level 2 stops a later Initialise from parsing the stored texts and replacing the linked term.
  parseLevel_ = 2;
  sigInfo_ = ZOTJubSigInfoInvalid;
  if (!term) {
    SetOpenedStatus(sigInfo_);
    return;
  }
  ZOTIJubSignature_var sig = term->Signature();
  sig_ = sig;
  if (!sig) return;
  sig_->Rename(Name());
  sigInfo_ = sig_->GetInformation();
  // Must precede GetProcedureToUseIt below, which tests the stored status and raises if it is
  // still Invalid from before.
  SetOpenedStatus(sigInfo_);
  ZOTIJubEvaluator_var evaluator = sig_->Evaluator();
  if (evaluator && evaluator->IsRunnable()) flags_ |= EvaluableBit;
  // The texts are rebuilt from the term, the reverse of Parse, so that storage matches what was
  // linked.
  SetParam(ParameterText(sig_));
  ZOTJubProc* procedure = ProcOf(GetProcedureToUseIt());
  if (!procedure) ZOTFatalError("pp", "ZOTJubExpressionFeat", __LINE__);
  SetBody(procedure->GetText());
}

// ---- state questions ----------------------------------------------------------------------------

ZOTJub::Boolean ZOTJubExpressionFeat::IsBroken() {
  const std::uint32_t opened = static_cast<std::uint32_t>(GetOpenedStatus());
  // Cheap answers come first: a stored Invalid is enough for True, and without external functions,
  // or during an open, no parse is started.
  if (Has(opened, ZOTJubSigInfoInvalid)) return ZOTJub::True;
  if (!Has(opened, ZOTJubSigInfoExternal) || ZOTJubSharedServices::IsDuringOpen()) return ZOTJub::False;
  if (parseLevel_ < 2) {
    parseLevel_ = 2;
    Parse();
  }
  // The answer comes from the fresh parse, not from the stored status, which this method leaves
  // unchanged.
  return ZOTJub::FromBool(Has(sigInfo_, ZOTJubSigInfoInvalid));
}

ZOTJub::Boolean ZOTJubExpressionFeat::CanBeEdited() {
  return ZOTJub::FromBool(!Has(static_cast<std::uint32_t>(GetOpenedStatus()), ZOTJubSigInfoInvalid));
}

ZOTJub::Boolean ZOTJubExpressionFeat::IsTimeConsuming() {
  return ZOTJub::FromBool(Has(static_cast<std::uint32_t>(GetOpenedStatus()), ZOTJubSigInfoConsuming));
}

ZOTJub::Boolean ZOTJubExpressionFeat::UsesExternalFunctions() {
  return ZOTJub::FromBool(Has(static_cast<std::uint32_t>(GetOpenedStatus()), ZOTJubSigInfoExternal));
}

ZOTIJubTerm_var ZOTJubExpressionFeat::GetProcedureToUseIt() {
  // Called only to force the full parse; its answer is ignored. The check that follows uses the
  // stored status, so a null term can still be returned.
  if (!root_) CanBeEvaluated();
  if (Has(static_cast<std::uint32_t>(GetOpenedStatus()), ZOTJubSigInfoInvalid)) RaiseNotEvaluable();
  return root_;
}

void ZOTJubExpressionFeat::RaiseNotEvaluable() {
  ZOTJubRaiseExc::Locate("ZOTJubExpressionFeat", __LINE__);
  ZOTJubRaiseExc::RaiseNotEvaluable(Name());
}

HRESULT ZOTJubExpressionFeat::ParseSubExpression(ZOTJub::Boolean& ok) {
  ok = ZOTJub::False;
  if (!CanBeEvaluated()) return E_FAIL;
  const bool tracing = ZOTJubExprFactory::Current().ParseTrace() != ZOTJub::False;
  // Having no sub-expressions counts as success, with ok set to True.
  if (!Has(sigInfo_, ZOTJubSigInfoSubExpr)) {
    ok = ZOTJub::True;
    if (tracing) ZOTJubOStream::out << "> Multi level parse useless: no sub expressions  " << myendl;
    return S_OK;
  }
  if (tracing) ZOTJubOStream::out << "> Multi level parse " << myendl;
  ZOTIJubTerm_var procedure = GetProcedureToUseIt();
  HRESULT result = S_OK;
  {
    ZOTListValZOTUnicodeString names;
    ZOTListValZOTBaseUnknown_var providers;
    GetIncludedLibs(names, providers);
    // The lists are declared before the guard and therefore outlive it; the guard stays in place
    // for the whole nested parse.
    ZOTJubSubExpressionIncludesGuard includes(names, providers);
    if (procedure) result = procedure->ParseSubExpression(ok);
  }
  if (tracing)
    ZOTJubOStream::out << "> Multi level parse : result  " << (ok ? "> OK " : "> IN ERROR !!! ") << myendl;
  return result;
}
