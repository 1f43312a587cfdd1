// The least of PLM identification that the engine asks for.
//
//   ZOTIAdpPLMIdentificator   how one PLM object is identified: simple (one physical object)
//                             or not, and its physical identifier as text
//   ZOTIPLMComponent          a PLM object: its identificator
//   ZOTPLMID                  an identifier read from an identificator
//   ZOTPLMID_Simple           a simple identifier, which has a physical identifier
//   ZOTAdpPLMIdentificator    an identificator made from its two answers (hosts and tests)
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTUnicodeString.h"

class ZOTIAdpPLMIdentificator : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIAdpPLMIdentificator);
  virtual bool IsSimple() const = 0;
  virtual ZOTUnicodeString PhysicalId() const = 0;
};
ZOT_DEFINE_IID(ZOTIAdpPLMIdentificator, 0x5a4f5445, 0x0320, 0x0000, 0, 0, 0, 0, 0, 0, 0, 1)
using ZOTIAdpPLMIdentificator_var = ZOTVar<ZOTIAdpPLMIdentificator>;

class ZOTIPLMComponent : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIPLMComponent);
  // The component's identificator: S_OK, or E_FAIL and null when it has none.
  virtual HRESULT GetAdpID(ZOTIAdpPLMIdentificator_var& identificator) = 0;
};
ZOT_DEFINE_IID(ZOTIPLMComponent, 0x5a4f5445, 0x0320, 0x0000, 0, 0, 0, 0, 0, 0, 0, 2)
using ZOTIPLMComponent_var = ZOTVar<ZOTIPLMComponent>;

class ZOTPLMID {
public:
  ZOTPLMID() = default;
  // id read from identificator: S_OK; E_FAIL (id left empty) for a null identificator.
  static HRESULT GetPLMIDFromAdpIdentificator(const ZOTIAdpPLMIdentificator_var& identificator, ZOTPLMID& id);
  // Whether the identifier is a simple one: S_OK; E_FAIL for an empty identifier.
  HRESULT IsSimple(bool& simple) const;

private:
  friend class ZOTPLMID_Simple;
  bool set_ = false;
  bool simple_ = false;
  ZOTUnicodeString physicalId_;
};

class ZOTPLMID_Simple {
public:
  explicit ZOTPLMID_Simple(const ZOTPLMID& id) : id_(id) {}
  // The physical identifier: S_OK; E_FAIL (text empty) when the identifier is not simple.
  HRESULT GetPhysicalIdAsString(ZOTUnicodeString& text) const;

private:
  ZOTPLMID id_;
};

class ZOTAdpPLMIdentificator : public ZOTIAdpPLMIdentificator {
public:
  explicit ZOTAdpPLMIdentificator(const ZOTUnicodeString& physicalId, bool simple = true)
      : physicalId_(physicalId), simple_(simple) {}
  bool IsSimple() const override { return simple_; }
  ZOTUnicodeString PhysicalId() const override { return physicalId_; }

protected:
  ~ZOTAdpPLMIdentificator() override = default;

private:
  ZOTUnicodeString physicalId_;
  bool simple_;
};
