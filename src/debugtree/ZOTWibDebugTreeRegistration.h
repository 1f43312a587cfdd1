// The object-modeler registration of the debug tree's classes, once per process: the debug
// interfaces by identifier (ZOTIWibDebugContext, ZOTIWibDebugElement, ZOTIWibDebugID,
// ZOTIWibDebugTreeNodeInfoDPC, ZOTIWibDebugTreeNodeInfoGeneric), the row by which the node
// info's extension answers ZOTIWibDebugTreeNodeInfoDPC itself, and the creation of the late
// type "ZOTWibNodeInfoDPCImpl" by name. The facade and the node info run it on first use.
#pragma once

void ZOTWibRegisterDebugTreeRows();
