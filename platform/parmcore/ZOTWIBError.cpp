// Errors with severity and summary, the language's error base and the unit errors.
#include "ZOTWIBError.h"

#include "ZOTGoxErrorManager.h"

// Gives errors their copying, their comparisons and two ways of being raised. The base class goes
// straight to ZOTThrowError, while the language's errors first offer themselves to the error
// manager and unwind only if it does not keep them. The unit errors add just a fixed catalog, key
// and parameter order. Each class has its own Clone, so that a copy made through a base pointer
// keeps its class, on which every comparison depends.
ZOT_DEFINE_CLASS(ZOTWIBError, ZOTMetaClass::Implementation, ZOTError::MetaObject(), "ZOTNull", "ZOTParmCore")
ZOT_DEFINE_CLASS(ZOTGoxError, ZOTMetaClass::Implementation, ZOTWIBError::MetaObject(), "ZOTNull", "ZOTParmCore")
ZOT_DEFINE_CLASS(ZOTJubAssignMKS, ZOTMetaClass::Implementation, ZOTGoxError::MetaObject(), "ZOTNull", "ZOTParmCore")
ZOT_DEFINE_CLASS(ZOTJubCompareMKS, ZOTMetaClass::Implementation, ZOTGoxError::MetaObject(), "ZOTNull", "ZOTParmCore")

ZOTWIBError::ZOTWIBError(const ZOTString& catalog, const ZOTString& key, std::vector<ZOTUnicodeString> params,
                         ZOTWIBErrorSeverity::Severity severity)
    : ZOTError(catalog, key, std::move(params)), severity_(severity) {}

// The copy starts with its own count of one, owned by the caller, but its source handle refers to
// the same source object.
ZOTWIBError* ZOTWIBError::Clone() const { return new ZOTWIBError(*this); }

// Descriptors must be identical, so a derived error never matches its base class; null gives
// false.
bool ZOTWIBError::IsOfSameType(const ZOTWIBError* other) const {
  return other && GetMetaObject() == other->GetMetaObject();
}

// The source is compared by identity, not by content.
bool ZOTWIBError::IsEqual(const ZOTWIBError* other) const {
  if (!IsOfSameType(other)) return false;
  return severity_ == other->severity_ && GetMessage() == other->GetMessage() && summary_ == other->summary_ &&
         source_.get() == other->source_.get();
}

// Severity, summary and source play no part here, so two errors can be equivalent without being
// equal.
bool ZOTWIBError::IsEquivalent(const ZOTWIBError* other) const {
  return IsOfSameType(other) && GetCatalog() == other->GetCatalog() && GetKey() == other->GetKey() &&
         GetParameters() == other->GetParameters();
}

void ZOTWIBError::Throw() { ZOTThrowError(this); }

ZOTGoxError* ZOTGoxError::Clone() const { return new ZOTGoxError(*this); }

void ZOTGoxError::Throw() {
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  // Once kept, the error returns control normally to the raiser; without a manager it unwinds.
  if (manager && manager->Keep(this)) return;
  ZOTThrowError(this);
}

ZOTJubAssignMKS::ZOTJubAssignMKS(const ZOTUnicodeString& valueUnit, const ZOTUnicodeString& targetUnit,
                                 const ZOTUnicodeString& text)
    : ZOTGoxError(ZOTParmCoreCatalog, "AssignMKS", {valueUnit, targetUnit, text}) {}

ZOTJubAssignMKS* ZOTJubAssignMKS::Clone() const { return new ZOTJubAssignMKS(*this); }

// The second operand's unit comes first; parameters are told apart by position alone.
ZOTJubCompareMKS::ZOTJubCompareMKS(const ZOTUnicodeString& secondUnit, const ZOTUnicodeString& op,
                                   const ZOTUnicodeString& firstUnit)
    : ZOTGoxError(ZOTParmCoreCatalog, "CompareMKS", {secondUnit, op, firstUnit}) {}

ZOTJubCompareMKS* ZOTJubCompareMKS::Clone() const { return new ZOTJubCompareMKS(*this); }
