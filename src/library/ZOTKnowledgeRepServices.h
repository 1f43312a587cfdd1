// ZOTKnowledgeRepServices: navigations of the product structure around the representations
// that hold knowledge objects: up from a representation (its instance, or any reference) to
// the top reference of the structure, and down from a root reference to the first
// representation reference below it (the first whose "V_usage" is one of a list, with the
// filter). Every failure gives a null handle; nothing is reported.
#pragma once

#include "ZOTIPLMNavigation.h"
#include "ZOTListVal.h"

class ZOTKnowledgeRepServices {
public:
  // The top reference above entity, climbing through the first instance of each reference; a
  // reference without instances is its own top.
  static ZOTIPLMNavReference_var FromRepToTopReference(const ZOTBaseUnknown_var& entity);
  // The root itself when it is a representation reference; else the representation reference
  // of the first representation instance among the root's children (with filter and a usage
  // list that is not empty, the first whose "V_usage" text is in the list).
  static ZOTIPLMNavRepReference_var RecoverRepRefFromRoot(const ZOTBaseUnknown_var& root,
                                                          const ZOTListValZOTUnicodeString& usages,
                                                          const unsigned char& filter);
};
