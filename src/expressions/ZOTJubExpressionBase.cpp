// The expression storages: the defaults of the base and the in-memory storages.
#include "ZOTJubExpressionBase.h"

#include "ZOTJubContext.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubRegistration.h"
#include "ZOTWibVersions.h"

// Holds the fallback answers of the storage base and one volatile storage that keeps its texts,
// opened status and options in plain members. The check and rule storages inherit all of that and
// replace only GetType, so the type answer is what sets the three kinds apart.
ZOT_DEFINE_CLASS(ZOTJubExpressionVol, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull",
                 "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTJubCheckVol, ZOTMetaClass::Implementation, ZOTJubExpressionVol::MetaObject(), "ZOTNull",
                 "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTJubRuleVol, ZOTMetaClass::Implementation, ZOTJubExpressionVol::MetaObject(), "ZOTNull",
                 "ZOTFormulary")

// ---- base defaults ---------------------------------------------------------------------------

ZOTIJubType_var ZOTJubExpressionBase::GetType() { return ZOTJubContext::ValuationType; }

HRESULT ZOTJubExpressionBase::SpecifyOptions(unsigned long) { return E_NOTIMPL; }

HRESULT ZOTJubExpressionBase::RetrieveOptions(unsigned long& options) {
  // Written even though the call fails, so a caller that ignores the result code reads 0, not an
  // indeterminate value.
  options = 0;
  return E_NOTIMPL;
}

// ---- in-memory storages ----------------------------------------------------------------------

ZOTJubExpressionVol::ZOTJubExpressionVol(const ZOTUnicodeString& name, const ZOTUnicodeString& params,
                                         const ZOTUnicodeString& body, const ZOTUnicodeString& comment)
    : name_(name), comment_(comment), params_(params), body_(body) {
  // The expression objects must be reachable by query before the first one is asked for.
  ZOTJubRegisterLibrary();
}

// The defaulted assignment of ZOTJubRuleVol runs through this one, so a member added to the class
// must be copied here too.
ZOTJubExpressionVol& ZOTJubExpressionVol::operator=(const ZOTJubExpressionVol& other) {
  if (this == &other) return *this;
  ZOTBaseUnknown::operator=(other);
  name_ = other.name_;
  comment_ = other.comment_;
  params_ = other.params_;
  body_ = other.body_;
  opened_ = other.opened_;
  options_ = other.options_;
  return *this;
}

ZOTIJubExpressionFactory_var ZOTJubExpressionVol::GetFactory() {
  ZOTIJubExpressionFactory_var factory;
  // Asked for anew on each call and not cached, so an early null does not stick.
  factory = ZOTJubGlobalFunctions::GetVolatileExpressionFactory();
  return factory;
}

int ZOTJubExpressionVol::GetParserVersion() { return ZOTWibVersions::GetWibParserVersion(); }

HRESULT ZOTJubExpressionVol::SpecifyOptions(unsigned long options) {
  // Keeps the low 32 bits: where unsigned long has 64, 0x100000001 is stored as 1.
  options_ = static_cast<std::uint32_t>(options);
  return S_OK;
}

HRESULT ZOTJubExpressionVol::RetrieveOptions(unsigned long& options) {
  options = options_;
  return S_OK;
}

ZOTIJubType_var ZOTJubCheckVol::GetType() { return ZOTJubContext::ConstraintType; }

ZOTIJubType_var ZOTJubRuleVol::GetType() { return ZOTJubContext::ProgramType; }
