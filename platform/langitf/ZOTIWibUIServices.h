// ZOTIWibUIServices: what the engine asks of the host's user interface, and ZOTGlobalFunctions2,
// through which it finds it and, beside it, the sink of the messages a run sends
// (ZOTIWibMessageSink.h) and the naming manager (ZOTINamingManager.h). This platform has no user
// interface: the services, the sink and the manager are null unless a host (or a test) installs
// some.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTINamingManager.h"
#include "ZOTIWibMessageSink.h"

class ZOTIWibUIServices : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIWibUIServices);
  // Lets the host process its pending display events during a long evaluation of source.
  virtual HRESULT CommitVisuEvents(const ZOTBaseUnknown_var& source) = 0;
  // Switch the host's undo off and on again around an evaluation (a host without undo answers
  // E_NOTIMPL).
  virtual HRESULT DisableUndo() { return E_NOTIMPL; }
  virtual HRESULT EnableUndo() { return E_NOTIMPL; }
};
ZOT_DEFINE_IID(ZOTIWibUIServices, 0x5a4f5445, 0x0311, 0x0000, 0, 0, 0, 0, 0, 0, 0, 2)
using ZOTIWibUIServices_var = ZOTVar<ZOTIWibUIServices>;

class ZOTIResourceManagementServices;   // ZOTIWibResources.h

class ZOTGlobalFunctions2 {
public:
  static ZOTIWibUIServices_var GetUIServices() { return Slot(); }
  // Installs the host's services (null removes them).
  static void SetUIServices(const ZOTIWibUIServices_var& services) { Slot() = services; }
  // The sink of the messages, pop-ups, questions and notifications of a run (null removes it).
  static ZOTIWibMessageSink_var GetMessageSink() { return SinkSlot(); }
  static void SetMessageSink(const ZOTIWibMessageSink_var& sink) { SinkSlot() = sink; }
  // The host's resource management services, null unless installed (ZOTWibResources.cpp).
  static ZOTVar<ZOTIResourceManagementServices> GetResourceManagementServices();
  static void SetResourceManagementServices(const ZOTVar<ZOTIResourceManagementServices>& services);
  // The host's naming manager (ZOTINamingManager.h), null unless installed.
  static ZOTINamingManager_var GetNamingManager() { return NamingSlot(); }
  static void SetNamingManager(const ZOTINamingManager_var& manager) { NamingSlot() = manager; }

private:
  static ZOTINamingManager_var& NamingSlot() {
    static ZOTINamingManager_var manager;
    return manager;
  }
  static ZOTIWibUIServices_var& Slot() {
    static ZOTIWibUIServices_var services;
    return services;
  }
  static ZOTIWibMessageSink_var& SinkSlot() {
    static ZOTIWibMessageSink_var sink;
    return sink;
  }
};
