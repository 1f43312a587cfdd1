// Debug-tree nodes and execution steps of the statement functions.
#include "ZOTJubStatementsDebug.h"

#include "ZOTJubExecutionManager.h"
#include "ZOTJubHTMLTrace.h"
#include "ZOTMsgCatalog.h"
#include "ZOTWibDebugServices.h"
#include "ZOTWibDebugTreeServices.h"

namespace {

// Built on the first call and shared by reference afterwards, so opening a node constructs no new
// category string.
const ZOTUnicodeString& Category() {
  static const ZOTUnicodeString category("RYL_EXP");
  return category;
}

ZOTUnicodeString NodeName(const char* key) {
  return ZOTMsgCatalog::BuildMessage("ZOTEvaluatorDebugTree", key, {}, ZOTUnicodeString());
}

// Both switches must be on. ZOTJubStatementStep's constructor has tested only the first when it
// calls Start.
bool StepsRecorded() {
  return ZOTJubExecutionManager::NeedToRegister(2) && ZOTWibDebugServices::AreRelationsRecorded();
}

}  // namespace

void ZOTJubStatementNode::Open(const ZOTIJubEvalTerm_var& evaluator, const ZOTJubEvalContext* context,
                               const char* icon) {
  // Whether the node is opened is decided once: it is ended whatever the category says then.
  if (!ZOTWibDebugTreeServices::IsDebugEnabled(Category(), context)) return;
  ZOTBaseUnknown_var element(evaluator);
  // Close compares against this count rather than zero, because a node may open while an earlier
  // exception is already unwinding: 1 at opening and 1 at closing gives S_OK, 2 at closing gives
  // E_FAIL.
  unwinding_ = std::uncaught_exceptions();
  ZOTWibDebugTreeServices::StartNode(Category(), context, element, NodeName(key_), icon, false);
  open_ = true;
  ZOTWibDebugTreeServices::ExtractAndLogLineNumbersFromEvalTerm(element, Category(), context);
}

void ZOTJubStatementNode::Close() { End(std::uncaught_exceptions() > unwinding_ ? E_FAIL : S_OK); }

void ZOTJubStatementNode::End(HRESULT status) {
  if (!open_) return;
  // Cleared before the call below, so the destructor that follows an explicit End finds nothing
  // left to close.
  open_ = false;
  ZOTWibDebugTreeServices::DebugTreeEnd(NodeName(key_), status);
}

void ZOTJubStatementNode::SetMetaInfo(const char* key, const ZOTUnicodeString& value) {
  if (open_) ZOTWibDebugTreeServices::SetNodeMetaInfo(key, value);
}

ZOTJubRelationStep::ZOTJubRelationStep(const ZOTBaseUnknown_var& source) { Start(source); }

void ZOTJubRelationStep::Start(const ZOTBaseUnknown_var& source) {
  // An existing step is kept: overwriting step_ would lose the pointer the destructor needs to
  // unregister it. A null source leaves step_ null.
  if (!step_ && source && StepsRecorded()) step_ = ZOTJubExecutionManager::RegisterExecutionStep(nullptr, source);
}

ZOTJubRelationStep::~ZOTJubRelationStep() {
  if (step_ && StepsRecorded()) ZOTJubExecutionManager::UnregisterExecutionStep(step_);
}

ZOTBaseUnknown_var ZOTJubStatementStep::Info(const char* titleKey, int number) {
  // Start of the relation step ignores this null, so no step is registered.
  if (!StepsRecorded()) return nullptr;
  ZOTUnicodeString title = ZOTGetNlsString("ZOTJubDebugInfo", titleKey) + ZOTUnicodeString::BuildFromNum(number) + "\n";
  return ZOTBaseUnknown_var(ZOTMakeNew<ZOTJubDebugInfoExt>(title, 1, 2).get());
}

// Nothing is made unless steps are recorded.
void ZOTJubStatementStep::Start(const char* titleKey, int number) {
  if (StepsRecorded()) step_.Start(Info(titleKey, number));
}
