// The value type's services: the current context, syntax-error reports and the two pools.
#include "ZOTJubCppParseType.h"

#include "ZOTJubParseActions.h"
#include "ZOTJubParseRun.h"

#include <algorithm>
#include <cstddef>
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
// Records (emptied) a pool keeps for its next pass.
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
  if (used_ == tools_.size()) tools_.push_back(std::make_unique<ZOTJubParseTool>());
  return tools_[used_++].get();
}

void ZOTJubParserPools::EmptyTool(ZOTJubParseTool& tool) {
  tool.term_ = nullptr;
  tool.termType_ = nullptr;
  tool.name_ = ZOTUnicodeString();
  tool.position_ = 0;
  tool.index_ = 0;
  tool.line_ = -1;
}

void ZOTJubParserPools::RecycleTools() {
  // The records are emptied in allocation order, as the pool's own clear would destroy them;
  // a few are kept for the next records, the others go (they hold nothing then). Neither step
  // allocates, so that recycling can run from a destructor.
  for (std::size_t i = 0; i < used_; ++i) EmptyTool(*tools_[i]);
  used_ = 0;
  if (tools_.size() > kSpareTools) tools_.resize(kSpareTools);
}

bool ZOTJubParserPools::DeleteTool(ZOTJubParseTool* tool) {
  for (std::size_t i = used_; i-- > 0;) {
    if (tools_[i].get() != tool) continue;
    EmptyTool(*tool);
    // The emptied record goes behind those in use, which keep their order.
    std::rotate(tools_.begin() + static_cast<std::ptrdiff_t>(i), tools_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                tools_.begin() + static_cast<std::ptrdiff_t>(used_));
    --used_;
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
