// The debug tree's family of the library's registration (ZOTJubRegistration): the debug
// interfaces by identifier (ZOTIWibDebugContext, ZOTIWibDebugElement, ZOTIWibDebugID,
// ZOTIWibDebugTreeNodeInfoDPC, ZOTIWibDebugTreeNodeInfoGeneric), the row by which the node
// info's extension answers ZOTIWibDebugTreeNodeInfoDPC itself, and the creation of the late
// type "ZOTWibNodeInfoDPCImpl" by name.
#pragma once

void ZOTWibRegisterDebugTreeRows();
