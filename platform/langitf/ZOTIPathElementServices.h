// ZOTIPathElementServices: the host's services of path elements, which the session answers once
// a host installed them (ZOTSession::SetPathElementServices). An object reached by a path may
// stand for an instance of the host's own (a path element seen as an instance): the conversion
// gives that instance.
#pragma once

#include "ZOTBaseUnknown.h"

class ZOTIPathElementServices : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIPathElementServices);
  // The instance object stands for: S_OK and the instance, or a failure and null when it stands
  // for none.
  virtual HRESULT ConvertToInstance(const ZOTBaseUnknown_var& object, ZOTBaseUnknown_var& instance) = 0;
};
ZOT_DEFINE_IID(ZOTIPathElementServices, 0x5a4f5445, 0x0812, 0x0000, 0, 0, 0, 0, 0, 0, 0, 1)
using ZOTIPathElementServices_var = ZOTVar<ZOTIPathElementServices>;
