// The debug tree's family in the library's registration table.
#include "ZOTWibDebugTreeRegistration.h"

#include "ZOTIWibDebugContext.h"
#include "ZOTIWibDebugID.h"
#include "ZOTJubRegistration.h"
#include "ZOTTie.h"
#include "ZOTWibDebugTreeNodeImpl.h"
#include "ZOTWibNodeInfoDPCImpl.h"

ZOT_DEFINE_CREATE_BOA(ZOTIWibDebugTreeNodeInfoDPC, ZOTWibNodeInfoDPCNodeInfoDPCExt)

namespace {

template <class I>
void ByIdentifier() {
  ZOTFillDictionary::RegisterInterface(I::ClassIID(), CLSID_ZOTMetaClass, ZOTInterfaceMetaObject<I>());
}

}  // namespace

void ZOTWibRegisterDebugTreeRows() {
  ByIdentifier<ZOTIWibDebugContext>();
  ByIdentifier<ZOTIWibDebugElement>();
  ByIdentifier<ZOTIWibDebugID>();
  ByIdentifier<ZOTIWibDebugTreeNode>();
  ByIdentifier<ZOTIWibDebugTreeNodeInfoDPC>();
  ByIdentifier<ZOTIWibDebugTreeNodeInfoGeneric>();
  ZOTJubRow<ZOTIWibDebugTreeNode>(ZOTWibDebugTreeNodeImplDebugTreeNodeExt::MetaObject(),
                                  CreateTIEZOTIWibDebugTreeNodeZOTWibDebugTreeNodeImplDebugTreeNodeExt,
                                  ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIWibDebugTreeNodeInfoDPC>(ZOTWibNodeInfoDPCNodeInfoDPCExt::MetaObject(),
                                         CreateBOAZOTIWibDebugTreeNodeInfoDPCZOTWibNodeInfoDPCNodeInfoDPCExt,
                                         ZOTFillDictionary::BOA);
  ZOTFillDictionary::RegisterFunctionCreation("ZOTWibDebugTreeNodeImpl", CreateZOTWibDebugTreeNodeImpl);
  ZOTFillDictionary::RegisterFunctionCreation("ZOTWibNodeInfoDPCImpl", CreateZOTWibNodeInfoDPCImpl);
}
