// The node of the debug tree: the component ZOTWibDebugTreeNodeImpl, made by its late-type name
// "ZOTWibDebugTreeNodeImpl", a live connexion to the element whose evaluation the node records,
// and its data extension ZOTWibDebugTreeNodeImplDebugTreeNodeExt, which holds the node's data
// and answers ZOTIWibDebugTreeNode through a forwarding adapter.
//
// A parent holds its children (one reference each); a child holds its parent weakly, so that a
// node that outlives its parent (removed, or held by a handle after the tree was reset) reads a
// null parent rather than a dangling one.
#pragma once

#include "ZOTIWibDebugTreeNode.h"
#include "ZOTWeakRef.h"
#include "ZOTWibDebugTreeLiveConnexion.h"

#include <map>

class ZOTWibDebugTreeNodeImpl : public ZOTWibDebugTreeLiveConnexion {
  ZOT_DECLARE_CLASS(ZOTWibDebugTreeNodeImpl);
  ZOTWibDebugTreeNodeImpl();

protected:
  ~ZOTWibDebugTreeNodeImpl() override = default;
};

class ZOTWibDebugTreeNodeImplDebugTreeNodeExt : public ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTWibDebugTreeNodeImplDebugTreeNodeExt);
  ZOTWibDebugTreeNodeImplDebugTreeNodeExt() = default;
  ZOTWibDebugTreeNodeImplDebugTreeNodeExt(const ZOTWibDebugTreeNodeImplDebugTreeNodeExt&) = delete;
  ZOTWibDebugTreeNodeImplDebugTreeNodeExt& operator=(const ZOTWibDebugTreeNodeImplDebugTreeNodeExt&) = delete;

  ZOTUnicodeString getNodeName() { return name_; }
  void setNodeName(const ZOTUnicodeString& name) { name_ = name; }
  ZOTIWibDebugTreeNode_var getParentNode();
  void setParentNode(ZOTIWibDebugTreeNode* parent);
  std::uint32_t getNumberOfChildren() { return static_cast<std::uint32_t>(children_.Size()); }
  ZOTIWibDebugTreeNode_var getChildAtIndex(std::uint32_t index);
  std::uint32_t getNumberOfNodeInfos() { return static_cast<std::uint32_t>(infos_.Size()); }
  ZOTIWibDebugTreeNodeInfoGeneric_var getNodeInfoAtIndex(std::uint32_t index);
  void AddNodeInfo(ZOTIWibDebugTreeNodeInfoGeneric* info);
  HRESULT getEndingStatus() { return status_; }
  void setEndingStatus(HRESULT status) { status_ = status; }
  ZOTUnicodeString getAsolutePath() { return path_; }
  std::int32_t getPathDepth() { return depth_; }
  ZOTIWibDebugTreeNode_var AddChild(const ZOTUnicodeString& name, const ZOTBaseUnknown_var& element);
  HRESULT RemoveChild(const ZOTIWibDebugTreeNode_var& node);
  void setMetaInfo(ZOTUnicodeString key, ZOTUnicodeString value) { metaInfos_[key] = value; }
  ZOTUnicodeString getMetaInfo(const ZOTUnicodeString& key);
  ZOTUnicodeString GetVisibilityAttribute() { return visibility_; }
  void SetVisibilityAttribute(ZOTUnicodeString visibility) { visibility_ = visibility; }

  // The meta infos in key order (what the host writes of a node).
  const std::map<ZOTUnicodeString, ZOTUnicodeString>& MetaInfos() const { return metaInfos_; }

protected:
  ~ZOTWibDebugTreeNodeImplDebugTreeNodeExt() override;

private:
  HRESULT status_ = E_FAIL;
  ZOTUnicodeString name_ = "DTRoot";
  ZOTUnicodeString path_ = "DTRoot";
  std::int32_t depth_ = 0;
  ZOTBaseUnknown_WR parent_;
  ZOTListVal<ZOTIWibDebugTreeNode*> children_;
  ZOTListVal<ZOTIWibDebugTreeNodeInfoGeneric*> infos_;
  ZOTUnicodeString visibility_ = "E_INHERITS";
  std::map<ZOTUnicodeString, ZOTUnicodeString> metaInfos_;
};

// The creation function of the late type "ZOTWibDebugTreeNodeImpl": a new component.
ZOTBaseUnknown* CreateZOTWibDebugTreeNodeImpl();
// The forwarding adapter's creation function of the extension's row.
ZOTBaseUnknown* CreateTIEZOTIWibDebugTreeNodeZOTWibDebugTreeNodeImplDebugTreeNodeExt(ZOTBaseUnknown* component,
                                                                                     ZOTBaseUnknown* impl,
                                                                                     void** out);
