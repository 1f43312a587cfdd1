// The node info of the debug tree: the component ZOTWibNodeInfoDPCImpl, made by its late-type
// name "ZOTWibNodeInfoDPCImpl", and its data extension ZOTWibNodeInfoDPCNodeInfoDPCExt, which
// answers ZOTIWibDebugTreeNodeInfoDPC itself.
//
// An info holds one reference on each of its attribute records and owns its message records
// and meta infos; a node of the tree keeps a clone of each info added to it, so that the info's
// maker may release or reuse its own.
#pragma once

#include "ZOTHashDico.h"
#include "ZOTIWibDebugTreeNodeInfo.h"

class ZOTWibNodeInfoDPCImpl : public ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTWibNodeInfoDPCImpl);
  ZOTWibNodeInfoDPCImpl();

protected:
  ~ZOTWibNodeInfoDPCImpl() override = default;
};

class ZOTWibNodeInfoDPCNodeInfoDPCExt : public ZOTIWibDebugTreeNodeInfoDPC {
  ZOT_DECLARE_CLASS(ZOTWibNodeInfoDPCNodeInfoDPCExt);
  ZOTWibNodeInfoDPCNodeInfoDPCExt() = default;
  ZOTWibNodeInfoDPCNodeInfoDPCExt(const ZOTWibNodeInfoDPCNodeInfoDPCExt&) = delete;
  ZOTWibNodeInfoDPCNodeInfoDPCExt& operator=(const ZOTWibNodeInfoDPCNodeInfoDPCExt&) = delete;

  ZOTIWibDebugTreeNodeInfoGeneric_var clone() override;
  Level getInfoLevel() override { return level_; }
  void setInfoLevel(Level level) override { level_ = level; }
  void SetMetaInfo(const ZOTUnicodeString& key, const ZOTUnicodeString& value) override { metaInfos_.Set(key, value); }
  ZOTUnicodeString GetMetaInfo(const ZOTUnicodeString& key) override;
  void addMessage(const ZOTWibMessageDebugInfo& message) override;
  void addAttributeInfo(ZOTWibAttributeDebugInfoBase* record) override;
  ZOTListPtrZOTWibAttributeDebugInfoBase GetListOfAttributeInfo() override { return records_; }
  ZOTListPtrZOTWibMessageDebugInfo getListOfMessageInfo() override { return messages_; }

  // The meta infos in the order they were set (what the host writes of an info).
  const ZOTHashDicZOTUnicodeString& MetaInfos() const { return metaInfos_; }

protected:
  ~ZOTWibNodeInfoDPCNodeInfoDPCExt() override;

private:
  Level level_ = E_MESSAGES;
  ZOTListPtrZOTWibAttributeDebugInfoBase records_;
  ZOTListPtrZOTWibMessageDebugInfo messages_;
  ZOTHashDicZOTUnicodeString metaInfos_;
};

// The creation function of the late type "ZOTWibNodeInfoDPCImpl": a new component.
ZOTBaseUnknown* CreateZOTWibNodeInfoDPCImpl();
