// The product structure of the host: objects, their children and father, stored lists.
#include "ZOTModelObject.h"

#include "ZOTProductStructure.h"
#include "ZOTTie.h"

#include <mutex>

// Builds the host's object tree and the model that names its objects. A father holds its children
// by handle while a child keeps a weak link back, and both ends are kept in step by AddComponent,
// RemoveComponent and the destructor. Constructors register the dictionary rows, so these exist
// before an object can be asked for an interface. ZOTModel finds objects by name and unsets their
// attribute values when it ends.
ZOT_DEFINE_CLASS(ZOTModelStoredList, ZOTMetaClass::Implementation, ZOTJubParmList::MetaObject(), "ZOTNull", "ZOTModel")
ZOT_DEFINE_CLASS(ZOTModelObject, ZOTMetaClass::Implementation, ZOTJubHostInstance::MetaObject(), "ZOTNull", "ZOTModel")

namespace {

template <class T>
class TIEZOTI3DGeoVisu : public ZOTTie<ZOTI3DGeoVisu, T> {
public:
  using ZOTTie<ZOTI3DGeoVisu, T>::ZOTTie;
  ZOTUnicodeString GetKind() override { return "GeometricalElement"; }
};

// Only an object marked as geometry is shown in 3D.
ZOTBaseUnknown* CreateTIEZOTI3DGeoVisuZOTModelObject(ZOTBaseUnknown* component, ZOTBaseUnknown* impl, void** out) {
  // The row is registered for the whole class, so the geometry mark has to be checked per object,
  // at the time the interface is asked for.
  const ZOTModelObject* object = ZOTDynamicCast<ZOTModelObject>(impl);
  if (!object || !object->IsGeometry()) return nullptr;
  return ZOTCreateTIE<ZOTI3DGeoVisu, ZOTModelObject, TIEZOTI3DGeoVisu<ZOTModelObject>>(component, impl, out);
}

ZOT_DEFINE_CREATE_BOA(ZOTISpecObject, ZOTModelStoredList)
ZOT_DEFINE_CREATE_BOA(ZOTIAlias, ZOTModelStoredList)
ZOT_DEFINE_CREATE_BOA(ZOTIChildrenAccess, ZOTModelObject)

// A List attribute is a list the object stores, named for users by the attribute's display name.
ZOTIJubParm_var MakeAttribute(const ZOTAttributeInfos& infos) {
  // Null tells the caller that no stored list is made for this attribute.
  if (!infos.type || infos.type->ValueKind() != ZOTJubValueKind::List) return nullptr;
  const ZOTUnicodeString display = infos.displayName.IsEmpty() ? infos.name : infos.displayName;
  return ZOTIJubParm_var(static_cast<ZOTIJubParm*>(ZOTMakeNew<ZOTModelStoredList>(infos.name, display, infos.type).get()));
}

// Two handles on one object may be different interfaces; comparing implementations tells whether
// the object is the same.
ZOTBaseUnknown* ImplOf(const ZOTBaseUnknown_var& object) { return object ? object->GetImpl(0) : nullptr; }

}  // namespace

void ZOTModelRegisterRows() {
  static std::once_flag once;
  // Every object and stored list calls this from its constructor; the once flag keeps the rows
  // from being registered again.
  std::call_once(once, [] {
    ZOTFillDictionary::RegisterInterface(IID_ZOTISpecObject, "ZOTISpecObject");
    ZOTFillDictionary::RegisterInterface(IID_ZOTI3DGeoVisu, "ZOTI3DGeoVisu");
    ZOTFillDictionary::RegisterInterface(IID_ZOTIAlias, "ZOTIAlias");
    ZOTFillDictionary::RegisterInterface(IID_ZOTIChildrenAccess, "ZOTIChildrenAccess");
    ZOTFillDictionary::RegisterRow(ZOTModelStoredList::MetaObject(), IID_ZOTISpecObject,
                                   CreateBOAZOTISpecObjectZOTModelStoredList, ZOTFillDictionary::BOA);
    ZOTFillDictionary::RegisterRow(ZOTModelStoredList::MetaObject(), IID_ZOTIAlias, CreateBOAZOTIAliasZOTModelStoredList,
                                   ZOTFillDictionary::BOA);
    ZOTFillDictionary::RegisterRow(ZOTModelObject::MetaObject(), IID_ZOTI3DGeoVisu, CreateTIEZOTI3DGeoVisuZOTModelObject,
                                   ZOTFillDictionary::TIE);
    ZOTFillDictionary::RegisterRow(ZOTModelObject::MetaObject(), IID_ZOTIChildrenAccess,
                                   CreateBOAZOTIChildrenAccessZOTModelObject, ZOTFillDictionary::BOA);
  });
}

// ---- stored lists -------------------------------------------------------------------------------

ZOTModelStoredList::ZOTModelStoredList(const ZOTUnicodeString& name, const ZOTUnicodeString& displayName,
                                       const ZOTIJubType_var& type)
    : ZOTJubParmList(name, type), displayName_(displayName) {
  SetVolatile(false);
  ZOTModelRegisterRows();
}

// ---- objects ------------------------------------------------------------------------------------

ZOTModelObject::ZOTModelObject(const ZOTUnicodeString& name, const ZOTIType_var& type, bool geometry)
    : ZOTJubHostInstance(name, type, MakeAttribute), geometry_(geometry) {
  ZOTModelRegisterRows();
}

ZOTModelObject::~ZOTModelObject() {
  // A child may outlive its father when someone else holds it. The comparison leaves alone a child
  // whose father is another object.
  for (const ZOTBaseUnknown_var& child : children_)
    if (ZOTModelObject* c = ZOTDynamicCast<ZOTModelObject>(ImplOf(child)); c && c->father_.Get() == this)
      c->father_ = nullptr;
}

// Null for a root, and also once the father is gone; AddComponent takes that as free to be
// adopted.
ZOTIInstance_var ZOTModelObject::GetOwner() { return ZOTIInstance_var(father_.Lock()); }

HRESULT ZOTModelObject::VisitComponents(const ZOTIVisitor_var& visitor, int recursive) {
  if (!visitor) return S_OK;
  // The walk runs on a copy, so a visitor may add or remove children meanwhile.
  const std::vector<ZOTBaseUnknown_var> children = children_;
  for (const ZOTBaseUnknown_var& child : children)
    if (FAILED(visitor->Visit(child))) return S_OK;
  // This level comes before the deeper ones: for A with children B and C, and D under B, the order
  // is B, C, D.
  if (recursive)
    for (const ZOTBaseUnknown_var& child : children)
      if (const ZOTIChildrenAccess_var grand(child); grand) grand->VisitComponents(visitor, recursive);
  return S_OK;
}

HRESULT ZOTModelObject::AddComponent(const ZOTBaseUnknown_var& component) {
  if (!ZOTIInstance_var(component)) return E_FAIL;
  // To move a child, remove it from its old father first.
  if (ZOTIInstance_var(component)->GetOwner()) return E_FAIL;
  // The owner test is not enough: a child that is no ZOTModelObject gets no father_ below, so a
  // second adding is caught here.
  for (const ZOTBaseUnknown_var& child : children_)
    if (ImplOf(child) == ImplOf(component)) return E_FAIL;
  children_.push_back(ZOTBaseUnknown_var(ImplOf(component)));
  if (ZOTModelObject* c = ZOTDynamicCast<ZOTModelObject>(ImplOf(component))) c->father_ = this;
  return S_OK;
}

HRESULT ZOTModelObject::RemoveComponent(const ZOTBaseUnknown_var& component) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (ImplOf(*it) != ImplOf(component)) continue;
    // Without this the child would still report an owner and could not be added elsewhere.
    if (ZOTModelObject* c = ZOTDynamicCast<ZOTModelObject>(ImplOf(component)); c && c->father_.Get() == this)
      c->father_ = nullptr;
    children_.erase(it);
    return S_OK;
  }
  return E_FAIL;
}

// ---- the model ----------------------------------------------------------------------------------

ZOTModel::~ZOTModel() {
  // The publications and prepared objects of the product structure go with the model.
  ZOTProductStructure::ResetForTests();
  // The handles in order_ and byName_ are released after this body, so the objects are still alive
  // while their values are unset.
  for (const ZOTBaseUnknown_var& object : order_) {
    if (const ZOTJubHostInstance* host = ZOTDynamicCast<ZOTJubHostInstance>(ImplOf(object))) {
      for (const ZOTIJubParm_var& attribute : host->Attributes()) attribute->Unset();
      continue;
    }
    // Any other instance: the attributes it lists.
    const ZOTIInstance_var instance(object);
    // Such an instance is reached through its interfaces alone: it must list its attributes, and
    // each value is then fetched by name.
    const ZOTIAttributesDescription_var description(object);
    ZOTListValZOTAttributeInfos attributes;
    if (!instance || !description || FAILED(description->List(&attributes, 0))) continue;
    for (const ZOTAttributeInfos& infos : attributes)
      if (const ZOTIJubParm_var value(instance->GetValue(infos.name)); value) value->Unset();
  }
}

bool ZOTModel::Keep(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name) {
  // The emplace is both the duplicate test and the insertion, so order_ grows exactly when byName_
  // does.
  if (!object || !byName_.emplace(name.ConvertToUTF8(), object).second) return false;
  order_.push_back(object);
  return true;
}

ZOTBaseUnknown_var ZOTModel::Find(const ZOTUnicodeString& name) const {
  const std::string text = name.ConvertToUTF8();
  // The whole text is tried first, so an object whose own name contains a backslash wins over the
  // attribute reading.
  if (auto found = byName_.find(text); found != byName_.end()) return found->second;
  // The last backslash splits: "Car\Wheel\Sizes" looks for the object "Car\Wheel" and its
  // attribute "Sizes".
  const std::size_t separator = text.rfind('\\');
  if (separator == std::string::npos) return nullptr;
  auto owner = byName_.find(text.substr(0, separator));
  if (owner == byName_.end()) return nullptr;
  const ZOTIInstance_var instance(owner->second);
  // A value that is not a list leaves this handle null, and so the result.
  const ZOTIList_var stored(instance ? instance->GetValue(ZOTUnicodeString(text.substr(separator + 1))) : nullptr);
  return ZOTBaseUnknown_var(stored);
}
