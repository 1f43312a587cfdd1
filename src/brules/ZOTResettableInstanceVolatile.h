// ZOTResettableInstanceVolatile: the context through which consolidation lets several rules read
// and write one context instance, each starting from the context's own values. A read takes a
// copy of the wrapped instance's value into the local values (a missing attribute reads as null
// and keeps nothing); a write goes to the local values only. Reset empties them.
#pragma once

#include "ZOTIJubParm.h"
#include "ZOTWibInstanceAdapter.h"

class ZOTResettableInstanceVolatile : public ZOTWibInstanceAdapter {
  ZOT_DECLARE_CLASS(ZOTResettableInstanceVolatile);
  explicit ZOTResettableInstanceVolatile(const ZOTIInstance_var& wrapped);

  // A local value of the name is valuated with value's content; otherwise a copy of value under
  // the name joins the local values. S_OK; E_FAIL for a value that is no parameter.
  HRESULT SetValueInternal(const ZOTUnicodeString& name, const ZOTIValue_var& value) override;
  ZOTIValue_var GetValueInternal(const ZOTUnicodeString& name) override;
  // The wrapped instance's answers.
  virtual ZOTIType_var Type();
  virtual HRESULT ListSupportedTypes(std::vector<ZOTIType_var>& types);
  // The wrapped instance's name for the language (attribute accesses of rules reach it so).
  ZOTUnicodeString Name() const;

  // The local values go: every rule after sees the wrapped instance's values again.
  void Reset() { locals_.RemoveAll(); }
  const ZOTListValZOTBaseUnknown_var& LocalValues() const { return locals_; }

protected:
  ~ZOTResettableInstanceVolatile() override = default;

private:
  ZOTIJubParm_var FindLocal(const ZOTUnicodeString& name) const;

  ZOTIInstance_var wrapped_;
  ZOTListValZOTBaseUnknown_var locals_;
};

// The object-modeler row of the resettable context (once per process).
void ZOTBRRegisterResettableInstanceRows();
