// The debug tree's family in the library's registration table.
#include "ZOTWibDebugTreeRegistration.h"

#include "ZOTIWibDebugContext.h"
#include "ZOTIWibDebugID.h"
#include "ZOTJubRegistration.h"
#include "ZOTTie.h"
#include "ZOTWibDebugTreeImpl.h"
#include "ZOTWibDebugTreeNodeImpl.h"
#include "ZOTWibNodeInfoDPCImpl.h"

// Enters the debug tree's types in the dictionary through which components are made by name and
// their interfaces found. Interfaces are registered by identifier, then each extension is tied to
// the function that answers its interface, then the creation functions are entered under their
// late-type names. The macro here defines the node info's creation function, which one of those
// rows uses.
ZOT_DEFINE_CREATE_BOA(ZOTIWibDebugTreeNodeInfoDPC, ZOTWibNodeInfoDPCNodeInfoDPCExt)

namespace {

template <class I>
void ByIdentifier() {
  // Both the identifier and the meta object come from I, so the two cannot be mismatched in the
  // list of calls below.
  ZOTFillDictionary::RegisterInterface(I::ClassIID(), CLSID_ZOTMetaClass, ZOTInterfaceMetaObject<I>());
}

}  // namespace

void ZOTWibRegisterDebugTreeRows() {
  ByIdentifier<ZOTIWibDebugContext>();
  ByIdentifier<ZOTIWibDebugElement>();
  ByIdentifier<ZOTIWibDebugID>();
  ByIdentifier<ZOTIWibDebugTree>();
  ByIdentifier<ZOTIWibDebugTreeForViewer>();
  ByIdentifier<ZOTIWibDebugTreeListener>();
  ByIdentifier<ZOTIWibDebugTreeNode>();
  ByIdentifier<ZOTIWibDebugTreeNodeInfoDPC>();
  ByIdentifier<ZOTIWibDebugTreeNodeInfoGeneric>();
  // The kind must agree with the function given: TIE for one that makes a separate forwarding
  // adapter, BOA where the extension is itself the interface.
  ZOTJubRow<ZOTIWibDebugTreeForViewer>(ZOTWibDebugTreeImplDebugTreeExt::MetaObject(),
                                       CreateTIEZOTIWibDebugTreeForViewerZOTWibDebugTreeImplDebugTreeExt,
                                       ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIWibDebugTree>(ZOTWibDebugTreeImplDebugTreeExt::MetaObject(),
                              CreateBOAZOTIWibDebugTreeZOTWibDebugTreeImplDebugTreeExt, ZOTFillDictionary::BOA);
  ZOTJubRow<ZOTIWibDebugTreeNode>(ZOTWibDebugTreeNodeImplDebugTreeNodeExt::MetaObject(),
                                  CreateTIEZOTIWibDebugTreeNodeZOTWibDebugTreeNodeImplDebugTreeNodeExt,
                                  ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIWibDebugTreeNodeInfoDPC>(ZOTWibNodeInfoDPCNodeInfoDPCExt::MetaObject(),
                                         CreateBOAZOTIWibDebugTreeNodeInfoDPCZOTWibNodeInfoDPCNodeInfoDPCExt,
                                         ZOTFillDictionary::BOA);
  // These texts must stay equal to the ones passed to ZOTInstantiateComponent, such as
  // "ZOTWibDebugTreeNodeImpl" in AddChild; the compiler does not check them.
  ZOTFillDictionary::RegisterFunctionCreation("ZOTWibDebugTreeImpl", CreateZOTWibDebugTreeImpl);
  ZOTFillDictionary::RegisterFunctionCreation("ZOTWibDebugTreeNodeImpl", CreateZOTWibDebugTreeNodeImpl);
  ZOTFillDictionary::RegisterFunctionCreation("ZOTWibNodeInfoDPCImpl", CreateZOTWibNodeInfoDPCImpl);
}
