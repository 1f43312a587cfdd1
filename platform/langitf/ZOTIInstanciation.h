// How the host makes and deletes objects of a type.
//
//   ZOTInstanciationContext      what a creation is given beside the father and the name: a list
//                                of parameters, an initialisation object, a flag, an optional
//                                list of objects, and the container a creation leaves behind
//   ZOTIInstanciation            answered by a type whose objects the host can make
//   ZOTIDelegateInstanciation    an object that makes (and deletes) objects of types on their
//                                behalf
//   ZOTIWibPLMTypeAttrServices2  answered by the type dictionary: whether an object may take an
//                                extension, and the last step of a creation with initialisation
//   ZOTIJubSolve                 an object that can update (solve) itself and say whether it
//                                is up to date
#pragma once

#include "ZOTIWibPLMTypeAttrServices2.h"

#include "ZOTIJubObjectAttributes.h"
#include "ZOTIJubParm.h"
#include "ZOTIJubParmFactory.h"
#include "ZOTListVal.h"

#include <vector>

class ZOTJubEvalContext;

struct ZOTInstanciationContext {
  std::vector<ZOTIJubParm_var> parameters;
  ZOTIJubObject_var initialisation;
  int flag = 1;
  const ZOTListValZOTBaseUnknown_var* objects = nullptr;
  // Set by the creation when it makes its objects in a container of its own.
  ZOTIJubParmFactory_var container;
  ZOTIJubParmFactory_var RetrieveContainer() const { return container; }
};

class ZOTIInstanciation : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIInstanciation);
  // Makes an object of the type named name under father; S_OK and the object, or a failure.
  virtual HRESULT Instanciate(const ZOTIJubObject_var& father, const ZOTUnicodeString& name, ZOTIJubObject_var& object,
                              ZOTInstanciationContext* context, const ZOTUnicodeString& typeName) = 0;
};
ZOT_DEFINE_IID(ZOTIInstanciation, 0x5a4f5445, 0x0330, 0x0000, 0, 0, 0, 0, 0, 0, 0, 1)
using ZOTIInstanciation_var = ZOTVar<ZOTIInstanciation>;

class ZOTIDelegateInstanciation : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIDelegateInstanciation);
  virtual HRESULT Instanciate(const ZOTBaseUnknown_var& father, const ZOTUnicodeString& name,
                              const ZOTUnicodeString& typeName, ZOTIJubObject_var& object,
                              ZOTInstanciationContext* context) = 0;
  virtual HRESULT Delete(const ZOTIJubObject_var& object, const ZOTIType_var& type, const ZOTJubEvalContext* context) = 0;
};
ZOT_DEFINE_IID(ZOTIDelegateInstanciation, 0x5a4f5445, 0x0330, 0x0000, 0, 0, 0, 0, 0, 0, 0, 2)
using ZOTIDelegateInstanciation_var = ZOTVar<ZOTIDelegateInstanciation>;


class ZOTIJubSolve : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubSolve);
  virtual HRESULT Solve() = 0;
  // Whether nothing is left for Solve to do.
  virtual ZOTJub::Boolean IsUpToDate() = 0;
};
ZOT_DEFINE_IID(ZOTIJubSolve, 0x5a4f5445, 0x0330, 0x0000, 0, 0, 0, 0, 0, 0, 0, 4)
using ZOTIJubSolve_var = ZOTVar<ZOTIJubSolve>;
