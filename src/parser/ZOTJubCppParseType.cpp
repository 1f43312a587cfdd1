// The value type's services: the current context, syntax-error reports and the two pools.
#include "ZOTJubCppParseType.h"

#include "ZOTJubParseActions.h"
#include "ZOTJubParseRun.h"

namespace {
const char* const kOperatorNames[ZOTJubCppParseType::FixedStrings] = {
    "+", "-", "/", "*", "**", ">", ">=", "<", "<=", "and", "or", "like", "notlike",
    "GetItem", "SetItem", "QuickGetItem", "QuickSetItem"};

ZOTJubParserPools*& CurrentPoolsSlot() {
  static ZOTJubParserPools idle;
  static ZOTJubParserPools* current = &idle;
  return current;
}
}  // namespace

// ---- pools -----------------------------------------------------------------------------------

ZOTJubParserPools& ZOTJubParserPools::Current() { return *CurrentPoolsSlot(); }

ZOTJubParserPools::Scope::Scope()
    : pools_(std::make_unique<ZOTJubParserPools>()), previous_(CurrentPoolsSlot()) {
  CurrentPoolsSlot() = pools_.get();
}

ZOTJubParserPools::Scope::~Scope() { CurrentPoolsSlot() = previous_; }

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
  auto tool = std::make_unique<ZOTJubParseTool>();
  ZOTJubParseTool* raw = tool.get();
  tools_.emplace(raw, std::move(tool));
  return raw;
}

bool ZOTJubParserPools::DeleteTool(ZOTJubParseTool* tool) { return tools_.erase(tool) != 0; }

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
