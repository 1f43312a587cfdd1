// PLM proxies: in-memory instances that stand for objects of the product-structure database
// while rules and programs work on them; the host applies their record of changes to the real
// object afterwards.
//
//   ZOTJubPLMProxy        made by the library (ZOTJubExprServices::CreateVolatileInstance): a PLM
//                         type beside its main type, and a flag that lets it write read-only
//                         attributes
//   ZOTPLMREJubPLMProxy   a lighter proxy without PLM type, for host code that fills and reads
//                         its attribute and component lists directly; the library never makes one
//
// Both check a string written to an attribute against the values the attribute's description
// accepts: a value listed in another letter case is stored corrected, one not listed is refused
// (E_INVALIDARG, nothing written). They answer the same interfaces as the volatile instance.
#pragma once

#include "ZOTJubInstance.h"

class ZOTJubPLMProxy : public ZOTJubInstance {
  ZOT_DECLARE_CLASS(ZOTJubPLMProxy);
  // The base's construction with the first five (a null type: the feature type), then the PLM
  // type (may be null) and the authorize-read-only flag.
  ZOTJubPLMProxy(const ZOTUnicodeString& name, const ZOTIType_var& type, ZOTListValZOTBaseUnknown_var* attributes,
                 ZOTListValZOTBaseUnknown_var* components, unsigned char tracking, const ZOTIType_var& plmType,
                 unsigned char authorizeReadOnly);

  // E_FAIL for a null type, the PLM type and the main type; otherwise the base's.
  HRESULT AddTypeSupport(const ZOTIType_var& type) override;
  // The PLM type first (when there is one), then the base's.
  HRESULT ListSupportedTypesInternal(std::vector<ZOTIType_var>& types) override;
  HRESULT SetValueInternal(const ZOTUnicodeString& name, const ZOTIValue_var& value) override;
  // Only a date parameter's unset reaches the attribute.
  ZOTJub::Boolean WantPropagateUnset(const ZOTIJubParm_var& parm) override;
  unsigned char AuthorizeModicationOfReadOnlyAttributes() override { return authorizeReadOnly_; }

  const ZOTIType_var& PLMType() const { return plmType_; }

protected:
  ~ZOTJubPLMProxy() override = default;

private:
  ZOTIType_var plmType_;
  unsigned char authorizeReadOnly_;
};

class ZOTPLMREJubPLMProxy : public ZOTJubInstance {
  ZOT_DECLARE_CLASS(ZOTPLMREJubPLMProxy);
  ZOTPLMREJubPLMProxy(const ZOTUnicodeString& name, const ZOTIType_var& type, ZOTListValZOTBaseUnknown_var* attributes,
                      ZOTListValZOTBaseUnknown_var* components, unsigned char tracking);

  HRESULT AddTypeSupport(const ZOTIType_var&) override { return E_FAIL; }
  HRESULT SetValueInternal(const ZOTUnicodeString& name, const ZOTIValue_var& value) override;
  ZOTJub::Boolean WantPropagateUnset(const ZOTIJubParm_var&) override { return ZOTJub::False; }

  // ---- for host code, in this order ----
  // The instance's own lists (not copies; they stay the instance's). S_OK.
  virtual HRESULT GetAttributes(ZOTListValZOTBaseUnknown_var*& attributes);
  // The attribute list's entries become copies of those of the given list. S_OK.
  virtual HRESULT SetAttributes(const ZOTListValZOTBaseUnknown_var* attributes);
  virtual HRESULT GetChildrens(ZOTListValZOTBaseUnknown_var*& children);
  // Removes the first attribute of that name: 1 when one went, 0 when none has it; nothing is
  // recorded.
  virtual HRESULT RemoveAttribute(const ZOTUnicodeString& name);

protected:
  ~ZOTPLMREJubPLMProxy() override = default;
};

// The object-modeler rows of the two proxies (once per process).
void ZOTJubRegisterPLMProxyRows();
void ZOTJubRegisterPLMREProxyRows();
