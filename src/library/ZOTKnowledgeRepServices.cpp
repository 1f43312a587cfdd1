// Up to the top reference and down to a representation reference.
#include "ZOTKnowledgeRepServices.h"

#include "ZOTIJubObjectAttributes.h"

namespace {

// The reference to climb from: the entity itself, the reference aggregating a representation
// instance, or that of the first instance of a representation reference that gives one.
ZOTIPLMNavReference_var StartingReference(const ZOTBaseUnknown_var& entity) {
  if (const ZOTIPLMNavReference_var reference(entity); reference) return reference;
  if (const ZOTIPLMNavRepInstance_var instance(entity); instance)
    return ZOTIPLMNavReference_var(instance->GetAggregatingReference());
  const ZOTIPLMNavRepReference_var representation(entity);
  ZOTListValZOTBaseUnknown_var instances;
  if (!representation || FAILED(representation->ListRepInstances(instances))) return nullptr;
  for (const ZOTBaseUnknown_var& item : instances) {
    const ZOTIPLMNavRepInstance_var instance(item);
    if (const ZOTIPLMNavReference_var aggregating(instance ? instance->GetAggregatingReference() : nullptr); aggregating)
      return aggregating;
  }
  return nullptr;
}

// Whether the representation's "V_usage" text is one of usages (never for an object that is no
// instance, or has no such attribute).
bool UsageListed(const ZOTBaseUnknown_var& representation, const ZOTListValZOTUnicodeString& usages) {
  const ZOTIInstance_var instance(representation);
  const ZOTIValue_var value = instance ? instance->GetValue("V_usage") : nullptr;
  if (!value) return false;
  const ZOTUnicodeString usage = value->AsString();
  for (const ZOTUnicodeString& u : usages)
    if (u == usage) return true;
  return false;
}

}  // namespace

ZOTIPLMNavReference_var ZOTKnowledgeRepServices::FromRepToTopReference(const ZOTBaseUnknown_var& entity) {
  // One chain of the structure, climbed level by level (a loop: the chain may be deep).
  ZOTIPLMNavReference_var reference = entity ? StartingReference(entity) : nullptr;
  for (int level = 0; reference && level < 100000; ++level) {
    ZOTListValZOTBaseUnknown_var instances;
    if (FAILED(reference->ListInstances(instances))) return nullptr;
    const ZOTIPLMNavInstance_var first(instances.Size() > 0 ? instances[1] : nullptr);
    if (!first) return reference;   // placed nowhere: the top
    reference = ZOTIPLMNavReference_var(first->GetAggregatingReference());
  }
  return nullptr;
}

ZOTIPLMNavRepReference_var ZOTKnowledgeRepServices::RecoverRepRefFromRoot(const ZOTBaseUnknown_var& root,
                                                                          const ZOTListValZOTUnicodeString& usages,
                                                                          const unsigned char& filter) {
  if (!root) return nullptr;
  if (const ZOTIPLMNavRepReference_var representation(root); representation) return representation;
  const ZOTIPLMNavReference_var reference(root);
  ZOTListValZOTBaseUnknown_var children;
  if (!reference || FAILED(reference->ListChildren(children, 1, 3))) return nullptr;
  const bool filtered = filter && usages.Size() > 0;
  for (const ZOTBaseUnknown_var& child : children) {
    const ZOTIPLMNavRepInstance_var instance(child);
    const ZOTBaseUnknown_var representation = instance ? instance->GetRepReferenceInstanceOf() : nullptr;
    if (!representation) continue;
    if (filtered && !UsageListed(representation, usages)) continue;
    if (const ZOTIPLMNavRepReference_var found(representation); found) return found;
  }
  return nullptr;
}
