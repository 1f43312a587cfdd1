// PLM identifiers.
#include "ZOTPLMComponent.h"

// Copies an identificator's answers into a ZOTPLMID, and hands out the physical identifier when
// that copy is filled and simple.
HRESULT ZOTPLMID::GetPLMIDFromAdpIdentificator(const ZOTIAdpPLMIdentificator_var& identificator, ZOTPLMID& id) {
  id = ZOTPLMID();
  if (!identificator) return E_FAIL;
  id.set_ = true;
  id.simple_ = identificator->IsSimple();
  id.physicalId_ = identificator->PhysicalId();
  return S_OK;
}

HRESULT ZOTPLMID::IsSimple(bool& simple) const {
  // An empty identifier gives false along with E_FAIL, so simple is set either way.
  simple = set_ && simple_;
  return set_ ? S_OK : E_FAIL;
}

HRESULT ZOTPLMID_Simple::GetPhysicalIdAsString(ZOTUnicodeString& text) const {
  bool simple = false;
  if (FAILED(id_.IsSimple(simple)) || !simple) {
    text = ZOTUnicodeString();
    return E_FAIL;
  }
  text = id_.physicalId_;
  return S_OK;
}
