// The language's errors on the platform root ZOTError.
//
//   ZOTWIBError            an error with a severity (0 information, 1 warning, 2 error), a
//                          summary, a source object, copies and comparisons
//   ZOTGoxError            base of the language's errors: Throw keeps the error and returns
//                          while an error scope of the error manager is open, else unwinds
//   ZOTJubAssignMKS        a value whose unit does not fit the unit it is assigned to
//   ZOTJubCompareMKS       operands whose units do not fit their operator
// Messages come from the catalog "ZOTParmCoreErrors" unless a text is set explicitly.
#pragma once

#include "ZOTError.h"
#include "ZOTMetaClass.h"
#include "ZOTWIBErrorSeverity.h"

class ZOTWIBError : public ZOTError {
  ZOT_DECLARE_CLASS(ZOTWIBError);

  ZOTWIBError() = default;
  ZOTWIBError(const ZOTString& catalog, const ZOTString& key, std::vector<ZOTUnicodeString> params = {},
              ZOTWIBErrorSeverity::Severity severity = ZOTWIBErrorSeverity::Error);

  // Event part: the object the error is about (may be null).
  ZOTBaseUnknown_var GetSource() const { return source_; }
  void SetSource(const ZOTBaseUnknown_var& source) { source_ = source; }
  // Sending the event to subscribers: this platform has none (S_OK).
  virtual HRESULT SendEvent() { return S_OK; }

  // The message text.
  virtual ZOTUnicodeString ToString() const { return GetMessage(); }
  // The summary: a line set by the raiser ahead of the message (empty by default).
  virtual ZOTUnicodeString GetSummary() const { return summary_; }
  void SetSummary(const ZOTUnicodeString& summary) { summary_ = summary; }
  ZOTWIBErrorSeverity::Severity GetSeverity() const { return severity_; }
  void SetSeverity(ZOTWIBErrorSeverity::Severity severity) { severity_ = severity; }

  // A new error of the same class and contents (one reference for the caller).
  ZOTWIBError* Clone() const override;
  // The class name of the error, the same as IsA.
  virtual ZOTUnicodeString GetErrorType() const { return ZOTUnicodeString(IsA()); }
  // Same class, severity, message, summary and source.
  virtual bool IsEqual(const ZOTWIBError* other) const;
  // Same class name.
  virtual bool IsOfSameType(const ZOTWIBError* other) const;
  // Same class, catalog, key and parameters (texts may differ in their explicit form).
  virtual bool IsEquivalent(const ZOTWIBError* other) const;
  bool operator==(const ZOTWIBError& other) const { return IsEqual(&other); }
  bool operator!=(const ZOTWIBError& other) const { return !IsEqual(&other); }

  // Raises the error: a ZOTWIBError always unwinds (ZOTGoxError overrides).
  virtual void Throw();

protected:
  ~ZOTWIBError() override = default;
  ZOTWIBError(const ZOTWIBError&) = default;

private:
  ZOTWIBErrorSeverity::Severity severity_ = ZOTWIBErrorSeverity::Error;
  ZOTUnicodeString summary_;
  ZOTBaseUnknown_var source_;
};
using ZOTWIBError_var = ZOTVar<ZOTWIBError>;

class ZOTGoxError : public ZOTWIBError {
  ZOT_DECLARE_CLASS(ZOTGoxError);

  using ZOTWIBError::ZOTWIBError;
  ZOTGoxError* Clone() const override;
  static const char* ClassName() { return "ZOTGoxError"; }

  // While the error manager has an error scope open, the manager keeps the error (one more
  // reference) and Throw returns to the raiser, which must stop the failed operation itself.
  // Otherwise the error unwinds as a ZOTErrorException.
  void Throw() override;

protected:
  ~ZOTGoxError() override = default;
  ZOTGoxError(const ZOTGoxError&) = default;
};
using ZOTGoxError_var = ZOTVar<ZOTGoxError>;

// (value unit name, target unit name, extra text): key "AssignMKS".
class ZOTJubAssignMKS : public ZOTGoxError {
  ZOT_DECLARE_CLASS(ZOTJubAssignMKS);
  ZOTJubAssignMKS(const ZOTUnicodeString& valueUnit, const ZOTUnicodeString& targetUnit,
                  const ZOTUnicodeString& text);
  ZOTJubAssignMKS* Clone() const override;
protected:
  ~ZOTJubAssignMKS() override = default;
  ZOTJubAssignMKS(const ZOTJubAssignMKS&) = default;
};

// (second operand unit name, operator text, first operand unit name): key "CompareMKS".
class ZOTJubCompareMKS : public ZOTGoxError {
  ZOT_DECLARE_CLASS(ZOTJubCompareMKS);
  ZOTJubCompareMKS(const ZOTUnicodeString& secondUnit, const ZOTUnicodeString& op,
                   const ZOTUnicodeString& firstUnit);
  ZOTJubCompareMKS* Clone() const override;
protected:
  ~ZOTJubCompareMKS() override = default;
  ZOTJubCompareMKS(const ZOTJubCompareMKS&) = default;
};

// The catalog of this library's own messages.
inline constexpr const char* ZOTParmCoreCatalog = "ZOTParmCoreErrors";
