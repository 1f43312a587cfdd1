// The debug tree: its root, the opening and closing of nodes, the failure report, Reset.
#include "ZOTWibDebugTreeImpl.h"

#include "ZOTFillDictionary.h"
#include "ZOTIWibDebugID.h"
#include "ZOTJubRegistration.h"
#include "ZOTJubStream.h"
#include "ZOTMsgCatalog.h"
#include "ZOTStackTrace.h"
#include "ZOTTie.h"
#include "ZOTWibDebugTreeLowLevelServices.h"
#include "ZOTWibDebugTreeServices.h"

#include <ctime>
#include <string>

// Records an evaluation as a tree of nodes, with a cursor on the node that is open. Start hangs a
// child under the cursor and moves onto it; End, given the name of the open node, stamps it and
// moves back to the parent, so the calls have to nest exactly. Infos and stack traces land on
// whatever node the cursor is on, which fixes the order of steps in both methods. The first
// failure makes the tree invalid, and its description is kept until Reset builds a fresh root.
ZOT_DEFINE_CLASS(ZOTWibDebugTreeImpl, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull",
                 "ZOTFormulary")
ZOT_DEFINE_CREATABLE_CLASS(ZOTWibDebugTreeImplDebugTreeExt, ZOTMetaClass::DataExtension,
                           ZOTInterfaceMetaObject<ZOTIWibDebugTree>(), "ZOTWibDebugTreeImpl", "ZOTFormulary")

namespace {

// The extension does not derive from this interface, so the calls go on to Impl() by name: T needs
// members with these names and matching results.
template <class T>
class TIEZOTIWibDebugTreeForViewer : public ZOTTie<ZOTIWibDebugTreeForViewer, T> {
public:
  using ZOTTie<ZOTIWibDebugTreeForViewer, T>::ZOTTie;
  ZOTIWibDebugTreeNode_var getRootNode() override { return this->Impl()->getRootNode(); }
  ZOTIWibDebugTreeNode_var getCurrentNode() override { return this->Impl()->getCurrentNode(); }
  unsigned char isTreeValid() override { return this->Impl()->isTreeValid(); }
  ZOTUnicodeString getDescription() override { return this->Impl()->getDescription(); }
  HRESULT Reset() override { return this->Impl()->Reset(); }
};

ZOTUnicodeString LocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", &parts);
  return text;
}

// The processor clock of the C runtime, in ticks, written in full (it outgrows 32 bits).
ZOTUnicodeString ClockTicks() { return std::to_string(static_cast<long long>(std::clock())).c_str(); }

ZOTUnicodeString Memory() { return std::to_string(ZOTWibDebugTreeServices::GetMyMemoryFootprint()).c_str(); }

ZOTUnicodeString Text(const char* key) { return ZOTGetNlsString("ZOTTessmarkDebugTree", key); }

}  // namespace

// The extension derives from ZOTIWibDebugTree itself, so this interface needs no adapter class,
// unlike the viewer's below.
ZOTBaseUnknown* CreateBOAZOTIWibDebugTreeZOTWibDebugTreeImplDebugTreeExt(ZOTBaseUnknown* component,
                                                                         ZOTBaseUnknown* impl, void** out) {
  return ZOTCreateBOA<ZOTIWibDebugTree, ZOTWibDebugTreeImplDebugTreeExt>(component, impl, out);
}

ZOTBaseUnknown* CreateTIEZOTIWibDebugTreeForViewerZOTWibDebugTreeImplDebugTreeExt(ZOTBaseUnknown* component,
                                                                                  ZOTBaseUnknown* impl, void** out) {
  return ZOTCreateTIE<ZOTIWibDebugTreeForViewer, ZOTWibDebugTreeImplDebugTreeExt,
                      TIEZOTIWibDebugTreeForViewer<ZOTWibDebugTreeImplDebugTreeExt>>(component, impl, out);
}

ZOTWibDebugTreeImpl::ZOTWibDebugTreeImpl() { ZOTJubRegisterLibrary(); }

ZOTBaseUnknown* CreateZOTWibDebugTreeImpl() { return new ZOTWibDebugTreeImpl(); }

// A constructor cannot return the result of construct; a root that could not be made shows through
// isTreeValid() answering 0.
ZOTWibDebugTreeImplDebugTreeExt::ZOTWibDebugTreeImplDebugTreeExt() { construct(); }

HRESULT ZOTWibDebugTreeImplDebugTreeExt::construct() {
  void* out = nullptr;
  HRESULT rc = ZOTInstantiateComponent("ZOTWibDebugTreeNodeImpl", IID_ZOTIWibDebugTreeNode, &out);
  if (FAILED(rc) || !out) {
    root_ = nullptr;
    valid_ = 1;   // this failure is written whatever came before
    report("RootNodeNoCreat");
    // A creation that succeeds but yields no object still counts as a failure: S_OK with a null
    // out gives E_FAIL.
    return FAILED(rc) ? rc : E_FAIL;
  }
  root_ = ZOTIWibDebugTreeNode_var::Adopt(static_cast<ZOTIWibDebugTreeNode*>(out));
  current_ = root_;
  root_->setNodeName("DTRoot");
  root_->setEndingStatus(S_OK);
  root_->setMetaInfo("StartTime", LocalTime());
  return S_OK;
}

bool ZOTWibDebugTreeImplDebugTreeExt::report(const char* key) {
  // Once valid_ is 0, nothing is printed and description_ keeps the first text. End uses the
  // result to print the two node names only next to the message they explain.
  if (!valid_) return false;
  description_ = Text(key);
  ZOTJubOStream::out << Text("DebugTreeIndicator") << description_ << myendl;
  valid_ = 0;
  return true;
}

void ZOTWibDebugTreeImplDebugTreeExt::addStackTrace(const ZOTUnicodeString& title) {
  ZOTStackTrace trace;
  trace.GetTrace();
  ZOTBasicStackTrace reader(trace);
  std::string text = title.ConvertToUTF8() + ", Stack trace: \n";
  char frame[1024];
  for (int i = 0; i < trace.GetDepth(); ++i) {
    reader.Read(i, frame, sizeof frame);
    text += frame;
    text += '\n';
  }
  void* out = nullptr;
  // Without the info component the trace is dropped quietly: nothing is reported and the tree
  // stays valid.
  if (FAILED(ZOTInstantiateComponent("ZOTWibNodeInfoDPCImpl", IID_ZOTIWibDebugTreeNodeInfoDPC, &out)) || !out) return;
  auto info = ZOTIWibDebugTreeNodeInfoDPC_var::Adopt(static_cast<ZOTIWibDebugTreeNodeInfoDPC*>(out));
  info->setInfoLevel(ZOTIWibDebugTreeNodeInfoGeneric::E_STACKTRACE);
  info->addMessage(ZOTWibMessageDebugInfo(ZOTUnicodeString(text.c_str())));
  AddInfo(info.get());
}

void ZOTWibDebugTreeImplDebugTreeExt::Start(const ZOTUnicodeString& name, const ZOTBaseUnknown_var& element,
                                            ZOTUnicodeString category) {
  if (!current_) {
    report("CurrNodeNULL");
    return;
  }
  ZOTIWibDebugTreeNode_var child = current_->AddChild(name, element);
  if (!child) {
    report("NewNodeNoCrerat");
    return;
  }
  if (ZOTIWibDebugID_var id = ZOTIWibDebugID_var(element)) child->setMetaInfo("DID", id->GetDID().Serialize());
  // A node opened under a hidden one takes over its value, so the mark passes down one level at
  // each Start.
  ZOTUnicodeString hidden = current_->getMetaInfo("Hidden");
  if (!hidden.IsEmpty()) child->setMetaInfo("Hidden", hidden);
  child->setMetaInfo("StartTime", LocalTime());
  // Despite the key, the value is in std::clock() ticks of processor time; a difference between
  // end and start has to be divided by CLOCKS_PER_SEC to give seconds.
  child->setMetaInfo("StartTimeMsec", ClockTicks());
  child->setMetaInfo("Category", category);
  if (ZOTWibDebugTreeLowLevelServices::IsOptionEnabled("MemoryFootPrint")) child->setMetaInfo("StartMemory", Memory());
  ZOTUnicodeString visibility = ZOTWibDebugTreeLowLevelServices::GetCategoryVisibilityString(category);
  // This has to be settled while current_ is still the parent. An E_INHERITS category under an
  // E_HIDE_CHILDREN parent gives an E_HIDE_CHILDREN child, whose infos AddInfo then drops.
  if (visibility == "E_INHERITS") visibility = current_->GetVisibilityAttribute();
  child->SetVisibilityAttribute(visibility);
  current_ = child;
  // The cursor has already moved, so AddInfo puts the trace on the new node and not on its parent.
  if (ZOTWibDebugTreeLowLevelServices::IsStackTraceActivated() && visibility != "E_HIDE_CHILDREN")
    addStackTrace(ZOTUnicodeString("START of ") + name);
}

void ZOTWibDebugTreeImplDebugTreeExt::End(const ZOTUnicodeString& name, HRESULT status) {
  if (!current_) {
    report("EndFail");
    return;
  }
  if (name != current_->getNodeName()) {
    if (report("StartEndMismatch"))
      ZOTJubOStream::out << "currentNode: " << current_->getNodeName() << myendl << "Attempting to end:  " << name
                         << myendl;
    return;
  }
  ZOTIWibDebugContext_var context;
  // Worked out once for both uses below. In the first of them the stack is cleaned before live is
  // tested, so entries leave it even when no context is there.
  bool live = ZOTWibDebugTreeLowLevelServices::IsDebuggingAllowed() &&
              SUCCEEDED(ZOTWibDebugTreeServices::GetDebugContext(context)) && context;
  // Every entry of the node leaves the stack, whatever its stored mark says now: a relation
  // left there would take the lines of the relations that follow.
  if (removeRelationalNode(current_) && live) context->EndRelation();
  current_->setEndingStatus(status);
  current_->setMetaInfo("EndTime", LocalTime());
  current_->setMetaInfo("EndTimeMsec", ClockTicks());
  if (ZOTWibDebugTreeLowLevelServices::IsOptionEnabled("MemoryFootPrint")) current_->setMetaInfo("EndMemory", Memory());
  ZOTIWibDebugTreeNode_var parent = current_->getParentNode();
  // Ending the root itself comes here: it has been stamped, but the cursor stays on it.
  if (!parent) {
    report("NullParent");
    return;
  }
  // Taken before the cursor moves up, so that the trace belongs to the node being ended.
  if (ZOTWibDebugTreeLowLevelServices::IsStackTraceActivated() &&
      current_->GetVisibilityAttribute() != "E_HIDE_CHILDREN")
    addStackTrace(ZOTUnicodeString("END of ") + name);
  // With a connected peer the ended node leaves the tree; current_ still refers to it until the
  // next line.
  if (live && context->Isconnected() == 1) parent->RemoveChild(current_);
  current_ = parent;
}

void ZOTWibDebugTreeImplDebugTreeExt::RecursiveEnd(const ZOTUnicodeString& name, HRESULT status) {
  if (!current_) {
    report("EndFail");
    return;
  }
  if (name != current_->getNodeName()) {
    report("StartEndMismatch");
    return;
  }
  current_->setEndingStatus(status);
  current_->setMetaInfo("EndTime", LocalTime());
  current_->setMetaInfo("EndTimeMsec", ClockTicks());
  ZOTIWibDebugTreeNode_var parent = current_->getParentNode();
  if (!parent) {
    report("NullParent");
    return;
  }
  current_ = parent;
  // Stops below the root. With DTRoot > A > B and the cursor on B, B is ended, then A because it
  // has a parent, both with the same status; the cursor then rests on DTRoot, which is not
  // stamped.
  if (parent->getParentNode()) RecursiveEnd(parent->getNodeName(), status);
}

HRESULT ZOTWibDebugTreeImplDebugTreeExt::Reset() {
  root_ = nullptr;
  metaKeys_.RemoveAll();
  relations_.RemoveAll();   // the old nodes leave the stack with the old tree
  valid_ = 1;
  // Cleared before construct runs, because construct may report a failure whose text must remain.
  description_ = ZOTUnicodeString();
  counter_ = 0;
  return construct();
}

bool ZOTWibDebugTreeImplDebugTreeExt::removeRelationalNode(const ZOTIWibDebugTreeNode_var& node) {
  bool found = false;
  // Runs from the last position down, so that a removal does not shift the entries still to be
  // visited: taking A off [A, B, A] removes 3, passes 2, removes 1 and leaves [B]. Components are
  // compared, since two interface pointers may stand for one node.
  for (int i = relations_.Size(); i >= 1; --i) {
    if (relations_[i]->GetImpl() != node->GetImpl()) continue;
    relations_.RemovePosition(i);
    found = true;
  }
  return found;
}

ZOTIWibDebugTreeNode_var ZOTWibDebugTreeImplDebugTreeExt::topRelationalNode() const {
  return relations_.IsEmpty() ? ZOTIWibDebugTreeNode_var() : relations_[relations_.Size()];
}
