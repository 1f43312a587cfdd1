// The debug tree of a run: the host's node and its element, the recording live debugger, and
// the tree written as one document.
#include "ZOTKlDebugTree.h"

#include "ZOTKlCommands.h"

#include "ZOTWibDebugAdapters.h"
#include "ZOTWibDebugTreeNodeImpl.h"
#include "ZOTWibDebugTreeServices.h"
#include "ZOTWibDebugXML.h"
#include "ZOTWibNodeInfoDPCImpl.h"
#include "ZOTWibRecordingDebugContext.h"

#include <cstdio>
#include <fstream>
#include <map>

namespace {

using DTS = ZOTWibDebugTreeServices;

// The element of the host's node: an identifier of the program (or formula) it runs.
class ZOTKlDebugElement : public ZOTWibDebugIDAdapter {
public:
  // The identifier is built from the name and file name alone; the other six fields of BuildXml
  // stay empty. An empty file name is passed on as it is.
  ZOTKlDebugElement(const std::string& name, const std::string& fileName) {
    did_ = ZOTWibDID(ZOTWibDID::BuildXml(ZOTUnicodeString(name), "", "", ZOTUnicodeString(fileName), "", "", "", ""));
  }

protected:
  // Protected, so outside code can neither delete the element nor place it on the stack; it lives
  // by the references held to it.
  ~ZOTKlDebugElement() override = default;
};

// ---- the document ----

ZOTIDOMElement_var AppendMeta(const ZOTIDOMDocument_var& document, const ZOTIDOMElement_var& parent,
                              const ZOTUnicodeString& key, const ZOTUnicodeString& value) {
  ZOTIDOMElement_var meta = ZOTWibAppendTextElement(document, ZOTIDOMNode_var(parent), "Meta", value);
  if (meta) meta->SetAttribute("Key", key);
  return meta;
}

// The cast to unsigned makes a negative failure status print as its bit pattern: 0 gives
// "0x00000000", -1 gives "0xFFFFFFFF". Both take ten characters and the terminator, within the 16
// of the buffer.
std::string Hex(HRESULT status) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(status));
  return text;
}

void AppendInfo(const ZOTIDOMDocument_var& document, const ZOTIDOMElement_var& parent,
                const ZOTIWibDebugTreeNodeInfoGeneric_var& info) {
  ZOTIDOMElement_var element;
  if (!info || FAILED(document->CreateElement("NodeInfo", element)) || !element) return;
  parent->AppendChild(ZOTIDOMNode_var(element));
  element->SetAttribute("Level", ZOTUnicodeString::BuildFromNum(static_cast<int>(info->getInfoLevel()), "%d"));
  // The meta infos are read from the implementation class, not from the interface; an info
  // implemented by another class simply gets no Meta elements.
  if (const auto* dpcImpl = dynamic_cast<const ZOTWibNodeInfoDPCNodeInfoDPCExt*>(info->GetImpl(1))) {
    // The ordered map replaces the order of the hash dictionary by key order, so equal meta infos
    // are written alike whatever their order in the dictionary.
    std::map<ZOTUnicodeString, ZOTUnicodeString> sorted;
    const ZOTHashDicZOTUnicodeString& metas = dpcImpl->MetaInfos();
    for (int i = 1; i <= metas.Size(); ++i) sorted[metas.KeyAt(i)] = *metas.Locate(metas.KeyAt(i));
    for (const auto& [key, value] : sorted) AppendMeta(document, element, key, value);
  }
  // An info without this interface keeps its element, with its level and any meta infos, but has
  // no messages or records to write.
  ZOTIWibDebugTreeNodeInfoDPC_var dpc(info);
  if (!dpc) return;
  for (ZOTWibMessageDebugInfo* message : dpc->getListOfMessageInfo())
    ZOTWibAppendTextElement(document, ZOTIDOMNode_var(element), "Message", message->getMessage());
  for (ZOTWibAttributeDebugInfoBase* record : dpc->GetListOfAttributeInfo())
    if (record) record->Serialize(document, element, ZOTUnicodeString(), 0);
}

// Writes the node, then its infos, then its children by recursion, so the document nests as the
// tree does. A null node, or one whose element cannot be created, is left out together with
// everything below it.
void AppendNode(const ZOTIDOMDocument_var& document, const ZOTIDOMNode_var& parent, const ZOTIWibDebugTreeNode_var& node) {
  ZOTIDOMElement_var element;
  if (!node || FAILED(document->CreateElement("Node", element)) || !element) return;
  parent->AppendChild(ZOTIDOMNode_var(element));
  element->SetAttribute("Name", node->getNodeName());
  element->SetAttribute("Path", node->getAsolutePath());
  element->SetAttribute("Depth", ZOTUnicodeString::BuildFromNum(static_cast<int>(node->getPathDepth()), "%d"));
  element->SetAttribute("Status", ZOTUnicodeString(Hex(node->getEndingStatus()).c_str()));
  element->SetAttribute("Visibility", node->GetVisibilityAttribute());
  if (const auto* impl = dynamic_cast<const ZOTWibDebugTreeNodeImplDebugTreeNodeExt*>(node->GetImpl(1)))
    for (const auto& [key, value] : impl->MetaInfos()) AppendMeta(document, element, key, value);
  // Infos and children are counted from 1, so both loops include the last index; a count of 0
  // writes nothing.
  for (std::uint32_t i = 1; i <= node->getNumberOfNodeInfos(); ++i) AppendInfo(document, element, node->getNodeInfoAtIndex(i));
  for (std::uint32_t i = 1; i <= node->getNumberOfChildren(); ++i)
    AppendNode(document, ZOTIDOMNode_var(element), node->getChildAtIndex(i));
}

bool WriteFile(const std::string& path, const std::string& text, std::string& problem) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file << text;
  // Closing before the last test flushes the buffered text, so a write that fails only then, as on
  // a full disk, is still reported.
  if (file) file.close();
  if (file) return true;
  problem = "cannot write " + path;
  return false;
}

}  // namespace

// Answers an empty string when the document cannot be created or written out. When no tree can be
// had, the result is still a document, with a DebugTree element that has neither attributes nor
// nodes.
std::string ZOTKlDebugTreeXml() {
  ZOTIXMLDOMDocumentBuilder_var builder = ZOTWibDebugXMLBuilder();
  ZOTIDOMDocument_var document;
  ZOTIDOMElement_var top;
  if (!builder || FAILED(builder->CreateDocument(document)) || FAILED(document->CreateElement("DebugTree", top)))
    return std::string();
  document->AppendChild(ZOTIDOMNode_var(top));
  ZOTIWibDebugTree* raw = nullptr;
  if (SUCCEEDED(DTS::GetUniqueDebugTreeInstanceInterface(&raw))) {
    ZOTIWibDebugTreeForViewer_var viewer(ZOTIWibDebugTree_var::Adopt(raw));
    if (viewer) {
      top->SetAttribute("Valid", viewer->isTreeValid() ? "true" : "false");
      top->SetAttribute("Description", viewer->getDescription());
      AppendNode(document, ZOTIDOMNode_var(top), viewer->getRootNode());
    }
  }
  ZOTUnicodeString text;
  if (FAILED(builder->WriteToString(ZOTIDOMNode_var(document), text))) return std::string();
  return text.ConvertToUTF8();
}

// ---- the run ----

ZOTKlDebugRun::ZOTKlDebugRun(const ZOTKlRunOptions& options, const std::string& name, const std::string& body,
                             const std::string& fileName)
    : treeFile_(options.debugTree), liveFile_(options.debugLive), name_(name), body_(body), fileName_(fileName) {
  active_ = !treeFile_.empty() || !liveFile_.empty();
  if (!active_) return;
  // The tree belongs to the process, not to this object: one left by earlier work is dropped
  // first, so its nodes do not reach this run's file.
  DTS::DestroyDebugTree();
  DTS::AllowDebugging(1);
  DTS::SetDebugStarted(1);
  if (liveFile_.empty()) return;
  // The client of a peer that is not connected: the tree keeps the nodes that end.
  ZOTWibRecordingDebugContext::Register();
  ZOTIWibDebugContext_var context;
  if (SUCCEEDED(DTS::CreateDebugContextClient(context, "zotkl")))
    if (ZOTWibRecordingDebugContext* live = ZOTWibRecordingDebugContext::From(context)) {
      live->SetConnected(false);
      // Calls recorded up to here are dropped, so the live file starts with what follows this
      // setup.
      live->ClearCalls();
    }
}

// Finish reads both the tree and the live context, so it has to come before this. The recording
// class is unregistered last, once the tree that holds its context is gone.
ZOTKlDebugRun::~ZOTKlDebugRun() {
  if (!active_) return;
  DTS::DestroyDebugTree();   // the live context goes with it
  DTS::SetDebugStarted(0);
  DTS::AllowDebugging(0);
  if (!liveFile_.empty()) ZOTWibRecordingDebugContext::Unregister();
}

// A second call while the node is open does nothing. If Start fails, begun_ stays false, and
// Finish then writes no file and reports no problem.
void ZOTKlDebugRun::Begin(const ZOTJubEvalContext* context) {
  if (!active_ || begun_) return;
  if (context) context->SetDebugDisabled(false);
  element_ = ZOTBaseUnknown_var(ZOTMakeNew<ZOTKlDebugElement>(name_, fileName_).get());
  begun_ = SUCCEEDED(DTS::Start("RYL_OTHER", context, element_, ZOTUnicodeString(name_), "", 0));
  if (!begun_) return;
  // These calls name no node, so they follow Start directly, before the evaluation can open nodes
  // of its own.
  DTS::SetNodeMetaInfo("BODY", ZOTUnicodeString(body_));
  DTS::SetNodeMetaInfo("IsRelation", "TRUE");
}

bool ZOTKlDebugRun::Finish(bool failed, std::string& problem) {
  if (!begun_) return true;
  begun_ = false;
  // The node is ended before the tree is written, so that its final status is in the document.
  DTS::DebugTreeEnd(ZOTUnicodeString(name_), failed ? E_FAIL : 0);
  bool written = true;
  if (!treeFile_.empty()) written = WriteFile(treeFile_, ZOTKlDebugTreeXml(), problem);
  if (!liveFile_.empty()) {
    std::string calls;
    ZOTIWibDebugContext_var context;
    if (SUCCEEDED(DTS::GetDebugContext(context)))
      if (ZOTWibRecordingDebugContext* live = ZOTWibRecordingDebugContext::From(context))
        for (const std::string& call : live->Calls()) calls += call + "\n";
    std::string liveProblem;
    if (!WriteFile(liveFile_, calls, liveProblem)) {
      // The first problem is kept: if both files fail, the message names the tree file. A failed
      // tree file does not keep the live file from being written.
      if (written) problem = liveProblem;
      written = false;
    }
  }
  return written;
}

void ZOTKlDebugFileFailure(const std::string& problem, ZOTKlResult& result) {
  if (problem.empty() || !result.ok) return;
  result.ok = false;
  // Only the error is taken from the host error built here; the other fields of result stay as the
  // run left them.
  result.error = ZOTKlHostError(result.command, problem).error;
}
