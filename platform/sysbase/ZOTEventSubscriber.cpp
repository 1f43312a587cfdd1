// Notifications and their dispatch.
#include "ZOTEventSubscriber.h"

// Keeps a list of callbacks and calls those whose class name a notification is a kind of.
// Subscribe hands out rising ids, and Dispatch and Unsubscribe find a subscription by that id, not
// by its place in the list.
ZOT_DEFINE_CLASS(ZOTNotification, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTSysBase")
ZOT_DEFINE_CLASS(ZOTEventSubscriber, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTSysBase")
ZOT_DEFINE_CLASS(ZOTCallbackManager, ZOTMetaClass::Implementation, ZOTEventSubscriber::MetaObject(), "ZOTNull",
                 "ZOTSysBase")

int ZOTCallbackManager::Subscribe(const char* notificationClass, Callback callback) {
  int id = nextId_++;
  subscriptions_.push_back({id, notificationClass ? notificationClass : "ZOTNotification", std::move(callback)});
  return id;
}

int ZOTCallbackManager::Unsubscribe(int id) {
  return static_cast<int>(std::erase_if(subscriptions_, [id](const Subscription& s) { return s.id == id; }));
}

int ZOTCallbackManager::Dispatch(ZOTNotification* notification) {
  if (!notification) return 0;
  // The manager and the notification stay alive while callbacks run.
  ZOTBaseUnknown_var keepSelf(static_cast<ZOTBaseUnknown*>(this));
  ZOTBaseUnknown_var keepNotification(static_cast<ZOTBaseUnknown*>(notification));
  // Only ids are collected before the first callback runs. A subscription added by a callback
  // waits for the next dispatch, and a removed one is not found below: with ids 1, 2, 3 where 1
  // removes 2, the answer is 2.
  std::vector<int> ids;
  for (const Subscription& s : subscriptions_)
    if (notification->IsAKindOf(s.notificationClass.c_str())) ids.push_back(s.id);
  int called = 0;
  for (int id : ids) {
    for (const Subscription& s : subscriptions_) {
      if (s.id != id) continue;
      Callback fn = s.callback;   // a copy: the callback may unsubscribe itself
      if (fn) {
        fn(this, notification);
        ++called;
      }
      // Leave the inner loop at once: the callback may have changed the vector, which invalidates
      // s and the loop's iterators.
      break;
    }
  }
  return called;
}
