// Event subscribers, notifications and callback managers.
//
//   ZOTNotification      base of every notification; its class name tells subscribers apart
//   ZOTEventSubscriber   base of objects that subscribe to notifications (class descriptor
//                        "ZOTEventSubscriber", which classes name as their declared base)
//   ZOTCallbackManager   a subscriber that others can subscribe to: Dispatch calls, in
//                        subscription order, every callback whose notification class the
//                        dispatched notification is a kind of
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTMetaClass.h"

#include <functional>
#include <string>
#include <vector>

class ZOTNotification : public virtual ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTNotification);
protected:
  ~ZOTNotification() override = default;
};

class ZOTCallbackManager;

class ZOTEventSubscriber : public virtual ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTEventSubscriber);
protected:
  ~ZOTEventSubscriber() override = default;
};

class ZOTCallbackManager : public ZOTEventSubscriber {
  ZOT_DECLARE_CLASS(ZOTCallbackManager);
public:
  using Callback = std::function<void(ZOTCallbackManager* sender, ZOTNotification* notification)>;

  // Subscribes to notifications of class notificationClass (and derived classes); answers an
  // identifier for Unsubscribe, never 0.
  int Subscribe(const char* notificationClass, Callback callback);
  // Removes a subscription; answers 1 when it existed.
  int Unsubscribe(int id);
  // Calls the matching callbacks; answers how many were called. A callback may unsubscribe
  // (itself or others) while the dispatch runs.
  int Dispatch(ZOTNotification* notification);
  int SubscriptionCount() const { return static_cast<int>(subscriptions_.size()); }

protected:
  ~ZOTCallbackManager() override = default;

private:
  struct Subscription { int id; std::string notificationClass; Callback callback; };
  std::vector<Subscription> subscriptions_;
  int nextId_ = 1;
};
