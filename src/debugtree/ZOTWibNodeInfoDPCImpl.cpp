// Node infos and their copies.
#include "ZOTWibNodeInfoDPCImpl.h"

#include "ZOTWibAttributeDebugInfo.h"
#include "ZOTJubRegistration.h"

// Keeps what the debug tree knows of one node: a level, attribute records, messages and meta
// infos, all held in the data extension and none in the component. What is added is copied, so the
// info has record and message objects of its own, which its destructor gives up. A clone is filled
// through the same add and set methods on a new component.
ZOT_DEFINE_CLASS(ZOTWibMessageDebugInfo, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull",
                 "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTWibNodeInfoDPCImpl, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull",
                 "ZOTFormulary")
ZOT_DEFINE_CREATABLE_CLASS(ZOTWibNodeInfoDPCNodeInfoDPCExt, ZOTMetaClass::DataExtension,
                           ZOTInterfaceMetaObject<ZOTIWibDebugTreeNodeInfoDPC>(), "ZOTWibNodeInfoDPCImpl",
                           "ZOTFormulary")

namespace {

// A copy of record made by the copy constructor of its kind; null for a record of no kind.
template <class Kind>
ZOTWibAttributeDebugInfoBase* CopyAs(ZOTWibAttributeDebugInfoBase* record) {
  Kind* kind = ZOTDynamicCast<Kind>(record);
  return kind ? new Kind(*kind) : nullptr;
}

ZOTWibAttributeDebugInfoBase* CopyByKind(ZOTWibAttributeDebugInfoBase* record) {
  if (!record) return nullptr;
  // The stored internal type picks the class to copy as. A new kind of record needs a case here,
  // or addAttributeInfo drops it silently.
  switch (record->GetInternalType()) {
    case ZOTWibAttributeDebugInfoBase::E_TYPEVALUE: return CopyAs<ZOTWibAttributeDebugInfoValue>(record);
    case ZOTWibAttributeDebugInfoBase::E_TYPEPOINTER: return CopyAs<ZOTWibAttributeDebugInfoPointer>(record);
    case ZOTWibAttributeDebugInfoBase::E_TYPELIST: return CopyAs<ZOTWibAttributeDebugInfoList>(record);
    default: return nullptr;
  }
}

}  // namespace

ZOTWibNodeInfoDPCImpl::ZOTWibNodeInfoDPCImpl() { ZOTJubRegisterLibrary(); }

ZOTBaseUnknown* CreateZOTWibNodeInfoDPCImpl() { return new ZOTWibNodeInfoDPCImpl(); }

ZOTUnicodeString ZOTWibNodeInfoDPCNodeInfoDPCExt::GetMetaInfo(const ZOTUnicodeString& key) {
  // A missing key and a key set to an empty text look the same to the caller.
  const ZOTUnicodeString* value = metaInfos_.Locate(key);
  return value ? *value : ZOTUnicodeString();
}

void ZOTWibNodeInfoDPCNodeInfoDPCExt::addMessage(const ZOTWibMessageDebugInfo& message) {
  messages_.Append(new ZOTWibMessageDebugInfo(message));
}

void ZOTWibNodeInfoDPCNodeInfoDPCExt::addAttributeInfo(ZOTWibAttributeDebugInfoBase* record) {
  // The copy's first reference passes to the list, so no AddRef follows and the destructor
  // releases each record once.
  if (ZOTWibAttributeDebugInfoBase* copy = CopyByKind(record)) records_.Append(copy);
}

ZOTIWibDebugTreeNodeInfoGeneric_var ZOTWibNodeInfoDPCNodeInfoDPCExt::clone() {
  // A new component made here, not by its name; the query's reference is the caller's.
  ZOTBaseUnknown_var component = ZOTBaseUnknown_var::Adopt(new ZOTWibNodeInfoDPCImpl());
  ZOTIWibDebugTreeNodeInfoDPC_var copy(component);
  if (!copy) return nullptr;
  copy->setInfoLevel(level_);
  for (ZOTWibAttributeDebugInfoBase* record : records_) copy->addAttributeInfo(record);
  for (ZOTWibMessageDebugInfo* message : messages_) copy->addMessage(*message);
  // Positions count from 1: three meta infos are read at 1, 2 and 3, which also keeps their order
  // in the copy.
  for (int i = 1; i <= metaInfos_.Size(); ++i) copy->SetMetaInfo(metaInfos_.KeyAt(i), metaInfos_.ValueAt(i));
  return ZOTIWibDebugTreeNodeInfoGeneric_var(copy.get());
}

ZOTWibNodeInfoDPCNodeInfoDPCExt::~ZOTWibNodeInfoDPCNodeInfoDPCExt() {
  // Records are reference counted and may outlive the info; messages are plain objects, so message
  // pointers taken from getListOfMessageInfo are dead after this.
  for (ZOTWibAttributeDebugInfoBase* record : records_) record->Release();
  for (ZOTWibMessageDebugInfo* message : messages_) delete message;
  records_.RemoveAll();
  messages_.RemoveAll();
  metaInfos_.RemoveAll();
}
