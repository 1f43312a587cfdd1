// The error manager: nested scopes of kept errors and the record of the last errors.
#include "ZOTGoxErrorManager.h"

namespace {
// AddLast trims the record to this many entries after each push, so the 33rd error recorded pushes
// out the first.
constexpr std::size_t kLastErrors = 32;

// The manager and its switch are kept apart: switching off makes Instance() answer null but leaves
// open scopes and recorded errors as they were, and they are seen again once it is switched back
// on.
struct ManagerState {
  ZOTGoxErrorManager manager;
  bool available = true;
};

ManagerState& State() {
  static ManagerState state;
  return state;
}
}  // namespace

ZOTGoxErrorManager* ZOTGoxErrorManager::Instance() {
  ManagerState& s = State();
  return s.available ? &s.manager : nullptr;
}

void ZOTGoxErrorManager::SetAvailable(bool available) { State().available = available; }

// lastId_ is left alone on purpose of uniqueness: an identifier held from before the reset can't
// match a scope opened after it. Marks don't have that protection, since recorded_ restarts at 0.
void ZOTGoxErrorManager::ResetForTests() {
  ManagerState& s = State();
  s.manager.scopes_.clear();
  s.manager.last_.clear();
  s.manager.recorded_ = 0;
  s.available = true;
}

// The counter is raised before use, so the first identifier is 1 and the 0 that ZOTGoxErrorScope
// starts with names no scope.
int ZOTGoxErrorManager::Open(bool silencing) {
  scopes_.push_back(Scope{++lastId_, silencing, {}});
  return lastId_;
}

int ZOTGoxErrorManager::BeginErrorScope() { return Open(false); }

int ZOTGoxErrorManager::BeginSilencingScope() { return Open(true); }

int ZOTGoxErrorManager::Find(int id) const {
  for (int i = static_cast<int>(scopes_.size()) - 1; i >= 0; --i)
    if (scopes_[static_cast<std::size_t>(i)].id == id) return i;
  return -1;
}

// Position must be a valid index. The errors are moved out first because the erase destroys the
// scope that holds them. Scopes above shift down by one while those below stay put, so position -
// 1 is still the enclosing scope: closing position 2 of four forwards to position 1, and the
// former position 3 becomes 2.
void ZOTGoxErrorManager::CloseAt(int position, int mode) {
  std::vector<ZOTWIBError_var> kept = std::move(scopes_[static_cast<std::size_t>(position)].errors);
  scopes_.erase(scopes_.begin() + position);
  if (mode != CloseForward) return;
  for (ZOTWIBError_var& e : kept) {
    if (position == 0)
      AddLast(e);
    else
      scopes_[static_cast<std::size_t>(position) - 1].errors.push_back(e);
  }
}

void ZOTGoxErrorManager::EndErrorScope(int mode) {
  if (!scopes_.empty()) CloseAt(static_cast<int>(scopes_.size()) - 1, mode);
}

void ZOTGoxErrorManager::CloseErrorScope(int id, int mode) {
  // The usual close: the innermost scope, which kept nothing.
  if (!scopes_.empty() && scopes_.back().id == id && scopes_.back().errors.empty()) {
    // With no errors to forward, the mode makes no difference here.
    scopes_.pop_back();
    return;
  }
  const int position = Find(id);
  if (position < 0) return;
  // Going from the top down keeps the lower positions valid while scopes are erased, and lets
  // forwarded errors sink one scope at a time. With collecting A, silencing B and collecting C
  // open, closing A in forward mode moves C's errors to B, leaves B open, then sends A's own
  // errors to the last errors.
  for (int i = static_cast<int>(scopes_.size()) - 1; i > position; --i)
    if (!scopes_[static_cast<std::size_t>(i)].silencing) CloseAt(i, mode);
  CloseAt(position, mode);
}

void ZOTGoxErrorManager::EndSilencingScope(int id, int mode) {
  const int position = Find(id);
  if (position >= 0) CloseAt(position, mode);
}

// The scopes themselves stay open and go on collecting. The clear is needed because moving the
// elements out leaves emptied handles in the vector, which HasKeptErrors would still count.
std::vector<ZOTWIBError_var> ZOTGoxErrorManager::TakeKeptErrorsFrom(int id) {
  std::vector<ZOTWIBError_var> taken;
  const int position = Find(id);
  if (position < 0) return taken;
  for (std::size_t i = static_cast<std::size_t>(position); i < scopes_.size(); ++i) {
    for (ZOTWIBError_var& e : scopes_[i].errors) taken.push_back(std::move(e));
    scopes_[i].errors.clear();
  }
  return taken;
}

// A null or empty className accepts every class, and a null object every source. The errors are
// only copied as handles, so they remain kept in the scope.
int ZOTGoxErrorManager::GetKeptErrors(std::vector<ZOTWIBError_var>& errors, const char* className,
                                      const ZOTBaseUnknown* object) const {
  if (scopes_.empty()) return 0;
  int n = 0;
  for (const ZOTWIBError_var& e : scopes_.back().errors) {
    if (className && *className && !e->IsAKindOf(className)) continue;
    if (object && e->GetSource().get() != object) continue;
    errors.push_back(e);
    ++n;
  }
  return n;
}

// Repeated calls advance by themselves, because an error already raised no longer lies below
// level. With two matching errors below it, the first call raises the first, the second call the
// other, and a third answers 0.
int ZOTGoxErrorManager::EscalateKeptError(const char* className, int level, const ZOTBaseUnknown* object) {
  if (scopes_.empty() || level < ZOTWIBErrorSeverity::Information || level > ZOTWIBErrorSeverity::Error) return 0;
  for (const ZOTWIBError_var& e : scopes_.back().errors) {
    if (className && *className && !e->IsAKindOf(className)) continue;
    if (object && e->GetSource().get() != object) continue;
    if (e->GetSeverity() >= level) continue;
    e->SetSeverity(static_cast<ZOTWIBErrorSeverity::Severity>(level));
    return 1;
  }
  return 0;
}

// The static empty vector gives the reference something to name when no scope is open. Otherwise
// the reference points into the scope, so it must not be used after scopes are opened or closed.
const std::vector<ZOTWIBError_var>& ZOTGoxErrorManager::KeptErrors() const {
  static const std::vector<ZOTWIBError_var> none;
  return scopes_.empty() ? none : scopes_.back().errors;
}

bool ZOTGoxErrorManager::Keep(ZOTWIBError* error) {
  if (!error || scopes_.empty()) return false;
  scopes_.back().errors.emplace_back(error);
  return true;
}

void ZOTGoxErrorManager::ErrorThrow(ZOTWIBError* error) {
  if (!error) return;
  if (!Keep(error)) AddLast(ZOTWIBError_var(error));
}

// recorded_ grows even when an old entry is dropped; LastErrorsSince depends on this to number
// what is left.
void ZOTGoxErrorManager::AddLast(const ZOTWIBError_var& error) {
  last_.push_back(error);
  ++recorded_;
  if (last_.size() > kLastErrors) last_.erase(last_.begin());
}

std::vector<ZOTWIBError_var> ZOTGoxErrorManager::LastErrorsSince(std::size_t mark) const {
  // last_ holds the errors numbered recorded_ - last_.size() up to recorded_ - 1.
  const std::size_t first = recorded_ - last_.size();
  // With 40 errors recorded and 32 held, first is 8: mark 38 gives from 30 and the last two
  // errors, while mark 3 gives 0 and all 32. After ClearLastErrors, last_ is empty and the next
  // test answers nothing.
  const std::size_t from = mark > first ? mark - first : 0;
  if (from >= last_.size()) return {};
  return std::vector<ZOTWIBError_var>(last_.begin() + static_cast<std::ptrdiff_t>(from), last_.end());
}

// The manager pointer is kept for the destructor, so a scope opened here is closed even if the
// manager is switched off in between.
ZOTGoxErrorScope::ZOTGoxErrorScope(int closeMode)
    : manager_(ZOTGoxErrorManager::Instance()), id_(0), mode_(closeMode) {
  if (manager_) id_ = manager_->BeginErrorScope();
}

ZOTGoxErrorScope::~ZOTGoxErrorScope() {
  // Closes its own scope, and any collecting scope opened inside it and left open.
  if (manager_) manager_->CloseErrorScope(id_, mode_);
}
