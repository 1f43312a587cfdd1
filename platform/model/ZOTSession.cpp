// The process's session and its notifications.
#include "ZOTSession.h"

#include "ZOTIWibUIServices.h"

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

HRESULT ZOTSession::Notify(const ZOTUnicodeString& text) {
  return ToSink([&](ZOTIWibMessageSink& sink) { sink.Notify(text); });
}
HRESULT ZOTSession::ClearNotifications() {
  return ToSink([](ZOTIWibMessageSink& sink) { sink.ClearNotifications(); });
}
HRESULT ZOTSession::ShowNotifications() {
  return ToSink([](ZOTIWibMessageSink& sink) { sink.ShowNotifications(); });
}
