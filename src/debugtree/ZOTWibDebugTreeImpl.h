// The debug tree: the component ZOTWibDebugTreeImpl, made by its late-type name
// "ZOTWibDebugTreeImpl", and its data extension ZOTWibDebugTreeImplDebugTreeExt, which answers
// ZOTIWibDebugTree itself and ZOTIWibDebugTreeForViewer through a forwarding adapter.
//
// One file per concern:
//   ZOTWibDebugTreeImpl.cpp           construction, Start, End, RecursiveEnd, Reset, the failure
//                                     report and stack traces
//   ZOTWibDebugTreeImplRelations.cpp  AddInfo, setMetaInfo and what they relay to a live debug
//                                     context (sources, lines, attributes, messages)
//
// The tree reports its first failure once on the engine's output stream ("ZOTTessmarkDebugTree"
// texts) and from then on is invalid, recording on. The relational stack holds the nodes marked
// "IsRelation" while debugging is allowed; ending a node takes all its entries off by identity.
#pragma once

#include "ZOTIWibDebugTree.h"
#include "ZOTListVal.h"

class ZOTWibDebugTreeImpl : public ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTWibDebugTreeImpl);
  ZOTWibDebugTreeImpl();

protected:
  ~ZOTWibDebugTreeImpl() override = default;
};

class ZOTWibDebugTreeImplDebugTreeExt : public ZOTIWibDebugTree {
  ZOT_DECLARE_CLASS(ZOTWibDebugTreeImplDebugTreeExt);
  ZOTWibDebugTreeImplDebugTreeExt();
  ZOTWibDebugTreeImplDebugTreeExt(const ZOTWibDebugTreeImplDebugTreeExt&) = delete;
  ZOTWibDebugTreeImplDebugTreeExt& operator=(const ZOTWibDebugTreeImplDebugTreeExt&) = delete;

  // ---- ZOTIWibDebugTree ----
  void Start(const ZOTUnicodeString& name, const ZOTBaseUnknown_var& element, ZOTUnicodeString category) override;
  void End(const ZOTUnicodeString& name, HRESULT status) override;
  void RecursiveEnd(const ZOTUnicodeString& name, HRESULT status) override;
  void AddInfo(ZOTIWibDebugTreeNodeInfoGeneric* info) override;
  void setMetaInfo(ZOTUnicodeString key, ZOTUnicodeString value) override;

  // ---- ZOTIWibDebugTreeForViewer (through the adapter) ----
  ZOTIWibDebugTreeNode_var getRootNode() { return root_; }
  ZOTIWibDebugTreeNode_var getCurrentNode() { return current_; }
  unsigned char isTreeValid() { return valid_; }
  ZOTUnicodeString getDescription() { return description_; }
  HRESULT Reset();

  ZOTListValZOTUnicodeString GetListOfMetaAttributes() const { return metaKeys_; }

protected:
  ~ZOTWibDebugTreeImplDebugTreeExt() override = default;

private:
  HRESULT construct();
  // Writes the text of key once, at the first failure; true when it was written.
  bool report(const char* key);
  void addStackTrace(const ZOTUnicodeString& title);
  void pushRelationalNode(const ZOTIWibDebugTreeNode_var& node) { relations_.Append(node); }
  // Takes every entry of node off the stack; true when there was one.
  bool removeRelationalNode(const ZOTIWibDebugTreeNode_var& node);
  ZOTIWibDebugTreeNode_var topRelationalNode() const;
  void sendSource(const ZOTUnicodeString& body);

  ZOTIWibDebugTreeNode_var root_;
  ZOTIWibDebugTreeNode_var current_;
  unsigned char valid_ = 1;
  ZOTUnicodeString description_;
  std::uint64_t counter_ = 0;
  ZOTListValZOTUnicodeString metaKeys_;
  ZOTListVal<ZOTIWibDebugTreeNode_var> relations_;
};

// The creation function of the late type "ZOTWibDebugTreeImpl": a new component.
ZOTBaseUnknown* CreateZOTWibDebugTreeImpl();
// The creation functions of the extension's rows.
ZOTBaseUnknown* CreateBOAZOTIWibDebugTreeZOTWibDebugTreeImplDebugTreeExt(ZOTBaseUnknown* component,
                                                                         ZOTBaseUnknown* impl, void** out);
ZOTBaseUnknown* CreateTIEZOTIWibDebugTreeForViewerZOTWibDebugTreeImplDebugTreeExt(ZOTBaseUnknown* component,
                                                                                  ZOTBaseUnknown* impl, void** out);
