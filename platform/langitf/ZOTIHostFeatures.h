// Host interfaces that the engine asks for by name, through the object modeler's registry of
// interface names (ZOTQueryInterfaceByName): a host that has no such features registers no such
// name, and then no object answers them.
//
//   "ZOTISpecObject"   a feature that the host stores with its document (a persistent feature)
//   "ZOTI3DGeoVisu"    an object the host shows in 3D; it tells the kind of element it is
//                      ("GeometricalElement" for a geometrical element)
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTUnicodeString.h"

class ZOTISpecObject : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTISpecObject);
};
ZOT_DEFINE_IID(ZOTISpecObject, 0x5a4f5445, 0x0500, 0x0000, 0, 0, 0, 0, 0, 0, 0, 6)
using ZOTISpecObject_var = ZOTVar<ZOTISpecObject>;

class ZOTI3DGeoVisu : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTI3DGeoVisu);
  virtual ZOTUnicodeString GetKind() = 0;
};
ZOT_DEFINE_IID(ZOTI3DGeoVisu, 0x5a4f5445, 0x0500, 0x0000, 0, 0, 0, 0, 0, 0, 0, 7)
using ZOTI3DGeoVisu_var = ZOTVar<ZOTI3DGeoVisu>;
