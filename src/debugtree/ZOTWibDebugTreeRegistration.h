// The debug tree's family of the library's registration (ZOTJubRegistration): the debug
// interfaces by identifier (ZOTIWibDebugContext, ZOTIWibDebugElement, ZOTIWibDebugID,
// ZOTIWibDebugTreeNodeInfoDPC, ZOTIWibDebugTreeNodeInfoGeneric, ZOTIWibDebugTreeNode), the
// rows by which the node info's extension answers ZOTIWibDebugTreeNodeInfoDPC itself and the
// node's extension ZOTIWibDebugTreeNode through its adapter, and the creation of the late types
// "ZOTWibNodeInfoDPCImpl" and "ZOTWibDebugTreeNodeImpl" by name.
#pragma once

void ZOTWibRegisterDebugTreeRows();
