// ZOTJubMigrateServices: the objects held by a parameter publisher that answer an interface,
// listed for the host: the direct children only, or the whole tree below the publisher. The
// publisher is visited through ZOTIJubVisitable; an interface is given by identifier or by the
// name the object modeler's dictionary holds. Each operation appends to the caller's list and
// leaves it as it was for a null publisher, one that cannot be visited or an unknown name.
#pragma once

#include "ZOTIJubNaming.h"
#include "ZOTListVal.h"

class ZOTJubMigrateServices {
public:
  static void GetAllChildren(const ZOTIParmPublisher_var& publisher, const ZOTIID& iid,
                             ZOTListValZOTBaseUnknown_var& list);
  static void GetDirectChildren(const ZOTIParmPublisher_var& publisher, const ZOTIID& iid,
                                ZOTListValZOTBaseUnknown_var& list);
  static void GetAllChildrenByIntfName(const ZOTIParmPublisher_var& publisher, const char* interfaceName,
                                       ZOTListValZOTBaseUnknown_var& list);
  static void GetDirectChildrenByIntfName(const ZOTIParmPublisher_var& publisher, const char* interfaceName,
                                          ZOTListValZOTBaseUnknown_var& list);
};
