// The children of a parameter publisher by interface.
#include "ZOTJubMigrateServices.h"

#include "ZOTFillDictionary.h"
#include "ZOTIJubModelServices.h"

namespace {

// recursive: the whole tree below the publisher, else its direct children.
void Children(const ZOTIParmPublisher_var& publisher, const ZOTIID& iid, ZOTListValZOTBaseUnknown_var& list,
              bool recursive) {
  // The visitor is made around both the identifier and the caller's list, so matches go straight
  // into that list and nothing has to be copied back after the visit.
  ZOTVar<ZOTJubStandardVisitor> visitor = ZOTJubCreateStandardVisitor(iid, list);
  ZOTIJubVisitable_var visitable = publisher;
  // Converting the publisher to the visitable handle yields null both for a null publisher and for
  // one that lacks the interface, so this one test covers both before the call through the handle
  // below.
  if (!visitable || !visitor) return;
  (void)visitable->VisitChildren(ZOTIJubVisitor_var(visitor.get()), recursive ? ZOTIJubVisitable::EveryDepth : 0);
}

void ChildrenByName(const ZOTIParmPublisher_var& publisher, const char* interfaceName,
                    ZOTListValZOTBaseUnknown_var& list, bool recursive) {
  ZOTIID iid{};
  // Without this return, a name the dictionary does not know would start a visit with an
  // identifier that was never resolved.
  if (FAILED(QueryDicoIIDNameByName(interfaceName, iid))) return;
  Children(publisher, iid, list, recursive);
}

}  // namespace

void ZOTJubMigrateServices::GetAllChildren(const ZOTIParmPublisher_var& publisher, const ZOTIID& iid,
                                           ZOTListValZOTBaseUnknown_var& list) {
  Children(publisher, iid, list, true);
}

void ZOTJubMigrateServices::GetDirectChildren(const ZOTIParmPublisher_var& publisher, const ZOTIID& iid,
                                              ZOTListValZOTBaseUnknown_var& list) {
  Children(publisher, iid, list, false);
}

// Resolves the name first and then takes the same path as GetAllChildren, so both list the same
// objects for the same interface.
void ZOTJubMigrateServices::GetAllChildrenByIntfName(const ZOTIParmPublisher_var& publisher, const char* interfaceName,
                                                     ZOTListValZOTBaseUnknown_var& list) {
  ChildrenByName(publisher, interfaceName, list, true);
}

void ZOTJubMigrateServices::GetDirectChildrenByIntfName(const ZOTIParmPublisher_var& publisher,
                                                        const char* interfaceName, ZOTListValZOTBaseUnknown_var& list) {
  ChildrenByName(publisher, interfaceName, list, false);
}
