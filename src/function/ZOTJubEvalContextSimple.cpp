// ZOTJubEvalContextSimple: construction, call stack, silencing scopes and the rest.
#include "ZOTJubEvalContextSimple.h"

#include <algorithm>
#include "ZOTJubParmAttr.h"

#include "ZOTGoxEvaluationError.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubRandom.h"
#include "ZOTJubFvar.h"

#include "ZOTGoxErrorManager.h"
#include "ZOTIJubFunctionFactory.h"
#include "ZOTIWibUIServices.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubValueServices.h"
#include "ZOTSystem.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {

int& LiveCount() {
  static int live = 0;
  return live;
}

// Robert Jenkins' 96-bit mix.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // Unsigned subtraction wraps modulo 2^32, so going below zero is well defined here. Every step
  // feeds on the values the previous step just changed, so the order of the lines is part of the
  // function.
  a -= b; a -= c; a ^= (c >> 13);
  b -= c; b -= a; b ^= (a << 8);
  c -= a; c -= b; c ^= (b >> 13);
  a -= b; a -= c; a ^= (c >> 12);
  b -= c; b -= a; b ^= (a << 16);
  c -= a; c -= b; c ^= (b >> 5);
  a -= b; a -= c; a ^= (c >> 3);
  b -= c; b -= a; b ^= (a << 10);
  c -= a; c -= b; c ^= (b >> 15);
  return c;
}

constexpr ZOTJubEvalContext::SourceKind BusinessRulesSourceKind = 15;

}  // namespace

int ZOTJubEvalContextSimple::LiveContexts() { return LiveCount(); }

ZOTJubEvalContextSimple::ZOTJubEvalContextSimple(int preventsObjectModification, int businessRules,
                                                 SourceKind sourceKind)
    : preventsModification_(preventsObjectModification), businessRules_(businessRules), sourceKind_(sourceKind) {
  Construct();
}

ZOTJubEvalContextSimple::ZOTJubEvalContextSimple(const ZOTIParmPublisher_var& root, int preventsObjectModification,
                                                 int businessRules, SourceKind sourceKind)
    : root_(root),
      preventsModification_(preventsObjectModification),
      businessRules_(businessRules),
      sourceKind_(sourceKind) {
  Construct();
}

// Shared tail of the two ordinary constructors. It runs from their bodies because it reads
// businessRules_ and may overwrite the sourceKind_ that the initializers stored: source kind 3
// with businessRules 1 ends as 15, with businessRules 0 it stays 3.
void ZOTJubEvalContextSimple::Construct() {
  // Counted before seeding, as InitRandSeed recognises the outermost context by a count of exactly
  // 1.
  ++LiveCount();
  if (businessRules_ != 0) {
    sourceKind_ = BusinessRulesSourceKind;
    debugDisabled_ = false;
  }
  InitRandSeed();
}

// Open scopes, the undo flag and the progress dialog are left out, so the copy's destructor does
// not close or re-enable what the source context still holds.
ZOTJubEvalContextSimple::ZOTJubEvalContextSimple(const ZOTJubEvalContextSimple& other)
    : ZOTJubEvalContext(other),
      attributeName_(other.attributeName_),
      attributeAccess_(other.attributeAccess_),
      root_(other.root_),
      preventsModification_(other.preventsModification_),
      businessRules_(other.businessRules_),
      sourceKind_(other.sourceKind_) {
  ++LiveCount();
  // Every copy seeds, without the outermost-context and event or message checks that InitRandSeed
  // makes.
  ZOTJubSeedRandom(static_cast<unsigned>(std::time(nullptr)));
}

ZOTJubEvalContextSimple& ZOTJubEvalContextSimple::operator=(const ZOTJubEvalContextSimple& other) = default;

// A memberwise copy would leave the owned entries pointing into the other stack's deque. Entries
// that are not owned keep their pointer, since that name belongs to the caller in both stacks.
ZOTJubEvalContextSimple::CallStack& ZOTJubEvalContextSimple::CallStack::operator=(const CallStack& other) {
  if (this == &other) return *this;
  owned = other.owned;
  entries = other.entries;
  // The copied entries of copied names name this stack's copies.
  std::size_t at = 0;
  // Both containers are in call order, so the n-th owned entry matches owned[n]: for entries
  // borrowed A, owned B, owned C, B gets owned[0] and C gets owned[1].
  for (Call& call : entries)
    if (call.owned) call.name = &owned[at++];
  return *this;
}

ZOTJubEvalContextSimple::~ZOTJubEvalContextSimple() {
  --LiveCount();
  // Attribute parameters bound by this evaluation must not keep pointing at it.
  ZOTJubParmAttr::UnbindContext(this);
  outputFvar_ = nullptr;
  root_ = nullptr;
  bag_ = nullptr;
  // The current function must not point into this call stack any more.
  const ZOTUnicodeString* current = ZOTJubExprServices::GetCurrentFunctionRef();
  // Compared by address and not by text, so a function of the same name running in another context
  // stays current.
  if (current && std::any_of(calls_.entries.begin(), calls_.entries.end(), [current](const Call& c) { return c.name == current; }))
    ZOTJubExprServices::SetCurrentFunctionRef(nullptr);
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  if (openScopes_ > 0 && manager) {
    // Raised while the scopes are still open, so the manager keeps it and the raise returns.
    try {
      ZOTGoxEvaluationError::RaiseEvaluationError(ZOTGoxEvaluationError::ZOTWibEvaluationErrors_CatalogName,
                                                  "SilentErrorsMismatch", nullptr, this, ZOTWIBErrorSeverity::Error, 0);
    } catch (const ZOTErrorException&) {
      // The manager's scopes were closed by someone else: nothing may leave a destructor.
    }
    // Unlike EnableErrors, which discards, this closes with CloseForward, so that the kept errors,
    // the mismatch error among them, are passed outward.
    for (; openScopes_ > 0; --openScopes_) manager->EndErrorScope(ZOTGoxErrorManager::CloseForward);
  }
  if (undoDisabled_) {
    undoDisabled_ = false;
    if (ZOTIWibUIServices_var ui = ZOTGlobalFunctions2::GetUIServices()) ui->EnableUndo();
  }
  if (progressDialog_) progressDialog_->Close();
}

// ---- Attribute, progress bars, errors, undo ----

void ZOTJubEvalContextSimple::SetAttrInfo(const ZOTUnicodeString& name, AttributeAccess access) {
  attributeName_ = name;
  attributeAccess_ = access;
}

void ZOTJubEvalContextSimple::GetAttrInfo(ZOTUnicodeString& name, AttributeAccess& access) const {
  name = attributeName_;
  access = attributeAccess_;
}

void ZOTJubEvalContextSimple::SetProgressBar(ZOTIKnowledgeProgressBarDialog_var dialog,
                                             ZOTIKnowledgeProgressBarMath_var math) {
  progressDialog_ = std::move(dialog);
  progressMath_ = std::move(math);
}

// S_OK means only that a factory was found and called; whatever the factory does with the message
// is not reported back.
HRESULT ZOTJubEvalContextSimple::SendError(const ZOTUnicodeString& message, ZOTWIBErrorSeverity::Severity severity,
                                           const ZOTBaseUnknown_var&) const {
  ZOTIJubFunctionFactory_var factory(ZOTJubGlobalFunctions::GetFunctionFactory());
  if (!factory) return E_FAIL;
  // The object is not passed on.
  factory->SendError(message, severity, nullptr, 0);
  return S_OK;
}

HRESULT ZOTJubEvalContextSimple::DisableUndo() {
  undoDisabled_ = false;
  ZOTIWibUIServices_var ui = ZOTGlobalFunctions2::GetUIServices();
  if (!ui) return E_FAIL;
  const HRESULT hr = ui->DisableUndo();
  // Only a successful switch-off is recorded, because the destructor turns undo back on by this
  // flag alone.
  if (SUCCEEDED(hr)) undoDisabled_ = true;
  return hr;
}

HRESULT ZOTJubEvalContextSimple::ValuateResult(const ZOTBaseUnknown_var& value, bool flag) const {
  if (!outputFvar_) return S_OK;
  // A null value unsets the existing result parameter in place, so holders of that parameter see
  // the change. A real value goes into a new parameter instead, which handles taken earlier do not
  // follow.
  if (!value) {
    if (ZOTIJubParm_var result = outputFvar_->Result()) result->Unset();
    return S_OK;
  }
  ZOTIJubParm_var parm = ZOTJubExprFactory::Current().CreateExprResultParm(value);
  if (flag) ZOTJubExprServices::MarkParmSpecAsPropagatingPointerOnDatumIfNeeded(parm, ZOTIJubParm_var(value));
  // The variable's own result handle is replaced.
  outputFvar_->SetResult(parm);
  return S_OK;
}

void ZOTJubEvalContextSimple::InitRandSeed() {
  // Only the outermost context of a nesting seeds the generator.
  if (LiveCount() != 1) return;
  // Either switch being on is enough to seed; only with both off is the generator left as it is.
  if (!ZOTJubValueServices::AreWIBUIEventsEnabled() && !ZOTJubValueServices::AreWIBMessagesEnabled()) return;
  const auto a = static_cast<std::uint32_t>(std::clock());
  const auto b = static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::time(nullptr)));
  // The process id separates processes that start within the same second with similar clock
  // values.
  const auto c = static_cast<std::uint32_t>(ZOTGetProcessId());
  ZOTJubSeedRandom(Mix(a, b, c));
}

// ---- Call stack ----

void ZOTJubEvalContextSimple::StartFunction(ZOTUnicodeString name, bool visible, int line,
                                            ZOTIWibFunctionsProvider* library) {
  // The name is stored first so that the entry can take its address. Adding and removing at the
  // end of a deque leaves references to its other elements valid, so earlier entries survive
  // deeper calls; a vector could move the strings.
  calls_.owned.push_back(std::move(name));
  calls_.entries.push_back(Call{&calls_.owned.back(), true});
  // Must follow the push onto entries, because PushVisible takes the index of the last entry: with
  // three entries it records 2.
  if (visible) PushVisible(line, library);
  ZOTJubExprServices::SetCurrentFunctionRef(&calls_.owned.back());
}

// The visible entry of the call just pushed.
void ZOTJubEvalContextSimple::PushVisible(int line, ZOTIWibFunctionsProvider* library) {
  visible_.push_back(VisibleCall{static_cast<int>(calls_.entries.size()) - 1, line, {}, ZOTIWibFunctionsProvider_var(library)});
}

// The slower path of EndFunction, for visible calls, owned names and visible entries that may need
// their name saved. The current function is cleared first, so the services do not hold a pointer
// to a name about to be destroyed.
void ZOTJubEvalContextSimple::EndAnyFunction(bool visible) {
  ZOTJubExprServices::SetCurrentFunctionRef(nullptr);
  // Done before the scan below, so a visible call that ends normally drops its own entry and no
  // name is copied.
  if (visible && !visible_.empty()) visible_.pop_back();
  if (calls_.entries.empty()) return;
  // A visible entry that still names the call being popped keeps the name itself. Only the
  // last entry that names a call can name the last call.
  const int last = static_cast<int>(calls_.entries.size()) - 1;
  // Runs from the innermost entry, skips those that already hold their name and stops at the first
  // that still has an index. With calls f (0) and g (1) both visible, ending g as invisible stores
  // "g" in its entry and sets its index to -1, while f keeps 0.
  for (auto v = visible_.rbegin(); v != visible_.rend(); ++v) {
    if (v->call < 0) continue;
    if (v->call == last) {
      v->name = *calls_.entries.back().name;
      v->call = -1;
    }
    break;
  }
  // Comes after the name was copied above and before the entry goes, since the entry's flag tells
  // whether the last owned string is its own.
  if (calls_.entries.back().owned) calls_.owned.pop_back();
  calls_.entries.pop_back();
  if (!calls_.entries.empty()) ZOTJubExprServices::SetCurrentFunctionRef(calls_.entries.back().name);
}

// The reference is good only until that call ends; with no call running it refers to a static
// string.
const ZOTUnicodeString& ZOTJubEvalContextSimple::GetCurrentFunction() const {
  static const ZOTUnicodeString empty;
  return calls_.entries.empty() ? empty : *calls_.entries.back().name;
}

// This list, the line numbers and the libraries all walk visible_ from the outermost call inward,
// so equal positions describe the same call.
ZOTListValZOTUnicodeString ZOTJubEvalContextSimple::GetStackNames() const {
  ZOTListValZOTUnicodeString names(static_cast<int>(visible_.size()));
  for (const VisibleCall& v : visible_) names.Append(VisibleName(v));
  return names;
}

ZOTRawCollint ZOTJubEvalContextSimple::GetStackLinesNos() const {
  ZOTRawCollint lines(static_cast<int>(visible_.size()));
  for (const VisibleCall& v : visible_) lines.Append(v.line);
  return lines;
}

std::vector<ZOTIWibFunctionsProvider_var> ZOTJubEvalContextSimple::GetStackLibraries() const {
  std::vector<ZOTIWibFunctionsProvider_var> libraries;
  libraries.reserve(visible_.size());
  for (const VisibleCall& v : visible_) libraries.push_back(v.library);
  return libraries;
}

// ---- Error-silencing scopes ----

void ZOTJubEvalContextSimple::DisableErrors(bool errors, bool warnings, bool informations,
                                            const ZOTListValZOTUnicodeString& filters) {
  if (ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance()) {
    // All scopes share one filter list, and the count marks how much of its tail belongs to this
    // scope: after scopes with 2 and 1 filters the list holds 3, and the inner scope owns the
    // last.
    scopes_.push_back(Scope{errors, warnings, informations, filters.Size()});
    filters_.Append(filters);
    manager->BeginErrorScope();
  }
  ++openScopes_;
}

void ZOTJubEvalContextSimple::EnableErrors() {
  if (openScopes_ < 1) {
    ZOTGoxEvaluationError::RaiseEvaluationError(ZOTGoxEvaluationError::ZOTWibEvaluationErrors_CatalogName,
                                                "EnableErrors", nullptr, this, ZOTWIBErrorSeverity::Error, 0);
    // Reached only when the raise returns; no scope is touched then.
    return;
  }
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  if (!manager) return;
  manager->EndErrorScope(ZOTGoxErrorManager::CloseDiscard);
  --openScopes_;
  if (scopes_.empty()) return;   // the scope was opened while there was no manager
  // List positions start at 1, so Size() is the last one. Removing from the end takes off this
  // scope's filters and leaves those of the outer scopes.
  for (int i = scopes_.back().filterCount; i > 0 && !filters_.IsEmpty(); --i) filters_.RemovePosition(filters_.Size());
  scopes_.pop_back();
}

void ZOTJubEvalContextSimple::GetErrorOptions(bool& errors, bool& warnings, bool& informations,
                                              ZOTListValZOTUnicodeString& filters) const {
  // The arguments stay untouched when no scope is recorded, so callers must set them beforehand.
  if (scopes_.empty()) return;
  const Scope& inner = scopes_.back();
  errors = inner.errors;
  warnings = inner.warnings;
  informations = inner.informations;
  const int last = filters_.Size();
  // With 3 filters in the list and an inner count of 2, positions 3 and then 2 are appended.
  for (int i = 0; i < inner.filterCount && last - i >= 1; ++i) filters.Append(filters_[last - i]);
}

// Identity is the address: two errors with equal text count as different. The evaluator's debug
// node asks this before adding a message, so that nested calls sharing a context do not log one
// error twice.
bool ZOTJubEvalContextSimple::HasAlreadyBeenLogged(const ZOTWIBError* error) const {
  for (const ZOTWIBError* logged : loggedErrors_)
    if (logged == error) return true;
  return false;
}
