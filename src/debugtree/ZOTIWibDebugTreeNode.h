// ZOTIWibDebugTreeNode: one node of the debug tree, as the tree and a debugger in another
// library walk it. A node stands for one element whose evaluation was started; it keeps the
// name it was started under, its place (path, depth, parent, children), the node infos added
// while it was open, the status it ended with, its visibility text and free text meta infos.
#pragma once

#include "ZOTIWibDebugTreeNodeInfo.h"
#include "ZOTMetaClass.h"

#include <cstdint>

class ZOTIWibDebugTreeNode : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIWibDebugTreeNode);
  virtual ZOTUnicodeString getNodeName() = 0;
  // Renames the node; its path and depth keep their values.
  virtual void setNodeName(const ZOTUnicodeString& name) = 0;
  // The parent while it lives; null for the root and for a node whose parent is gone.
  virtual ZOTVar<ZOTIWibDebugTreeNode> getParentNode() = 0;
  // Stores parent (null allowed); a parent gives the node its path (the parent's, ":" and the
  // name) and its depth (the parent's plus one).
  virtual void setParentNode(ZOTIWibDebugTreeNode* parent) = 0;
  virtual std::uint32_t getNumberOfChildren() = 0;
  // 1-based; null for 0 or past the count.
  virtual ZOTVar<ZOTIWibDebugTreeNode> getChildAtIndex(std::uint32_t index) = 0;
  virtual std::uint32_t getNumberOfNodeInfos() = 0;
  virtual ZOTIWibDebugTreeNodeInfoGeneric_var getNodeInfoAtIndex(std::uint32_t index) = 0;
  // Appends a clone of info; null, or a clone that cannot be made, adds nothing.
  virtual void AddNodeInfo(ZOTIWibDebugTreeNodeInfoGeneric* info) = 0;
  virtual HRESULT getEndingStatus() = 0;
  virtual void setEndingStatus(HRESULT status) = 0;
  virtual ZOTUnicodeString getAsolutePath() = 0;
  virtual std::int32_t getPathDepth() = 0;
  // A new child named name, connected to element (not kept alive); null when it cannot be made.
  virtual ZOTVar<ZOTIWibDebugTreeNode> AddChild(const ZOTUnicodeString& name, const ZOTBaseUnknown_var& element) = 0;
  // Removes the child that is node's object (identity, not name); E_FAIL for null, else the
  // query's result, found or not.
  virtual HRESULT RemoveChild(const ZOTVar<ZOTIWibDebugTreeNode>& node) = 0;
  virtual void setMetaInfo(ZOTUnicodeString key, ZOTUnicodeString value) = 0;
  // "" for a key never set.
  virtual ZOTUnicodeString getMetaInfo(const ZOTUnicodeString& key) = 0;
  virtual ZOTUnicodeString GetVisibilityAttribute() = 0;
  virtual void SetVisibilityAttribute(ZOTUnicodeString visibility) = 0;
};
// {9DAB678F-B23F-47DA-A78C-E44B0A807B4C}
ZOT_DEFINE_IID(ZOTIWibDebugTreeNode, 0x9DAB678F, 0xB23F, 0x47DA, 0xA7, 0x8C, 0xE4, 0x4B, 0x0A, 0x80, 0x7B, 0x4C)
using ZOTIWibDebugTreeNode_var = ZOTVar<ZOTIWibDebugTreeNode>;
