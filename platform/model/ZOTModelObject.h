// The host's product structure, as far as the engine meets it.
//
//   ZOTModelObject      a named host object of a type (on ZOTJubHostInstance): its children in a
//                       fixed order (ZOTIChildrenAccess, and their visit), one father (GetOwner),
//                       and, when marked as geometry, the 3D face "ZOTI3DGeoVisu" of the kind
//                       "GeometricalElement"
//   ZOTModelStoredList  the list an object stores as a List attribute: a list parameter of the
//                       platform that is not volatile, a feature the host stores
//                       ("ZOTISpecObject"), known to users by its display name (ZOTIAlias)
//   ZOTModel            the objects of one model, found by name; "Object\Attribute" names the
//                       stored list of an object's attribute. When the model ends, the values of
//                       its objects' attributes go (stored lists are emptied), so that objects
//                       and lists that hold each other are freed with it
//
// A father holds its children; a child knows its father weakly. The interfaces asked for by
// name are registered when the first model object is made.
#pragma once

#include "ZOTIChildrenAccess.h"
#include "ZOTIHostFeatures.h"
#include "ZOTJubHostInstance.h"
#include "ZOTWeakRef.h"

#include <map>
#include <string>
#include <vector>

class ZOTModelStoredList : public ZOTJubParmList, public ZOTISpecObject, public ZOTIAlias {
  ZOT_DECLARE_CLASS(ZOTModelStoredList);
  ZOTModelStoredList(const ZOTUnicodeString& name, const ZOTUnicodeString& displayName,
                     const ZOTIJubType_var& type = nullptr);
  ZOTUnicodeString GetAlias() override { return displayName_; }

protected:
  ~ZOTModelStoredList() override = default;

private:
  ZOTUnicodeString displayName_;
};

class ZOTModelObject : public ZOTJubHostInstance, public ZOTIChildrenAccess {
  ZOT_DECLARE_CLASS(ZOTModelObject);
  // The attributes the type describes; a List attribute is a stored list.
  ZOTModelObject(const ZOTUnicodeString& name, const ZOTIType_var& type, bool geometry = false);

  bool IsGeometry() const { return geometry_; }

  // ZOTIInstance: the father.
  ZOTIInstance_var GetOwner() override;
  // ZOTIChildrenAccess: a child that already has a father is refused (E_FAIL).
  HRESULT VisitComponents(const ZOTIVisitor_var& visitor, int recursive) override;
  HRESULT AddComponent(const ZOTBaseUnknown_var& component) override;
  HRESULT RemoveComponent(const ZOTBaseUnknown_var& component) override;
  ZOTJub::Boolean AllowAppend() override { return ZOTJub::True; }

  const std::vector<ZOTBaseUnknown_var>& Children() const { return children_; }

protected:
  ~ZOTModelObject() override;

private:
  friend class ZOTModel;
  bool geometry_;
  ZOTBaseUnknown_WR father_;
  std::vector<ZOTBaseUnknown_var> children_;
};
using ZOTModelObject_var = ZOTVar<ZOTModelObject>;

class ZOTModel {
public:
  ZOTModel() = default;
  ~ZOTModel();
  ZOTModel(const ZOTModel&) = delete;
  ZOTModel& operator=(const ZOTModel&) = delete;

  // Keeps object under its name (an object of that name already kept: false, nothing kept).
  bool Keep(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name);
  // The object of that name; "Object\Attribute": the stored list of that attribute. Null when
  // there is none.
  ZOTBaseUnknown_var Find(const ZOTUnicodeString& name) const;
  // The objects in the order they were kept.
  const std::vector<ZOTBaseUnknown_var>& Objects() const { return order_; }

private:
  std::map<std::string, ZOTBaseUnknown_var> byName_;
  std::vector<ZOTBaseUnknown_var> order_;
};

// Registers the model's interface names and rows (once per process; model objects do it).
void ZOTModelRegisterRows();
