// The debug interfaces an evaluated element answers for a debugger in another library:
//   ZOTIWibDebugID        the element's debug identifier (the tree asks it when a node starts)
//   ZOTIWibDebugElement   an element that records its own debug nodes (nothing in the engine
//                         calls it)
#pragma once

#include "ZOTWibDID.h"

class ZOTIWibDebugID : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIWibDebugID);
  // A copy of the element's identifier.
  virtual ZOTWibDID GetDID() = 0;
  // The code a debugger shows for the element.
  virtual ZOTUnicodeString GetDebuggableCode() = 0;
  // The file the element was read from.
  virtual void SetFileName(const ZOTUnicodeString& fileName) = 0;
};
// {49E15111-256D-4013-9530-77B43A7319D7}
ZOT_DEFINE_IID(ZOTIWibDebugID, 0x49E15111, 0x256D, 0x4013, 0x95, 0x30, 0x77, 0xB4, 0x3A, 0x73, 0x19, 0xD7)
using ZOTIWibDebugID_var = ZOTVar<ZOTIWibDebugID>;

class ZOTIWibDebugElement : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIWibDebugElement);
  virtual void Start(const ZOTUnicodeString& nodeName) = 0;
  virtual void End(long status, const ZOTUnicodeString& nodeName) = 0;
};
// {FE7D520F-46E4-4135-9D21-9B8721EB1978}
ZOT_DEFINE_IID(ZOTIWibDebugElement, 0xFE7D520F, 0x46E4, 0x4135, 0x9D, 0x21, 0x9B, 0x87, 0x21, 0xEB, 0x19, 0x78)
using ZOTIWibDebugElement_var = ZOTVar<ZOTIWibDebugElement>;
