// Nodes of the debug tree: their place, children, node infos and meta infos.
#include "ZOTWibDebugTreeNodeImpl.h"

#include "ZOTFillDictionary.h"
#include "ZOTJubRegistration.h"
#include "ZOTTie.h"

// Implements the nodes of the debug tree as a component plus a data extension. A caller holding a
// ZOTIWibDebugTreeNode talks to an adapter that passes each call on to the extension, where name,
// path, children, node infos and meta infos live. The tree grows through AddChild, which makes a
// new component, names it, links it to its parent and keeps one reference on it. RemoveChild and
// the destructor give those references back. Path and depth are worked out once, when the parent
// is set, so a node must have its name before it gets its parent.
ZOT_DEFINE_CLASS(ZOTWibDebugTreeNodeImpl, ZOTMetaClass::Implementation, ZOTWibDebugTreeLiveConnexion::MetaObject(),
                 "ZOTNull", "ZOTFormulary")
ZOT_DEFINE_CREATABLE_CLASS(ZOTWibDebugTreeNodeImplDebugTreeNodeExt, ZOTMetaClass::DataExtension,
                           ZOTBaseUnknownMetaObject(), "ZOTWibDebugTreeNodeImpl", "ZOTFormulary")

namespace {

// Holds no node data of its own: each override goes to the extension behind Impl(), so a method
// added to the interface needs a forwarding line here as well as its body in the extension.
template <class T>
class TIEZOTIWibDebugTreeNode : public ZOTTie<ZOTIWibDebugTreeNode, T> {
public:
  using ZOTTie<ZOTIWibDebugTreeNode, T>::ZOTTie;
  ZOTUnicodeString getNodeName() override { return this->Impl()->getNodeName(); }
  void setNodeName(const ZOTUnicodeString& name) override { this->Impl()->setNodeName(name); }
  ZOTIWibDebugTreeNode_var getParentNode() override { return this->Impl()->getParentNode(); }
  void setParentNode(ZOTIWibDebugTreeNode* parent) override { this->Impl()->setParentNode(parent); }
  std::uint32_t getNumberOfChildren() override { return this->Impl()->getNumberOfChildren(); }
  ZOTIWibDebugTreeNode_var getChildAtIndex(std::uint32_t index) override { return this->Impl()->getChildAtIndex(index); }
  std::uint32_t getNumberOfNodeInfos() override { return this->Impl()->getNumberOfNodeInfos(); }
  ZOTIWibDebugTreeNodeInfoGeneric_var getNodeInfoAtIndex(std::uint32_t index) override {
    return this->Impl()->getNodeInfoAtIndex(index);
  }
  void AddNodeInfo(ZOTIWibDebugTreeNodeInfoGeneric* info) override { this->Impl()->AddNodeInfo(info); }
  HRESULT getEndingStatus() override { return this->Impl()->getEndingStatus(); }
  void setEndingStatus(HRESULT status) override { this->Impl()->setEndingStatus(status); }
  ZOTUnicodeString getAsolutePath() override { return this->Impl()->getAsolutePath(); }
  std::int32_t getPathDepth() override { return this->Impl()->getPathDepth(); }
  ZOTIWibDebugTreeNode_var AddChild(const ZOTUnicodeString& name, const ZOTBaseUnknown_var& element) override {
    return this->Impl()->AddChild(name, element);
  }
  HRESULT RemoveChild(const ZOTIWibDebugTreeNode_var& node) override { return this->Impl()->RemoveChild(node); }
  void setMetaInfo(ZOTUnicodeString key, ZOTUnicodeString value) override { this->Impl()->setMetaInfo(key, value); }
  ZOTUnicodeString getMetaInfo(const ZOTUnicodeString& key) override { return this->Impl()->getMetaInfo(key); }
  ZOTUnicodeString GetVisibilityAttribute() override { return this->Impl()->GetVisibilityAttribute(); }
  void SetVisibilityAttribute(ZOTUnicodeString visibility) override { this->Impl()->SetVisibilityAttribute(visibility); }
};

}  // namespace

ZOTBaseUnknown* CreateTIEZOTIWibDebugTreeNodeZOTWibDebugTreeNodeImplDebugTreeNodeExt(ZOTBaseUnknown* component,
                                                                                     ZOTBaseUnknown* impl,
                                                                                     void** out) {
  return ZOTCreateTIE<ZOTIWibDebugTreeNode, ZOTWibDebugTreeNodeImplDebugTreeNodeExt,
                      TIEZOTIWibDebugTreeNode<ZOTWibDebugTreeNodeImplDebugTreeNodeExt>>(component, impl, out);
}

// Registering here covers nodes made directly through CreateZOTWibDebugTreeNodeImpl too. It runs
// for each node, so the registration has to tolerate repeated calls.
ZOTWibDebugTreeNodeImpl::ZOTWibDebugTreeNodeImpl() { ZOTJubRegisterLibrary(); }

ZOTBaseUnknown* CreateZOTWibDebugTreeNodeImpl() { return new ZOTWibDebugTreeNodeImpl(); }

ZOTIWibDebugTreeNode_var ZOTWibDebugTreeNodeImplDebugTreeNodeExt::getParentNode() {
  // Lock gives null once the parent is gone, and the handle returned is then null as well.
  return ZOTIWibDebugTreeNode_var(parent_.Lock());
}

void ZOTWibDebugTreeNodeImplDebugTreeNodeExt::setParentNode(ZOTIWibDebugTreeNode* parent) {
  parent_ = parent ? parent->GetImpl() : nullptr;
  // A null parent only cuts the link: path and depth keep the values they had under the former
  // parent.
  if (!parent) return;
  // Built from the name as it is now; a later setNodeName does not touch it. Under the root, a
  // node named "A" gets the path "DTRoot:A" and depth 1, and its own child "B" gets "DTRoot:A:B"
  // and depth 2.
  path_ = parent->getAsolutePath() + ":" + name_;
  depth_ = parent->getPathDepth() + 1;
}

ZOTIWibDebugTreeNode_var ZOTWibDebugTreeNodeImplDebugTreeNodeExt::getChildAtIndex(std::uint32_t index) {
  // Positions run from 1 to the count, as in the list itself. With three children, 0 and 4 both
  // give null.
  if (index == 0 || index > getNumberOfChildren()) return nullptr;
  return ZOTIWibDebugTreeNode_var(children_[static_cast<int>(index)]);
}

ZOTIWibDebugTreeNodeInfoGeneric_var ZOTWibDebugTreeNodeImplDebugTreeNodeExt::getNodeInfoAtIndex(std::uint32_t index) {
  if (index == 0 || index > getNumberOfNodeInfos()) return nullptr;
  return ZOTIWibDebugTreeNodeInfoGeneric_var(infos_[static_cast<int>(index)]);
}

void ZOTWibDebugTreeNodeImplDebugTreeNodeExt::AddNodeInfo(ZOTIWibDebugTreeNodeInfoGeneric* info) {
  if (!info) return;
  // The list keeps a clone, so the caller stays owner of info and may change or release it
  // afterwards. Detach hands the clone's reference to the list, and the destructor releases it.
  ZOTIWibDebugTreeNodeInfoGeneric_var copy = info->clone();
  if (copy) infos_.Append(copy.Detach());
}

ZOTIWibDebugTreeNode_var ZOTWibDebugTreeNodeImplDebugTreeNodeExt::AddChild(const ZOTUnicodeString& name,
                                                                           const ZOTBaseUnknown_var& element) {
  void* out = nullptr;
  if (FAILED(ZOTInstantiateComponent("ZOTWibDebugTreeNodeImpl", IID_ZOTIWibDebugTreeNode, &out)) || !out)
    return nullptr;
  // Adopt takes over the reference that the instantiation returned, without adding another.
  ZOTIWibDebugTreeNode_var child = ZOTIWibDebugTreeNode_var::Adopt(static_cast<ZOTIWibDebugTreeNode*>(out));
  // The name goes in before the parent, because setParentNode builds the path from it. In the
  // other order the path would end in the default name "DTRoot".
  child->setNodeName(name);
  ZOTIWibDebugTreeNode_var self(static_cast<ZOTBaseUnknown*>(this));
  child->setParentNode(self.get());
  if (auto* connexion = ZOTDynamicCast<ZOTWibDebugTreeLiveConnexion>(child->GetImpl()))
    connexion->SetConnectedElement(element.get());
  child->AddRef();   // the array's reference
  children_.Append(child.get());
  return child;
}

HRESULT ZOTWibDebugTreeNodeImplDebugTreeNodeExt::RemoveChild(const ZOTIWibDebugTreeNode_var& node) {
  if (!node) return E_FAIL;
  void* out = nullptr;
  HRESULT rc = node->QueryInterface(IID_ZOTIWibDebugTreeNode, &out);
  if (FAILED(rc)) return rc;
  ZOTIWibDebugTreeNode_var queried = ZOTIWibDebugTreeNode_var::Adopt(static_cast<ZOTIWibDebugTreeNode*>(out));
  // Children are matched by implementation object, because two interface pointers on one node need
  // not be equal.
  ZOTBaseUnknown* impl = queried->GetImpl();
  for (int i = 1; i <= children_.Size(); ++i) {
    if (children_[i]->GetImpl() != impl) continue;
    ZOTIWibDebugTreeNode* child = children_[i];
    // The entry leaves the list before its reference is released, since that release may destroy
    // the child. The loop stops at once, so the shifted positions are not read again.
    children_.RemovePosition(i);
    child->Release();
    break;
  }
  // This is the result of the interface query: it is a success even when node was not among the
  // children.
  return rc;
}

ZOTUnicodeString ZOTWibDebugTreeNodeImplDebugTreeNodeExt::getMetaInfo(const ZOTUnicodeString& key) {
  // Looks the key up with find, because operator[] would insert an empty entry that MetaInfos
  // would then show.
  auto found = metaInfos_.find(key);
  return found == metaInfos_.end() ? ZOTUnicodeString() : found->second;
}

ZOTWibDebugTreeNodeImplDebugTreeNodeExt::~ZOTWibDebugTreeNodeImplDebugTreeNodeExt() {
  // The members are emptied before anything is released, so code that runs during a release and
  // comes back to this node finds empty lists rather than released pointers. Each entry gets
  // exactly one Release, for the one reference the list held.
  ZOTListVal<ZOTIWibDebugTreeNode*> children = children_;
  ZOTListVal<ZOTIWibDebugTreeNodeInfoGeneric*> infos = infos_;
  children_.RemoveAll();
  infos_.RemoveAll();
  for (ZOTIWibDebugTreeNode* child : children) child->Release();
  for (ZOTIWibDebugTreeNodeInfoGeneric* info : infos) info->Release();
  metaInfos_.clear();
}
