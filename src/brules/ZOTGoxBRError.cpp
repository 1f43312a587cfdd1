// The business-rule error record and its simple errors.
#include "ZOTGoxBRError.h"

// Collects the failures of a rule call as an ordered list of heap-allocated simple errors that the
// record owns. A call starts with setOpenindId, which empties the list; addSimpleError then
// appends, and getError and GetAttributeValuationFalingInformation read the result. Because the
// list holds raw pointers that the record deletes itself, each way of copying a record duplicates
// the simple errors, and each simple error in turn duplicates its valuation failure.
ZOT_DEFINE_CLASS(ZOTGoxBRError, ZOTMetaClass::Implementation, ZOTGoxError::MetaObject(), "ZOTNull", "ZOTFormulary")

using Simple = ZOTGoxBRError::ZOTGoxBRError_Simple;

// ---- simple errors ------------------------------------------------------------------------------

Simple::ZOTGoxBRError_Simple(const ZOTUnicodeString& typeName, int kind, const ZOTUnicodeString& fileName,
                             const ZOTUnicodeString& message, int line, ZOTIWibErrorManager::Severity severity,
                             ZOTJubAttributeValuationFailing* failing)
    : failing_(failing), typeName_(typeName), kind_(kind), fileName_(fileName), message_(message), line_(line),
      severity_(severity) {}

Simple::ZOTGoxBRError_Simple(const ZOTUnicodeString& typeName, const ZOTListValZOTUnicodeString& rules,
                             const ZOTUnicodeString& message, ZOTIWibErrorManager::Severity severity)
    : typeName_(typeName), kind_(Conflict), message_(message), severity_(severity), rules_(rules) {}

// The failure is held by a unique_ptr, so each copy needs its own; a null one stays null.
Simple::ZOTGoxBRError_Simple(const ZOTGoxBRError_Simple& other)
    : failing_(other.failing_ ? new ZOTJubAttributeValuationFailing(*other.failing_) : nullptr),
      typeName_(other.typeName_), kind_(other.kind_), fileName_(other.fileName_), message_(other.message_),
      line_(other.line_), severity_(other.severity_), rules_(other.rules_), origin_(other.origin_) {}

Simple& Simple::operator=(const ZOTGoxBRError_Simple& other) {
  // The copy of the failure is made before the one held goes: a self-assignment keeps it.
  std::unique_ptr<ZOTJubAttributeValuationFailing> failing(
      other.failing_ ? new ZOTJubAttributeValuationFailing(*other.failing_) : nullptr);
  // Frees the failure held until now. Had the allocation above thrown, this object would still be
  // unchanged.
  failing_ = std::move(failing);
  typeName_ = other.typeName_;
  kind_ = other.kind_;
  fileName_ = other.fileName_;
  message_ = other.message_;
  line_ = other.line_;
  severity_ = other.severity_;
  rules_ = other.rules_;
  origin_ = other.origin_;
  return *this;
}

Simple::~ZOTGoxBRError_Simple() = default;

ZOTUnicodeString Simple::strDump() const {
  const char* word = severity_ == ZOTIWibErrorManager::Error     ? "Error"
                     : severity_ == ZOTIWibErrorManager::Warning ? "Warning"
                                                                 : "Unknown";
  ZOTUnicodeString dump = "[Fact type=" + typeName_ + ", Error type=";
  switch (kind_) {
    // Leaves out the file name, message and severity, even when the error holds them.
    case NoFile: return dump + "No file or file unreadable" + "]";
    case Parse:
    case Evaluation:
      return dump + (kind_ == Parse ? "Parse error" : "Evaluation error") + ", File name=" + fileName_ +
             ", Message=" + message_ + ", Line=" + ZOTUnicodeString::BuildFromNum(line_) + ", Severity=" + word + "]";
    case Conflict: {
      ZOTUnicodeString names;
      // The list is 1-based, and the separator goes before each name but the first, so none
      // trails.
      for (int i = 1; i <= rules_.Size(); ++i) names += (i > 1 ? "; " : "") + rules_[i];
      return dump + "Conflict error" + ", Rule names = [" + names + "], Message=" + message_ + ", Severity=" + word + "]";
    }
    default: return dump + "Unknown error" + "]";
  }
}

// ---- the record ---------------------------------------------------------------------------------

ZOTGoxBRError::ZOTGoxBRError(const ZOTUnicodeString& opening)
    : ZOTGoxError(ZOTString(), ZOTString(), {}, ZOTWIBErrorSeverity::Information), opening_(opening) {
  SetSummary(" ");
  SetMessage(" ");
}

// The pointer list is not copied as it stands: two records would then delete the same errors.
ZOTGoxBRError::ZOTGoxBRError(const ZOTGoxBRError& other) : ZOTGoxError(other), opening_(other.opening_) {
  CopyErrorsOf(other);
}

// CopyErrorsOf does not fit here: it appends to errors_, which in a self-assignment is the very
// list it would be walking.
ZOTGoxBRError& ZOTGoxBRError::operator=(const ZOTGoxBRError& other) {
  // The copies are made before the errors held go, so that a record assigned to itself keeps them.
  ZOTListVal<ZOTGoxBRError_Simple*> copies;
  for (const ZOTGoxBRError_Simple* e : other.errors_) copies.Append(new ZOTGoxBRError_Simple(*e));
  ZOTGoxError::operator=(other);
  opening_ = other.opening_;
  for (ZOTGoxBRError_Simple* e : errors_) delete e;
  // Passes ownership of the new errors to the record; the local list goes away without deleting
  // them.
  errors_ = copies;
  // Only ever raises the severity: without a simple error of severity Error, what the base
  // assignment left stays.
  for (const ZOTGoxBRError_Simple* e : errors_)
    if (e->getSeverity() == ZOTIWibErrorManager::Error) SetSeverity(ZOTWIBErrorSeverity::Error);
  return *this;
}

ZOTGoxBRError::~ZOTGoxBRError() {
  for (ZOTGoxBRError_Simple* e : errors_) delete e;
}

// Appends without emptying first, so it suits a record that holds no errors yet, as in the copy
// constructor.
void ZOTGoxBRError::CopyErrorsOf(const ZOTGoxBRError& other) {
  for (const ZOTGoxBRError_Simple* e : other.errors_) {
    errors_.Append(new ZOTGoxBRError_Simple(*e));
    if (e->getSeverity() == ZOTIWibErrorManager::Error) SetSeverity(ZOTWIBErrorSeverity::Error);
  }
}

ZOTGoxBRError* ZOTGoxBRError::Clone() const { return new ZOTGoxBRError(*this); }

// The error must come from new and be added only once, since the record later deletes each pointer
// it holds. Null is ignored.
void ZOTGoxBRError::addSimpleError(ZOTGoxBRError_Simple* error) {
  if (!error) return;
  errors_.Append(error);
  // A warning added after an error changes nothing here, so the record stays at Error.
  if (error->getSeverity() == ZOTIWibErrorManager::Error) SetSeverity(ZOTWIBErrorSeverity::Error);
}

// The pointer still belongs to the record and dangles once the record is emptied, assigned to or
// destroyed.
const Simple* ZOTGoxBRError::getError(int index) const {
  if (index < 1 || index > errors_.Size()) return nullptr;
  return errors_[index];
}

void ZOTGoxBRError::setOpenindId(const ZOTUnicodeString& opening) {
  clean();
  opening_ = opening;
}

void ZOTGoxBRError::clean() {
  // The errors go before the list is emptied, as removing a raw pointer would not free what it
  // points to.
  for (ZOTGoxBRError_Simple* e : errors_) delete e;
  errors_.RemoveAll();
  SetSeverity(ZOTWIBErrorSeverity::Warning);
}

// S_OK does not promise a non-empty list: two simple errors without a valuation failure give S_OK
// and no entries. FAILED does not catch S_FALSE, so compare with it directly.
HRESULT ZOTGoxBRError::GetAttributeValuationFalingInformation(ZOTListValZOTJubAttributeValuationFailing& failings) const {
  // Done before the size test, so old entries are gone on S_FALSE too.
  failings.RemoveAll();
  if (errors_.Size() == 0) return S_FALSE;
  for (const ZOTGoxBRError_Simple* e : errors_)
    if (e->getValuationFailing()) failings.Append(*e->getValuationFailing());
  return S_OK;
}
