// The debug tree's node infos and meta infos, and what they relay to a live debug context: the
// source of a relation, the current line inside it, the attribute values, the user's messages.
#include "ZOTWibDebugTreeImpl.h"

#include "ZOTIWibDebugContext.h"
#include "ZOTIWibDebugID.h"
#include "ZOTWibAttributeDebugInfo.h"
#include "ZOTWibDebugTreeLiveConnexion.h"
#include "ZOTWibDebugTreeLowLevelServices.h"
#include "ZOTWibDebugTreeServices.h"

#include <cstdlib>
#include <string>

namespace {

// A failed request and an absent context both come back as null, so callers have a single test to
// make.
ZOTIWibDebugContext_var LiveContext() {
  ZOTIWibDebugContext_var context;
  if (FAILED(ZOTWibDebugTreeServices::GetDebugContext(context))) return nullptr;
  return context;
}

// The match is exact. For a node of another category setMetaInfo still stores the line number but
// does not relay it.
bool CarriesLines(const ZOTUnicodeString& category) {
  for (const char* c : {"RYL_EXP", "RYL_OTHER", "RYL_BR", "TZQ_EVAL", "RYQ_EVAL"})
    if (category == c) return true;
  return false;
}

}  // namespace

void ZOTWibDebugTreeImplDebugTreeExt::AddInfo(ZOTIWibDebugTreeNodeInfoGeneric* info) {
  if (!current_) {
    report("AddInfoFail");
    return;
  }
  // Infos of such a node are neither kept nor relayed, and they use up no number of counter_.
  if (current_->GetVisibilityAttribute() == "E_HIDE_CHILDREN") return;
  if (info) info->SetMetaInfo("NodeInfoCounter", std::to_string(counter_).c_str());
  current_->AddNodeInfo(info);
  ++counter_;
  ZOTIWibDebugContext_var context = LiveContext();
  ZOTIWibDebugTreeNodeInfoDPC_var dpc(static_cast<ZOTBaseUnknown*>(info));
  if (!context || !dpc) return;
  ZOTListPtrZOTWibMessageDebugInfo messages = dpc->getListOfMessageInfo();
  for (ZOTWibMessageDebugInfo* message : messages)
    if (dpc->getInfoLevel() == ZOTIWibDebugTreeNodeInfoGeneric::E_LIVEMESSAGES && context->AcceptsMessages())
      context->ShowMessage(message->getMessage());
  // Attribute values are filed under the innermost open relation, not under the current node,
  // which may lie deeper; outside a relation they stay in the tree only.
  ZOTIWibDebugTreeNode_var relation = topRelationalNode();
  if (!relation) return;
  ZOTWibDID did(relation->getMetaInfo("DID"));
  for (ZOTWibAttributeDebugInfoBase* record : dpc->GetListOfAttributeInfo()) {
    if (record->IsConst() || record->GetMetaInfo("HiddenInDebugger") == "TRUE" || record->GetName().IsEmpty() ||
        record->IsReturn())
      continue;
    record->CalculateInternalDID(did);
    context->AddOrUpdateAttribute(ZOTBaseUnknown_var(record), -1);
  }
}

// Needs a non-null current_, which setMetaInfo has checked before both of its calls. DID, icon,
// opening and type are read back from the node, so they must be stored there before the source is
// sent.
void ZOTWibDebugTreeImplDebugTreeExt::sendSource(const ZOTUnicodeString& body) {
  ZOTIWibDebugContext_var context = LiveContext();
  if (!context) return;
  ZOTWibDID did(current_->getMetaInfo("DID"));
  ZOTUnicodeString icon = current_->getMetaInfo("Icon");
  ZOTUnicodeString opening = current_->getMetaInfo("OpeningID");
  ZOTUnicodeString onType = current_->getMetaInfo("BROnType");
  if (!opening.IsEmpty() && !onType.IsEmpty())
    context->AnnounceRelation(did, body, icon, opening, onType);
  else
    context->PushDID(did, body, icon);
  // Reached only when a context was there. Without one the node stays unmarked, and a later BODY
  // can still send its source.
  current_->setMetaInfo("HasBeenPushed", "YES");
}

void ZOTWibDebugTreeImplDebugTreeExt::setMetaInfo(ZOTUnicodeString key, ZOTUnicodeString value) {
  // Keys are gathered on the root even when no node is open or the current one hides its children;
  // each new key is appended once, after a space.
  if (root_ && ZOTWibDebugTreeLowLevelServices::IsExpertMode() && !metaKeys_.Locate(key)) {
    metaKeys_.Append(key);
    root_->setMetaInfo("ALL_META_INFO", root_->getMetaInfo("ALL_META_INFO") + " " + key);
  }
  if (!current_) return;
  if (current_->GetVisibilityAttribute() != "E_HIDE_CHILDREN") current_->setMetaInfo(key, value);
  if (!ZOTWibDebugTreeLowLevelServices::IsDebuggingAllowed()) return;
  // BODY and IsRelation may arrive in either order. If BODY came first, this branch finds it
  // stored and sends it; if it comes later, the BODY branch does. The nested call with the key DID
  // matches no branch, so it only stores the identifier, which sendSource then reads.
  if (key == "IsRelation" && value == "TRUE") {
    pushRelationalNode(current_);
    ZOTBaseUnknown_var element;
    if (auto* connexion = ZOTDynamicCast<ZOTWibDebugTreeLiveConnexion>(current_->GetImpl()))
      element = connexion->GetConnectedElement();
    if (ZOTIWibDebugID_var id = ZOTIWibDebugID_var(element)) setMetaInfo("DID", id->GetDID().Serialize());
    ZOTUnicodeString body = current_->getMetaInfo("BODY");
    if (!body.IsEmpty() && LiveContext()) sendSource(body);
  } else if (key == "BODY") {
    if (!current_->getMetaInfo("DID").IsEmpty() && current_->getMetaInfo("HasBeenPushed") != "YES" &&
        current_->getMetaInfo("IsRelation") == "TRUE" && LiveContext())
      sendSource(value);
  } else if (key == "LineNumber") {
    ZOTIWibDebugTreeNode_var relation = topRelationalNode();
    if (!relation || !CarriesLines(current_->getMetaInfo("Category"))) return;
    ZOTUnicodeString did = relation->getMetaInfo("DID");
    if (did.IsEmpty()) return;
    // The line comes from the current node but is announced for the relation. Since std::atoi does
    // the conversion, "12" gives 12 and text without a leading number gives 0.
    if (ZOTIWibDebugContext_var context = LiveContext())
      context->SetCurrentLineNo(ZOTWibDID(did), std::atoi(value.ConvertToUTF8().c_str()),
                                relation->getMetaInfo("BODY"));
  }
}
