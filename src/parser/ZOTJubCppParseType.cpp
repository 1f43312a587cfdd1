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
  tools_.clear();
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
  tools_.push_back(std::make_unique<ZOTJubParseTool>());
  return tools_.back().get();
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
