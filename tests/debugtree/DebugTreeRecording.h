// The debug tree of the process as the evaluator tests read it: for the scope, debugging is
// started, the categories come from the host's catalog, and an enabled node of the category
// "RYL_OTHER" encloses what the test evaluates (expressions are recorded only under such a
// node). Contexts given to Enable record; the subtree under the enclosing node reads as text.
// The scope ends the enclosing node and forgets the tree, the flag and the categories.
#pragma once

#include "ZOTJubEvalContext.h"
#include "ZOTWibDebugTreeLowLevelServices.h"
#include "ZOTWibDebugTreeServices.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

class DebugTreeRecording {
public:
  explicit DebugTreeRecording(std::initializer_list<const ZOTJubEvalContext*> contexts = {}) {
    ZOTWibDebugTreeServices::ResetForTests();
    ZOTWibDebugTreeLowLevelServices::ResetForTests("ZOTWibDebugTreeCategories");
    ZOTWibDebugTreeServices::SetDebugStarted(1);
    for (const ZOTJubEvalContext* context : contexts) Enable(context);
    EXPECT_EQ(ZOTWibDebugTreeServices::Start("RYL_OTHER", nullptr, nullptr, "Test", "", 0), S_OK);
    host_ = Current();
  }
  ~DebugTreeRecording() {
    if (Current() && host_ && Current()->GetImpl() == host_->GetImpl()) ZOTWibDebugTreeServices::DebugTreeEnd("Test", S_OK);
    ZOTWibDebugTreeServices::ResetForTests();
  }
  DebugTreeRecording(const DebugTreeRecording&) = delete;
  DebugTreeRecording& operator=(const DebugTreeRecording&) = delete;

  // A context records only with debugging enabled on it.
  static void Enable(const ZOTJubEvalContext* context) {
    if (context) context->SetDebugDisabled(false);
  }

  static ZOTIWibDebugTreeForViewer_var Viewer() {
    ZOTIWibDebugTree* tree = nullptr;
    if (FAILED(ZOTWibDebugTreeServices::GetUniqueDebugTreeInstanceInterface(&tree))) return nullptr;
    ZOTIWibDebugTreeForViewer_var viewer(ZOTIWibDebugTree_var::Adopt(tree));
    return viewer;
  }
  static ZOTIWibDebugTreeNode_var Current() {
    ZOTIWibDebugTreeForViewer_var viewer = Viewer();
    return viewer ? viewer->getCurrentNode() : nullptr;
  }
  static bool Valid() {
    ZOTIWibDebugTreeForViewer_var viewer = Viewer();
    return viewer && viewer->isTreeValid();
  }
  // Whether the enclosing node is current again: every node below it was ended.
  bool Closed() const { return host_ && Current() && Current()->GetImpl() == host_->GetImpl(); }
  const ZOTIWibDebugTreeNode_var& Host() const { return host_; }

  // The nodes under the enclosing node, one line each, indented two blanks a level: the name,
  // " !" when it ended with a failure (or is still open), then " key=value" for each of keys it
  // has, then its messages as " \"text\"" and its records as " <name>".
  std::string Text(std::initializer_list<const char*> keys = {}) const {
    std::string out;
    if (!host_) return out;
    for (std::uint32_t i = 1; i <= host_->getNumberOfChildren(); ++i) Write(host_->getChildAtIndex(i), 0, keys, out);
    return out;
  }

private:
  static void Write(const ZOTIWibDebugTreeNode_var& node, int depth, std::initializer_list<const char*> keys,
                    std::string& out) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + node->getNodeName().ConvertToUTF8();
    if (node->getEndingStatus() != S_OK) out += " !";
    for (const char* key : keys) {
      const ZOTUnicodeString value = node->getMetaInfo(key);
      if (!value.IsEmpty()) out += std::string(" ") + key + "=" + value.ConvertToUTF8();
    }
    for (std::uint32_t i = 1; i <= node->getNumberOfNodeInfos(); ++i) {
      ZOTIWibDebugTreeNodeInfoDPC_var info(node->getNodeInfoAtIndex(i));
      if (!info) continue;
      for (ZOTWibMessageDebugInfo* message : info->getListOfMessageInfo())
        out += " \"" + message->getMessage().ConvertToUTF8() + "\"";
      for (ZOTWibAttributeDebugInfoBase* record : info->GetListOfAttributeInfo())
        out += " <" + record->GetName().ConvertToUTF8() + ">";
    }
    out += "\n";
    for (std::uint32_t i = 1; i <= node->getNumberOfChildren(); ++i)
      Write(node->getChildAtIndex(i), depth + 1, keys, out);
  }

  ZOTIWibDebugTreeNode_var host_;
};
