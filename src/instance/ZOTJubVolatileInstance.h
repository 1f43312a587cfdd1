// ZOTJubVolatileInstance: the in-memory instance that programs create at run time (objects of
// the type "VolatileInstance" and those of ZOTJubExprServices::CreateInternalVolatileInstance).
// It always records its modifications, may be extended by any extension type, is public and
// unprotected, and can be switched for good into an optimized mode in which Add skips the
// duplicate-name test and writes skip every check, the record and the notice.
//
// It answers, through forwarding adapters (ZOTJubInstanceTies.h), ZOTIAlias,
// ZOTIAttributesDescription, ZOTIChildrenAccess, ZOTIDynamicAttributes, ZOTIInstance,
// ZOTIInstanceModifiedAttributes, ZOTIKbeObject, ZOTIVolatileInstance, and ZOTIJubObject (its
// name, through which attribute accesses of programs reach it).
#pragma once

#include "ZOTJubInstance.h"

class ZOTJubVolatileInstance : public ZOTJubInstance {
  ZOT_DECLARE_CLASS(ZOTJubVolatileInstance);
  // type may be null (the feature type); flag is not used.
  ZOTJubVolatileInstance(const ZOTUnicodeString& name, const ZOTIType_var& type, unsigned char flag);

  ZOTJub::Boolean IsPublic() override { return ZOTJub::True; }
  // An existing name added again with the undefined type (aggregate 0) gets a second attribute
  // of undefined type behind the first: nothing recorded, the first one still found by name.
  HRESULT Add(const ZOTUnicodeString& name, const ZOTIType_var& type, const ZOTIValue_var& value,
              int aggregate) override;
  int IsTypedByDiscipline() override { return 0; }
  int ShouldBeProtected() override { return 0; }
  unsigned char CanBeExtendedByAnykindOfExtension() override { return 1; }
  unsigned char IsOptimizedMode() override { return optimized_; }

  // Optimized mode for good: tracking off, the record frozen (its queries answer E_FAIL).
  virtual void WorkInOptimizedMode();

protected:
  ~ZOTJubVolatileInstance() override = default;

private:
  unsigned char optimized_ = 0;
};

// The object-modeler rows of the volatile instance (once per process).
void ZOTJubRegisterVolatileInstanceRows();
