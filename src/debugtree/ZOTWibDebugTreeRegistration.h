// The debug tree's family of the library's registration (ZOTJubRegistration): the debug
// interfaces by identifier (ZOTIWibDebugContext, ZOTIWibDebugElement, ZOTIWibDebugID,
// the tree's, the node's, the node infos'), the rows of the tree's extension
// (ZOTIWibDebugTreeForViewer through its adapter, ZOTIWibDebugTree itself), of the node's
// (ZOTIWibDebugTreeNode through its adapter) and of the node info's (ZOTIWibDebugTreeNodeInfoDPC
// itself), and the creation of the late types "ZOTWibDebugTreeImpl", "ZOTWibDebugTreeNodeImpl"
// and "ZOTWibNodeInfoDPCImpl" by name.
#pragma once

void ZOTWibRegisterDebugTreeRows();
