// The components of an object.
//
//   ZOTIVisitor         what a visit of components calls for each one (the model services'
//                       visitor: a failure ends the visit)
//   ZOTIChildrenAccess  an object that holds components in a fixed order: adding, removing and
//                       visiting them
#pragma once

#include "ZOTIJubModelServices.h"

class ZOTIChildrenAccess : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIChildrenAccess);
  // Hands each component, in order, to the visitor; recursive non-zero visits their components
  // too. A null visitor visits nothing.
  virtual HRESULT VisitComponents(const ZOTIVisitor_var& visitor, int recursive) = 0;
  virtual HRESULT AddComponent(const ZOTBaseUnknown_var& component) = 0;
  virtual HRESULT RemoveComponent(const ZOTBaseUnknown_var& component) = 0;
  // Whether components may be added.
  virtual ZOTJub::Boolean AllowAppend() = 0;
};
ZOT_DEFINE_IID(ZOTIChildrenAccess, 0x5a4f5445, 0x0500, 0x0000, 0, 0, 0, 0, 0, 0, 0, 1)
using ZOTIChildrenAccess_var = ZOTVar<ZOTIChildrenAccess>;
