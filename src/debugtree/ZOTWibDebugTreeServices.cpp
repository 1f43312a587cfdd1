// ZOTWibDebugTreeServices: the switches, the one tree of the process, its nodes and the meta
// infos of the current node.
#include "ZOTWibDebugTreeServices.h"

#include "ZOTFillDictionary.h"
#include "ZOTJubEvalContext.h"
#include "ZOTJubEvaluator.h"
#include "ZOTJubRegistration.h"
#include "ZOTWibDebugTreeLowLevelServices.h"

namespace {

// The unique tree (one reference held here) and the viewer handle on it. Kept on the heap and
// never destroyed: the tree may outlive the dictionaries it was made from.
struct UniqueTree {
  // A raw pointer, so its reference is given back by hand, in DestroyDebugTree.
  ZOTIWibDebugTree* _pDebugTreeUniqueInstance = nullptr;
  ZOTIWibDebugTreeForViewer_var _hDebugTreeForViewer;
};

UniqueTree& Unique() {
  static UniqueTree* unique = new UniqueTree;
  return *unique;
}

// The unique tree with one reference for the duration of a call, made first when there is
// none; E_FAIL (no object) or the failure of its making.
HRESULT AcquireTree(ZOTIWibDebugTree_var& tree) {
  UniqueTree& unique = Unique();
  if (!unique._pDebugTreeUniqueInstance) {
    // The creation by name just below looks the late type up, so the library has to be registered
    // first.
    ZOTJubRegisterLibrary();
    void* out = nullptr;
    HRESULT rc = ZOTInstantiateComponent("ZOTWibDebugTreeImpl", IID_ZOTIWibDebugTree, &out);
    unique._pDebugTreeUniqueInstance = static_cast<ZOTIWibDebugTree*>(out);
    // Tested before rc, so a making that gave no object reports E_FAIL whatever its own code. The
    // pointer is then still null, and the next call tries again.
    if (!out) return E_FAIL;
    if (FAILED(rc)) return rc;
  }
  tree = unique._pDebugTreeUniqueInstance;
  return S_OK;
}

ZOTIWibDebugTreeForViewer_var Viewer() {
  ZOTIWibDebugTree_var tree;
  if (FAILED(AcquireTree(tree))) return nullptr;
  UniqueTree& unique = Unique();
  // Asked of the tree once and then kept. It belongs to that one tree, so whoever drops the tree
  // must drop this handle too.
  if (!unique._hDebugTreeForViewer) unique._hDebugTreeForViewer = ZOTIWibDebugTreeForViewer_var(tree);
  return unique._hDebugTreeForViewer;
}

// The current node, when there is a tree to ask.
ZOTIWibDebugTreeNode_var CurrentNode() {
  // Viewer makes the tree when there is none, so merely asking for the current node can create it.
  ZOTIWibDebugTreeForViewer_var viewer = Viewer();
  return viewer ? viewer->getCurrentNode() : nullptr;
}

// Only the exact text "E_ENABLED" counts: under a node marked "E_HIDE_CHILDREN", a category that
// inherits is not recorded. A null node counts as not enabled.
bool IsCurrentNodeEnabled(const ZOTIWibDebugTreeNode_var& node) {
  return node && node->GetVisibilityAttribute() == "E_ENABLED";
}

// Indexed by the value of ZOTWibDebugStates, so the order must follow the enum. stateToString and
// stringToState both rely on it.
const char* const kStateTexts[] = {"E_ENABLED", "E_INHERITS", "E_DISABLED", "E_HIDE_CHILDREN"};

}  // namespace

// ---- Switches ----

void ZOTWibDebugTreeServices::AllowDebugging(unsigned char allow) { ZOTWibDebugTreeLowLevelServices::AllowDebugging(allow); }

unsigned char ZOTWibDebugTreeServices::IsDebuggingAllowed() { return ZOTWibDebugTreeLowLevelServices::IsDebuggingAllowed(); }

ZOTUnicodeString ZOTWibDebugTreeServices::stateToString(ZOTWibDebugStates state) {
  return state >= E_ENABLED && state <= E_HIDE_CHILDREN ? ZOTUnicodeString(kStateTexts[state]) : ZOTUnicodeString();
}

ZOTWibDebugTreeServices::ZOTWibDebugStates ZOTWibDebugTreeServices::stringToState(const ZOTUnicodeString& text) {
  for (int state = E_ENABLED; state <= E_HIDE_CHILDREN; ++state)
    if (text == kStateTexts[state]) return static_cast<ZOTWibDebugStates>(state);
  return static_cast<ZOTWibDebugStates>(-1);
}

unsigned char ZOTWibDebugTreeServices::IsStateAllowedForCategory(const ZOTUnicodeString& category,
                                                                 ZOTWibDebugStates state) {
  // Refuses a value outside the four states first, even for a category that has no limit.
  if (stateToString(state).IsEmpty()) return 0;
  const ZOTUnicodeString limit = ZOTWibDebugTreeLowLevelServices::GetCategoryOriginalVisibilityString(category);
  if (limit.IsEmpty()) return 1;
  const ZOTWibDebugStates limitState = stringToState(limit);
  // A higher number is a stronger restriction. With the limit "E_INHERITS" (1), E_ENABLED (0) is
  // refused while E_DISABLED (2) and E_HIDE_CHILDREN (3) pass. A limit text that is none of the
  // four reads as -1 and refuses everything.
  return limitState != -1 && state >= limitState ? 1 : 0;
}

void ZOTWibDebugTreeServices::SetDebugState(const ZOTUnicodeString& category, ZOTWibDebugStates state) {
  _IsDebugStarted = 1;
  if (IsStateAllowedForCategory(category, state))
    ZOTWibDebugTreeLowLevelServices::SetCategoryVisibilityString(category, stateToString(state));
}

unsigned char ZOTWibDebugTreeServices::IsDebugEnabled(const ZOTUnicodeString& category,
                                                      const ZOTJubEvalContext* context) {
  // Comes before the other tests, so this category is recorded whatever the started flag, the
  // context or the tables say.
  if (category == "QEX") return 1;
  if (!_IsDebugStarted) return 0;
  if (context && context->IsDebugDisabled()) return 0;
  // This reading must stay ahead of IsEXPEnabledUnderCategory below, which does not load the
  // tables itself.
  const ZOTUnicodeString visibility = ZOTWibDebugTreeLowLevelServices::GetCategoryVisibilityString(category);
  if (category != "RYL_EXP") {
    if (visibility == "E_ENABLED" || visibility == "E_HIDE_CHILDREN") return 1;
    // An inheriting category follows the current node. Any other text, including the empty one of
    // an unknown category, gives 0.
    return visibility == "E_INHERITS" && IsCurrentNodeEnabled(CurrentNode()) ? 1 : 0;
  }
  // Expressions are recorded only under an enabled node of their own category or of one that
  // shows them.
  if (visibility != "E_INHERITS") return 0;
  const ZOTIWibDebugTreeNode_var node = CurrentNode();
  if (!IsCurrentNodeEnabled(node)) return 0;
  const ZOTUnicodeString above = node->getMetaInfo("Category");
  return above == "RYL_EXP" || ZOTWibDebugTreeLowLevelServices::IsEXPEnabledUnderCategory(above) ? 1 : 0;
}

// ---- The tree and its nodes ----

HRESULT ZOTWibDebugTreeServices::GetUniqueDebugTreeInstanceInterface(ZOTIWibDebugTree** out) {
  ZOTIWibDebugTree_var tree;
  const HRESULT rc = AcquireTree(tree);
  // A null out yields E_FAIL even when the tree exists or has just been made.
  if (FAILED(rc) || !out) return FAILED(rc) ? rc : E_FAIL;
  *out = tree.Detach();
  return S_OK;
}

HRESULT ZOTWibDebugTreeServices::Start(const ZOTUnicodeString& category, const ZOTJubEvalContext* context,
                                       const ZOTBaseUnknown_var& element, const ZOTUnicodeString& nodeName,
                                       const ZOTUnicodeString& icon, unsigned char hidden) {
  if (!IsDebugEnabled(category, context)) return E_FAIL;
  ZOTIWibDebugTree_var tree;
  const HRESULT rc = AcquireTree(tree);
  if (FAILED(rc)) return rc;
  // Opens the node first, because setMetaInfo writes to the current node; called earlier, the icon
  // and the hidden mark would land on the parent.
  tree->Start(nodeName, element, category);
  tree->setMetaInfo("Icon", icon);
  // Only the value 1 hides the node; 2, for instance, is written as "FALSE".
  tree->setMetaInfo("Hidden", hidden == 1 ? "TRUE" : "FALSE");
  return S_OK;
}

HRESULT ZOTWibDebugTreeServices::StartNode(const ZOTUnicodeString& category, const ZOTJubEvalContext* context,
                                           const ZOTBaseUnknown_var& element, const ZOTUnicodeString& nodeName,
                                           const ZOTUnicodeString& icon, unsigned char hidden) {
  // Start would answer E_FAIL here. S_OK therefore does not prove that a node was opened, and a
  // caller must not call DebugTreeEnd on the strength of it alone.
  if (!IsDebugEnabled(category, context)) return S_OK;
  return Start(category, context, element, nodeName, icon, hidden);
}

HRESULT ZOTWibDebugTreeServices::DebugTreeEnd(const ZOTUnicodeString& nodeName, HRESULT status) {
  ZOTIWibDebugTree_var tree;
  const HRESULT rc = AcquireTree(tree);
  if (FAILED(rc)) return rc;
  tree->End(nodeName, status);
  // Tells only that there was a tree to call; status itself is passed to the tree and not
  // returned.
  return S_OK;
}

void ZOTWibDebugTreeServices::SetNodeMetaInfo(const ZOTUnicodeString& key, const ZOTUnicodeString& value) {
  ZOTIWibDebugTree_var tree;
  // Without a tree the value is dropped silently.
  if (SUCCEEDED(AcquireTree(tree))) tree->setMetaInfo(key, value);
}

void ZOTWibDebugTreeServices::SetLineNumbers(int start, int end) {
  SetNodeMetaInfo("LineNumber", ZOTUnicodeString::BuildFromNum(start, "%d"));
  // SetLineNumbers(12, -1) writes "LineNumber" alone, while an end of 0 is still written.
  if (end >= 0) SetNodeMetaInfo("EndLineNumber", ZOTUnicodeString::BuildFromNum(end, "%d"));
}

void ZOTWibDebugTreeServices::ExtractAndLogLineNumbersFromEvalTerm(const ZOTBaseUnknown_var& element,
                                                                   const ZOTUnicodeString& category,
                                                                   const ZOTJubEvalContext* context) {
  if (!element || !IsDebugEnabled(category, context)) return;
  ZOTBaseUnknown* impl = element->GetImpl(1);
  if (!impl || !impl->IsAKindOf("ZOTJubEvaluator")) return;
  // IsAKindOf goes by the class name; the cast then gives the typed pointer the getters need. If
  // either fails, neither line number is written.
  const auto* evaluator = dynamic_cast<const ZOTJubEvaluator*>(impl);
  if (!evaluator) return;
  // The evaluator's GetLineNumber is recorded as the end of its text, and GetStartLineNumber as
  // the beginning.
  SetNodeMetaInfo("EndLineNumber", ZOTUnicodeString::BuildFromNum(evaluator->GetLineNumber(), "%d"));
  SetNodeMetaInfo("LineNumber", ZOTUnicodeString::BuildFromNum(evaluator->GetStartLineNumber(), "%d"));
}

HRESULT ZOTWibDebugTreeServices::DebugTreeAddInfo(ZOTIWibDebugTreeNodeInfoGeneric* info) {
  ZOTIWibDebugTree_var tree;
  const HRESULT rc = AcquireTree(tree);
  if (FAILED(rc)) return rc;
  tree->AddInfo(info);
  return S_OK;
}

HRESULT ZOTWibDebugTreeServices::DebugTreeAddInfo(ZOTIWibDebugTreeNodeInfoGeneric* info,
                                                  const ZOTUnicodeString& category, const ZOTJubEvalContext* context) {
  // Unlike StartNode, a disabled category is a failure here.
  if (!IsDebugEnabled(category, context)) return E_FAIL;
  return DebugTreeAddInfo(info);
}

ZOTIWibDebugTreeNodeInfoDPC* ZOTWibDebugTreeServices::DebugTreeCreateNodeInfoAttMsg(
    ZOTIWibDebugTreeNodeInfoGeneric::Level level) {
  // Registered here as well, since a node info can be made before any tree has been asked for.
  ZOTJubRegisterLibrary();
  void* out = nullptr;
  if (FAILED(ZOTInstantiateComponent("ZOTWibNodeInfoDPCImpl", IID_ZOTIWibDebugTreeNodeInfoDPC, &out)) || !out)
    return nullptr;
  auto* info = static_cast<ZOTIWibDebugTreeNodeInfoDPC*>(out);
  info->setInfoLevel(level);
  // The info is not yet in the tree. DebugTreeAddInfo stores a clone, so the caller fills it in
  // before adding it and releases its own reference afterwards.
  return info;
}

HRESULT ZOTWibDebugTreeServices::ResetDebugTree() {
  // The context goes first, and goes even when there is no tree and the result is E_FAIL.
  DestroyDebugContext();
  UniqueTree& unique = Unique();
  // Looks at the pointer directly, because Viewer would make a tree only to reset it.
  if (!unique._pDebugTreeUniqueInstance) return E_FAIL;
  ZOTIWibDebugTreeForViewer_var viewer = Viewer();
  return viewer ? viewer->Reset() : E_FAIL;
}

void ZOTWibDebugTreeServices::DestroyDebugTree() {
  // The result is ignored: having no tree to reset is no obstacle to what follows.
  ResetDebugTree();
  UniqueTree& unique = Unique();
  unique._hDebugTreeForViewer = nullptr;
  if (ZOTIWibDebugTree* tree = unique._pDebugTreeUniqueInstance) {
    // Cleared before the release, so that a call arriving while the tree is being destroyed does
    // not find the dying object.
    unique._pDebugTreeUniqueInstance = nullptr;
    tree->Release();
  }
}

void ZOTWibDebugTreeServices::ResetForTests() {
  DestroyDebugTree();
  _IsDebugStarted = 0;
  // Called without an argument, which also brings back the default catalog name after a test that
  // chose another.
  ZOTWibDebugTreeLowLevelServices::ResetForTests();
}
