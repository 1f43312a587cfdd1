// The debug tree of evaluations, as its feeders and its viewers see it.
//   ZOTIWibDebugTree            what the evaluators (through the facade) call: open and close
//                               nodes, add node infos and meta infos to the current node
//   ZOTIWibDebugTreeForViewer   what a debugger walks: root, current node, validity, Reset
//   ZOTIWibDebugTreeListener    the identifier a listener of the tree answers (no operation yet)
#pragma once

#include "ZOTIWibDebugTreeNode.h"

class ZOTIWibDebugTree : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIWibDebugTree);
  // Opens a child of the current node for element and makes it current.
  virtual void Start(const ZOTUnicodeString& name, const ZOTBaseUnknown_var& element, ZOTUnicodeString category) = 0;
  // Closes the current node, which must be named name, with status.
  virtual void End(const ZOTUnicodeString& name, HRESULT status) = 0;
  // Closes the current node and every open ancestor below the root.
  virtual void RecursiveEnd(const ZOTUnicodeString& name, HRESULT status) = 0;
  virtual void AddInfo(ZOTIWibDebugTreeNodeInfoGeneric* info) = 0;
  virtual void setMetaInfo(ZOTUnicodeString key, ZOTUnicodeString value) = 0;
};
// {DBF34E62-880B-4211-AC96-1EEE3338316B}
ZOT_DEFINE_IID(ZOTIWibDebugTree, 0xDBF34E62, 0x880B, 0x4211, 0xAC, 0x96, 0x1E, 0xEE, 0x33, 0x38, 0x31, 0x6B)
using ZOTIWibDebugTree_var = ZOTVar<ZOTIWibDebugTree>;

class ZOTIWibDebugTreeForViewer : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIWibDebugTreeForViewer);
  virtual ZOTIWibDebugTreeNode_var getRootNode() = 0;
  virtual ZOTIWibDebugTreeNode_var getCurrentNode() = 0;
  virtual unsigned char isTreeValid() = 0;
  virtual ZOTUnicodeString getDescription() = 0;
  // A new, empty tree; the result of creating its root.
  virtual HRESULT Reset() = 0;
};
// {820D4315-B21D-487E-A70B-2AE6FEF7BA57}
ZOT_DEFINE_IID(ZOTIWibDebugTreeForViewer, 0x820D4315, 0xB21D, 0x487E, 0xA7, 0x0B, 0x2A, 0xE6, 0xFE, 0xF7, 0xBA, 0x57)
using ZOTIWibDebugTreeForViewer_var = ZOTVar<ZOTIWibDebugTreeForViewer>;

class ZOTIWibDebugTreeListener : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIWibDebugTreeListener);
};
// {2C74B52A-5020-4319-8B1B-090317910802}
ZOT_DEFINE_IID(ZOTIWibDebugTreeListener, 0x2C74B52A, 0x5020, 0x4319, 0x8B, 0x1B, 0x09, 0x03, 0x17, 0x91, 0x08, 0x02)
