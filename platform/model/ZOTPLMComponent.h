// The least of PLM identification that the engine asks for.
//
//   (ZOTIAdpPLMIdentificator, how one PLM object is identified, and ZOTIPLMComponent, a PLM
//   object with its identificator, are in ZOTIPLMNavigation.h)
//   ZOTPLMID                  an identifier read from an identificator
//   ZOTPLMID_Simple           a simple identifier, which has a physical identifier
//   ZOTAdpPLMIdentificator    an identificator made from its two answers (hosts and tests)
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTIPLMNavigation.h"
#include "ZOTUnicodeString.h"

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
