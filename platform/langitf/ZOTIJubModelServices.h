// The host's model services, as far as the engine asks them: the parameter publisher of an
// object, and a visit of a publisher's children.
//
//   ZOTIVisitor             called for each object a visit meets (ZOTIJubVisitor is its
//                           other name)
//   ZOTIJubVisitable        an object whose children can be visited down to a depth
//   ZOTIJubModelServices    the parameter publisher that serves an object
//   ZOTJubStandardVisitor   a visitor that collects, in visit order, the objects answering one
//                           interface (ZOTJubCreateStandardVisitor<I>), or that appends them to
//                           a caller's list (ZOTJubCreateStandardVisitor with an identifier, which
//                           asks each object by a query)
// The host installs its services with ZOTJubGlobalFunctions::SetModelServices (none by default).
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTIJubNaming.h"
#include "ZOTListVal.h"

#include <functional>
#include <vector>

class ZOTIVisitor : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIVisitor);
  // A failure ends the visit.
  virtual HRESULT Visit(const ZOTBaseUnknown_var& object) = 0;
};
ZOT_DEFINE_IID(ZOTIVisitor, 0x5a4f5445, 0x0008, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x01)
using ZOTIVisitor_var = ZOTVar<ZOTIVisitor>;
using ZOTIJubVisitor = ZOTIVisitor;
using ZOTIJubVisitor_var = ZOTIVisitor_var;

class ZOTIJubVisitable : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubVisitable);
  // Visits the children; depth 0 is the children only, each further level one generation more,
  // and EveryDepth the whole tree below the object.
  static constexpr int EveryDepth = -1;
  virtual HRESULT VisitChildren(const ZOTIJubVisitor_var& visitor, int depth) = 0;
};
ZOT_DEFINE_IID(ZOTIJubVisitable, 0x5a4f5445, 0x0008, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x02)
using ZOTIJubVisitable_var = ZOTVar<ZOTIJubVisitable>;

class ZOTIJubModelServices : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubModelServices);
  // The publisher that serves object; selector 1 asks for the parameter publisher; create
  // non-zero makes one when there is none. Null and a failure when there is none.
  virtual HRESULT GetParmPublisher(const ZOTBaseUnknown_var& object, int selector, int create,
                                   ZOTIParmPublisher_var& publisher) = 0;
};
ZOT_DEFINE_IID(ZOTIJubModelServices, 0x5a4f5445, 0x0008, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x03)
using ZOTIJubModelServices_var = ZOTVar<ZOTIJubModelServices>;

class ZOTJubStandardVisitor : public ZOTIJubVisitor {
public:
  using Filter = std::function<bool(const ZOTBaseUnknown_var&)>;
  // list: where the kept objects are appended as well (not owned; may be null).
  explicit ZOTJubStandardVisitor(Filter keep, ZOTListValZOTBaseUnknown_var* list = nullptr)
      : keep_(std::move(keep)), list_(list) {}
  HRESULT Visit(const ZOTBaseUnknown_var& object) override;
  const std::vector<ZOTBaseUnknown_var>& Collected() const { return collected_; }

private:
  Filter keep_;
  ZOTListValZOTBaseUnknown_var* list_;
  std::vector<ZOTBaseUnknown_var> collected_;
};

// A visitor keeping the objects that a handle of I accepts (by derivation, adapter or extension).
template <class I>
ZOTVar<ZOTJubStandardVisitor> ZOTJubCreateStandardVisitor() {
  return ZOTMakeNew<ZOTJubStandardVisitor>([](const ZOTBaseUnknown_var& object) { return !ZOTVar<I>(object).IsNull(); });
}
// A visitor appending to list, in visit order, each object that answers the interface iid to a
// query; list must outlive the visitor's visits.
ZOTVar<ZOTJubStandardVisitor> ZOTJubCreateStandardVisitor(const ZOTIID& iid, ZOTListValZOTBaseUnknown_var& list);
