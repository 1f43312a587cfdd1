// The product structure of the host: references, instances, representations, parts,
// publications, the product services of the type dictionary and the model services.
#include "ZOTProductStructure.h"

#include "ZOTIAttributesDescription.h"
#include "ZOTIJubModelServices.h"
#include "ZOTITypeDictionary.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubTypeDictionary.h"
#include "ZOTParmDictionary.h"
#include "ZOTTie.h"

#include <algorithm>
#include <mutex>
#include <set>

// Holds the product structure in memory: references contain instances, an instance leads to the
// reference it instantiates, and representation instances do the same for representations. Walks
// go through the virtual Components(), which puts such a target ahead of an object's own
// components. Publications and prepared objects live in one process-wide State(), filled by
// Publish and Prepare and emptied by ResetForTests. Constructors register the interface rows,
// while Install adds the model services and the types "ObjectPath" and "Pellucine", the latter
// creating representations under a reference.
ZOT_DEFINE_CLASS(ZOTModelPLMObject, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTModel")
ZOT_DEFINE_CLASS(IpxMemVYXReference, ZOTMetaClass::Implementation, ZOTModelPLMObject::MetaObject(), "ZOTNull", "ZOTModel")
ZOT_DEFINE_CLASS(IpxMemVYXInstance, ZOTMetaClass::Implementation, ZOTModelPLMObject::MetaObject(), "ZOTNull", "ZOTModel")
ZOT_DEFINE_CLASS(IpxMemVYXRepInstance, ZOTMetaClass::Implementation, ZOTModelPLMObject::MetaObject(), "ZOTNull",
                 "ZOTModel")
ZOT_DEFINE_CLASS(IpxMemVYXRepReference, ZOTMetaClass::Implementation, ZOTModelPLMObject::MetaObject(), "ZOTNull",
                 "ZOTModel")
ZOT_DEFINE_CLASS(MechanicalPart, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTModel")
ZOT_DEFINE_CLASS(ZOTModelPartParm, ZOTMetaClass::Implementation, ZOTJubParm::MetaObject(), "ZOTNull", "ZOTModel")

namespace {

// Handles are compared through their implementation, since one object can be held through several
// interfaces.
const ZOTBaseUnknown* ImplOf(const ZOTBaseUnknown_var& object) { return object ? object->GetImpl(0) : nullptr; }

// Visits the components of object at every depth below it.
void VisitBelow(const ZOTBaseUnknown_var& object, const ZOTIVisitor_var& visitor) {
  // ZOTIChildrenAccess is preferred and ZOTIJubVisitable is the fallback; an object with neither
  // counts as a leaf.
  if (const ZOTIChildrenAccess_var children(object); children) children->VisitComponents(visitor, 1);
  else if (const ZOTIJubVisitable_var visitable(object); visitable) visitable->VisitChildren(visitor, ZOTIJubVisitable::EveryDepth);
}

// Whether target is object or lies below it (components, instantiated references).
bool Reaches(const ZOTBaseUnknown_var& object, const ZOTBaseUnknown* target, std::set<const ZOTBaseUnknown*>& seen) {
  const ZOTBaseUnknown* impl = ImplOf(object);
  // The seen set ends the search on objects met before, so a reference shared by several instances
  // is searched once.
  if (!impl || !seen.insert(impl).second) return false;
  if (impl == target) return true;
  const ZOTModelPLMObject* plm = ZOTDynamicCast<const ZOTModelPLMObject>(impl);
  // The descent goes through ZOTModelPLMObject alone; another object can be the target but is not
  // searched below.
  if (!plm) return false;
  for (const ZOTBaseUnknown_var& component : plm->Components())
    if (Reaches(component, target, seen)) return true;
  return false;
}

// ---- the parameter container of a representation --------------------------------------------

class ZOTModelParmContainer : public ZOTIParmPublisher, public ZOTIChildrenAccess, public ZOTIJubVisitable {
public:
  // The container has no name of its own to strip, so the full name is already the relative one.
  ZOTUnicodeString RelativeName(const ZOTUnicodeString& fullName) const override { return fullName; }
  // The depth does not matter: the parameters are all on one level.
  HRESULT VisitChildren(const ZOTIJubVisitor_var& visitor, int) override { return VisitComponents(visitor, 0); }
  HRESULT VisitComponents(const ZOTIVisitor_var& visitor, int) override {
    if (!visitor) return S_OK;
    // Iterating over a copy lets the visitor add or remove parameters during the walk.
    const std::vector<ZOTIJubParm_var> parameters = parameters_;
    for (const ZOTIJubParm_var& parm : parameters)
      if (FAILED(visitor->Visit(ZOTBaseUnknown_var(parm)))) break;
    return S_OK;
  }
  // Keeps a parameter: from now on it is stored, not volatile.
  HRESULT AddComponent(const ZOTBaseUnknown_var& component) override {
    const ZOTIJubParm_var parm(component);
    // Null and objects that are not parameters both end up here as a null handle.
    if (!parm) return E_FAIL;
    // The volatile flag is set on the ZOTJubParm implementation; a parameter implemented otherwise
    // is kept as it is.
    if (ZOTJubParm* impl = ZOTDynamicCast<ZOTJubParm>(parm->GetImpl(0))) impl->SetVolatile(false);
    parameters_.push_back(parm);
    return S_OK;
  }
  HRESULT RemoveComponent(const ZOTBaseUnknown_var& component) override {
    // The component may come in through another interface than the stored one, hence the
    // comparison by implementation.
    auto it = std::find_if(parameters_.begin(), parameters_.end(),
                           [&](const ZOTIJubParm_var& p) { return ImplOf(ZOTBaseUnknown_var(p)) == ImplOf(component); });
    if (it == parameters_.end()) return E_FAIL;
    parameters_.erase(it);
    return S_OK;
  }
  ZOTJub::Boolean AllowAppend() override { return ZOTJub::True; }

protected:
  ~ZOTModelParmContainer() override = default;

private:
  std::vector<ZOTIJubParm_var> parameters_;
};

class ZOTModelRelation : public ZOTIJubRelation {
public:
  explicit ZOTModelRelation(const ZOTUnicodeString& name) : name_(name) {}
  ZOTUnicodeString Name() const override { return name_; }

protected:
  ~ZOTModelRelation() override = default;

private:
  ZOTUnicodeString name_;
};

// ---- process-wide state ---------------------------------------------------------------------

struct Publication {
  // The context of the publication: FindPublication matches it together with the name, so two
  // references can publish the same name.
  ZOTBaseUnknown_var reference;
  ZOTUnicodeString name;
  ZOTBaseUnknown_var object;
};

struct Structure {
  std::vector<Publication> publications;
  // Objects given to Prepare, once each and in the order of their first call.
  std::vector<ZOTBaseUnknown_var> prepared;
};
Structure& State() {
  static Structure state;
  return state;
}

// A publication is an object of its own: the entry it stands for.
class ZOTModelPublication : public ZOTIAlias {
public:
  explicit ZOTModelPublication(std::size_t index) : index_(index) {}
  // The name is read from the shared entry at each call; the publication object itself stores
  // nothing but the index.
  ZOTUnicodeString GetAlias() override { return State().publications[index_].name; }
  std::size_t Index() const { return index_; }

protected:
  ~ZOTModelPublication() override = default;

private:
  std::size_t index_;
};

// The optional product services, answered by the type dictionary.
template <class T>
class TIEZOTIWibProductOptional : public ZOTTie<ZOTIWibProductOptional, T> {
public:
  using ZOTTie<ZOTIWibProductOptional, T>::ZOTTie;
  int IsAvailable() override { return 1; }
  HRESULT Prepare(const ZOTBaseUnknown_var& object, int) override {
    if (!object) return E_FAIL;
    std::vector<ZOTBaseUnknown_var>& prepared = State().prepared;
    // Preparing an object again succeeds without adding it a second time.
    for (const ZOTBaseUnknown_var& known : prepared)
      if (ImplOf(known) == ImplOf(object)) return S_OK;
    // The implementation is stored rather than the interface passed in; the cast undoes the const
    // that ImplOf adds.
    prepared.emplace_back(ImplOf(object) ? const_cast<ZOTBaseUnknown*>(ImplOf(object)) : nullptr);
    return S_OK;
  }
  HRESULT FindPublication(const ZOTBaseUnknown_var& context, const ZOTUnicodeString& name,
                          ZOTBaseUnknown_var& publication) override {
    // Cleared first, so that a failed search does not leave the caller with an earlier result.
    publication = nullptr;
    const std::vector<Publication>& publications = State().publications;
    // The search runs in publishing order, and the first entry matching both context and name is
    // returned.
    for (std::size_t i = 0; i < publications.size(); ++i) {
      if (ImplOf(publications[i].reference) != ImplOf(context) || publications[i].name != name) continue;
      // The new object carries the position of the entry, which GetPublishedObject uses to get
      // back to it.
      publication = ZOTMakeNew<ZOTModelPublication>(i);
      return S_OK;
    }
    return E_FAIL;
  }
  HRESULT GetPublishedObject(const ZOTBaseUnknown_var& publication, ZOTBaseUnknown_var& object) override {
    object = nullptr;
    const ZOTModelPublication* p = publication ? ZOTDynamicCast<ZOTModelPublication>(publication->GetImpl(0)) : nullptr;
    // A publication of another class gives a null p. The range check is needed because
    // ResetForTests can empty the list while a publication object is still held.
    if (!p || p->Index() >= State().publications.size()) return E_FAIL;
    object = State().publications[p->Index()].object;
    return S_OK;
  }
};
// Defines the creation function that RegisterRows binds to the type dictionary's class.
ZOT_DEFINE_CREATE_TIE(ZOTIWibProductOptional, ZOTJubTypeDictionary, TIEZOTIWibProductOptional<ZOTJubTypeDictionary>)

// The model services: a representation's parameter container.
class ZOTModelServices : public ZOTIJubModelServices {
public:
  HRESULT GetParmPublisher(const ZOTBaseUnknown_var& object, int, int create, ZOTIParmPublisher_var& publisher) override {
    publisher = nullptr;
    // Representations are the one kind of object served; a reference, an instance or a part gets
    // E_FAIL.
    IpxMemVYXRepReference* rep = object ? ZOTDynamicCast<IpxMemVYXRepReference>(object->GetImpl(0)) : nullptr;
    if (!rep) return E_FAIL;
    (void)create;   // a representation's container is made on demand
    // Container() returns the same container at each call, so parameters added through one
    // publisher are seen through the next.
    publisher = rep->Container();
    return publisher ? S_OK : E_FAIL;
  }

protected:
  ~ZOTModelServices() override = default;
};

// "ZOTPLMLinkable": the part behind a part's parameter.
class ZOTModelLinkable : public ZOTIPLMLinkable {
  ZOT_DECLARE_CLASS(ZOTModelLinkable);
  HRESULT MapToObject(const ZOTBaseUnknown_var& linkable, ZOTBaseUnknown_var& object) override {
    const ZOTILinkableObject_var link(linkable);
    // An object without ZOTILinkableObject and a link that leads nowhere give the same answer:
    // null and E_FAIL.
    object = link ? link->GetLinkedObject() : nullptr;
    return object ? S_OK : E_FAIL;
  }

protected:
  ~ZOTModelLinkable() override = default;
};

// Registered under "ZOTPLMLinkable", so that this class can be created by name.
ZOTBaseUnknown* CreateLinkable() { return new ZOTModelLinkable(); }
ZOT_DEFINE_CREATE_BOA(ZOTIPLMLinkable, ZOTModelLinkable)
// A reference answers its navigation interface to a query by name too.
ZOT_DEFINE_CREATE_BOA(ZOTIPLMNavReference, IpxMemVYXReference)

// The type "Pellucine": under a reference, a technological representation and its instance.
HRESULT InstantiatePellucine(const ZOTIJubObject_var& father, const ZOTUnicodeString& name, ZOTIJubObject_var& object) {
  // Stays null on every failing path below.
  object = nullptr;
  // The father must be a reference; a part or an instance is refused.
  IpxMemVYXReference* reference = father ? ZOTDynamicCast<IpxMemVYXReference>(father->GetImpl(0)) : nullptr;
  if (!reference) return E_FAIL;
  // Without a name, a reference "Wheel" gets the representation "Wheel_Specification" and its
  // instance "Wheel_Specification.1".
  const ZOTUnicodeString repName = name.IsEmpty() ? reference->Name() + "_Specification" : name;
  const ZOTVar<IpxMemVYXRepReference> rep = ZOTMakeNew<IpxMemVYXRepReference>(repName, "Pellucine", "Specification");
  const ZOTVar<IpxMemVYXRepInstance> instance =
      ZOTMakeNew<IpxMemVYXRepInstance>(repName + ".1", ZOTBaseUnknown_var(rep.get()));
  // The instance is what the reference holds; the representation hangs below it. When the adding
  // is refused, neither is handed out.
  if (FAILED(reference->AddComponent(ZOTBaseUnknown_var(instance.get())))) return E_FAIL;
  // The caller receives the representation, not the instance that places it.
  object = ZOTIJubObject_var(rep.get());
  return S_OK;
}

void RegisterRows() {
  static std::once_flag once;
  // Reached from the constructors and from Install, whichever comes first; later calls do nothing.
  std::call_once(once, [] {
    ZOTFillDictionary::RegisterInterface(IID_ZOTIWibProductOptional, "ZOTIWibProductOptional");
    ZOTFillDictionary::RegisterInterface(IID_ZOTIPLMNavReference, "ZOTIPLMNavReference");
    ZOTFillDictionary::RegisterInterface(IID_ZOTIPLMLinkable, "ZOTIPLMLinkable");
    ZOTFillDictionary::RegisterRow(ZOTJubTypeDictionary::MetaObject(), IID_ZOTIWibProductOptional,
                                   CreateTIEZOTIWibProductOptionalZOTJubTypeDictionary, ZOTFillDictionary::TIE);
    ZOTFillDictionary::RegisterRow(ZOTModelLinkable::MetaObject(), IID_ZOTIPLMLinkable,
                                   CreateBOAZOTIPLMLinkableZOTModelLinkable, ZOTFillDictionary::BOA);
    ZOTFillDictionary::RegisterRow(IpxMemVYXReference::MetaObject(), IID_ZOTIPLMNavReference,
                                   CreateBOAZOTIPLMNavReferenceIpxMemVYXReference, ZOTFillDictionary::BOA);
    ZOTFillDictionary::RegisterFunctionCreation("ZOTPLMLinkable", CreateLinkable);
  });
}

}  // namespace

ZOT_DEFINE_CLASS(ZOTModelLinkable, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTModel")

// ---- objects --------------------------------------------------------------------------------

ZOTModelPLMObject::ZOTModelPLMObject(const ZOTUnicodeString& name, const ZOTUnicodeString& kind)
    : name_(name), kind_(kind) {
  // Done in the base constructor, so the rows are there before any derived object is complete.
  RegisterRows();
}

HRESULT ZOTModelPLMObject::VisitComponents(const ZOTIVisitor_var& visitor, int recursive) {
  if (!visitor) return S_OK;
  // The virtual call gives the order of the derived class, and the returned copy stays fixed while
  // visitors change the structure.
  const std::vector<ZOTBaseUnknown_var> components = Components();
  // This level is visited in full before any deeper one. A failing visit here also skips the
  // deeper pass, and the caller still gets S_OK.
  for (const ZOTBaseUnknown_var& component : components)
    if (FAILED(visitor->Visit(component))) return S_OK;
  if (recursive)
    for (const ZOTBaseUnknown_var& component : components) VisitBelow(component, visitor);
  return S_OK;
}

HRESULT ZOTModelPLMObject::AddComponent(const ZOTBaseUnknown_var& component) {
  if (!component) return E_FAIL;
  // An object is held at most once, whichever interface it comes in through.
  for (const ZOTBaseUnknown_var& held : components_)
    if (ImplOf(held) == ImplOf(component)) return E_FAIL;
  // A component below which this object lies would make the structure a cycle.
  std::set<const ZOTBaseUnknown*> seen;
  // The test includes the component itself and goes through instances to their references: adding
  // to a reference R an instance of R, or R itself, is refused.
  if (Reaches(component, GetImpl(0), seen)) return E_FAIL;
  components_.emplace_back(const_cast<ZOTBaseUnknown*>(ImplOf(component)));
  // A component that is no ZOTModelPLMObject is held without a link back.
  if (ZOTModelPLMObject* held = ZOTDynamicCast<ZOTModelPLMObject>(component->GetImpl(0)))
    held->aggregator_ = GetImpl(0);
  return S_OK;
}

HRESULT ZOTModelPLMObject::RemoveComponent(const ZOTBaseUnknown_var& component) {
  for (auto it = components_.begin(); it != components_.end(); ++it) {
    if (ImplOf(*it) != ImplOf(component)) continue;
    components_.erase(it);
    return S_OK;
  }
  return E_FAIL;
}

IpxMemVYXReference::IpxMemVYXReference(const ZOTUnicodeString& name) : ZOTModelPLMObject(name, "reference") {}

std::vector<ZOTBaseUnknown_var> IpxMemVYXReference::Components() const {
  // Representation instances come last, otherwise the adding order is kept: components added as
  // rep1, inst1, rep2, inst2 are returned as inst1, inst2, rep1, rep2.
  std::vector<ZOTBaseUnknown_var> ordered;
  for (const ZOTBaseUnknown_var& c : components_)
    if (!ZOTIPLMNavRepInstance_var(c)) ordered.push_back(c);
  for (const ZOTBaseUnknown_var& c : components_)
    if (ZOTIPLMNavRepInstance_var(c)) ordered.push_back(c);
  return ordered;
}

HRESULT IpxMemVYXReference::ListRepInstances(ZOTListValZOTBaseUnknown_var& instances, int, int) {
  // Results are appended, so entries already in the caller's list stay; the two numbers are
  // ignored.
  for (const ZOTBaseUnknown_var& c : components_)
    if (ZOTIPLMNavRepInstance_var(c)) instances.Append(c);
  return S_OK;
}

// The objects behind weak references that are still alive, in order.
static HRESULT AppendAlive(const std::vector<ZOTBaseUnknown_WR>& weak, ZOTListValZOTBaseUnknown_var& list) {
  // Lock gives a real handle or null, so an object that is gone is left out of the list.
  for (const ZOTBaseUnknown_WR& w : weak)
    if (ZOTBaseUnknown_var alive = w.Lock(); alive) list.Append(alive);
  return S_OK;
}

HRESULT IpxMemVYXReference::ListInstances(ZOTListValZOTBaseUnknown_var& instances) {
  return AppendAlive(instances_, instances);
}

// The entities below a reference at every level: each component, and below an instance what
// its reference holds (a reference instantiated twice is listed once).
static void AppendBelow(const IpxMemVYXReference* reference, ZOTListValZOTBaseUnknown_var& children,
                        std::set<const ZOTBaseUnknown*>& seen) {
  // The set holds references, not components: two instances of one reference are both listed, but
  // what lies below it is listed once. This also ends the recursion.
  if (!seen.insert(reference).second) return;
  for (const ZOTBaseUnknown_var& c : reference->Components()) {
    children.Append(c);
    const ZOTIPLMNavInstance_var instance(c);
    // The reference behind an instance is not appended itself; it is just the way down to the next
    // level.
    const ZOTBaseUnknown_var of = instance ? instance->GetReferenceInstanceOf() : nullptr;
    if (const IpxMemVYXReference* below = of ? ZOTDynamicCast<IpxMemVYXReference>(of->GetImpl(0)) : nullptr)
      AppendBelow(below, children, seen);
  }
}

HRESULT IpxMemVYXReference::ListChildren(ZOTListValZOTBaseUnknown_var& children, int, int) {
  // A fresh set per call: one listing does not shorten the next.
  std::set<const ZOTBaseUnknown*> seen;
  AppendBelow(this, children, seen);
  return S_OK;
}

HRESULT IpxMemVYXRepReference::ListRepInstances(ZOTListValZOTBaseUnknown_var& instances) {
  return AppendAlive(instances_, instances);
}

IpxMemVYXInstance::IpxMemVYXInstance(const ZOTUnicodeString& name, const ZOTBaseUnknown_var& reference)
    : ZOTModelPLMObject(name, "instance") {
  // Goes through the setter, so that the reference learns of its new instance.
  SetReferenceInstanceOf(reference);
}

void IpxMemVYXInstance::SetReferenceInstanceOf(const ZOTBaseUnknown_var& reference) {
  // An object of another class is kept as well, but there is no IpxMemVYXReference to tell of the
  // instance.
  reference_ = reference;
  if (IpxMemVYXReference* of = reference ? ZOTDynamicCast<IpxMemVYXReference>(reference->GetImpl(0)) : nullptr)
    of->AddInstance(GetImpl(0));
}

std::vector<ZOTBaseUnknown_var> IpxMemVYXInstance::Components() const {
  std::vector<ZOTBaseUnknown_var> ordered;
  // The instantiated reference comes first, which lets visits and the cycle test pass through the
  // instance. When it is null, no empty entry is returned.
  if (reference_) ordered.push_back(reference_);
  ordered.insert(ordered.end(), components_.begin(), components_.end());
  return ordered;
}

IpxMemVYXRepInstance::IpxMemVYXRepInstance(const ZOTUnicodeString& name, const ZOTBaseUnknown_var& representation)
    : ZOTModelPLMObject(name, "repInstance") {
  SetRepReferenceInstanceOf(representation);
}

void IpxMemVYXRepInstance::SetRepReferenceInstanceOf(const ZOTBaseUnknown_var& representation) {
  // The representation is told of its instance in the same way as a reference is, through
  // AddRepInstance.
  representation_ = representation;
  if (IpxMemVYXRepReference* of =
          representation ? ZOTDynamicCast<IpxMemVYXRepReference>(representation->GetImpl(0)) : nullptr)
    of->AddRepInstance(GetImpl(0));
}

std::vector<ZOTBaseUnknown_var> IpxMemVYXRepInstance::Components() const {
  std::vector<ZOTBaseUnknown_var> ordered;
  // As for an instance: the target first, then the object's own components.
  if (representation_) ordered.push_back(representation_);
  ordered.insert(ordered.end(), components_.begin(), components_.end());
  return ordered;
}

IpxMemVYXRepReference::IpxMemVYXRepReference(const ZOTUnicodeString& name, const ZOTUnicodeString& discipline,
                                             const ZOTUnicodeString& nature, const ZOTUnicodeString& usage)
    : ZOTModelPLMObject(name, "repReference") {
  // These names are the ones GetValue and SetValue can find; SetValue adds no others.
  const std::pair<const char*, ZOTUnicodeString> values[] = {
      {"V_discipline", discipline}, {"V_nature", nature}, {"V_usage", usage}};
  for (const auto& [attribute, text] : values) {
    // Each text becomes a string parameter, so GetValue can hand it out as a value.
    const ZOTIJubParm_var parm(ZOTMakeNew<ZOTJubParm>(ZOTParmDictionary::StringType, ZOTUnicodeString(attribute)).get());
    parm->Valuate(text);
    attributes_.emplace(attribute, parm);
  }
}

ZOTIValue_var IpxMemVYXRepReference::GetValue(const ZOTUnicodeString& name) {
  auto found = attributes_.find(name.ConvertToUTF8());
  // An unknown name gives null, not an empty value.
  return found == attributes_.end() ? nullptr : ZOTIValue_var(found->second);
}

HRESULT IpxMemVYXRepReference::SetValue(const ZOTUnicodeString& name, const ZOTIValue_var& value) {
  auto found = attributes_.find(name.ConvertToUTF8());
  if (found == attributes_.end() || !value) return E_FAIL;
  // The value is taken over as text into the existing parameter, whatever its own type.
  found->second->Valuate(value->AsString());
  return S_OK;
}

ZOTBaseUnknown_var IpxMemVYXRepReference::Container() {
  // Made at the first request and kept, since the parameters added to it are stored there.
  if (!container_) container_ = ZOTMakeNew<ZOTModelParmContainer>();
  return container_;
}

MechanicalPart::MechanicalPart(const ZOTUnicodeString& name) : name_(name) { RegisterRows(); }

ZOTUnicodeString MechanicalPart::RelativeName(const ZOTUnicodeString& fullName) const {
  // The separator belongs to the prefix: for a part "Part1", "Part1\Length" becomes "Length",
  // while "Part10\Length" comes back unchanged.
  const ZOTUnicodeString prefix = name_ + "\\";
  return fullName.Left(prefix.Length()) == prefix ? fullName.SubString(prefix.Length(), fullName.Length()) : fullName;
}

HRESULT MechanicalPart::VisitChildren(const ZOTIJubVisitor_var& visitor, int depth) {
  if (!visitor) return S_OK;
  // Both lists are copied before the first visit, so the visitor can add parameters or features to
  // the part.
  const std::vector<ZOTIJubParm_var> parameters = parameters_;
  const std::vector<ZOTBaseUnknown_var> features = features_;
  // Parameters come before features, and a failing visit in either loop ends the walk with S_OK.
  for (const ZOTIJubParm_var& parm : parameters)
    if (FAILED(visitor->Visit(ZOTBaseUnknown_var(parm)))) return S_OK;
  for (const ZOTBaseUnknown_var& feature : features)
    if (FAILED(visitor->Visit(feature))) return S_OK;
  // At depth 0 the walk stops at the features; every other depth goes all the way down.
  if (depth != 0)
    for (const ZOTBaseUnknown_var& feature : features) VisitBelow(feature, visitor);
  return S_OK;
}

HRESULT MechanicalPart::Solve() {
  upToDate_ = true;
  return S_OK;
}

ZOTIJubParm_var MechanicalPart::AddParameter(const ZOTIJubType_var& type, const ZOTUnicodeString& name) {
  // The part passes itself along, which gives the parameter its way back to the part.
  const ZOTIJubParm_var parm(ZOTMakeNew<ZOTModelPartParm>(type, name, this).get());
  parameters_.push_back(parm);
  return parm;
}

void MechanicalPart::AddFeature(const ZOTBaseUnknown_var& feature) {
  // Null is dropped here, so the visits can rely on real features.
  if (feature) features_.push_back(feature);
}

ZOTModelPartParm::ZOTModelPartParm(const ZOTIJubType_var& type, const ZOTUnicodeString& name, MechanicalPart* part)
    : ZOTJubParm(type, name), part_(part) {
  // A part's parameter is stored from the start, like those added to a representation's container.
  SetVolatile(false);
}

// ---- process-wide services --------------------------------------------------------------------

void ZOTProductStructure::Install() {
  RegisterRows();
  // Model services the host has already set are left in place.
  if (!ZOTJubGlobalFunctions::GetModelServices())
    ZOTJubGlobalFunctions::SetModelServices(ZOTBaseUnknown_var(ZOTMakeNew<ZOTModelServices>().get()));
  const ZOTITypeDictionary_var dictionary = ZOTGlobalFunctions::GetTypeDictionary();
  ZOTIType_var type;
  // Without a type dictionary the model services are installed all the same, but no types are
  // created.
  if (!dictionary) return;
  // The type of the objects a path walks through, when they are shown as instances.
  if (FAILED(dictionary->FindType("ObjectPath", type)))
    dictionary->CreateType("ObjectPath", "ObjectPath", ZOTIType_var(ZOTParmDictionary::FeatureType), type,
                           ZOTBaseUnknown_var(ZOTMakeNew<ZOTJubAttributeInfosList>().get()), nullptr);
  // A type that exists is not created again, so Install can be called repeatedly.
  if (SUCCEEDED(dictionary->FindType("Pellucine", type))) return;
  // InstantiatePellucine is handed over as the function that makes objects of this type.
  dictionary->CreateType("Pellucine", "Pellucine", ZOTIType_var(ZOTParmDictionary::FeatureType), type,
                         ZOTBaseUnknown_var(ZOTMakeNew<ZOTJubAttributeInfosList>().get()), InstantiatePellucine);
  // Its objects live in the product structure.
  if (ZOTJubTypeImpl* impl = ZOTJubAsTypeImpl(type.get())) impl->SetLocation(1);
}

void ZOTProductStructure::Publish(const ZOTBaseUnknown_var& reference, const ZOTUnicodeString& name,
                                  const ZOTBaseUnknown_var& object) {
  // The entry's position becomes the index a publication object carries, so entries are added at
  // the end.
  State().publications.push_back({reference, name, object});
}

// Returns a copy: later Prepare calls do not show in it.
std::vector<ZOTBaseUnknown_var> ZOTProductStructure::Prepared() { return State().prepared; }

ZOTIJubRelation_var ZOTProductStructure::MakeRelation(const ZOTUnicodeString& name) {
  return ZOTIJubRelation_var(ZOTMakeNew<ZOTModelRelation>(name).get());
}

void ZOTProductStructure::ResetForTests() {
  // Clearing also lets go of the objects that the entries hold.
  State().publications.clear();
  State().prepared.clear();
}
