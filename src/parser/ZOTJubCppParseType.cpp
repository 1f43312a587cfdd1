// The value type's services: the current context, syntax-error reports and the two pools.
#include "ZOTJubCppParseType.h"

#include "ZOTJubParseActions.h"
#include "ZOTJubParseRun.h"

#include <iterator>
#include <vector>

namespace {
const char* const kOperatorNames[ZOTJubCppParseType::FixedStrings] = {
    "+", "-", "/", "*", "**", ">", ">=", "<", "<=", "and", "or", "like", "notlike",
    "GetItem", "SetItem", "QuickGetItem", "QuickSetItem"};

ZOTJubParserPools*& CurrentPoolsSlot() {
  static ZOTJubParserPools idle;
  static ZOTJubParserPools* current = &idle;
  return current;
}

// Emptied pools of finished scopes, one per nesting depth reached (a few at most are kept).
constexpr std::size_t kKeptPools = 4;
// Emptied records a pool keeps for its next pass.
constexpr std::size_t kSpareTools = 256;
std::vector<std::unique_ptr<ZOTJubParserPools>>& KeptPools() {
  static std::vector<std::unique_ptr<ZOTJubParserPools>> kept;
  return kept;
}

std::unique_ptr<ZOTJubParserPools> TakePools() {
  auto& kept = KeptPools();
  if (kept.empty()) return std::make_unique<ZOTJubParserPools>();
  std::unique_ptr<ZOTJubParserPools> pools = std::move(kept.back());
  kept.pop_back();
  return pools;
}
}  // namespace

// ---- pools -----------------------------------------------------------------------------------

ZOTJubParserPools& ZOTJubParserPools::Current() { return *CurrentPoolsSlot(); }

void ZOTJubParserPools::ReleaseKeptPools() { KeptPools().clear(); }

ZOTJubParserPools::Scope::Scope() : pools_(TakePools()), previous_(CurrentPoolsSlot()) {
  CurrentPoolsSlot() = pools_.get();
}

ZOTJubParserPools::Scope::~Scope() {
  CurrentPoolsSlot() = previous_;
  pools_->Empty();
  auto& kept = KeptPools();
  try {
    if (kept.size() < kKeptPools) kept.push_back(std::move(pools_));
  } catch (...) {
    // Not kept: the pools go with the scope.
  }
}

void ZOTJubParserPools::Empty() {
  RecycleTools();
  if (strings_ && strings_->size() > static_cast<std::size_t>(ZOTJubCppParseType::FixedStrings))
    strings_->resize(static_cast<std::size_t>(ZOTJubCppParseType::FixedStrings));
}

void ZOTJubParserPools::EnsureStrings() {
  if (strings_) return;
  strings_ = std::make_unique<std::deque<ZOTUnicodeString>>();
  for (const char* name : kOperatorNames) strings_->emplace_back(name);
}

const ZOTUnicodeString* ZOTJubParserPools::StringAt(int position) {
  EnsureStrings();
  if (position < 1 || position > static_cast<int>(strings_->size())) return nullptr;
  return &(*strings_)[static_cast<std::size_t>(position - 1)];
}

ZOTUnicodeString& ZOTJubParserPools::NewString() {
  EnsureStrings();
  strings_->emplace_back();
  return strings_->back();
}

ZOTJubParseTool* ZOTJubParserPools::NewTool() {
  // Made room for at once, so that recycling (from a destructor) never allocates.
  if (spare_.capacity() < kSpareTools) spare_.reserve(kSpareTools);
  if (spare_.empty()) {
    tools_.push_back(std::make_unique<ZOTJubParseTool>());
  } else {
    tools_.push_back(std::move(spare_.back()));
    spare_.pop_back();
  }
  return tools_.back().get();
}

void ZOTJubParserPools::RecycleTools() {
  // The records die in allocation order, as the pool's own clear would have them; the kept
  // ones hold nothing afterwards.
  for (std::unique_ptr<ZOTJubParseTool>& tool : tools_) {
    *tool = ZOTJubParseTool();
    if (spare_.size() < kSpareTools) spare_.push_back(std::move(tool));
  }
  tools_.clear();
}

bool ZOTJubParserPools::DeleteTool(ZOTJubParseTool* tool) {
  for (auto it = tools_.rbegin(); it != tools_.rend(); ++it) {
    if (it->get() != tool) continue;
    tools_.erase(std::next(it).base());
    return true;
  }
  return false;
}

// ---- ZOTJubParseTool -------------------------------------------------------------------------

void ZOTJubParseTool::allocate(ZOTJubParseTool*& tool) { tool = ZOTJubParserPools::Current().NewTool(); }

void ZOTJubParseTool::deallocate(ZOTJubParseTool*& tool) {
  if (tool && ZOTJubParserPools::Current().DeleteTool(tool)) tool = nullptr;
}

void ZOTJubParseTool::cleanPool() { ZOTJubParserPools::Current().CleanTools(); }

// ---- ZOTJubCppParseType ----------------------------------------------------------------------

ZOTJubParseActions* ZOTJubCppParseType::Cxt() {
  ZOTJubParseRun* run = ZOTJubParseRun::Current();
  return run ? &run->Context() : nullptr;
}

void ZOTJubCppParseType::Error(const char* message, const char* tokenText) {
  ZOTJubParseActions* context = Cxt();
  if (!context) return;
  const int line = context->Lineno(1);
  context->Error(line, message ? message : "", tokenText ? tokenText : "");
}

const ZOTUnicodeString& ZOTJubCppParseType::getStringsPool(StringsPoolEnum position) {
  const ZOTUnicodeString* entry = ZOTJubParserPools::Current().StringAt(static_cast<int>(position));
  if (!entry) {
    ZOTError_var error = ZOTVar<ZOTError>::Adopt(new ZOTJubCppParseTypeStringsPoolError());
    error->SetLocation("ZOTJubCppParseType.h", __LINE__);
    ZOTThrowError(error.get());
  }
  return *entry;
}

ZOTUnicodeString& ZOTJubCppParseType::getStringsPoolNew() { return ZOTJubParserPools::Current().NewString(); }

void ZOTJubCppParseType::cleanPool() { ZOTJubParserPools::Current().CleanStrings(); }
