// The host's product structure: references and their instances, representations and the parts
// they hold, publications. Each object answers ZOTIAlias, ZOTIJubObject and ZOTIPLMComponent,
// and the navigation interface of its kind:
//
//   IpxMemVYXReference     ZOTIPLMNavReference; its components are its instances, then its
//                          representation instances; its children (the settings 1, 3) every
//                          entity below it, through its instances' references
//   IpxMemVYXInstance      ZOTIPLMNavInstance; its first component is the reference it
//                          instantiates
//   IpxMemVYXRepInstance   ZOTIPLMNavRepInstance; its first component is its representation
//   IpxMemVYXRepReference  ZOTIPLMNavRepReference and ZOTIInstance ("V_discipline", "V_nature",
//                          "V_usage"); its components are its parts; it has a parameter
//                          container, made when first asked for
//   MechanicalPart         a parameter publisher (ZOTIParmPublisher, ZOTIJubVisitable) of its
//                          parameters, then its features; no ZOTIInstance. Its parameters are
//                          linkable objects that "ZOTPLMLinkable" maps back to the part. It
//                          updates itself (ZOTIJubSolve): out of date until its first update
//
// ZOTProductStructure holds the process-wide part: the publications (a reference's name ->
// object), the optional product services the type dictionary answers (ZOTIWibProductOptional:
// the objects prepared, the publications), the model services giving a representation's
// container, the type "Pellucine" (under a reference, a technological representation of
// discipline "Pellucine" and nature "Specification"; a type of location 1, see
// ZOTJubTypeServices::GetLocation) and the relations that drive parameters.
#pragma once

#include "ZOTIChildrenAccess.h"
#include "ZOTIInstanciation.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTIPLMNavigation.h"
#include "ZOTJubParm.h"
#include "ZOTWeakRef.h"

#include <map>
#include <string>
#include <vector>

class ZOTModelPLMObject : public ZOTIJubObject, public ZOTIAlias, public ZOTIPLMComponent, public ZOTIChildrenAccess {
  ZOT_DECLARE_CLASS(ZOTModelPLMObject);
  ZOTModelPLMObject(const ZOTUnicodeString& name, const ZOTUnicodeString& kind);

  ZOTUnicodeString Name() const override { return name_; }
  ZOTUnicodeString GetAlias() override { return name_; }
  ZOTUnicodeString GetPLMKind() override { return kind_; }
  // The components in order; recursive visits each component's own.
  HRESULT VisitComponents(const ZOTIVisitor_var& visitor, int recursive) override;
  // A component already held, or one of the objects that hold this one, is refused (E_FAIL).
  HRESULT AddComponent(const ZOTBaseUnknown_var& component) override;
  HRESULT RemoveComponent(const ZOTBaseUnknown_var& component) override;
  ZOTJub::Boolean AllowAppend() override { return ZOTJub::True; }

  // The components the visits meet, in order.
  virtual std::vector<ZOTBaseUnknown_var> Components() const { return components_; }
  // The object that holds this one as a component (null when none).
  ZOTBaseUnknown_var Aggregator() const { return aggregator_.Lock(); }

protected:
  ~ZOTModelPLMObject() override = default;
  std::vector<ZOTBaseUnknown_var> components_;
  ZOTBaseUnknown_WR aggregator_;

private:
  ZOTUnicodeString name_, kind_;
};

class IpxMemVYXReference : public ZOTModelPLMObject, public ZOTIPLMNavReference {
  ZOT_DECLARE_CLASS(IpxMemVYXReference);
  explicit IpxMemVYXReference(const ZOTUnicodeString& name);
  HRESULT ListRepInstances(ZOTListValZOTBaseUnknown_var& instances, int first, int second) override;
  HRESULT ListInstances(ZOTListValZOTBaseUnknown_var& instances) override;
  HRESULT ListChildren(ZOTListValZOTBaseUnknown_var& children, int first, int second) override;
  std::vector<ZOTBaseUnknown_var> Components() const override;
  // The instances of this reference, known weakly.
  void AddInstance(ZOTBaseUnknown* instance) { instances_.emplace_back(instance); }

protected:
  ~IpxMemVYXReference() override = default;

private:
  std::vector<ZOTBaseUnknown_WR> instances_;
};

class IpxMemVYXInstance : public ZOTModelPLMObject, public ZOTIPLMNavInstance {
  ZOT_DECLARE_CLASS(IpxMemVYXInstance);
  IpxMemVYXInstance(const ZOTUnicodeString& name, const ZOTBaseUnknown_var& reference);
  ZOTBaseUnknown_var GetReferenceInstanceOf() override { return reference_; }
  ZOTBaseUnknown_var GetAggregatingReference() override { return Aggregator(); }
  void SetReferenceInstanceOf(const ZOTBaseUnknown_var& reference);
  std::vector<ZOTBaseUnknown_var> Components() const override;

protected:
  ~IpxMemVYXInstance() override = default;

private:
  ZOTBaseUnknown_var reference_;
};

class IpxMemVYXRepInstance : public ZOTModelPLMObject, public ZOTIPLMNavRepInstance {
  ZOT_DECLARE_CLASS(IpxMemVYXRepInstance);
  IpxMemVYXRepInstance(const ZOTUnicodeString& name, const ZOTBaseUnknown_var& representation);
  ZOTBaseUnknown_var GetRepReferenceInstanceOf() override { return representation_; }
  ZOTBaseUnknown_var GetAggregatingReference() override { return Aggregator(); }
  void SetRepReferenceInstanceOf(const ZOTBaseUnknown_var& representation);
  std::vector<ZOTBaseUnknown_var> Components() const override;

protected:
  ~IpxMemVYXRepInstance() override = default;

private:
  ZOTBaseUnknown_var representation_;
};

class IpxMemVYXRepReference : public ZOTModelPLMObject, public ZOTIPLMNavRepReference, public ZOTIInstance {
  ZOT_DECLARE_CLASS(IpxMemVYXRepReference);
  IpxMemVYXRepReference(const ZOTUnicodeString& name, const ZOTUnicodeString& discipline,
                        const ZOTUnicodeString& nature, const ZOTUnicodeString& usage = ZOTUnicodeString());
  // ZOTIInstance: "V_discipline", "V_nature" and "V_usage" as texts.
  ZOTIType_var Type() override { return nullptr; }
  ZOTIValue_var GetValue(const ZOTUnicodeString& name) override;
  HRESULT SetValue(const ZOTUnicodeString& name, const ZOTIValue_var& value) override;
  // The parameter container, made on the first call.
  ZOTBaseUnknown_var Container();
  HRESULT ListRepInstances(ZOTListValZOTBaseUnknown_var& instances) override;
  void AddRepInstance(ZOTBaseUnknown* instance) { instances_.emplace_back(instance); }

protected:
  ~IpxMemVYXRepReference() override = default;

private:
  std::vector<ZOTBaseUnknown_WR> instances_;
  std::map<std::string, ZOTIJubParm_var> attributes_;
  ZOTBaseUnknown_var container_;
};

class MechanicalPart : public ZOTIJubObject, public ZOTIAlias, public ZOTIPLMComponent, public ZOTIParmPublisher,
                       public ZOTIJubVisitable, public ZOTIJubSolve {
  ZOT_DECLARE_CLASS(MechanicalPart);
  explicit MechanicalPart(const ZOTUnicodeString& name);
  ZOTUnicodeString Name() const override { return name_; }
  ZOTUnicodeString GetAlias() override { return name_; }
  ZOTUnicodeString GetPLMKind() override { return "part"; }
  ZOTUnicodeString RelativeName(const ZOTUnicodeString& fullName) const override;
  // Its parameters, then its features; every depth but 0 visits the features' own children.
  HRESULT VisitChildren(const ZOTIJubVisitor_var& visitor, int depth) override;

  // ZOTIJubSolve: an update always succeeds and leaves the part up to date.
  HRESULT Solve() override;
  ZOTJub::Boolean IsUpToDate() override { return ZOTJub::FromBool(upToDate_); }
  void SetUpToDate(bool upToDate) { upToDate_ = upToDate; }

  // A parameter of the part (a linkable object that maps back to it).
  ZOTIJubParm_var AddParameter(const ZOTIJubType_var& type, const ZOTUnicodeString& name);
  void AddFeature(const ZOTBaseUnknown_var& feature);

protected:
  ~MechanicalPart() override = default;

private:
  ZOTUnicodeString name_;
  std::vector<ZOTIJubParm_var> parameters_;
  std::vector<ZOTBaseUnknown_var> features_;
  bool upToDate_ = false;
};

// A parameter of a part: it knows its part weakly.
class ZOTModelPartParm : public ZOTJubParm, public ZOTILinkableObject {
  ZOT_DECLARE_CLASS(ZOTModelPartParm);
  ZOTModelPartParm(const ZOTIJubType_var& type, const ZOTUnicodeString& name, MechanicalPart* part);
  ZOTBaseUnknown_var GetLinkedObject() override { return part_.Lock(); }

protected:
  ~ZOTModelPartParm() override = default;

private:
  ZOTBaseUnknown_WR part_;
};

namespace ZOTProductStructure {
// Registers the rows, answers the type dictionary's product services, installs the model
// services (unless the host has its own) and declares the types "Pellucine" and "ObjectPath"
// (under Feature, the type of path elements). Again after a reset
// of the type dictionary: declares the type again.
void Install();
// Publication name of reference publishes object.
void Publish(const ZOTBaseUnknown_var& reference, const ZOTUnicodeString& name, const ZOTBaseUnknown_var& object);
// The objects the product services prepared, in order (each once).
std::vector<ZOTBaseUnknown_var> Prepared();
// A relation named name (for the parameters it drives).
ZOTIJubRelation_var MakeRelation(const ZOTUnicodeString& name);
// No publications, nothing prepared (when a model ends, and in tests).
void ResetForTests();
}  // namespace ZOTProductStructure
