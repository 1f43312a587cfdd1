// Registration of the debug tree's interfaces, rows and creation functions.
#include "ZOTWibDebugTreeRegistration.h"

#include "ZOTIWibDebugContext.h"
#include "ZOTIWibDebugID.h"
#include "ZOTTie.h"
#include "ZOTWibNodeInfoDPCImpl.h"

#include <mutex>

ZOT_DEFINE_CREATE_BOA(ZOTIWibDebugTreeNodeInfoDPC, ZOTWibNodeInfoDPCNodeInfoDPCExt)

void ZOTWibRegisterDebugTreeRows() {
  static std::once_flag once;
  std::call_once(once, [] {
    ZOTFillDictionary::RegisterInterface(IID_ZOTIWibDebugContext, "ZOTIWibDebugContext");
    ZOTFillDictionary::RegisterInterface(IID_ZOTIWibDebugElement, "ZOTIWibDebugElement");
    ZOTFillDictionary::RegisterInterface(IID_ZOTIWibDebugID, "ZOTIWibDebugID");
    ZOTFillDictionary::RegisterInterface(IID_ZOTIWibDebugTreeNodeInfoDPC, "ZOTIWibDebugTreeNodeInfoDPC");
    ZOTFillDictionary::RegisterInterface(IID_ZOTIWibDebugTreeNodeInfoGeneric, "ZOTIWibDebugTreeNodeInfoGeneric");
    ZOTFillDictionary::RegisterRow(ZOTWibNodeInfoDPCNodeInfoDPCExt::MetaObject(), IID_ZOTIWibDebugTreeNodeInfoDPC,
                                   CreateBOAZOTIWibDebugTreeNodeInfoDPCZOTWibNodeInfoDPCNodeInfoDPCExt,
                                   ZOTFillDictionary::BOA);
    ZOTFillDictionary::RegisterFunctionCreation("ZOTWibNodeInfoDPCImpl", CreateZOTWibNodeInfoDPCImpl);
  });
}
