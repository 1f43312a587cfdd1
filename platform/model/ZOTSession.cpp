// The process's session, its notifications and the services a host installs on it.
#include "ZOTSession.h"

#include "ZOTFillDictionary.h"
#include "ZOTIWibUIServices.h"

#include <mutex>

ZOT_DEFINE_CLASS(ZOTSession, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTModelBase")

namespace {
// S_OK when a sink took the call, S_FALSE when none is installed.
template <class Call>
HRESULT ToSink(Call call) {
  ZOTIWibMessageSink_var sink = ZOTGlobalFunctions2::GetMessageSink();
  if (!sink) return S_FALSE;
  call(*sink);
  return S_OK;
}
}  // namespace

ZOTSession* ZOTSession::GetPtrSession() {
  static ZOTSession* session = new ZOTSession();   // held for the process: never released
  return session;
}

// ---- the services a host installs --------------------------------------------------------------

namespace {

template <class I>
ZOTVar<I>& Installed() {
  static ZOTVar<I>* services = new ZOTVar<I>;   // objects may go at exit
  return *services;
}

// The session's answer for an installed interface: the installed object, with a reference.
template <class I>
ZOTBaseUnknown* AnswerInstalled(ZOTBaseUnknown*, ZOTBaseUnknown* impl, void** asInterface) {
  I* services = Installed<I>().get();
  if (!services || !impl->IsAKindOf(ZOTSession::MetaObject())) return nullptr;
  services->AddRef();
  *asInterface = services;
  return services;
}

template <class I>
void Install(const ZOTVar<I>& services) {
  static std::once_flag once;
  std::call_once(once, [] {
    ZOTFillDictionary::RegisterInterface(I::ClassIID(), I::InterfaceName());
    ZOTFillDictionary::RegisterRow(ZOTSession::MetaObject(), I::ClassIID(), &AnswerInstalled<I>, ZOTFillDictionary::BOA);
  });
  Installed<I>() = services;
}

}  // namespace

void ZOTSession::SetPathElementServices(const ZOTIPathElementServices_var& services) { Install(services); }
void ZOTSession::SetOpenManager(const ZOTIWibOpenManager_var& manager) { Install(manager); }

HRESULT ZOTSession::Notify(const ZOTUnicodeString& text) {
  return ToSink([&](ZOTIWibMessageSink& sink) { sink.Notify(text); });
}
HRESULT ZOTSession::ClearNotifications() {
  return ToSink([](ZOTIWibMessageSink& sink) { sink.ClearNotifications(); });
}
HRESULT ZOTSession::ShowNotifications() {
  return ToSink([](ZOTIWibMessageSink& sink) { sink.ShowNotifications(); });
}
